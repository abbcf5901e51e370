// Lakes taken from a small hand-made GSHHG shore file: the smallest lake ring holding the
// listed point, with the islands of that lake and no other; islands and ponds are no lakes.
#include "places/places.h"

#include "../gshhg/shore_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef BELVU_GSHHG_NETCDF

namespace {

std::vector<std::pair<int, int>> square(int lo, int hi) {
    return {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}, {lo, lo}};
}

// Ring 0: land. Ring 1: a lake in it, ring 2 an island in that lake, ring 3 a pond on the
// island. Ring 4: a smaller lake in the next bin. Ring 5: an island ring whose parent is the
// land, so no lake's.
GshhgBins lakes_file() {
    return shore_bins({{0, 0, 1, true, square(1000, 60000)},
                       {0, 1, 2, true, square(10000, 50000)},
                       {0, 2, 3, true, square(20000, 30000)},
                       {0, 3, 4, true, square(22000, 28000)},
                       {1, 4, 2, true, square(10000, 20000)},
                       {1, 5, 3, true, square(40000, 50000)}},
                      {-1, 0, 1, 2, 0, 0}, {9000, 1500, 100, 30, 90, 10});
}

double deg(int steps) {
    return steps * 90.0 / 65535;
}

} // namespace

TEST(PlacesGshhgLakes, EachListedLakeTakesItsOwnLakeRingAndItsIslands) {
    const auto dir = std::filesystem::path(BELVU_BINARY_DIR) / "tests" / "scratch-places-gshhg";
    std::filesystem::create_directories(dir);
    write_shore_file(dir / "shore.nc", lakes_file());
    const auto csv = dir / "lakes.csv";
    std::ofstream(csv) << "name,lat,lon,radius_km,area_km2\n"
                       << "Big Lake," << deg(45000) << "," << deg(45000) << ",20,1500\n"
                       << "Far Lake," << deg(15000) << "," << 90 + deg(15000) << ",5,90\n"
                       << "On The Island," << deg(25000) << "," << deg(25000) << ",2,30\n";
    auto l = places_load_lakes(csv.string(), (dir / "shore.nc").string());
    ASSERT_TRUE(l.ok()) << l.error;
    ASSERT_EQ(l.items.size(), 3u);
    const Lake &big = l.items[0], &far = l.items[1], &island = l.items[2];
    ASSERT_FALSE(big.outline_is_circle);
    EXPECT_EQ(big.kind, PLACE_KIND_LAKE);
    ASSERT_EQ(big.outline.size(), 5u);
    EXPECT_NEAR(big.outline[0].lat, deg(10000), 1e-9);
    ASSERT_EQ(big.islands.size(), 1u); // ring 2; the pond on it and ring 5 are not its islands
    EXPECT_NEAR(big.islands[0][1].lon, deg(30000), 1e-9);
    ASSERT_FALSE(far.outline_is_circle);
    EXPECT_NEAR(far.outline[0].lon, 90 + deg(10000), 1e-9);
    EXPECT_TRUE(far.islands.empty());
    // A point on the island lies in Big Lake's ring, already taken: no ring of its own.
    EXPECT_TRUE(island.outline_is_circle);
    EXPECT_EQ(island.shares_outline_with, "Big Lake");

    EXPECT_FALSE(places_load_lakes(csv.string(), (dir / "absent.nc").string()).ok());
}

#endif
