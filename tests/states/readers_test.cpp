// The two readers on small hand-made sources.
#include "states/states.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef BELVU_STATES_NETCDF
#include <netcdf.h>
#endif

namespace fs = std::filesystem;

namespace {

// Empties the directory first, so leftovers of an earlier run can't affect a test. Tests need
// different names: a second call with the same name deletes what the first one wrote.
fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("belvu-states-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The temporary stream closes at the end of the statement, so the text is in the file before a
// reader opens it. An existing file is replaced, which the failure tests use to swap contents.
void write(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

// Texas and Oklahoma as two unit squares sharing arc 0 (x = 1 from y 0 to 1), quantised with
// a transform, plus Puerto Rico, which the map has as a country of its own.
const char* TOPO = R"({"type":"Topology",
 "transform":{"scale":[0.5,0.25],"translate":[-100,30]},
 "arcs":[[[2,0],[0,4]],
         [[2,4],[-2,0],[0,-4],[2,0]],
         [[2,0],[2,0],[0,4],[-2,0]],
         [[40,0],[1,0],[0,1],[-1,0],[0,-1]]],
 "objects":{"states":{"type":"GeometryCollection","geometries":[
   {"type":"Polygon","id":"48","properties":{"name":"Texas"},"arcs":[[0,1]]},
   {"type":"MultiPolygon","id":"40","properties":{"name":"Oklahoma"},"arcs":[[[2,-1]]]},
   {"type":"Polygon","id":"72","properties":{"name":"Puerto Rico"},"arcs":[[3]]}]}}})";

TEST(StatesTopojson, ReadsStatesWithTheirSharedArc) {
    fs::path dir = scratch("topo");
    write(dir / "states.json", TOPO);
    StateTopology topo;
    std::string error;
    ASSERT_TRUE(states_load_topology((dir / "states.json").string(), &topo, &error)) << error;
    // Three geometries go in; Puerto Rico is left out.
    ASSERT_EQ(topo.states.size(), 2u);
    // The numeric ids "48" and "40" come out as letter codes.
    EXPECT_EQ(topo.states[0].code, "TX");
    EXPECT_EQ(topo.states[1].code, "OK");
    EXPECT_EQ(topo.states[1].name, "Oklahoma");
    EXPECT_EQ(topo.states[0].polygons[0][0], (std::vector<int>{0, 1}));
    // A negative reference means the arc ~ref walked backwards, so -1 is arc 0 reversed. Arc 2
    // runs from the foot of the shared border round to its top, and arc 0 reversed leads back
    // down.
    EXPECT_EQ(topo.states[1].polygons[0][0], (std::vector<int>{2, -1}));
    // Puerto Rico's arc stays in the table though its state is dropped, so the table still has all
    // four.
    ASSERT_EQ(topo.arcs.size(), 4u);
    // Points are steps from the one before, then scaled and shifted. [2,0] gives 2 * 0.5 - 100 =
    // -99 and 0 * 0.25 + 30 = 30; adding [0,4] gives (2,4), which is (-99, 31).
    EXPECT_EQ(topo.arcs[0], (std::vector<StatePoint>{{-99, 30}, {-99, 31}}));

    std::vector<StateShape> states;
    ASSERT_TRUE(states_load((dir / "states.json").string(), &states, &error)) << error;
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].country_iso2, "US");
    ASSERT_EQ(states[0].polygons.size(), 1u);
    const StateRing& tx = states[0].polygons[0][0];
    // Arc 0 has two points and arc 1 has four; their junction at (-99, 31) is kept once, giving
    // five.
    EXPECT_EQ(tx.size(), 5u); // four corners, closed, the arcs' common ends not doubled
    EXPECT_EQ(tx.front(), tx.back());
    EXPECT_GT(ring_area2(tx), 0);
    // Texas spans -100..-99 and Oklahoma -99..-98, so these probes sit mid-square on either side
    // of the shared arc.
    EXPECT_TRUE(state_contains(states[0], -99.5, 30.5));
    EXPECT_FALSE(state_contains(states[0], -98.5, 30.5));
    EXPECT_TRUE(state_contains(states[1], -98.5, 30.5));
    StateBox b = state_box(states[1]);
    EXPECT_DOUBLE_EQ(b.west, -99);
    EXPECT_DOUBLE_EQ(b.east, -98);
    EXPECT_DOUBLE_EQ(b.north, 31);
}

