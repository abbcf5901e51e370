// Distances from the origin to the point: the stated examples, a sweep against the exact
// great circle, and the texts in each unit.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "ident_fixture.h"

namespace {

// The test's own sphere, on which half a turn is pi x 6371 = 20015 km. distance_km gives 20004 for
// the poles, 11 km less, which the sweep's 25 km allowance covers.
constexpr double EARTH_KM = 6371.0;

// Takes the origin first and the point second, each as latitude then longitude. Both validity
// flags are set, so the texts and distances built from the record treat both ends as known.
Identification pair(Angle lat_p, Angle lon_p, Angle lat_q, Angle lon_q) {
    Identification id = identification_defaults();
    id.origin_lat = lat_p;
    id.origin_lon = lon_p;
    id.origin_set = 1;
    id.point_lat = lat_q;
    id.point_lon = lon_q;
    id.point_valid = 1;
    return id;
}

// A binary angle of 16384 is a quarter turn, so 32768 stands for pi; the result is signed like the
// angle.
double radians(Angle a) {
    return a * M_PI / 32768.0;
}

// Haversine formula, which keeps its precision for points close together. The longitude difference
// needs no wrapping: it enters as the square of sin(dl / 2), which is the same for 350 degrees as
// for -10.
double exact_km(const Identification& id) {
    const double p1 = radians(id.origin_lat), p2 = radians(id.point_lat);
    const double dl = radians(id.origin_lon) - radians(id.point_lon);
    const double h = std::sin((p2 - p1) / 2) * std::sin((p2 - p1) / 2) +
                     std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    // Rounding can lift h slightly above 1 for opposite points, and asin would then return NaN;
    // the limit to 1.0 prevents that.
    return 2 * EARTH_KM * std::asin(std::sqrt(std::min(1.0, h)));
}

TEST(Distance, StatedExamples) {
    struct Case {
        const char* what;
        Identification id;
        // Inclusive limits in km. Over the South Pole the exact value is about 15534, and 15380 to
        // 15690 is roughly 1 % either side of it.
        int low, high;
    } cases[] = {
        {"identical points", pair(geo(48.86), geo(2.35), geo(48.86), geo(2.35)), 0, 0},
        {"opposite poles", pair(16384, 0, -16384, 0), 20004, 20004},
        {"opposite poles, other longitudes", pair(16384, geo(30), -16384, geo(-100)), 20004, 20004},
        {"opposite poles, half a turn apart", pair(-16384, 0, 16384, -32768), 20004, 20004},
        {"1 degree on the equator", pair(0, 0, 0, geo(1)), 111, 111},
        {"60 N over the North Pole", pair(geo(60), 0, geo(60), -32768), 6640, 6700},
        {"20 S over the South Pole", pair(geo(-20), 0, geo(-20), geo(175)), 15380, 15690},
    };
    for (const Case& c : cases) {
        const int km = distance_km(c.id);
        EXPECT_GE(km, c.low) << c.what;
        EXPECT_LE(km, c.high) << c.what;
    }
}

// Every pair of a grid of points, within 1 % or 25 km of the exact sphere: the flat
// approximation, its across-the-pole form and the law of cosines all hold up.
TEST(Distance, AgreesWithTheSphereEverywhere) {
    // Only a positive excess replaces this zero, so it is still exactly 0 at the end when each
    // pair stays within its allowance.
    double worst = 0;
    std::string worst_case;
    for (int lat1 = -85; lat1 <= 85; lat1 += 17)
        for (int lon1 = -180; lon1 < 180; lon1 += 45)
            for (int lat2 = -89; lat2 <= 89; lat2 += 11)
                for (int dlon : {0, 1, 3, 9, 11, 25, 90, 169, 171, 179, 180}) {
                    // The sum of two longitudes can leave the 16-bit range: 135 + 90 degrees is
                    // 24576 + 16384 = 40960, which wraps to -24576, or 135 W.
                    const Identification id =
                        pair(geo(lat1), geo(lon1), geo(lat2), wrap_i16(geo(lon1) + geo(dlon)));
                    const double want = exact_km(id);
                    const double got = distance_km(id);
                    // The fixed 25 km governs up to 2500 km; beyond that the 1 % is larger.
                    const double allowed = std::max(25.0, want * 0.01);
                    const double excess = std::fabs(got - want) - allowed;
                    if (excess > worst) {
                        worst = excess;
                        char text[120];
                        std::snprintf(text, sizeof text, "%d,%d to %d,+%d: %.0f km, exact %.0f",
                                      lat1, lon1, lat2, dlon, got, want);
                        worst_case = text;
                    }
                }
    EXPECT_EQ(worst, 0) << worst_case;
}

TEST(Distance, SymmetricInOriginAndPoint) {
    for (int lat : {-80, -20, 0, 35, 70})
        for (int dlon : {2, 40, 175}) {
            // The ends lie in opposite hemispheres, except for latitude 0. The division is on
            // integers, so 35 gives -17.
            const Identification a = pair(geo(lat), geo(10), geo(-lat / 2), geo(10 + dlon));
            const Identification b = pair(geo(-lat / 2), geo(10 + dlon), geo(lat), geo(10));
            // The approximation need not give the same figure from both ends, hence a margin of 30
            // km instead of equality.
            EXPECT_NEAR(distance_km(a), distance_km(b), 30) << lat << " " << dlon;
        }
}

class DistanceText : public FeatureTest {};

TEST_F(DistanceText, InEachUnit) {
    struct Case {
        int16_t units;
        Identification id;
        const char* text;
    } cases[] = {
        {UNITS_KILOMETERS, pair(0, 0, 0, geo(1)), "111 Km"},
        {UNITS_MILES, pair(0, 0, 0, geo(1)), "69 Mi"},          // 111 x 10181 / 16384 = 68.97
        {UNITS_NAUTICAL_MILES, pair(0, 0, 0, geo(1)), "60 Nm"}, // 111 x 8847 / 16384 = 59.94
        {UNITS_KILOMETERS, pair(16384, 0, -16384, 0), "20004 Km"},
        {UNITS_MILES, pair(16384, 0, -16384, 0), "12430 Mi"}, // 20004 x 10181 / 16384
        {UNITS_KILOMETERS, pair(geo(10), geo(10), geo(10), geo(10)), "0 Km"},
    };
    for (const Case& c : cases) {
        g_view_options.units = c.units;
        Identification id = c.id;
        // With 0 the distance is not forced; it appears because the default show_mode is 1. The
        // units come from the global options, so they are set first.
        ident_point_texts(id, 0);
        EXPECT_STREQ(g_output_lines.distance_text, c.text);
    }
}

TEST_F(DistanceText, SetOriginCopiesThePoint) {
    load_region();
    Identification id = pair(0, 0, geo(12), geo(-34));
    // 21 characters, the most the text field holds beside its terminator, so the copy has to keep
    // the last letter.
    std::strcpy(id.point_text, "Somewhere Quite Far A");
    origin_set_from_point(id, 0);
    EXPECT_EQ(id.origin_lat, geo(12));
    EXPECT_EQ(id.origin_lon, geo(-34));
    EXPECT_STREQ(id.origin_text, "Somewhere Quite Far A");
    // No point: nothing, unless forced.
    id.point_valid = 0;
    // A changed latitude makes the two calls distinguishable: the first must leave 12 degrees in
    // the origin, the forced one must take 50 although the point is not valid.
    id.point_lat = geo(50);
    origin_set_from_point(id, 0);
    EXPECT_EQ(id.origin_lat, geo(12));
    origin_set_from_point(id, 1);
    EXPECT_EQ(id.origin_lat, geo(50));
}

TEST_F(DistanceText, OriginMarkerIsTheFirstPointRecord) {
    load_region();
    // The point is left at 0, 0, so a marker built from the point instead of the origin would fail
    // the checks.
    g_identification = pair(geo(-5), geo(7), 0, 0);
    origin_marker_update();
    const uint8_t* slot = table_element(g_region.features, static_cast<uint16_t>(ORIGIN_SLOT));
    EXPECT_EQ(feature_lat(slot), geo(-5));
    EXPECT_EQ(feature_lon(slot), geo(7));
    EXPECT_EQ(feature_zone_word(slot), 1);
    EXPECT_EQ(feature_kind(slot), 31);
    // Without a region nothing is written anywhere.
    region_free(g_region);
    // There is nothing to compare here; returning without touching the freed table is the test.
    // TearDown then frees the region a second time.
    origin_marker_update();
}

} // namespace
