// belvu --render: the start view (or the eye, moment and style given) drawn by the program's
// own frame code, and the screen written as a PNG; no menus, no title picture, no input.
#include "app/render.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/app.h"
#include "camera/camera.h"
#include "core/core.h"
#include "display/display.h"
#include "features/features.h"
#include "host/png.h"
#include "mapdata/mapdata.h"
#include "render/render.h"
#include "timekeeping/timekeeping.h"
#include "views/views.h"

RenderRequest g_render_request;

const char RENDER_USAGE[] =
    "\n"
    "Pictures without the menus (belvu --render FILE.png [options]):\n"
    "  --render FILE.png draw one frame of the start view to FILE.png and end; a %d in\n"
    "                    the name (or %04d) numbers a series, from 0\n"
    "  --eye LAT,LON,ALTKM  the eye: degrees north and east, altitude 250 to 15000 km\n"
    "  --utc TIME        the moment, YYYY-MM-DDTHH:MM in UTC (else --clock, else now)\n"
    "  --style NAME      physical, political or polit-plus\n"
    "  --split NAME      none, one or all (countries drawn split into their states)\n"
    "  --grid, --no-grid draw the grid of latitudes and longitudes, or leave it out\n"
    "  --frames N        N pictures (1 to 100000), each --step-minutes M (simulated\n"
    "                    minutes) after the one before; FILE needs a %d\n";

namespace {

constexpr int MAX_FRAMES = 100000;
// A series may step at most a year of minutes between two pictures.
constexpr int MAX_STEP_MINUTES = 366 * 1440;

Angle angle_of(double deg) {
    const long v = std::lround(deg * 65536.0 / 360.0);
    return static_cast<Angle>(static_cast<uint16_t>(v & 0xFFFF));
}

bool parse_int(const std::string& s, long lo, long hi, int* out) {
    if (s.empty() || s.size() > 9) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end || v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

bool parse_degrees(const std::string& s, double lo, double hi, double* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (*end || !std::isfinite(v) || v < lo || v > hi) return false;
    *out = v;
    return true;
}

bool parse_eye(const std::string& s, RenderRequest* r) {
    const size_t a = s.find(','), b = s.find(',', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos) return false;
    return parse_degrees(s.substr(0, a), -90, 90, &r->lat_deg) &&
           parse_degrees(s.substr(a + 1, b - a - 1), -180, 360, &r->lon_deg) &&
           parse_int(s.substr(b + 1), 250, 15000, &r->alt_km);
}

int choice_of(const std::string& value, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i)
        if (value == names[i]) return static_cast<int>(i);
    return -1;
}

// The place of the one number in a file name pattern: "%d" or "%0Nd"; "%%" is a '%'.
struct NumberPlace {
    bool found = false;
    bool ok = true;
};

NumberPlace number_place(const std::string& pattern) {
    NumberPlace p;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        if (j < pattern.size() && pattern[j] == '0') {
            ++j;
            if (j < pattern.size() && pattern[j] >= '1' && pattern[j] <= '9') ++j;
        }
        if (j >= pattern.size() || pattern[j] != 'd' || p.found) {
            p.ok = false;
            return p;
        }
        p.found = true;
        i = j;
    }
    return p;
}

void apply_request(const RenderRequest& r) {
    if (r.eye_given) {
        Camera& c = g_camera;
        c.lat = angle_of(r.lat_deg);
        camera_set_lon(c, angle_of(r.lon_deg));
        c.distance = static_cast<int16_t>(c.radius + r.alt_km);
        c.dirty = 1;
    }
    if (r.style >= 0) g_view_options.map_style = static_cast<int16_t>(r.style);
    if (r.split >= 0) g_view_options.split_country = static_cast<int16_t>(r.split);
    if (r.grid == 0) g_colour_settings.grid_swatch = 0;
    if (r.grid == 1 && g_colour_settings.grid_swatch == 0) {
        ColourSettings defaults{};
        colour_settings_defaults(defaults);
        g_colour_settings.grid_swatch = defaults.grid_swatch;
    }
    colour_settings_apply(g_colour_settings);
}

// The screen as it stands, palette of the moment and all.
bool screen_write_png(const std::string& path) {
    std::vector<uint8_t> indexes(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
    screen_read_pixels(indexes.data());
    uint8_t rgb[16][3];
    screen_read_palette(rgb);
    return host_png_write(path, indexes.data(), SCREEN_WIDTH, SCREEN_HEIGHT, rgb);
}

void draw_series(const RenderRequest& r) {
    // The moment: --utc as given, else the PC clock (--clock, or the host's now).
    int32_t start = 0;
    if (!r.utc.empty()) {
        utc_text_to_minutes(r.utc.c_str(), &start);
    } else {
        simclock_reset_to_now(g_sim_clock);
        start = g_sim_clock.sim_minutes;
    }
    for (int n = 0; n < r.frames && error_ok(); ++n) {
        g_sim_clock.sim_minutes = wrap_i32(int64_t{start} + int64_t{n} * r.step_minutes);
        globe_draw(); // the frame covers the whole globe area, as in the program
        const std::string name = render_file_name(r.file, n);
        if (!screen_write_png(name)) {
            std::fprintf(stderr, "belvu: cannot write the picture %s\n", name.c_str());
            error_add(MSG_COULD_NOT_WRITE, SEV_WARN, SITE_RENDER_NOT_WRITTEN);
        }
    }
}

} // namespace

