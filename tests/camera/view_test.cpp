// The view transform, projection, visibility and daylight of latitude circles, and the
// longitude windows of the latitude bands.
#include <gtest/gtest.h>

#include "camera_fixture.h"

namespace {

TEST(CameraView, DefaultCameraFirstFrame) {
    const Camera c = updated_camera();
    EXPECT_EQ(c.eye, vec_set(0, 0, -16369));
    EXPECT_EQ(c.horizon_angle, 4168);
    EXPECT_EQ(c.tangent, 15080);
    EXPECT_EQ(c.tangent_sq, 16371 * 16371 - 6371 * 6371);
    EXPECT_EQ(c.axis_dist, 16369);
    EXPECT_EQ(c.scale, 12); // 504 x 256 / 10000
    EXPECT_EQ(c.dirty, 0);
    // Straight down at (0, 0): forward points to the centre, up north, right west.
    EXPECT_EQ(c.forward, vec_set(0, 0, 16382));
    EXPECT_GT(c.up.y, 16000);
    EXPECT_LT(c.right.x, -16000);
    ScreenPoint sp{};
    EXPECT_EQ(project_point(c, vec_from_geo(0, 0, 6371), sp), 1);
    EXPECT_EQ(sp.x, 320);
    EXPECT_EQ(sp.y, 254);
    EXPECT_EQ(sp.depth, 9997);
}

TEST(CameraView, ProjectionDirectionsAndDepth) {
    const Camera c = updated_camera();
    ScreenPoint east{}, north{}, behind{}, far_side{};
    project_point(c, vec_from_geo(0, deg(10), 6371), east);
    project_point(c, vec_from_geo(deg(10), 0, 6371), north);
    EXPECT_GT(east.x, 320); // east lies to the right
    EXPECT_EQ(east.y, 254);
    EXPECT_LT(north.y, 254); // north lies up
    EXPECT_EQ(north.x, 320);
    // A point behind the eye's plane: depth 0, pushed to the 16384-pixel limit.
    project_point(c, vec_set(0, 0, -20000), behind);
    EXPECT_EQ(behind.depth, 0);
    // The far side of the globe, in front of the eye plane, still projects normally.
    project_point(c, vec_from_geo(0, deg(180), 6371), far_side);
    EXPECT_NEAR(far_side.depth, 16369 + 6369, 4);
    EXPECT_EQ(far_side.x, 320);
    EXPECT_EQ(far_side.y, 254);
    // Clamping: a point far off axis and close to the eye keeps its direction per axis.
    ScreenPoint clamped{};
    project_point(c, vec_set(-30000, 30000, -16300), clamped);
    EXPECT_EQ(clamped.depth, 0);
    EXPECT_EQ(clamped.x, 320 - 16384); // west of the view: to the left
    EXPECT_EQ(clamped.y, 254 - 16384); // north: up
}

TEST(CameraView, VisibleHalfwidthStatedValues) {
    const Camera c = updated_camera();
    const struct {
        Angle lat;
        Angle half;
    } cases[] = {{0, 12219}, {4096, 11853}, {-4096, 11853}, {8192, 10312},
                 {12288, 0}, {-12288, 0},   {16384, 0}};
    for (const auto& k : cases) EXPECT_EQ(visible_halfwidth(c, k.lat), k.half) << k.lat;
    const Camera low = updated_camera(0, 0, 400);
    EXPECT_EQ(low.horizon_angle, 12780);
    EXPECT_EQ(visible_halfwidth(low, 0), 3604);
}

TEST(CameraView, EyeOverThePoleSeesWholeCircles) {
    const Camera c = updated_camera(16384, 0, 10000);
    EXPECT_EQ(visible_halfwidth(c, c.horizon_angle), 32767);
    EXPECT_EQ(visible_halfwidth(c, 16000), 32767);
    EXPECT_EQ(visible_halfwidth(c, static_cast<Angle>(c.horizon_angle - 1)), 0);
    const Camera s = updated_camera(-16384, 0, 10000);
    EXPECT_EQ(visible_halfwidth(s, static_cast<Angle>(-s.horizon_angle)), 32767);
    EXPECT_EQ(visible_halfwidth(s, 0), 0);
    // A high latitude eye sees the whole circle around the nearer pole.
    const Camera n = updated_camera(deg(60), 0, 10000);
    EXPECT_EQ(visible_halfwidth(n, deg(85)), 32767);
}

TEST(CameraView, LitHalfwidthBySeason) {
    Camera c = updated_camera();
    const Angle summer = 4269; // 23.45 degrees
    for (Angle dec : {Angle{0}, summer, static_cast<Angle>(-summer)}) {
        camera_update(c, dec, 0);
        EXPECT_EQ(lit_halfwidth(c, 0), 16384) << dec;
    }
    camera_update(c, summer, 0);
    EXPECT_EQ(lit_halfwidth(c, static_cast<Angle>(16384 - summer)), 32767); // 66.55 N
    EXPECT_EQ(lit_halfwidth(c, 16000), 32767);
    EXPECT_EQ(lit_halfwidth(c, static_cast<Angle>(summer - 16384)), 0); // polar night
    EXPECT_LT(lit_halfwidth(c, static_cast<Angle>(16383 - summer)), 32767);
    EXPECT_GT(lit_halfwidth(c, deg(45)), 16384); // longer days in the north
    EXPECT_LT(lit_halfwidth(c, deg(-45)), 16384);
    // tan 45 x tan 23.45 = 0.434: asin gives 25.7 degrees beyond the quarter turn.
    EXPECT_NEAR(lit_halfwidth(c, deg(45)), 16384 + 4680, 20);
    camera_update(c, static_cast<Angle>(-summer), 0);
    EXPECT_EQ(lit_halfwidth(c, static_cast<Angle>(summer - 16384)), 32767);
    EXPECT_EQ(lit_halfwidth(c, static_cast<Angle>(16384 - summer)), 0);
}

TEST(CameraView, SunGeometry) {
    Camera c = updated_camera();
    camera_update(c, 0, 0);
    EXPECT_EQ(c.sun, vec_set(0, 0, -6371));
    EXPECT_EQ(c.sun_tan, 0);
    EXPECT_EQ(c.sun_height, 16368); // the eye straight over the sub-solar point
    EXPECT_GT(sun_side(c, vec_from_geo(0, 0, 6371)), 0);
    EXPECT_LT(sun_side(c, vec_from_geo(0, deg(180), 6371)), 0);
    camera_update(c, 8192, 0); // 45 degrees
    EXPECT_EQ(c.sun_tan, 16384);
    camera_update(c, 4269, 0);
    EXPECT_NEAR(c.sun_tan, 7107, 4); // tan 23.45 = 0.4338
}

TEST(CameraView, MoveWithRule) {
    // Earth: the Sun moves through a fixed frame.
    Camera c = updated_camera();
    camera_update(c, 0, 4096);
    EXPECT_EQ(c.sun_lon, -4096);
    EXPECT_EQ(c.sun_back, 4096);
    EXPECT_EQ(c.earth_turn, 0);
    // Sun: the Earth turns under a fixed Sun, sun_back = -sun_lon stays true.
    c.move_with = MOVE_WITH_SUN;
    camera_update(c, 0, 8192);
    EXPECT_EQ(c.sun_lon, -4096);
    EXPECT_EQ(c.earth_turn, 4096);
    EXPECT_EQ(c.earth_turn2, 4096);
    // A pending geographic longitude becomes a render longitude with this frame's offset.
    camera_set_lon(c, 1000);
    camera_update(c, 0, 8192);
    EXPECT_EQ(c.lon, 5096);
    EXPECT_EQ(camera_geo_lon(c), 1000);
    EXPECT_EQ(c.lon_pending, 0);
}

TEST(CameraView, ElevationLimitAndMatrixRebuild) {
    Camera c = updated_camera();
    c.elevation = deg(90);
    camera_update(c, 0, 0);
    EXPECT_EQ(c.elevation, 4168 - 1365);
    EXPECT_EQ(c.dirty, 0);
    // The raised view looks north of the nadir: the sub-eye point moves down the screen.
    ScreenPoint sp{};
    project_point(c, vec_from_geo(0, 0, 6371), sp);
    EXPECT_GT(sp.y, 254);
    EXPECT_EQ(sp.x, 320);
    // Raised towards the east instead: east becomes up the screen, north to the left, and
    // the sub-eye point is again below the centre.
    c.azimuth = deg(90);
    c.dirty = 1;
    camera_update(c, 0, 0);
    ScreenPoint nadir{}, east{}, north{};
    project_point(c, vec_from_geo(0, 0, 6371), nadir);
    project_point(c, vec_from_geo(0, deg(10), 6371), east);
    project_point(c, vec_from_geo(deg(10), 0, 6371), north);
    EXPECT_EQ(nadir.x, 320);
    EXPECT_EQ(nadir.y, sp.y);
    EXPECT_LT(east.y, nadir.y);
    EXPECT_EQ(east.x, 320);
    EXPECT_LT(north.x, 320);
    // A tilt turns the picture: north no longer straight up.
    Camera t = updated_camera();
    t.tilt = deg(90);
    t.dirty = 1;
    camera_update(t, 0, 0);
    project_point(t, vec_from_geo(deg(10), 0, 6371), sp);
    EXPECT_NEAR(sp.y, 254, 1);
    EXPECT_NE(sp.x, 320);
}

TEST(CameraView, DepthIndexRisesTowardsTheHorizon) {
    const Camera c = updated_camera();
    EXPECT_EQ(eye_distance(c, vec_from_geo(0, 0, 6371)), 9998);
    EXPECT_EQ(depth_index(c, vec_from_geo(0, 0, 6371)), 0);
    const int rim = depth_index(c, vec_from_geo(0, 12219, 6371));
    EXPECT_GE(rim, 15);
    EXPECT_LE(rim, 16);
    EXPECT_GT(depth_index(c, vec_from_geo(0, deg(45), 6371)), 0);
}

TEST(CameraBands, InitAndIndex) {
    bands_init();
    EXPECT_EQ(g_bands[0].band_lat, -15872);
    EXPECT_EQ(g_bands[31].band_lat, 15872);
    const struct {
        Angle lat;
        int band;
    } cases[] = {{-16384, 0}, {-16385 + 1, 0}, {-15361, 0}, {-15360, 1}, {0, 16},
                 {-1, 15},    {16383, 31},     {16384, 31}, {20000, 31}, {-20000, 0},
                 {-16385, 0}, {-17407, 0},     {-32768, 0}, {32767, 31}};
    for (const auto& k : cases) EXPECT_EQ(band_index(k.lat), k.band) << k.lat;
}

TEST(CameraBands, WindowsAndWrapping) {
    LongitudeWindow w{};
    window_set(w, deg(170), deg(20));
    EXPECT_EQ(w.some, 1);
    EXPECT_EQ(w.partial, 1);
    EXPECT_EQ(window_contains(w, deg(175)), 1);
    EXPECT_EQ(window_contains(w, deg(-175)), 1);
    EXPECT_EQ(window_contains(w, 0), 0);
    EXPECT_EQ(window_contains(w, w.lo), 0); // the ends are outside
    window_set(w, 0, deg(20));
    EXPECT_EQ(window_contains(w, deg(19)), 1);
    EXPECT_EQ(window_contains(w, deg(21)), 0);
    window_set(w, 1234, 32767);
    EXPECT_EQ(w.partial, 0);
    EXPECT_EQ(window_contains(w, -32768), 1);
    window_set(w, 1234, 0);
    EXPECT_EQ(w.some, 0);
    EXPECT_EQ(window_contains(w, 1234), 0);
}

TEST(CameraBands, UpdateFillsViewAndLitWindows) {
    bands_init();
    Camera c = updated_camera(0, deg(30));
    camera_update(c, 4269, deg(-60)); // Sun over 60 E (render), northern summer
    bands_update(c);
    const LatitudeBand& equator = g_bands[16]; // 2.8 N
    EXPECT_EQ(window_contains(equator.view_window, deg(30)), 1);
    EXPECT_EQ(window_contains(equator.view_window, deg(-150)), 0);
    EXPECT_EQ(window_contains(equator.lit_window, deg(60)), 1);
    EXPECT_EQ(window_contains(equator.lit_window, deg(-120)), 0);
    EXPECT_EQ(g_bands[31].lit_window.partial, 0); // polar day
    EXPECT_EQ(g_bands[0].lit_window.some, 0);     // polar night
    EXPECT_EQ(point_in_view(c, deg(30), 0), 1);
    EXPECT_EQ(point_in_view(c, deg(-150), 0), 0);
    EXPECT_EQ(point_in_view(c, deg(30), deg(80)), 0); // beyond the horizon
}

} // namespace
