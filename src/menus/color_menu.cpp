// The Color menu: the swatch rows and the political colouring.
#include "menus/menus_internal.h"

// So far the menu holds its button row alone.
void color_menu_fill() {
    add_ok_clear_cancel_help(g_color_menu);
}
