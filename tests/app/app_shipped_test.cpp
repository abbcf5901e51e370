// belvu on the shipped map data: what a click names, what a click in space leaves alone,
// the distance from the previous click and the route of a saved view.
#include "belvu_run.h"

#include "camera/camera.h"
#include "features/features.h"
#include "host/png.h"
#include "timekeeping/timekeeping.h"
#include "views/views.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// A start view with the eye straight above (lat, lon) degrees, at the default altitude.
void write_start_view(const std::string& dir, int lat, int lon, int16_t show_mode,
                      const CameraTarget* point = nullptr, const CameraTarget* origin = nullptr) {
    g_camera = camera_defaults();
    camera_go_to_feature(g_camera,
                         CameraTarget{1, angle_from_degrees(static_cast<int16_t>(lat)),
                                      angle_from_degrees(static_cast<int16_t>(lon))},
                         1);
    g_identification = identification_defaults();
    g_identification.show_mode = show_mode;
    if (point) {
        g_identification.point_valid = 1;
        g_identification.point_lat = point->lat;
        g_identification.point_lon = point->lon;
    }
    if (origin) {
        g_identification.origin_set = 1;
        g_identification.origin_lat = origin->lat;
        g_identification.origin_lon = origin->lon;
    }
    // Saved while the clock showed true time: restored to "now", running.
    g_sim_clock = SimClock{};
    g_sim_clock.speed = 1;
    g_sim_clock.in_sync = 1;
    uint8_t bytes[VIEW_FILE_SIZE];
    view_encode(bytes);
    file_write(dir + "/start.stt", std::vector<uint8_t>(bytes, bytes + VIEW_FILE_SIZE));
}

// White pixels (the route's colour) inside the globe's band of the screen.
int white_pixels(const std::string& png) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!host_png_read_rgb(png, &rgb, &w, &h)) return -1;
    int n = 0;
    for (int y = 64; y < 445; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgb[static_cast<size_t>((y * w + x) * 3)];
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++n;
        }
    return n;
}

TEST(AppShippedClicks, FranceIsNamedAndSpaceLeavesTheLineAlone) {
    const std::string dir = shipped_folder("shipped-france");
    if (dir.empty()) GTEST_SKIP() << "the map data has not been built";
    write_start_view(dir, 47, 3, 1);
    // The centre of the screen lies under the eye; (630, 100) is space beside the globe.
    const BelvuRun run = run_belvu(dir, {"wait 21", "click 320 254", "click 630 100"});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    const std::vector<std::string> lines = feature_lines(run);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("France"), std::string::npos) << lines.back();
    // The pick lands within a few minutes of arc of the point under the eye.
    EXPECT_TRUE(
        std::regex_search(lines.back(), std::regex("4[67]\\^[0-9]{2}'N, [23]\\^[0-9]{2}'E")))
        << lines.back();
}

TEST(AppShippedClicks, TheSecondClickShowsTheDistanceFromTheFirst) {
    const std::string dir = shipped_folder("shipped-distance");
    if (dir.empty()) GTEST_SKIP() << "the map data has not been built";
    write_start_view(dir, 47, 3, 1);
    const BelvuRun run = run_belvu(dir, {"wait 21", "click 320 254", "click 360 254"});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    const std::vector<std::string> lines = feature_lines(run);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_search(lines.back(), std::regex("[0-9]+ Km ?$"))) << lines.back();
}

TEST(AppShippedClicks, ASavedViewWithRouteShownDrawsTheRoute) {
    const std::string dir = shipped_folder("shipped-route");
    if (dir.empty()) GTEST_SKIP() << "the map data has not been built";
    const CameraTarget paris{1, angle_from_degrees(49), angle_from_degrees(2)};
    const CameraTarget cairo{1, angle_from_degrees(30), angle_from_degrees(31)};
    write_start_view(dir, 40, 15, 2, &cairo, &paris);
    const BelvuRun with_route = run_belvu(dir, {"wait 21", "shot route.png"});
    EXPECT_EQ(with_route.exit_code, 0) << with_route.out;
    write_start_view(dir, 40, 15, 1, &cairo, &paris);
    const BelvuRun without = run_belvu(dir, {"wait 21", "shot plain.png"});
    EXPECT_EQ(without.exit_code, 0) << without.out;
    const int route = white_pixels(dir + "/route.png");
    const int plain = white_pixels(dir + "/plain.png");
    ASSERT_GE(plain, 0);
    // Paris to Cairo is some 3,200 km: hundreds of pixels of line at 10000 km up.
    EXPECT_GT(route - plain, 100) << "route " << route << ", plain " << plain;
}

} // namespace
