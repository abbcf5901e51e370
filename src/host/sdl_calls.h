// The SDL calls of the window front end, reached through a table filled when a window is
// first wanted: a headless run (the tests, belvu --render) then never loads SDL and the
// many libraries it brings, which cost more than drawing a picture.
#pragma once

#include <SDL.h>

#include <string>

namespace host_detail {

#define BELVU_SDL_CALLS(X)                                                                         \
    X(SDL_CloseAudioDevice)                                                                        \
    X(SDL_CreateRenderer)                                                                          \
    X(SDL_CreateTexture)                                                                           \
    X(SDL_CreateWindow)                                                                            \
    X(SDL_Delay)                                                                                   \
    X(SDL_DestroyRenderer)                                                                         \
    X(SDL_DestroyTexture)                                                                          \
    X(SDL_DestroyWindow)                                                                           \
    X(SDL_GetDisplayUsableBounds)                                                                  \
    X(SDL_GetError)                                                                                \
    X(SDL_GetTicks)                                                                                \
    X(SDL_GetWindowFlags)                                                                          \
    X(SDL_Init)                                                                                    \
    X(SDL_InitSubSystem)                                                                           \
    X(SDL_OpenAudioDevice)                                                                         \
    X(SDL_PauseAudioDevice)                                                                        \
    X(SDL_PollEvent)                                                                               \
    X(SDL_QueueAudio)                                                                              \
    X(SDL_Quit)                                                                                    \
    X(SDL_RenderClear)                                                                             \
    X(SDL_RenderCopy)                                                                              \
    X(SDL_RenderLogicalToWindow)                                                                   \
    X(SDL_RenderPresent)                                                                           \
    X(SDL_RenderSetIntegerScale)                                                                   \
    X(SDL_RenderSetLogicalSize)                                                                    \
    X(SDL_SetHint)                                                                                 \
    X(SDL_SetRenderDrawColor)                                                                      \
    X(SDL_SetWindowFullscreen)                                                                     \
    X(SDL_ShowCursor)                                                                              \
    X(SDL_UpdateTexture)                                                                           \
    X(SDL_WaitEventTimeout)                                                                        \
    X(SDL_WarpMouseInWindow)

struct SdlCalls {
#define BELVU_SDL_POINTER(name) decltype(&::name) name = nullptr;
    BELVU_SDL_CALLS(BELVU_SDL_POINTER)
#undef BELVU_SDL_POINTER
};

// Loads the SDL library and every call above once; false with *why when it cannot.
bool sdl_load(std::string* why);
// The calls; only after sdl_load has succeeded.
const SdlCalls& sdl();

} // namespace host_detail
