// The time and date texts in every style, and the typed time.
#include <cstring>
#include <string>

#include "time_fixture.h"

namespace {

using TimeTexts = TimeTest;

// The hour and minute reach format_clock_time through g_zone_state.local_date; the clock that is
// passed in carries just the zone.
std::string clock_text(int hour_style, int16_t zone, int h, int m) {
    g_time_settings.hour_style = static_cast<uint8_t>(hour_style);
    g_zone_state.local_date.hour = static_cast<int16_t>(h);
    g_zone_state.local_date.minute = static_cast<int16_t>(m);
    SimClock clock{};
    clock.zone = zone;
    char buffer[TIME_TEXT_SIZE];
    format_clock_time(clock, buffer, sizeof buffer);
    return buffer;
}

TEST_F(TimeTexts, ClockTimeInBothStyles) {
    struct Case {
        int style;
        int16_t zone;
        int h, m;
        const char* text;
    } cases[] = {
        {12, 8, 0, 5, "12:05 AM "},   {12, 8, 12, 0, "12:00 PM "}, {12, 8, 23, 59, "11:59 PM "},
        {12, 8, 11, 59, "11:59 AM "}, {12, 8, 13, 1, " 1:01 PM "}, {24, 8, 7, 3, " 7:03 "},
        {24, 8, 0, 0, " 0:00 "},      {24, 8, 23, 59, "23:59 "},   {12, 2, 23, 59, "23:59 "},
        {12, 2, 0, 5, " 0:05 "},      {0, 8, 15, 30, "15:30 "},
    };
    // Style 12 shows both midnight and noon as 12. Zone 2 gets the 24-hour form even with style
    // 12, and style 0 gives that form too. Hours of one digit are padded with a blank in front,
    // and a blank ends the text.
    for (const Case& c : cases) {
        EXPECT_EQ(clock_text(c.style, c.zone, c.h, c.m), c.text)
            << c.style << " " << c.zone << " " << c.h << ":" << c.m;
    }
}

TEST_F(TimeTexts, CalendarDateInEveryStyle) {
    calendar_from_minutes(g_zone_state.local_date, 1046661120, 0); // Monday 1 January 1990
    const char* expected[] = {"Mon, Jan  1, 1990", "Mon,  1 Jan, 1990", "Mon, 1990 Jan  1"};
    for (uint8_t style = 0; style < 3; ++style) {
        g_time_settings.date_style = style;
        char buffer[DATE_TEXT_SIZE];
        format_calendar_date(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, expected[style]) << int{style};
    }
    // Style 3 is past the last one, so the call must leave the buffer alone; the text put there
    // beforehand would show a stray write.
    g_time_settings.date_style = 3;
    char buffer[DATE_TEXT_SIZE] = "untouched";
    format_calendar_date(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "untouched");
    // A two-digit day is not padded further.
    calendar_from_minutes(g_zone_state.local_date, 1046661120 + 29 * 1440, 0);
    // A valid style again, since with style 3 the old buffer would stay. 29 days after Monday 1
    // January is Tuesday the 30th.
    g_time_settings.date_style = 0;
    format_calendar_date(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Tue, Jan 30, 1990");
}

TEST_F(TimeTexts, ParseTypedTimes) {
    struct Case {
        const char* text;
        int hour, minute;
    } cases[] = {
        {"7:30 pm", 19, 30}, {"12 a", 0, 0},   {"12:15 P", 12, 15},
        {"25:00", 0, 0},     {"9", 9, 0},      {"10:75", 10, 75},
        {"12:30 am", 0, 30}, {"11 PM", 23, 0}, {"  8:05AM", 8, 5},
        {"+6:07", 6, 7},     {"", 0, 0},       {"24", 0, 0},
        {"13:00 pm", 13, 0}, {"x", 0, 0},      {"7:99999", 7, 32767},
    };
    // The result is 1 when the stored time changes and 0 when it does not. No case yields 99, so
    // the first call has to change both fields. Text without a number and hours of 24 or 25 give
    // 0:00, but minutes are kept as typed, up to 32767.
    for (const Case& c : cases) {
        g_zone_state.local_date.hour = 99;
        g_zone_state.local_date.minute = 99;
        EXPECT_EQ(parse_clock_time(c.text), 1) << c.text;
        EXPECT_EQ(g_zone_state.local_date.hour, c.hour) << c.text;
        EXPECT_EQ(g_zone_state.local_date.minute, c.minute) << c.text;
        EXPECT_EQ(parse_clock_time(c.text), 0) << c.text << ": nothing changed the second time";
    }
}

TEST_F(TimeTexts, TypedMinutesCarryIntoTheHour) {
    CalendarDate& local = g_zone_state.local_date;
    calendar_from_minutes(local, 1046661120, -300); // 31 December 1989, 19:00 EST
    // The minute is stored as 75. Turning the date into a count and back does the carry: 10 * 60 +
    // 75 = 675 minutes, which is 11:15 of the same day.
    parse_clock_time("10:75");
    calendar_set_year(local, local.year);
    calendar_compute_cycle_day(local);
    CalendarDate shown{};
    calendar_from_minutes(shown, calendar_to_minutes(local), -300);
    EXPECT_EQ(shown.hour, 11);
    EXPECT_EQ(shown.minute, 15);
    EXPECT_EQ(shown.day, 31);
}

} // namespace
