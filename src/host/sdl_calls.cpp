// Loading SDL when the window front end is first wanted, by its run-time name.
#include "host/sdl_calls.h"

#include <dlfcn.h>

namespace host_detail {

namespace {

SdlCalls g_calls;
bool g_loaded = false;

} // namespace

bool sdl_load(std::string* why) {
    if (g_loaded) return true;
    void* lib = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* e = ::dlerror();
        *why = std::string("cannot load SDL2: ") + (e ? e : "not found");
        return false;
    }
    SdlCalls calls;
    bool all = true;
#define BELVU_SDL_RESOLVE(name)                                                                    \
    calls.name = reinterpret_cast<decltype(calls.name)>(::dlsym(lib, #name));                      \
    if (!calls.name) {                                                                             \
        *why = "SDL2 has no " #name;                                                               \
        all = false;                                                                               \
    }
    BELVU_SDL_CALLS(BELVU_SDL_RESOLVE)
#undef BELVU_SDL_RESOLVE
    if (!all) {
        ::dlclose(lib);
        return false;
    }
    g_calls = calls;
    g_loaded = true; // kept loaded to the end of the process
    return true;
}

const SdlCalls& sdl() {
    return g_calls;
}

} // namespace host_detail