TEST(StatesTopojson, BadSourcesFailNamingTheFile) {
    fs::path dir = scratch("topo-bad");
    std::string good = TOPO;
    // Returns a copy of the good source with the first match of `from` replaced. `from` must occur
    // in TOPO, as replace throws out_of_range when find returns npos.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Apart from the first, each case breaks one thing in a good source. The arc table has indices
    // 0 to 3, so 7 is past its end, and -9 means arc 8 reversed, past it too.
    const std::pair<const char*, std::string> cases[] = {
        {"not json", "{\"arcs\": ["},
        {"no states", with("\"states\":{", "\"counties\":{")},
        {"arc out of range", with("[[0,1]]", "[[0,7]]")},
        {"reversed arc out of range", with("[[0,1]]", "[[0,-9]]")},
        {"unknown id", with("\"id\":\"48\"", "\"id\":\"99\"")},
        {"bad transform", with("\"scale\":[0.5,0.25]", "\"scale\":[0.5]")},
        {"bad position", with("[[2,0],[0,4]]", "[[2,0],[\"x\",4]]")},
        {"not a polygon",
         with("\"type\":\"Polygon\",\"id\":\"48\"", "\"type\":\"Point\",\"id\":\"48\"")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        fs::path p = dir / "bad.json";
        write(p, text);
        // Starts with one state in the vector, so that finding it empty afterwards proves a failed
        // load clears its output.
        std::vector<StateShape> states = {StateShape{}};
        std::string error;
        EXPECT_FALSE(states_load(p.string(), &states, &error));
        EXPECT_TRUE(states.empty());
        EXPECT_NE(error.find(p.string()), std::string::npos) << error;
    }
    std::string error;
    std::vector<StateShape> states;
    EXPECT_FALSE(states_load((dir / "absent.json").string(), &states, &error));
    EXPECT_FALSE(states_load((dir / "states.shp").string(), &states, &error));
    StateTopology topo;
    // The DCW source is not a topology, so this has to fail whether or not it is installed.
    EXPECT_FALSE(states_load_topology(STATES_DCW_FILE, &topo, &error));
}

#ifdef BELVU_STATES_NETCDF

// One state variable pair as the DCW packs it.
void put_state(int nc, const std::string& var, const std::vector<std::pair<int, int>>& pts,
               double lon_min, double lat_min, double scale) {
    int dim = 0, vx = 0, vy = 0;
    // Longitude and latitude share this one dimension, which keeps their lengths equal.
    ASSERT_EQ(nc_def_dim(nc, (var + "_length").c_str(), pts.size(), &dim), NC_NOERR);
    ASSERT_EQ(nc_def_var(nc, (var + "_lon").c_str(), NC_USHORT, 1, &dim, &vx), NC_NOERR);
    ASSERT_EQ(nc_def_var(nc, (var + "_lat").c_str(), NC_USHORT, 1, &dim, &vy), NC_NOERR);
    // A stored value unpacks as min + raw / scale: with min 10 and scale 10, raw 100 is 20
    // degrees.
    nc_put_att_double(nc, vx, "min", NC_DOUBLE, 1, &lon_min);
    nc_put_att_double(nc, vx, "scale", NC_DOUBLE, 1, &scale);
    nc_put_att_double(nc, vy, "min", NC_DOUBLE, 1, &lat_min);
    nc_put_att_double(nc, vy, "scale", NC_DOUBLE, 1, &scale);
    std::vector<unsigned short> x, y;
    for (auto [a, b] : pts) {
        x.push_back(static_cast<unsigned short>(a));
        y.push_back(static_cast<unsigned short>(b));
    }
    // In a netCDF-4 file the library enters and leaves define mode by itself, so data can follow
    // definitions here and the next state can still add its own.
    ASSERT_EQ(nc_put_var_ushort(nc, vx, x.data()), NC_NOERR);
    ASSERT_EQ(nc_put_var_ushort(nc, vy, y.data()), NC_NOERR);
}

// Put in the longitude column to open a ring; the latitude beside it is a filler. It is the
// largest unsigned short, so raw coordinates must stay below it.
constexpr int START = 65535;

// AA: a square (one corner repeated) with a square hole, both clockwise; BB: a square across
// 180 degrees (0..360).
void write_dcw(const fs::path& dir, const std::string& names) {
    // The names list sits beside the .nc file, where the reader looks for it.
    write(dir / "dcw-states.txt", names);
    int nc = 0;
    ASSERT_EQ(nc_create((dir / "dcw.nc").c_str(), NC_NETCDF4 | NC_CLOBBER, &nc), NC_NOERR);
    // Unpacked, the square covers 10..20 by 20..30 degrees and the hole 14..16 by 24..26.
    put_state(nc, "XXAA",
              {{START, 0},
               {0, 0},
               {0, 100},
               {0, 100},
               {100, 100},
               {100, 0},
               {0, 0},
               {START, 0},
               {40, 40},
               {40, 60},
               {60, 60},
               {60, 40},
               {40, 40}},
              10, 20, 10);
    // Raw 0..100 from 175 reaches 185 degrees, past the antimeridian; latitudes run 60..65.
    put_state(nc, "XXBB", {{START, 0}, {0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}, 175, 60, 10);
    // Closing writes out what the library still buffers, so it must come before a test loads the
    // file.
    ASSERT_EQ(nc_close(nc), NC_NOERR);
}

TEST(StatesDcw, ReadsRingsNamesHolesAndTheCutAtTheAntimeridian) {
    fs::path dir = scratch("dcw");
    // The literal breaks after \xA9 because "b", "e" and "c" are hex digits and would join the
    // escape.
    write_dcw(dir, "# comment\nXX AA Qu\xC3\xA9"
                   "bec (Quebec City)\nXX BB Beta\n");
    std::vector<StateShape> states;
    std::string error;
    ASSERT_TRUE(states_load((dir / "dcw.nc").string(), &states, &error)) << error;
    ASSERT_EQ(states.size(), 2u);
    const StateShape& a = states[0];
    EXPECT_EQ(a.country_iso2, "XX");
    EXPECT_EQ(a.code, "AA");
    EXPECT_EQ(a.name, "Quebec");
    // The part in parentheses becomes the second name, and the accent is dropped from the first.
    EXPECT_EQ(a.alt_name, "Quebec City");
    ASSERT_EQ(a.polygons.size(), 1u);
    ASSERT_EQ(a.polygons[0].size(), 2u);  // the inner ring is a hole
    // The outer ring was stored with six points, so ten in total also shows that the repeated
    // corner was removed.
    EXPECT_EQ(state_point_count(a), 10u); // two closed rings of four corners
    StateBox box = state_box(a);
    EXPECT_DOUBLE_EQ(box.west, 10);
    EXPECT_DOUBLE_EQ(box.east, 20);
    EXPECT_DOUBLE_EQ(box.south, 20);
    EXPECT_DOUBLE_EQ(box.north, 30);
    EXPECT_TRUE(state_contains(a, 11, 21));
    EXPECT_FALSE(state_contains(a, 15, 25));

    const StateShape& b = states[1];
    EXPECT_EQ(b.alt_name, "");
    EXPECT_EQ(b.polygons.size(), 2u); // 175..185 becomes 175..180 and -180..-175
    EXPECT_TRUE(state_contains(b, 177, 62));
    EXPECT_TRUE(state_contains(b, -177, 62));
    StateBox bb = state_box(b);
    // The pieces touch both ends of the range, so the box spans all longitudes rather than
    // wrapping from 175 to -175.
    EXPECT_DOUBLE_EQ(bb.west, -180);
    EXPECT_DOUBLE_EQ(bb.east, 180);
}

TEST(StatesDcw, MissingStateOrNamesFailNamingWhatIsMissing) {
    fs::path dir = scratch("dcw-bad");
    // CC is listed but has no variables in the file. AA can be read, yet the load as a whole must
    // fail and leave no states.
    write_dcw(dir, "XX AA Alpha\nXX CC Gamma\n");
    std::vector<StateShape> states;
    std::string error;
    EXPECT_FALSE(states_load((dir / "dcw.nc").string(), &states, &error));
    EXPECT_TRUE(states.empty());
    EXPECT_NE(error.find("XXCC_lon"), std::string::npos) << error;

    // The line has a code but no name; the error has to give the file and the line number.
    write(dir / "dcw-states.txt", "XX AA\n");
    EXPECT_FALSE(states_load((dir / "dcw.nc").string(), &states, &error));
    EXPECT_NE(error.find("dcw-states.txt:1"), std::string::npos) << error;

    fs::remove(dir / "dcw-states.txt");
    EXPECT_FALSE(states_load((dir / "dcw.nc").string(), &states, &error));
    EXPECT_NE(error.find("dcw-states.txt"), std::string::npos) << error;

    // Restores a good names list, so the unreadable .nc file is what fails next.
    write(dir / "dcw-states.txt", "XX AA Alpha\n");
    write(dir / "dcw.nc", "not netcdf");
    EXPECT_FALSE(states_load((dir / "dcw.nc").string(), &states, &error));
    EXPECT_NE(error.find("dcw.nc"), std::string::npos) << error;
}

#else

// Keeps the test's name in builds without netCDF, so it is reported as skipped instead of
// vanishing.
TEST(StatesDcw, ReadsRingsNamesHolesAndTheCutAtTheAntimeridian) {
    GTEST_SKIP() << "built without netCDF";
}

#endif

} // namespace
