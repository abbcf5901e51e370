// The settings editor end to end: what each field stores in custime.dat, the offset field
// following the zone, "Save Settings", a failed save, and belvu reading the file back.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "setup_run.h"
#include "timekeeping/timekeeping.h"

namespace fs = std::filesystem;

namespace {

// Field x positions of the settings menu: the zone and daylight arrows, the typing boxes.
constexpr int ZONE_LEFT = 108, ZONE_RIGHT = 238;
constexpr int SUMMER_LEFT = 148, SUMMER_RIGHT = 244;
constexpr int OFFSET_BOX = 200, ABBREV_BOX = 220, TIMEOUT_BOX = 200;
constexpr int SAVE_YES = 132, SAVE_NO = 168;
constexpr int CLOCK_24 = 120;

std::vector<std::string> repeat(const std::string& line, int n) {
    return std::vector<std::string>(static_cast<size_t>(n), line);
}

std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

bool read_settings(const std::string& dir, TimeSettings* s) {
    return settings_load_file((dir + "/custime.dat").c_str(), *s) == 1;
}

// Opens the menu, moves the zone from Eastern by steps (negative: to the left).
std::vector<std::string> zone_steps(int steps) {
    return repeat(click_field(steps < 0 ? ZONE_LEFT : ZONE_RIGHT, 3), steps < 0 ? -steps : steps);
}

TEST(SetupSettings, PacificShowsItsOffsetAtOnceAndStoresIt) {
    const std::string dir = setup_folder("pacific");
    // Eastern -> Central -> Mountain -> Pacific; field 4 typed over afterwards does not count.
    const BelvuRun run = run_setup(dir, join({{click_menu(3)},
                                              zone_steps(3),
                                              {"shot pacific.png", click_field(OFFSET_BOX, 4),
                                               "type +2:00", "key Enter", click_ok()}}));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_GE(drawn_index(run, 192, 181, "-8:00"), 0);
    TimeSettings s{};
    ASSERT_TRUE(read_settings(dir, &s));
    EXPECT_EQ(s.zone, 11);
    EXPECT_EQ(s.std_offset, -480);
    EXPECT_EQ(message_lines(run).back(), "The settings have been saved.");
    EXPECT_EQ(run.err.find("speaker"), std::string::npos) << run.err;
    EXPECT_NE(true_time_lines(run).back().find("PDT"), std::string::npos)
        << true_time_lines(run).back();
}

TEST(SetupSettings, OtherZoneTakesTheTypedOffset) {
    const struct {
        const char* typed;
        int16_t stored;
    } cases[] = {{"-3:30", -210}, {"-0:30", -30}, {"5", 300}, {"+5:45", 345}, {"25:00", 0}};
    for (const auto& c : cases) {
        const std::string dir = setup_folder(std::string("other-") + c.typed);
        // Eastern is six steps right of Universal: five left is Other.
        const BelvuRun run =
            run_setup(dir, join({{click_menu(3)},
                                 zone_steps(-5),
                                 {click_field(OFFSET_BOX, 4), "type " + std::string(c.typed),
                                  "key Enter", click_ok()}}));
        TimeSettings s{};
        ASSERT_TRUE(read_settings(dir, &s)) << c.typed;
        EXPECT_EQ(s.zone, ZONE_OTHER) << c.typed;
        EXPECT_EQ(s.std_offset, c.stored) << c.typed;
    }
}

TEST(SetupSettings, UniversalForcesNoSummerTime) {
    const std::string dir = setup_folder("universal");
    const BelvuRun run = run_setup(dir, join({{click_menu(3)}, zone_steps(-6), {click_ok()}}));
    TimeSettings s{};
    ASSERT_TRUE(read_settings(dir, &s));
    EXPECT_EQ(s.zone, ZONE_UNIVERSAL);
    EXPECT_EQ(s.summer_rule, SUMMER_NONE);
    EXPECT_EQ(s.std_offset, 0);
}

TEST(SetupSettings, AbbreviationTimeOutAndStyles) {
    const std::string dir = setup_folder("fields");
    const BelvuRun run = run_setup(
        dir, {click_menu(3), click_field(ABBREV_BOX, 5), "type X", "key Enter",
              click_field(TIMEOUT_BOX, 7), "type 10", "key Enter", click_field(CLOCK_24, 1),
              click_field(248 + 4, 2), click_field(SUMMER_RIGHT, 6), click_ok()});
    TimeSettings s{};
    ASSERT_TRUE(read_settings(dir, &s));
    EXPECT_EQ(s.abbrev_1, ' ');
    EXPECT_EQ(s.abbrev_2, 'X');
    EXPECT_EQ(s.idle_timeout, 600);
    EXPECT_EQ(s.hour_style, 24);
    EXPECT_EQ(s.date_style, 1);
    EXPECT_EQ(s.summer_rule, SUMMER_BRITISH);

    // A time-out of more minutes than the file's seconds hold keeps to the largest it holds.
    const BelvuRun big = run_setup(
        dir, {click_menu(3), click_field(TIMEOUT_BOX, 7), "type 9999", "key Enter", click_ok()});
    ASSERT_TRUE(read_settings(dir, &s));
    EXPECT_EQ(s.idle_timeout, 546 * 60);
}

TEST(SetupSettings, SaveSettingsOffKeepsChangesInMemoryUntilTurnedOn) {
    const std::string dir = setup_folder("save-off");
    const BelvuRun run = run_setup(
        dir,
        join({{click_menu(3), click_field(SAVE_NO, 8)},
              zone_steps(3),
              {click_ok(), "wait 1", "shot after-ok.png", click_menu(3), click_field(SAVE_YES, 8),
               click_field(TIMEOUT_BOX, 7), "type 5", "key Enter", click_ok()}}));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Nothing was written by the first Ok; the second wrote the zone and the time-out.
    const int saved = drawn_index(run, 16, 469, "The settings have been saved.");
    ASSERT_GE(saved, 0);
    EXPECT_LT(drawn_index(run, 16, 89, "Belvu Settings", 0), saved);
    TimeSettings s{};
    ASSERT_TRUE(read_settings(dir, &s));
    EXPECT_EQ(s.zone, 11);
    EXPECT_EQ(s.idle_timeout, 300);
}

TEST(SetupSettings, SaveSettingsOffWritesNothing) {
    const std::string dir = setup_folder("save-off-only");
    run_setup(dir, join({{click_menu(3), click_field(SAVE_NO, 8)}, zone_steps(3), {click_ok()}}));
    EXPECT_FALSE(fs::exists(dir + "/custime.dat"));
}

TEST(SetupSettings, AFailedSaveSaysSoAndLeavesTheOldFileWhole) {
    // The folder is made read-only; as root, setup runs as an ordinary user so that counts.
    std::string prefix;
    if (::geteuid() == 0) {
        if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to drop root";
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    const std::string dir = setup_folder("save-fails");
    TimeSettings old{};
    settings_defaults(old);
    old.zone = 9;
    old.std_offset = -360;
    ASSERT_EQ(settings_save_file((dir + "/custime.dat").c_str(), old), 1);
    const std::vector<uint8_t> before = file_bytes(dir + "/custime.dat");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    const BelvuRun run = run_setup(dir, join({{click_menu(3)}, zone_steps(2), {click_ok()}}), "",
                                   "1994-06-21T12:00", prefix);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(message_lines(run).back(), "Error trying to save the settings");
    // The error signal: the buzz, low after high.
    EXPECT_NE(run.err.find("speaker 120 Hz 150 ms\nhost: speaker 90 Hz 150 ms"), std::string::npos)
        << run.err;
    EXPECT_EQ(file_bytes(dir + "/custime.dat"), before);
    EXPECT_EQ(fs::directory_iterator(dir)->path().filename().string().find(".tmp"),
              std::string::npos);
}

TEST(SetupSettings, BelvuReadsTheSettingsBack) {
    const std::string dir = setup_folder("read-back");
    // Pacific, 24-hour clock, year-month-day.
    run_setup(dir, join({{click_menu(3)},
                         zone_steps(3),
                         {click_field(CLOCK_24, 1), click_field(252, 2), click_field(252, 2),
                          click_ok()}}));
    const BelvuRun run = run_belvu_after(dir, {"key Escape"}, "1994-06-21T12:00");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    const std::vector<std::string> status = status_lines(run);
    ASSERT_FALSE(status.empty());
    EXPECT_NE(status.back().find("12:00 PDT"), std::string::npos) << status.back();
    EXPECT_NE(status.back().find("1994"), std::string::npos) << status.back();
    EXPECT_EQ(status.back().find("PM"), std::string::npos) << status.back();
}

} // namespace