bool render_wanted(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--render") == 0 || std::strncmp(argv[i], "--render=", 9) == 0)
            return true;
    return false;
}

bool render_parse(int argc, char** argv, RenderRequest* r, std::vector<std::string>* host_args,
                  std::string* error) {
    *r = RenderRequest{};
    host_args->assign(1, argv[0]);
    bool step_given = false;
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i], value;
        const size_t eq = opt.find('=');
        const bool inline_value = opt.rfind("--", 0) == 0 && eq != std::string::npos;
        if (inline_value) {
            value = opt.substr(eq + 1);
            opt = opt.substr(0, eq);
        }
        static const std::vector<std::string> with_value = {
            "--render", "--eye", "--utc", "--style", "--split", "--frames", "--step-minutes"};
        const bool ours = choice_of(opt, with_value) >= 0;
        if (ours && !inline_value) {
            if (i + 1 >= argc) {
                *error = opt + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (opt == "--render") {
            if (value.empty()) {
                *error = "--render needs a file name";
                return false;
            }
            // Taken from where belvu was started, before the host changes to --dir.
            std::error_code ec;
            r->file = std::filesystem::absolute(value, ec).string();
            if (ec) r->file = value;
        } else if (opt == "--eye") {
            if (!parse_eye(value, r)) {
                *error = "--eye takes LAT,LON,ALTKM: degrees -90..90 and -180..360, 250..15000 km";
                return false;
            }
            r->eye_given = true;
        } else if (opt == "--utc") {
            int32_t m;
            if (!utc_text_to_minutes(value.c_str(), &m)) {
                *error = "--utc takes a UTC time YYYY-MM-DDTHH:MM from 1900 to 2100";
                return false;
            }
            r->utc = value;
        } else if (opt == "--style") {
            r->style = choice_of(value, {"physical", "political", "polit-plus"});
            if (r->style < 0) {
                *error = "--style takes physical, political or polit-plus";
                return false;
            }
        } else if (opt == "--split") {
            r->split = choice_of(value, {"none", "one", "all"});
            if (r->split < 0) {
                *error = "--split takes none, one or all";
                return false;
            }
        } else if ((opt == "--grid" || opt == "--no-grid") && !inline_value) {
            r->grid = opt == "--grid" ? 1 : 0;
        } else if (opt == "--frames") {
            if (!parse_int(value, 1, MAX_FRAMES, &r->frames)) {
                *error = "--frames takes a whole number from 1 to 100000";
                return false;
            }
        } else if (opt == "--step-minutes") {
            if (!parse_int(value, -MAX_STEP_MINUTES, MAX_STEP_MINUTES, &r->step_minutes)) {
                *error = "--step-minutes takes whole minutes, at most a year either way";
                return false;
            }
            step_given = true;
        } else if (opt == "--headless" || opt == "--script") {
            *error = opt + " does not go with --render";
            return false;
        } else {
            host_args->push_back(argv[i]); // the host's own; it checks them
        }
    }
    const NumberPlace place = number_place(r->file);
    if (!place.ok) {
        *error = "--render: a file name holds at most one number, written %d or %0Nd (a % "
                 "of its own is written %%)";
        return false;
    }
    if (r->frames > 1 && !place.found) {
        *error = "--frames needs a %d in the --render file name";
        return false;
    }
    if (step_given && r->frames == 1) {
        *error = "--step-minutes goes with --frames";
        return false;
    }
    host_args->push_back("--headless");
    return true;
}

std::string render_file_name(const std::string& pattern, int n) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1, width = 0;
        if (j < pattern.size() && pattern[j] == '0') {
            ++j;
            if (j < pattern.size() && pattern[j] >= '1' && pattern[j] <= '9')
                width = static_cast<size_t>(pattern[j++] - '0');
        }
        std::string digits = std::to_string(n);
        if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
        out += digits;
        i = j; // at the 'd'
    }
    return out;
}

int belvu_render_main() {
    g_startup_stage = 1;
    if (display_enter_graphics() != 0)
        palette_load(1);
    else
        error_add(MSG_VGA_NOT_READY, SEV_ERROR, SITE_VGA_MISSING);
    if (error_ok()) {
        world_start();
        if (error_ok()) {
            apply_request(g_render_request);
            draw_series(g_render_request);
        }
        region_free();
        registry_free();
    }
    display_leave_graphics();
    if (error_log_count(g_error_log) != 0) error_log_print(g_error_log);
    return error_log_count(g_error_log);
}
