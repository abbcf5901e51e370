// The installed sources themselves; skipped with a message when one is not installed.
#include "states/states.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

// Returns the first match, or nullptr when there is none. The pointer refers into `states`, so it
// holds until that vector changes or is destroyed.
const StateShape* find(const std::vector<StateShape>& states, const std::string& iso2,
                       const std::string& code) {
    for (const StateShape& s : states)
        if (s.country_iso2 == iso2 && s.code == code) return &s;
    return nullptr;
}

// Closed rings in -180..180, within the country's box, names in printable ASCII.
void expect_sound(const std::vector<StateShape>& states) {
    // west, south, east, north; a box that wraps has east < west
    const std::map<std::string, StateBox> country = {
        {"AR", {-74, -56, -53, -21}}, {"AU", {112, -56, 160, -9}}, {"BR", {-75, -34, -28, 6}},
        {"CA", {-142, 41, -52, 84}},  {"CN", {73, 3, 135, 54}},    {"IN", {68, 6, 98, 36}},
        {"RU", {19, 41, -169, 82}},   {"US", {172, 18, -66, 72}},
    };
    for (const StateShape& s : states) {
        SCOPED_TRACE(s.country_iso2 + " " + s.code);
        ASSERT_FALSE(s.polygons.empty());
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned they fail the second. Leftover UTF-8 is caught either way.
        for (char c : s.name) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << s.name;
        auto box = country.find(s.country_iso2);
        // A country outside the table fails here, before the end iterator could be dereferenced.
        ASSERT_NE(box, country.end());
        const StateBox& c = box->second;
        for (const StatePolygon& p : s.polygons)
            for (const StateRing& r : p) {
                ASSERT_GE(r.size(), 4u);
                EXPECT_EQ(r.front(), r.back());
                for (const StatePoint& q : r) {
                    ASSERT_TRUE(q.second >= c.south && q.second <= c.north) << q.second;
                    // A wrapping box accepts either side of the antimeridian. For RU, 177 passes
                    // as >= 19 and -175 as <= -169, while -100 fails both.
                    bool lon_ok = c.west < c.east ? q.first >= c.west && q.first <= c.east
                                                  : q.first >= c.west || q.first <= c.east;
                    // Fatal, so the first stray point ends the whole check and later states are
                    // not looked at in that run.
                    ASSERT_TRUE(lon_ok && q.first >= -180 && q.first <= 180) << q.first;
                }
            }
    }
}

// A point in degrees that the given state must hold. The neighbour in not_in is looked up under
// the same iso2.
struct Probe {
    const char* iso2;
    const char* code;
    double lon, lat;
    const char* not_in; // a neighbour that must not hold the point, or ""
};

void expect_probes(const std::vector<StateShape>& states, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::string(p.iso2) + " " + p.code);
        const StateShape* s = find(states, p.iso2, p.code);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(state_contains(*s, p.lon, p.lat));
        // Tests the first character, so "" means no neighbour; the pointer itself must not be
        // null.
        if (*p.not_in) {
            const StateShape* other = find(states, p.iso2, p.not_in);
            // Without this a mistyped neighbour code would be dereferenced as null.
            ASSERT_NE(other, nullptr);
            EXPECT_FALSE(state_contains(*other, p.lon, p.lat)) << p.not_in;
        }
    }
}

TEST(StatesUsAtlas, FiftyStatesAndDcWithSharedBorders) {
    std::string path = states_us_atlas_file(BELVU_SOURCE_DIR);
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " not installed (npm ci)";
    StateTopology topo;
    std::string error;
    // The topology is loaded by itself and the shapes built from it afterwards, because the arc
    // references are needed again for the border count below.
    ASSERT_TRUE(states_load_topology(path, &topo, &error)) << error;
    std::vector<StateShape> states = states_from_topology(topo);
    ASSERT_EQ(states.size(), 51u);
    std::set<std::string> codes;
    for (const StateShape& s : states) codes.insert(s.code);
    // As many distinct codes as states, so no code occurs twice.
    EXPECT_EQ(codes.size(), 51u);
    EXPECT_EQ(find(states, "US", "DC")->name, "District of Columbia");
    expect_sound(states);
    expect_probes(states, {{"US", "TX", -99, 31, "OK"},
                           {"US", "CO", -105, 39, "WY"},
                           {"US", "AK", -150, 64, ""},
                           {"US", "HI", -155.5, 19.6, ""}});
    // Neighbours share arcs: an arc used by two states, once each way, is a border.
    std::map<int, int> uses;
    // A reversed reference is folded onto its arc, ~(-1) being 0, so both directions add to one
    // count.
    for (const StateTopology::State& s : topo.states)
        for (const auto& poly : s.polygons)
            for (const auto& ring : poly)
                for (int ref : ring) ++uses[ref < 0 ? ~ref : ref];
    size_t shared = 0;
    // The comparison adds 1 for an arc used exactly twice and 0 otherwise; an arc used once, such
    // as a coast, does not count. If neighbours had separate copies of their borders, the total
    // would stay near zero.
    for (const auto& [arc, n] : uses) shared += n == 2;
    EXPECT_GT(shared, 100u);
}

TEST(StatesDcwSource, EightFederationsStateByState) {
    if (!std::filesystem::exists(STATES_DCW_FILE))
        GTEST_SKIP() << STATES_DCW_FILE << " not installed (apt-get install gmt-dcw)";
#ifndef BELVU_STATES_NETCDF
    // The skip returns from the test, so the code below is still compiled in this build but does
    // not run.
    GTEST_SKIP() << "built without netCDF";
#endif
    std::vector<StateShape> states;
    std::string error;
    ASSERT_TRUE(states_load(STATES_DCW_FILE, &states, &error)) << error;
    std::map<std::string, int> per_country;
    // A missing key starts at 0, so this counts states by country.
    for (const StateShape& s : states) ++per_country[s.country_iso2];
    const std::map<std::string, int> want = {{"AR", 24}, {"AU", 8},  {"BR", 27}, {"CA", 13},
                                             {"CN", 34}, {"IN", 35}, {"RU", 83}, {"US", 51}};
    // Comparing whole maps also catches a country that should not be there, not just a wrong
    // count.
    EXPECT_EQ(per_country, want);
    expect_sound(states);
    // For an enclave the neighbour is the state around it: if the hole were lost, the ACT point
    // would lie in NSW as well. CHU is probed at 177 and -175 because the cut splits it, and AK at
    // 173.2, on the far side of the antimeridian from its mainland.
    expect_probes(states, {
                              {"US", "TX", -99, 31, "OK"},
                              {"AU", "NSW", 147, -33, "VIC"},
                              {"CA", "ON", -85, 50, "MB"},
                              // enclaves: holes in the state around them
                              {"AU", "ACT", 149.13, -35.28, "NSW"},
                              {"RU", "MOW", 37.62, 55.75, "MOS"},
                              {"BR", "DF", -47.9, -15.8, "GO"},
                              // both sides of the antimeridian
                              {"RU", "CHU", 177, 65, ""},
                              {"RU", "CHU", -175, 66, ""},
                              {"US", "AK", 173.2, 52.9, ""},
                              {"CN", "BJ", 116.4, 39.9, "HE"},
                              {"IN", "MH", 75, 19, "GJ"},
                              {"AR", "C", -58.45, -34.6, "B"},
                          });
    // The name must arrive with its accent already dropped, as expect_sound requires of names in
    // general.
    EXPECT_EQ(find(states, "BR", "SP")->name, "Sao Paulo");
    EXPECT_EQ(find(states, "CN", "HK")->alt_name, "Hong Kong");
}

} // namespace
