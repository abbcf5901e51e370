// The simulated clock over the headless host's virtual real-time clock: following, stopping,
// speed changes without a jump, shifts, and the redraw and time-jump flags.
#include <fstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/run.h"
#include "time_fixture.h"

namespace {

// Seconds since minute 0 shown by the PC clock (its local time).
int64_t pc_clock_seconds() {
    // The reading has to be refreshed first: calendar_from_hardware_clock works from the stored
    // one. Offset 0 keeps the PC's local time as it stands.
    read_hardware_clock();
    CalendarDate d{};
    calendar_from_hardware_clock(d, 0);
    // Widened before multiplying, as a count near 1046661120 minutes times 60 doesn't fit in 32
    // bits. The seconds are added separately because the minute count leaves them out.
    return int64_t{calendar_to_minutes(d)} * 60 + d.second;
}

// Lets real time pass tick by tick until the PC clock has moved on by `seconds`.
void pass_seconds(int64_t seconds) {
    // The wait ends at the first tick that reaches the target, so it can run slightly past it.
    const int64_t target = pc_clock_seconds() + seconds;
    while (pc_clock_seconds() < target) host_wait_tick();
}

// Gives each test a headless host whose PC clock starts at a chosen time. A test calls open()
// before simclock_init, which reads that clock.
class SimClockTest : public TimeTest {
  protected:
    void open(const char* pc_clock) {
        HostConfig cfg;
        cfg.headless = true;
        cfg.clock = pc_clock;
        host_open_headless(cfg);
        opened_ = true;
    }
    void TearDown() override {
        // A test that never called open() has no host to close. An open host is closed before the
        // base fixture cleans up.
        if (opened_) host_close();
        TimeTest::TearDown();
    }
    bool opened_ = false;
};

// 1 July 1990 12:00 on a PC clock that keeps EDT.
constexpr int32_t JULY_1_1990_16_00_UTC = 1046661120 + (181 * 1440) + 16 * 60;

TEST_F(SimClockTest, InitTakesThePcClockAsSummerTimeWhenTheRuleSaysSo) {
    open("1990-07-01T12:00:00");
    simclock_init(g_sim_clock);
    const SimClock& c = g_sim_clock;
    // Standard offset -300 plus the summer hour is -240, so 12:00 on the PC clock is 16:00 UTC.
    EXPECT_EQ(c.pc_clock_offset, -240);
    EXPECT_EQ(c.sim_minutes, JULY_1_1990_16_00_UTC);
    EXPECT_EQ(c.real_minutes, c.sim_minutes);
    EXPECT_EQ(c.start_minutes, c.sim_minutes);
    EXPECT_EQ(c.shown_minutes, c.sim_minutes);
    EXPECT_EQ(c.adjust_minutes, 0);
    EXPECT_EQ(c.speed, 1);
    EXPECT_EQ(c.in_sync, 1);
    EXPECT_EQ(c.zone, ZONE_DEFAULT);
    // Fills g_zone_state, which the next two checks read.
    zone_local_time(c);
    EXPECT_STREQ(g_zone_state.label, "EDT  ");
    EXPECT_EQ(g_zone_state.local_date.hour, 12);
}

TEST_F(SimClockTest, WinterPcClockKeepsStandardTime) {
    open("1990-01-01T07:30:00");
    simclock_init(g_sim_clock);
    EXPECT_EQ(g_sim_clock.pc_clock_offset, -300);
    // No summer hour applies in January: 07:30 at -300 is 12:30 UTC.
    EXPECT_EQ(g_sim_clock.sim_minutes, 1046661120 + 12 * 60 + 30);
}

TEST_F(SimClockTest, InitReadsTheSettingsFile) {
    // Zone 3 "NZ", UTC-3:30, American rule, 24-hour clock.
    const uint8_t bytes[] = {24, 0, 2, 0, 0x2E, 0xFF, 3, 'N', 'Z', 0, 0};
    // Written before simclock_init, which loads the settings. The unnamed stream closes at the end
    // of the statement, so the bytes are in the file by then.
    std::ofstream(TIME_SETTINGS_FILE, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    open("1990-01-15T12:00:00");
    simclock_init(g_sim_clock);
    EXPECT_EQ(g_sim_clock.zone, ZONE_OTHER);
    // January is outside summer time under this rule, so the offset from the file is used
    // unchanged.
    EXPECT_EQ(g_sim_clock.pc_clock_offset, -210);
    zone_local_time(g_sim_clock);
    EXPECT_STREQ(g_zone_state.label, "NZST ");
    char text[TIME_TEXT_SIZE];
    format_clock_time(g_sim_clock, text, sizeof text);
    EXPECT_STREQ(text, "12:00 ");
}

TEST_F(SimClockTest, RealTimeFollowsMinuteByMinute) {
    // Starting 10 seconds into a minute leaves room for a wait to overshoot by a tick without
    // crossing into a further minute.
    open("1994-03-10T08:00:10");
    simclock_init(g_sim_clock);
    SimClock& c = g_sim_clock;
    const int32_t start = c.sim_minutes;
    for (int minute = 1; minute <= 3; ++minute) {
        pass_seconds(60);
        simclock_update(c);
        EXPECT_EQ(c.sim_minutes, start + minute);
        EXPECT_EQ(c.in_sync, 1);
    }
    // The shift reaches sim_minutes at once and lasts through the next update, which is also where
    // in_sync drops to 0.
    simclock_adjust(c, 10);
    EXPECT_EQ(c.sim_minutes, start + 13);
    EXPECT_EQ(c.in_sync, 1) << "in_sync is judged at the next update";
    simclock_update(c);
    EXPECT_EQ(c.sim_minutes, start + 13);
    EXPECT_EQ(c.in_sync, 0);
    // Back to the PC clock.
    simclock_reset_to_now(c);
    EXPECT_EQ(c.sim_minutes, start + 3);
    EXPECT_EQ(c.adjust_minutes, 0);
    EXPECT_EQ(c.in_sync, 1);
}

TEST_F(SimClockTest, FastClockRunsFromItsBasePoint) {
    open("1994-03-10T08:00:00");
    simclock_init(g_sim_clock);
    SimClock& c = g_sim_clock;
    const int32_t start = c.sim_minutes;
    // Returns 1 when the speed changes and 0 when it is already the one asked for.
    EXPECT_EQ(simclock_set_speed(c, 1440), 1);
    EXPECT_EQ(simclock_set_speed(c, 1440), 0);
    pass_seconds(30);
    simclock_update(c);
    // 30 real seconds at 1440 are 43200 simulated seconds, or 720 minutes.
    EXPECT_EQ(c.sim_minutes, start + 720);
    // Seconds count too: 45 s at 1440 is 1080 minutes.
    pass_seconds(15);
    simclock_update(c);
    EXPECT_EQ(c.sim_minutes, start + 1080);
}

TEST_F(SimClockTest, SpeedChangesNeverJump) {
    open("1994-03-10T08:00:20");
    simclock_init(g_sim_clock);
    SimClock& c = g_sim_clock;
    // The phases run on one clock, each starting where the one before ended, so an error carried
    // over from an earlier speed would show up in a later row.
    struct Phase {
        int16_t speed;
        int seconds;
    } phases[] = {{60, 50}, {2, 95}, {0, 40}, {1440, 7}, {1, 61}, {720, 3}};
    int64_t expected = c.sim_minutes;
    int16_t speed = 1;
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.speed);
        // Brings sim_minutes up to date first, so that the comparison after the speed change sees
        // the change alone.
        simclock_update(c);
        const int32_t before = c.sim_minutes;
        simclock_set_speed(c, p.speed);
        EXPECT_EQ(c.sim_minutes, before) << "the change itself moves nothing";
        pass_seconds(p.seconds);
        simclock_update(c);
        // From a fresh base point the clock runs whole seconds times the speed.
        const int64_t run = p.speed <= 0 ? 0 : int64_t{p.seconds} * p.speed / 60;
        // At 60 the 50 seconds give 50 minutes, and at 2 the 95 seconds give 190 / 60 = 3. At
        // speed 1 one minute of difference is allowed, because the clock follows the PC clock's
        // minutes and 61 seconds can cross one or two minute boundaries.
        EXPECT_NEAR(c.sim_minutes - before, run, p.speed == 1 ? 1 : 0);
        expected = c.sim_minutes;
        speed = p.speed;
    }
    EXPECT_EQ(speed, 720);
    EXPECT_EQ(c.sim_minutes, expected);
}

