// Setting the PC clock from a local date: DOS time and date, the battery clock in packed BCD
// and the BIOS tick count. All three move the one emulated PC clock of the host; the
// machine's own clock is never touched.
#include "setup/setup.h"

#include "host/host.h"
#include "timekeeping/timekeeping.h"

uint8_t to_packed_bcd(int16_t v) {
    return static_cast<uint8_t>((v / 10) * 16 + v % 10);
}

ClockImage clock_image_from(const CalendarDate& typed) {
    // Through the minute count, so a day past the month's end (31 February) is the date the
    // status line shows (3 March), not one that every clock would refuse.
    CalendarDate local{};
    calendar_from_minutes(local, calendar_to_minutes(typed), typed.offset);
    ClockImage image{};
    image.seconds = 0;
    image.minutes = static_cast<uint8_t>(local.minute);
    image.hours = static_cast<uint8_t>(local.hour);
    image.day = static_cast<uint8_t>(local.day);
    image.month = static_cast<uint8_t>(local.month + 1);
    image.year = static_cast<uint8_t>(local.year % 100);
    image.century = static_cast<uint8_t>(local.year / 100);
    image.valid = 1;
    image.daylight = 0;
    const int32_t seconds =
        int32_t{image.hours} * 3600 + int32_t{image.minutes} * 60 + image.seconds;
    image.ticks = seconds * 19663 / 1080; // 18.2065 ticks a second
    return image;
}

int16_t set_system_clock() {
    const ClockImage c = clock_image_from(g_zone_state.local_date);
    if (!host_dos_set_time(c.hours, c.minutes, c.seconds, 0)) return 0;
    // As DOS answers a date it refuses, this result tells nothing the battery clock will not.
    host_dos_set_date(static_cast<uint16_t>(c.century * 100 + c.year), c.month, c.day);
    const RtcTime t{to_packed_bcd(c.hours), to_packed_bcd(c.minutes), to_packed_bcd(c.seconds)};
    const RtcDate d{to_packed_bcd(c.century), to_packed_bcd(c.year), to_packed_bcd(c.month),
                    to_packed_bcd(c.day)};
    // A clock that could not be kept in the run folder is a failure the user must see.
    bool kept = host_rtc_set_time(t);
    kept = host_rtc_set_date(d) && kept;
    kept = host_tick_set(c.ticks) && kept;
    return kept ? 1 : 0;
}
