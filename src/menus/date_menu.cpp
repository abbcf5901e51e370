// The Date menu: the simulated date and time of day, in the clock's zone.
#include "menus/menus_internal.h"

#include <new>

#include "core/core.h"

#include "timekeeping/timekeeping.h"

int16_t g_date_reset_now = 0;
int16_t g_date_day = 1;
int16_t g_date_month = 0;
int16_t g_date_year = 1990;
char g_date_time_text[DATE_TIME_TEXT_SIZE];

namespace {

enum : int16_t { ID_RESET = 1, ID_TIME = 2, ID_MONTH = 3, ID_DAY = 4, ID_YEAR = 5 };

const char NO_YES[] = "No\0Yes";
const int16_t MONTH_VALUES[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const char MONTH_TEXTS[] = "January  \0"
                           "February \0"
                           "March    \0"
                           "April    \0"
                           "May      \0"
                           "June     \0"
                           "July     \0"
                           "August   \0"
                           "September\0"
                           "October  \0"
                           "November \0"
                           "December ";

} // namespace

void date_menu_on_open() {
    g_date_reset_now = 0;
    // The local date of this moment, in the clock's zone.
    zone_local_time(g_sim_clock);
    const CalendarDate& local = g_zone_state.local_date;
    format_clock_time(g_sim_clock, g_date_time_text, sizeof g_date_time_text);
    g_date_day = local.day;
    g_date_month = local.month;
    g_date_year = local.year;
}

void date_menu_on_change(uint16_t mask) {
    if (mask == 0) return;
    if (g_date_reset_now) {
        simclock_reset_to_now(g_sim_clock);
    } else {
        // All four fields together, whichever was touched; the calendar decides what a day
        // past the end of its month means.
        CalendarDate& local = g_zone_state.local_date;
        parse_clock_time(g_date_time_text);
        local.day = g_date_day;
        local.month = g_date_month;
        calendar_set_year(local, g_date_year);
        calendar_compute_cycle_day(local);
        const int16_t offset_at_open = local.offset;
        g_sim_clock.sim_minutes = calendar_to_minutes(local);
        // The record still holds the offset of the opening moment; a date on the other side
        // of a summer-time change is read with its own offset, so the typed time is shown.
        zone_local_time(g_sim_clock);
        g_sim_clock.sim_minutes += offset_at_open - g_zone_state.local_date.offset;
        simclock_rebase(g_sim_clock);
    }
    event_raise(static_cast<EventFlags>(EV_REDRAW | EV_TIME_SET));
}

void date_menu_fill() {
    Menu& m = g_date_menu;
    menu_add(m, new (std::nothrow)
                    YesNoField("Reset To Now  ", ID_RESET, &g_date_reset_now, NO_YES, 5, 0));
    menu_add(m, new (std::nothrow) TextField("Time      ", ID_TIME, g_date_time_text, nullptr,
                                             DATE_TIME_TEXT_SIZE - 1, 0x83));
    menu_add(m, new (std::nothrow) ChoiceField("Month ", ID_MONTH, &g_date_month, MONTH_VALUES,
                                               MONTH_TEXTS, 12, 9, 0));
    menu_add(m, new (std::nothrow) NumberField("Day       ", ID_DAY, &g_date_day, 2, 0x02));
    menu_add(m, new (std::nothrow) NumberField("Year      ", ID_YEAR, &g_date_year, 4, 0x02));
    menu_set_on_open(m, date_menu_on_open);
    menu_set_on_change(m, date_menu_on_change);
    add_ok_clear_cancel_help(m);
}