TEST_F(SimClockTest, StoppedClockShiftsAndStands) {
    open("1994-03-10T08:00:00");
    simclock_init(g_sim_clock);
    SimClock& c = g_sim_clock;
    EXPECT_EQ(simclock_set_speed(c, 0), 1);
    const int32_t stopped = c.sim_minutes;
    // A stopped clock still takes shifts, in both directions, while ten minutes of real time leave
    // it where it is.
    simclock_adjust(c, 120);
    EXPECT_EQ(c.sim_minutes, stopped + 120);
    pass_seconds(600);
    simclock_update(c);
    EXPECT_EQ(c.sim_minutes, stopped + 120);
    EXPECT_EQ(c.in_sync, 0);
    simclock_adjust(c, -5);
    simclock_update(c);
    EXPECT_EQ(c.sim_minutes, stopped + 115);
}

TEST_F(SimClockTest, RebaseKeepsTheSimulatedTime) {
    open("1994-03-10T08:00:00");
    simclock_init(g_sim_clock);
    SimClock& c = g_sim_clock;
    simclock_set_speed(c, 60);
    c.sim_minutes = 1046661120; // as the Date menu sets it
    // After sim_minutes is written directly, the rebase makes it the new base point and sets
    // adjust_minutes to its distance from real time. The next update then runs on from there: 60
    // seconds at speed 60 add 60 minutes.
    simclock_rebase(c);
    EXPECT_EQ(c.sim_minutes, 1046661120);
    EXPECT_EQ(c.adjust_minutes, 1046661120 - c.real_minutes);
    pass_seconds(60);
    simclock_update(c);
    EXPECT_EQ(c.sim_minutes, 1046661120 + 60);
}

