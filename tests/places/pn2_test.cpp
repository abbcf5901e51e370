// Natural Earth lake rings as Marble packs them (.pn2), and lakes named from them.
#include "places/places.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Writes big-endian fields of a packed polygon file.
struct Pn2 {
    std::string b;
    void u(uint32_t v, int n) {
        for (int k = n - 1; k >= 0; --k) b.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    }
    void header(uint32_t rings, bool colour = false) {
        u(2, 1);
        u(rings, 4);
        u(colour ? 1 : 0, 1);
    }
    // A square ring of `side` degrees from (lat0, lon0): its first corner absolute, the rest
    // relative to it (the side fits an int8 offset of 1/120 degree).
    void square(int flag, uint32_t record, double lat0, double lon0, double side, int colour = -1) {
        u(static_cast<uint32_t>(flag), 1);
        u(record, 4);
        if (colour >= 0) u(static_cast<uint32_t>(colour), 1);
        u(1, 4); // one absolute node
        const int s = static_cast<int>(std::lround(side * 120));
        u(static_cast<uint16_t>(std::lround(lat0 * 120)), 2);
        u(static_cast<uint16_t>(std::lround(lon0 * 120)), 2);
        u(3, 2);
        for (auto [dlat, dlon] : {std::pair{0, s}, {s, s}, {s, 0}}) {
            u(static_cast<uint8_t>(static_cast<int8_t>(dlat)), 1);
            u(static_cast<uint8_t>(static_cast<int8_t>(dlon)), 1);
        }
    }
};

std::string write(const std::string& name, const std::string& bytes) {
    const auto dir = std::filesystem::path(BELVU_BINARY_DIR) / "places-scratch" / "pn2";
    std::filesystem::create_directories(dir);
    const auto p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

} // namespace

TEST(Pn2, RingsHoldTheirAbsoluteAndRelativeNodes) {
    Pn2 f;
    f.header(4);
    f.square(2, 1, 10, -20.5, 1);        // an outer ring
    f.square(3, 1, 10.25, -20.25, 0.25); // its island
    f.u(4, 1);                           // a group of two rings of record 2
    f.u(2, 4);
    f.u(2, 1);
    f.square(2, 2, -40, 170, 0.5);
    f.square(0, 2, -41, 171, 0.5);
    auto r = places_read_pn2(f.b);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.items.size(), 4u);
    EXPECT_EQ(r.items[0].record, 1u);
    EXPECT_FALSE(r.items[0].hole);
    ASSERT_EQ(r.items[0].pts.size(), 4u);
    EXPECT_DOUBLE_EQ(r.items[0].pts[0].lat, 10);
    EXPECT_DOUBLE_EQ(r.items[0].pts[0].lon, -20.5);
    EXPECT_DOUBLE_EQ(r.items[0].pts[2].lat, 11); // relative to the absolute node
    EXPECT_DOUBLE_EQ(r.items[0].pts[2].lon, -19.5);
    EXPECT_TRUE(r.items[1].hole);
    EXPECT_EQ(r.items[2].record, 2u);
    EXPECT_TRUE(r.items[2].closed);
    EXPECT_FALSE(r.items[3].closed); // a line
    EXPECT_DOUBLE_EQ(r.items[3].pts[1].lon, 171.5);

    // With a colour byte on each record's first ring (not on its inner rings).
    Pn2 c;
    c.header(2, true);
    c.square(2, 7, 50, 5, 1, 9);
    c.square(3, 7, 50.5, 5.5, 0.25);
    auto rc = places_read_pn2(c.b);
    ASSERT_TRUE(rc.ok()) << rc.error;
    ASSERT_EQ(rc.items.size(), 2u);
    EXPECT_DOUBLE_EQ(rc.items[1].pts[0].lat, 50.5);
}

TEST(Pn2, DamagedFilesAreErrors) {
    auto one = [](auto edit) {
        Pn2 f;
        f.header(1);
        f.square(2, 1, 10, 20, 1);
        edit(f);
        return places_read_pn2(f.b);
    };
    EXPECT_TRUE(one([](Pn2&) {}).ok());
    EXPECT_FALSE(one([](Pn2& f) { f.b.pop_back(); }).ok()); // cut short
    EXPECT_FALSE(one([](Pn2& f) { f.b[4] = 2; }).ok());     // two rings promised
    EXPECT_FALSE(one([](Pn2& f) { f.b[0] = 9; }).ok());     // unknown version
    EXPECT_FALSE(one([](Pn2& f) { f.b[6] = 5; }).ok());     // unknown flag
    EXPECT_FALSE(one([](Pn2& f) { f.b[6] = 3; }).ok());     // a hole of nothing
    EXPECT_FALSE(one([](Pn2& f) { f.b[15] = 0x7F; }).ok()); // latitude beyond 90
    EXPECT_FALSE(places_read_pn2("").ok());
}

TEST(Pn2, EachLakeTakesTheSmallestRingHoldingItAndItsIslands) {
    // Like Natural Earth's Great Lakes: a ring round two lakes, and each lake's own ring.
    Pn2 f;
    f.header(5);
    f.square(2, 1, 40, -90, 1);          // round both
    f.square(2, 2, 40.1, -89.9, 0.3);    // Lake A's own
    f.square(3, 2, 40.15, -89.85, 0.05); // an island in it
    f.square(2, 3, 40.5, -89.5, 0.3);    // Lake B's own
    f.square(2, 4, 20, 20, 0.5);         // no lake of the list
    const std::string pn2 = write("lakes.pn2", f.b);
    const std::string csv = write("lakes.csv", "name,lat,lon,radius_km,area_km2\n"
                                               "Lake A,40.3,-89.7,15,700\n"
                                               "Lake B,40.6,-89.4,15,700\n"
                                               "Lake C,-30,30,30,2800\n");
    auto l = places_load_lakes(csv, pn2);
    ASSERT_TRUE(l.ok()) << l.error;
    ASSERT_EQ(l.items.size(), 3u);
    const Lake &a = l.items[0], &b = l.items[1];
    ASSERT_FALSE(a.outline_is_circle);
    ASSERT_FALSE(b.outline_is_circle);
    EXPECT_DOUBLE_EQ(a.outline.front().lat, 40.1);
    EXPECT_EQ(a.outline.size(), 5u); // closed
    ASSERT_EQ(a.islands.size(), 1u);
    EXPECT_DOUBLE_EQ(a.islands[0].front().lat, 40.15);
    EXPECT_DOUBLE_EQ(b.outline.front().lat, 40.5);
    EXPECT_TRUE(b.islands.empty());
    EXPECT_TRUE(l.items[2].outline_is_circle); // no ring holds it
    EXPECT_FALSE(places_load_lakes(csv, write("cut.pn2", f.b.substr(0, 20))).ok());
}
