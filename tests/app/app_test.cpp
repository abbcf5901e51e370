// belvu end to end: start-up, the first pass, the loop's keys and time-outs, and shut-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "belvu_run.h"
#include "host/png.h"
#include "timekeeping/timekeeping.h"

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

namespace {

std::string last_altitude(const BelvuRun& run) {
    const std::vector<std::string> status = status_lines(run);
    if (status.empty()) return "";
    return status.back().substr(status.back().find("Altitude"));
}

// The distinct altitudes the status line showed, in order.
std::vector<std::string> shown_altitudes(const BelvuRun& run) {
    std::vector<std::string> altitudes;
    for (const std::string& s : status_lines(run)) {
        const std::string a = s.substr(s.find("Altitude"));
        if (altitudes.empty() || altitudes.back() != a) altitudes.push_back(a);
    }
    return altitudes;
}

void write_time_settings(const std::string& dir, int16_t idle_timeout) {
    TimeSettings t{};
    settings_defaults(t);
    t.idle_timeout = idle_timeout;
    uint8_t bytes[TIME_SETTINGS_FILE_SIZE];
    settings_encode(t, bytes);
    file_write(dir + "/custime.dat", std::vector<uint8_t>(bytes, bytes + sizeof bytes));
}

// A view saved by belvu itself at its normal end, after the given keys.
std::vector<uint8_t> view_after_keys(const std::string& name,
                                     const std::vector<std::string>& keys) {
    const std::string dir = run_folder(name);
    std::vector<std::string> script;
    for (const std::string& k : keys) script.push_back("key " + k);
    const BelvuRun run = run_belvu(dir, script);
    EXPECT_EQ(run.exit_code, 0) << run.out;
    return file_bytes(dir + "/last.stt");
}

TEST(AppViews, NormalEndSavesLastAndStartRestoresIt) {
    const std::vector<uint8_t> last = view_after_keys("save-last", {"PgDn"});
    ASSERT_EQ(last.size(), 358u);
    const uint8_t magic[4] = {0xD6, 0xC4, 0x33, 0x10};
    EXPECT_TRUE(std::equal(magic, magic + 4, last.begin()));
    EXPECT_TRUE(std::equal(magic, magic + 4, last.end() - 4));

    // As "start" it brings the eye back where it was; F5 goes back there again.
    const std::string dir = run_folder("restore-start");
    file_write(dir + "/start.stt", last);
    const BelvuRun run = run_belvu(dir, {"key PgUp", "key F5", "wait 1"});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    const std::vector<std::string> expected = {"Altitude 7500 Km", "Altitude 10000 Km",
                                               "Altitude 7500 Km"};
    EXPECT_EQ(shown_altitudes(run), expected);
}

TEST(AppViews, DamagedStartViewStopsTheProgram) {
    const std::string dir = run_folder("damaged-start");
    std::vector<uint8_t> bytes = view_after_keys("damaged-start-source", {});
    ASSERT_EQ(bytes.size(), 358u);
    bytes.pop_back(); // cut short before the trailing magic
    file_write(dir + "/start.stt", bytes);
    const BelvuRun run = run_belvu(dir, {"key Escape"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "*Error*: Garbage In File, 0, ID 906\n");
    // The loop never ran, and nothing overwrote "last".
    EXPECT_FALSE(std::filesystem::exists(dir + "/last.stt"));
    EXPECT_TRUE(status_lines(run).empty());
}

// A damaged start view with the clock stopped and its minutes far apart: the status-line
// test subtracts them and must not overflow (the sanitizer build stops on it).
TEST(AppViews, FarApartClockMinutesInAStartViewDoNotOverflow) {
    std::vector<uint8_t> bytes = view_after_keys("far-minutes-source", {});
    ASSERT_EQ(bytes.size(), 358u);
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    constexpr size_t clock_at = 104;
    put32(clock_at + 4, 0x80000010u);  // shown_minutes, far below
    put32(clock_at + 20, 0x7FFFFF00u); // sim_minutes, far above
    bytes[clock_at + 28] = 0;          // speed: stopped
    bytes[clock_at + 29] = 0;
    bytes[clock_at + 30] = 0; // in_sync: no
    bytes[clock_at + 31] = 0;
    const std::string dir = run_folder("far-minutes");
    file_write(dir + "/start.stt", bytes);
    const BelvuRun run = run_belvu(dir, {"wait 2", "key Escape"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
    EXPECT_FALSE(status_lines(run).empty());
}

// last.stt cannot be written at the end (a folder stands in its place): the old thing stays,
// a warning record says so instead of the sign-off, and nothing is left behind.
TEST(AppViews, AFailedSaveOfLastIsReportedAndLeavesNothingBehind) {
    const std::string dir = run_folder("last-blocked");
    std::filesystem::create_directory(dir + "/last.stt");
    const auto entries = [&] {
        std::vector<std::string> names;
        // The run's own files (script, output, text log) are the test harness's.
        const std::vector<std::string> harness = {"err.txt", "out.txt", "rc.txt", "run.script",
                                                  "text.log"};
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename();
            if (std::find(harness.begin(), harness.end(), name) == harness.end())
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = entries();
    const BelvuRun run = run_belvu(dir, {"key Escape"});
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "*Warn *: Could Not Write File, 0, ID 931\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/last.stt"));
    EXPECT_EQ(entries(), before) << "a temporary or a partial file was left";
}

// The demonstration view: the eye at 5000 km and the clock five minutes behind, so each
// restore shows 11:55 again.
class AppIdle : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test makes its own, so the tests may run side by side.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        demotmo_ = view_after_keys("source-" + test, {"PgDn", "PgDn", "KPMinus"});
    }
    std::string folder(const std::string& name, int16_t idle) {
        const std::string dir = run_folder(name);
        write_time_settings(dir, idle);
        file_write(dir + "/demotmo.stt", demotmo_);
        return dir;
    }
    std::vector<uint8_t> demotmo_;
};

TEST_F(AppIdle, TimeOutRestoresTheDemonstrationViewOncePerIdlePeriod) {
    const std::string dir = folder("idle", 300);
    // Idle 400 s, then 300 s more, then a key and 330 s: two restores, not three.
    const BelvuRun run = run_belvu(dir, {"wait 400", "wait 300", "key F7", "wait 330"});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    const std::vector<std::string> times = shown_times(run);
    std::vector<size_t> restores;
    for (size_t i = 0; i < times.size(); ++i)
        if (times[i] == "11:55") restores.push_back(i);
    ASSERT_EQ(restores.size(), 2u) << ::testing::PrintToString(times);
    // Before the first restore the clock ran from 12:00 for about five minutes; between the two
    // restores it ran on for more than five minutes without going back.
    EXPECT_GE(times[restores[0] - 1], "12:04");
    EXPECT_LE(times[restores[0] - 1], "12:05");
    EXPECT_GE(times[restores[1] - 1], "12:05");
    for (size_t i = restores[0] + 1; i < restores[1]; ++i) EXPECT_GT(times[i], times[i - 1]);
    EXPECT_EQ(last_altitude(run), "Altitude 5000 Km");
}

TEST_F(AppIdle, NoTimeOutWhenTheSettingIsZero) {
    const std::string dir = folder("idle-off", 0);
    const BelvuRun run = run_belvu(dir, {"wait 400"});
    EXPECT_EQ(run.exit_code, 0);
    const std::vector<std::string> altitudes = {"Altitude 10000 Km"};
    EXPECT_EQ(shown_altitudes(run), altitudes);
}

TEST_F(AppIdle, TimeOutClosesAnOpenMenu) {
    // The same idle run with and without the Move menu opened first ends on the same screen.
    const std::string with_menu = folder("idle-menu", 300);
    const std::string without = folder("idle-no-menu", 300);
    const BelvuRun a = run_belvu(
        with_menu, {"wait 21", "click 170 44", "shot open.png", "wait 330", "shot after.png"});
    const BelvuRun b = run_belvu(without, {"wait 21", "wait 330", "shot after.png"});
    EXPECT_EQ(a.exit_code, 0);
    EXPECT_EQ(b.exit_code, 0);
    EXPECT_FALSE(same_file(with_menu + "/open.png", without + "/after.png"));
    EXPECT_TRUE(same_file(with_menu + "/after.png", without + "/after.png"));
    EXPECT_EQ(last_altitude(a), "Altitude 5000 Km");
}

} // namespace

