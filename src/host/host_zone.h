// The host's time zone and the zone the emulated PC clock keeps. Included by host.h.
#pragma once

#include <cstdint>

// What the host's zone (TZ, or /etc/localtime when TZ is unset) does in one year.
struct HostZone {
    int16_t std_offset;    // standard time, minutes east of UTC
    int16_t summer_offset; // summer time, minutes east of UTC (std_offset when there is none)
    bool summer_north;     // summer time around July (northern summer)
    bool summer_south;     // summer time around January (southern summer)
    int16_t summer_start_month, summer_start_day; // local date summer time begins, 1-based
    int16_t summer_end_month, summer_end_day;     // local date it ends; all 0 without it
    char std_name[8]; // the standard abbreviation, as "EST", "IST" or "+0530"
};

// The host's zone in the given year (tests set TZ).
HostZone host_time_zone(int year);

// The PC clock keeps the local time of the program's home zone. The program hands over how
// that zone turns a UTC moment (seconds from 1970) into minutes east of UTC; from then on
// the window's clock reads the host's time in that zone. Null goes back to the host's own
// local time. The headless virtual clock is a local time already and is not affected.
using HostZoneOffsetFn = int16_t (*)(int64_t utc_seconds);
void host_rtc_keep_zone(HostZoneOffsetFn offset_of);
