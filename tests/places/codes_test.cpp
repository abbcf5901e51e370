// Population codes, size bytes, kinds and names of the point features.
#include "places/places.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PopulationCode, RoundsToEvenThousandsWithTheKnownBit) {
    struct Case {
        int64_t population;
        int32_t code;
    } cases[] = {
        {0, 0},          // unknown
        {999, 0},        // the line would read "Pop 0,000"
        {1000, 3},       // 2,000: nearest even thousands, halves up
        {2152000, 2153}, // shows 2,152,000
        {2152999, 2153},
        {2153000, 2155},    // halfway between 2,152 and 2,154 thousand: up
        {998000, 999},      // shows 998,000
        {65534000, 65535},  // the largest code
        {100000000, 65535}, // clamped, never wraps into a small number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(places_population_code(c.population), c.code) << c.population;
        if (c.code) {
            EXPECT_EQ(c.code & 1, 1);
        }
    }
}

TEST(SizeByte, SymbolShowsFromTheAskedAltitudeAndNotMuchHigher) {
    for (double a : {250.0, 999.0, 3000.0, 9000.0, 15000.0}) {
        const int s = places_size_for_altitude(a);
        // The symbol is drawn while depth / 2 < size * size.
        EXPECT_GT(2 * s * s, a) << a;
        EXPECT_LE(2 * (s - 1) * (s - 1), a) << a;
    }
    // The signed 16-bit square of the size must stay positive.
    EXPECT_EQ(places_size_for_altitude(1e9), 181);
    EXPECT_GT(181 * 181, 0);
    EXPECT_LT(181 * 181, 32768);
}

TEST(CityKind, CapitalsFirstThenSizeClasses) {
    struct Case {
        int64_t pop;
        bool national, state;
        int kind;
    } cases[] = {
        {8000000, true, false, 15}, {20000, true, false, 19},     {500000, false, true, 14},
        {50000, false, true, 18},   {12000000, false, false, 10}, {2000000, false, false, 11},
        {400000, false, false, 12}, {150000, false, false, 13},   {99999, false, false, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(places_city_kind(c.pop, c.national, c.state), c.kind) << c.pop;
}

TEST(CityAltitude, BiggerPlacesShowFromHigher) {
    EXPECT_EQ(places_city_altitude_km(1000, true, false), 15000);
    EXPECT_GT(places_city_altitude_km(5000000, false, false),
              places_city_altitude_km(500000, false, false));
    EXPECT_GT(places_city_altitude_km(500000, false, true),
              places_city_altitude_km(500000, false, false));
    EXPECT_EQ(places_city_altitude_km(1000, false, false), 250);
}

TEST(BinaryAngle, DegreesAndRadii) {
    EXPECT_EQ(places_bam(90), 16384);
    EXPECT_EQ(places_bam(-90), -16384);
    EXPECT_EQ(places_bam(180), -32768); // 180 east and west are one meridian
    EXPECT_EQ(places_bam(-180), -32768);
    EXPECT_EQ(places_bam(2.35), 428);
    // A quarter of the circumference is a quarter turn.
    EXPECT_EQ(places_radius_bam(6371.0 * M_PI / 2), 16384);
    EXPECT_EQ(places_radius_bam(1e9), 65535);
}

TEST(AsciiName, AccentsDroppedAsTheTextCompilerDoes) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"São Paulo", "Sao Paulo"},
        {"Köln", "Koln"},
        {"Łódź", "Lodz"},
        {"Xi’an", "Xi'an"},
        {"Hà Nội", "Ha Noi"},
        {"Ürümqi", "Urumqi"},
        {"Əhmədbəyli", "Ehmedbeyli"},
        {"Kaz̲h̲ah", "Kazhah"},
        {"Straße", "Strasse"},
        {"Ak”yar", "Akyar"},
        {"Say \"Hi\" #1 $ 5%", "Say Hi 1 5"},
        {"  Two   blanks ", "Two blanks"},
        {"Ḩāfiz̧ Moghul", "Hafiz Moghul"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_TRUE(places_ascii_name(c.in, &out)) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
    std::string out;
    EXPECT_FALSE(places_ascii_name("Москва", &out));
    EXPECT_FALSE(places_ascii_name("Sidi سيدي", &out));
    EXPECT_FALSE(places_ascii_name("\xC3", &out)); // a cut UTF-8 sequence
    EXPECT_FALSE(places_ascii_name("#$%", &out));  // nothing visible is left
}
