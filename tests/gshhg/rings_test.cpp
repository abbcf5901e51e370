// Rebuilding whole rings from a small hand-made binned shore file: 4 x 2 bins of 90 degrees.
#include "gshhg/gshhg.h"

#include "shore_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

namespace fs = std::filesystem;

namespace {

constexpr double STEP = 90.0 / 65535; // degrees per offset step

// Ring 0: land closed in bin 2. Ring 1: a lake across bins 0 and 1 (north row, 0..180 E).
// Ring 2: an island in that lake, closed in bin 1. Ring 3: a lake across Greenwich (bins 7
// and 4, south row), its pieces stored with the western one last.
std::vector<ShorePiece> pieces() {
    return {
        {0, 1, 2, false, {{65535, 20000}, {30000, 20000}, {30000, 40000}, {65535, 40000}}},
        {1, 1, 2, false, {{0, 40000}, {30000, 40000}, {30000, 20000}, {0, 20000}}},
        {1, 2, 3, true, {{5000, 25000}, {10000, 25000}, {10000, 35000}, {5000, 25000}}},
        {2, 0, 1, true, {{100, 100}, {900, 100}, {900, 900}, {100, 900}, {100, 100}}},
        {4, 3, 2, false, {{0, 10000}, {5000, 10000}, {5000, 20000}, {0, 20000}}},
        {7, 3, 2, false, {{65535, 20000}, {60000, 20000}, {60000, 10000}, {65535, 10000}}},
    };
}

GshhgBins bins_of(const std::vector<ShorePiece>& shore) {
    // ring 3 is the wide part of a river
    return shore_bins(shore, {-1, 0, 1, 0}, {5.5, 1000, 20, -300});
}

const GshhgRing* find(const std::vector<GshhgRing>& rings, int id) {
    for (const GshhgRing& r : rings)
        if (r.id == id) return &r;
    return nullptr;
}

void expect_lakes(const std::vector<GshhgRing>& rings) {
    ASSERT_EQ(rings.size(), 3u); // levels 2..3: the land is left out
    const GshhgRing* lake = find(rings, 1);
    ASSERT_NE(lake, nullptr);
    EXPECT_EQ(lake->level, GSHHG_LAKE);
    EXPECT_EQ(lake->parent, 0);
    EXPECT_DOUBLE_EQ(lake->area_km2, 1000);
    ASSERT_EQ(lake->pts.size(), 7u); // both pieces, the joint points once
    EXPECT_EQ(lake->pts.front().lat, lake->pts.back().lat);
    EXPECT_EQ(lake->pts.front().lon, lake->pts.back().lon);
    EXPECT_NEAR(lake->pts[0].lon, 90, 1e-9);
    EXPECT_NEAR(lake->pts[0].lat, 20000 * STEP, 1e-9);
    EXPECT_NEAR(lake->pts[4].lon, 90 + 30000 * STEP, 1e-9); // in the eastern bin
    EXPECT_NEAR(lake->pts[4].lat, 40000 * STEP, 1e-9);
    const GshhgRing* island = find(rings, 2);
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(island->level, GSHHG_ISLAND_IN_LAKE);
    EXPECT_EQ(island->parent, 1);
    EXPECT_EQ(island->pts.size(), 4u);
    // Across Greenwich the longitudes run on without a jump, in the southern row.
    const GshhgRing* west = find(rings, 3);
    ASSERT_NE(west, nullptr);
    ASSERT_EQ(west->pts.size(), 7u);
    EXPECT_TRUE(west->river_lake);
    EXPECT_DOUBLE_EQ(west->area_km2, 300);
    EXPECT_FALSE(lake->river_lake);
    double lo = 999, hi = -999;
    for (size_t i = 0; i < west->pts.size(); ++i) {
        lo = std::min(lo, west->pts[i].lon);
        hi = std::max(hi, west->pts[i].lon);
        EXPECT_LT(west->pts[i].lat, 0);
        if (i > 0) {
            EXPECT_LT(std::abs(west->pts[i].lon - west->pts[i - 1].lon), 10);
        }
    }
    EXPECT_NEAR(lo, (60000 - 65535) * STEP, 1e-9);
    EXPECT_NEAR(hi, 5000 * STEP, 1e-9);
}

} // namespace

TEST(GshhgRings, JoinsPiecesAcrossBinsAndTheWorldsEdge) {
    std::vector<GshhgRing> rings;
    std::string error;
    ASSERT_TRUE(gshhg_rings(bins_of(pieces()), 2, 3, &rings, &error)) << error;
    expect_lakes(rings);
    ASSERT_TRUE(gshhg_rings(bins_of(pieces()), 1, 1, &rings, &error)) << error;
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].id, 0);
    EXPECT_EQ(rings[0].parent, -1);
}

