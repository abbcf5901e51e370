// The hand-made lists: peaks, islands and water bodies, the last through the program's own
// point query.
#include "places/places.h"

#include "mapdata/mapdata.h"
#include "mapwrite/mapwrite.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
const std::string kData = std::string(BELVU_SOURCE_DIR) + "/data/places";
}

// The input runs from lowest to highest, so the indexes below also pin the reordering: Mount
// Everest moves from last to first, the 9,000 ft volcano comes next and the 1,200 ft hill ends up
// last. The comment line and the empty line must be skipped without becoming items.
TEST(Peaks, ParsesKindsAndElevationInFeet) {
    auto l = places_parse_peaks("# a comment\n"
                                "name,kind,lat,lon,elevation_ft,country,highest_of\n"
                                "Low Hill,peak,1,2,1200,AA,\n"
                                "\n"
                                "Mount Everest,peak,27.9881,86.9250,29032,NP,Asia\n"
                                "Fire Hill,volcano,-3,4,9000,BB,\n");
    ASSERT_TRUE(l.ok()) << l.error;
    ASSERT_EQ(l.items.size(), 3u);
    EXPECT_EQ(l.items[0].name, "Mount Everest"); // a continent's highest leads
    EXPECT_EQ(l.items[0].value, 29032);
    EXPECT_EQ(l.items[0].kind, PLACE_KIND_PEAK);
    EXPECT_EQ(l.items[1].kind, PLACE_KIND_VOLCANO);
    EXPECT_GT(l.items[0].size, l.items[2].size);
}

TEST(Peaks, BadLinesNameTheirLine) {
    const std::string head = "name,kind,lat,lon,elevation_ft,country,highest_of\n";
    struct Case {
        std::string body;
        const char* says;
    } cases[] = {
        {"A,peak,1,2,40000,AA,\n", "line 2: elevation"}, // beyond a signed word
        {"A,peak,1,2,-5,AA,\n", "line 2: elevation"},
        {"A,peak,1,2,12.5,AA,\n", "line 2: elevation"},
        {"A,hill,1,2,100,AA,\n", "line 2: kind"},
        {"A,peak,91,2,100,AA,\n", "line 2: not a position"},
        {"A,peak,1,2x,100,AA,\n", "line 2: not a position"},
        {"A,peak,1,2,100\n", "line 2: 5 fields"},
        {",peak,1,2,100,AA,\n", "line 2: no name"},
    };
    for (const Case& c : cases) {
        auto l = places_parse_peaks(head + c.body);
        EXPECT_FALSE(l.ok()) << c.body;
        // Only a part of the message is compared, so the loader may put more text around it.
        EXPECT_NE(l.error.find(c.says), std::string::npos) << l.error;
    }
    // A header with other columns is an error in itself, even when its rows match it.
    EXPECT_FALSE(places_parse_peaks("name,kind\nA,peak\n").ok());
    EXPECT_FALSE(places_load_peaks("/nonexistent/peaks.csv").ok());
}

TEST(Peaks, ShippedListHasEveryContinentsHighestAndEverest) {
    auto l = places_load_peaks(kData + "/peaks.csv");
    ASSERT_TRUE(l.ok()) << l.error;
    int highest = 0;
    for (const Place& p : l.items) {
        // rfind with start 0 can only match at the very beginning, so this is a prefix test; its
        // true or false adds 1 or 0 to the count.
        highest += p.feature_code.rfind("highest of ", 0) == 0;
        if (p.name == "Mount Everest") {
            EXPECT_EQ(p.value, 29032);
        }
    }
    EXPECT_GE(highest, 7);
}

