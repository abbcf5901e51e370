// The Move menu end to end: the real program, driven by the mouse and the keys.
#include <gtest/gtest.h>

#include "menu_script.h"

namespace {

// Rows and label lengths of the Move menu.
constexpr int LAT = 0, LON = 1, ALT = 2, MOVE_WITH = 3, MOVE_ROWS = 6;
constexpr int NUMBER_LABEL = 10, MOVE_WITH_LABEL = 9;

std::vector<std::string> with_globe(std::vector<std::string> lines) {
    lines.insert(lines.begin(), "wait 21"); // past the title picture
    return lines;
}

std::string last_status(const BelvuRun& run) {
    const std::vector<std::string> s = status_lines(run);
    return s.empty() ? "" : s.back();
}

std::string last_feature(const BelvuRun& run) {
    const std::vector<std::string> f = feature_lines(run);
    return f.empty() ? "" : f.back();
}

TEST(MoveMenu, LongitudeBeyond180IsTheAntimeridianAndLatitudeStopsAtThePole) {
    const std::string dir = run_folder("move-limits");
    const BelvuRun run =
        run_belvu(dir, with_globe({open_menu("Move"), click_box(LON, NUMBER_LABEL), "type 200",
                                   "key Enter", press_ok(MOVE_ROWS), "click 320 254",
                                   open_menu("Move"), click_box(LAT, NUMBER_LABEL), "type 100",
                                   "key Enter", press_ok(MOVE_ROWS), open_menu("Move")}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    // The point under the middle of the screen lies on the 180th meridian.
    EXPECT_TRUE(contains(feature_lines(run), "0^00'N, 180^00'")) << last_feature(run);
    // Reopened, the menu shows the eye at the pole on that meridian.
    const std::vector<std::string> lat = row_texts(run, LAT, value_x(NUMBER_LABEL));
    const std::vector<std::string> lon = row_texts(run, LON, value_x(NUMBER_LABEL));
    ASSERT_FALSE(lat.empty());
    EXPECT_EQ(lat.back(), "90^N");
    EXPECT_TRUE(lon.back() == "180^W" || lon.back() == "180^E") << lon.back();
}

TEST(MoveMenu, AltitudeKeepsWithinItsLimitsInTheChosenUnits) {
    // Typed in kilometres: 50 is raised (the eye stops at 250 km), 20000 comes down to 15000.
    const std::string dir = run_folder("move-altitude");
    const BelvuRun low =
        run_belvu(dir, with_globe({open_menu("Move"), click_box(ALT, NUMBER_LABEL), "type 50",
                                   "key Enter", press_ok(MOVE_ROWS), "wait 1"}));
    EXPECT_NE(last_status(low).find("Altitude 250 Km"), std::string::npos) << last_status(low);
    const BelvuRun high =
        run_belvu(dir, with_globe({open_menu("Move"), click_box(ALT, NUMBER_LABEL), "type 20000",
                                   "key Enter", press_ok(MOVE_ROWS), "wait 1"}));
    EXPECT_NE(last_status(high).find("Altitude 15000 Km"), std::string::npos) << last_status(high);

    // In nautical miles the highest altitude is more than the 16-bit distance from the Earth's
    // centre can hold: it must still come out as the top of the range, not wrap to the bottom.
    const BelvuRun naut =
        run_belvu(dir, with_globe({open_menu("Style"), step_on(3, 7, 10), step_on(3, 7, 10),
                                   press_ok(6), open_menu("Move"), click_box(ALT, NUMBER_LABEL),
                                   "type 15000", "key Enter", press_ok(MOVE_ROWS), "wait 1"}));
    EXPECT_NE(last_status(naut).find("Altitude 8100 Nm"), std::string::npos) << last_status(naut);
    // The Move menu shows the altitude in the chosen units, with their suffix.
    EXPECT_TRUE(contains(row_texts(naut, ALT, value_x(NUMBER_LABEL)), "5400 Nm"));
}

TEST(MoveMenu, FranceFrom400Km) {
    const std::string dir = shipped_folder("move-france");
    if (dir.empty()) GTEST_SKIP() << "the map data has not been built";
    const BelvuRun run =
        run_belvu(dir, with_globe({open_menu("Move"), click_box(LAT, NUMBER_LABEL), "type 48",
                                   "key Enter", click_box(LON, NUMBER_LABEL), "type 2", "key Enter",
                                   click_box(ALT, NUMBER_LABEL), "type 400", "key Enter",
                                   press_ok(MOVE_ROWS), "wait 1", "click 320 254", "wait 1"}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(last_status(run).find("Altitude 400 Km"), std::string::npos) << last_status(run);
    EXPECT_EQ(last_feature(run).rfind("Country: France", 0), 0u) << last_feature(run);
}

TEST(MoveMenu, OrbitMovesTheEyeWithTheClock) {
    // Orbit from 30N 0E: ten minutes later the eye is somewhere else; with Earth it stays.
    const std::string dir = run_folder("move-orbit");
    const auto script = [](bool orbit) {
        std::vector<std::string> s = {open_menu("Move"), click_box(LAT, NUMBER_LABEL), "type 30",
                                      "key Enter"};
        if (orbit) s.push_back(step_on(MOVE_WITH, MOVE_WITH_LABEL, 5)); // Earth -> Orbit
        s.insert(s.end(), {press_ok(MOVE_ROWS), "wait 600", open_menu("Move")});
        return with_globe(s);
    };
    const BelvuRun orbit = run_belvu(dir, script(true));
    ASSERT_EQ(orbit.exit_code, 0) << orbit.out;
    EXPECT_TRUE(contains(row_texts(orbit, MOVE_WITH, value_x(MOVE_WITH_LABEL)), "Orbit"));
    const std::vector<std::string> lat = row_texts(orbit, LAT, value_x(NUMBER_LABEL));
    const std::vector<std::string> lon = row_texts(orbit, LON, value_x(NUMBER_LABEL));
    ASSERT_FALSE(lat.empty());
    EXPECT_NE(lat.back() + lon.back(), "30^N0^E") << "the eye did not move";

    const BelvuRun still = run_belvu(dir, script(false));
    EXPECT_EQ(row_texts(still, LAT, value_x(NUMBER_LABEL)).back(), "30^N");
    EXPECT_EQ(row_texts(still, LON, value_x(NUMBER_LABEL)).back(), "0^E");
}

} // namespace