TEST(GshhgRings, RefusesPiecesThatDoNotMakeWholeRings) {
    using Pieces = std::vector<ShorePiece>;
    struct Case {
        const char* what;
        std::function<void(Pieces*)> spoil_pieces;
        std::function<void(GshhgBins*)> spoil_file;
    };
    const Case cases[] = {
        {"a piece lost", [](Pieces* s) { s->erase(s->begin() + 1); }, nullptr},
        {"a joint moved", [](Pieces* s) { (*s)[1].pts[0].second = 40001; }, nullptr},
        {"a closed piece among others", [](Pieces* s) { (*s)[1].closed = true; }, nullptr},
        {"two levels in one ring", [](Pieces* s) { (*s)[1].level = 3; }, nullptr},
        {"a ring of one point", [](Pieces* s) { (*s)[2].pts.resize(1); }, nullptr},
        {"a ring the file lacks", [](Pieces* s) { (*s)[2].ring = 9; }, nullptr},
        {"points past the end", nullptr, [](GshhgBins* b) { b->piece_first_point[2] += 100; }},
        {"pieces past the end", nullptr, [](GshhgBins* b) { b->bin_pieces[7] += 5; }},
        {"bins short of the globe", nullptr, [](GshhgBins* b) { b->bins_lon = 3; }},
        {"arrays of two lengths", nullptr, [](GshhgBins* b) { b->ring_area_km2.pop_back(); }},
    };
    for (const Case& c : cases) {
        Pieces shore = pieces();
        if (c.spoil_pieces) c.spoil_pieces(&shore);
        GshhgBins b = bins_of(shore);
        if (c.spoil_file) c.spoil_file(&b);
        std::vector<GshhgRing> rings(1);
        std::string error;
        EXPECT_FALSE(gshhg_rings(b, 2, 3, &rings, &error)) << c.what;
        EXPECT_TRUE(rings.empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

#ifdef BELVU_GSHHG_NETCDF

TEST(GshhgRings, ReadsTheShoreFileItself) {
    const fs::path dir = fs::path(BELVU_BINARY_DIR) / "tests" / "scratch-gshhg";
    fs::create_directories(dir);
    write_shore_file(dir / "shore.nc", bins_of(pieces()));
    std::vector<GshhgRing> rings;
    std::string error;
    ASSERT_TRUE(gshhg_load_rings((dir / "shore.nc").string(), 2, 3, &rings, &error)) << error;
    expect_lakes(rings);

    EXPECT_FALSE(gshhg_load_rings((dir / "absent.nc").string(), 2, 3, &rings, &error));
    EXPECT_NE(error.find("absent.nc"), std::string::npos) << error;
    GshhgBins broken = bins_of(pieces());
    broken.point_dy[3] = 123; // the lake's first piece no longer meets its second
    write_shore_file(dir / "broken.nc", broken);
    EXPECT_FALSE(gshhg_load_rings((dir / "broken.nc").string(), 2, 3, &rings, &error));
    EXPECT_NE(error.find("ring 1"), std::string::npos) << error;
}

#endif

// The installed shore file: every lake and island-in-lake ring comes back whole, and the
// area it encloses is the one the file states for it.
TEST(GshhgRings, RebuildsEveryLakeOfTheInstalledFile) {
    if (!fs::exists(GSHHG_HIGH_FILE))
        GTEST_SKIP() << "gmt-gshhg-high is not installed (scripts/deps.sh)";
    std::vector<GshhgRing> rings;
    std::string error;
    ASSERT_TRUE(gshhg_load_rings(GSHHG_HIGH_FILE, GSHHG_LAKE, GSHHG_ISLAND_IN_LAKE, &rings, &error))
        << error;
    size_t lakes = 0, off = 0, river_lakes = 0;
    for (const GshhgRing& r : rings) {
        if (r.level == GSHHG_LAKE) ++lakes;
        EXPECT_GE(r.parent, 0) << r.id; // every lake lies in land, every island in a lake
        // Enclosed area on the sphere, from the strip rule in sin(latitude).
        double s = 0;
        for (size_t i = 1; i < r.pts.size(); ++i)
            s += (r.pts[i].lon - r.pts[i - 1].lon) * std::numbers::pi / 180 *
                 (std::sin(r.pts[i].lat * std::numbers::pi / 180) +
                  std::sin(r.pts[i - 1].lat * std::numbers::pi / 180)) /
                 2;
        const double km2 = std::abs(s) * 6371.0 * 6371.0;
        if (std::abs(km2 - r.area_km2) > 0.05 * r.area_km2 + 2) ++off; // a few points: rounding
        if (r.river_lake) ++river_lakes;
    }
    EXPECT_GT(lakes, 6000u);
    EXPECT_EQ(off, 0u);
    EXPECT_GT(river_lakes, 0u); // told apart by the sign of their stated area
}
