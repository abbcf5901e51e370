// The zone table, nominal zones of points, and the local time and label of the clock's zone.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/core.h"
#include "timekeeping/timekeeping.h"

// Keeps the zone table and turns simulated UTC minutes into the local date and label of the
// clock's zone. The setters write packed codes into g_zone_codes; zone_local_time unpacks the
// chosen one and leaves its result in g_zone_state. In Auto that state is also an input: the
// previous summer_flag decides which local time the rule is judged on. In the code 0xF220 the high
// byte 0xF2 is -14 quarter hours, or -210 minutes, and the 2 after it is the rule.
uint16_t g_zone_codes[ZONE_COUNT] = {0x0000, 0x0000, 0x0000, 0x0000, 0x0440, 0x0030, 0xF220, 0xF020,
                                     0xEC20, 0xE820, 0xE420, 0xE020, 0xDC20, 0xD820, 0x2410};

char g_zone_abbrevs[2][ZONE_COUNT][ZONE_ABBREV_SIZE] = {
    {"Eye  ", "Local", "Univ ", "XXST ", "EURST", "GMT  ", "NFST ", "AST  ", "EST  ", "CST  ",
     "MST  ", "PST  ", "AKST ", "HST  ", "JST  "},
    {"Eye  ", "Local", "Univ ", "XXDT ", "EURDT", "BDT  ", "NFDT ", "ADT  ", "EDT  ", "CDT  ",
     "MDT  ", "PDT  ", "AKDT ", "HDT  ", "JST  "},
};

// From entry 4 on these equal the high byte of g_zone_codes times 15, for example 0xEC = -20 gives
// -300, so change both tables together.
int16_t g_zone_std_offsets[ZONE_COUNT] = {0,    0,    0,    0,    60,   0,    -210, -240,
                                          -300, -360, -420, -480, -540, -600, 540};

// Names are padded to 12 characters, and the literal's own terminator closes the last. A name
// starting with an octal digit would be swallowed by the escape before it.
const char ZONE_SETUP_NAMES[] = "Universal   \0Other       \0Cont. Europe\0British     \0"
                                "Newfoundland\0Atlantic    \0Eastern     \0Central     \0"
                                "Mountain    \0Pacific     \0Alaska      \0Hawaii      \0"
                                "Japan       ";

ZoneState g_zone_state = {};

namespace {
constexpr int16_t LAT_75_DEGREES = 13653;
constexpr int16_t LON_172_5_DEGREES = 31403;
constexpr int16_t UNITS_7_5_DEGREES = 1365;
constexpr int16_t UNITS_15_DEGREES = 2731;

int8_t code_high_byte(uint16_t code) {
    return static_cast<int8_t>(code >> 8);
}
int16_t code_rule(uint16_t code) {
    return static_cast<int16_t>((code >> 4) & 0x0F);
}
} // namespace

int16_t zone_code_offset(uint16_t code) {
    return wrap_i16(code_high_byte(code) * 15);
}

void zone_apply_abbreviation() {
    for (int row = 0; row < 2; ++row) {
        g_zone_abbrevs[row][ZONE_OTHER][0] = static_cast<char>(g_time_settings.abbrev_1);
        g_zone_abbrevs[row][ZONE_OTHER][1] = static_cast<char>(g_time_settings.abbrev_2);
    }
}

void zone_set_custom(int16_t index, int16_t offset, int16_t rule) {
    if (index < 0 || index >= ZONE_COUNT) return;
    // The division drops any part of a quarter hour: -200 / 15 is -13, stored as -195 minutes. A
    // rule above 15 would carry into the offset byte.
    g_zone_codes[index] = wrap_u16((offset / 15) * 256 + rule * 16);
}

