// Minute counts and calendar dates for the years 1 to 4000, Julian before 15 October 1582
// and Gregorian from then on, worked in four-year cycles of the Julian calendar.
#include "core/core.h"
#include "timekeeping/timekeeping.h"

const int8_t CALENDAR_MONTH_LENGTHS[61] = {
    31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, // leap year
    31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, // common years
    31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, //
    31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, //
    31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, //
    31, // a corrected cycle day can spill into January of the next cycle
};

const int8_t GREGORIAN_CORRECTIONS[26] = {10, 10, 11, 12, 13, 13, 14, 15, 16, 16, 17, 18, 19,
                                          19, 20, 21, 22, 22, 23, 24, 25, 25, 26, 27, 28, 28};

namespace {

constexpr int16_t YEAR_STARTS[5] = {0, 366, 731, 1096, 1461};
constexpr int32_t MINUTES_PER_CYCLE_YEAR = 525960; // 365.25 days
constexpr int LAST_MONTH_ENTRY = 60;

// Floored division and remainder: the same as truncation for the non-negative counts of
// the years 1..4000, and still inside the tables for anything earlier.
int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
int64_t floor_mod(int64_t a, int64_t b) {
    return a - floor_div(a, b) * b;
}

// First year of the cycle lacks 29 February: 1700, 1800, 1900, 2100 ...
bool common_century_cycle(int32_t base) {
    return base >= 1600 && base % 100 == 0 && base % 400 != 0;
}

} // namespace

int16_t gregorian_correction(const CalendarDate& date) {
    const int32_t b = date.cycle_base_year;
    if (b > 1580 && b < 4100) return GREGORIAN_CORRECTIONS[(b - 4) / 100 - 15];
    // Cycle day 1008 of the 1580 cycle is 5 October 1582 Julian, which became 15 October.
    if (b == 1580 && date.cycle_day >= 1008) return 10;
    return 0;
}

void calendar_split_cycle_day(CalendarDate& date) {
    const bool common = common_century_cycle(date.cycle_base_year);
    int i = common ? 11 : -1;
    int32_t r = date.cycle_day + 1;
    // At least one step, and never past the table, whatever the cycle day holds.
    do {
        ++i;
        r -= CALENDAR_MONTH_LENGTHS[i];
    } while (r > 0 && i < LAST_MONTH_ENTRY);
    date.day = wrap_i16(r + CALENDAR_MONTH_LENGTHS[i]);
    if (common) i -= 12;
    const int k = i / 12;
    date.month = wrap_i16(i % 12);
    date.year = wrap_i16(date.cycle_base_year + k);
    date.year_since_1900 = wrap_i16(date.year - 1900);
    date.day_of_year = wrap_i16(date.cycle_day - (common ? 365 * k : YEAR_STARTS[k]));
}

int16_t calendar_from_minutes(CalendarDate& date, int32_t minutes, int16_t offset) {
    date.offset = offset;
    int64_t t = int64_t{minutes} + offset;
    int64_t base = 0;
    // Times before year 0 count from 4000 years earlier; twice for the most negative counts.
    while (t < 0) {
        base -= 4000;
        t += MINUTES_PER_FOUR_THOUSAND_YEARS;
    }
    date.second = 0;
    date.minute = wrap_i16(static_cast<int32_t>(t % 60));
    t /= 60;
    date.hour = wrap_i16(static_cast<int32_t>(t % 24));
    const int64_t d = t / 24;
    // The weekday comes from the true day number: 4000 Julian years are not whole weeks.
    const int64_t true_day = floor_div(int64_t{minutes} + offset, 1440);
    date.weekday = wrap_i16(static_cast<int32_t>(floor_mod(true_day + 5, 7)));
    // Day 13 is 1 January of year 0; the first 13 days belong to the cycle before it.
    const int64_t cd = d - 13;
    date.cycle_day = wrap_i16(static_cast<int32_t>(floor_mod(cd, 1461)));
    date.cycle_base_year = wrap_i16(static_cast<int32_t>(base + 4 * floor_div(cd, 1461)));
    date.cycle_day = wrap_i16(date.cycle_day + gregorian_correction(date));
    calendar_split_cycle_day(date);
    date.source = 0;
    return 1;
}

int32_t calendar_to_minutes(const CalendarDate& date) {
    if (date.year == YEAR_NO_READING) return 0;
    const int64_t m = int64_t{date.minute} - date.offset + 60 * int64_t{date.hour} +
                      1440 * int64_t{date.cycle_day} +
                      MINUTES_PER_CYCLE_YEAR * int64_t{date.cycle_base_year} +
                      1440 * int64_t{13 - gregorian_correction(date)};
    return wrap_i32(m);
}

void calendar_set_year(CalendarDate& date, int16_t year) {
    int16_t y = year;
    if (y <= 1) y = 1;
    if (y > 4000) y = 4000;
    date.year = y;
    date.year_since_1900 = wrap_i16(y - 1900);
    date.cycle_base_year = wrap_i16(y & ~3);
}

int16_t calendar_compute_cycle_day(CalendarDate& date) {
    const bool common = common_century_cycle(date.cycle_base_year);
    const int e = common ? 12 : 0;
    const int year_in_cycle = date.year & 3;
    int month = date.month;
    if (month < 0) month = 0;
    if (month > 11) month = 11;
    const int n = year_in_cycle * 12 + month;
    int32_t cycle_day = date.day - 1;
    for (int j = 0; j < n; ++j) cycle_day += CALENDAR_MONTH_LENGTHS[e + j];
    date.cycle_day = wrap_i16(cycle_day);
    date.day_of_year =
        wrap_i16(cycle_day - (common ? year_in_cycle * 365 : YEAR_STARTS[year_in_cycle]));
    return date.day_of_year;
}

int16_t summer_time_in_effect(const CalendarDate& date, int16_t rule) {
    // Month codes: 0 standard, 1 summer, 3 from the first Sunday, 4 from the last Sunday of
    // a 31-day month, 8 until the last Sunday of a 30-day month, 9 until that of a 31-day one.
    static constexpr int8_t CODES[3][12] = {
        {0, 0, 0, 3, 1, 1, 1, 1, 1, 9, 0, 0}, // American
        {0, 0, 4, 1, 1, 1, 1, 1, 1, 9, 0, 0}, // British
        {0, 0, 4, 1, 1, 1, 1, 1, 8, 0, 0, 0}, // European
    };
    if (rule < 2 || rule > 4) return 0;
    if (date.month < 0 || date.month > 11) return 0;
    const int code = CODES[rule - 2][date.month];
    if (code == 0 || code == 1) return static_cast<int16_t>(code);
    // Day of the month of the most recent Sunday; before 02:00 the previous day counts.
    int s;
    if (date.hour >= 2) {
        s = date.day - date.weekday;
    } else if (date.day == 1) {
        s = -1;
    } else {
        s = (date.day - 1) - ((date.weekday + 6) % 7);
    }
    switch (code) {
    case 3:
        return s > 0 ? 1 : 0;
    case 4:
        return s >= 25 ? 1 : 0;
    case 8:
        return s < 24 ? 1 : 0;
    default:
        return s < 25 ? 1 : 0;
    }
}
