// The "System Date/Time" menu: read the PC clock, type a new local date and time, or nudge
// the clock by minutes or an hour, then write it to the PC clock; and the True Time line.
#include "setup/setup.h"

#include <cstdio>
#include <new>

#include "core/core.h"
#include "timekeeping/timekeeping.h"

namespace {

enum : int16_t {
    FIELD_GET = 1,
    FIELD_TIME = 2,
    FIELD_MONTH = 3,
    FIELD_DAY = 4,
    FIELD_YEAR = 5,
    FIELD_ADJ_MINUTES = 6,
    FIELD_ADJ_HOURS = 7,
    FIELD_SET = 8,
};

constexpr int16_t TIME_CHARS = 9;
constexpr int16_t YEAR_FIRST = 1980, YEAR_LAST = 2030;

const int16_t MONTH_VALUES[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const char MONTH_TEXTS[] = "January  \0February \0March    \0April    \0May      \0June     \0"
                           "July     \0August   \0September\0October  \0November \0December ";
const int16_t ADJ_MINUTE_VALUES[] = {0, 1, 2, 3, 4, 5, -5, -4, -3, -2, -1};
const char ADJ_MINUTE_TEXTS[] = " 0 Min\0 1 Min\0 2 Min\0 3 Min\0 4 Min\0 5 Min\0"
                                "-5 Min\0-4 Min\0-3 Min\0-2 Min\0-1 Min";
const int16_t ADJ_HOUR_VALUES[] = {0, 1, -1};
const char ADJ_HOUR_TEXTS[] = " 0 Hrs\0 1 Hr \0-1 Hr ";

int16_t g_get = 0;
char g_time_text[TIME_TEXT_SIZE] = "";
char g_time_edit[TIME_TEXT_SIZE] = "";
int16_t g_month = 0;
int16_t g_day = 1;
int16_t g_year = YEAR_FIRST;
int16_t g_adj_minutes = 0;
int16_t g_adj_hours = 0;
int16_t g_set = 0;

// A typed date or time not yet written, and a chosen adjustment not yet written.
int16_t g_date_changed = 0;
int16_t g_adjust_pending = 0;

bool field(uint16_t changed, int16_t f) {
    return (changed & (1u << f)) != 0;
}

} // namespace

void true_time_line_build(int16_t rule) {
    g_sim_clock.summer_mode = rule > SUMMER_NONE ? SUMMER_MODE_AUTO : SUMMER_MODE_STD;
    zone_local_time(g_sim_clock);
    char time[TIME_TEXT_SIZE];
    char date[DATE_TEXT_SIZE];
    format_clock_time(g_sim_clock, time, sizeof time);
    date[0] = 0;
    format_calendar_date(date, sizeof date);
    std::snprintf(g_status_line, sizeof g_status_line, "True Time %s%s     %s", time,
                  g_zone_state.label ? g_zone_state.label : "", date);
}

void datetime_menu_fill() {
    Menu& m = g_setup_datetime_menu;
    menu_add(m, new (std::nothrow)
                    YesNoField("Get System Time", FIELD_GET, &g_get, "No\0Yes\0", 6, 0));
    menu_add(m, new (std::nothrow)
                    TextField("Time     ", FIELD_TIME, g_time_edit, g_time_text, TIME_CHARS,
                              static_cast<uint8_t>(CHAR_NUMBER | CHAR_TIME | CHAR_BLANK)));
    menu_add(m, new (std::nothrow) ChoiceField("Month ", FIELD_MONTH, &g_month, MONTH_VALUES,
                                               MONTH_TEXTS, 12, 9, 0));
    menu_add(m, new (std::nothrow) NumberField("Day       ", FIELD_DAY, &g_day, 2, CHAR_DIGIT));
    menu_add(m, new (std::nothrow) NumberField("Year      ", FIELD_YEAR, &g_year, 4, CHAR_DIGIT));
    menu_add(m, new (std::nothrow) ChoiceField("Adj Minutes", FIELD_ADJ_MINUTES, &g_adj_minutes,
                                               ADJ_MINUTE_VALUES, ADJ_MINUTE_TEXTS, 11, 6, 0));
    menu_add(m, new (std::nothrow) ChoiceField("Adj Hours  ", FIELD_ADJ_HOURS, &g_adj_hours,
                                               ADJ_HOUR_VALUES, ADJ_HOUR_TEXTS, 3, 6, 0));
    menu_add(m, new (std::nothrow)
                    YesNoField("Set System Clock", FIELD_SET, &g_set, "No\0Yes\0", 6, 0));
    menu_add(m, new (std::nothrow) OkClearCancelHelpButtons());
    menu_set_on_open(m, datetime_menu_open);
    menu_set_on_change(m, datetime_menu_accept);
}

void datetime_menu_open() {
    g_get = 0;
    g_set = 0;
    zone_local_time(g_sim_clock);
    format_clock_time(g_sim_clock, g_time_text, sizeof g_time_text);
    const CalendarDate& local = g_zone_state.local_date;
    g_day = local.day;
    g_month = local.month;
    g_year = local.year;
    g_adj_minutes = 0;
    g_adj_hours = 0;
    message_clear();
    install_stop_waiting();
}

void datetime_menu_accept(uint16_t changed) {
    if (changed == 0) return;
    if (g_get) {
        simclock_reset_to_now(g_sim_clock);
        g_get = 0;
        g_date_changed = 0;
        g_adjust_pending = 0;
        event_raise(SETUP_EV_STATUS);
        return;
    }
    CalendarDate& local = g_zone_state.local_date;
    if (field(changed, FIELD_TIME)) g_date_changed = parse_clock_time(g_time_text);
    if (field(changed, FIELD_MONTH) || field(changed, FIELD_DAY) || field(changed, FIELD_YEAR)) {
        if (g_day <= 0) g_day = 1;
        if (g_day >= 32) g_day = 31;
        if (g_year < YEAR_FIRST) g_year = YEAR_FIRST;
        if (g_year > YEAR_LAST) g_year = YEAR_LAST;
        if (g_day != local.day || g_month != local.month || g_year != local.year)
            g_date_changed = 1;
        local.day = g_day;
        local.month = g_month;
        calendar_set_year(local, g_year);
    }
    if (g_date_changed) {
        calendar_compute_cycle_day(local);
        g_sim_clock.sim_minutes = calendar_to_minutes(local);
        simclock_rebase(g_sim_clock);
        g_adjust_pending = 0;
        event_raise(SETUP_EV_STATUS);
    } else if (field(changed, FIELD_ADJ_MINUTES) || field(changed, FIELD_ADJ_HOURS)) {
        g_adjust_pending = 1;
    }
    if (!g_set) return;
    if (g_date_changed) {
        if (set_system_clock())
            message_set("The system time has been set.", false);
        else
            message_set("Error attempting to set the system time", true);
        g_date_changed = 0;
    } else if (g_adjust_pending) {
        simclock_reset_to_now(g_sim_clock);
        simclock_adjust(g_sim_clock, int32_t{g_adj_hours} * 60 + g_adj_minutes);
        simclock_update(g_sim_clock);
        zone_local_time(g_sim_clock);
        if (set_system_clock())
            message_set("The system time has been adjusted", false);
        else
            message_set("Error trying to adjust the system time", true);
        g_adjust_pending = 0;
    } else {
        return;
    }
    simclock_reset_to_now(g_sim_clock);
    event_raise(static_cast<uint16_t>(SETUP_EV_STATUS | SETUP_EV_MESSAGE));
}