namespace {

constexpr const char* CLICK_HELP_TITLE = "click 36 44";
constexpr const char* CLICK_MOVE_TITLE = "click 170 44";
constexpr const char* CLICK_TIME_TITLE = "click 556 44";

// A shot compared with its reviewed golden; a new or changed picture is looked at first and
// then copied into tests/golden by hand.
void expect_golden(const std::string& dir, const std::string& shot) {
    const std::string golden = std::string(BELVU_SOURCE_DIR) + "/tests/golden/" + shot;
    std::string why;
    EXPECT_TRUE(host_png_same_picture(dir + "/" + shot, golden, &why))
        << dir << "/" << shot << " differs from " << golden << ": " << why;
}

TEST(AppScreen, TitlePictureThenGlobeMatchTheirGoldens) {
    const std::string dir = run_folder("goldens");
    const BelvuRun run =
        run_belvu(dir, {"shot belvu-start0.png", "wait 21", "shot belvu-globe.png"});
    EXPECT_EQ(run.exit_code, 0);
    expect_golden(dir, "belvu-start0.png");
    expect_golden(dir, "belvu-globe.png");
}

TEST(AppScreen, MenuBarHasElevenTitlesAcrossTheBar) {
    const std::string dir = run_folder("titles");
    const BelvuRun run = run_belvu(dir, {"key Escape"});
    const std::vector<std::pair<int, std::string>> titles = {
        {16, "Help"},  {64, "Save/Quit"}, {152, "Move"},  {200, "View"},
        {248, "Find"}, {296, "Distance"}, {376, "Style"}, {432, "Color"},
        {488, "Date"}, {536, "Time"},     {584, "Quiz"}};
    for (const auto& [x, title] : titles) {
        const std::vector<std::string> at = texts_at(run, x, 51);
        EXPECT_TRUE(any_contains(at, title)) << title << " at x " << x;
    }
}

TEST(AppScreen, ChoosingAMenuClosesTheOtherAndKeepsTheChosenOne) {
    const std::string dir = run_folder("menus");
    const BelvuRun run =
        run_belvu(dir, {"wait 21", "shot globe.png", CLICK_TIME_TITLE, "shot time.png",
                        CLICK_MOVE_TITLE, "shot belvu-menu-move.png", CLICK_MOVE_TITLE,
                        "shot move-again.png", "key Escape", "shot closed.png"});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    // Each menu's title was drawn once: choosing the open one again did not redraw it.
    const std::vector<std::string> titles = texts_at(run, 16, 89);
    const std::vector<std::string> expected = {"Time", "Move"};
    EXPECT_EQ(titles, expected);
    expect_golden(dir, "belvu-menu-move.png");
    EXPECT_FALSE(same_file(dir + "/time.png", dir + "/belvu-menu-move.png"));
    EXPECT_TRUE(same_file(dir + "/belvu-menu-move.png", dir + "/move-again.png"));
    // Escape closed the menu and put back the globe saved under it, title unpressed.
    EXPECT_TRUE(same_file(dir + "/closed.png", dir + "/globe.png"));
}

TEST(AppScreen, F1OpensHelpAndItsClosingRedrawsTheGlobe) {
    const std::string dir = run_folder("help");
    const BelvuRun run = run_belvu(dir, {"wait 21", "shot globe.png", "key F1",
                                         "shot belvu-help.png", "key Escape", "shot closed.png"});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(any_contains(texts_at(run, -1, -1), "Welcome to Belvu, the desk-top globe."));
    expect_golden(dir, "belvu-help.png");
    EXPECT_TRUE(same_file(dir + "/closed.png", dir + "/globe.png"));
}

TEST(AppScreen, HelpTitleOpensTheHelpMenuWithItsViewer) {
    const std::string dir = run_folder("help-title");
    const BelvuRun run = run_belvu(dir, {"wait 21", CLICK_HELP_TITLE, "shot help.png"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(any_contains(texts_at(run, -1, -1), "Welcome to Belvu, the desk-top globe."));
}

TEST(AppScreen, F10WithoutInformationDoesNothing) {
    const std::string dir = run_folder("f10");
    const BelvuRun run = run_belvu(
        dir, {"wait 21", "click 370 200", "shot before.png", "key F10", "shot after.png"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(same_file(dir + "/before.png", dir + "/after.png"));
}

} // namespace

namespace {

// An information file for the fixture map: one text, for Westland.
void write_information(const std::string& dir) {
    const std::string source = "@width 74\n@names Westland\nWestland is the fixture's western "
                               "country.\nIts second line.\n";
    file_write(dir + "/westland.txt", std::vector<uint8_t>(source.begin(), source.end()));
    const std::string command = "'" + std::string(BELVU_BINARY_DIR) + "/bin/textc' -o '" + dir +
                                "/belvu.inf' '" + dir + "/westland.txt'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

// The colours the information icon was drawn in (its glyphs at 32, 443).
std::vector<int> info_icon_colours(const BelvuRun& run) {
    std::vector<int> colours;
    for (const std::string& line : run.text_log) {
        int x = 0, y = 0, c = 0;
        if (std::sscanf(line.c_str(), "%d %d %d", &x, &y, &c) == 3 && x == 32 && y == 443)
            if (colours.empty() || colours.back() != c) colours.push_back(c);
    }
    return colours;
}

TEST(AppInformation, F10OpensTheTextOfTheIdentifiedFeature) {
    const std::string dir = run_folder("information");
    write_information(dir);
    const BelvuRun run = run_belvu(dir, {"wait 21", "key F10", "click 370 200", "key F10",
                                         "shot info.png", "click 450 200", "shot closed.png"});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    const std::vector<std::string> all = texts_at(run, -1, -1);
    // F10 before any click found no topic; after the click on Westland its text is shown.
    EXPECT_EQ(std::count(all.begin(), all.end(), "Westland is the fixture's western country."), 1);
    // The icon: blue without a topic, white with one (Westland), blue again (Eastland).
    const std::vector<int> colours = {2, 15, 2};
    EXPECT_EQ(info_icon_colours(run), colours);
    // A click on the globe outside the viewer closes it, identifies the point there and the
    // globe is drawn again.
    EXPECT_FALSE(same_file(dir + "/info.png", dir + "/closed.png"));
    EXPECT_NE(feature_lines(run).back().find("Eastland"), std::string::npos)
        << feature_lines(run).back();
}

TEST(AppInformation, TheIconOpensTheViewerToo) {
    const std::string dir = run_folder("information-icon");
    write_information(dir);
    const BelvuRun run = run_belvu(dir, {"wait 21", "click 370 200", "click 40 437"});
    EXPECT_EQ(run.exit_code, 0);
    const std::vector<std::string> all = texts_at(run, -1, -1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Its second line."), 1);
    // The icon click identified nothing: the feature line still names Westland.
    EXPECT_NE(feature_lines(run).back().find("Westland"), std::string::npos);
}

} // namespace

namespace {

TEST(AppShippedData, ClicksIdentifyCountriesAndTheDetailFollowsTheEye) {
    const std::string dir = shipped_folder("shipped");
    if (dir.empty()) GTEST_SKIP() << "the map data has not been built";
    const BelvuRun run = run_belvu(
        dir, {"wait 21", "click 400 190", "key PgDn 3", "wait 1", "click 400 120", "shot low.png"});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    const std::vector<std::string> lines = feature_lines(run);
    // Chad itself, or its capital when the click falls within the capital's symbol.
    EXPECT_TRUE(any_contains(lines, "Country: Chad") || any_contains(lines, ", Chad "))
        << ::testing::PrintToString(lines);
    // Closer in (another tier of regional detail) a click elsewhere names another country.
    EXPECT_EQ(last_altitude(run), "Altitude 3000 Km");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("Country: ", 0), 0u) << lines.back();
    EXPECT_EQ(lines.back().find("Chad"), std::string::npos) << lines.back();
}

} // namespace

namespace {

TEST(AppLoop, ArrowIconMovesTheEyeAndIdentifiesNothing) {
    const std::string dir = run_folder("arrow-icon");
    // The lower icon at the left edge brings the eye down; the click on the globe after it
    // identifies and leaves the eye where it is.
    const BelvuRun run =
        run_belvu(dir, {"wait 21", "click 8 438", "wait 1", "click 370 200", "wait 1"});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    const std::vector<std::string> altitudes = shown_altitudes(run);
    ASSERT_EQ(altitudes.size(), 2u) << ::testing::PrintToString(altitudes);
    EXPECT_EQ(altitudes[0], "Altitude 10000 Km");
    std::vector<std::string> identified;
    for (const std::string& line : feature_lines(run))
        if (!line.empty() && line.find("version") == std::string::npos) identified.push_back(line);
    ASSERT_FALSE(identified.empty());
    // Nothing was identified before the click on the globe.
    EXPECT_NE(identified.front().find("Westland"), std::string::npos) << identified.front();
}

} // namespace
