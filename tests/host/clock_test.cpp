// The tick count and the real-time clock over the virtual clock: 0x1800B0 ticks a day, the
// midnight flag consumed by one read, BCD readings, and setting the clock.
#include "host/host.h"
#include "host/run.h"

#include <gtest/gtest.h>

namespace {

// Each test opens a headless host at a fixed start time, reads the tick count and the BCD time or
// date, and compares them with figures worked out by hand. Time moves through the host's wait,
// delay and set calls, which is why exact tick counts can be expected.
HostConfig at(const char* clock) {
    HostConfig cfg;
    cfg.clock = clock;
    return cfg;
}

TEST(Clock, TicksFollowTheStartTime) {
    struct Case {
        const char* clock;
        int32_t ticks;
        const char* rtc;
    } cases[] = {
        {"1994-01-01T00:00", 0, "00:00:00"},
        {"1994-01-01T12:00", 786520, "12:00:00"}, // half of 0x1800B0
        {"2005-06-15T00:00:01", 19, "00:00:01"},  // 18.2065 rounded up so the second reads back
        {"2005-06-15T01:00", 65544, "01:00:00"},  // 3600 s * 0x1800B0 / 86400, rounded up
        {"2005-06-15T23:59:59", 1573022, "23:59:59"},
    };
    for (const Case& c : cases) {
        // Every case opens the host again over the previous one; the single close comes after the
        // loop.
        host_open_headless(at(c.clock));
        // Starts as true, so the test also proves that the read clears it when no midnight has
        // passed.
        bool midnight = true;
        EXPECT_EQ(host_tick_read(&midnight), c.ticks) << c.clock;
        EXPECT_FALSE(midnight) << c.clock;
        RtcTime t{};
        ASSERT_TRUE(host_rtc_read_time(&t));
        // The time read back is the start time, to the second.
        char text[9];
        // BCD keeps one decimal digit in each nibble, so printing in hex shows the decimal time:
        // 0x59 prints as 59.
        std::snprintf(text, sizeof text, "%02X:%02X:%02X", t.hours_bcd, t.minutes_bcd,
                      t.seconds_bcd);
        EXPECT_STREQ(text, c.rtc) << c.clock;
    }
    host_close();
}

TEST(Clock, DateIsPackedBcd) {
    host_open_headless(at("2005-12-31T10:20:30"));
    RtcDate d{};
    ASSERT_TRUE(host_rtc_read_date(&d));
    EXPECT_EQ(d.century_bcd, 0x20);
    EXPECT_EQ(d.year_bcd, 0x05);
    EXPECT_EQ(d.month_bcd, 0x12);
    EXPECT_EQ(d.day_bcd, 0x31);
    RtcTime t{};
    ASSERT_TRUE(host_rtc_read_time(&t));
    EXPECT_EQ(t.hours_bcd, 0x10);
    EXPECT_EQ(t.minutes_bcd, 0x20);
    EXPECT_EQ(t.seconds_bcd, 0x30);
    host_close();
}

TEST(Clock, MidnightWrapsTicksRaisesTheFlagOnceAndAdvancesTheDate) {
    host_open_headless(at("1999-12-31T23:59:59"));
    bool midnight = false;
    const int32_t start = host_tick_read(&midnight);
    // One second is 18.2 ticks, and the start is rounded up to 1,573,022 of 1,573,040. Eighteen
    // waits therefore reach the day's total exactly, and the count wraps to 0.
    EXPECT_EQ(start, HOST_TICKS_PER_DAY - 18);
    for (int i = 0; i < 18; ++i) host_wait_tick();
    EXPECT_EQ(host_tick_read(&midnight), 0);
    EXPECT_TRUE(midnight);
    EXPECT_EQ(host_tick_read(&midnight), 0);
    EXPECT_FALSE(midnight) << "the flag is consumed by the read that reports it";
    // The date has to carry through day, month, year and century: 1999-12-31 becomes 2000-01-01.
    RtcDate d{};
    host_rtc_read_date(&d);
    EXPECT_EQ(d.century_bcd, 0x20);
    EXPECT_EQ(d.year_bcd, 0x00);
    EXPECT_EQ(d.month_bcd, 0x01);
    EXPECT_EQ(d.day_bcd, 0x01);
    host_close();
}

TEST(Clock, WaitTickAndDelayAdvanceTheVirtualClock) {
    host_open_headless(at("2000-03-01T08:00"));
    const int32_t t0 = host_tick_read(nullptr);
    host_wait_tick();
    EXPECT_EQ(host_tick_read(nullptr), t0 + 1);
    // 1000 ms is 18.2065 ticks: 18 whole ones, the rest carried into the next delay.
    host_delay_ms(1000);
    EXPECT_EQ(host_tick_read(nullptr), t0 + 19);
    // Dropping the fraction in each delay would give only 5 * 18 = 90 ticks; carrying 0.2065 five
    // times adds the 91st.
    for (int i = 0; i < 4; ++i) host_delay_ms(1000);
    EXPECT_EQ(host_tick_read(nullptr), t0 + 1 + 91); // 5 s = 91.03 ticks in all
    host_close();
}

TEST(Clock, SettingTheClockMovesTheVirtualTimeAndRejectsBadBcd) {
    host_open_headless(at("2000-03-01T08:00"));
    EXPECT_TRUE(host_rtc_set_time(RtcTime{0x12, 0x00, 0x00}));
    EXPECT_EQ(host_tick_read(nullptr), 786520);
    // 2004 is a leap year, so 29 February is accepted here, while the same day in 2005 is refused
    // below.
    EXPECT_TRUE(host_rtc_set_date(RtcDate{0x20, 0x04, 0x02, 0x29}));
    RtcDate d{};
    host_rtc_read_date(&d);
    EXPECT_EQ(d.year_bcd, 0x04);
    EXPECT_EQ(d.month_bcd, 0x02);
    EXPECT_EQ(d.day_bcd, 0x29);
    // Two kinds of bad value: numbers out of range (hour 24, minute 60) and nibbles that are not
    // decimal digits (0x1A, 0x5F).
    struct {
        RtcTime t;
    } bad_times[] = {
        {{0x24, 0x00, 0x00}}, {{0x1A, 0x00, 0x00}}, {{0x10, 0x60, 0x00}}, {{0x10, 0x00, 0x5F}}};
    for (const auto& c : bad_times) EXPECT_FALSE(host_rtc_set_time(c.t)) << int(c.t.hours_bcd);
    EXPECT_FALSE(host_rtc_set_date(RtcDate{0x20, 0x05, 0x02, 0x29})); // not a leap year
    EXPECT_FALSE(host_rtc_set_date(RtcDate{0x20, 0x05, 0x13, 0x01}));
    EXPECT_EQ(host_tick_read(nullptr), 786520) << "a refused setting changes nothing";
    host_close();
}

// The strings fail in turn for a day that does not exist, a space in place of the T, hour 24, a
// two-digit year, second 60 and a trailing letter.
TEST(Clock, BadClockOptionFallsBackToTheDefaultStart) {
    for (const char* bad : {"1994-02-30T00:00", "1994-01-01 00:00", "1994-01-01T24:00",
                            "94-01-01T00:00", "1994-01-01T00:00:60", "1994-01-01T00:00Z"}) {
        // A valid 2010 start goes first, so a host that merely kept its previous time would show
        // year 10 and not the default's 94.
        host_open_headless(at("2010-05-05T05:05"));
        host_open_headless(at(bad));
        RtcDate d{};
        host_rtc_read_date(&d);
        EXPECT_EQ(d.year_bcd, 0x94) << bad;
        EXPECT_EQ(host_tick_read(nullptr), 0) << bad;
    }
    host_close();
}

} // namespace
