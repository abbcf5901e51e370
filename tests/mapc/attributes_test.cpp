/*
 * Checks the rules that give map areas their colours, time zones, symbol sizes and plain names,
 * and those that pick a detail level and measure the distance to a region box. Each test calls the
 * functions directly on values made in memory, so none reads a file or depends on another having
 * run. Some checks want exact codes, others only an ordering, which leaves the figures themselves
 * free to change.
 */
#include "mapc/attributes.h"
#include "mapc/regions.h"
#include "mapc_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(Attributes, NeighboursNeverShareAPoliticalNumber) {
    // A wheel: a hub surrounded by five countries in a ring, each touching the next.
    PlanarMap m;
    for (int c = 0; c < 6; ++c) {
        MapArea a;
        a.country = c;
        m.areas.push_back(a);
    }
    auto touch = [&](int a, int b) {
        MapArc arc;
        arc.left = a;
        arc.right = b;
        m.arcs.push_back(arc);
    };
    for (int i = 1; i <= 5; ++i) {
        // The rim closes because 5 % 5 + 1 is 1. An odd rim of five needs three numbers and the
        // hub a fourth, so merely alternating two round the rim would fail.
        touch(0, i);
        touch(i, i % 5 + 1);
    }
    std::vector<uint8_t> pol = political_colouring(m, 6);
    for (const MapArc& a : m.arcs) {
        EXPECT_NE(pol[static_cast<size_t>(a.left)], pol[static_cast<size_t>(a.right)]);
    }
    for (uint8_t p : pol) EXPECT_TRUE(p >= 1 && p <= 5);
}

TEST(Attributes, SeasonsAreOppositeAcrossTheEquatorAndIceStaysWhite) {
    AreaAttributes north, south, ice, tropic;
    physical_colours("FR", 2, 47, &north);
    physical_colours("AR", -64, -38, &south);
    physical_colours("AQ", 0, -80, &ice);
    physical_colours("BR", -50, -5, &tropic);
    EXPECT_EQ(north.season_start, south.season_end);
    EXPECT_EQ(north.season_end, south.season_start);
    EXPECT_LT(north.season_start, north.season_end); // April..October holds the summer
    EXPECT_EQ(north.season_colour, south.season_colour);
    EXPECT_EQ(ice.colour, 0xFF0F);
    EXPECT_EQ(ice.season_colour, 0xFF0F);
    EXPECT_EQ(tropic.colour, tropic.season_colour);
    for (const AreaAttributes* a : {&north, &south, &ice, &tropic})
        EXPECT_EQ(a->colour >> 8, 0xFF); // solid, so no detail level is lost
}

TEST(Attributes, ZoneCodesCarryTheOffsetAndSummerRule) {
    CountryFacts f;
    // The two lists pair up by index, so -600 goes with false. A code's high byte is the signed
    // offset in quarter hours: -300 / 15 is -20, or 0xEC.
    f.std_offsets["US"] = {-300, -360, -420, -480, -600};
    f.has_summer["US"] = {true, true, true, true, false};
    f.std_offsets["GB"] = {0};
    f.has_summer["GB"] = {true};
    f.std_offsets["IN"] = {330};
    f.has_summer["IN"] = {false};
    struct Case {
        const char* a2;
        double lon, lat;
        uint16_t code;
    } cases[] = {
        {"US", -75, 40, 0xEC20},  // Eastern, American rule: as the product's zone table
        {"US", -118, 34, 0xE020}, // Pacific
        {"US", -157, 21, 0xD810}, // Hawaii keeps no summer time
        {"GB", -1, 52, 0x0030},   // British rule
        {"IN", 78, 21, 0x1610},   // +5:30 = 22 quarter hours
        {"", 150, -30, 0x2810},   // no facts: the solar offset, +10 hours
    };
    for (const Case& c : cases)
        EXPECT_EQ(zone_code_for(f, c.a2, c.lon, c.lat), c.code) << c.a2 << " " << c.lon;
}

TEST(Attributes, SmallCountriesVanishFirst) {
    EXPECT_EQ(size_for_extent(5000), 255);
    // The bounds below hold lux to at least 101 and tiny to at most 31, since 32 * 32 is already
    // 1024.
    uint8_t lux = size_for_extent(60), tiny = size_for_extent(2);
    EXPECT_LT(tiny, lux);
    // Drawn while the centre's depth is below size * size.
    EXPECT_GT(lux * lux, 10000);
    EXPECT_LT(tiny * tiny, 1000);
    EXPECT_EQ(ascii_name("C\xC3\xB4te d'Ivoire"), "Cote d'Ivoire");
    EXPECT_EQ(ascii_name("S\xC3\xA3o Tom\xC3\xA9"), "Sao Tome");
}

TEST(Regions, DetailLevelsFollowTheRendererAndHorizonGrowsWithAltitude) {
    struct Case {
        double depth;
        int level;
    } cases[] = {{250, 9}, {600, 8}, {1500, 7}, {3000, 6}, {5000, 5}, {10000, 4}, {20000, 3}};
    for (const Case& c : cases) EXPECT_EQ(level_for_depth(c.depth), c.level) << c.depth;
    // With an earth radius of 6371 km, acos(6371 / 6621) is about 15.8 degrees.
    EXPECT_NEAR(horizon_deg(250), 15.8, 0.2);
    EXPECT_GT(horizon_deg(10000), horizon_deg(1000));
    RegionPlan box;
    box.west = 0;
    box.east = 45;
    box.south = 0;
    box.north = 45;
    EXPECT_EQ(box_distance_deg(box, 10, 10), 0);
    EXPECT_NEAR(box_distance_deg(box, 50, 0), 5, 0.01);
    // Longitude comes before latitude. Five degrees of longitude shrink to 5 * cos(10), about
    // 4.92, at 10 N.
    EXPECT_NEAR(box_distance_deg(box, -5, 10), 4.92, 0.05);
    EXPECT_NEAR(box_distance_deg(box, 180, 0), 135, 0.01);
}

} // namespace
