// Routing of the one input event through the window lists, the dispatcher and its hooks,
// and the screen save areas under the pop-ups.
#include "ui/ui.h"

#include "core/core.h"
#include "display/display.h"
#include "host/host.h"

// Turns one polled input event into calls on the open windows and leaves in it what remains for
// the caller. ui_dispatch offers a click or key to the window list, derives the new mode from the
// pop-ups still open, then runs F1, the hooks and a leftover Escape; ui_after_dispatch does the
// closing work when the mode falls to 0. g_ui_screen supplies the lists, so its pointers must be
// set before an event can reach a window. The save areas hold the four planes of the picture under
// a pop-up and are freed once the mode is 0.
UiScreen g_ui_screen;

SavedArea g_saved_area_1 = {0, 0, nullptr, nullptr, 0, 63, 271, 310};
SavedArea g_saved_area_2 = {0, 0, nullptr, nullptr, 0, 311, 375, 428};

namespace {

UiDispatchHook g_hooks[UI_HOOK_COUNT] = {nullptr, nullptr, nullptr};

} // namespace

void ui_event_fill(UiEvent& e, int16_t poll_result, int16_t x, int16_t y) {
    e.code = poll_result;
    e.x = x;
    e.y = y;
    // The unsigned compare turns a negative result into a key: -1 reads as 65535, while 0, 1 and 2
    // are already the matching EVENT_ values.
    e.kind = static_cast<uint16_t>(poll_result) < 3 ? poll_result : EVENT_KEY;
}

// ---- Window lists ---------------------------------------------------------------------------

int16_t window_click(Window& w, int16_t x, int16_t y) {
    if (!w.is_open) return 0;
    if (point_in_rect(w, x, y)) return w.click(x, y);
    // A miss returns 0, so the same click goes on to the next window after this one has closed.
    w.click_outside();
    window_close_below(w, LEVEL_STAYS);
    return 0;
}

int16_t window_route_click(Window* list, int16_t x, int16_t y) {
    int16_t r = 0, level = 0;
    for (Window* w = list; w; w = w->next_window()) {
        if (r == 0) {
            r = window_click(*w, x, y);
            // Holds the level of the last window offered the click. If a level 1 window uses it,
            // later windows below level 2 close; if a level 2 window uses it, they are left alone.
            level = w->level;
        } else if (level < LEVEL_STAYS) {
            window_close_below(*w, LEVEL_STAYS);
        }
    }
    return r;
}

int16_t window_route_key(Window* list, int16_t code) {
    for (Window* w = list; w; w = w->next_window())
        if (window_accepts_keys(*w))
            if (const int16_t r = w->key(code)) return r;
    return 0;
}

void window_close_all(Window* list) {
    for (Window* w = list; w; w = w->next_window()) window_close_below(*w, LEVEL_PERMANENT);
}

// The first match in list order decides, not the highest level, and 0 stands for no open pop-up.
int16_t window_top_popup_level(Window* list) {
    for (Window* w = list; w; w = w->next_window())
        if (window_accepts_keys(*w)) return w->level;
    return 0;
}

void window_destroy_all(Window* list) {
    for (Window* w = list; w; w = w->next_window()) w->destroy_children();
}

void menu_selector_init(MenuSelector& s, Window* menus, int16_t* selection) {
    s.menus = menus;
    s.selection = selection;
    if (selection) *selection = -1;
}

void menu_selector_apply(MenuSelector& s) {
    if (!s.selection) return;
    if (*s.selection > 0) {
        Window* chosen = nullptr;
        // Opening waits until the loop has closed the other menus. If two menus share an id, the
        // last one is opened.
        for (Window* m = s.menus; m; m = m->next_window()) {
            if (m->menu_id() == *s.selection)
                chosen = m;
            else
                window_close_below(*m, LEVEL_PERMANENT);
        }
        if (chosen && !chosen->is_open) chosen->open();
    }
    *s.selection = -1;
}

// ---- Dispatch -------------------------------------------------------------------------------

void ui_set_dispatch_hook(int16_t which, UiDispatchHook hook) {
    // A null hook clears the slot, and a number outside the table is ignored.
    if (which >= 0 && which < UI_HOOK_COUNT) g_hooks[which] = hook;
}

