// The main loop: one pass draws what the event flags ask for, refreshes the two lines,
// waits for one input event, routes it through the windows and lets the globe side act on
// what is left of it.
#include "app/app.h"

#include <cstdio>

#include "camera/camera.h"
#include "core/core.h"
#include "display/display.h"
#include "features/features.h"
#include "input/input.h"
#include "mapdata/mapdata.h"
#include "menus/menus.h"
#include "render/render.h"
#include "timekeeping/timekeeping.h"
#include "views/views.h"

namespace {

constexpr int16_t MARK_CENTRE_X = 320;
constexpr int16_t MARK_CENTRE_Y = 254;
constexpr int16_t POPUP_WAIT_SECONDS = 60;
constexpr int16_t SHOW_DISTANCE_AND_ROUTE = 2;

OrbitClock orbit_clock() {
    return OrbitClock{g_sim_clock.sim_minutes, g_sim_clock.real_seconds, g_sim_clock.start_seconds,
                      g_sim_clock.speed};
}

void mark_cross(int16_t x, int16_t y, uint16_t colour) {
    draw_vline(x, wrap_i16(y - 4), wrap_i16(y + 4), colour, 0xE380);
    draw_hline(wrap_i16(x - 4), wrap_i16(x - 2), y, colour);
    draw_hline(wrap_i16(x + 2), wrap_i16(x + 4), y, colour);
}

// The view options the renderer reads, as they stand for this frame.
void render_settings_copy() {
    g_render_settings.map_style = g_view_options.map_style;
    g_render_settings.season_index = g_view_options.season_index;
    g_render_settings.political_rotation = g_view_options.political_rotation;
    g_render_settings.detail_factor = g_view_options.detail_factor;
    g_render_settings.split_country = g_view_options.split_country;
    g_render_settings.shown_unit = g_view_options.shown_unit;
}

// Step A.4: one frame of the globe, between the busy icon and the arrow icons.
void frame_draw() {
    busy_icon_draw();
    globe_draw();
    arrow_icons_draw(g_view_options.show_arrows);
    g_click_mark.prev_x = g_click_mark.prev_y = 0;
    event_clear(static_cast<EventFlags>(EV_ICONS | EV_REDRAW | EV_TIME_JUMP | EV_EYE_MOVED));
    event_raise(static_cast<EventFlags>(EV_FEATURE_LINE | EV_STATUS_LINE));
}

// Step A: only while no pop-up is open.
void pass_globe_side(UiEvent& e) {
    simclock_update(g_sim_clock);
    if (event_test(EV_TIME_JUMP) && g_camera.move_with == MOVE_WITH_SUN) event_raise(EV_EYE_MOVED);
    // Widened first: a saved view may hold minute values far enough apart to overflow 32 bits.
    if (wrap_i16(wrap_i32(int64_t{g_sim_clock.sim_minutes} - g_sim_clock.shown_minutes)) > 0)
        event_raise(EV_STATUS_LINE);
    if (event_test(static_cast<EventFlags>(EV_REDRAW | EV_EYE_MOVED))) {
        frame_draw();
    } else if (event_test(EV_ICONS)) {
        arrow_icons_draw(g_view_options.show_arrows);
        event_clear(EV_ICONS);
    }
    info_icon_draw();
    if (event_test(EV_INFO)) {
        info_viewer_request();
        // The next dispatch puts the mode right if the viewer did not open.
        e.mode = UI_MODE_POPUP;
        event_clear(EV_INFO);
    }
}

// Step B: the status line with the menu bar, then the feature line with the bottom panel.
void pass_lines() {
    if (event_test(EV_STATUS_LINE)) {
        status_line_build(g_camera, g_sim_clock);
        g_menu_bar.open();
        event_clear(EV_STATUS_LINE);
        g_sim_clock.shown_minutes = g_sim_clock.sim_minutes;
    }
    if (event_test(EV_FEATURE_LINE)) {
        g_bottom_panel.open();
        event_clear(EV_FEATURE_LINE);
    }
}

// Step C: the title picture on the first pass, then the click mark.
void pass_title_and_mark() {
    if (g_first_pass_state == 0) {
        picture_show("start0", true);
        std::snprintf(g_output_lines.feature_line, sizeof g_output_lines.feature_line, "%s",
                      BELVU_VERSION_LINE);
        window_fill_client(g_bottom_panel);
        g_bottom_panel.draw_contents();
        event_raise(static_cast<EventFlags>(EV_FEATURE_LINE | EV_REDRAW));
        g_first_pass_state = 1;
    } else {
        g_first_pass_state = 2;
    }
    if (event_test(EV_MARK)) {
        mark_update();
        event_clear(EV_MARK);
    } else if (event_test(EV_MARK_CENTRE)) {
        g_click_mark.new_x = MARK_CENTRE_X;
        g_click_mark.new_y = MARK_CENTRE_Y;
        mark_update();
        event_clear(EV_MARK_CENTRE);
    }
}

// Step D: one input event, through the windows, then to the globe side.
void pass_input(UiEvent& e) {
    input_set_timeout(g_input, e.mode <= UI_MODE_NONE
                                   ? orbit_frame_interval(g_orbit, g_camera, g_sim_clock.speed)
                                   : POPUP_WAIT_SECONDS);
    input_begin_wait(g_input, 1);
    int16_t r;
    do {
        r = input_poll(g_input);
    } while (r == INPUT_NOTHING);
    int16_t x = 0, y = 0;
    input_click_position(g_input, &x, &y);
    input_end_wait(g_input);
    simclock_update(g_sim_clock);
    ui_event_fill(e, r, x, y);
    ui_dispatch(e);

    const CameraTarget target = identified_target(g_identification);
    if (e.mode < UI_MODE_POPUP && e.kind == EVENT_CLICK) {
        if (const uint8_t action = arrow_icon_hit(e.x, e.y, g_view_options.show_arrows)) {
            camera_action(g_camera, CameraCommand{action, arrow_icon_amount(action)}, target);
            ui_event_used(e);
        } else if (info_icon_click(e.x, e.y)) {
            e.kind = EVENT_NONE;
            ui_event_used(e);
        }
    }
    if (e.kind == EVENT_CLICK) {
        screen_to_globe(g_camera, e.x, e.y);
        identify_point(g_camera);
        if (g_identification.show_mode == SHOW_DISTANCE_AND_ROUTE) event_raise(EV_EYE_MOVED);
        g_click_mark.new_x = e.x;
        g_click_mark.new_y = e.y;
        event_raise(static_cast<EventFlags>(EV_MARK | EV_FEATURE_LINE));
        e.kind = EVENT_NONE;
    }
    if (e.mode < UI_MODE_POPUP && e.kind == EVENT_KEY) {
        const CameraCommand command = nav_key_lookup(e.code);
        if (command.action != ACTION_NONE) {
            camera_action(g_camera, command, target);
            event_raise(EV_REDRAW);
            ui_event_used(e);
        } else {
            function_key(e.code);
        }
        e.kind = EVENT_NONE;
    }
    if (e.mode == UI_MODE_NONE) {
        if (event_test(EV_REDRAW)) pick_clear(g_camera);
        orbit_step(g_orbit, g_camera, orbit_clock());
    }
}

// Step E: after the set idle time every pop-up closes and the demonstration view returns.
void pass_idle(UiEvent& e) {
    const int16_t limit = g_time_settings.idle_timeout;
    if (limit == 0 || input_idle_elapsed(g_input, limit) != 1) return;
    e.mode = UI_MODE_NONE;
    e.kind = EVENT_NONE;
    ui_after_dispatch(e);
    // The restored view is drawn at once, not only when its clock next asks for a frame.
    if (view_restore("demotmo") == 1) event_raise(EV_EYE_MOVED);
}

} // namespace

