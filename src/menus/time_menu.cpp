// The Time menu: the clock's speed, its adjustments and the zone.
#include "menus/menus_internal.h"

// So far the menu holds its button row alone.
void time_menu_fill() {
    add_ok_clear_cancel_help(g_time_menu);
}
