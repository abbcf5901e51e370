// The Style menu: map style, splitting, identification mode, units and grid.
#include "menus/menus_internal.h"

// So far the menu holds its button row alone.
void style_menu_fill() {
    add_ok_clear_cancel_help(g_style_menu);
}
