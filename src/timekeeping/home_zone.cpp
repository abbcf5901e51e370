// The home zone when no custime.dat says otherwise: the host's own zone, as one of the
// named zones when its offset and summer time agree with one, else as the "Other" zone.
// Also the zone the emulated PC clock keeps, so the clock always reads the home zone's time.
#include <cctype>
#include <cstring>

#include "core/core.h"
#include "host/host.h"
#include "timekeeping/timekeeping.h"

namespace {

// Minute count of 1970-01-01 00:00 UTC, where host seconds start.
constexpr int64_t UNIX_EPOCH_MINUTES = int64_t{719543} * 1440;

bool letter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The closest summer rule to the host's dates: the rules begin and end on Sundays near the
// host's, but not always on the same ones (the American rule keeps its April start).
int16_t rule_like(const HostZone& z) {
    if (!z.summer_north) return SUMMER_NONE; // none, or a southern summer no rule can hold
    if (z.summer_end_month == 9) return SUMMER_EUROPEAN;
    if (z.summer_start_month == 4 || (z.summer_start_month == 3 && z.summer_start_day <= 21))
        return SUMMER_AMERICAN;
    return SUMMER_BRITISH;
}

} // namespace

void home_zone_letters(const char* name, uint8_t* first, uint8_t* second) {
    *first = *second = 0;
    const size_t n = std::strlen(name);
    for (size_t i = 0; i < n; ++i)
        if (!letter(name[i])) return; // "+0530" and the like have no letters to give
    // The "Other" zone's names are the two letters then "ST" or "DT": NZST gives N, Z and
    // IST gives a blank and I, so the labels read as the host's own.
    if (n == 4 && upper(name[2]) == 'S' && upper(name[3]) == 'T') {
        *first = static_cast<uint8_t>(upper(name[0]));
        *second = static_cast<uint8_t>(upper(name[1]));
    } else if (n == 3 && upper(name[1]) == 'S' && upper(name[2]) == 'T') {
        *first = ' ';
        *second = static_cast<uint8_t>(upper(name[0]));
    } else if (n >= 2) {
        *first = static_cast<uint8_t>(upper(name[0]));
        *second = static_cast<uint8_t>(upper(name[1]));
    }
}

void settings_follow_host_zone(TimeSettings& record, const HostZone& host) {
    const int16_t rule = rule_like(host);
    for (int16_t zone = ZONE_UNIVERSAL; zone < ZONE_COUNT; ++zone) {
        if (zone == ZONE_OTHER) continue;
        const uint16_t code = g_zone_codes[zone];
        const int16_t zone_rule = static_cast<int16_t>((code >> 4) & 0x0F);
        // The same offset and the same summer rule (0 and 1 both mean none): Central Europe's
        // rule ends in September, so today's October end is the British rule, zone "Other".
        const bool same_rule = zone_rule > 1 ? zone_rule == rule : rule <= 1;
        if (zone_code_offset(code) != host.std_offset || !same_rule) continue;
        record.zone = static_cast<uint8_t>(zone);
        record.std_offset = host.std_offset;
        record.summer_rule = static_cast<uint8_t>(zone_rule > 1 ? zone_rule : SUMMER_NONE);
        record.abbrev_1 = record.abbrev_2 = 0;
        return;
    }
    record.zone = static_cast<uint8_t>(ZONE_OTHER);
    // A zone code holds the offset in quarter hours; every zone in use is a multiple of 15.
    record.std_offset = wrap_i16(host.std_offset / 15 * 15);
    record.summer_rule = static_cast<uint8_t>(rule);
    home_zone_letters(host.std_name, &record.abbrev_1, &record.abbrev_2);
}

int16_t pc_clock_zone_offset(int64_t utc_seconds) {
    const TimeSettings& s = g_time_settings;
    const int64_t minutes =
        UNIX_EPOCH_MINUTES + (utc_seconds >= 0 ? utc_seconds / 60 : (utc_seconds - 59) / 60);
    CalendarDate local{};
    calendar_from_minutes(local, wrap_i32(minutes), s.std_offset);
    // The same judgement simclock_reset_to_now makes when it reads the clock back.
    if (s.summer_rule > 1 && summer_time_in_effect(local, s.summer_rule) == 1)
        return wrap_i16(s.std_offset + 60);
    return s.std_offset;
}
