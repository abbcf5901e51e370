// The time and date texts of the status line and the Date menu, and the typed time.
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/core.h"
#include "timekeeping/timekeeping.h"

// Turns the local date in g_zone_state into text and takes a typed time back into it. The two
// formatters only read that date; parse_clock_time overwrites its hour and minute and reports a
// change through its return value, without touching a SimClock. Names take three letters and a
// terminator, so slot can find them by multiplying the index by four.
const char MONTH_ABBREVS[] = "Jan\0Feb\0Mar\0Apr\0May\0Jun\0Jul\0Aug\0Sep\0Oct\0Nov\0Dec";
const char WEEKDAY_ABBREVS[] = "Sun\0Mon\0Tue\0Wed\0Thu\0Fri\0Sat";

namespace {
// A four-byte slot, or an empty name for an index that no date can hold.
const char* slot(const char* table, int16_t index, int16_t count) {
    if (index < 0 || index >= count) return "";
    return table + 4 * index;
}

int16_t clamp_i16(long v) {
    if (v < INT16_MIN) return INT16_MIN;
    if (v > INT16_MAX) return INT16_MAX;
    return static_cast<int16_t>(v);
}
} // namespace

void format_clock_time(const SimClock& clock, char* buffer, size_t size) {
    const CalendarDate& local = g_zone_state.local_date;
    int h = local.hour;
    const char* suffix = "";
    // A UTC clock always shows 24-hour time.
    if (g_time_settings.hour_style == 12 && clock.zone != ZONE_UNIVERSAL) {
        // The suffix is chosen before the hour is folded: 0 becomes 12 AM, 12 stays 12 PM and 13
        // becomes 1 PM.
        suffix = h < 12 ? "AM " : "PM ";
        if (h > 12) h -= 12;
        if (h == 0) h = 12;
    }
    std::snprintf(buffer, size, "%2d:%02d %s", h, local.minute, suffix);
}

void format_calendar_date(char* buffer, size_t size) {
    const CalendarDate& local = g_zone_state.local_date;
    const char* w = slot(WEEKDAY_ABBREVS, local.weekday, 7);
    const char* m = slot(MONTH_ABBREVS, local.month, 12);
    const int d = local.day;
    const int y = local.year_since_1900 + 1900;
    switch (g_time_settings.date_style) {
    case 0:
        std::snprintf(buffer, size, "%s, %s %2d, %d", w, m, d, y);
        break;
    case 1:
        std::snprintf(buffer, size, "%s, %2d %s, %d", w, d, m, y);
        break;
    case 2:
        std::snprintf(buffer, size, "%s, %d %s %2d", w, y, m, d);
        break;
    // An unknown style writes nothing, so the buffer keeps its former content; settings_sanitise
    // holds loaded styles to 0..2.
    default:
        break;
    }
}

int16_t parse_clock_time(const char* text) {
    CalendarDate& local = g_zone_state.local_date;
    char* end = nullptr;
    // Text without leading digits gives hour 0 and leaves end at the start of the text.
    long hour = std::strtol(text, &end, 10);
    long minute = 0;
    const char* p = end;
    if (*p == ':') {
        minute = std::strtol(p + 1, &end, 10);
        p = end;
    }
    while (*p == ' ') ++p;
    // Only the first letter after the spaces counts. "7:30 pm" gives 19:30, "12 pm" stays at 12
    // and "12 am" becomes 0; an hour already past 12 is left alone.
    if ((*p == 'P' || *p == 'p') && hour < 12) hour += 12;
    if ((*p == 'A' || *p == 'a') && hour == 12) hour = 0;
    if (hour >= 24) hour = 0;
    // Clamping keeps a very long typed number from wrapping round into a plausible value when it
    // is narrowed to 16 bits.
    const int16_t h = clamp_i16(hour);
    const int16_t m = clamp_i16(minute);
    const int16_t changed = (h != local.hour || m != local.minute) ? 1 : 0;
    local.hour = h;
    local.minute = m;
    return changed;
}
