// The main loop of setup: the True Time line and the message line follow the flags, one
// input event goes to the installer or the menus, and the quit flag or an error ends it.
#include "setup/setup.h"

#include "core/core.h"
#include "host/host.h"
#include "input/input.h"
#include "timekeeping/timekeeping.h"

namespace {

constexpr int16_t IDLE_WAIT_SECONDS = 30;
constexpr int16_t MENU_WAIT_SECONDS = 60;

// Error-log entries already shown on the message line.
int16_t g_shown_entries = 0;

void buzz() {
    host_speaker_tone(120, 150);
    host_speaker_tone(90, 150);
}

void pass_flags() {
    if (event_test(SETUP_EV_STATUS)) {
        event_clear(SETUP_EV_STATUS);
        true_time_line_build(g_time_settings.summer_rule);
        g_setup_menu_bar.open();
        g_sim_clock.shown_minutes = g_sim_clock.sim_minutes;
    }
    if (event_test(SETUP_EV_MESSAGE)) {
        event_clear(SETUP_EV_MESSAGE);
        g_setup_message_panel.open();
    }
    if (event_test(SETUP_EV_BUZZ)) {
        event_clear(SETUP_EV_BUZZ);
        buzz();
    }
}

Window* open_pulldown() {
    for (Window* w = g_ui_screen.popups; w; w = w->next_window())
        if (w->is_open) return w;
    return nullptr;
}

// F1 opens the Help menu from anywhere, in place of whatever menu is open.
void help_from_anywhere(UiEvent& e) {
    window_close_all(g_ui_screen.popups);
    e.prev_mode = e.mode;
    g_setup_help_menu.open();
    g_ui_screen.help_viewer_follow();
    e.mode = UI_MODE_POPUP;
    e.kind = EVENT_NONE;
}

void pass_input(UiEvent& e) {
    input_set_timeout(g_input, e.mode == UI_MODE_NONE ? IDLE_WAIT_SECONDS : MENU_WAIT_SECONDS);
    input_begin_wait(g_input, 1);
    int16_t r;
    do {
        r = input_poll(g_input);
    } while (r == INPUT_NOTHING);
    int16_t x = 0, y = 0;
    input_click_position(g_input, &x, &y);
    input_end_wait(g_input);
    ui_event_fill(e, r, x, y);
    if (e.kind != EVENT_KEY && e.kind != EVENT_CLICK) return;
    if (e.kind == EVENT_KEY && install_key(e.code) != 0) return;
    const int16_t mode_before = e.mode;
    Window* const menu_before = open_pulldown();
    if (e.kind == EVENT_KEY && e.code == KEY_F1)
        help_from_anywhere(e);
    else
        ui_dispatch(e);
    settings_menu_follow_zone();
    Window* const menu_after = open_pulldown();
    // The last pop-up closed, or another menu took the place of one: the desk is drawn again
    // whole, since the menus are wider than the picture kept under them and the Help menu
    // and its viewer keep nothing.
    if (mode_before != UI_MODE_NONE && e.mode == UI_MODE_NONE) {
        setup_background_draw();
    } else if (menu_before && menu_after && menu_after != menu_before) {
        saved_area_free(g_saved_area_1);
        saved_area_free(g_saved_area_2);
        setup_background_draw();
        menu_after->open();
        if (menu_after == &g_setup_help_menu) g_setup_help_viewer.open();
        // The bar was drawn again with the rest: its chosen title shows pressed once more.
        for (Control* c = g_setup_menu_bar.children; c; c = c->next_control())
            if (c->id == menu_after->menu_id()) {
                c->state = STATE_ACTIVE;
                c->draw();
            }
    }
}

} // namespace

void message_from_log() {
    if (g_error_log.count <= g_shown_entries) return;
    error_log_format(g_error_log, g_message_line, sizeof g_message_line, g_error_log.count - 1);
    event_raise(static_cast<uint16_t>(SETUP_EV_MESSAGE | SETUP_EV_BUZZ));
    ++g_shown_entries;
}

void setup_loop() {
    true_time_line_build(g_time_settings.summer_rule);
    g_sim_clock.shown_minutes = g_sim_clock.sim_minutes;
    g_setup_menu_bar.open();
    g_setup_message_panel.open();
    setup_busy_show();
    setup_picture_show();
    setup_busy_hide();
    event_clear(static_cast<uint16_t>(SETUP_EV_STATUS | SETUP_EV_MESSAGE));
    UiEvent e{};
    do {
        simclock_update(g_sim_clock);
        if (wrap_i32(int64_t{g_sim_clock.sim_minutes} - g_sim_clock.shown_minutes) > 0)
            event_raise(SETUP_EV_STATUS);
        message_from_log();
        pass_flags();
        if (event_test(SETUP_EV_QUIT) || !error_ok()) break;
        pass_input(e);
    } while (!event_test(SETUP_EV_QUIT) && error_ok());
}
