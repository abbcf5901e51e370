// Calendar arithmetic against independent day counts: std::chrono for the Gregorian
// calendar, the Julian Day Number formula for the Julian one.
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>

#include "timekeeping/timekeeping.h"

namespace {

using namespace std::chrono;

// Day numbers: Julian Day Number - 1,721,045; 1970-01-01 is day 719,543.
constexpr int64_t DAY_OF_UNIX_EPOCH = 719543;
// Day numbers run on without a gap across the switch: 4 October 1582 in the Julian calendar is
// 578115 and the next day, 15 October in the Gregorian one, is this number. Lower numbers are read
// as Julian dates.
constexpr int32_t FIRST_GREGORIAN_DAY = 578116; // 15 October 1582

// sys_days counts from 1970-01-01, so adding that day's number moves the count to the scale used
// here. 1 January 1990 is 7305 days after the epoch: 7305 + 719543 = 726848, and 726848 * 1440
// gives the 1046661120 minutes used in the tests below.
int64_t gregorian_day(int y, int m, int d) {
    return sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}
               .time_since_epoch()
               .count() +
           DAY_OF_UNIX_EPOCH;
}

// Counts in years that begin in March, which puts the leap day at the very end of a year. For 1
// January of year 1: a = 1, yy = 4800, mm = 10, so 1 + 306 + 1752000 + 1200 - 32083 - 1721045 =
// 379.
int64_t julian_day(int y, int m, int d) {
    // 1 for January and February, which belong to the March-based year before, and 0 for the other
    // months.
    const int a = (14 - m) / 12;
    // The added 4800 keeps yy positive even for the years far before year 1 tested below, so that
    // yy / 4 rounds down.
    const int64_t yy = y + 4800 - a;
    const int mm = m + 12 * a - 3;
    // (153 * mm + 2) / 5 is the number of days before month mm, with March as 0: April gives 155 /
    // 5 = 31, July gives 614 / 5 = 122.
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - 32083 - 1721045;
}

// Minutes of a civil date in whichever calendar was in force (month 1..12).
int32_t minutes_of(int y, int m, int d, int h = 0, int mi = 0) {
    // The dates 5 to 14 October 1582 were skipped by the switch. They would take the Julian branch
    // here, where 5 October gets the same number as 15 October.
    const bool gregorian = y > 1582 || (y == 1582 && (m > 10 || (m == 10 && d >= 15)));
    const int64_t day = gregorian ? gregorian_day(y, m, d) : julian_day(y, m, d);
    // The sum is made in 64 bits and then narrowed. A 32-bit count reaches to minute 127 of day
    // 1491308, which is 02:07 on 8 January 4083.
    return static_cast<int32_t>(day * 1440 + h * 60 + mi);
}

// Sunday is 0. A weekday depends on the day count alone, so this holds for Julian dates and
// negative day numbers too, whatever date chrono would give them.
int true_weekday(int64_t day_number) {
    return static_cast<int>(weekday{sys_days{days{day_number - DAY_OF_UNIX_EPOCH}}}.c_encoding());
}

// Reads a UTC minute count as a date at the given offset in minutes. The date starts zeroed, so
// nothing is left over from an earlier conversion.
CalendarDate at(int32_t minutes, int16_t offset = 0) {
    CalendarDate date{};
    calendar_from_minutes(date, minutes, offset);
    return date;
}

// A date typed field by field, the way the Date menu takes it.
CalendarDate typed(int y, int m, int d, int h = 0, int mi = 0, int16_t offset = 0) {
    CalendarDate date{};
    date.day = static_cast<int16_t>(d);
    // Months are stored from 0, while the helpers and tables here write them from 1.
    date.month = static_cast<int16_t>(m - 1);
    date.hour = static_cast<int16_t>(h);
    date.minute = static_cast<int16_t>(mi);
    date.offset = offset;
    // The year goes in before the cycle day is computed, because calendar_set_year leaves
    // cycle_day as it was. It also clamps the year to 1..4000, so typed() can't build dates beyond
    // that.
    calendar_set_year(date, static_cast<int16_t>(y));
    calendar_compute_cycle_day(date);
    return date;
}