void ui_dispatch(UiEvent& e) {
    UiScreen& s = g_ui_screen;
    e.prev_mode = e.mode;
    if (e.kind == EVENT_CLICK) {
        if (window_route_click(s.windows, e.x, e.y) != 0) e.kind = EVENT_NONE;
        if (s.selector) menu_selector_apply(*s.selector);
    } else if (e.kind == EVENT_KEY) {
        if (e.mode == UI_MODE_NONE) {
            if (e.code == KEY_ESCAPE) {
                event_raise(EV_QUIT);
                e.kind = EVENT_NONE;
            }
        } else if (window_route_key(s.windows, e.code) != 0) {
            e.kind = EVENT_NONE;
        }
    }
    const int16_t level = window_top_popup_level(s.popups);
    const bool info_open = s.info_viewer && s.info_viewer->is_open;
    if (level == 0 && !info_open)
        e.mode = UI_MODE_NONE;
    else if (level == LEVEL_QUIZ)
        e.mode = UI_MODE_QUIZ;
    else if (e.mode < UI_MODE_POPUP)
        e.mode = UI_MODE_POPUP;

    if (e.kind == EVENT_KEY && e.code == KEY_F1 && s.help_menu) {
        s.help_menu->open();
        e.mode = UI_MODE_POPUP;
        e.kind = EVENT_NONE;
    }
    if (s.help_menu && s.help_menu->is_open && s.help_viewer_follow) s.help_viewer_follow();
    for (UiDispatchHook hook : g_hooks)
        if (hook && hook(e.code)) e.kind = EVENT_NONE;
    if (e.kind == EVENT_KEY && e.code == KEY_ESCAPE) {
        e.mode = UI_MODE_NONE;
        e.kind = EVENT_NONE;
    }
    ui_after_dispatch(e);
}

void ui_after_dispatch(UiEvent& e) {
    UiScreen& s = g_ui_screen;
    if (e.mode == UI_MODE_NONE && e.prev_mode >= UI_MODE_QUIZ) {
        window_close_all(s.popups);
        if (s.info_viewer) s.info_viewer->close();
        if (s.menu_bar) {
            for (Control* c = s.menu_bar->children; c; c = c->next_control())
                control_deactivate(*c);
            s.menu_bar->draw_contents();
        }
    }
    e.prev_mode = e.mode;
    if (e.mode == UI_MODE_NONE) {
        saved_area_free(g_saved_area_1);
        saved_area_free(g_saved_area_2);
    }
}

void ui_event_used(UiEvent& e) {
    e.kind = EVENT_NONE;
    if (e.mode == UI_MODE_QUIZ) {
        e.mode = UI_MODE_NONE;
        ui_after_dispatch(e);
    }
}

// ---- Screen save areas ----------------------------------------------------------------------

SavedArea* saved_area_of_slot(int16_t slot) {
    return slot == 1 ? &g_saved_area_1 : slot == 2 ? &g_saved_area_2 : nullptr;
}

void saved_area_init(SavedArea& a, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    // Overwrites the block pointers, so an area that holds a picture must be freed first.
    a = SavedArea{0, 0, nullptr, nullptr, left, top, right, bottom};
}

void saved_area_save(SavedArea& a) {
    if (a.saved) return;
    a.words_per_plane = static_cast<int16_t>(plane_region_set(a.left, a.top, a.right, a.bottom));
    const uint32_t bytes = 4u * static_cast<uint16_t>(a.words_per_plane);
    a.planes01 = static_cast<uint8_t*>(host_farheap_alloc(bytes));
    if (!a.planes01) {
        error_add(MSG_NO_MEMORY, SEV_WARN, SITE_SAVE_AREA_FIRST_PLANES);
        return;
    }
    a.planes23 = static_cast<uint8_t*>(host_farheap_alloc(bytes));
    if (!a.planes23) {
        host_farheap_free(a.planes01);
        a.planes01 = nullptr;
        error_add(MSG_NO_MEMORY, SEV_WARN, SITE_SAVE_AREA_SECOND_PLANES);
        return;
    }
    const uint32_t half = 2u * static_cast<uint16_t>(a.words_per_plane);
    plane_save(0, a.planes01);
    plane_save(1, a.planes01 + half);
    plane_save(2, a.planes23);
    plane_save(3, a.planes23 + half);
    a.saved = 1;
}

void saved_area_restore(SavedArea& a) {
    if (!a.saved) return;
    // The region is set again because other saves may have moved it. The picture stays held and
    // can be restored repeatedly until it is freed.
    plane_region_set(a.left, a.top, a.right, a.bottom);
    const uint32_t half = 2u * static_cast<uint16_t>(a.words_per_plane);
    plane_restore(0, a.planes01);
    plane_restore(1, a.planes01 + half);
    plane_restore(2, a.planes23);
    plane_restore(3, a.planes23 + half);
}

void saved_area_free(SavedArea& a) {
    if (!a.saved) return;
    host_farheap_free(a.planes01);
    host_farheap_free(a.planes23);
    a.planes01 = a.planes23 = nullptr;
    a.saved = 0;
}
