// Controls: the label, bound values, yes/no, choice, swatch, display and select fields,
// the button rows, the scroll bar and the icon buttons.
#include "ui/ui.h"

#include "core/core.h"
#include "display/display.h"

#include <cstring>

namespace {

// Draws the dialog controls and turns clicks and keys into values. Constructors measure a control
// at x 0; once it is placed, draw() paints it from its state. For the value fields Control::click
// does the shared work: it sets changed and the active state, lets the derived press() pick a
// value from x, and redraws. The button rows and the scroll bar have their own click() and report
// which part was hit. BoundControl edits a copy of the variable and writes it back in apply(), or
// at once when live.
int16_t i16(int32_t v) {
    return wrap_i16(v);
}

// Bevels: raised (1, 3), pressed (3, 1).
void bevel(int32_t l, int32_t t, int32_t r, int32_t b, bool pressed) {
    draw_rect_outline(i16(l), i16(t), i16(r), i16(b), pressed ? 3 : 1, pressed ? 1 : 3);
}

int16_t text_width(const char* text) {
    return text ? i16(8 * static_cast<int32_t>(std::strlen(text))) : 0;
}

// Measures a control at x 0: label_end = L, x2 = L + extra.
void measure(Control& c, int32_t extra) {
    // item_set_next resets x2 first, so a derived constructor's measure replaces the width its
    // base set rather than adding to it. It also clears next, so measuring must come before
    // linking.
    item_set_next(c, nullptr);
    c.x2 = i16(c.x2 + extra);
}

// Supplies the eight bitmap rows of a symbol for cell style 4; while it is null, such cells show
// only their left edge.
const uint8_t* (*g_symbol_rows)(int16_t code) = nullptr;

} // namespace

// ---- Screen items and the Control defaults ------------------------------------------------

void item_set_next(ScreenItem& item, ScreenItem* next) {
    // The extents are reset here too: eight pixels a character plus a gap of 8, so "Zone" gives
    // 40. Called on a control already widened by measure(), this takes the extra width away.
    item.x2 = item.label_end = item.label ? i16(text_width(item.label) + 8) : 0;
    item.next = next;
}

bool point_in_rect(const ScreenItem& item, int16_t x, int16_t y) {
    return item.x1 < x && x < item.x2 && item.y1 < y && y < item.y2;
}

Control::Control(const char* label_text, int16_t control_id)
    : ScreenItem(label_text, 0), id(control_id) {
    measure(*this, 0);
}

void Control::draw() {
    static const uint16_t colour_of_state[4] = {13, 0, 15, 10};
    if (label) draw_text(x1, baseline(), label, colour_of_state[state & 3]);
}

int16_t Control::click(int16_t x, int16_t y) {
    // States 0 and 1 refuse the click. A miss sends any state above 0 to idle, so offering one
    // click to each control also deactivates the one used before.
    if (state > 1 && point_in_rect(*this, x, y)) {
        changed = 1;
        state = STATE_ACTIVE;
        press(x);
        draw();
        return 1;
    }
    if (state > 0) state = STATE_IDLE;
    draw();
    return 0;
}

void control_deactivate(Control& control) {
    if (control.state != STATE_DISABLED) control.state = STATE_IDLE;
}

void control_grey_out(Control& control) {
    control.state = STATE_DISABLED;
}

BoundControl::BoundControl(const char* label_text, int16_t control_id, int16_t* variable,
                           int16_t is_live)
    : Control(label_text, control_id), var(variable), value(variable ? *variable : 0),
      live(is_live) {}

void BoundControl::apply() {
    // changed is set by click(), so an untouched control does not write its old copy over a
    // variable altered elsewhere.
    if (changed && var) *var = value;
    changed = 0;
}

void BoundControl::reload() {
    if (var) value = *var;
    changed = 0;
}

void BoundControl::set_value(int16_t v) {
    value = v;
    if (live && var) *var = v;
}

// ---- YesNoField -----------------------------------------------------------------------------

