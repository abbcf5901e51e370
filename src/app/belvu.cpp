// The executable: the host layer brings up its front end and runs the program, or, with
// --render, the program's pictures without menus.
#include "app/app.h"
#include "app/render.h"
#include "host/run.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_USAGE = 64;                 // as the host's own bad options
constexpr const char* DATA_FILE = "world.glo"; // marks the data folder when there is no --dir

int render_run(int argc, char** argv) {
    std::vector<std::string> host_args;
    std::string error;
    if (!render_parse(argc, argv, &g_render_request, &host_args, &error)) {
        std::fprintf(stderr, "belvu: %s (see --help)\n", error.c_str());
        return EXIT_USAGE;
    }
    std::vector<char*> args;
    for (std::string& a : host_args) args.push_back(a.data());
    args.push_back(nullptr);
    HostProgram program{"belvu", BELVU_VERSION, false, belvu_render_main, DATA_FILE};
    program.headless_host_clock = true;
    program.extra_usage = RENDER_USAGE;
    return host_run(static_cast<int>(args.size()) - 1, args.data(), program);
}

} // namespace

int main(int argc, char** argv) {
    if (render_wanted(argc, argv)) return render_run(argc, argv);
    HostProgram program{"belvu", BELVU_VERSION, false, belvu_main, DATA_FILE};
    program.extra_usage = RENDER_USAGE;
    return host_run(argc, argv, program);
}
