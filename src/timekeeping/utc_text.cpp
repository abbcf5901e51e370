// The UTC moments the picture programs take on their command lines.
#include <cstdio>

#include "timekeeping/timekeeping.h"

bool utc_text_to_minutes(const char* text, int32_t* minutes) {
    int y, mo, d, h, mi;
    char tail;
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) != 5) return false;
    if (y < 1900 || y > 2100 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59)
        return false;
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > days[mo - 1] || (mo == 2 && d == 29 && !leap)) return false;
    CalendarDate date{};
    date.minute = static_cast<int16_t>(mi);
    date.hour = static_cast<int16_t>(h);
    date.day = static_cast<int16_t>(d);
    date.month = static_cast<int16_t>(mo - 1);
    calendar_set_year(date, static_cast<int16_t>(y));
    calendar_compute_cycle_day(date);
    *minutes = calendar_to_minutes(date);
    return true;
}