YesNoField::YesNoField(const char* label_text, int16_t control_id, int16_t* variable,
                       const char* word_pair, int16_t width, int16_t is_live)
    : BoundControl(label_text, control_id, variable, is_live), texts(word_pair) {
    measure(*this, 8 * width + 16);
}

void YesNoField::draw_value_part() {
    fill_rect(i16(label_end - 2), y1, x2, y2, 2);
    // Entry 1 of the word pair is the left half and stands for value 1, entry 0 is the right half
    // for value 0. The half in force is drawn in colour 15 with a pressed bevel.
    const int16_t after =
        draw_text(label_end, baseline(), packed_string_at(texts, 1), value ? 15 : 0);
    divider = i16(after + 4);
    draw_text(i16(divider + 4), baseline(), packed_string_at(texts, 0), value ? 0 : 15);
    bevel(label_end - 2, y1, divider, y2, value != 0);
    bevel(divider, y1, x2, y2, value == 0);
}

void YesNoField::draw() {
    Control::draw();
    draw_value_part();
}

void YesNoField::press(int16_t x) {
    // divider is set by draw_value_part, so the field must have been drawn before a press can be
    // told apart by halves. A press on the label only redraws.
    if (x > label_end) set_value(x < divider ? 1 : 0);
    draw_value_part();
}

// ---- ChoiceField ----------------------------------------------------------------------------

ChoiceField::ChoiceField(const char* label_text, int16_t control_id, int16_t* variable,
                         const int16_t* value_list, const char* text_table, int16_t value_count,
                         int16_t text_width_chars, int16_t is_live)
    : BoundControl(label_text, control_id, variable, is_live), values(value_list),
      texts(text_table), count(value_count), width(text_width_chars) {
    measure(*this, 8 * width + 56);
    find_index();
}

void ChoiceField::find_index() {
    // A value missing from the list shows entry 0, yet value itself stays until step() stores one.
    // Of equal values the first wins.
    index = 0;
    for (int16_t i = 0; i < count; ++i)
        if (values[i] == value) {
            index = i;
            return;
        }
}

void ChoiceField::reload() {
    BoundControl::reload();
    find_index();
}

void ChoiceField::draw_value_part() {
    fill_rect(i16(left_end + 8), i16(y1 - 1), i16(right_start - 8), i16(y2 - 2), 2);
    // Texts lie in fixed slots of width + 1 bytes, so each must be padded to exactly width
    // characters: with width 5, entry 8 starts at byte 48.
    if (count > 0)
        draw_text(i16(left_end + 8), baseline(), texts + static_cast<int32_t>(index) * (width + 1),
                  15);
}

void ChoiceField::draw() {
    Control::draw();
    left_end = i16(label_end + 16);
    right_start = i16(left_end + 8 * width + 16);
    draw_text(label_end, baseline(), "\x1c\x1d", 15);
    draw_text(right_start, baseline(), "\x1e\x1f", 15);
    draw_value_part();
    bevel(label_end - 2, y1, left_end + 2, y2, false);
    bevel(right_start - 2, y1, x2 - 4, y2, false);
}

void ChoiceField::step(int16_t by) {
    if (count > 0) {
        // count is added to keep the remainder from going negative: from index 0 of 15, a step of
        // -1 gives 14. An empty list is skipped, as it would divide by zero.
        index = i16((index + by + count) % count);
        set_value(values[index]);
    }
    draw_value_part();
}

void ChoiceField::press(int16_t x) {
    // Worked out again so that a press does not depend on an earlier draw().
    left_end = i16(label_end + 16);
    right_start = i16(left_end + 8 * width + 16);
    if (x <= label_end - 2) return draw_value_part();
    // A press on the text between the arrows is step(0), which stores values[index] again.
    step(x < left_end + 2 ? -1 : x > right_start - 2 ? 1 : 0);
}