// The flags compare with the time last lit, as the main loop keeps it.
TEST_F(SimClockTest, FlagsAtTwoAndFiveMinutes) {
    open("1994-03-10T08:00:30");
    simclock_init(g_sim_clock);
    SimClock& c = g_sim_clock;
    c.lit_minutes = c.sim_minutes;
    // The steps add up to 1, 2, 4 and 5 minutes since the time last lit. The redraw flag comes
    // from 2 minutes on and the time-jump flag from 5.
    struct Step {
        int seconds;
        bool redraw, jump;
    } steps[] = {{60, false, false}, {60, true, false}, {120, true, false}, {60, true, true}};
    int moved = 0;
    for (const Step& s : steps) {
        moved += s.seconds / 60;
        SCOPED_TRACE(moved);
        // Cleared before each step, so a flag seen afterwards was raised by this step. lit_minutes
        // stays put, which lets the distance grow.
        g_event_flags = 0;
        pass_seconds(s.seconds);
        simclock_update(c);
        EXPECT_EQ(c.sim_minutes - c.lit_minutes, moved);
        EXPECT_EQ(event_test(EV_REDRAW), s.redraw);
        EXPECT_EQ(event_test(EV_TIME_JUMP), s.jump);
        // With the two known flags masked out, no other event may have been raised.
        EXPECT_FALSE(event_test(static_cast<EventFlags>(~(EV_REDRAW | EV_TIME_JUMP))));
    }
    // Backwards counts the same.
    g_event_flags = 0;
    // A distance of -3 minutes is enough for a redraw but not for a time jump.
    c.lit_minutes = c.sim_minutes + 3;
    simclock_update(c);
    EXPECT_TRUE(event_test(EV_REDRAW));
    EXPECT_FALSE(event_test(EV_TIME_JUMP));
}

