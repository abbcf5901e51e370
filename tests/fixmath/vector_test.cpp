// Vector operations: the stated values, the exact dot-product rounding, and round trips
// between latitude/longitude and vectors over the whole globe.
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

#include "fixmath/fixmath.h"

namespace {

// Signed difference of two angles on the circle.
int angle_gap(Angle a, Angle b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

TEST(FixVector, AddWrapsAndScaleRoundsEachComponent) {
    EXPECT_EQ(vec_add(vec_set(32767, -32768, 5), vec_set(1, -1, -5)), vec_set(-32768, 32767, 0));
    EXPECT_EQ(vec_scale(vec_set(6371, -6371, 3), 8192), vec_set(3186, -3185, 2));
}

TEST(FixVector, DotDropsTwoLowBitsThenRounds) {
    // Reference: the same sum of the 32-bit products, each with its low two bits cleared,
    // divided by 16384 and rounded half up.
    auto reference = [](Vec3 a, Vec3 b) {
        int64_t sum = 0;
        for (auto [p, q] : {std::pair{a.x, b.x}, {a.y, b.y}, {a.z, b.z}})
            sum += (int64_t{p} * q) & ~int64_t{3};
        return static_cast<int16_t>(static_cast<uint16_t>((sum + 8192) >> 14));
    };
    EXPECT_EQ(vec_dot(vec_set(16384, 0, 0), vec_set(16384, 0, 0)), 16384);
    EXPECT_EQ(vec_dot(vec_set(0, 0, 16384), vec_set(0, 0, -16369)), -16369);
    EXPECT_EQ(vec_dot(vec_set(1, 1, 1), vec_set(8192, 0, 0)), 1);
    EXPECT_EQ(vec_dot(vec_set(3, 0, 0), vec_set(2730, 0, 0)), 0); // 8190 = 8188 after drop
    EXPECT_EQ(vec_dot(vec_set(3, 0, 0), vec_set(2731, 0, 0)), 1);
    for (const int16_t e : {int16_t{-32768}, int16_t{32767}, int16_t{-32767}, int16_t{-1}}) {
        const Vec3 a{e, e, e}, b{-32768, -32768, -32768};
        EXPECT_EQ(vec_dot(a, b), reference(a, b)) << e;
        EXPECT_EQ(vec_dot(a, a), reference(a, a)) << e;
    }
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> any(-32768, 32767), small(-16384, 16384);
    for (int i = 0; i < 200000; ++i) {
        auto pick = [&](auto& d) { return static_cast<int16_t>(d(rng)); };
        const Vec3 a{pick(small), pick(small), pick(small)};
        const Vec3 b{pick(any), pick(any), pick(any)};
        ASSERT_EQ(vec_dot(a, b), reference(a, b))
            << a.x << "," << a.y << "," << a.z << " . " << b.x << "," << b.y << "," << b.z;
    }
}

TEST(FixVector, CrossRoundsEachProduct) {
    EXPECT_EQ(vec_cross(vec_set(16384, 0, 0), vec_set(0, 16384, 0)), vec_set(0, 0, 16384));
    EXPECT_EQ(vec_cross(vec_set(0, 16384, 0), vec_set(16384, 0, 0)), vec_set(0, 0, -16384));
    // 1 x 8192 rounds to 1 on its own; the difference of two rounded products is 0.
    EXPECT_EQ(vec_cross(vec_set(1, 1, 0), vec_set(8192, 8192, 0)), vec_set(0, 0, 0));
}

TEST(FixVector, Normalize) {
    Vec3 v = vec_set(2, 2, 2);
    EXPECT_EQ(vec_normalize(v), 0);
    EXPECT_EQ(v, vec_set(2, 2, 2));
    v = vec_set(0, 0, -16369);
    EXPECT_EQ(vec_normalize(v), 1);
    EXPECT_EQ(v, vec_set(0, 0, -16384));
    v = vec_set(3, 4, 0);
    EXPECT_EQ(vec_normalize(v), 1);
    EXPECT_EQ(v, vec_set(9830, 13107, 0));
}

TEST(FixVector, FromGeoStatedPoints) {
    EXPECT_EQ(vec_from_geo(0, 0, 6371), vec_set(0, 0, -6371));
    for (int32_t lon = -32768; lon <= 32767; lon += 1021)
        EXPECT_EQ(vec_from_geo(16384, static_cast<Angle>(lon), 6371), vec_set(0, 6371, 0));
    EXPECT_EQ(vec_from_geo(0, 0, 16371), vec_set(0, 0, -16369));
    EXPECT_EQ(vec_from_geo(0, 16384, 6371).x, 6371);
    EXPECT_EQ(vec_from_geo(0, 16384, 6371).z, 0);
}

TEST(FixVector, LongitudeAndLatitudeStatedCases) {
    const struct {
        int16_t x, z;
        Angle lon;
    } cases[] = {{0, -1000, 0}, {1000, 0, 16384}, {-1000, 0, -16384}, {0, 1000, -32768}, {5, 5, 0}};
    for (const auto& c : cases) EXPECT_EQ(vec_longitude(c.x, c.z), c.lon) << c.x << "," << c.z;
    EXPECT_NEAR(vec_longitude(1000, -1000), 8192, 2); // the other branch, at 45 degrees
    EXPECT_NEAR(vec_longitude(-1000, 1000), -24576, 2);
    vec_longitude(0, 0);
    EXPECT_EQ(vec_latitude_unit(5), 16384);
    EXPECT_EQ(vec_latitude_unit(-5), -16384);
    EXPECT_EQ(vec_latitude(0, 6371), -16384); // a pole with y = 0 counts as south
    vec_longitude(0, -16384);
    EXPECT_EQ(vec_latitude_unit(0), 0);
    EXPECT_EQ(vec_recorded_horizontal(), 16384);
}

TEST(FixVector, GeoRoundTripOverTheGlobe) {
    // Latitude and longitude back from the vector, within the precision of the tables
    // and the 6371 km grid of the surface (one km is about 1.6 binary-angle units).
    int worst_lat = 0, worst_lon = 0;
    for (int32_t lat = -16000; lat <= 16000; lat += 250) {
        for (int32_t lon = -32768; lon <= 32767; lon += 331) {
            const Vec3 p = vec_from_geo(static_cast<Angle>(lat), static_cast<Angle>(lon), 6371);
            const Angle got_lon = vec_longitude(p.x, p.z);
            const Angle got_lat = vec_latitude(p.y, 6371);
            worst_lat = std::max(worst_lat, std::abs(got_lat - lat));
            // Longitude precision shrinks with the circle's radius towards the poles.
            const double circle = std::cos(lat * 3.14159265358979 / 32768.0);
            const int lon_err =
                static_cast<int>(std::abs(angle_gap(got_lon, static_cast<Angle>(lon))) * circle);
            worst_lon = std::max(worst_lon, lon_err);
        }
    }
    EXPECT_LE(worst_lat, 8);
    EXPECT_LE(worst_lon, 8);
    // The same with unit vectors and vec_latitude_unit.
    for (int32_t lat = -16000; lat <= 16000; lat += 500) {
        for (int32_t lon = -32768; lon <= 32767; lon += 997) {
            const Vec3 u = vec_from_geo(static_cast<Angle>(lat), static_cast<Angle>(lon), 16384);
            vec_longitude(u.x, u.z);
            ASSERT_LE(std::abs(vec_latitude_unit(u.y) - lat), 6) << lat << "," << lon;
        }
    }
}

TEST(FixVector, RotateGeoBuildsTheLocalFrame) {
    Vec3 down = vec_set(0, 0, 16384);
    vec_rotate_geo(down, 0, 0);
    EXPECT_EQ(down, vec_set(0, 0, 16382)); // cos 0 = 16383, passed through two products
    // At any point, the rotated (0, 0, 16384) is minus the point's unit vector, (0, 16384, 0)
    // is the local north and (-16384, 0, 0) the local west.
    for (int32_t lat = -15000; lat <= 15000; lat += 2500) {
        for (int32_t lon = -32768; lon < 32768; lon += 4096) {
            const Angle la = static_cast<Angle>(lat), lo = static_cast<Angle>(lon);
            const Vec3 out = vec_from_geo(la, lo, 16384);
            Vec3 d = vec_set(0, 0, 16384), north = vec_set(0, 16384, 0);
            Vec3 west = vec_set(-16384, 0, 0);
            vec_rotate_geo(d, la, lo);
            vec_rotate_geo(north, la, lo);
            vec_rotate_geo(west, la, lo);
            EXPECT_NEAR(vec_dot(d, out), -16384, 8);
            EXPECT_NEAR(vec_dot(north, out), 0, 8);
            EXPECT_NEAR(vec_dot(west, out), 0, 8);
            EXPECT_GT(north.y, -1); // north never points down the axis
            // West is at right angles to the axis and to north.
            EXPECT_NEAR(west.y, 0, 4);
            EXPECT_NEAR(vec_dot(west, north), 0, 8);
        }
    }
}

TEST(FixVector, RotateXzMatchesTheTwoPlainRotations) {
    const double pi = 3.14159265358979323846;
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> comp(-16384, 16384), ang(-32768, 32767);
    for (int i = 0; i < 2000; ++i) {
        Vec3 v{static_cast<int16_t>(comp(rng)), static_cast<int16_t>(comp(rng)),
               static_cast<int16_t>(comp(rng))};
        const double x = v.x, y = v.y, z = v.z;
        const Angle a = static_cast<Angle>(ang(rng)), b = static_cast<Angle>(ang(rng));
        const double al = a * pi / 32768, be = b * pi / 32768;
        const double y1 = y * std::cos(al) - z * std::sin(al),
                     z1 = y * std::sin(al) + z * std::cos(al);
        const double x2 = x * std::cos(be) - y1 * std::sin(be),
                     y2 = x * std::sin(be) + y1 * std::cos(be);
        vec_rotate_xz(v, a, b);
        ASSERT_NEAR(v.x, x2, 6);
        ASSERT_NEAR(v.y, y2, 6);
        ASSERT_NEAR(v.z, z1, 6);
    }
}

TEST(FixVector, AngleFromUnitCoversAllFourQuadrants) {
    const struct {
        Q14 y, x;
        Angle a;
    } cases[] = {{0, 16384, 0},           {16383, 0, 16384},    {0, -16384, -32768},
                 {-16383, 0, -16384},     {11585, 11585, 8192}, {11585, -11585, 24576},
                 {-11585, -11585, -24576}};
    for (const auto& c : cases) EXPECT_NEAR(angle_from_unit(c.y, c.x), c.a, 2) << c.y << "," << c.x;
    EXPECT_EQ(angle_from_unit(0, 16384), 0);
    EXPECT_EQ(angle_from_unit(0, -16384), -32768);
    EXPECT_EQ(angle_from_unit(16383, 0), 16384);
    // Exhaustive sweep of unit pairs: the angle comes back within the table precision.
    for (int32_t a = -32768; a < 32768; a += 7) {
        const Angle an = static_cast<Angle>(a);
        ASSERT_LE(std::abs(angle_gap(angle_from_unit(fx_sin(an), fx_cos(an)), an)), 8) << a;
    }
}

} // namespace