// The larger island comes second in the text and must come first in the result. An area of 0 is an
// error, not a very small island.
TEST(Islands, ParsedAndSizedByArea) {
    auto l = places_parse_islands("name,lat,lon,area_km2,country\n"
                                  "Small Isle,1,1,50,AA\n"
                                  "Huge Land,70,-40,2000000,GL\n");
    ASSERT_TRUE(l.ok()) << l.error;
    EXPECT_EQ(l.items[0].name, "Huge Land");
    EXPECT_EQ(l.items[0].kind, PLACE_KIND_ISLAND);
    EXPECT_GT(l.items[0].size, l.items[1].size);
    EXPECT_FALSE(places_parse_islands("name,lat,lon,area_km2,country\nX,1,1,0,AA\n").ok());
    EXPECT_TRUE(places_load_islands(kData + "/islands.csv").ok());
}

// Unlike the peaks and islands, these bodies are expected in the order of the text, so index 0 is
// the sea and index 3 the inlet. A radius is stored as a share of the full turn: 100 km of a
// circumference of about 40,030 km gives 100 * 65536 / 40030, about 164. The refused 30,000 km is
// more than half the circumference, although its code, about 49,100, would still fit 16 bits.
TEST(Water, KindsAndRadiusInBinaryAngles) {
    auto l = places_parse_water("name,kind,lat,lon,radius_km\n"
                                "Some Sea,sea,1,2,100\nBig Ocean,ocean,0,0,5000\n"
                                "A Strait,strait,3,3,10\nAn Inlet,inlet,4,4,20\n");
    ASSERT_TRUE(l.ok()) << l.error;
    EXPECT_EQ(l.items[0].kind, 40);
    EXPECT_EQ(l.items[1].kind, 41);
    EXPECT_EQ(l.items[2].kind, 45);
    EXPECT_EQ(l.items[3].kind, 48);
    EXPECT_EQ(l.items[1].value, places_radius_bam(5000));
    EXPECT_NEAR(l.items[0].value, 100 * 65536 / (2 * M_PI * 6371), 1);
    EXPECT_FALSE(places_parse_water("name,kind,lat,lon,radius_km\nX,lagoon,1,1,5\n").ok());
    EXPECT_FALSE(places_parse_water("name,kind,lat,lon,radius_km\nX,sea,1,1,0\n").ok());
    EXPECT_FALSE(places_parse_water("name,kind,lat,lon,radius_km\nX,sea,1,1,30000\n").ok());
}

// A region holding only the water bodies (and one area, which a feature table needs), read
// back by the program's reader and asked with its point query.
class WaterQuery : public ::testing::Test {
  protected:
    void SetUp() override {
        auto l = places_load_water(kData + "/water-bodies.csv");
        ASSERT_TRUE(l.ok()) << l.error;
        bodies = l.items;
        RegionContents rc;
        // The bounds cover the whole globe in binary angles: 16384 is 90 degrees and -32768 is 180
        // west. East stops at 32767, one step short of 180, because 180 itself wraps round to
        // -32768.
        rc.bounds.alt_low = 250;
        rc.bounds.alt_high = 32767;
        rc.bounds.south = -16384;
        rc.bounds.west = -32768;
        rc.bounds.north = 16384;
        rc.bounds.east = 32767;
        NamePoolBuilder names;
        Feature area;
        area.name = static_cast<uint16_t>(names.add("Nowhere"));
        area.kind = 107;
        rc.areas.push_back(area);
        rc.points.push_back(Feature{}); // the origin's slot
        for (const WaterBody& w : bodies) {
            Feature f;
            f.name = static_cast<uint16_t>(names.add(w.name));
            f.lat = places_bam(w.lat);
            f.lon = places_bam(w.lon);
            f.kind = static_cast<uint8_t>(w.kind);
            // The radius code is an unsigned 16-bit number and half_width a signed one; the two
            // casts carry its bits over unchanged.
            f.half_width = static_cast<int16_t>(static_cast<uint16_t>(w.value));
            rc.points.push_back(f);
        }
        rc.names = names.bytes();
        // An empty string from the writer means success. The source below is local to SetUp, so
        // the later queries must work from region alone.
        ASSERT_EQ(mapwrite_region(rc, &bytes), "");
        MapMemorySource src(bytes.data(), bytes.size());
        ASSERT_TRUE(region_read(src, region));
    }
    void TearDown() override { region_free(region); }