TEST(Calendar, TablesMatchTheirRules) {
    // k is the century part of the year, and the entry is the number of days by which the Julian
    // calendar lags: 15 - 3 - 2 = 10 for 1582, 17 - 4 - 2 = 11 for the 1700s.
    for (int k = 15; k <= 40; ++k) EXPECT_EQ(GREGORIAN_CORRECTIONS[k - 15], k - k / 4 - 2) << k;
    int total = 0;
    for (int8_t len : CALENDAR_MONTH_LENGTHS) total += len;
    // One leap year, four common years and 31 days more: 1857 days in all.
    EXPECT_EQ(total, 366 + 4 * 365 + 31);
}

// Months and days are written from 1. A weekday or cycle_day of -1 means that the value isn't
// checked.
struct Example {
    const char* what;
    int y, m, d, h, mi;
    int32_t minutes;
    int weekday;
    int cycle_base_year, cycle_day;
};

TEST(Calendar, StatedExamples) {
    // cycle_day counts from 0 at 1 January of the leap year that opens the four-year cycle: 1
    // January 1990 is 366 + 365 = 731. The ten skipped days of 1582 leave a gap in it, from 1007
    // to 1018, although the minute counts are one day apart.
    const Example cases[] = {
        {"1 January 1990", 1990, 1, 1, 0, 0, 1046661120, 1, 1988, 731},
        {"4 October 1582, last Julian day", 1582, 10, 4, 0, 0, 578115 * 1440, 4, 1580, 1007},
        {"15 October 1582, first Gregorian day", 1582, 10, 15, 0, 0, 578116 * 1440, 5, 1580, 1018},
        {"1 January of year 1", 1, 1, 1, 0, 0, 379 * 1440, 6, 0, 366},
        {"largest count", 4083, 1, 8, 2, 7, 2147483647, -1, 4080, -1},
    };
    for (const Example& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarDate date = at(c.minutes);
        EXPECT_EQ(date.year, c.y);
        EXPECT_EQ(date.year_since_1900, c.y - 1900);
        EXPECT_EQ(date.month, c.m - 1);
        EXPECT_EQ(date.day, c.d);
        EXPECT_EQ(date.hour, c.h);
        EXPECT_EQ(date.minute, c.mi);
        EXPECT_EQ(date.second, 0);
        EXPECT_EQ(date.source, 0);
        EXPECT_EQ(date.cycle_base_year, c.cycle_base_year);
        if (c.weekday >= 0) {
            EXPECT_EQ(date.weekday, c.weekday);
        }
        if (c.cycle_day >= 0) {
            EXPECT_EQ(date.cycle_day, c.cycle_day);
        }
        EXPECT_EQ(calendar_to_minutes(date), c.minutes);
        // The largest count lies in 4083, a year that calendar_set_year would clamp to 4000, so it
        // can't be typed in.
        if (c.minutes != 2147483647) {
            EXPECT_EQ(calendar_to_minutes(typed(c.y, c.m, c.d, c.h, c.mi)), c.minutes);
        }
    }
    // The switch: the day after 4 October 1582 is 15 October.
    CalendarDate next = at((578115 + 1) * 1440);
    EXPECT_EQ(next.day, 15);
    EXPECT_EQ(next.month, 9);
    EXPECT_EQ(at(578115 * 1440).day, 4);
}

TEST(Calendar, LeapYearRules) {
    struct Leap {
        int year;
        bool has_29_february;
    };
    // 1500 is a leap year because it is still Julian. From 1700 on, century years need to divide
    // by 400, so 1700, 1800, 1900 and 2100 have no 29 February.
    const Leap cases[] = {{1500, true},  {1580, true},  {1600, true}, {1700, false},
                          {1800, false}, {1900, false}, {1988, true}, {1990, false},
                          {2000, true},  {2100, false}, {2400, true}, {4000, true}};
    for (const Leap& c : cases) {
        SCOPED_TRACE(c.year);
        // One day after 28 February is either the 29th or 1 March, which shows the rule without
        // asking for a leap flag.
        CalendarDate next = at(calendar_to_minutes(typed(c.year, 2, 28)) + 1440);
        EXPECT_EQ(next.year, c.year);
        EXPECT_EQ(next.month, c.has_29_february ? 1 : 2);
        EXPECT_EQ(next.day, c.has_29_february ? 29 : 1);
        // The last day of the year is day_of_year 365 exactly in leap years.
        EXPECT_EQ(at(calendar_to_minutes(typed(c.year, 12, 31))).day_of_year,
                  c.has_29_february ? 365 : 364);
    }
}