int16_t ChoiceField::key(int16_t code) {
    if (state <= STATE_IDLE) return 0;
    if (code == KEY_LEFT || code == '-')
        step(-1);
    else if (code == KEY_RIGHT || code == '+')
        step(1);
    else
        return 0;
    return 1;
}

// ---- SwatchField ----------------------------------------------------------------------------

void swatch_set_symbol_rows(const uint8_t* (*rows_of_symbol)(int16_t code)) {
    g_symbol_rows = rows_of_symbol;
}

SwatchField::SwatchField(const char* label_text, int16_t control_id, int16_t* variable,
                         const int16_t* cell_colours, int16_t cell_count, int16_t cell_chars,
                         int16_t style_of_cells, int16_t background_colour, int16_t off_cell,
                         int16_t is_live)
    : BoundControl(label_text, control_id, variable, is_live), colours(cell_colours),
      count(cell_count), cell_width(i16(8 * cell_chars)), background(background_colour),
      cell_style(style_of_cells), has_off(off_cell) {
    measure(*this, 8 + count * cell_width + (has_off ? 48 : 8));
}

void SwatchField::draw_cell(int16_t i) {
    const int16_t x = i16(cells_start() + (i - 1) * cell_width);
    // Cells count from 1, so colours needs count + 1 entries, and entry 0 is not drawn.
    const uint16_t c = static_cast<uint16_t>(colours[i] & 15);
    const int16_t mid = i16((y1 + y2) / 2);
    switch (cell_style) {
    case 0:
        fill_rect_bytes(x, i16(y1 + 1), i16(x + cell_width - 1), i16(y2 - 1), c);
        break;
    case 1:
        draw_text(x, baseline(), "\x0e\x0f", c);
        break;
    case 2:
        draw_vline(i16(x + cell_width / 2), y1, y2, VLINE_PIXEL | c, 0xFFFF);
        draw_hline(x, i16(x + cell_width - 1), mid, c);
        break;
    case 3:
        draw_hline(x, i16(x + cell_width - 1), mid, c);
        break;
    case 4:
        if (g_symbol_rows) {
            const int16_t codes[2] = {4, 20};
            const int16_t at_x[2] = {i16(x + 1), i16(x + 7)};
            const int16_t at_y[2] = {i16(y1 + 4), i16(y1 + 10)};
            for (int s = 0; s < 2; ++s)
                if (const uint8_t* rows = g_symbol_rows(codes[s]))
                    for (int r = 0; r < 8; ++r)
                        draw_symbol_row(at_x[s], i16(at_y[s] + r),
                                        static_cast<uint16_t>(rows[r] << 8 | c));
        }
        break;
    default:
        break;
    }
    draw_vline(x, y1, y2, VLINE_PIXEL | 0, 0xFFFF);
}

void SwatchField::draw() {
    Control::draw();
    fill_rect_bytes(cells_start(), y1, i16(x2 - 8), y2, static_cast<uint16_t>(background));
    for (int16_t i = 1; i <= count; ++i) draw_cell(i);
    draw_hline(cells_start(), i16(x2 - 8), y1, 0);
    draw_hline(cells_start(), i16(x2 - 8), y2, 0);
    draw_vline(cells_end(), y1, y2, VLINE_PIXEL | 0, 0xFFFF);
    // The Off cell's right edge lies beyond a row without one, so it is drawn only with it.
    if (has_off) {
        draw_vline(i16(cells_end() + 40), y1, y2, VLINE_PIXEL | 0, 0xFFFF);
        draw_text(i16(cells_end() + 8), baseline(), "Off", 15);
    }
    // The outline goes on top of everything drawn before. A value above count or below 0, or 0
    // without an Off cell, gets none.
    if (value > 0 && value <= count) {
        const int16_t x = i16(cells_start() + (value - 1) * cell_width);
        draw_rect_outline(x, y1, i16(x + cell_width), y2, 15, 15);
    } else if (value == 0 && has_off) {
        draw_rect_outline(cells_end(), y1, i16(cells_end() + 40), y2, 15, 15);
    }
}

