// A view file of any length and content: either it restores whole or nothing changes, and
// whatever it restores can be shown: the colours, both output lines and the route.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "camera/camera.h"
#include "features/features.h"
#include "host/run.h"
#include "timekeeping/timekeeping.h"
#include "views/views.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool magic(const uint8_t* p) {
    return p[0] == 0xD6 && p[1] == 0xC4 && p[2] == 0x33 && p[3] == 0x10;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool opened = false;
    if (!opened) {
        const auto dir = std::filesystem::temp_directory_path() / "belvu-views-fuzz";
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        HostConfig cfg;
        cfg.headless = true;
        host_open_headless(cfg);
        opened = true;
    }
    g_camera = camera_defaults();
    g_identification = identification_defaults();
    g_view_options = view_options_defaults();
    simclock_init(g_sim_clock);

    std::FILE* f = std::fopen("fuzz.stt", "wb");
    if (f == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    uint8_t before[VIEW_FILE_SIZE], after[VIEW_FILE_SIZE];
    view_encode(before);
    const bool whole = size >= VIEW_FILE_SIZE && magic(data) && magic(data + 354);
    const int16_t result = view_restore("fuzz");
    check(result == (whole ? 1 : -1));
    if (!whole) {
        view_encode(after);
        check(std::memcmp(before, after, VIEW_FILE_SIZE) == 0);
        return 0;
    }

    // The restored records read back as they were written.
    view_encode(before);
    check(view_decode(before));
    view_encode(after);
    check(std::memcmp(before, after, VIEW_FILE_SIZE) == 0);

    // Everything that shows them stays in bounds.
    camera_update(g_camera, g_sim_clock.sun_declination, g_sim_clock.sun_hour_angle);
    bands_init();
    bands_update(g_camera);
    status_line_build(g_camera, g_sim_clock);
    check(std::strlen(g_output_lines.status_line) <= STATUS_LINE_MAX);
    feature_line_refresh();
    check(std::strlen(g_output_lines.feature_line) <= FEATURE_LINE_MAX);
    check(std::strlen(g_output_lines.distance_text) <= DISTANCE_TEXT_MAX);
    (void)distance_km(g_identification);
    ScreenPoint points[ROUTE_VERTEX_MAX];
    check(route_screen_points(g_camera, g_identification, points) <= ROUTE_VERTEX_MAX);
    origin_marker_update();
    return 0;
}
