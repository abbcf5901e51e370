// Far points: every position within the reach worked out from an anchor really projects
// more than the near margin outside the band, over many eye positions, views and lenses.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "camera/camera.h"
#include "frame_setup.h"
#include "render/far_reach.h"
#include "render/render.h"

namespace {

// Angles are in degrees. The tests fill this by position, so the order of the fields matters.
struct View {
    double lat, lon;
    int alt_km;
    double elev, azim, tilt;
    int lens_mm;
};

// frame_prepare hands back an empty string on success. ASSERT_EQ needs a void function, and a
// failure here ends only this helper, not the calling test.
void set_view(const View& v) {
    FrameRequest r;
    r.lat_deg = v.lat;
    r.lon_deg = v.lon;
    r.alt_km = v.alt_km;
    r.elev_deg = v.elev;
    r.azim_deg = v.azim;
    r.tilt_deg = v.tilt;
    r.lens_mm = v.lens_mm;
    r.utc = "1994-06-21T12:00";
    ASSERT_EQ(frame_prepare(r), "");
}

// The longitude must already include the camera's earth_turn, as reach_at adds it below.
bool projects_near(Angle lat, Angle render_lon) {
    ScreenPoint sp;
    project_point(g_camera, vec_from_geo(lat, render_lon, g_camera.radius), sp);
    return screen_near(sp, ARC_NEAR_MARGIN);
}

TEST(FarReach, EveryPositionWithinTheReachProjectsOffTheScreen) {
    // The fixed seed repeats the same views on every run with one standard library; another
    // library's distributions may draw different ones.
    std::mt19937 rng(1994);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto any_angle = [&] {
        return static_cast<Angle>(std::uniform_int_distribution<int>(-32768, 32767)(rng));
    };
    int anchors_with_reach = 0, positions_checked = 0;
    for (int view = 0; view < 400; ++view) {
        // Braces evaluate left to right, which keeps the order of the draws fixed. Views 1, 2 and
        // 7 look straight with the 28 mm lens, while view 0 and every 60th after it vary
        // elevation, tilt and lens together.
        const View v{uniform(-90, 90),
                     uniform(-180, 180),
                     static_cast<int>(uniform(250, 15000)),
                     view % 3 == 0 ? uniform(0, 80) : 0.0,
                     uniform(0, 360),
                     view % 4 == 0 ? uniform(-40, 40) : 0.0,
                     view % 5 == 0 ? static_cast<int>(uniform(1, 400)) : 28};
        set_view(v);
        SCOPED_TRACE("view " + std::to_string(view));
        const FarFrame frame = far_frame(g_camera);
        ASSERT_TRUE(frame.usable);
        for (int a = 0; a < 60; ++a) {
            const Angle lat = any_angle(), lon = any_angle();
            const int32_t reach = far_reach(g_camera, frame, lat, lon);
            // A negative reach promises nothing about the anchor, so there is nothing to check.
            if (reach < 0) continue;
            ++anchors_with_reach;
            ASSERT_FALSE(projects_near(lat, lon)) << "anchor " << lat << " " << lon;
            for (int k = 0; k < 40; ++k) {
                // Spread over the whole diamond, its rim included.
                const int32_t total =
                    k < 8 ? reach : std::uniform_int_distribution<int32_t>(0, reach)(rng);
                // The total is split between the two axes, so |dlat| + |dlon| equals it. With
                // total 100 and dlat -30, rest is 70, and dlon is 70 for odd k and -70 for even k.
                // The first eight points use the full reach and so lie on the rim.
                const int32_t dlat = std::uniform_int_distribution<int32_t>(-total, total)(rng);
                const int32_t rest = total - std::abs(dlat);
                const int32_t dlon = (k & 1) ? rest : -rest;
                const Angle plat = wrap_i16(lat + dlat), plon = wrap_i16(lon + dlon);
                // Confirms that the sample lies within the reach by angle_distance's own measure,
                // wrapping included; otherwise the next check would prove nothing.
                ASSERT_LE(angle_distance(lat, lon, plat, plon), reach);
                ASSERT_FALSE(projects_near(plat, plon))
                    << "anchor " << lat << " " << lon << " reach " << reach << " point " << plat
                    << " " << plon;
                ++positions_checked;
            }
        }
    }
    // The bound is of use: a good share of random globe positions get a reach.
    EXPECT_GT(anchors_with_reach, 2000);
    // Each anchor with a reach adds 40 positions, so 2000 anchors of the 24000 tried give 80000.
    EXPECT_GT(positions_checked, 80000);
}

TEST(FarReach, FarOffTheScreenReachesFurtherThanAtItsEdge) {
    // 400 km above 10N 20E the screen spans a few degrees.
    set_view(View{10, 20, 400, 0, 0, 0, 28});
    const FarFrame frame = far_frame(g_camera);
    // Turns degrees into 65536ths of a turn, so 10 degrees becomes 1820, then shifts the longitude
    // alone by earth_turn.
    auto reach_at = [&](double lat, double lon) {
        const Angle a = static_cast<Angle>(std::lround(lat * 65536 / 360));
        const Angle b = static_cast<Angle>(std::lround(lon * 65536 / 360));
        return far_reach(g_camera, frame, a, wrap_i16(int32_t{b} + g_camera.earth_turn));
    };
    EXPECT_EQ(reach_at(10, 20), -1) << "below the eye";
    const int32_t edge = reach_at(10, 10), far = reach_at(10, 0);
    // Zero is allowed: such a reach still covers the anchor itself.
    EXPECT_GE(edge, 0);
    EXPECT_GT(far, edge);
}

TEST(FarReach, VectorRoundingStaysWithinTheAssumedError) {
    // The bound counts on the table sine staying within 2 of 16384 sin, every angle, and so
    // vec_from_geo's roundings within the error far_frame allows.
    double worst_sine = 0;
    // The counter is wider than 16 bits because it has to get to 32768 to end the loop.
    for (int32_t a = -32768; a < 32768; ++a)
        worst_sine = std::max(worst_sine, std::abs(fx_sin(static_cast<Angle>(a)) -
                                                   16384.0 * std::sin(a * M_PI / 32768)));
    EXPECT_LE(worst_sine, 2.0);
    set_view(View{0, 0, 10000, 0, 0, 0, 28});
    const FarFrame frame = far_frame(g_camera);
    const double r = g_camera.radius;
    double worst = 0;
    // Odd steps keep the samples off a regular power-of-two pattern while covering about 1.2
    // million pairs.
    for (int32_t lat = -32768; lat < 32768; lat += 61) {
        for (int32_t lon = -32768; lon < 32768; lon += 59) {
            const Vec3 p =
                vec_from_geo(static_cast<Angle>(lat), static_cast<Angle>(lon), g_camera.radius);
            const double la = lat * M_PI / 32768, lo = lon * M_PI / 32768;
            // The exact position in floating point: latitude 0, longitude 0 lies at (0, 0, -r).
            const double dx = p.x - r * std::cos(la) * std::sin(lo), dy = p.y - r * std::sin(la),
                         dz = p.z + r * std::cos(la) * std::cos(lo);
            worst = std::max(worst, std::sqrt(dx * dx + dy * dy + dz * dz));
        }
    }
    EXPECT_LT(worst, frame.vector_error_km);
}

} // namespace
