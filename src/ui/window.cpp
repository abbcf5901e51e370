// Windows and menus: geometry, open and close, the menu's click and key handling.
#include "ui/ui.h"

#include "core/core.h"
#include "display/display.h"

#include <cstring>

namespace {

// Lays out, opens, draws and closes framed windows, and runs the menus and text panels built on
// them. A window is initialised, linked, then grown to fit its contents. Opening saves the screen
// area of its slot, runs the before_open hook and draws frame, title and contents; closing
// restores that area. A menu keeps its controls in a linked list and passes clicks and keys along
// it, gathering the outcome in hit and changed_mask for on_change. Coordinates are computed in 32
// bits and wrapped back to 16.
int16_t i16(int32_t v) {
    return wrap_i16(v);
}

bool strictly_in_client(const Window& w, int16_t x, int16_t y) {
    return w.client_left < x && x < w.client_right && w.client_top < y && y < w.client_bottom;
}

void show_help(Window& companion, int32_t topic) {
    companion.set_topic(topic);
    companion.load_topic();
    companion.open();
}

} // namespace

// ---- Window ---------------------------------------------------------------------------------

void window_init(Window& w, const char* title, int16_t x, int16_t y, int16_t style, int16_t level,
                 int16_t save_slot) {
    w.label = title;
    w.style = style;
    w.x1 = x;
    w.y1 = y;
    w.next = nullptr;
    w.client_left = i16(x + 8);
    // With a title, client_right and x2 are left for window_link, which derives them from the
    // label; without one the client area starts 15 wide. At y = 100 a titled client area begins at
    // 133, an untitled one at 108.
    if (title) {
        w.title_x = i16(x + 8);
        w.title_top = i16(y + 8);
        w.title_baseline = i16(y + 25);
        w.client_top = i16(y + 33);
    } else {
        w.title_baseline = 0;
        w.title_top = 0;
        w.client_top = i16(y + 8);
        w.client_right = i16(x + 23);
        w.x2 = i16(x + 31);
    }
    w.client_bottom = i16(w.client_top + 12);
    w.y2 = i16(w.client_bottom + 8);
    w.level = level;
    w.save_slot = save_slot;
    w.is_open = 0;
    w.children = nullptr;
    w.companion = nullptr;
    w.on_open = nullptr;
}

void window_link(Window& w, Window* next) {
    item_set_next(w, next);
    if (w.title_baseline > 0 && w.label) {
        // Sets the width outright instead of growing it, so it has to run before any control or
        // caller widens the window. A five-letter title gives client_right = client_left + 56.
        w.client_right = i16(w.client_left + 16 + 8 * static_cast<int32_t>(std::strlen(w.label)));
        w.x2 = i16(w.client_right + 8);
    }
}

void window_grow_width(Window& w, int16_t right) {
    if (w.client_right < right) {
        w.client_right = right;
        w.x2 = i16(right + 8);
    }
}

// Unlike the width, the bottom is simply set and may move up; 0 means leave it as it is.
void window_set_bottom(Window& w, int16_t bottom) {
    if (bottom != 0) {
        w.client_bottom = bottom;
        w.y2 = i16(bottom + 8);
    }
}

void window_grow(Window& w, int16_t dx, int16_t dy) {
    window_grow_width(w, i16(w.client_left + dx));
    if (dy != 0) window_set_bottom(w, i16(w.client_top + dy));
}

void window_set_companion(Window& w, Window* companion) {
    w.companion = companion;
}

void window_close_below(Window& w, int16_t n) {
    if (w.level < n) w.close();
}

bool window_accepts_keys(const Window& w) {
    return w.is_open && w.level < LEVEL_PERMANENT;
}

void window_fill_client(Window& w) {
    // For a titled window client_top - 8 equals title_baseline, so the fill leaves the title strip
    // untouched.
    frame_fill(w.x1, i16(w.client_top - 8), w.x2, w.y2, static_cast<uint16_t>(w.style));
}

void Window::draw_title(const char* text) {
    if (title_baseline > 0 && text) draw_text(i16(title_x + 8), title_baseline, text, 15);
}

void Window::before_open() {
    if (on_open) on_open();
}

void Window::open() {
    // Saved before anything is drawn, or close() would put back the window's own pixels.
    if (SavedArea* area = saved_area_of_slot(save_slot)) saved_area_save(*area);
    before_open();
    frame_draw(x1, y1, x2, y2, static_cast<uint16_t>(style));
    if (title_baseline > 0)
        frame_separator(x1, title_baseline, x2, client_top, static_cast<uint16_t>(style));
    draw_title(label);
    draw_contents();
    is_open = 1;
}

void Window::close() {
    if (!is_open) return;
    // Cleared before the companion is closed, so a nested or repeated close() returns at once and
    // does not restore the area again.
    is_open = 0;
    if (SavedArea* area = saved_area_of_slot(save_slot)) saved_area_restore(*area);
    if (companion) companion->close();
}

// ---- Menu -----------------------------------------------------------------------------------

void menu_init(Menu& m, const char* title, int16_t x, int16_t y, int16_t style, int16_t number,
               int16_t horizontal, int16_t level, int16_t save_slot) {
    window_init(m, title, x, y, style, level, save_slot);
    m.next_y = i16(m.client_top + 2);
    m.next_x = i16(m.client_left + 8);
    m.horizontal = horizontal;
    m.hit = 0;
    m.changed_mask = 0;
    m.base_id = i16(100 * number);
    m.on_change = nullptr;
}

