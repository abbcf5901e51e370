// Lake outlines and river lines from mwdbii point files, named from the lists.
#include "places/places.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// One record: header (above 5 starts a line), latitude and longitude in arc minutes.
void rec(std::string& s, int header, double lat, double lon) {
    // Each value becomes two bytes, low byte first, so a record is six bytes long. Degrees turn
    // into whole minutes, with any fraction cut towards zero. Negative values keep their two's
    // complement form: -5.5 degrees is -330 minutes, 0xFEB6, written as B6 FE.
    for (int v : {header, static_cast<int>(lat * 60), static_cast<int>(lon * 60)}) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
}

// The id must be above 5 to start a line; the headers 1 and 2 both continue it. The fifth record
// repeats the first and closes the ring, which is why such a line counts 5 points for 4 corners.
void square(std::string& s, int id, double lat0, double lon0, double side) {
    rec(s, id, lat0, lon0);
    rec(s, 1, lat0, lon0 + side);
    rec(s, 2, lat0 + side, lon0 + side);
    rec(s, 1, lat0 + side, lon0);
    rec(s, 1, lat0, lon0);
}

// Each test gets a folder named after itself, so tests running side by side don't overwrite each
// other's files.
class PlacesFiles : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::path(BELVU_BINARY_DIR) / "places-scratch" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const auto p = dir / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is handed out.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
};

} // namespace

TEST(Pnt, LinesStartAtHeadersAboveFive) {
    std::string b;
    square(b, 6001, 10, 20, 1);
    rec(b, 7002, -5, -60);
    rec(b, 3, -5.5, -60.5);
    auto l = places_read_pnt(b);
    ASSERT_TRUE(l.ok()) << l.error;
    ASSERT_EQ(l.items.size(), 2u);
    EXPECT_EQ(l.items[0].size(), 5u);
    // Exact comparison works here because -5.5 and -60.5 degrees are whole minutes, -330 and
    // -3630, and nothing is lost on the way through the file.
    EXPECT_DOUBLE_EQ(l.items[1][1].lat, -5.5);
    EXPECT_DOUBLE_EQ(l.items[1][1].lon, -60.5);
}

TEST(Pnt, DamagedFilesAreErrors) {
    std::string lone;
    rec(lone, 2, 1, 1); // a point before any line
    std::string off;
    rec(off, 6001, 91, 0);
    std::string cut;
    square(cut, 6001, 1, 1, 1);
    // The square takes 30 bytes; without the last one its fifth record is incomplete.
    cut.pop_back();
    for (const std::string& b : {lone, off, cut}) EXPECT_FALSE(places_read_pnt(b).ok());
}

TEST_F(PlacesFiles, LakesTakeTheRingHoldingTheirPoint) {
    std::string b;
    square(b, 6001, 10, 20, 2);   // holds A and B
    square(b, 6002, 40, -100, 1); // holds nothing named
    const std::string pnt = write("PLAKE.PNT", b);
    const std::string csv = write("lakes.csv", "name,lat,lon,radius_km,area_km2\n"
                                               "Lake A,11,21,50,8000\n"
                                               "Lake B,10.5,20.5,20,1200\n"
                                               "Lake C,-30,30,30,2800\n");
    auto l = places_load_lakes(csv, pnt);
    ASSERT_TRUE(l.ok()) << l.error;
    ASSERT_EQ(l.items.size(), 3u);
    EXPECT_FALSE(l.items[0].outline_is_circle);
    EXPECT_EQ(l.items[0].kind, PLACE_KIND_LAKE);
    EXPECT_EQ(l.items[0].outline.size(), 5u);
    EXPECT_TRUE(l.items[1].outline_is_circle); // the ring is Lake A's already
    EXPECT_EQ(l.items[1].shares_outline_with, "Lake A");
    EXPECT_EQ(l.items[1].kind, PLACE_KIND_LAKE_QUERY_ONLY);
    EXPECT_TRUE(l.items[2].outline_is_circle);
    // The stand-in circle is closed and has the lake's radius.
    const Lake& c = l.items[2];
    EXPECT_EQ(c.outline.front().lat, c.outline.back().lat);
    EXPECT_NEAR(places_distance_km(c.lat, c.lon, c.outline[3].lat, c.outline[3].lon), 30, 0.5);
    // The expected count equals the number of lakes left with a circle, B and C. The ring 6002,
    // which no lake claims, must not add a warning.
    EXPECT_EQ(l.warnings.size(), 2u);

    // An empty path asks for circles throughout and is no error, whereas a path that names a
    // missing file is one.
    auto circles = places_load_lakes(csv, "");
    ASSERT_TRUE(circles.ok());
    for (const Lake& k : circles.items) EXPECT_TRUE(k.outline_is_circle);
    EXPECT_FALSE(places_load_lakes(csv, (dir / "missing.PNT").string()).ok());
    EXPECT_FALSE(
        places_load_lakes(write("bad.csv", "name,lat,lon,radius_km,area_km2\nX,1,1,-1,5\n"), "")
            .ok());
}

TEST_F(PlacesFiles, RiversTakeTheLinesAlongTheirWaypoints) {
    std::string b;
    rec(b, 7001, 0, 0); // along the river, wiggling within 30 km
    // The latitude swings between 0 and 0.2 degrees, about 22 km, and the longitude grows by half
    // a degree per point. With the starting point this makes 21 points and roughly 1,200 km.
    for (int i = 1; i <= 20; ++i) rec(b, 2, (i % 2) * 0.2, i * 0.5);
    rec(b, 7002, 5, 0); // a parallel line 550 km away
    rec(b, 1, 5, 10);
    rec(b, 7003, 0, 3); // a tributary that only touches the river at its mouth
    // From its second point on, the tributary is at least 55 km from the river, so sharing the
    // mouth must not be enough to add it.
    for (int i = 1; i <= 10; ++i) rec(b, 2, i * 0.5, 3);
    const std::string pnt = write("RIVER.PNT", b);
    const std::string csv = write("rivers.csv", "name,length_km,waypoints\n"
                                                "Long River,1200,0 0;0 5;0 10\n"
                                                "Dry River,500,-20 -20;-21 -19\n");
    auto l = places_load_rivers(csv, pnt);
    ASSERT_TRUE(l.ok()) << l.error;
    ASSERT_EQ(l.items.size(), 2u);
    ASSERT_EQ(l.items[0].lines.size(), 1u);
    EXPECT_EQ(l.items[0].lines[0].size(), 21u);
    EXPECT_GT(l.items[0].mapped_km, 1100);
    // A river without any matching line stays in the list with no lines, and the load still
    // succeeds.
    EXPECT_TRUE(l.items[1].lines.empty());
    ASSERT_EQ(l.warnings.size(), 1u); // the dry river is reported
    EXPECT_NE(l.warnings[0].find("Dry River"), std::string::npos);

    // A river needs at least two waypoints, and each waypoint needs both numbers; the "2" in the
    // second file has no longitude.
    EXPECT_FALSE(
        places_load_rivers(write("one.csv", "name,length_km,waypoints\nX,10,1 1\n"), pnt).ok());
    EXPECT_FALSE(
        places_load_rivers(write("bad.csv", "name,length_km,waypoints\nX,10,1 1;2\n"), pnt).ok());
}