int16_t g_first_pass_state = 0;

void globe_draw() {
    world_file_free();
    sun_position_update(g_sim_clock);
    camera_update(g_camera, g_sim_clock.sun_declination, g_sim_clock.sun_hour_angle);
    region_check();
    g_view_options.season_index = static_cast<int16_t>(solar_day_of_year(g_sim_clock) / 3);
    g_sim_clock.lit_minutes = g_sim_clock.sim_minutes;
    render_settings_copy();
    render_frame(route_draw);
}
ClickMark g_click_mark = {0, 0, 0, 0};
UiEvent g_ui_event;

void mark_update() {
    ClickMark& m = g_click_mark;
    if (m.prev_x != 0 && m.prev_y != 0) mark_cross(m.prev_x, m.prev_y, 13);
    if (m.new_x != 0 && m.new_y != 0) mark_cross(m.new_x, m.new_y, 11);
    m.prev_x = m.new_x;
    m.prev_y = m.new_y;
}

void main_loop() {
    UiEvent& e = g_ui_event;
    status_line_build(g_camera, g_sim_clock);
    g_bottom_panel.open();
    g_menu_bar.open();
    e = UiEvent{};
    do {
        if (e.mode == UI_MODE_NONE) pass_globe_side(e);
        pass_lines();
        if (e.mode == UI_MODE_NONE && event_test(EV_SNAPSHOT)) {
            snapshot_write();
            event_clear(EV_SNAPSHOT);
        }
        pass_title_and_mark();
        if (error_ok()) pass_input(e);
        pass_idle(e);
    } while (!event_test(EV_QUIT) && error_ok());
    region_free();
    g_current_region = 0;
}
