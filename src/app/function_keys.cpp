// The function keys the main loop handles itself.
#include "app/app.h"

#include "core/core.h"
#include "input/keys.h"
#include "timekeeping/timekeeping.h"
#include "views/views.h"

void function_key(int16_t code) {
    switch (code) {
    case KEY_F5:
        if (view_restore("start") < 0)
            error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_F5_VIEW_DAMAGED);
        event_raise(EV_EYE_MOVED);
        break;
    case KEY_F7:
        event_raise(EV_REDRAW);
        break;
    case KEY_F8:
        simclock_reset_to_now(g_sim_clock);
        simclock_set_speed(g_sim_clock, 1);
        event_raise(EV_REDRAW);
        break;
    case KEY_F9:
        simclock_set_speed(g_sim_clock, 0);
        break;
    case KEY_F10:
        event_raise(EV_INFO);
        break;
    case KEY_GREY_MINUS:
        simclock_adjust(g_sim_clock, -5);
        break;
    case KEY_GREY_PLUS:
        simclock_adjust(g_sim_clock, 5);
        break;
    default:
        break;
    }
}
