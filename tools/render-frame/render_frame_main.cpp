// render-frame: draws one globe frame headless and writes it as a PNG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/core.h"
#include "display/display.h"
#include "frame_setup.h"
#include "host/run.h"
#include "render/render.h"

namespace {

const char USAGE[] =
    "usage: render-frame [--map DIR [--region NAME]] --lat DEG --lon DEG --alt KM\n"
    "                    [--elev DEG] [--azim DEG] [--tilt DEG] [--lens MM]\n"
    "                    --utc YYYY-MM-DDTHH:MM [--style physical|political|polit-plus]\n"
    "                    [--grid N|off] [--tropics] [--split N] [--unit INDEX] [--rotation N]\n"
    "                    [--heap KB] --out FILE.png\n";

// The whole text must be a number: end == s catches text where nothing was read, and the second
// test catches leftovers such as "28mm".
bool number(const char* s, double* v) {
    char* end = nullptr;
    *v = std::strtod(s, &end);
    return end != s && *end == '\0';
}

} // namespace

int main(int argc, char** argv) {
    FrameRequest r;
    std::string out;
    int heap_kb = 1024;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::fputs(USAGE, stdout);
            return 0;
        }
        // Handled before the check for a following value, because this option takes none.
        if (a == "--tropics") {
            r.tropics = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "render-frame: %s needs a value\n%s", a.c_str(), USAGE);
            return 2;
        }
        // The next argument is taken whatever it looks like, so a negative number such as --lat
        // -33.5 is not mistaken for an option.
        const char* v = argv[++i];
        double d = 0;
        // Parsed for every option in advance; those that take text simply ignore the outcome.
        const bool num = number(v, &d);
        if (a == "--map")
            r.map_dir = v;
        else if (a == "--region")
            r.region = v;
        else if (a == "--out")
            out = v;
        else if (a == "--utc")
            r.utc = v;
        else if (a == "--style") {
            const std::string s = v;
            r.style = s == "physical" ? 0 : s == "political" ? 1 : s == "polit-plus" ? 2 : -1;
            if (r.style < 0) {
                std::fprintf(stderr, "render-frame: unknown style %s\n", v);
                return 2;
            }
        } else if (a == "--grid" && std::strcmp(v, "off") == 0)
            r.grid = -1;
        else if (!num) {
            // Text options and "--grid off" were matched above, so whatever is left needs a
            // number. An unknown option with a non-numeric value also ends here.
            std::fprintf(stderr, "render-frame: bad value for %s: %s\n%s", a.c_str(), v, USAGE);
            return 2;
        } else if (a == "--lat")
            r.lat_deg = d;
        else if (a == "--lon")
            r.lon_deg = d;
        else if (a == "--alt")
            r.alt_km = static_cast<int>(d);
        else if (a == "--elev")
            r.elev_deg = d;
        else if (a == "--azim")
            r.azim_deg = d;
        else if (a == "--tilt")
            r.tilt_deg = d;
        else if (a == "--lens")
            r.lens_mm = static_cast<int>(d);
        else if (a == "--grid" && d >= 0 && d <= 6)
            r.grid = static_cast<int>(d);
        else if (a == "--split" && d >= 0 && d <= 2)
            r.split = static_cast<int>(d);
        else if (a == "--unit")
            r.shown_unit = static_cast<int>(d);
        else if (a == "--rotation" && d >= 0 && d <= 5)
            r.rotation = static_cast<int>(d);
        else if (a == "--heap" && d >= 1 && d <= 65536)
            heap_kb = static_cast<int>(d);
        else {
            // Range conditions are part of the option matches, so --split 3 falls through to here
            // just like an unknown name. Altitude and lens are accepted as given and checked by
            // frame_prepare.
            std::fprintf(stderr, "render-frame: unknown option or value %s %s\n%s", a.c_str(), v,
                         USAGE);
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "render-frame: --out is needed\n%s", USAGE);
        return 2;
    }
    HostConfig cfg;
    cfg.heap_kb = static_cast<uint32_t>(heap_kb);
    host_open_headless(cfg);
    // frame_draw needs the emulated adapter in graphics mode, so this comes before any frame work.
    display_enter_graphics();
    palette_load(1);
    std::string err = frame_prepare(r);
    if (err.empty()) err = frame_load_map(r);
    if (err.empty()) {
        frame_draw();
        err = frame_write_png(out);
    }
    // frame_draw returns nothing, so the program's own error state is asked as well. The PNG may
    // therefore have been written although the exit status is 1. Command line mistakes give 2
    // instead.
    const bool ok = err.empty() && error_ok();
    if (!err.empty()) std::fprintf(stderr, "render-frame: %s\n", err.c_str());
    if (error_log_count(g_error_log) > 0) error_log_print(g_error_log);
    // Also reached after a failure or without --map, so it may run with no region loaded. It comes
    // before the host is closed.
    frame_unload_map();
    host_close();
    return ok ? 0 : 1;
}
