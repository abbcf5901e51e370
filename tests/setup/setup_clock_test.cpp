// The system clock menu end to end: a typed time or date set on the PC clock that belvu then
// reads, the limits of the date fields, the adjustments, and the machine's clock untouched.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "setup_run.h"

namespace {

constexpr int TIME_BOX = 120, DAY_BOX = 120, YEAR_BOX = 120;
constexpr int HOURS_RIGHT = 198, MINUTES_LEFT = 116;
constexpr int SET_YES = 158, GET_YES = 150;

// Seconds the machine's clock stands from a steady clock: setting it would move this.
double machine_clock_skew() {
    using namespace std::chrono;
    const double wall = duration<double>(system_clock::now().time_since_epoch()).count();
    const double steady = duration<double>(steady_clock::now().time_since_epoch()).count();
    return wall - steady;
}

TEST(SetupClock, TypedTimeIsSetAndBelvuSeesIt) {
    const double skew = machine_clock_skew();
    const std::string dir = setup_folder("set-time");
    const BelvuRun run =
        run_setup(dir, {click_menu(2), click_field(TIME_BOX, 2), "type 7:30 pm", "key Enter",
                        click_field(SET_YES, 8), click_ok(), "wait 1"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(message_lines(run).back(), "The system time has been set.");
    EXPECT_EQ(true_time_lines(run).back(), "True Time  7:30 PM EDT       Tue, Jun 21, 1994");
    EXPECT_TRUE(std::filesystem::exists(dir + "/pcclock.txt"));

    // belvu in the same folder, without --clock, starts at the time set.
    const BelvuRun belvu = run_belvu_after(dir, {"key Escape"}, "");
    EXPECT_EQ(belvu.exit_code, 0) << belvu.out << belvu.err;
    ASSERT_FALSE(status_lines(belvu).empty());
    EXPECT_NE(status_lines(belvu).front().find(" 7:30 PM EDT"), std::string::npos)
        << status_lines(belvu).front();
    // And so does setup itself.
    const BelvuRun again = run_setup(dir, {"key Escape"}, "", "");
    EXPECT_EQ(true_time_lines(again).front(), "True Time  7:30 PM EDT       Tue, Jun 21, 1994");

    EXPECT_NEAR(machine_clock_skew(), skew, 2.0);
}

TEST(SetupClock, DateFieldsAreHeldToTheirRanges) {
    const struct {
        const char* day;
        const char* year;
        const char* shown;
    } cases[] = {
        {"0", "1994", "Wed, Jun  1, 1994"},
        {"35", "1994", "Fri, Jul  1, 1994"}, // 31 June runs on into July
        {"15", "1975", "Sun, Jun 15, 1980"},
        {"15", "2040", "Sat, Jun 15, 2030"},
        {"15", "2005", "Wed, Jun 15, 2005"},
    };
    for (const auto& c : cases) {
        const std::string dir = setup_folder(std::string("date-") + c.day + "-" + c.year);
        const BelvuRun run =
            run_setup(dir, {click_menu(2), click_field(DAY_BOX, 4), "type " + std::string(c.day),
                            "key Enter", click_field(YEAR_BOX, 5), "type " + std::string(c.year),
                            "key Enter", click_field(SET_YES, 8), click_ok(), "wait 1"});
        EXPECT_EQ(message_lines(run).back(), "The system time has been set.") << c.day;
        EXPECT_EQ(true_time_lines(run).back(),
                  "True Time 12:00 PM EDT       " + std::string(c.shown))
            << c.day << " " << c.year;
        // The PC clock itself keeps it: the next run starts there.
        const BelvuRun next = run_setup(dir, {"key Escape"}, "", "");
        EXPECT_EQ(true_time_lines(next).front(), true_time_lines(run).back()) << c.day;
    }
}

TEST(SetupClock, AnHourBackAtTenPastThree) {
    const std::string dir = setup_folder("adjust-hour");
    const BelvuRun run =
        run_setup(dir,
                  {click_menu(2), click_field(HOURS_RIGHT, 7), click_field(HOURS_RIGHT, 7),
                   click_field(SET_YES, 8), click_ok(), "wait 1"},
                  "", "1994-06-21T03:10");
    EXPECT_EQ(message_lines(run).back(), "The system time has been adjusted");
    EXPECT_EQ(true_time_lines(run).back(), "True Time  2:10 AM EDT       Tue, Jun 21, 1994");
    const BelvuRun next = run_setup(dir, {"key Escape"}, "", "");
    EXPECT_EQ(true_time_lines(next).front(), "True Time  2:10 AM EDT       Tue, Jun 21, 1994");
}

TEST(SetupClock, ATypedTimeGoesBeforeAnAdjustment) {
    const std::string dir = setup_folder("typed-first");
    const BelvuRun run =
        run_setup(dir, {click_menu(2), click_field(MINUTES_LEFT, 6), click_field(TIME_BOX, 2),
                        "type 9:05", "key Enter", click_field(SET_YES, 8), click_ok(), "wait 1"});
    EXPECT_EQ(message_lines(run).back(), "The system time has been set.");
    EXPECT_EQ(true_time_lines(run).back(), "True Time  9:05 AM EDT       Tue, Jun 21, 1994");
}

TEST(SetupClock, WithoutSetSystemClockOnlyTheStatusLineMoves) {
    const std::string dir = setup_folder("not-set");
    const BelvuRun run = run_setup(dir, {click_menu(2), click_field(TIME_BOX, 2), "type 8:00",
                                         "key Enter", click_ok(), "wait 1"});
    EXPECT_EQ(true_time_lines(run).back(), "True Time  8:00 AM EDT       Tue, Jun 21, 1994");
    EXPECT_FALSE(std::filesystem::exists(dir + "/pcclock.txt"));
    // "Get System Time" returns to the PC clock.
    const BelvuRun back = run_setup(dir, {click_menu(2), click_field(TIME_BOX, 2), "type 8:00",
                                          "key Enter", click_ok(), "wait 1", click_menu(2),
                                          click_field(GET_YES, 1), click_ok(), "wait 1"});
    EXPECT_EQ(true_time_lines(back).back(), "True Time 12:00 PM EDT       Tue, Jun 21, 1994");
}

} // namespace

namespace {

TEST(SetupClock, TheTrueTimeLineFollowsTheClock) {
    const std::string dir = setup_folder("minutes");
    const BelvuRun run = run_setup(dir, {"wait 61", "wait 60"});
    std::vector<std::string> times;
    for (const std::string& line : true_time_lines(run))
        if (times.empty() || times.back() != line) times.push_back(line);
    ASSERT_GE(times.size(), 3u);
    EXPECT_EQ(times[0], "True Time 12:00 PM EDT       Tue, Jun 21, 1994");
    EXPECT_EQ(times[1], "True Time 12:01 PM EDT       Tue, Jun 21, 1994");
    EXPECT_EQ(times[2], "True Time 12:02 PM EDT       Tue, Jun 21, 1994");
}

TEST(SetupClock, ADamagedOffsetFileIsIgnoredAndSaid) {
    const std::string dir = setup_folder("damaged-offset");
    for (const std::string text :
         {"headless 12x\n", "headless\n", "sideways 5\n", "headless 99999999999999999\n"}) {
        file_write(dir + "/pcclock.txt", std::vector<uint8_t>(text.begin(), text.end()));
        const BelvuRun run = run_setup(dir, {"key Escape"}, "", "");
        EXPECT_EQ(run.exit_code, 0) << text;
        EXPECT_NE(run.err.find("pcclock.txt is damaged"), std::string::npos) << run.err;
        // The PC clock is where a headless run's clock starts without an offset.
        ASSERT_FALSE(true_time_lines(run).empty()) << text;
        EXPECT_EQ(true_time_lines(run).front(), "True Time 12:00 AM EST       Sat, Jan  1, 1994")
            << text;
    }
}

} // namespace