void SwatchField::press(int16_t x) {
    if (x > cells_start()) {
        int16_t v = 0;
        // The - 1 gives a cell's right border pixel to that cell: with cells 16 wide, 16 pixels
        // from the start is still cell 1 and 17 is cell 2.
        if (x < cells_end() && cell_width > 0) v = i16((x - cells_start() - 1) / cell_width + 1);
        // Past the last cell means Off; a row without Off falls back to the variable's present
        // value, since 0 is no choice there.
        if (v == 0 && !has_off && var) v = *var;
        set_value(v);
    }
    draw();
}

// ---- Display fields -------------------------------------------------------------------------

DisplayField::DisplayField(const char* label_text, int16_t control_id, const char* shown,
                           int16_t chars)
    : Control(label_text, control_id), width(chars), text(shown) {
    // The text pointer is kept, not the characters, so the buffer must outlive the field and may
    // be rewritten before a refresh.
    measure(*this, 8 * (width + 2));
}

void DisplayField::draw() {
    Control::draw();
    if (text) draw_text(i16(label_end + 8), baseline(), text, 15);
}

void display_field_refresh(DisplayField& field) {
    // Wipes the old text, which may be longer than the new; staying a pixel inside leaves the
    // bevel of a framed field whole.
    fill_rect(field.label_end, i16(field.y1 + 1), i16(field.x2 - 1), i16(field.y2 - 1), 2);
    if (field.text) draw_text(i16(field.label_end + 8), i16(field.y2 - 2), field.text, 15);
}

FramedDisplayField::FramedDisplayField(const char* label_text, int16_t control_id,
                                       const char* shown, int16_t chars)
    : DisplayField(label_text, control_id, shown, chars) {}

void FramedDisplayField::draw() {
    DisplayField::draw();
    bevel(x1 - 2, y1, x2, y2, false);
}

// ---- SelectButton ---------------------------------------------------------------------------

SelectButton::SelectButton(const char* label_text, int16_t control_id, int16_t* variable,
                           int16_t is_live)
    : BoundControl(label_text, control_id, variable, is_live) {}

void SelectButton::draw() {
    Control::draw();
    bevel(x1 - 2, y1, x2 + 2, y2, var && *var == id);
}

void SelectButton::press(int16_t) {
    // The bevel follows the variable, not value: a button that is not live looks pressed only
    // after apply() and another draw. Buttons sharing the variable look released at their own next
    // draw.
    set_value(id);
    bevel(x1 - 2, y1, x2 + 2, y2, var && *var == id);
}

// ---- Button rows ----------------------------------------------------------------------------

OkHelpButtons::OkHelpButtons() : Control(nullptr, 0) {
    measure(*this, 72);
}

void OkHelpButtons::draw() {
    ok_end = i16(label_end + 36);
    draw_text(label_end, baseline(), "Ok   Help", 15);
    bevel(label_end - 2, y1, ok_end - 2, y2, false);
    bevel(ok_end + 2, y1, x2 + 2, y2, false);
}

int16_t OkHelpButtons::click(int16_t x, int16_t y) {
    if (!point_in_rect(*this, x, y)) return 0;
    if (x <= label_end) return 1;
    ok_end = i16(label_end + 36);
    changed = 1;
    return x < ok_end ? BUTTON_OK : BUTTON_HELP;
}

OkClearCancelHelpButtons::OkClearCancelHelpButtons() : Control(nullptr, 0) {
    measure(*this, 176);
}

void OkClearCancelHelpButtons::draw() {
    ok_end = i16(label_end + 36);
    clear_end = i16(ok_end + 48);
    cancel_end = i16(clear_end + 56);
    draw_text(label_end, baseline(), "Ok   Clear Cancel Help", 15);
    bevel(label_end - 2, y1, ok_end - 2, y2, false);
    bevel(ok_end + 2, y1, clear_end - 2, y2, false);
    bevel(clear_end + 2, y1, cancel_end - 2, y2, false);
    bevel(cancel_end + 2, y1, x2 + 2, y2, false);
}