    // Asks in degrees and answers with a name, or "-" when the query returns a negative number.
    // The sign has to be tested before the cast, which would turn -1 into 65535.
    std::string at(double lat, double lon) {
        const int16_t f = point_query(region, places_bam(lat), places_bam(lon), 2, 4);
        return f < 0 ? "-" : feature_name(region.features, static_cast<uint16_t>(f));
    }

    std::vector<WaterBody> bodies;
    std::vector<uint8_t> bytes;
    Region region;
};

// The answers depend on the centres and radii in water-bodies.csv, which SetUp copies into the
// region. Whoever moves or resizes a body there has to keep all of these points, the narrow
// Bosporus as well as the open oceans, under their names.
TEST_F(WaterQuery, ClicksOnOpenWaterNameTheWater) {
    struct Case {
        double lat, lon;
        const char* want;
    } cases[] = {
        {30, -40, "Atlantic Ocean"},  {0, -25, "Atlantic Ocean"},
        {-30, -15, "Atlantic Ocean"}, {50, -25, "Atlantic Ocean"},
        {-50, -30, "Atlantic Ocean"}, {15, -45, "Atlantic Ocean"},
        {0, -140, "Pacific Ocean"},   {30, 170, "Pacific Ocean"},
        {-40, -110, "Pacific Ocean"}, {40, -150, "Pacific Ocean"},
        {-20, 80, "Indian Ocean"},    {-35, 100, "Indian Ocean"},
        {82, 30, "Arctic Ocean"},     {-62, 20, "Southern Ocean"},
        {-63, 150, "Southern Ocean"}, {35, 18, "Mediterranean Sea"},
        {25, -90, "Gulf of Mexico"},  {43, 34, "Black Sea"},
        {56, 3, "North Sea"},         {15, 88, "Bay of Bengal"},
        {15, -75, "Caribbean Sea"},   {35.97, -5.5, "Strait of Gibraltar"},
        {42, 50.5, "Caspian Sea"},    {60, -85, "Hudson Bay"},
        {27, 51, "Persian Gulf"},     {13, 114, "South China Sea"},
        {15, 63, "Arabian Sea"},      {-40, 160, "Tasman Sea"},
        {43, 15.5, "Adriatic Sea"},   {41.12, 29.06, "Bosporus"},
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.lat, c.lon), c.want) << c.lat << " " << c.lon;
}

TEST_F(WaterQuery, OpenOceanParallelsHaveNoGaps) {
    // Around Antarctica and along 45 south, away from Patagonia and New Zealand.
    for (int lon = -180; lon < 180; lon += 5) {
        EXPECT_EQ(at(-60, lon), lon >= -70 && lon <= -65 ? "Drake Passage" : "Southern Ocean")
            << lon;
        // At 45 south the samples from 75 to 65 west and from 165 to 175 east are left out, since
        // they lie at or near land. The others need some name, no matter which.
        if ((lon < -76 || lon > -62) && (lon < 165 || lon > 175)) {
            EXPECT_NE(at(-45, lon), "-") << lon;
        }
    }
    // Across the North Atlantic at 40 north, from off New England to off Portugal.
    for (int lon = -65; lon <= -12; lon += 3) EXPECT_EQ(at(40, lon), "Atlantic Ocean") << lon;
}

// The two sides take different paths: places_water_at works on the list in degrees, while at()
// goes through rounded binary angles and the written region. Names are compared because a list
// index and a feature number count different things. Points without water matter too, as both
// sides must then give "-". The steps of 7 and 11 degrees make 23 * 33 = 759 points.
TEST_F(WaterQuery, LibraryRuleAgreesWithTheProgramsQuery) {
    // A sweep of the globe: the library's own answer must be the program's.
    for (int lat = -80; lat <= 80; lat += 7)
        for (int lon = -180; lon < 180; lon += 11) {
            const int i = places_water_at(bodies, lat, lon);
            EXPECT_EQ(i < 0 ? std::string("-") : bodies[static_cast<size_t>(i)].name, at(lat, lon))
                << lat << " " << lon;
        }
}
