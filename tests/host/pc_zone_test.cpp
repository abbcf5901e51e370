// The window's PC clock keeps the program's home zone: it reads the host's moment in that
// zone whatever TZ says, and a time set on it is read back as set, across a summer change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "host/host.h"
#include "host/host_internal.h"

using namespace host_detail;

namespace {

int16_t kolkata(int64_t) {
    return 330;
}

// Summer time (+1 h on +2 h) from 1994-03-27 01:00 UTC.
constexpr int64_t SUMMER_FROM = 764730000;
int16_t eastern_europe(int64_t utc) {
    return utc >= SUMMER_FROM ? 180 : 120;
}

int64_t seconds_of(const LocalDateTime& t) {
    return (days_from_civil(t.year, t.month, t.day) * 24 + t.hour) * 3600 + t.minute * 60 +
           t.second;
}

class PcZone : public ::testing::Test {
  protected:
    void SetUp() override { setenv("TZ", "America/New_York", 1); }
    void TearDown() override {
        host_rtc_keep_zone(nullptr);
        clock_use_host(0);
        setenv("TZ", "America/New_York", 1);
    }
};

TEST_F(PcZone, TheClockReadsTheHostsMomentInTheHomeZone) {
    clock_use_host(0);
    host_rtc_keep_zone(kolkata);
    LocalDateTime t{};
    clock_now(&t);
    const int64_t expected = static_cast<int64_t>(std::time(nullptr)) + 330 * 60;
    EXPECT_LE(std::llabs(seconds_of(t) - expected), 2) << t.hour << ":" << t.minute;
    // Null goes back to the host's own local time (New York here, never +5:30 from UTC).
    host_rtc_keep_zone(nullptr);
    clock_now(&t);
    EXPECT_GT(std::llabs(seconds_of(t) - expected), 3600);
}

TEST_F(PcZone, ATimeSetIsReadBackOnBothSidesOfASummerChange) {
    const LocalDateTime cases[] = {
        {1994, 3, 27, 2, 30, 0}, // the last winter hour
        {1994, 3, 27, 4, 30, 0}, // the first summer hours
        {1994, 7, 1, 12, 0, 0},
        {1994, 1, 15, 23, 59, 30},
    };
    clock_use_host(0);
    host_rtc_keep_zone(eastern_europe);
    for (const LocalDateTime& c : cases) {
        clock_set(c);
        LocalDateTime t{};
        clock_now(&t);
        EXPECT_LE(std::llabs(seconds_of(t) - seconds_of(c)), 2)
            << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << " read back as "
            << t.month << "-" << t.day << " " << t.hour << ":" << t.minute;
    }
}

// A window started at a --clock time shows that time, even when the home zone the program
// names afterwards is not the host's; without --clock the zone moves the reading.
TEST_F(PcZone, AClockStartTimeIsKeptWhenTheHomeZoneIsNamed) {
    const LocalDateTime start{2026, 3, 20, 12, 0, 0};
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "--clock" : "no --clock");
        host_rtc_keep_zone(nullptr);
        clock_use_host(0);
        clock_set(start); // as the host's zone (New York) reads it
        if (held) clock_hold_reading();
        host_rtc_keep_zone(kolkata);
        LocalDateTime t{};
        clock_now(&t);
        const int64_t moved = seconds_of(t) - seconds_of(start);
        if (held)
            EXPECT_LE(std::llabs(moved), 2);
        else
            EXPECT_LE(std::llabs(moved - (330 + 240) * 60), 2); // EDT to +5:30
    }
}

} // namespace
