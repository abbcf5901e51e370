// The Distance menu: the origin, the distance shown and the route.
#include "menus/menus_internal.h"

// So far the menu holds its button row alone.
void distance_menu_fill() {
    add_ok_help(g_distance_menu);
}
