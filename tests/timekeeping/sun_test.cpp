// The Sun's declination and Greenwich hour angle at the solstices, the equinox and the
// extremes of the equation of time, and the solar day of the year.
#include <chrono>

#include "time_fixture.h"

namespace {

using namespace std::chrono;

int32_t utc(int y, int m, int d, int h, int mi) {
    const int64_t day = sys_days{year{y} / month{static_cast<unsigned>(m)} /
                                 std::chrono::day{static_cast<unsigned>(d)}}
                            .time_since_epoch()
                            .count() +
                        719543;
    return static_cast<int32_t>(day * 1440 + h * 60 + mi);
}

SimClock sun_at(int32_t minutes) {
    SimClock clock{};
    clock.sim_minutes = minutes;
    sun_position_update(clock);
    return clock;
}

constexpr int UNITS_HALF_DEGREE = 91;

TEST(Sun, DeclinationAtSolsticesAndEquinox) {
    struct Case {
        const char* what;
        int32_t minutes;
        int expected, tolerance;
    } cases[] = {
        {"21 June 1990", utc(1990, 6, 21, 12, 0), 4269, 0},
        {"21 December 1990", utc(1990, 12, 21, 12, 0), -4269, 0},
        {"21 March 1990", utc(1990, 3, 21, 12, 0), 0, UNITS_HALF_DEGREE},
        {"23 September 1990", utc(1990, 9, 23, 12, 0), 0, UNITS_HALF_DEGREE},
    };
    for (const Case& c : cases) {
        const SimClock clock = sun_at(c.minutes);
        EXPECT_NEAR(clock.sun_declination, c.expected, c.tolerance) << c.what;
        EXPECT_GE(clock.sun_declination, -4269) << c.what;
        EXPECT_LE(clock.sun_declination, 4269) << c.what;
    }
}

TEST(Sun, HourAngleFollowsTheEquationOfTime) {
    struct Case {
        const char* what;
        int32_t minutes;
        int expected; // binary angle units
    } cases[] = {
        // m = 720 + 16 + 4 = 740: (740 * 372827 >> 13) + 32767 - 65536, about +5 degrees.
        {"3 November 1994", utc(1994, 11, 3, 12, 0), 909},
        // m = 720 - 16 + 4 = 708: about -3 degrees.
        {"11 February 1994", utc(1994, 2, 11, 12, 0), -548},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sun_at(c.minutes).sun_hour_angle, c.expected) << c.what;
    }
    // About 182 units a degree: 909 is 5.0 degrees west, -547 is 3.0 degrees east.
    EXPECT_NEAR(909 * 360.0 / 65536, 5.0, 0.1);
    EXPECT_NEAR(-548 * 360.0 / 65536, -3.0, 0.1);
}

TEST(Sun, HourAngleTurnsOnceADay) {
    // Each minute moves the Sun 45 or 46 units west (65536 / 1440 = 45.5), except once a day
    // where the equation of time steps to its next entry; apparent noon at Greenwich has it
    // overhead.
    const int32_t day = utc(1994, 6, 13, 0, 0); // equation of time near 0
    int16_t prev = sun_at(day).sun_hour_angle;
    int odd_steps = 0;
    for (int minute = 1; minute <= 1440; ++minute) {
        const int16_t now = sun_at(day + minute).sun_hour_angle;
        const int16_t step = static_cast<int16_t>(now - prev);
        if (step != 45 && step != 46) ++odd_steps;
        prev = now;
    }
    EXPECT_LE(odd_steps, 1);
    EXPECT_NEAR(sun_at(utc(1994, 6, 13, 11, 56)).sun_hour_angle, 0, 60);
    EXPECT_NEAR(static_cast<int16_t>(sun_at(utc(1994, 6, 13, 23, 56)).sun_hour_angle + 32768), 0,
                60);
}

TEST(Sun, SolarDayOfYear) {
    struct Case {
        int32_t minutes;
        int expected;
    } cases[] = {
        {SUN_PHASE_REFERENCE, 0},
        {SUN_PHASE_REFERENCE + TROPICAL_YEAR_MINUTES - 1, 365},
        {SUN_PHASE_REFERENCE + TROPICAL_YEAR_MINUTES, 0},
        {SUN_PHASE_REFERENCE + 1440 * 100, (1440 * 100 * 91) >> 17},
        {SUN_PHASE_REFERENCE - 1, 365}, // before the reference, the phase stays positive
        {0, ((TROPICAL_YEAR_MINUTES - SUN_PHASE_REFERENCE) * 91) >> 17},
    };
    for (const Case& c : cases) {
        SimClock clock{};
        clock.sim_minutes = c.minutes;
        EXPECT_EQ(solar_day_of_year(clock), c.expected) << c.minutes;
    }
    // Near 1 January in the late twentieth century the solar day is near 0.
    SimClock clock{};
    clock.sim_minutes = utc(1990, 1, 2, 0, 0);
    EXPECT_LE(solar_day_of_year(clock), 3);
}

TEST(Sun, CountsBeforeYearOneStayInTheTables) {
    for (int32_t m : {-1, -525949, INT32_MIN, INT32_MAX}) {
        const SimClock clock = sun_at(m);
        EXPECT_GE(clock.sun_declination, -4269) << m;
        EXPECT_LE(clock.sun_declination, 4269) << m;
        EXPECT_GE(solar_day_of_year(clock), 0) << m;
        EXPECT_LE(solar_day_of_year(clock), 365) << m;
    }
}

} // namespace