void zone_set_nominal(int16_t index, int16_t latitude, int16_t longitude) {
    if (index < 0 || index >= ZONE_COUNT) return;
    if (latitude > LAT_75_DEGREES || latitude < -LAT_75_DEGREES) {
        g_zone_codes[index] = 0;
        return;
    }
    int32_t hours;
    if (longitude > 0) {
        // The limit is needed because 15 degrees is rounded up to 2731: at 31403 the division
        // would give 32768 / 2731 = 11, not 12.
        hours = longitude >= LON_172_5_DEGREES ? 12
                                               : (longitude + UNITS_7_5_DEGREES) / UNITS_15_DEGREES;
    } else {
        // Division truncates toward zero, so half a zone is subtracted here: 75 degrees west is
        // (-13653 - 1365) / 2731 = -5.
        hours = longitude <= -LON_172_5_DEGREES
                    ? -12
                    : (longitude - UNITS_7_5_DEGREES) / UNITS_15_DEGREES;
    }
    // An hour is four quarter hours, hence 1024. The 16 sets rule 1: no summer time, but unlike
    // rule 0 it lets zone_local_time look for a named zone.
    g_zone_codes[index] = wrap_u16(hours * 1024 + 16);
}

const char* zone_abbreviation_row() {
    return &g_zone_abbrevs[g_zone_state.abbrev_row != 0 ? 1 : 0][0][0];
}

void zone_local_time(const SimClock& clock) {
    ZoneState& z = g_zone_state;
    const int16_t zone = (clock.zone >= 0 && clock.zone < ZONE_COUNT) ? clock.zone : ZONE_DEFAULT;
    if (zone == ZONE_UNIVERSAL) {
        calendar_from_minutes(z.local_date, clock.sim_minutes, 0);
        z.label = "UTC";
        z.summer_flag = 0;
        return;
    }
    const uint16_t code = g_zone_codes[zone];
    const int16_t std_off = zone_code_offset(code);
    const int16_t rule = code_rule(code);
    const int16_t sum_off = wrap_i16(std_off + 60);

    if (clock.summer_mode != SUMMER_MODE_AUTO) {
        z.summer_flag = clock.summer_mode == SUMMER_MODE_DST ? 1 : 0;
    } else if (rule <= 1) {
        z.summer_flag = 0;
    }
    int16_t off = z.summer_flag ? sum_off : std_off;
    calendar_from_minutes(z.local_date, clock.sim_minutes, off);
    // The rule is judged on the local time of the previous state, so the change falls at
    // 02:00 local time whichever way it goes.
    if (clock.summer_mode == SUMMER_MODE_AUTO && rule > 1) {
        const int16_t in_effect = summer_time_in_effect(z.local_date, rule);
        if (in_effect != z.summer_flag) {
            CalendarDate next{};
            calendar_from_minutes(next, clock.sim_minutes, in_effect ? sum_off : std_off);
            // In the hour repeated at the autumn change the standard reading still looks
            // like summer; going back onto summer time needs the summer reading to agree.
            if (in_effect == 0 || summer_time_in_effect(next, rule) == 1) {
                z.summer_flag = in_effect;
                z.local_date = next;
                off = in_effect ? sum_off : std_off; // the label names the time now shown
            }
        }
    }
    const int row = z.summer_flag ? 1 : 0;
    if (zone >= ZONE_OTHER) {
        z.label = g_zone_abbrevs[row][zone];
    } else {
        int found = -1;
        if (rule != 0) {
            for (int j = ZONE_OTHER; j < ZONE_COUNT; ++j) {
                if (code_high_byte(g_zone_codes[j]) == code_high_byte(code)) found = j;
            }
        }
        if (found >= 0) {
            z.label = g_zone_abbrevs[row][found];
        } else {
            if (off % 60 == 0) {
                std::snprintf(z.label_buffer, sizeof z.label_buffer, "UTC%+d", off / 60);
            } else {
                // A zone code holds at most 33 hours, so the text always fits.
                const int hours = std::min(std::abs(off) / 60, 99);
                std::snprintf(z.label_buffer, sizeof z.label_buffer, "UTC%c%d:%02d",
                              off >= 0 ? '+' : '-', hours, std::abs(off) % 60);
            }
            z.label = z.label_buffer;
        }
    }
    z.abbrev_row = static_cast<int16_t>(row);
}
