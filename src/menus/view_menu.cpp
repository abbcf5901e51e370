// The View menu: the view angles and the lens.
#include "menus/menus_internal.h"

// So far the menu holds its button row alone.
void view_menu_fill() {
    add_ok_clear_cancel_help(g_view_menu);
}
