// The Date menu: the simulated moment typed as a time, month, day and year.
#include "menus/menus_internal.h"

// So far the menu holds its button row alone.
void date_menu_fill() {
    add_ok_clear_cancel_help(g_date_menu);
}
