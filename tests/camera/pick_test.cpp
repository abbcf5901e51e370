// Picking the globe point under a pixel, and its agreement with the projection.
#include <cstdlib>
#include <gtest/gtest.h>

#include "camera_fixture.h"

namespace {

TEST(CameraPick, StatedPicksOnTheDefaultCamera) {
    const struct {
        int16_t x, y;
        int16_t result;
        Angle lat, lon;
        int16_t range;
    } cases[] = {
        {320, 254, 0, 0, 0, 5000},  {110, 254, 0, 0, -10677, 7072},
        {320, 100, 0, 5764, 0, -1}, // range not stated
        {105, 254, 1, 0, 0, -1},    // beyond the limb
        {0, 0, 1, 0, 0, -1},        // in space
    };
    for (const auto& k : cases) {
        Camera c = updated_camera();
        pick_clear(c);
        EXPECT_EQ(screen_to_globe(c, k.x, k.y), k.result) << k.x << "," << k.y;
        EXPECT_EQ(c.pick_valid, k.result == 0 ? 1 : 0);
        EXPECT_EQ(c.pick_lat, k.lat) << k.x << "," << k.y;
        EXPECT_EQ(c.pick_lon, k.lon) << k.x << "," << k.y;
        if (k.range >= 0) {
            EXPECT_EQ(c.pick_range, k.range) << k.x << "," << k.y;
        }
        if (k.result == 1) {
            EXPECT_EQ(c.pick_range, 1000); // a miss leaves the range alone
        }
    }
}

TEST(CameraPick, ClearResetsThePickFields) {
    Camera c = updated_camera();
    ASSERT_EQ(screen_to_globe(c, 200, 300), 0);
    EXPECT_EQ(c.pick_valid, 1);
    EXPECT_EQ(c.pick_x, 200); // the pixel stays with the pick, for the symbol under it
    EXPECT_EQ(c.pick_y, 300);
    uint8_t bytes[CAMERA_FILE_SIZE];
    camera_write(c, bytes);
    Camera restored = camera_defaults();
    restored.pick_x = 5;
    camera_read(restored, bytes);
    EXPECT_EQ(restored.pick_valid, 1);
    EXPECT_EQ(restored.pick_x, -1); // not in the file: a restored pick has no pixel
    EXPECT_EQ(restored.pick_y, -1);
    EXPECT_EQ(screen_to_globe(c, 0, 0), 1);
    EXPECT_EQ(c.pick_x, -1);
    EXPECT_EQ(c.pick_y, -1);
    ASSERT_EQ(screen_to_globe(c, 200, 300), 0);
    pick_clear(c);
    EXPECT_EQ(c.pick_x, -1);
    EXPECT_EQ(c.pick_valid, 0);
    EXPECT_EQ(c.pick_lat, 0);
    EXPECT_EQ(c.pick_lon, 0);
    EXPECT_EQ(c.pick_range, 1000);
}

TEST(CameraPick, LongitudeIsGeographicWhateverTheEarthsTurn) {
    for (Angle turn : {Angle{0}, Angle{5000}, Angle{-20000}, Angle{32000}}) {
        Camera c = camera_defaults();
        c.earth_turn = turn;
        c.earth_turn2 = turn;
        camera_set_lon(c, deg(20));
        camera_update(c, 0, 0);
        ScreenPoint sp{};
        project_point(c, vec_from_geo(deg(10), static_cast<Angle>(turn + deg(30)), 6371), sp);
        ASSERT_EQ(screen_to_globe(c, sp.x, sp.y), 0);
        EXPECT_NEAR(angle_gap(c.pick_lon, deg(30)), 0, 60) << turn;
        EXPECT_NEAR(c.pick_lat, deg(10), 60) << turn;
    }
}

// Projection then pick lands back on the point: the picked point projects to within two
// pixels of where the original point was drawn (or 3 km of it), for points inside the disc,
// at several altitudes and views.
TEST(CameraPick, ProjectThenPickRoundTrip) {
    const struct {
        Angle lat, lon;
        int16_t altitude;
        Angle elevation, azimuth;
    } views[] = {{0, 0, 10000, 0, 0},
                 {deg(45), deg(-100), 10000, 0, 0},
                 {deg(-30), deg(150), 400, 0, 0},
                 {deg(60), deg(10), 2000, deg(20), deg(45)},
                 {deg(89), 0, 15000, 0, 0},
                 {deg(-70), deg(-60), 250, 0, 0}};
    for (const auto& v : views) {
        Camera c = camera_defaults();
        c.lat = v.lat;
        camera_set_lon(c, v.lon);
        c.distance = static_cast<int16_t>(c.radius + v.altitude);
        c.elevation = v.elevation;
        c.azimuth = v.azimuth;
        camera_update(c, 0, 0);
        const Vec3 nadir = vec_from_geo(c.lat, c.lon, 16384);
        // Inside the disc: within 80 % of the visible cap's angular radius.
        const int32_t cap = 16384 - c.horizon_angle;
        const int32_t cos_limit = fx_cos(static_cast<Angle>(cap * 8 / 10));
        int checked = 0;
        for (int i = -20; i <= 20; ++i) {
            for (int j = -20; j <= 20; ++j) {
                const int32_t lat = c.lat + i * cap / 25, lon = c.lon + j * cap / 25;
                const Angle la = static_cast<Angle>(lat), lo = static_cast<Angle>(lon);
                if (vec_dot(vec_from_geo(la, lo, 16384), nadir) < cos_limit) continue;
                ScreenPoint sp{};
                project_point(c, vec_from_geo(la, lo, 6371), sp);
                if (sp.x < 0 || sp.x >= 640 || sp.y < 16 || sp.y >= 480) continue;
                ASSERT_EQ(screen_to_globe(c, sp.x, sp.y), 0) << sp.x << "," << sp.y;
                ScreenPoint back{};
                const Angle render_lon = static_cast<Angle>(c.pick_lon + c.earth_turn);
                project_point(c, vec_from_geo(c.pick_lat, render_lon, 6371), back);
                const int err = std::max(std::abs(back.x - sp.x), std::abs(back.y - sp.y));
                // Or, close to the ground where a kilometre spans pixels, within 3 km: the
                // search works on whole kilometres.
                const Vec3 p = vec_from_geo(la, lo, 6371);
                const Vec3 q = vec_from_geo(c.pick_lat, render_lon, 6371);
                const int km =
                    fx_hypot3(static_cast<int16_t>(q.x - p.x), static_cast<int16_t>(q.y - p.y),
                              static_cast<int16_t>(q.z - p.z));
                EXPECT_TRUE(err <= 2 || km <= 3)
                    << err << " px " << km << " km, view " << v.lat << "," << v.lon << " point "
                    << lat << "," << lon << " pixel " << sp.x << "," << sp.y;
                ++checked;
            }
        }
        EXPECT_GT(checked, 30) << v.lat << "," << v.lon;
    }
}

} // namespace