// The control's x2 and label_end arrive relative to zero and are shifted into place, so a control
// may be added only once. In a menu at x = 100, a first control with x2 = 50 spans 116 to 166 and
// pushes client_right to at least 174.
void menu_add(Menu& m, Control* c) {
    if (!c) return;
    c->style = m.style;
    c->x1 = m.next_x;
    c->x2 = i16(c->x2 + m.next_x);
    c->label_end = i16(c->label_end + m.next_x);
    c->y1 = m.next_y;
    c->y2 = i16(m.next_y + 18);
    // Prepending puts the control added last at the head. In a vertical menu that has to be the
    // button row, because click() treats the first child as such.
    c->next = m.children;
    m.children = c;
    if (m.horizontal)
        m.next_x = i16(c->x2 + 8);
    else
        m.next_y = i16(c->y2 + 4);
    window_grow_width(m, i16(c->x2 + 8));
    window_set_bottom(m, i16(c->y2 + 1));
}

void menu_set_on_open(Menu& m, void (*function)()) {
    m.on_open = function;
}
void menu_set_on_change(Menu& m, void (*function)(uint16_t)) {
    m.on_change = function;
}

void Menu::before_open() {
    for (Control* c = children; c; c = c->next_control()) control_deactivate(*c);
    // Runs ahead of the reloads, so whatever the hook changes is in place when the controls
    // reload.
    if (on_open) on_open();
    hit = 0;
    changed_mask = 0;
    for (Control* c = children; c; c = c->next_control()) c->reload();
}

void Menu::draw_contents() {
    for (Control* c = children; c; c = c->next_control()) c->draw();
}

int16_t Menu::click(int16_t x, int16_t y) {
    hit = 0;
    if (!strictly_in_client(*this, x, y)) return 0;
    if (horizontal) {
        for (Control* c = children; c; c = c->next_control())
            if (c->click(x, y)) hit = base_id;
        // With base_id 300 a hit returns 600 and a miss inside the client area 300; 0 is left for
        // clicks outside it.
        return i16(hit + base_id);
    }
    if (!children) return i16(hit + base_id);
    const int16_t r = children->click(x, y); // the button row is always first
    for (Control* c = children->next_control(); c; c = c->next_control()) {
        // The button row's result acts on each remaining control before that control sees the
        // click itself.
        if (r & BUTTON_ACT_APPLY) c->apply();
        if (r & BUTTON_ACT_RELOAD) c->reload();
        if (c->click(x, y)) hit = c->id;
    }
    if (r & BUTTON_ACT_FORGET) {
        hit = 0;
        changed_mask = 0;
    }
    if (r & BUTTON_ACT_CLOSE) close();
    // The mask has 16 bits: ids of 16 and more (and negative ones) mark nothing.
    if (hit > 0 && hit < 16) changed_mask = static_cast<uint16_t>(changed_mask | (1u << hit));
    if ((r & BUTTON_ACT_APPLY) && on_change) on_change(changed_mask);
    if (companion) {
        if (r == BUTTON_HELP)
            show_help(*companion, base_id);
        else if (companion->is_open) {
            // An open companion follows the clicks: id 3 in a menu with base_id 300 shows topic
            // 303. If the click closed the menu, Window::close has shut the companion too, so this
            // branch does not bring it back.
            if (r == BUTTON_CLEAR)
                companion->close();
            else if (r <= 1)
                show_help(*companion, static_cast<int32_t>(hit) + base_id);
        }
    }
    return i16(hit + base_id);
}

int16_t Menu::key(int16_t code) {
    hit = 0;
    for (Control* c = children; c; c = c->next_control())
        if (c->key(code)) {
            hit = c->id;
            return hit;
        }
    if (code == KEY_ENTER) {
        for (Control* c = children; c; c = c->next_control()) {
            c->apply();
            control_deactivate(*c);
            c->draw();
        }
        window_close_below(*this, LEVEL_PERMANENT);
        if (on_change) on_change(changed_mask);
        return base_id;
    }
    if (code == KEY_ESCAPE) {
        for (Control* c = children; c; c = c->next_control()) control_deactivate(*c);
        draw_contents();
        window_close_below(*this, LEVEL_PERMANENT);
        return base_id;
    }
    if (code == KEY_F1 && companion) {
        show_help(*companion, base_id);
        return base_id;
    }
    return 0;
}

void Menu::destroy_children() {
    // The menu owns its controls, which must come from new. The list is detached first, and each
    // link is read before its node is deleted.
    Control* c = children;
    children = nullptr;
    while (c) {
        Control* next = c->next_control();
        delete c;
        c = next;
    }
}

// ---- LinePanel ------------------------------------------------------------------------------

void line_panel_init(LinePanel& panel, int16_t x, int16_t y, int16_t style, int16_t level,
                     int16_t save_slot, const char* const* lines, int16_t line_count,
                     int16_t columns) {
    // The panel starts at the small untitled size; neither line_count nor columns widens it here,
    // so the caller has to grow it.
    window_init(panel, nullptr, x, y, style, level, save_slot);
    panel.lines = lines;
    panel.line_count = line_count;
    panel.columns = columns;
}

void LinePanel::draw_contents() {
    // Rows are 15 apart: the third is drawn at client_top + 45. A null entry leaves its row blank.
    for (int16_t i = 0; i < line_count; ++i)
        if (lines && lines[i])
            draw_text(i16(client_left + 8), i16(client_top + 15 + 15 * i), lines[i], 15);
}
