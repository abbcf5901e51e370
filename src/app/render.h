// belvu --render: one frame of the globe (or a numbered series of them) straight to PNG, for
// wallpapers, time-lapses and figures, without menus or the title picture.
#pragma once

#include <string>
#include <vector>

struct RenderRequest {
    std::string file;       // the PNG to write; "%d" (or "%04d") numbers a series
    bool eye_given = false; // else the eye of the start view
    double lat_deg = 0, lon_deg = 0;
    int alt_km = 0;
    std::string utc;      // YYYY-MM-DDTHH:MM; empty: the PC clock (--clock, else now)
    int style = -1;       // 0 physical, 1 political, 2 polit plus; -1 the start view's
    int split = -1;       // 0 none, 1 one, 2 all; -1 the start view's
    int grid = -1;        // 1 drawn, 0 not; -1 the start view's
    int frames = 1;       // how many pictures
    int step_minutes = 0; // simulated minutes between two pictures
};

extern RenderRequest g_render_request;

// True when the command line asks for --render.
bool render_wanted(int argc, char** argv);
// Takes the render options out of argv into *request and leaves the host's options (with
// --headless added) in *host_args. False with one line in *error on a bad option.
bool render_parse(int argc, char** argv, RenderRequest* request,
                  std::vector<std::string>* host_args, std::string* error);
// The file name of picture n of the series: the number put in place of "%d" / "%0Nd".
std::string render_file_name(const std::string& pattern, int n);
// The program's entry in render mode: start-up without menus, the frames, shut-down. Returns
// the number of error records (printed when there are any).
int belvu_render_main();
// The render options, for --help.
extern const char RENDER_USAGE[];
