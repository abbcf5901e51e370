// The Move menu: the eye's place, altitude and way of moving.
#include "menus/menus_internal.h"

// So far the menu holds its button row alone.
void move_menu_fill() {
    add_ok_clear_cancel_help(g_move_menu);
}
