// The Find menu: a name searched for while it is typed.
#include "menus/menus_internal.h"

// So far the menu holds its button row alone.
void find_menu_fill() {
    add_ok_help(g_find_menu);
}
