// The parts of setup that need no screen: the offset texts and the clock image.
#include <gtest/gtest.h>

#include "core/core.h"
#include "setup/setup.h"
#include "timekeeping/timekeeping.h"

namespace {

TEST(UtcOffset, FormatsSignHoursAndMinutes) {
    const struct {
        int16_t minutes;
        const char* text;
    } cases[] = {{0, "+0:00"},   {-300, "-5:00"}, {-210, "-3:30"},    {345, "+5:45"},
                 {-30, "-0:30"}, {540, "+9:00"},  {-32768, "-546:08"}};
    for (const auto& c : cases) {
        char text[16];
        format_utc_offset(c.minutes, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.minutes;
    }
}

TEST(UtcOffset, ParsesHoursMinutesAndTheirSign) {
    const struct {
        const char* text;
        int16_t minutes;
    } cases[] = {
        {"-3:30", -210}, {"-0:30", -30}, {"+0:30", 30}, {"5", 300},      {"-5:00", -300},
        {"+9:30", 570},  {"24:00", 0},   {"-24", 0},    {"23:59", 1439}, {"1:90", 150},
        {"", 0},         {":15", 15},    {"-:15", -15}, {"12 ", 720},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_utc_offset(c.text), c.minutes) << c.text;
}

TEST(UtcOffset, FormatThenParseGivesTheSameMinutes) {
    for (int16_t m = -1439; m <= 1439; m = static_cast<int16_t>(m + 7)) {
        char text[16];
        format_utc_offset(m, text, sizeof text);
        EXPECT_EQ(parse_utc_offset(text), m) << text;
    }
}

CalendarDate local_date(int16_t year, int16_t month, int16_t day, int16_t hour, int16_t minute) {
    CalendarDate d{};
    calendar_from_minutes(d, 0, -240);
    d.day = day;
    d.month = month;
    d.hour = hour;
    d.minute = minute;
    d.second = 0;
    calendar_set_year(d, year);
    calendar_compute_cycle_day(d);
    return d;
}

TEST(ClockImage, FieldsTicksAndPackedDigits) {
    const struct {
        CalendarDate date;
        ClockImage want;
    } cases[] = {
        {local_date(1994, 5, 21, 19, 30), {0, 30, 19, 21, 6, 94, 19, 1, 0, 1278095}},
        {local_date(2005, 0, 15, 12, 0), {0, 0, 12, 15, 1, 5, 20, 1, 0, 786520}},
        {local_date(1999, 11, 31, 23, 59), {0, 59, 23, 31, 12, 99, 19, 1, 0, 1571947}},
        // 31 February is 3 March, as the calendar carries it.
        {local_date(1994, 1, 31, 0, 0), {0, 0, 0, 3, 3, 94, 19, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        const ClockImage got = clock_image_from(c.date);
        EXPECT_EQ(got.hours, c.want.hours);
        EXPECT_EQ(got.minutes, c.want.minutes);
        EXPECT_EQ(got.seconds, 0);
        EXPECT_EQ(got.day, c.want.day);
        EXPECT_EQ(got.month, c.want.month);
        EXPECT_EQ(got.year, c.want.year);
        EXPECT_EQ(got.century, c.want.century);
        EXPECT_EQ(got.valid, 1);
        EXPECT_EQ(got.daylight, 0);
        EXPECT_EQ(got.ticks, c.want.ticks) << int{got.hours} << ":" << int{got.minutes};
    }
    EXPECT_EQ(to_packed_bcd(5), 0x05);
    EXPECT_EQ(to_packed_bcd(20), 0x20);
    EXPECT_EQ(to_packed_bcd(59), 0x59);
    EXPECT_EQ(to_packed_bcd(99), 0x99);
}

} // namespace

namespace {

TEST(MessageFromLog, ShowsEachNewEntryOnceWithTheErrorSignal) {
    error_log_init(g_error_log);
    g_event_flags = 0;
    message_from_log();
    EXPECT_EQ(g_event_flags, 0);

    error_add(MSG_NO_MEMORY, SEV_WARN, 624);
    message_from_log();
    EXPECT_STREQ(g_message_line, "*Warn *: No Memory Left, 0, ID 624");
    EXPECT_EQ(g_event_flags, SETUP_EV_MESSAGE | SETUP_EV_BUZZ);

    // Nothing new: the line and the flags stay as they are.
    g_event_flags = 0;
    message_set("something else", false);
    g_event_flags = 0;
    message_from_log();
    EXPECT_STREQ(g_message_line, "something else");
    EXPECT_EQ(g_event_flags, 0);

    error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, 663);
    message_from_log();
    EXPECT_STREQ(g_message_line, "*Error*: Garbage In File, 0, ID 663");
    error_log_init(g_error_log);
}

} // namespace
