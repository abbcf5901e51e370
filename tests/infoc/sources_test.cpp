// Reading the sources: the atlas's delta-coded arcs, the facts and the zone table inside the
// script; and what the outlines tell (area, centre, shared borders).
#include "infoc/geometry.h"
#include "infoc/sources.h"
#include "infoc/topics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Two unit squares side by side sharing arc 1, the left one with a quarter-size hole;
// quantised with a scale of 0.5 degrees.
const char* const TWO_SQUARES = R"({"type":"Topology",
  "transform":{"scale":[0.5,0.5],"translate":[10,0]},
  "arcs":[[[2,0],[-2,0],[0,2],[2,0]],
          [[2,2],[0,-2]],
          [[2,2],[2,0],[0,-2],[-2,0]],
          [[1,1],[1,0],[0,1],[-1,0],[0,-1]]],
  "objects":{"countries":{"type":"GeometryCollection","geometries":[
    {"type":"Polygon","id":"001","arcs":[[0,1],[3]],"properties":{"name":"Left"}},
    {"type":"MultiPolygon","id":"002","arcs":[[[2,-2]]],"properties":{"name":"Right"}},
    {"type":"Polygon","properties":{"name":"Nowhere"},"arcs":[]}]}}})";

} // namespace

TEST(InfoSources, AtlasArcsAreDeltaCodedAndScaled) {
    Atlas a;
    std::string error;
    ASSERT_TRUE(atlas_parse(TWO_SQUARES, &a, &error)) << error;
    ASSERT_EQ(a.arcs.size(), 4u);
    ASSERT_EQ(a.arcs[0].size(), 4u);
    // (2,0) then steps (-2,0), (0,2), (2,0): grid (2,0) (0,0) (0,2) (2,2).
    const double want[4][2] = {{11, 0}, {10, 0}, {10, 1}, {11, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(a.arcs[0][static_cast<size_t>(i)].lon, want[i][0]) << i;
        EXPECT_DOUBLE_EQ(a.arcs[0][static_cast<size_t>(i)].lat, want[i][1]) << i;
    }
    ASSERT_EQ(a.countries.size(), 3u);
    EXPECT_EQ(a.countries[0].id, "001");
    EXPECT_EQ(a.countries[0].polygons.size(), 1u);
    EXPECT_EQ(a.countries[0].polygons[0].size(), 2u); // exterior and hole
    EXPECT_EQ(a.countries[1].polygons[0][0], (std::vector<int>{2, -2}));
    EXPECT_EQ(a.countries[2].id, "");
}

TEST(InfoSources, AtlasRefusals) {
    Atlas a;
    std::string error;
    EXPECT_FALSE(atlas_parse("[1,2]", &a, &error));
    EXPECT_FALSE(atlas_parse("{\"type\":\"Topology\",\"arcs\":[]}", &a, &error));
    // An arc reference past the arc table is refused, not followed.
    Atlas b;
    std::string bad = TWO_SQUARES;
    bad.replace(bad.find("[[0,1],[3]]"), 11, "[[0,9],[3]]");
    EXPECT_FALSE(atlas_parse(bad, &b, &error));
    EXPECT_NE(error.find("Left"), std::string::npos) << error;
}

TEST(InfoSources, OutlineAreaCentreAndNeighbours) {
    Atlas a;
    std::string error;
    ASSERT_TRUE(atlas_parse(TWO_SQUARES, &a, &error)) << error;
    // One degree square at the equator: (pi/180)^2 R^2 ~ 12,364 km2; the hole a quarter.
    const double square = std::pow(6371.0088 * 3.14159265358979 / 180, 2);
    EXPECT_NEAR(outline_area_km2(a, a.countries[0]), square * 0.75, square * 0.002);
    EXPECT_NEAR(outline_area_km2(a, a.countries[1]), square, square * 0.002);
    EXPECT_EQ(outline_area_km2(a, a.countries[2]), 0);
    const GeoPoint c = outline_centre(a, a.countries[1]);
    EXPECT_DOUBLE_EQ(c.lon, 11.5);
    EXPECT_DOUBLE_EQ(c.lat, 0.5);
    const auto nb = outline_neighbours(a);
    EXPECT_EQ(nb[0], std::vector<int>{1});
    EXPECT_EQ(nb[1], std::vector<int>{0});
    EXPECT_TRUE(nb[2].empty());
}

TEST(InfoSources, FactsFields) {
    const char* json = R"([{"name":{"common":"Chile","official":"Republic of Chile"},
        "cca2":"CL","cca3":"CHL","ccn3":"152","capital":["Santiago"],
        "region":"Americas","subregion":"South America","area":756102.0,
        "languages":{"spa":"Spanish"},"currencies":{"CLP":{"name":"Chilean peso","symbol":"$"}},
        "borders":["ARG","BOL","PER"],"tld":[".cl"],"idd":{"root":"+5","suffixes":["6"]},
        "independent":true,"unMember":true,"landlocked":false,"latlng":[-30,-71],
        "demonyms":{"eng":{"f":"Chilean","m":"Chilean"}}},
      {"name":{"common":"United States"},"idd":{"root":"+1","suffixes":["201","202"]},
       "tld":[".us","\u0627."],"area":-1},
      {"name":{"common":"Vatican City"},"idd":{"root":"+3","suffixes":["906698","79"]}}])";
    std::vector<CountryFacts> f;
    std::string error;
    ASSERT_TRUE(facts_parse(json, &f, &error)) << error;
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].official, "Republic of Chile");
    EXPECT_EQ(f[0].capitals, std::vector<std::string>{"Santiago"});
    EXPECT_EQ(f[0].currencies.at(0), (std::pair<std::string, std::string>{"CLP", "Chilean peso"}));
    EXPECT_EQ(f[0].borders.size(), 3u);
    EXPECT_EQ(f[0].calling_code, "+56");
    EXPECT_TRUE(f[0].has_position);
    EXPECT_EQ(f[0].lat, -30);
    EXPECT_EQ(f[0].demonym, "Chilean");
    // Many suffixes are area codes under one calling code; a domain the font cannot show
    // is left out; a negative area is unknown.
    EXPECT_EQ(f[1].calling_code, "+1");
    EXPECT_EQ(f[2].calling_code, "+3906698 or +379");
    EXPECT_EQ(f[1].tlds, std::vector<std::string>{".us"});
    EXPECT_LT(f[1].area_km2, 0);
    EXPECT_FALSE(f[1].has_position);
    EXPECT_FALSE(facts_parse("{}", &f, &error));
}

