// Filling the menus: the bar's title buttons, each pull-down's controls ending with its
// button row, and the companions that show context help.
#include "menus/menus.h"

#include <new>

#include "core/core.h"

namespace {

// The Help menu saves no background: the globe under it and the help viewer is drawn
// again once no pop-up is left.
void help_menu_on_open() {
    event_raise(EV_REDRAW);
}

// Menus with Ok, Clear, Cancel and Help; the button row is always added last, so it heads
// the control list and sees every click first.
void add_ok_clear_cancel_help(Menu& menu) {
    menu_add(menu, new (std::nothrow) OkClearCancelHelpButtons());
}
// Menus with Ok and Help only.
void add_ok_help(Menu& menu) {
    menu_add(menu, new (std::nothrow) OkHelpButtons());
}

// Each pull-down's own fields come first; so far every menu holds its button row alone.
void date_menu_fill() {
    add_ok_clear_cancel_help(g_date_menu);
}
void time_menu_fill() {
    add_ok_clear_cancel_help(g_time_menu);
}
void color_menu_fill() {
    add_ok_clear_cancel_help(g_color_menu);
}
void style_menu_fill() {
    add_ok_clear_cancel_help(g_style_menu);
}
void distance_menu_fill() {
    add_ok_help(g_distance_menu);
}
void find_menu_fill() {
    add_ok_help(g_find_menu);
}
void view_menu_fill() {
    add_ok_clear_cancel_help(g_view_menu);
}
void move_menu_fill() {
    add_ok_clear_cancel_help(g_move_menu);
}
void save_menu_fill() {
    add_ok_clear_cancel_help(g_save_menu);
}
void help_menu_fill() {
    menu_set_on_open(g_help_menu, help_menu_on_open);
    add_ok_help(g_help_menu);
}
// The quiz dialog's controls belong with the quiz set-up; until it exists the menu opens
// with its button row.
void quiz_menu_fill() {
    if (g_quiz_menu.children == nullptr) add_ok_help(g_quiz_menu);
}

} // namespace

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