int16_t OkClearCancelHelpButtons::click(int16_t x, int16_t y) {
    if (!point_in_rect(*this, x, y)) return 0;
    if (x <= label_end) return 1;
    // Each bound lies 4 pixels before the next word: Clear, Cancel and Help start at 40, 88 and
    // 144, so the splits are 36, 84 and 140. Keep them equal to those in draw().
    ok_end = i16(label_end + 36);
    clear_end = i16(ok_end + 48);
    cancel_end = i16(clear_end + 56);
    changed = 1;
    if (x < ok_end) return BUTTON_OK;
    if (x < clear_end) return BUTTON_CLEAR;
    if (x < cancel_end) return BUTTON_CANCEL;
    return BUTTON_HELP;
}

// ---- ScrollBar ------------------------------------------------------------------------------

ScrollBar::ScrollBar() : Control(nullptr, 1) {
    measure(*this, 8);
}

int16_t scroll_bar_place(ScrollBar& bar, int16_t x, int16_t top, int16_t bottom) {
    bar.x1 = x;
    // The arrows are drawn from x2 on, so the bar takes 8 more pixels to the right, and the value
    // returned is the x where they end.
    bar.x2 = i16(x + 8);
    bar.y1 = top;
    bar.y2 = bottom;
    bar.baselines[0] = i16(top + 14);
    bar.baselines[1] = i16(top + 28);
    bar.baselines[2] = i16(bottom - 14);
    bar.baselines[3] = bottom;
    return i16(bar.x2 + 8);
}

void ScrollBar::draw() {
    const uint16_t up = at_top ? 13 : 15, down = at_bottom ? 13 : 15;
    draw_text(x2, baselines[0], "\x1b", up);
    draw_text(x2, baselines[1], "\x1b", up);
    draw_vline(x2, i16(y1 + 28), i16(y2 - 28), 0xFF1F, 0x5555);
    draw_text(x2, baselines[2], "\x1a", down);
    draw_text(x2, baselines[3], "\x1a", down);
}

int16_t ScrollBar::click(int16_t x, int16_t y) {
    // Only the left limit is tested; a y above the bar counts as page up, one below as page down.
    // For a bar from 0 to 200, y 13 is page up, 20 line up, 172 nothing, 180 line down and 190
    // page down.
    if (x <= x2 - 8) return 0;
    changed = 1;
    if (y < y1 + 14)
        part = SCROLL_PAGE_UP;
    else if (y < y1 + 28)
        part = SCROLL_LINE_UP;
    else if (y <= y2 - 28)
        part = SCROLL_NONE;
    else if (y <= y2 - 14)
        part = SCROLL_LINE_DOWN;
    else
        part = SCROLL_PAGE_DOWN;
    return 1;
}

// ---- IconButton -----------------------------------------------------------------------------

void icon_draw(IconButton& icon) {
    fill_rect(icon.x1, icon.y1, icon.x2, icon.y2, 2);
    const char glyphs[3] = {static_cast<char>(icon.glyph), static_cast<char>(icon.glyph + 1), 0};
    draw_text(icon.x1, i16(icon.y2 - 1), glyphs, icon.colour);
    bevel(icon.x1, icon.y1, icon.x2, icon.y2, false);
    bevel(icon.x1 + 1, icon.y1 + 1, icon.x2 - 1, icon.y2 - 1, false);
    // Arms icon_hit, which ignores an icon until it has been drawn.
    icon.drawn = 1;
}

int16_t icon_hit(const IconButton& icon, int16_t x, int16_t y) {
    // 0 means no hit, so an icon needs an id other than 0.
    return icon.drawn && icon.x1 < x && x < icon.x2 && icon.y1 < y && y < icon.y2 ? icon.id : 0;
}

void icon_set_colour(IconButton& icon, uint8_t colour) {
    icon.colour = colour;
}
