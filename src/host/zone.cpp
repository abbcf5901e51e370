// The host's time zone, as the C library reads it from TZ or /etc/localtime: its standard
// and summer offsets, when summer time begins and ends, and its standard abbreviation.
#include "host/host_internal.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace host_detail {

namespace {

struct DayAt {
    bool summer;
    long gmtoff;
    char name[8];
    int month, day; // local date
};

// The zone at 12:00 UTC of the day `days` from 1970-01-01.
DayAt zone_on_day(int64_t days) {
    const time_t t = static_cast<time_t>(days * 86400 + 43200);
    tm parts{};
    localtime_r(&t, &parts);
    DayAt d{};
    d.summer = parts.tm_isdst > 0;
    d.gmtoff = parts.tm_gmtoff;
    std::snprintf(d.name, sizeof d.name, "%s", parts.tm_zone ? parts.tm_zone : "");
    d.month = parts.tm_mon + 1;
    d.day = parts.tm_mday;
    return d;
}

HostZoneOffsetFn& zone_offset_fn() {
    static HostZoneOffsetFn fn = nullptr;
    return fn;
}

} // namespace

HostZoneOffsetFn pc_clock_zone() {
    return zone_offset_fn();
}

} // namespace host_detail

using namespace host_detail;

HostZone host_time_zone(int year) {
    tzset();
    HostZone z{};
    const int64_t first = days_from_civil(year, 1, 1);
    const int64_t last = days_from_civil(year, 12, 31);
    const DayAt january = zone_on_day(first);
    const DayAt july = zone_on_day(days_from_civil(year, 7, 1));
    z.summer_north = july.summer && !january.summer;
    z.summer_south = january.summer && !july.summer;
    // The standard offset and name from a day on standard time (the later one, should the
    // zone have moved during the year).
    const DayAt& standard = july.summer ? january : july;
    z.std_offset = static_cast<int16_t>(standard.gmtoff / 60);
    z.summer_offset = z.std_offset;
    std::memcpy(z.std_name, standard.name, sizeof z.std_name);
    if (!z.summer_north && !z.summer_south) return z;
    bool was = zone_on_day(first - 1).summer;
    for (int64_t day = first; day <= last; ++day) {
        const DayAt d = zone_on_day(day);
        if (d.summer && !was) {
            z.summer_start_month = static_cast<int16_t>(d.month);
            z.summer_start_day = static_cast<int16_t>(d.day);
            z.summer_offset = static_cast<int16_t>(d.gmtoff / 60);
        } else if (!d.summer && was) {
            z.summer_end_month = static_cast<int16_t>(d.month);
            z.summer_end_day = static_cast<int16_t>(d.day);
        }
        was = d.summer;
    }
    return z;
}

void host_rtc_keep_zone(HostZoneOffsetFn offset_of) {
    const bool hold = !clock_is_virtual() && clock_reading_held();
    LocalDateTime reading{};
    if (hold) clock_now(&reading);
    zone_offset_fn() = offset_of;
    // Started at a --clock time, the clock goes on from it in whatever zone reads it.
    if (hold) clock_aim(reading);
}