// The same through the host's script: "wait" lets virtual time pass while idle.
TEST_F(SimClockTest, ScriptWaitMovesTheClock) {
    open("1994-03-10T08:00:30");
    simclock_init(g_sim_clock);
    SimClock& c = g_sim_clock;
    c.lit_minutes = c.sim_minutes;
    ASSERT_TRUE(host_script_line("wait 300"));
    const int64_t before = pc_clock_seconds();
    while (pc_clock_seconds() - before < 300) host_idle();
    // Cleared after the idle loop, so the flags tested below come from the update.
    g_event_flags = 0;
    simclock_update(c);
    EXPECT_EQ(c.sim_minutes - c.lit_minutes, 5);
    EXPECT_TRUE(event_test(EV_REDRAW));
    EXPECT_TRUE(event_test(EV_TIME_JUMP));
}

TEST_F(SimClockTest, NoReadingIsGuarded) {
    CalendarDate date{};
    date.year = 1990;
    // Without a valid reading the call returns 0 and replaces the 1990 set above with
    // YEAR_NO_READING, which then converts to count 0.
    EXPECT_EQ(calendar_from_hardware_clock(date, 0), 0);
    EXPECT_EQ(date.year, YEAR_NO_READING);
    EXPECT_EQ(calendar_to_minutes(date), 0);
    // A clock that answered nothing reads as zeros: month "0" is taken as January, and
    // day 0 of January of year 0 is the day before it, 31 December of year -1.
    g_hardware_clock = HardwareClockReading{};
    // Marks the zeroed reading as valid, so the conversion goes through instead of stopping at the
    // guard.
    g_hardware_clock.valid = 1;
    calendar_from_hardware_clock(date, 0);
    CalendarDate back{};
    calendar_from_minutes(back, calendar_to_minutes(date), 0);
    EXPECT_EQ(back.year, -1);
    EXPECT_EQ(back.month, 11);
    EXPECT_EQ(back.day, 31);
}

TEST_F(SimClockTest, HardwareReadingIsLocalTime) {
    open("2005-12-31T23:59:58");
    read_hardware_clock();
    EXPECT_EQ(g_hardware_clock.valid, 1);
    // The century and the two-digit year are held apart: 20 and 5 make 2005.
    EXPECT_EQ(g_hardware_clock.century, 20);
    EXPECT_EQ(g_hardware_clock.year, 5);
    EXPECT_EQ(g_hardware_clock.month, 12);
    EXPECT_EQ(g_hardware_clock.day, 31);
    EXPECT_EQ(g_hardware_clock.hours, 23);
    EXPECT_EQ(g_hardware_clock.minutes, 59);
    EXPECT_EQ(g_hardware_clock.seconds, 58);
    CalendarDate date{};
    // The result is the day of the year counted from 0, so 31 December of a common year is 364.
    EXPECT_EQ(calendar_from_hardware_clock(date, -300), 364);
    // -1 marks a date taken from the hardware clock; dates made from a minute count have 0 here.
    EXPECT_EQ(date.source, -1);
    EXPECT_EQ(date.offset, -300);
    EXPECT_EQ(date.cycle_base_year, 2004);
    CalendarDate utc{};
    // 23:59 at -300 is 04:59 UTC on the next day, which carries the date into 2006.
    calendar_from_minutes(utc, calendar_to_minutes(date), 0);
    EXPECT_EQ(utc.year, 2006);
    EXPECT_EQ(utc.month, 0);
    EXPECT_EQ(utc.day, 1);
    EXPECT_EQ(utc.hour, 4);
    EXPECT_EQ(utc.minute, 59);
}

TEST(SimClockTables, SpeedFactorsAndLabels) {
    // The labels are padded to six characters, and the padding is part of the comparison. One
    // index serves both tables: entry 4 pairs "12 X  " with the factor 12.
    const char* labels[SPEED_COUNT] = {"Stop  ", "1 X   ", "2 X   ", "6 X   ", "12 X  ",
                                       "24 X  ", "60 X  ", "120 X ", "240 X ", "360 X ",
                                       "720 X ", "1000 X", "1440 X"};
    const int16_t factors[SPEED_COUNT] = {0, 1, 2, 6, 12, 24, 60, 120, 240, 360, 720, 1000, 1440};
    for (int i = 0; i < SPEED_COUNT; ++i) {
        EXPECT_STREQ(packed_string_at(SIMCLOCK_SPEED_LABELS, i), labels[i]);
        EXPECT_EQ(SIMCLOCK_SPEEDS[i], factors[i]);
    }
}

} // namespace
