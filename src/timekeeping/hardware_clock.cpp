// The PC's battery-backed real-time clock, read through the host in packed BCD.
#include "core/core.h"
#include "host/host.h"
#include "timekeeping/timekeeping.h"

// Reading and converting are separate steps joined by this record: read_hardware_clock fills it
// and marks it valid, and calendar_from_hardware_clock converts whatever was last stored. A caller
// that wants the present time has to read first.
HardwareClockReading g_hardware_clock = {};

namespace {
// Tens sit in the high nibble and units in the low one: 0x59 gives 10 * 5 + 9 = 59.
uint8_t from_bcd(uint8_t b) {
    return static_cast<uint8_t>(10 * (b >> 4) + (b & 0x0F));
}
} // namespace

void read_hardware_clock() {
    // The service's error indication is not consulted; a silent clock reads as zeros.
    RtcTime t{};
    RtcDate d{};
    host_rtc_read_time(&t);
    host_rtc_read_date(&d);
    HardwareClockReading& r = g_hardware_clock;
    r.hours = from_bcd(t.hours_bcd);
    r.minutes = from_bcd(t.minutes_bcd);
    r.seconds = from_bcd(t.seconds_bcd);
    r.century = from_bcd(d.century_bcd);
    r.year = from_bcd(d.year_bcd);
    r.month = from_bcd(d.month_bcd);
    r.day = from_bcd(d.day_bcd);
    r.valid = 1;
}

int16_t calendar_from_hardware_clock(CalendarDate& date, int16_t offset) {
    const HardwareClockReading& r = g_hardware_clock;
    if (r.valid == 0) {
        date.year = YEAR_NO_READING;
        return 0;
    }
    date.second = r.seconds;
    date.minute = r.minutes;
    date.hour = r.hours;
    date.day = r.day;
    date.month = wrap_i16(r.month - 1);
    date.year = wrap_i16(r.century * 100 + r.year);
    date.year_since_1900 = wrap_i16(date.year - 1900);
    // Clearing two bits finds the first year of the four-year cycle, 1999 giving 1996;
    // calendar_compute_cycle_day counts its days from there.
    date.cycle_base_year = wrap_i16(date.year & ~3);
    date.source = -1;
    date.offset = offset;
    return calendar_compute_cycle_day(date);
}