TEST(Calendar, SetYearClampsAndKeepsCycleDay) {
    const int16_t cases[][2] = {{0, 1},       {-7, 1},      {1, 1},      {1990, 1990},
                                {4000, 4000}, {4001, 4000}, {9999, 4000}};
    for (const auto& c : cases) {
        CalendarDate date{};
        date.cycle_day = 123;
        calendar_set_year(date, c[0]);
        EXPECT_EQ(date.year, c[1]) << c[0];
        EXPECT_EQ(date.year_since_1900, c[1] - 1900);
        // Clearing the two low bits rounds down to a multiple of four: 1990 gives 1988 and 1 gives
        // 0.
        EXPECT_EQ(date.cycle_base_year, c[1] & ~3);
        EXPECT_EQ(date.cycle_day, 123);
    }
}

// Every day of the years 1..4000 read back from its minute count: the right civil date in
// the right calendar, the true weekday, and the same count again when it is typed in.
TEST(Calendar, EveryDayOfYears1To4000) {
    const int64_t first = julian_day(1, 1, 1);
    const int64_t last = gregorian_day(4000, 12, 31);
    ASSERT_EQ(first, 379);
    int jy = 1, jm = 1, jd = 1; // running Julian date
    int failures = 0;
    // Stops after ten failures, since one wrong rule could otherwise report over a million days.
    for (int64_t n = first; n <= last && failures < 10; ++n) {
        // The time of day shifts by a minute from one day to the next, so the run also covers all
        // 1440 minutes of a day. Day 379 is read at 06:19.
        const int32_t minutes = static_cast<int32_t>(n * 1440 + (n % 1440));
        const CalendarDate date = at(minutes);
        int y, m, d;
        // From the switch on, chrono supplies the expected date. The running Julian date still
        // advances after that but is no longer read.
        if (n >= FIRST_GREGORIAN_DAY) {
            const year_month_day ymd{sys_days{days{n - DAY_OF_UNIX_EPOCH}}};
            y = static_cast<int>(ymd.year());
            m = static_cast<int>(static_cast<unsigned>(ymd.month()));
            d = static_cast<int>(static_cast<unsigned>(ymd.day()));
        } else {
            y = jy;
            m = jm;
            d = jd;
        }
        const bool ok = date.year == y && date.month == m - 1 && date.day == d &&
                        date.weekday == true_weekday(n) && date.hour == (n % 1440) / 60 &&
                        date.minute == (n % 1440) % 60 && calendar_to_minutes(date) == minutes &&
                        calendar_to_minutes(typed(y, m, d, date.hour, date.minute)) == minutes;
        if (!ok) {
            ++failures;
            ADD_FAILURE() << "day " << n << ": expected " << y << "-" << m << "-" << d << ", got "
                          << date.year << "-" << date.month + 1 << "-" << date.day << " weekday "
                          << date.weekday;
        }
        // Advance the Julian date by one day.
        const bool leap = jy % 4 == 0;
        const int lengths[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (++jd > lengths[jm - 1]) {
            jd = 1;
            if (++jm > 12) {
                jm = 1;
                ++jy;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(Calendar, OffsetsShiftTheLocalDate) {
    // 03:30 UTC is 13:30 at +600. At -300 it is 22:30 on the day before, which takes the month,
    // the year and the weekday back as well.
    const int32_t utc = minutes_of(1990, 1, 1, 3, 30);
    const CalendarDate east = at(utc, 600);
    EXPECT_EQ(east.hour, 13);
    EXPECT_EQ(east.offset, 600);
    const CalendarDate west = at(utc, -300);
    EXPECT_EQ(west.year, 1989);
    EXPECT_EQ(west.month, 11);
    EXPECT_EQ(west.day, 31);
    EXPECT_EQ(west.hour, 22);
    EXPECT_EQ(west.weekday, 0);
    // The local date converts back to the same UTC count.
    EXPECT_EQ(calendar_to_minutes(east), utc);
    EXPECT_EQ(calendar_to_minutes(west), utc);
    EXPECT_EQ(calendar_to_minutes(typed(1989, 12, 31, 22, 30, -300)), utc);
}

TEST(Calendar, UncheckedDaysAndMinutesCarry) {
    // 31 April is 1 May; 10:75 is 11:15.
    EXPECT_EQ(calendar_to_minutes(typed(1994, 4, 31)), minutes_of(1994, 5, 1));
    EXPECT_EQ(calendar_to_minutes(typed(1994, 2, 30, 10, 75)), minutes_of(1994, 3, 2, 11, 15));
    // A month outside 0..11 stays inside the month table.
    CalendarDate date = typed(1994, 1, 1);
    // Writing the month directly leaves cycle_day stale, so it is computed again before
    // converting. 40 is taken as December and -3 as January.
    date.month = 40;
    calendar_compute_cycle_day(date);
    EXPECT_EQ(calendar_to_minutes(date), minutes_of(1994, 12, 1));
    date.month = -3;
    calendar_compute_cycle_day(date);
    EXPECT_EQ(calendar_to_minutes(date), minutes_of(1994, 1, 1));
}

TEST(Calendar, NoClockReadingCountsZero) {
    CalendarDate date = typed(1990, 1, 1);
    // The other fields still hold a valid date, so the year by itself has to make the count 0.
    date.year = YEAR_NO_READING;
    EXPECT_EQ(calendar_to_minutes(date), 0);
}

// Counts before year 1 (a clock shifted far back) still give dates inside the tables and
// the true weekday.
TEST(Calendar, CountsBeforeYearOneStayInRange) {
    // 13 * 1440 - 1 is the last minute of year -1. -2103840000 is 1461000 days back, exactly 1000
    // Julian four-year cycles, and the next case is one minute earlier.
    const int32_t cases[] = {0,           1,           13 * 1440 - 1, -1,
                             -1440 * 400, -2103840000, -2103840001,   INT32_MIN};
    for (int32_t m : cases) {
        SCOPED_TRACE(m);
        const CalendarDate date = at(m);
        EXPECT_GE(date.month, 0);
        EXPECT_LE(date.month, 11);
        EXPECT_GE(date.day, 1);
        EXPECT_LE(date.day, 31);
        EXPECT_GE(date.hour, 0);
        EXPECT_GE(date.minute, 0);
        int64_t day = m / 1440;
        // Division truncates toward zero, so minute -1 gives day 0 with remainder -1 and has to go
        // down to day -1. An exact multiple such as -1440 * 400 has remainder 0 and stays at -400.
        if (m % 1440 < 0) --day;
        EXPECT_EQ(date.weekday, true_weekday(day));
        EXPECT_EQ(julian_day(date.year, date.month + 1, date.day), day);
        EXPECT_EQ(calendar_to_minutes(date), m);
    }
    // Minute 0 is 00:00 of day 0, 13 days before 1 January of year 0: 19 December of -1.
    const CalendarDate zero = at(0);
    EXPECT_EQ(zero.year, -1);
    EXPECT_EQ(zero.month, 11);
    EXPECT_EQ(zero.day, 19);
}

struct SummerCase {
    const char* what;
    int16_t rule;
    int y, m, d, h, mi;
    int16_t expected;
};

TEST(Calendar, SummerTimeRules) {
    // The dates sit at the edges of the rules: 1 April 1990 is itself a Sunday, and 24 September
    // 1995 is the earliest day that can be the last Sunday of a 30-day month. The 1 October rows
    // at 01:30 check that an hour before 02:00 doesn't end summer time early in the month.
    const SummerCase cases[] = {
        {"American: first Sunday of April, 02:00", 2, 1990, 4, 1, 2, 0, 1},
        {"American: first Sunday of April, 01:59", 2, 1990, 4, 1, 1, 59, 0},
        {"American: Saturday before, 1994", 2, 1994, 4, 2, 23, 59, 0},
        {"American: first Sunday 1994, 02:00", 2, 1994, 4, 3, 2, 0, 1},
        {"American: July", 2, 1990, 7, 1, 12, 0, 1},
        {"American: last Sunday of October, 01:59", 2, 1990, 10, 28, 1, 59, 1},
        {"American: last Sunday of October, 02:00", 2, 1990, 10, 28, 2, 0, 0},
        {"American: 1 October 01:30", 2, 1990, 10, 1, 1, 30, 1},
        {"American: November", 2, 1990, 11, 15, 12, 0, 0},
        {"American: January", 2, 1990, 1, 15, 12, 0, 0},
        {"British: last Sunday of March, 01:59", 3, 1990, 3, 25, 1, 59, 0},
        {"British: last Sunday of March, 02:00", 3, 1990, 3, 25, 2, 0, 1},
        {"British: Saturday 24 March", 3, 1990, 3, 24, 12, 0, 0},
        {"British: September", 3, 1990, 9, 30, 12, 0, 1},
        {"British: 1 October 01:30", 3, 1990, 10, 1, 1, 30, 1},
        {"British: last Sunday of October, 01:59", 3, 1990, 10, 28, 1, 59, 1},
        {"British: last Sunday of October, 02:00", 3, 1990, 10, 28, 2, 0, 0},
        {"European: last Sunday of March, 02:00", 4, 1990, 3, 25, 2, 0, 1},
        {"European: last Sunday of September, 01:59", 4, 1990, 9, 30, 1, 59, 1},
        {"European: last Sunday of September, 02:00", 4, 1990, 9, 30, 2, 0, 0},
        {"European: Sunday 24 September 1995, 01:59", 4, 1995, 9, 24, 1, 59, 1},
        {"European: Sunday 24 September 1995, 02:00", 4, 1995, 9, 24, 2, 0, 0},
        {"European: Sunday 17 September 1995", 4, 1995, 9, 17, 12, 0, 1},
        {"European: October", 4, 1990, 10, 1, 12, 0, 0},
        {"rule 0", 0, 1990, 7, 1, 12, 0, 0},
        {"rule 1 (None)", 1, 1990, 7, 1, 12, 0, 0},
        {"rule 5", 5, 1990, 7, 1, 12, 0, 0},
    };
    for (const SummerCase& c : cases) {
        // No offset is applied, so the rule sees the table's date and hour as local time.
        const CalendarDate date = at(minutes_of(c.y, c.m, c.d, c.h, c.mi));
        EXPECT_EQ(summer_time_in_effect(date, c.rule), c.expected) << c.what;
    }
}

} // namespace

// The command line's UTC moments: exact minute counts, and every malformed or impossible text
// refused rather than read as some other day.
TEST(Calendar, UtcTextToMinutes) {
    struct Good {
        const char* text;
        int y, m, d, h, mi;
    };
    const Good good[] = {{"1994-06-21T08:00", 1994, 6, 21, 8, 0},
                         {"1900-01-01T00:00", 1900, 1, 1, 0, 0},
                         {"2000-02-29T23:59", 2000, 2, 29, 23, 59},
                         {"2100-12-31T12:30", 2100, 12, 31, 12, 30}};
    for (const Good& c : good) {
        SCOPED_TRACE(c.text);
        int32_t minutes = -1;
        ASSERT_TRUE(utc_text_to_minutes(c.text, &minutes));
        EXPECT_EQ(minutes, gregorian_day(c.y, c.m, c.d) * 1440 + c.h * 60 + c.mi);
    }
    const char* bad[] = {"1994-06-21",        "1994-06-21T08:00Z",
                         "1994-02-29T08:00",  "1900-02-29T08:00",
                         "1994-04-31T08:00",  "1994-13-01T08:00",
                         "1994-06-21T24:00",  "1994-06-21T08:60",
                         "1899-12-31T23:59",  "2101-01-01T00:00",
                         "1994-06-00T08:00",  "1994-06-21T-1:00",
                         "sometime tomorrow", ""};
    for (const char* text : bad) {
        int32_t minutes = 7;
        EXPECT_FALSE(utc_text_to_minutes(text, &minutes)) << text;
        EXPECT_EQ(minutes, 7) << text;
    }
}
