// The census of built files: a place kept in several files counts once, kinds are counted
// apart, and a national capital missing from the tiles or from world.glo is reported.
#include "mapc/census.h"
#include "mapwrite/mapwrite.h"

#include <gtest/gtest.h>

namespace {

struct PointDraft {
    const char* name;
    uint8_t kind;
    double lat, lon;
};

// A region file of one country and the points given, written and read back.
class RegionFile {
  public:
    explicit RegionFile(const std::vector<PointDraft>& points) {
        RegionContents rc;
        rc.bounds = {1, 32767, -16384, -32768, 16384, 32767};
        NamePoolBuilder names;
        Feature country;
        country.name = static_cast<uint16_t>(names.add("Utopia"));
        country.kind = 107;
        rc.areas.push_back(country);
        rc.points.push_back(Feature{}); // the origin's slot
        for (const PointDraft& p : points) {
            Feature f;
            f.name = static_cast<uint16_t>(names.add(p.name));
            f.kind = p.kind;
            f.lat = places_bam(p.lat);
            f.lon = places_bam(p.lon);
            f.parent = 0;
            rc.points.push_back(f);
        }
        rc.names = names.bytes();
        std::vector<uint8_t> bytes;
        EXPECT_EQ(mapwrite_region(rc, &bytes), "");
        MapMemorySource src(bytes.data(), bytes.size());
        ok_ = region_read(src, region_);
    }
    ~RegionFile() { region_free(region_); }
    const TableHeader& features() const { return region_.features; }
    bool ok() const { return ok_; }

  private:
    Region region_;
    bool ok_ = false;
};

Place capital(const char* name, double lat, double lon, int kind = PLACE_KIND_NATIONAL_CAPITAL) {
    Place p;
    p.name = name;
    p.lat = lat;
    p.lon = lon;
    p.kind = kind;
    p.country_iso2 = "UT";
    return p;
}

} // namespace

TEST(Census, APlaceInSeveralFilesCountsOnceAndKindsApart) {
    const RegionFile a({{"Alpha", 15, 10, 20}, {"Beta", 17, 11, 21}, {"Peak", 27, 12, 22}});
    // Beta again, and a second Beta elsewhere: a different place of the same name.
    const RegionFile b({{"Beta", 17, 11, 21}, {"Beta", 17, -30, 100}, {"Gamma", 13, 5, 5}});
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    PlaceCensus c;
    census_add(a.features(), false, &c);
    census_add(b.features(), false, &c);
    EXPECT_EQ(c.files, 2);
    EXPECT_EQ(c.cities.size(), 4u); // Alpha, Beta twice over, Gamma; the peak is no city
    EXPECT_EQ(c.points_by_kind[17].size(), 2u);
    EXPECT_EQ(c.points_by_kind[27].size(), 1u);
    EXPECT_EQ(c.areas_by_kind[107].size(), 1u); // Utopia in both files
    EXPECT_EQ(c.capitals_in_regions.size(), 1u);
    EXPECT_TRUE(c.capitals_in_world.empty());
    const std::vector<std::string> lines = census_lines(c);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("4 distinct cities in 2 files"), std::string::npos) << lines[0];
}

TEST(Census, ANationalCapitalMustBeInTheTilesAndTheWorldFile) {
    const RegionFile tile({{"Alpha", 15, 10, 20}, {"Delta", 19, -5, -60}});
    const RegionFile world({{"Alpha", 15, 10, 20}, {"Epsilon", 15, 40, 40}});
    PlaceCensus c;
    census_add(tile.features(), false, &c);
    census_add(world.features(), true, &c);
    const std::vector<Place> cities = {
        capital("Alpha", 10, 20),
        capital("Delta", -5, -60, PLACE_KIND_TOWN_NATIONAL_CAPITAL),
        capital("Epsilon", 40, 40),
        capital("Zeta", 1, 1),
        capital("Town", 2, 2, PLACE_KIND_TOWN), // no capital: not wanted
    };
    const std::vector<CapitalWanted> wanted = census_capitals_of(cities);
    ASSERT_EQ(wanted.size(), 4u);
    const std::vector<std::string> missing = census_missing_capitals(c, wanted);
    const std::vector<std::string> expect = {
        "Delta (UT): not in world.glo", "Epsilon (UT): in no region file", "Zeta (UT): in no file"};
    EXPECT_EQ(missing, expect);
}
