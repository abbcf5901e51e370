// The Time menu: the simulated clock's speed, zone and summer mode, and shifts of its time.
#include "menus/menus_internal.h"

#include <new>

#include "core/core.h"

#include "timekeeping/timekeeping.h"

int16_t g_time_reset_now = 0;
int16_t g_time_speed = 0;
int16_t g_time_add_minutes = 0;
int16_t g_time_add_hours = 0;
int16_t g_time_add_days = 0;

namespace {

enum : int16_t {
    ID_RESET = 1,
    ID_SPEED = 2,
    ID_ZONE = 3,
    ID_SUMMER = 4,
    ID_MINUTES = 5,
    ID_HOURS = 6,
    ID_DAYS = 7,
};

constexpr uint16_t bit(int16_t id) {
    return static_cast<uint16_t>(1u << id);
}

const char NO_YES[] = "No\0Yes";

const int16_t ZONE_VALUES[ZONE_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

const int16_t SUMMER_VALUES[3] = {SUMMER_MODE_AUTO, SUMMER_MODE_DST, SUMMER_MODE_STD};
const char SUMMER_TEXTS[] = "Auto\0"
                            "DST \0"
                            "Std";

const int16_t MINUTE_VALUES[19] = {0,   2,   5,   10,  15,  20,  30,  45, 60, 90,
                                   -90, -60, -45, -30, -20, -15, -10, -5, -2};
const char MINUTE_TEXTS[] = "0 Min  \0"
                            "2 Min  \0"
                            "5 Min  \0"
                            "10 Min \0"
                            "15 Min \0"
                            "20 Min \0"
                            "30 Min \0"
                            "45 Min \0"
                            "60 Min \0"
                            "90 Min \0"
                            "-90 Min\0"
                            "-60 Min\0"
                            "-45 Min\0"
                            "-30 Min\0"
                            "-20 Min\0"
                            "-15 Min\0"
                            "-10 Min\0"
                            "-5 Min \0"
                            "-2 Min";

const int16_t HOUR_VALUES[25] = {0,   1,   2,   3,   4,   5,  6,  8,  10, 12, 16, 20, 24,
                                 -24, -20, -16, -12, -10, -8, -6, -5, -4, -3, -2, -1};
const char HOUR_TEXTS[] = "0 Hrs  \0"
                          "1 Hr   \0"
                          "2 Hrs  \0"
                          "3 Hrs  \0"
                          "4 Hrs  \0"
                          "5 Hrs  \0"
                          "6 Hrs  \0"
                          "8 Hrs  \0"
                          "10 Hrs \0"
                          "12 Hrs \0"
                          "16 Hrs \0"
                          "20 Hrs \0"
                          "24 Hrs \0"
                          "-24 Hrs\0"
                          "-20 Hrs\0"
                          "-16 Hrs\0"
                          "-12 Hrs\0"
                          "-10 Hrs\0"
                          "-8 Hrs \0"
                          "-6 Hrs \0"
                          "-5 Hrs \0"
                          "-4 Hrs \0"
                          "-3 Hrs \0"
                          "-2 Hrs \0"
                          "-1 Hr";

const int16_t DAY_VALUES[15] = {0, 1, 2, 3, 4, 5, 6, 7, -7, -6, -5, -4, -3, -2, -1};
const char DAY_TEXTS[] = "0 Days \0"
                         "1 Day  \0"
                         "2 Days \0"
                         "3 Days \0"
                         "4 Days \0"
                         "5 Days \0"
                         "6 Days \0"
                         "7 Days \0"
                         "-7 Days\0"
                         "-6 Days\0"
                         "-5 Days\0"
                         "-4 Days\0"
                         "-3 Days\0"
                         "-2 Days\0"
                         "-1 Days";

// The zone list, pointed at the abbreviations in force at each opening.
ChoiceField* g_zone_field = nullptr;

} // namespace

void time_menu_on_open() {
    g_time_reset_now = 0;
    g_time_speed = g_sim_clock.speed;
    g_time_add_minutes = g_time_add_hours = g_time_add_days = 0;
    // Summer time may have begun or ended since the last opening: look again.
    zone_local_time(g_sim_clock);
    if (g_zone_field) g_zone_field->texts = zone_abbreviation_row();
}

void time_menu_on_change(uint16_t mask) {
    if (mask == 0) return;
    if (g_time_reset_now) {
        simclock_reset_to_now(g_sim_clock);
        event_raise(EV_REDRAW);
    }
    if (mask & bit(ID_SPEED)) simclock_set_speed(g_sim_clock, g_time_speed);
    if (mask & (bit(ID_ZONE) | bit(ID_SUMMER))) event_raise(EV_STATUS_LINE);
    if (mask & (bit(ID_MINUTES) | bit(ID_HOURS) | bit(ID_DAYS))) {
        const int32_t minutes =
            (int32_t{g_time_add_days} * 24 + g_time_add_hours) * 60 + g_time_add_minutes;
        simclock_adjust(g_sim_clock, minutes);
        event_raise(EV_REDRAW);
    }
    event_raise(EV_TIME_SET);
}

void time_menu_fill() {
    Menu& m = g_time_menu;
    menu_add(m, new (std::nothrow)
                    YesNoField("Reset To Now     ", ID_RESET, &g_time_reset_now, NO_YES, 5, 0));
    menu_add(m, new (std::nothrow)
                    ChoiceField("Speed Factor   ", ID_SPEED, &g_time_speed, SIMCLOCK_SPEEDS,
                                SIMCLOCK_SPEED_LABELS, SPEED_COUNT, 6, 0));
    g_zone_field = new (std::nothrow)
        ChoiceField("Time Zone       ", ID_ZONE, &g_sim_clock.zone, ZONE_VALUES,
                    zone_abbreviation_row(), ZONE_COUNT, ZONE_ABBREV_SIZE - 1, 0);
    menu_add(m, g_zone_field);
    menu_add(m, new (std::nothrow)
                    ChoiceField("Daylight Saving  ", ID_SUMMER, &g_sim_clock.summer_mode,
                                SUMMER_VALUES, SUMMER_TEXTS, 3, 4, 0));
    menu_add(m, new (std::nothrow) ChoiceField("Adjust Minutes", ID_MINUTES, &g_time_add_minutes,
                                               MINUTE_VALUES, MINUTE_TEXTS, 19, 7, 0));
    menu_add(m, new (std::nothrow) ChoiceField("Adjust Hours  ", ID_HOURS, &g_time_add_hours,
                                               HOUR_VALUES, HOUR_TEXTS, 25, 7, 0));
    menu_add(m, new (std::nothrow) ChoiceField("Adjust Days   ", ID_DAYS, &g_time_add_days,
                                               DAY_VALUES, DAY_TEXTS, 15, 7, 0));
    menu_set_on_open(m, time_menu_on_open);
    menu_set_on_change(m, time_menu_on_change);
    add_ok_clear_cancel_help(m);
}
