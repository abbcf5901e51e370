// The Time and Date menus end to end: the simulated clock's speed, shifts, zone and date.
#include <gtest/gtest.h>

#include "menu_script.h"

namespace {

// Time: rows, label lengths and choice widths.
constexpr int T_RESET = 0, SPEED = 1, ZONE = 2, HOURS = 5, DAYS = 6, TIME_ROWS = 7;
constexpr int SPEED_LABEL = 15, SPEED_WIDTH = 6, ZONE_LABEL = 16, ADJUST_LABEL = 14,
              ADJUST_WIDTH = 7, T_RESET_LABEL = 17;

// Date.
constexpr int D_RESET = 0, D_TIME = 1, MONTH = 2, DAY = 3, YEAR = 4, DATE_ROWS = 5;
constexpr int D_RESET_LABEL = 14, NUMBER_LABEL = 10, MONTH_LABEL = 6;

std::vector<std::string> script(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> s = {"wait 21"}; // past the title picture, at 12:00:21
    for (const auto& p : parts) s.insert(s.end(), p.begin(), p.end());
    return s;
}

std::vector<std::string> repeat(int n, const std::string& line) {
    return std::vector<std::string>(static_cast<size_t>(n), line);
}

std::string last_status(const BelvuRun& run) {
    const std::vector<std::string> s = status_lines(run);
    return s.empty() ? "" : s.back();
}

// The time of day the Date menu showed at its last opening.
std::string date_menu_time(const BelvuRun& run) {
    const std::vector<std::string> t = row_texts(run, D_TIME, value_x(NUMBER_LABEL));
    return t.empty() ? "" : t.back();
}

TEST(TimeMenu, SpeedStopsOrRunsTheClockFaster) {
    // Read back through the Date menu after a minute (or five) of waiting; the log drops
    // the blank before a one-digit hour.
    const std::string dir = run_folder("time-speed");
    struct Case {
        int steps_on, steps_back, wait;
        const char *shown, *what;
    };
    const Case cases[] = {
        {0, 0, 60, "12:01 PM", "1 X"},
        {0, 1, 300, "12:00 PM", "Stop"},
        {5, 0, 60, "1:00 PM", "60 X"},
    };
    for (const Case& c : cases) {
        const BelvuRun run = run_belvu(
            dir,
            script({{open_menu("Time")},
                    repeat(c.steps_on, step_on(SPEED, SPEED_LABEL, SPEED_WIDTH)),
                    repeat(c.steps_back, step_back(SPEED, SPEED_LABEL)),
                    {press_ok(TIME_ROWS), "wait " + std::to_string(c.wait), open_menu("Date")}}));
        ASSERT_EQ(run.exit_code, 0) << run.out;
        EXPECT_EQ(date_menu_time(run), std::string(c.shown) + " ") << c.what;
    }
}

TEST(TimeMenu, DayAndHourAdjustmentsShiftTogetherInOneStep) {
    // -1 day and +2 hours: 1320 minutes back, from noon on the 21st to 2 PM on the 20th.
    const std::string dir = run_folder("time-adjust");
    const BelvuRun run =
        run_belvu(dir, script({{open_menu("Time"), step_back(DAYS, ADJUST_LABEL)},
                               repeat(2, step_on(HOURS, ADJUST_LABEL, ADJUST_WIDTH)),
                               {"shot time-adjust.png", press_ok(TIME_ROWS), "wait 1"}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(last_status(run).find(" 2:00 PM EDT     Mon, Jun 20, 1994"), std::string::npos)
        << last_status(run);
    // Reopened, the adjustments are back at nothing.
    const BelvuRun again = run_belvu(dir, script({{open_menu("Time"), step_back(DAYS, ADJUST_LABEL),
                                                   press_ok(TIME_ROWS), open_menu("Time")}}));
    const std::vector<std::string> days = row_texts(again, DAYS, value_x(ADJUST_LABEL) + 16);
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.back(), "0 Days ");
}

TEST(TimeMenu, TheZoneListShowsTheAbbreviationsInForce) {
    const std::string dir = run_folder("time-zone");
    struct Case {
        const char *clock, *home, *next;
    };
    // The home zone, and the one east of it after a step back.
    for (const Case& c :
         {Case{"1994-06-21T12:00", "EDT  ", "ADT  "}, Case{"1994-01-15T12:00", "EST  ", "AST  "}}) {
        const BelvuRun run = run_belvu(
            dir, {"wait 21", open_menu("Time"), step_back(ZONE, ZONE_LABEL), "shot zone.png"}, "",
            c.clock);
        ASSERT_EQ(run.exit_code, 0) << run.out;
        // The row's texts but the arrows drawn in the field's box.
        std::vector<std::string> zone;
        for (const std::string& t : row_texts(run, ZONE, value_x(ZONE_LABEL)))
            if (t.size() == 5) zone.push_back(t);
        ASSERT_GE(zone.size(), 2u);
        EXPECT_EQ(zone.front(), c.home) << c.clock;
        EXPECT_EQ(zone.back(), c.next) << c.clock;
    }
}

TEST(TimeMenu, ResetToNowWhileStoppedSetsNowAndStaysStopped) {
    const std::string dir = run_folder("time-reset");
    const BelvuRun run =
        run_belvu(dir, script({{open_menu("Time"), step_back(DAYS, ADJUST_LABEL),
                                press_ok(TIME_ROWS), open_menu("Time"),
                                click_yes(T_RESET, T_RESET_LABEL), step_back(SPEED, SPEED_LABEL),
                                press_ok(TIME_ROWS), "wait 300", open_menu("Date")}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(date_menu_time(run), "12:00 PM ");
    EXPECT_NE(last_status(run).find("Tue, Jun 21, 1994"), std::string::npos) << last_status(run);
}

// The date typed into every Date field: 6:00 AM on 31 February 1995.
std::vector<std::string> type_date() {
    // June steps back four months to February.
    std::vector<std::string> s = {open_menu("Date"), click_box(D_TIME, NUMBER_LABEL),
                                  "type 6:00 AM", "key Enter"};
    for (const std::string& l : repeat(4, step_back(MONTH, MONTH_LABEL))) s.push_back(l);
    s.insert(s.end(), {click_box(DAY, NUMBER_LABEL), "type 31", "key Enter",
                       click_box(YEAR, NUMBER_LABEL), "type 1995", "key Enter"});
    return s;
}

TEST(DateMenu, TypedDateSetsTheMomentAndTheDayCarriesIntoMarch) {
    const std::string dir = run_folder("date-set");
    const BelvuRun run =
        run_belvu(dir, script({{"shot before.png"},
                               type_date(),
                               {press_ok(DATE_ROWS), "wait 1", "shot after.png"}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    // 1995 is no leap year: 31 February is 3 March, a Friday, in standard time; the time
    // typed in summer time's season stays the time shown.
    EXPECT_NE(last_status(run).find("Sim Time  6:00 AM EST     Fri, Mar  3, 1995"),
              std::string::npos)
        << last_status(run);
    // Early morning in March instead of noon in June: the terminator has moved.
    EXPECT_FALSE(same_picture(dir + "/before.png", dir + "/after.png"));
}

TEST(DateMenu, ResetToNowReturnsToTheClock) {
    const std::string dir = run_folder("date-reset");
    const BelvuRun run =
        run_belvu(dir, script({type_date(),
                               {press_ok(DATE_ROWS), "wait 1", "shot after.png"},
                               {open_menu("Date"), click_yes(D_RESET, D_RESET_LABEL),
                                press_ok(DATE_ROWS), "wait 1", "shot reset.png"}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(last_status(run).find("True Time 12:00 PM EDT     Tue, Jun 21, 1994"),
              std::string::npos)
        << last_status(run);
}

TEST(DateMenu, OkWithNothingTouchedLeavesTheClockAlone) {
    // The clock runs at 60 X; opening Date and pressing Ok must not set it back to the
    // minute shown at the opening, nor mark it as set.
    const std::string dir = run_folder("date-untouched");
    const BelvuRun run =
        run_belvu(dir, script({{open_menu("Time")},
                               repeat(5, step_on(SPEED, SPEED_LABEL, SPEED_WIDTH)),
                               {press_ok(TIME_ROWS), "wait 30", open_menu("Date"), "wait 30",
                                press_ok(DATE_ROWS), "wait 1", open_menu("Date")}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    // 12:00:21 + a little over an hour (each script step lets a tick pass, 3 s at 60 X); a
    // date set again at the first opening would read about 12:31.
    EXPECT_EQ(date_menu_time(run).rfind("1:0", 0), 0u) << date_menu_time(run);
}

} // namespace
