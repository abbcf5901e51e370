// The PC's two clocks, fed by one time source: the BIOS tick count (0x1800B0 ticks a day,
// with the midnight flag) and the battery clock read and set in packed BCD. The source is a
// virtual clock in headless runs and the host's local time plus an offset in the window.
// Setting the PC clock only moves this emulated source (and the offset kept in the run
// folder, pc_clock.cpp); the machine's own clock is never touched.
#include "host/host_internal.h"

#include <ctime>

namespace host_detail {

namespace {

struct Clock {
    bool is_virtual = true;
    // Virtual clock: a day and the ticks into it; milliseconds below one tick are carried.
    int64_t day = days_from_civil(1994, 1, 1);
    int32_t ticks = 0;
    uint64_t ms_carry = 0; // in units of 1/86,400,000 tick
    int64_t elapsed = 0;
    // Host clock: local time now plus this many milliseconds.
    int64_t offset_ms = 0;
    // Settings are written to the run folder's offset file (host_run turns this on).
    bool persist = false;
    // Started at a --clock time: a home zone named later does not move the reading.
    bool reading_held = false;
    int64_t last_seen_day = 0;
    bool seen = false;
    bool midnight = false;
};

Clock& clk() {
    static Clock c;
    return c;
}

struct HostNow {
    int64_t day;
    int64_t ms_of_day;
    LocalDateTime local;
};

HostNow host_now(int64_t offset_ms) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const int64_t ms = static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + offset_ms;
    const int64_t whole = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    time_t t = static_cast<time_t>(whole);
    tm parts{};
    if (HostZoneOffsetFn zone = pc_clock_zone()) {
        // The PC clock keeps the home zone's time, however the host's own zone is set.
        const time_t local = static_cast<time_t>(t + int64_t{zone(t)} * 60);
        gmtime_r(&local, &parts);
    } else {
        localtime_r(&t, &parts);
    }
    HostNow n{};
    n.local = {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
               parts.tm_hour,        parts.tm_min,     parts.tm_sec};
    n.day = days_from_civil(n.local.year, n.local.month, n.local.day);
    n.ms_of_day =
        (static_cast<int64_t>(parts.tm_hour) * 3600 + parts.tm_min * 60 + parts.tm_sec) * 1000 +
        (ms - whole * 1000);
    return n;
}

// Rounds down. The clamp matters when tm_sec is 60 in a leap second: ms_of_day can then reach past
// 86400000, and the result must still be a tick of this day.
int32_t ticks_from_ms(int64_t ms) {
    int64_t t = ms * HOST_TICKS_PER_DAY / 86400000;
    return static_cast<int32_t>(t >= HOST_TICKS_PER_DAY ? HOST_TICKS_PER_DAY - 1 : t);
}

// Host time has no rollover event, so midnight is inferred by comparing the day of this reading
// with the last one. A step backwards only updates the record. The flag is set, never cleared
// here, so clock_now may notice the change and the next host_tick_read still reports it.
void note_day(Clock& c, int64_t day) {
    if (c.seen && day > c.last_seen_day) c.midnight = true;
    c.last_seen_day = day;
    c.seen = true;
}

} // namespace

