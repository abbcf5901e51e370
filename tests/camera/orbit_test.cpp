// Orbit motion: rate, position along the orbit, the Earth turning underneath, frame
// intervals.
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

#include "camera_fixture.h"

namespace {

class CameraOrbitTest : public ::testing::Test {
  protected:
    void SetUp() override { g_event_flags = 0; }
    static OrbitClock at(int32_t minutes, int16_t speed = 1) {
        return OrbitClock{minutes, 0, 0, speed};
    }
    // One pass of the main loop: the orbit step, then the frame.
    static void pass(OrbitRecord& o, Camera& c, const OrbitClock& clock) {
        orbit_step(o, c, clock);
        camera_update(c, 0, 0);
    }
};

TEST_F(CameraOrbitTest, RateFollowsTheDistance) {
    const struct { int16_t altitude, rate; } cases[] = {{400, 713}, {10000, 189}};
    for (const auto& k : cases) {
        Camera c = updated_camera(0, 0, k.altitude);
        c.move_with = MOVE_WITH_ORBIT;
        OrbitRecord o{};
        orbit_start(o, c, 5000);
        EXPECT_EQ(o.rate, k.rate) << k.altitude;
        EXPECT_EQ(o.rate_per_sec, k.rate / 60);
        EXPECT_EQ(orbit_frame_interval(o, c, 0), 0);
        EXPECT_EQ(o.restart, 1);
        EXPECT_EQ(o.start_minutes, 5000);
    }
    // Only in orbit mode.
    Camera e = updated_camera(0, 0, 400);
    OrbitRecord o{};
    orbit_start(o, e, 5000);
    EXPECT_EQ(o.rate, 0);
}

TEST_F(CameraOrbitTest, InclinedOrbitAtFourHundredKm) {
    Camera c = updated_camera(deg(52), deg(10), 400); // 51.6 rounds to a 52 degree start
    c.lat = 9394;                                     // 51.6 degrees
    c.move_with = MOVE_WITH_ORBIT;
    camera_update(c, 0, 0);
    OrbitRecord o{};
    const int32_t t0 = 1000000;
    orbit_start(o, c, t0);
    pass(o, c, at(t0));
    EXPECT_NEAR(c.lat, 9394, 2); // starts at its turning latitude
    EXPECT_NEAR(angle_gap(camera_geo_lon(c), deg(10)), 0, 2);
    EXPECT_TRUE(event_test(EV_EYE_MOVED));
    pass(o, c, at(t0 + 23));
    EXPECT_NEAR(c.lat, 0, deg(2)); // near the equator after a quarter revolution
    pass(o, c, at(t0 + 46));
    EXPECT_NEAR(c.lat, -9394, deg(2));
    pass(o, c, at(t0 + 92));
    EXPECT_NEAR(c.lat, 9394, deg(2));
    // One revolution later the ground track lies about 23 degrees further west.
    const int drift = angle_gap(camera_geo_lon(c), deg(10));
    EXPECT_NEAR(drift, -deg(23), deg(2));
}

TEST_F(CameraOrbitTest, EquatorialOrbitMovesEastLessTheEarthsTurn) {
    Camera c = updated_camera(0, 0, 400);
    c.move_with = MOVE_WITH_ORBIT;
    OrbitRecord o{};
    orbit_start(o, c, 0);
    pass(o, c, at(0));
    for (int32_t m = 1; m <= 10; ++m) {
        pass(o, c, at(m));
        EXPECT_EQ(c.lat, 0);
        const int expected = static_cast<int>(m * (713 - 45.625));
        EXPECT_NEAR(camera_geo_lon(c), expected, 8) << m;
    }
}

TEST_F(CameraOrbitTest, StoppedClockFreezesUntilTheTimeIsSet) {
    Camera c = updated_camera(deg(30), 0, 400);
    c.move_with = MOVE_WITH_ORBIT;
    OrbitRecord o{};
    orbit_start(o, c, 0);
    pass(o, c, at(0));
    g_event_flags = 0;
    pass(o, c, at(10, 0));
    EXPECT_NEAR(c.lat, deg(30), 2);
    EXPECT_FALSE(event_test(EV_EYE_MOVED));
    event_raise(static_cast<EventFlags>(EV_TIME_SET | EV_MARK));
    pass(o, c, at(10, 0));
    EXPECT_LT(c.lat, deg(29));
    EXPECT_TRUE(event_test(EV_EYE_MOVED));
    EXPECT_FALSE(event_test(EV_TIME_SET));
    EXPECT_FALSE(event_test(EV_MARK));
    const Angle lat = c.lat;
    pass(o, c, at(20, 0));
    EXPECT_EQ(c.lat, lat);
    // Not in orbit mode: nothing happens.
    c.move_with = MOVE_WITH_EARTH;
    event_raise(EV_TIME_SET);
    pass(o, c, at(40));
    EXPECT_EQ(c.lat, lat);
}

TEST_F(CameraOrbitTest, SecondsWithinTheMinuteAdvanceTheOrbit) {
    Camera c = updated_camera(0, 0, 400);
    c.move_with = MOVE_WITH_ORBIT;
    OrbitRecord o{};
    orbit_start(o, c, 0);
    pass(o, c, at(0));
    const Angle start = camera_geo_lon(c);
    pass(o, c, OrbitClock{0, 30, 0, 1}); // half a minute of real time at speed 1
    EXPECT_NEAR(angle_gap(camera_geo_lon(c), start), 30 * 11, 2); // 11 units a second
}

TEST_F(CameraOrbitTest, LatitudeAndLongitudeAroundTheOrbit) {
    // The orbit point sits where the spherical formulas put it, in all eight octants.
    const double pi = 3.14159265358979323846;
    for (Angle incl : {Angle{0}, Angle{9394}, Angle{-9394}, Angle{10923}}) {
        for (int32_t u = -32768; u < 32768; u += 1000) {
            const Angle ua = static_cast<Angle>(u);
            const Angle lat = orbit_latitude(ua, incl);
            const Angle lon = orbit_longitude(ua, incl);
            const double ur = u * pi / 32768, ir = incl * pi / 32768;
            // The sign of the inclination picks the start, not the shape of the track.
            const double want_lat = std::asin(std::sin(ur) * std::sin(std::abs(ir)));
            EXPECT_NEAR(lat, want_lat * 32768 / pi, 12) << incl << " " << u;
            const double want_lon = std::atan2(std::sin(ur) * std::cos(ir), std::cos(ur));
            EXPECT_NEAR(angle_gap(lon, static_cast<Angle>(std::lround(want_lon * 32768 / pi))), 0,
                        40)
                << incl << " " << u;
        }
    }
}

TEST_F(CameraOrbitTest, FrameInterval) {
    Camera c = updated_camera(0, 0, 10000);
    OrbitRecord o{};
    EXPECT_EQ(orbit_frame_interval(o, c, 1), 20); // Earth, speed 1, 10000 km
    EXPECT_EQ(orbit_frame_interval(o, c, 0), 0);  // stopped: no time-out
    EXPECT_EQ(orbit_frame_interval(o, c, 301), 1);
    EXPECT_EQ(orbit_frame_interval(o, c, 100), 12);
    c.elevation = 6401;
    EXPECT_EQ(orbit_frame_interval(o, c, 100), 6);
    c.move_with = MOVE_WITH_SUN;
    c.elevation = 0;
    EXPECT_EQ(orbit_frame_interval(o, c, 60), 5); // 1250 / 240
    Camera low = updated_camera(0, 0, 400);
    low.move_with = MOVE_WITH_ORBIT;
    orbit_start(o, low, 0);
    EXPECT_EQ(orbit_frame_interval(o, low, 60), 1); // 713 / 45 = 15, x 60 = 900 > 300
    EXPECT_EQ(orbit_frame_interval(o, low, 1), 3);  // 50 / 15
}

} // namespace
