// belvu end to end: start-up, the first pass, the loop's keys and time-outs, and shut-down.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "belvu_run.h"

namespace {

bool any_contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

TEST(AppStart, FirstPassShowsTitleThenGlobe) {
    const std::string dir = run_folder("first-pass");
    const BelvuRun run = run_belvu(dir, {"shot start0.png", "wait 21", "shot globe.png"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(any_contains(feature_lines(run), "version")) << run.err;
    const std::vector<std::string> status = status_lines(run);
    ASSERT_FALSE(status.empty());
    EXPECT_NE(status.back().find("Altitude 10000 Km"), std::string::npos) << status.back();
}

// The clock times the status line showed, each change once.
std::vector<std::string> shown_times(const BelvuRun& run) {
    std::vector<std::string> times;
    for (const std::string& s : status_lines(run)) {
        const size_t at = s.find("Time ");
        if (at == std::string::npos) continue;
        const std::string t = s.substr(at + 5, 5);
        if (times.empty() || times.back() != t) times.push_back(t);
    }
    return times;
}

TEST(AppStart, EscapeEndsCleanlyWithTheSignOff) {
    const std::string dir = run_folder("escape");
    const BelvuRun run = run_belvu(dir, {"key Escape"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.out.rfind("Thank you for travelling with Belvu", 0), 0u) << run.out;
    // Every line of the file, line ends and all, and nothing else.
    const std::vector<uint8_t> signoff = file_bytes(dir + "/signoff.txt");
    EXPECT_EQ(run.out, std::string(signoff.begin(), signoff.end()));
    EXPECT_EQ(run.err, "");
}

TEST(AppStart, MissingSignOffPrintsNothing) {
    const std::string dir = run_folder("no-signoff");
    std::filesystem::remove(dir + "/signoff.txt");
    const BelvuRun run = run_belvu(dir, {"key Escape"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
}

TEST(AppStart, SignOffLinesAreCopiedWithoutLosingCharacters) {
    const std::string dir = run_folder("signoff-lines");
    // A last line without a line end, a DOS line end, an empty line and one longer than a read.
    const std::string long_line(100, 'x');
    const std::string text = "first\r\n\nsecond\n" + long_line + "\nlast";
    file_write(dir + "/signoff.txt", std::vector<uint8_t>(text.begin(), text.end()));
    const BelvuRun run = run_belvu(dir, {"key Escape"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "first\n\nsecond\n" + long_line.substr(0, 79) + "\n" + long_line.substr(79) +
                           "\nlast\n");
}

TEST(AppStart, WithoutMouseTheKeyboardRunsAndTheInfoRecordIsPrinted) {
    const std::string dir = run_folder("no-mouse");
    const BelvuRun run = run_belvu(dir, {"key PgDn", "key Escape"}, "--no-mouse");
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "*Info *: Mouse Not Found, 0, ID 992\n");
    // The key still moved the eye down from 10000 km.
    EXPECT_NE(status_lines(run).back().find("Altitude 7500 Km"), std::string::npos)
        << status_lines(run).back();
}

TEST(AppStart, WithoutVgaNothingIsDrawnAndTheRecordIsPrinted) {
    const std::string dir = run_folder("no-vga");
    BelvuRun run = run_belvu(dir, {}, "--no-vga");
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "*Error*: VGA Graphics Not Ready, 0, ID 161\n");
    EXPECT_TRUE(run.text_log.empty());
    run = run_belvu(dir, {}, "--no-vga --no-mouse");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "*Error*: VGA Graphics Not Ready, 0, ID 161\n"
                       "*Info *: Mouse Not Found, 0, ID 992\n");
}

TEST(AppStart, MissingMapDataEndsWithItsRecord) {
    const std::string dir = run_folder("no-map", false);
    const BelvuRun run = run_belvu(dir, {"key Escape"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "*Error*: File Not Found, 0, ID 237\n");
}

TEST(AppLoop, NavigationKeysMoveTheEye) {
    const std::string dir = run_folder("navigation");
    const BelvuRun run = run_belvu(dir, {"key PgDn", "key PgDn", "key PgUp", "key Up", "key Left"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    std::vector<std::string> altitudes;
    for (const std::string& s : status_lines(run)) {
        const std::string a = s.substr(s.find("Altitude"));
        if (altitudes.empty() || altitudes.back() != a) altitudes.push_back(a);
    }
    const std::vector<std::string> expected = {"Altitude 10000 Km", "Altitude 7500 Km",
                                               "Altitude 5000 Km", "Altitude 7500 Km"};
    EXPECT_EQ(altitudes, expected);
}

TEST(AppLoop, F9StopsTheClockAndF8ResetsIt) {
    const std::string dir = run_folder("clock-keys");
    const BelvuRun run = run_belvu(dir, {"key F9", "wait 150", "key F8", "wait 1"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    // Stopped: the minutes that passed were never shown; then real time again.
    const std::vector<std::string> expected = {"12:00", "12:02"};
    EXPECT_EQ(shown_times(run), expected);
}

TEST(AppLoop, RunningClockRefreshesTheStatusLine) {
    const std::string dir = run_folder("clock-runs");
    const BelvuRun run = run_belvu(dir, {"wait 150"});
    EXPECT_EQ(run.exit_code, 0);
    const std::vector<std::string> expected = {"12:00", "12:01", "12:02"};
    EXPECT_EQ(shown_times(run), expected);
}

TEST(AppLoop, GreyPlusAndMinusShiftTheClock) {
    const std::string dir = run_folder("clock-shift");
    const BelvuRun run = run_belvu(dir, {"key KPPlus", "key KPPlus", "key KPMinus", "wait 1"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(status_lines(run).back().find("Sim Time 12:05"), std::string::npos)
        << status_lines(run).back();
}

TEST(AppLoop, ClickOnTheGlobeFillsTheFeatureLine) {
    const std::string dir = run_folder("click");
    const BelvuRun run = run_belvu(dir, {"key F7", "click 370 200", "shot click.png"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    const std::vector<std::string> lines = feature_lines(run);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Westland"), std::string::npos) << lines.back();
}

} // namespace