namespace {

// The eye straight above a place: a click at the projection centre hits, and names the
// place itself, from the lowest to the highest eye.
TEST(CameraPick, CentreClickHitsBelowTheEyeAtEveryAltitude) {
    int misses = 0, far_off = 0, tried = 0;
    for (int16_t altitude : {250, 1000, 3000, 5000, 10000, 12000, 15000, 20000, 26000}) {
        for (int lat = -80; lat <= 80; lat += 7) {
            for (int lon = -180; lon < 180; lon += 11) {
                Camera c = updated_camera(deg(lat), deg(lon), altitude);
                ++tried;
                if (screen_to_globe(c, SCREEN_CENTRE_X, SCREEN_CENTRE_Y) != 0) {
                    ++misses;
                    if (misses < 10)
                        ADD_FAILURE() << "miss " << altitude << " km " << lat << "," << lon;
                    continue;
                }
                // Within two pixels (a pixel spans altitude / focal km) of the place.
                const Vec3 p = vec_from_geo(c.lat, deg(lon), 6371);
                const Vec3 q = vec_from_geo(c.pick_lat, c.pick_lon, 6371);
                const int km =
                    fx_hypot3(static_cast<int16_t>(q.x - p.x), static_cast<int16_t>(q.y - p.y),
                              static_cast<int16_t>(q.z - p.z));
                if (km > 2 * altitude / c.focal + 3) {
                    ++far_off;
                    if (far_off < 10) {
                        ADD_FAILURE() << km << " km off from " << altitude << " km over " << lat
                                      << "," << lon;
                    }
                }
            }
        }
    }
    EXPECT_EQ(misses, 0) << tried;
    EXPECT_EQ(far_off, 0) << tried;
}

} // namespace

namespace {

// Low over the ground, where a kilometre spans several pixels, a point drawn on the screen
// and picked there comes back where it was: no drift north or south with the latitude.
TEST(CameraPick, LowPicksHaveNoLatitudeBias) {
    for (int16_t altitude : {250, 1000}) {
        for (int lat : {-60, -45, 0, 30, 47, 52, 60, 70}) {
            double sum_km = 0, worst_km = 0;
            int n = 0;
            for (int lon = -170; lon < 180; lon += 20) {
                Camera c = updated_camera(deg(lat), deg(lon), altitude);
                for (int i = -3; i <= 3; ++i) {
                    for (int j = -3; j <= 3; ++j) {
                        const Angle la = static_cast<Angle>(c.lat + i * 60);
                        const Angle lo = static_cast<Angle>(deg(lon) + j * 60);
                        ScreenPoint sp{};
                        project_point(
                            c, vec_from_geo(la, static_cast<Angle>(lo + c.earth_turn), 6371), sp);
                        ASSERT_EQ(screen_to_globe(c, sp.x, sp.y), 0);
                        const double km = angle_gap(c.pick_lat, la) * 6371.0 * 3.14159265 / 32768;
                        sum_km += km;
                        worst_km = std::max(worst_km, std::abs(km));
                        ++n;
                    }
                }
            }
            // Before the steep latitudes were mended: 2.4 to 2.6 km north at 47 to 52 degrees.
            EXPECT_LT(std::abs(sum_km / n), 1.6) << altitude << " km over latitude " << lat;
            EXPECT_LT(worst_km, altitude == 250 ? 4.5 : 6.5) << altitude << " km, " << lat;
        }
    }
}

} // namespace

namespace {

// The eye 250 km above places all over the globe: the centre click's latitude scatters by a
// few units either way (whole kilometres, Q14 sines), but on average it lies on the place;
// halves rounded up at the hit once put it a quarter of a kilometre north (0.4 units).
TEST(CameraPick, CentreClicksHaveNoNorthDrift) {
    int64_t sum = 0;
    int n = 0;
    for (int lat = -79; lat <= 79; lat += 3) {
        for (int lon = -180; lon < 180; lon += 7) {
            Camera c = updated_camera(deg(lat), deg(lon), 250);
            ASSERT_EQ(screen_to_globe(c, SCREEN_CENTRE_X, SCREEN_CENTRE_Y), 0);
            sum += int32_t{c.pick_lat} - c.lat;
            ++n;
        }
    }
    const double mean = static_cast<double>(sum) / n;
    EXPECT_LT(std::abs(mean), 0.15) << "mean drift " << mean << " units north over " << n;
}

} // namespace
