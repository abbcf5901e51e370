// The Save/Quit menu: saved views, snapshots and quitting.
#include "menus/menus_internal.h"

// So far the menu holds its button row alone.
void save_menu_fill() {
    add_ok_clear_cancel_help(g_save_menu);
}
