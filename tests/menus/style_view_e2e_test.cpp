// The Style and View menus end to end: what a click names, the units, and the picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "menu_script.h"

namespace {

// Style: rows, label lengths and choice widths.
constexpr int IDENT = 0, GRID = 1, UNITS = 3, MAP_STYLE = 4, SPLIT = 5, STYLE_ROWS = 6;
constexpr int IDENT_LABEL = 6, IDENT_WIDTH = 11, GRID_LABEL = 13, GRID_WIDTH = 4;
constexpr int UNITS_LABEL = 7, UNITS_WIDTH = 10, SPLIT_LABEL = 13, SPLIT_WIDTH = 4;

// View.
constexpr int ELEVATION = 0, AZIMUTH = 1, TILT = 2, ZOOM = 3, VIEW_ROWS = 4;
constexpr int DEGREE_LABEL = 9, ZOOM_LABEL = 7, ZOOM_WIDTH = 5;

std::vector<std::string> repeat(int n, const std::string& line) {
    return std::vector<std::string>(static_cast<size_t>(n), line);
}

std::vector<std::string> script(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> s = {"wait 21"}; // past the title picture
    for (const auto& p : parts) s.insert(s.end(), p.begin(), p.end());
    return s;
}

// Shots that must all differ from each other.
void expect_all_different(const std::string& dir, const std::vector<std::string>& shots) {
    for (size_t i = 0; i < shots.size(); ++i)
        for (size_t j = i + 1; j < shots.size(); ++j)
            EXPECT_FALSE(same_picture(dir + "/" + shots[i], dir + "/" + shots[j]))
                << shots[i] << " and " << shots[j] << " are the same picture";
}

TEST(StyleMenu, EachIdentModeChangesWhatTheNextClickNames) {
    // Three places of the fixture map: inside Westland on its capital, on Big City in
    // Eastland, and on the Long River. The mode opens at "Anything"; each step moves it on.
    const std::vector<std::string> points = {"click 340 168", "click 463 188", "click 485 226"};
    struct Case {
        int steps;
        const char* mode;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {1, "Lat Lon", {"Latitude, Longitude", "Latitude, Longitude", "Latitude, Longitude"}},
        {2, "Political", {"Country: Westland", "Country: Eastland", "Country: Eastland"}},
        {3, "Areas", {"Country: Westland", "Metro: Big City", "Country: Eastland"}},
        {4, "Areas+Lines", {"Country: Westland", "Metro: Big City", "River: Long River"}},
        {0, "Anything", {"Capital: Westport", "City: Big City", "River: Long River"}},
    };
    const std::string dir = run_folder("style-ident");
    for (const Case& c : cases) {
        std::vector<std::string> s = {open_menu("Style")};
        for (int i = 0; i < c.steps; ++i) s.push_back(step_on(IDENT, IDENT_LABEL, IDENT_WIDTH));
        s.push_back(press_ok(STYLE_ROWS));
        for (const std::string& p : points) s.insert(s.end(), {p, "wait 1"});
        const BelvuRun run = run_belvu(dir, script({s}));
        ASSERT_EQ(run.exit_code, 0) << run.out;
        std::vector<std::string> lines = feature_lines(run);
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        ASSERT_GE(lines.size(), 3u) << c.mode;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(lines[lines.size() - 3 + i].rfind(c.named[i], 0), 0u)
                << c.mode << ": " << lines[lines.size() - 3 + i];
    }
}

TEST(StyleMenu, UnitsChangeTheStatusLineAndTheDistances) {
    const std::string dir = run_folder("style-units");
    struct Case {
        int steps;
        const char *altitude, *suffix;
    };
    for (const Case& c : {Case{1, "Altitude 6214 Mi", " Mi"}, Case{2, "Altitude 5400 Nm", " Nm"},
                          Case{3, "Altitude 10000 Km", " Km"}}) {
        const BelvuRun run =
            run_belvu(dir, script({{open_menu("Style")},
                                   repeat(c.steps, step_on(UNITS, UNITS_LABEL, UNITS_WIDTH)),
                                   {press_ok(STYLE_ROWS), "wait 1", "click 340 168", "wait 1",
                                    "click 463 188", "wait 1"}}));
        ASSERT_EQ(run.exit_code, 0) << run.out;
        const std::vector<std::string> status = status_lines(run);
        ASSERT_FALSE(status.empty());
        EXPECT_NE(status.back().find(c.altitude), std::string::npos) << status.back();
        // The second click names the distance from the first.
        const std::string line = feature_lines(run).back();
        EXPECT_NE(line.find(c.suffix), std::string::npos) << line;
    }
}

TEST(StyleMenu, GridIncrementsDrawTheirOwnGrid) {
    // From 10 degrees, seven steps visit 12, 15, 2, 3, 5, 7.5 and 10 again. The finest
    // spacings are drawn only near the ground (2 degrees up to 1500 km, 5 up to 5000 km),
    // the coarsest need a view wide enough to hold more than one line.
    const std::vector<std::string> names = {"12", "15", "2", "3", "5", "7.5", "10"};
    const auto grids = [&](const std::string& dir, const std::string& altitude) {
        std::vector<std::string> s = {"wait 21",          open_menu("Move"), click_box(2, 10),
                                      "type " + altitude, "key Enter",       press_ok(6)};
        for (const std::string& n : names)
            s.insert(s.end(), {open_menu("Style"), step_on(GRID, GRID_LABEL, GRID_WIDTH),
                               press_ok(STYLE_ROWS), "wait 1", "shot grid" + n + ".png"});
        const BelvuRun run = run_belvu(dir, s);
        EXPECT_EQ(run.exit_code, 0) << run.out;
    };
    const std::string high = run_folder("style-grid-high");
    grids(high, "10000");
    expect_all_different(high, {"grid7.5.png", "grid10.png", "grid12.png", "grid15.png"});
    const std::string low = run_folder("style-grid-low");
    grids(low, "1000");
    expect_all_different(low, {"grid2.png", "grid3.png", "grid5.png", "grid15.png"});
}

TEST(StyleMenu, MapStyleAndSplitChangeThePicture) {
    // The shipped map over North America, where countries have states: the fixture has no
    // land forms to tell Physical from Political. The click picks the country "One" splits.
    const std::string dir = shipped_folder("style-map");
    if (dir.empty()) GTEST_SKIP() << "the map data has not been built";
    std::vector<std::string> s = {"wait 21",       open_menu("Move"), click_box(0, 10),
                                  "type 40",       "key Enter",       click_box(1, 10),
                                  "type -100",     "key Enter",       press_ok(6),
                                  "click 320 254", "wait 1",          "shot political.png"};
    // The style opens at Political and steps to Polit Plus, Physical and Political again.
    for (const char* name : {"politplus", "physical", "political-again"})
        s.insert(s.end(), {open_menu("Style"), step_on(MAP_STYLE, UNITS_LABEL, UNITS_WIDTH),
                           press_ok(STYLE_ROWS), "wait 1", "shot " + std::string(name) + ".png"});
    for (const char* name : {"split-one", "split-all"})
        s.insert(s.end(), {open_menu("Style"), step_on(SPLIT, SPLIT_LABEL, SPLIT_WIDTH),
                           press_ok(STYLE_ROWS), "wait 1", "shot " + std::string(name) + ".png"});
    const BelvuRun run = run_belvu(dir, s);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    expect_all_different(
        dir, {"political.png", "politplus.png", "physical.png", "split-one.png", "split-all.png"});
}

// The values the View menu shows for a row at its last opening.
std::string view_value(const BelvuRun& run, int row) {
    const std::vector<std::string> t = row_texts(run, row, value_x(DEGREE_LABEL) + 8);
    return t.empty() ? "" : t.back();
}

TEST(ViewMenu, ElevationIsKeptTo90AndAzimuthShowsAsAWholeTurn) {
    // 250 km up; the camera itself keeps the view centre inside the globe's outline, so an
    // elevation of 90 comes back as that limit. 120 is taken as 90, not wrapped to a low angle.
    const std::string dir = run_folder("view-limits");
    const auto elevation = [&](const std::string& typed, const std::string& shot) {
        const BelvuRun run = run_belvu(
            dir, script({{open_menu("Move"), click_box(2, 10), "type 250", "key Enter", press_ok(6),
                          open_menu("View"), click_box(ELEVATION, DEGREE_LABEL), "type " + typed,
                          "key Enter", click_box(AZIMUTH, DEGREE_LABEL), "type -90", "key Enter",
                          click_box(TILT, DEGREE_LABEL), "type -200", "key Enter",
                          press_ok(VIEW_ROWS), "wait 1", "shot " + shot, open_menu("View")}}));
        EXPECT_EQ(run.exit_code, 0) << run.out;
        EXPECT_EQ(view_value(run, AZIMUTH), "270^ ");
        EXPECT_EQ(view_value(run, TILT), "-180^ ");
        return view_value(run, ELEVATION);
    };
    const std::string limit = elevation("90", "up90.png");
    EXPECT_EQ(elevation("120", "up120.png"), limit);
    EXPECT_TRUE(same_picture(dir + "/up90.png", dir + "/up120.png"));
    EXPECT_EQ(elevation("30", "up30.png"), "30^ ");
    EXPECT_NE(limit, "30^ ");
    EXPECT_FALSE(same_picture(dir + "/up90.png", dir + "/up30.png"));
}

TEST(ViewMenu, TiltAndEachLensChangeThePicture) {
    const std::string dir = run_folder("view-picture");
    std::vector<std::string> s = {"wait 21", "shot lens28.png"};
    std::vector<std::string> shots = {"lens28.png"};
    // From 28 mm the lens steps to 35, 50 and round to 21.
    for (const char* lens : {"lens35.png", "lens50.png", "lens21.png"}) {
        shots.push_back(lens);
        s.insert(s.end(), {open_menu("View"), step_on(ZOOM, ZOOM_LABEL, ZOOM_WIDTH),
                           press_ok(VIEW_ROWS), "wait 1", std::string("shot ") + lens});
    }
    shots.push_back("tilt30.png");
    s.insert(s.end(), {open_menu("View"), click_box(TILT, DEGREE_LABEL), "type 30", "key Enter",
                       press_ok(VIEW_ROWS), "wait 1", "shot tilt30.png"});
    const BelvuRun run = run_belvu(dir, s);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    expect_all_different(dir, shots);
}

} // namespace