// Days since 1970-01-01, negative before it. Years are counted from March, so a leap day falls at
// the end of its year; January and February therefore belong to the year before. For 1970-01-01: y
// = 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
int64_t days_from_civil(int y, int m, int d) {
    // The usual era-based conversion; exact for every proleptic Gregorian date.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of days_from_civil, through the same 400-year eras of 146097 days and March-based years.
void civil_from_days(int64_t z, int* y, int* m, int* d) {
    z += 719468;
    // The adjustment turns truncating division into a floor, so doe stays in 0..146096 for
    // negative z as well.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term handles the final day of an
    // era: for doe 146096 the sum is 146096 - 100 + 4 - 1 = 145999, giving year 399, where 146000
    // would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

// A month outside 1..12 has 0 days, so a caller's day check fails for it without a separate test.
int days_in_month(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

// Rounds up, to pair with the rounding down in seconds_from_ticks; that way a time that is set
// reads back as the same second. One second is 18.2 ticks: stored as 19 it reads back as 1, stored
// as 18 it would read back as 0.
int32_t ticks_from_seconds(int32_t seconds) {
    const int64_t num = static_cast<int64_t>(seconds) * HOST_TICKS_PER_DAY;
    return static_cast<int32_t>((num + 86399) / 86400);
}

int32_t seconds_from_ticks(int32_t ticks) {
    return static_cast<int32_t>(static_cast<int64_t>(ticks) * 86400 / HOST_TICKS_PER_DAY);
}

bool parse_clock_option(const std::string& text, LocalDateTime* out) {
    // Exactly YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS, digits where digits belong.
    static const char FORM[] = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != 16 && text.size() != 19) return false;
    // The 16-character form is compared with the first 16 characters of FORM, so one pattern
    // serves both lengths.
    for (size_t i = 0; i < text.size(); ++i) {
        const char f = FORM[i], c = text[i];
        if (f == 'd' ? (c < '0' || c > '9') : c != f) return false;
    }
    auto num = [&text](size_t at, size_t len) {
        int v = 0;
        for (size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    LocalDateTime t{num(0, 4),  num(5, 2),  num(8, 2),
                    num(11, 2), num(14, 2), text.size() == 19 ? num(17, 2) : 0};
    // Years below 1000 are refused although four digits can spell them. *out is written only after
    // all the checks have passed.
    if (t.year < 1000 || t.month < 1 || t.month > 12) return false;
    if (t.day < 1 || t.day > days_in_month(t.year, t.month)) return false;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return false;
    *out = t;
    return true;
}

void clock_use_virtual(const LocalDateTime& start) {
    Clock& c = clk();
    // Starting from a fresh Clock also drops the carry, the elapsed count and a pending midnight
    // flag.
    c = Clock{};
    c.is_virtual = true;
    c.day = days_from_civil(start.year, start.month, start.day);
    c.ticks = ticks_from_seconds(start.hour * 3600 + start.minute * 60 + start.second);
}

void clock_use_host(int64_t offset_ms) {
    Clock& c = clk();
    c = Clock{};
    c.is_virtual = false;
    c.offset_ms = offset_ms;
}

void clock_keep_settings(bool on) {
    clk().persist = on;
}

bool clock_is_virtual() {
    return clk().is_virtual;
}

void clock_advance_ticks(int32_t ticks) {
    Clock& c = clk();
    if (!c.is_virtual || ticks <= 0) return;
    c.elapsed += ticks;
    int64_t t = static_cast<int64_t>(c.ticks) + ticks;
    // A large step may cross several midnights. Each one advances day, but the flag only tells
    // that at least one passed.
    while (t >= HOST_TICKS_PER_DAY) {
        t -= HOST_TICKS_PER_DAY;
        ++c.day;
        c.midnight = true;
    }
    c.ticks = static_cast<int32_t>(t);
}

void clock_advance_ms(uint32_t ms) {
    Clock& c = clk();
    if (!c.is_virtual) return;
    // Scaling by ticks per day keeps the fraction exact, so many short steps add up without drift.
    // For 55 ms: 55 * 1573040 = 86517200, which is one tick with 117200 carried.
    c.ms_carry += static_cast<uint64_t>(ms) * HOST_TICKS_PER_DAY;
    const uint64_t whole = c.ms_carry / 86400000u;
    c.ms_carry %= 86400000u;
    clock_advance_ticks(static_cast<int32_t>(whole));
}

int32_t clock_ticks_now() {
    Clock& c = clk();
    if (c.is_virtual) return c.ticks;
    HostNow n = host_now(c.offset_ms);
    note_day(c, n.day);
    return ticks_from_ms(n.ms_of_day);
}

int clock_ms_to_next_tick() {
    Clock& c = clk();
    if (c.is_virtual) return 0;
    HostNow n = host_now(c.offset_ms);
    const int64_t t = ticks_from_ms(n.ms_of_day) + 1;
    const int64_t next_ms = (t * 86400000 + HOST_TICKS_PER_DAY - 1) / HOST_TICKS_PER_DAY;
    int64_t wait = next_ms - n.ms_of_day;
    if (wait < 1) wait = 1;
    if (wait > 60) wait = 60;
    return static_cast<int>(wait);
}

void clock_now(LocalDateTime* out) {
    Clock& c = clk();
    if (!c.is_virtual) {
        HostNow n = host_now(c.offset_ms);
        note_day(c, n.day);
        *out = n.local;
        return;
    }
    civil_from_days(c.day, &out->year, &out->month, &out->day);
    const int32_t s = seconds_from_ticks(c.ticks);
    out->hour = s / 3600;
    out->minute = s / 60 % 60;
    out->second = s % 60;
}

// The host clock's offset so that it reads t now: t as the host's zone reads it, or the
// home zone when the program named one.
static void aim_host_clock(Clock& c, const LocalDateTime& t) {
    int64_t wanted = local_time_seconds(t);
    if (HostZoneOffsetFn zone = pc_clock_zone()) {
        // The home zone's local time back to UTC: the offset is looked up at the moment
        // itself, found from a first guess (exact but in the hour a summer change repeats).
        const int64_t as_utc = (days_from_civil(t.year, t.month, t.day) * 24 + t.hour) * 3600 +
                               int64_t{t.minute} * 60 + t.second;
        const int64_t guess = as_utc - int64_t{zone(static_cast<time_t>(as_utc))} * 60;
        wanted = as_utc - int64_t{zone(static_cast<time_t>(guess))} * 60;
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    c.offset_ms = wanted * 1000 - (static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
    c.seen = false;
}

bool clock_set(const LocalDateTime& t) {
    Clock& c = clk();
    if (c.is_virtual) {
        const int64_t day = days_from_civil(t.year, t.month, t.day);
        c.day = day;
        c.ticks = ticks_from_seconds(t.hour * 3600 + t.minute * 60 + t.second);
        c.ms_carry = 0;
    } else {
        aim_host_clock(c, t);
    }
    return !c.persist || pc_clock_save();
}

void clock_hold_reading() {
    clk().reading_held = true;
}

bool clock_reading_held() {
    return clk().reading_held;
}

void clock_aim(const LocalDateTime& t) {
    Clock& c = clk();
    if (!c.is_virtual) aim_host_clock(c, t);
}

bool clock_set_ticks(int32_t ticks) {
    Clock& c = clk();
    if (ticks < 0 || ticks >= HOST_TICKS_PER_DAY) return false;
    // The tick count and the battery clock share one source here: a count it already shows
    // (as after setting the battery clock to the same moment) moves nothing. Within a tick
    // counts as the same: a count worked out from whole seconds rounds down, and moving the
    // clock back that fraction would show the second before the one just set.
    const int32_t now = clock_ticks_now();
    if (ticks >= now - 1 && ticks <= now + 1) return true;
    if (c.is_virtual) {
        c.ticks = ticks;
        c.ms_carry = 0;
    } else {
        const HostNow n = host_now(c.offset_ms);
        const int64_t wanted_ms =
            (static_cast<int64_t>(ticks) * 86400000 + HOST_TICKS_PER_DAY - 1) / HOST_TICKS_PER_DAY;
        c.offset_ms += wanted_ms - n.ms_of_day;
        c.seen = false;
    }
    return !c.persist || pc_clock_save();
}

int64_t clock_pc_offset_ms() {
    Clock& c = clk();
    if (!c.is_virtual) return c.offset_ms;
    // A headless run's host clock is its virtual one, which starts at the same moment in
    // every run: the offset is where the PC clock stands from that start.
    const int64_t ms_of_ticks =
        (static_cast<int64_t>(c.ticks) * 86400000 + HOST_TICKS_PER_DAY - 1) / HOST_TICKS_PER_DAY;
    return (c.day -
            days_from_civil(HEADLESS_START.year, HEADLESS_START.month, HEADLESS_START.day)) *
               86400000 +
           ms_of_ticks;
}

int64_t local_time_seconds(const LocalDateTime& t) {
    tm parts{};
    parts.tm_year = t.year - 1900;
    parts.tm_mon = t.month - 1;
    parts.tm_mday = t.day;
    parts.tm_hour = t.hour;
    parts.tm_min = t.minute;
    parts.tm_sec = t.second;
    parts.tm_isdst = -1; // the host's zone decides whether daylight saving applies
    return static_cast<int64_t>(mktime(&parts));
}

int64_t clock_virtual_elapsed() {
    return clk().elapsed;
}

} // namespace host_detail

using namespace host_detail;

int32_t host_tick_read(bool* midnight) {
    Clock& c = clk();
    // Must come before the flag is read: on the host clock this call is what raises it.
    const int32_t t = clock_ticks_now();
    if (midnight) *midnight = c.midnight;
    // Reading consumes the flag, even when the caller passes null for it.
    c.midnight = false;
    // Called last, so a tick or midnight that the front end adds here shows up in the next read.
    front_end().on_tick_read();
    return t;
}

namespace {

// For 0..99 only: 59 becomes 5 * 16 + 9 = 0x59.
uint8_t to_bcd(int v) {
    return static_cast<uint8_t>((v / 10) * 16 + v % 10);
}

// Refuses nibbles above 9, such as 0x5A. A value above max is still stored in *v, so callers must
// drop it on false.
bool from_bcd(uint8_t b, int max, int* v) {
    const int hi = b >> 4, lo = b & 0x0F;
    if (hi > 9 || lo > 9) return false;
    *v = hi * 10 + lo;
    return *v <= max;
}

} // namespace

bool host_rtc_read_time(RtcTime* t) {
    LocalDateTime now{};
    clock_now(&now);
    t->hours_bcd = to_bcd(now.hour);
    t->minutes_bcd = to_bcd(now.minute);
    t->seconds_bcd = to_bcd(now.second);
    return true;
}

bool host_rtc_read_date(RtcDate* d) {
    LocalDateTime now{};
    clock_now(&now);
    d->century_bcd = to_bcd(now.year / 100 % 100);
    d->year_bcd = to_bcd(now.year % 100);
    d->month_bcd = to_bcd(now.month);
    d->day_bcd = to_bcd(now.day);
    return true;
}

namespace {

// Both front ends move the emulated clock alone.
bool set_clock_time(const RtcTime& t) {
    LocalDateTime now{};
    clock_now(&now);
    if (!from_bcd(t.hours_bcd, 23, &now.hour) || !from_bcd(t.minutes_bcd, 59, &now.minute) ||
        !from_bcd(t.seconds_bcd, 59, &now.second))
        return false;
    return clock_set(now);
}

bool set_clock_date(const RtcDate& d) {
    LocalDateTime now{};
    clock_now(&now);
    int century = 0, year = 0;
    if (!from_bcd(d.century_bcd, 99, &century) || !from_bcd(d.year_bcd, 99, &year) ||
        !from_bcd(d.month_bcd, 12, &now.month) || !from_bcd(d.day_bcd, 31, &now.day))
        return false;
    now.year = century * 100 + year;
    if (now.year < 1000 || now.month < 1 || now.day < 1 ||
        now.day > days_in_month(now.year, now.month))
        return false;
    return clock_set(now);
}

} // namespace

bool host_rtc_set_time(const RtcTime& t) {
    return set_clock_time(t);
}
bool host_rtc_set_date(const RtcDate& d) {
    return set_clock_date(d);
}

bool host_tick_set(int32_t ticks) {
    return clock_set_ticks(ticks);
}
