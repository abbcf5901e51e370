// Filling the menus: the bar's title buttons, each pull-down's controls ending with its
// button row, and the companions that show context help.
#include <new>

#include "menus/menus_internal.h"

void add_ok_clear_cancel_help(Menu& menu) {
    menu_add(menu, new (std::nothrow) OkClearCancelHelpButtons());
}
void add_ok_help(Menu& menu) {
    menu_add(menu, new (std::nothrow) OkHelpButtons());
}

void menus_fill() {
    // 5. The title buttons, in pop-up list order.
    menu_bar_add_titles();
    // 6. The pull-downs, in this order (the quiz set-up fills its own menu before).
    date_menu_fill();
    time_menu_fill();
    color_menu_fill();
    style_menu_fill();
    distance_menu_fill();
    find_menu_fill();
    view_menu_fill();
    move_menu_fill();
    save_menu_fill();
    help_menu_fill();
    quiz_menu_fill();
    // 7. Companions: the menu help box for all, then the help viewer for the Help menu.
    for (int16_t n = 1; n <= PULLDOWN_COUNT; ++n)
        window_set_companion(*pulldown_menu(n), &g_menu_help_box);
    window_set_companion(g_help_menu, &g_help_viewer);
}