TEST(InfoSources, ZoneTableInsideTheScript) {
    // As the script holds it: a JSON text inside a string literal, quotes escaped.
    const std::string script =
        "var d = { countries: {}, timezones: /* @__PURE__ */ JSON.parse(\""
        "{\\\"Asia/Riyadh\\\":{\\\"u\\\":180,\\\"c\\\":[\\\"SA\\\",\\\"AQ\\\"]},"
        "\\\"Antarctica/Syowa\\\":{\\\"a\\\":\\\"Asia/Riyadh\\\",\\\"c\\\":[\\\"AQ\\\"],"
        "\\\"r\\\":1},"
        "\\\"Europe/Paris\\\":{\\\"u\\\":60,\\\"d\\\":120,\\\"c\\\":[\\\"FR\\\",\\\"MC\\\"]},"
        "\\\"Europe/Monaco\\\":{\\\"a\\\":\\\"Europe/Paris\\\",\\\"c\\\":[\\\"MC\\\"]}}\") };";
    std::map<std::string, std::vector<TimeZone>> z;
    std::string error;
    ASSERT_TRUE(zones_parse(script, &z, &error)) << error;
    // A deprecated name is no zone of its own but names the shared zone in its country.
    ASSERT_EQ(z["AQ"].size(), 1u);
    EXPECT_EQ(z["AQ"][0].id, "Asia/Riyadh");
    EXPECT_EQ(z["AQ"][0].local_id, "Antarctica/Syowa");
    EXPECT_EQ(z["SA"][0].local_id, "");
    // An alias takes its offsets from the zone it points at.
    ASSERT_EQ(z["MC"].size(), 2u);
    auto monaco = std::find_if(z["MC"].begin(), z["MC"].end(),
                               [](const TimeZone& t) { return t.id == "Europe/Monaco"; });
    ASSERT_NE(monaco, z["MC"].end());
    EXPECT_EQ(monaco->utc_minutes, 60);
    EXPECT_EQ(monaco->summer_minutes, 120);
    EXPECT_EQ(z["SA"][0].summer_minutes, 180); // no summer time: the standard offset
    EXPECT_FALSE(zones_parse("var d = {};", &z, &error));
    EXPECT_FALSE(zones_parse("timezones: /* @__PURE__ */ JSON.parse(\"{\\\"a\\\":", &z, &error));
}

TEST(InfoSources, NotesFile) {
    InfoNotes n;
    std::string error;
    ASSERT_TRUE(
        notes_parse("# comment\n\nKosovo | First.\r\nKosovo|Second.\nN. Cyprus | x\n", &n, &error));
    EXPECT_EQ(n["Kosovo"], (std::vector<std::string>{"First.", "Second."}));
    EXPECT_EQ(n["N. Cyprus"], std::vector<std::string>{"x"});
    EXPECT_FALSE(notes_parse("Kosovo | a\nno bar here\n", &n, &error));
    EXPECT_EQ(error, "line 2: expected NAME | text");
}

TEST(InfoSources, OutlineAreasAgreeWithTheFacts) {
    // The areas of the regions the facts do not cover are measured this way: on countries
    // the facts do cover, the measure must come close to the recorded area.
    const std::string modules = std::string(BELVU_SOURCE_DIR) + "/node_modules";
    std::string text, error;
    ASSERT_TRUE(read_whole_file(modules + "/world-atlas/countries-50m.json", &text));
    Atlas atlas;
    ASSERT_TRUE(atlas_parse(text, &atlas, &error)) << error;
    ASSERT_TRUE(read_whole_file(modules + "/world-countries/countries.json", &text));
    std::vector<CountryFacts> facts;
    ASSERT_TRUE(facts_parse(text, &facts, &error)) << error;
    int compared = 0;
    for (const char* code : {"756", "068", "348", "152", "276", "032"}) {
        auto f = std::find_if(facts.begin(), facts.end(),
                              [&](const CountryFacts& c) { return c.ccn3 == code; });
        auto a = std::find_if(atlas.countries.begin(), atlas.countries.end(),
                              [&](const AtlasCountry& c) { return c.id == code; });
        ASSERT_TRUE(f != facts.end() && a != atlas.countries.end()) << code;
        EXPECT_NEAR(outline_area_km2(atlas, *a), f->area_km2, f->area_km2 * 0.04) << f->common;
        const GeoPoint c = outline_centre(atlas, *a);
        EXPECT_NEAR(c.lat, f->lat, 8) << f->common;
        ++compared;
    }
    EXPECT_EQ(compared, 6);
}
