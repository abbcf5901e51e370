// Find: the name match (whole name or a later word, case ignored, at least two letters, never
// a name with '#'), the kinds, the walk through the matches, the world file's scope and the
// unit looked up by name.
#include <cstring>
#include <string>
#include <vector>

#include "ident_fixture.h"

namespace {

// The find region, indexes as in its feature table.
enum FindIndex : int16_t {
    LANDIA = 0,   // country, kind 2
    NY_STATE = 1, // "New York", a state (kind 81) of Landia
    TWELVE = 2,   // "Twelve Chars", a country (kind 3)
    ORIGIN = 3,
    NY_CITY = 4, // "New York", a city (kind 10) in the state
    YORKTON = 5, // "Yorkton", a city
    LANDIA_CITY, // "Landia", a city named as the country
    OLD_YORK,    // "Old York#2": never found
    NORK,        // "Nork"
};

struct Place {
    const char* name;
    uint8_t kind;
    double lat, lon;
    int16_t parent;
};

Feature feature_of(NamePoolBuilder& names, const Place& p) {
    Feature f;
    f.name = static_cast<uint16_t>(names.add(p.name));
    f.kind = p.kind;
    f.lat = geo(p.lat);
    f.lon = geo(p.lon);
    f.parent = p.parent;
    f.half_width = f.half_height = 100;
    return f;
}

RegionContents find_region() {
    RegionContents r;
    NamePoolBuilder names;
    r.bounds.alt_high = 20000;
    for (const Place& p : {Place{"Landia", 2, 10, 10, -1}, Place{"New York", 81, 11, 11, LANDIA},
                           Place{"Twelve Chars", 3, -20, 40, -1}})
        r.areas.push_back(feature_of(names, p));
    r.points.push_back(feature_of(names, Place{"", 31, 0, 0, -1}));
    for (const Place& p : {Place{"New York", 10, 12, 12, NY_STATE},
                           Place{"Yorkton", 12, 13, 9, LANDIA}, Place{"Landia", 12, 9, 9, LANDIA},
                           Place{"Old York#2", 12, 8, 8, LANDIA}, Place{"Nork", 12, 7, 7, LANDIA}})
        r.points.push_back(feature_of(names, p));
    r.names = names.bytes();
    return r;
}

// A world file of two features the region does not have.
void write_world() {
    WorldContents w;
    NamePoolBuilder names;
    w.areas.push_back(feature_of(names, Place{"Farland", 2, -40, -120, -1}));
    w.areas.push_back(feature_of(names, Place{"Landia", 2, 10, 10, -1}));
    w.points.push_back(feature_of(names, Place{"Far City", 10, -41.5, -121.25, 0}));
    w.points.push_back(feature_of(names, Place{"Landia Port", 10, 9.5, 9.5, 1}));
    w.names = names.bytes();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(mapwrite_world(w, &bytes), "");
    ASSERT_EQ(mapwrite_save("world.glo", bytes), "");
}

class Find : public FeatureTest {
  protected:
    void SetUp() override {
        FeatureTest::SetUp();
        load_region(find_region());
    }
    void TearDown() override {
        world_file_free(g_world);
        FeatureTest::TearDown();
    }
};

TEST_F(Find, MatchesTheNameOrALaterWord) {
    struct Case {
        const char* text;
        uint8_t kinds;
        int16_t start;
        int16_t found;
    } cases[] = {
        {"new y", FIND_ANYTHING, 0, NY_STATE}, // areas come first in the table
        {"NEW Y", FIND_POINTS, 0, NY_CITY},    // case ignored
        {"york", FIND_POINTS, 0, NY_CITY},     // the word after a blank
        {"york", FIND_POINTS, NY_CITY + 1, YORKTON},
        {"york", FIND_POINTS, YORKTON + 1, -1}, // "Old York#2" is never found, no wrap-around
        {"old", FIND_ANYTHING, 0, -1},
        {"ork", FIND_ANYTHING, 0, -1}, // inside a word is no match
        {"n", FIND_ANYTHING, 0, -1},   // one letter finds nothing
        {"", FIND_ANYTHING, 0, -1},
        {"no", FIND_POINTS, 0, NORK},
        {"new york city", FIND_ANYTHING, 0, -1}, // longer than every name
        {"landia", FIND_POINTS, 0, LANDIA_CITY}, // not the country of that name
        {"landia", FIND_POLITICAL, 0, LANDIA},
        {"landia", FIND_AREAS, 0, LANDIA},
        {"chars", FIND_POLITICAL, 0, TWELVE},
        {"new york", FIND_POLITICAL, NY_STATE + 1, -1},
    };
    for (const Case& c : cases) {
        g_view_options.find_kinds = c.kinds;
        EXPECT_EQ(find_feature(g_region.features, c.text, c.start), c.found)
            << '"' << c.text << "\" kinds " << int{c.kinds} << " from " << c.start;
    }
}

TEST_F(Find, UnitByNameComparesEightLettersOfCountriesOnly) {
    const TableHeader& t = g_region.features;
    EXPECT_EQ(find_unit_by_name(t, "LANDIA"), LANDIA);
    EXPECT_EQ(find_unit_by_name(t, "Twelve Cxxxx"), TWELVE); // the first 8 agree
    EXPECT_EQ(find_unit_by_name(t, "Twelve"), -1);           // a shorter name is another one
    EXPECT_EQ(find_unit_by_name(t, "Land"), -1);
    EXPECT_EQ(find_unit_by_name(t, "New York"), -1); // a state, not a country
}

TEST_F(Find, StepsThroughTheMatchesThenFindsNothing) {
    g_view_options.find_scope = 0;
    g_view_options.find_kinds = FIND_POINTS;
    find_and_select("york", 1);
    EXPECT_EQ(g_identification.feature, NY_CITY);
    EXPECT_EQ(g_identification.point_valid, 1);
    EXPECT_EQ(g_identification.point_lat, geo(12)); // the point moves to the feature
    EXPECT_EQ(line().rfind("City: New York, ", 0), 0u) << line();
    find_and_select("york", 0);
    EXPECT_EQ(g_identification.feature, YORKTON);
    find_and_select("york", 0);
    EXPECT_EQ(g_identification.feature, -1);
    EXPECT_EQ(g_identification.point_valid, 0);
    EXPECT_EQ(line(), "");
    // A new search starts from the beginning again.
    find_and_select("york", 1);
    EXPECT_EQ(g_identification.feature, NY_CITY);
}

TEST_F(Find, ASelectedStateStaysItselfAndNamesItsCountry) {
    g_view_options.find_scope = 0;
    g_view_options.find_kinds = FIND_POLITICAL;
    find_and_select("new", 1);
    EXPECT_EQ(g_identification.feature, NY_STATE); // a click would stand for Landia
    EXPECT_EQ(g_identification.point_lat, geo(11));
    EXPECT_EQ(g_identification.point_lon, geo(11));
}

TEST_F(Find, GlobalSearchesTheWorldFile) {
    write_world();
    g_view_options.find_kinds = FIND_ANYTHING;
    g_view_options.find_scope = 0;
    find_and_select("far", 1);
    EXPECT_EQ(g_identification.point_valid, 0) << "the region has no Far City";

    ASSERT_TRUE(world_file_load());
    g_view_options.find_scope = 1;
    find_and_select("far c", 1);
    EXPECT_EQ(g_identification.point_valid, 1);
    EXPECT_EQ(g_identification.point_lat, geo(-41.5));
    EXPECT_EQ(g_identification.point_lon, geo(-121.25));
    EXPECT_EQ(std::string(g_identification.name_text), "Far City, Farland");
    // The unit highlighted is looked up by name in the region: Farland is not there.
    EXPECT_EQ(g_view_options.shown_unit, -1);
    find_and_select("far", 1);
    EXPECT_STREQ(g_identification.name_text, "Farland");
    // A unit the region has is highlighted there.
    find_and_select("landia p", 1);
    EXPECT_STREQ(g_identification.name_text, "Landia Port, Landia");
    EXPECT_EQ(g_view_options.shown_unit, LANDIA);
}

} // namespace
