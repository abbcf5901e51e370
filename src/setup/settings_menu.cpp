// The "Belvu Settings" menu: the time settings belvu reads at start-up (custime.dat), edited
// on setup's own copy of the record and written at once while "Save Settings" is on.
#include "setup/setup.h"

#include <cstring>
#include <new>

#include "core/core.h"
#include "timekeeping/timekeeping.h"

namespace {

enum : int16_t {
    FIELD_CLOCK_STYLE = 1,
    FIELD_DATE_STYLE = 2,
    FIELD_ZONE = 3,
    FIELD_OFFSET = 4,
    FIELD_ABBREV = 5,
    FIELD_SUMMER = 6,
    FIELD_TIMEOUT = 7,
    FIELD_SAVE = 8,
};

constexpr int16_t OFFSET_CHARS = 8;
constexpr int16_t ABBREV_CHARS = 2;
// The longest time-out the record's 16-bit count of seconds holds, in whole minutes.
constexpr int16_t TIMEOUT_MAX_MINUTES = 32767 / 60;

const int16_t DATE_STYLE_VALUES[] = {0, 1, 2};
const char DATE_STYLE_TEXTS[] = "MDY (American)\0DMY (European)\0YMD (Japanese)";
const int16_t ZONE_VALUES[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
const int16_t SUMMER_VALUES[] = {1, 2, 3, 4};
const char SUMMER_TEXTS[] = "None    \0American\0British \0European";

// The variables the fields are bound to.
int16_t g_clock_24 = 0; // 0 "12 Hour", 1 "24 Hour"
int16_t g_date_style = 0;
int16_t g_zone = ZONE_DEFAULT;
char g_offset_text[OFFSET_CHARS + 1] = "";
char g_offset_edit[OFFSET_CHARS + 1] = "";
char g_abbrev_text[ABBREV_CHARS + 1] = "";
char g_abbrev_edit[ABBREV_CHARS + 1] = "";
int16_t g_summer = SUMMER_NONE;
int16_t g_timeout_minutes = 0;
int16_t g_save = 1; // on when setup starts, and kept between openings

// A change accepted and not written yet.
int16_t g_pending_save = 0;

ChoiceField* g_zone_field = nullptr;
TextField* g_offset_field = nullptr;
int16_t g_zone_seen = -1;

bool any_field(uint16_t changed, int16_t first, int16_t last) {
    for (int16_t f = first; f <= last; ++f)
        if (changed & (1u << f)) return true;
    return false;
}

int16_t zone_in_table(int16_t zone) {
    return zone >= 0 && zone < ZONE_COUNT ? zone : ZONE_DEFAULT;
}

} // namespace

void settings_menu_fill() {
    Menu& m = g_setup_settings_menu;
    menu_add(m, new (std::nothrow) YesNoField("Clock Style", FIELD_CLOCK_STYLE, &g_clock_24,
                                              "12 Hour\0"
                                              "24 Hour\0",
                                              14, 0));
    menu_add(m, new (std::nothrow) ChoiceField("Date Style", FIELD_DATE_STYLE, &g_date_style,
                                               DATE_STYLE_VALUES, DATE_STYLE_TEXTS, 3, 14, 0));
    g_zone_field = new (std::nothrow)
        ChoiceField("Time Zone ", FIELD_ZONE, &g_zone, ZONE_VALUES, ZONE_SETUP_NAMES, 13, 12, 0);
    menu_add(m, g_zone_field);
    g_offset_field = new (std::nothrow)
        TextField("Standard UTC Offset ", FIELD_OFFSET, g_offset_edit, g_offset_text, OFFSET_CHARS,
                  static_cast<uint8_t>(CHAR_NUMBER | CHAR_TIME));
    menu_add(m, g_offset_field);
    menu_add(m, new (std::nothrow) TextField("Other Zone Abbreviation", FIELD_ABBREV, g_abbrev_edit,
                                             g_abbrev_text, ABBREV_CHARS, CHAR_LETTER));
    menu_add(m, new (std::nothrow) ChoiceField("Daylight Saving", FIELD_SUMMER, &g_summer,
                                               SUMMER_VALUES, SUMMER_TEXTS, 4, 8, 0));
    menu_add(m, new (std::nothrow) NumberField("Demo Time Out (Min)", FIELD_TIMEOUT,
                                               &g_timeout_minutes, 4, CHAR_DIGIT));
    menu_add(m, new (std::nothrow)
                    YesNoField("Save Settings", FIELD_SAVE, &g_save, "No\0Yes\0", 6, 0));
    menu_add(m, new (std::nothrow) OkClearCancelHelpButtons());
    menu_set_on_open(m, settings_menu_open);
    menu_set_on_change(m, settings_menu_accept);
}

void settings_menu_open() {
    const TimeSettings& s = g_time_settings;
    format_utc_offset(s.std_offset, g_offset_text, sizeof g_offset_text);
    g_zone = s.zone;
    g_summer = s.summer_rule;
    g_abbrev_text[0] = static_cast<char>(s.abbrev_1);
    g_abbrev_text[1] = g_abbrev_text[0] ? static_cast<char>(s.abbrev_2) : 0;
    g_abbrev_text[2] = 0;
    g_timeout_minutes = static_cast<int16_t>(s.idle_timeout / 60);
    g_date_style = s.date_style;
    g_clock_24 = s.hour_style == 24 ? 1 : 0;
    if (s.zone == ZONE_OTHER) {
        g_zone_std_offsets[ZONE_OTHER] = s.std_offset;
        zone_set_custom(ZONE_OTHER, s.std_offset, s.summer_rule);
    }
    g_zone_seen = g_zone;
    message_clear();
    install_stop_waiting();
}

void settings_menu_zone_changed() {
    if (!g_zone_field || !g_offset_field) return;
    format_utc_offset(g_zone_std_offsets[zone_in_table(g_zone_field->value)], g_offset_edit,
                      sizeof g_offset_edit);
    g_offset_field->draw();
}

void settings_menu_follow_zone() {
    if (!g_zone_field || !g_setup_settings_menu.is_open) return;
    const int16_t now = g_zone_field->value;
    if (g_zone_field->state == STATE_ACTIVE && now != g_zone_seen) settings_menu_zone_changed();
    g_zone_seen = now;
}

void settings_menu_accept(uint16_t changed) {
    if (changed == 0) return;
    TimeSettings& s = g_time_settings;
    const int16_t zone = zone_in_table(g_zone);
    if ((changed & (1u << FIELD_OFFSET)) && zone == ZONE_OTHER)
        s.std_offset = parse_utc_offset(g_offset_text);
    if (any_field(changed, FIELD_CLOCK_STYLE, FIELD_TIMEOUT)) {
        g_pending_save = 1;
        event_raise(SETUP_EV_STATUS);
        if (zone == ZONE_OTHER) {
            g_zone_std_offsets[ZONE_OTHER] = s.std_offset;
            zone_set_custom(ZONE_OTHER, s.std_offset, g_summer);
        } else {
            // A typed offset counts only for the "Other" zone.
            s.std_offset = g_zone_std_offsets[zone];
        }
        s.zone = static_cast<uint8_t>(zone);
        g_sim_clock.zone = zone;
        if (zone == ZONE_UNIVERSAL) g_summer = SUMMER_NONE;
        s.summer_rule = static_cast<uint8_t>(g_summer);
        s.date_style = static_cast<uint8_t>(g_date_style);
        // More minutes than the record's seconds can hold would wrap to a negative count,
        // which reads as no time-out at all.
        const int16_t minutes =
            g_timeout_minutes > TIMEOUT_MAX_MINUTES ? TIMEOUT_MAX_MINUTES : g_timeout_minutes;
        s.idle_timeout = static_cast<int16_t>(minutes * 60);
        s.hour_style = g_clock_24 ? 24 : 12;
    }
    if (changed & (1u << FIELD_ABBREV)) {
        char first = g_abbrev_text[0], second = first ? g_abbrev_text[1] : 0;
        // A single letter is the second of the two, after a blank.
        if (second == 0 && first > 0) {
            second = first;
            first = ' ';
        }
        s.abbrev_1 = static_cast<uint8_t>(first);
        s.abbrev_2 = static_cast<uint8_t>(second);
        zone_apply_abbreviation();
    }
    if (g_save && g_pending_save) {
        if (settings_save())
            message_set("The settings have been saved.", false);
        else
            message_set("Error trying to save the settings", true);
        g_pending_save = 0;
    }
    simclock_reset_to_now(g_sim_clock);
}
