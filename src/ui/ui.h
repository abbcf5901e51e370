// The UI toolkit: windows, menus and their controls, text viewers over the indexed text
// files, the routing and dispatch of the one input event, and the screen save areas.
#pragma once

#include <cstdint>
#include <cstdio>

#include "input/keys.h"
#include "texts/texts.h"

// Codes a button row's click returns; the bits above 0x07 are the menu's actions.
constexpr int16_t BUTTON_OK = 0x52;     // close, apply
constexpr int16_t BUTTON_CLEAR = 0x2B;  // reload, forget
constexpr int16_t BUTTON_CANCEL = 0x6C; // close, reload, forget
constexpr int16_t BUTTON_HELP = 5;
constexpr int16_t BUTTON_ACT_FORGET = 0x08;
constexpr int16_t BUTTON_ACT_APPLY = 0x10;
constexpr int16_t BUTTON_ACT_RELOAD = 0x20;
constexpr int16_t BUTTON_ACT_CLOSE = 0x40;

// Control states.
constexpr int16_t STATE_DISABLED = 0;
constexpr int16_t STATE_IDLE = 2;
constexpr int16_t STATE_ACTIVE = 3;

// ---- Screen items and controls ---------------------------------------------------------
// Coordinates are screen pixels. Controls are built with new (std::nothrow) and measured at
// x 0; menu_add moves them into place and ignores a null control. Their window deletes them.

struct ScreenItem {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 15;
    const char* label = nullptr; // label of a control, title of a window
    int16_t style = 0;           // frame style word; controls take their window's
    int16_t label_end = 0;       // x where a control's label ends and its value begins
    ScreenItem* next = nullptr;  // next item of the list this item is in

    ScreenItem() = default;
    ScreenItem(const char* label_text, int16_t style_word) : label(label_text), style(style_word) {}
};

// x2 and label_end = 8 * strlen(label) + 8 (0 without a label); next = next.
void item_set_next(ScreenItem& item, ScreenItem* next);
// Strictly inside the item's rectangle.
bool point_in_rect(const ScreenItem& item, int16_t x, int16_t y);

class Control : public ScreenItem {
  public:
    int16_t state = STATE_IDLE;
    int16_t changed = 0; // touched since the last apply or reload
    int16_t id = 0;      // the control's number in its menu and help topic offset

    Control(const char* label_text, int16_t control_id);
    Control* next_control() const { return static_cast<Control*>(next); }

    virtual void apply() {}                      // 0: working value to the variable
    virtual void reload() {}                     // 1: working value from the variable
    virtual void draw();                         // 2: the label in its state's colour
    virtual int16_t click(int16_t x, int16_t y); // 3: the standard click
    virtual void press(int16_t) {}               // 4: a press at column x
    virtual int16_t key(int16_t) { return 0; }   // 5: nonzero when the key was used
    virtual ~Control() = default;

  protected:
    int16_t baseline() const { return static_cast<int16_t>(y2 - 2); }
};

void control_deactivate(Control& control); // idle unless disabled
void control_grey_out(Control& control);   // disabled

class BoundControl : public Control {
  public:
    int16_t* var;  // the menu subject's variable
    int16_t value; // working value
    int16_t live;  // nonzero: every change is written to *var at once

    BoundControl(const char* label_text, int16_t control_id, int16_t* variable, int16_t is_live);
    void apply() override;
    void reload() override;

  protected:
    void set_value(int16_t v); // value, and *var when live
};

// Two words, the one for 0 first ("No\0Yes\0"); width is the room for both in characters.
class YesNoField : public BoundControl {
  public:
    int16_t divider = 0;
    const char* texts;

    YesNoField(const char* label_text, int16_t control_id, int16_t* variable, const char* word_pair,
               int16_t width, int16_t is_live);
    void draw() override;
    void press(int16_t x) override;

  private:
    void draw_value_part();
};

// Cycles through count values; texts holds count entries of width + 1 bytes.
class ChoiceField : public BoundControl {
  public:
    const int16_t* values;
    const char* texts;
    int16_t index = 0;
    int16_t count;
    int16_t width;
    int16_t left_end = 0, right_start = 0;

    ChoiceField(const char* label_text, int16_t control_id, int16_t* variable,
                const int16_t* value_list, const char* text_table, int16_t value_count,
                int16_t text_width, int16_t is_live);
    void reload() override;
    void draw() override;
    void press(int16_t x) override;
    int16_t key(int16_t code) override;

  private:
    void find_index();
    void step(int16_t by);
    void draw_value_part();
};

// A row of count cells; colours[i] for cell i = 1..count (entry 0 unused); value 0 = Off.
// Cell styles: 0 filled box, 1 line sample glyphs, 2 cross, 3 line, 4 two map symbols.
class SwatchField : public BoundControl {
  public:
    const int16_t* colours;
    int16_t count;
    int16_t cell_width; // pixels
    int16_t background;
    int16_t cell_style;
    int16_t has_off;

    SwatchField(const char* label_text, int16_t control_id, int16_t* variable,
                const int16_t* cell_colours, int16_t cell_count, int16_t cell_chars,
                int16_t style_of_cells, int16_t background_colour, int16_t off_cell,
                int16_t is_live);
    void draw() override;
    void press(int16_t x) override;

  private:
    int16_t cells_start() const { return static_cast<int16_t>(label_end + 8); }
    int16_t cells_end() const { return static_cast<int16_t>(cells_start() + count * cell_width); }
    void draw_cell(int16_t i);
};

// Swatch style 4 draws the 8x8 bitmaps of two map symbols; the owner of the symbol table
// hands them over (8 rows, bit 7 leftmost, or null).
void swatch_set_symbol_rows(const uint8_t* (*rows_of_symbol)(int16_t code));

// Character classes of text entry.
constexpr uint8_t CHAR_BLANK = 0x01;
constexpr uint8_t CHAR_NUMBER = 0x02; // digits, + and -
constexpr uint8_t CHAR_DOT = 0x04;
constexpr uint8_t CHAR_DIGIT = 0x08; // digits and +
constexpr uint8_t CHAR_LETTER = 0x10;
constexpr uint8_t CHAR_NS = 0x20;   // N and S: latitude fields
constexpr uint8_t CHAR_EW = 0x40;   // E and W: longitude fields
constexpr uint8_t CHAR_TIME = 0x80; // the colon and A, M, P
// 1 when 32 <= key <= 126 and its class meets char_class (or char_class is 0).
int16_t char_allowed(int16_t key, uint8_t char_class);

// The one edit buffer of all number and text fields: typed characters and a "_" cursor.
constexpr int EDIT_BUFFER_SIZE = 34;
extern char g_edit_buffer[EDIT_BUFFER_SIZE];

class NumberField : public BoundControl {
  public:
    int16_t max_chars; // at most 32
    int16_t edit_len = 0;
    uint8_t char_class;
    char suffix[4] = {0, 0, 0, 0};

    NumberField(const char* label_text, int16_t control_id, int16_t* variable,
                int16_t maximum_chars, uint8_t class_bits);
    void draw() override;
    void press(int16_t x) override;
    int16_t key(int16_t code) override;
    virtual void draw_value();            // 6
    virtual void parse(const char* text); // 7

  protected:
    void draw_box();
};

// Copies at most 2 characters of text and a NUL into suffix ("^" reads as a degree sign).
void number_field_set_suffix(NumberField& field, const char* text);

// Edits buffer; apply and reload copy it to and from bound (when set). Both hold at least
// max_chars + 1 bytes.
class TextField : public NumberField {
  public:
    char* buffer;
    char* bound;

    TextField(const char* label_text, int16_t control_id, char* text_buffer, char* bound_text,
              int16_t maximum_chars, uint8_t class_bits);
    void apply() override;
    void reload() override;
    void draw_value() override;
    void parse(const char* text) override;

  private:
    int16_t word_ = 0; // stands in for the bound variable
};

class DisplayField : public Control {
  public:
    int16_t width;
    const char* text;

    DisplayField(const char* label_text, int16_t control_id, const char* shown, int16_t chars);
    void draw() override;
};

// Redraws only the text part, after the text changed while the menu is open.
void display_field_refresh(DisplayField& field);

class FramedDisplayField : public DisplayField {
  public:
    FramedDisplayField(const char* label_text, int16_t control_id, const char* shown,
                       int16_t chars);
    void draw() override;
};

// Writes its id into *var when pressed (at once when live); drawn pressed while *var = id.
class SelectButton : public BoundControl {
  public:
    SelectButton(const char* label_text, int16_t control_id, int16_t* variable, int16_t is_live);
    void draw() override;
    void press(int16_t x) override;
};

class OkHelpButtons : public Control {
  public:
    int16_t ok_end = 0;
    OkHelpButtons();
    void draw() override;
    int16_t click(int16_t x, int16_t y) override;
};

class OkClearCancelHelpButtons : public Control {
  public:
    int16_t ok_end = 0, clear_end = 0, cancel_end = 0;
    OkClearCancelHelpButtons();
    void draw() override;
    int16_t click(int16_t x, int16_t y) override;
};

// Scroll parts a click reports.
constexpr int16_t SCROLL_NONE = 0;
constexpr int16_t SCROLL_PAGE_UP = 1;
constexpr int16_t SCROLL_LINE_UP = 2;
constexpr int16_t SCROLL_LINE_DOWN = 3;
constexpr int16_t SCROLL_PAGE_DOWN = 4;

class ScrollBar : public Control {
  public:
    int16_t part = SCROLL_NONE;
    int16_t at_top = 1;
    int16_t at_bottom = 0;
    int16_t baselines[4] = {0, 0, 0, 0}; // two up cells, two down cells

    ScrollBar();
    void draw() override;
    int16_t click(int16_t x, int16_t y) override;
};

// Places the bar at column x from top to bottom; returns its right edge + 8.
int16_t scroll_bar_place(ScrollBar& bar, int16_t x, int16_t top, int16_t bottom);

// A 16x16 icon of two glyphs (glyph, glyph + 1): the arrow icons and the information icon.
struct IconButton {
    int16_t x1, y1, x2, y2;
    uint8_t glyph;
    uint8_t colour;
    int16_t drawn = 0;
    int16_t id;
    IconButton* next = nullptr;

    IconButton(int16_t x, int16_t y, uint8_t glyph_code, uint8_t colour_index, int16_t icon_id)
        : x1(x), y1(y), x2(static_cast<int16_t>(x + 15)), y2(static_cast<int16_t>(y + 15)),
          glyph(glyph_code), colour(colour_index), id(icon_id) {}
};

void icon_draw(IconButton& icon);
// id when the icon was drawn and (x, y) lies strictly inside, else 0.
int16_t icon_hit(const IconButton& icon, int16_t x, int16_t y);
void icon_set_colour(IconButton& icon, uint8_t colour);

// ---- Windows -------------------------------------------------------------------------------

// Closing classes.
constexpr int16_t LEVEL_CLICK_AWAY = 1; // closes on a click elsewhere
constexpr int16_t LEVEL_STAYS = 2;      // closes explicitly or with its owner
constexpr int16_t LEVEL_QUIZ = 3;       // the globe keeps receiving clicks
constexpr int16_t LEVEL_PERMANENT = 4;

class Window : public ScreenItem {
  public:
    int16_t client_left = 0, client_top = 0, client_right = 0, client_bottom = 0;
    int16_t title_x = 0, title_top = 0;
    int16_t title_baseline = 0; // 0: no title bar
    Control* children = nullptr;
    Window* companion = nullptr; // closed with this window; shows its context help
    void (*on_open)() = nullptr;
    int16_t is_open = 0;
    int16_t save_slot = 0; // 1 or 2: the save area under the window
    int16_t level = 0;

    Window* next_window() const { return static_cast<Window*>(next); }

    virtual int16_t is_horizontal() { return 0; }         // 0
    virtual void set_topic(int32_t) {}                    // 1
    virtual void set_topic_index(int16_t) {}              // 2
    virtual void load_topic() {}                          // 3
    virtual int16_t key(int16_t) { return 0; }            // 4
    virtual void click_outside() {}                       // 5
    virtual int16_t menu_id() { return 0; }               // 6
    virtual void draw_title(const char* text);            // 7
    virtual void draw_contents() {}                       // 8
    virtual void open();                                  // 9
    virtual void close();                                 // 10
    virtual int16_t click(int16_t, int16_t) { return 0; } // 11
    virtual void before_open();                           // 12
    virtual void destroy_children() {}                    // 13
    virtual ~Window() = default;
};

// A title pointer that is not null (even to an empty text) gives the window a title bar.
void window_init(Window& window, const char* title, int16_t x, int16_t y, int16_t style,
                 int16_t level, int16_t save_slot);
// item_set_next, then a titled window's width from its title.
void window_link(Window& window, Window* next);
void window_grow_width(Window& window, int16_t right);
void window_set_bottom(Window& window, int16_t bottom);
void window_grow(Window& window, int16_t dx, int16_t dy);
void window_set_companion(Window& window, Window* companion);
// Closes the window when its level is below n.
void window_close_below(Window& window, int16_t n);
// Open and below level 4.
bool window_accepts_keys(const Window& window);
// Fills the interior below the title.
void window_fill_client(Window& window);

class Menu : public Window {
  public:
    int16_t next_y = 0, next_x = 0;
    int16_t horizontal = 0;    // the menu bar: controls left to right
    int16_t hit = 0;           // id of the control hit by the last click or key
    int16_t base_id = 0;       // 100 x the menu number; also its help topic
    uint16_t changed_mask = 0; // bit n: the control with id n was hit since opening
    void (*on_change)(uint16_t mask) = nullptr;

    int16_t is_horizontal() override { return horizontal; }
    int16_t key(int16_t code) override;
    void click_outside() override { hit = 0; }
    int16_t menu_id() override { return base_id; }
    void draw_contents() override;
    int16_t click(int16_t x, int16_t y) override;
    void before_open() override;
    void destroy_children() override;
};

void menu_init(Menu& menu, const char* title, int16_t x, int16_t y, int16_t style, int16_t number,
               int16_t horizontal, int16_t level, int16_t save_slot);
// Places the control below (or right of) the last one and puts it first in the list.
void menu_add(Menu& menu, Control* control);
void menu_set_on_open(Menu& menu, void (*function)());
void menu_set_on_change(Menu& menu, void (*function)(uint16_t mask));

// Fixed lines of text (the bottom panel).
class LinePanel : public Window {
  public:
    int16_t line_count = 0;
    int16_t columns = 0;
    const char* const* lines = nullptr;

    void draw_contents() override;
};

void line_panel_init(LinePanel& panel, int16_t x, int16_t y, int16_t style, int16_t level,
                     int16_t save_slot, const char* const* lines, int16_t line_count,
                     int16_t columns);

// One topic of an indexed text file, rows lines at a time, with a scroll bar.
class TextViewer : public Window {
  public:
    IndexedTextFile* file = nullptr;
    int16_t topic = -1;
    int16_t loaded_topic = -1;
    int16_t first_line = 0, last_line = 0;
    int16_t rows = 0;
    int16_t page_step = 0;
    int16_t topic_lines = 0;
    int16_t columns = 0;
    int16_t needs_redraw = 0;
    ScrollBar* scroll_bar = nullptr;

    void set_topic(int32_t key) override;
    void set_topic_index(int16_t i) override;
    void load_topic() override;
    int16_t key(int16_t code) override;
    void draw_contents() override;
    void close() override;
    int16_t click(int16_t x, int16_t y) override;
    void destroy_children() override;

    void scroll_to_top();
    void scroll_up(int16_t n);
    void scroll_down(int16_t n);
    void scroll_to_bottom();

  private:
    int16_t& at_top();
    int16_t& at_bottom();
    int16_t no_bar_top_ = 1, no_bar_bottom_ = 0; // the flags while there is no scroll bar
};

void text_viewer_init(TextViewer& viewer, int16_t x, int16_t y, int16_t style,
                      IndexedTextFile* file, int16_t rows, int16_t page_step, int16_t columns,
                      int16_t level, int16_t save_slot);
void text_viewer_attach_scroll_bar(TextViewer& viewer, ScrollBar* bar);

// ---- Event routing and dispatch -----------------------------------------------------------

// The one input event: filled by the main loop, routed by ui_dispatch, read back after it.
// UiEvent::mode: what is open, and so who takes the input.
enum : int16_t {
    UI_MODE_NONE = 0,  // no pop-up: the globe side has the input
    UI_MODE_QUIZ = 1,  // a level-3 pop-up, which the globe side's use of an event ends
    UI_MODE_POPUP = 2, // another pop-up is open
};

struct UiEvent {
    int16_t mode = UI_MODE_NONE;
    int16_t kind = 0; // 0 none or used, 1 click, 2 time-out, 3 key
    int16_t code = 0; // the poll result
    int16_t x = 0, y = 0;
    int16_t prev_mode = UI_MODE_NONE;
};

constexpr int16_t EVENT_NONE = 0;
constexpr int16_t EVENT_CLICK = 1;
constexpr int16_t EVENT_TIMEOUT = 2;
constexpr int16_t EVENT_KEY = 3;

// kind from a poll result: the result itself below 3 (taken as unsigned), else a key.
void ui_event_fill(UiEvent& event, int16_t poll_result, int16_t x, int16_t y);

// The menu bar's title buttons write a menu's base_id into *selection.
struct MenuSelector {
    Window* menus = nullptr; // the first pull-down menu; the list goes on through next
    int16_t* selection = nullptr;
};
void menu_selector_init(MenuSelector& selector, Window* menus, int16_t* selection);
void menu_selector_apply(MenuSelector& selector);

int16_t window_click(Window& window, int16_t x, int16_t y);
int16_t window_route_click(Window* list, int16_t x, int16_t y);
int16_t window_route_key(Window* list, int16_t code);
void window_close_all(Window* list);
int16_t window_top_popup_level(Window* list);
void window_destroy_all(Window* list);

// What the screen's builder hands to the dispatcher.
struct UiScreen {
    Window* windows = nullptr; // the screen's window list, in routing order
    Window* popups = nullptr;  // its tail from the first pull-down menu
    Menu* menu_bar = nullptr;
    Window* info_viewer = nullptr;
    Window* help_menu = nullptr;
    MenuSelector* selector = nullptr;
    void (*help_viewer_follow)() = nullptr;
};
extern UiScreen g_ui_screen;

// The Find, Quiz and Distance menus see every event's code after the windows; a hook
// returns nonzero when it used the event.
enum : int16_t { UI_HOOK_FIND = 0, UI_HOOK_QUIZ = 1, UI_HOOK_DISTANCE = 2, UI_HOOK_COUNT = 3 };
using UiDispatchHook = int16_t (*)(int16_t code);
void ui_set_dispatch_hook(int16_t which, UiDispatchHook hook);

// Offers the event to the windows and the hooks; kind is 0 afterwards when it was used.
void ui_dispatch(UiEvent& event);
// Closes what must close after the mode fell to 0, and frees the saved pictures.
void ui_after_dispatch(UiEvent& event);
// The globe side used the event (an icon click, a navigation key): ends a level-3 hold.
void ui_event_used(UiEvent& event);

// ---- Screen save areas ---------------------------------------------------------------------
// The picture under the pop-ups, in whole 16-pixel columns, two planes a heap block.

struct SavedArea {
    int16_t saved;
    int16_t words_per_plane;
    uint8_t* planes01;
    uint8_t* planes23;
    int16_t left, top, right, bottom;
};

// Area 1 under the pull-down menus (x 0..271, y 63..310), area 2 under the menu help box
// (x 0..375, y 311..428).
extern SavedArea g_saved_area_1;
extern SavedArea g_saved_area_2;
SavedArea* saved_area_of_slot(int16_t slot); // null for a slot other than 1 or 2

void saved_area_init(SavedArea& area, int16_t left, int16_t top, int16_t right, int16_t bottom);
// Keeps the first picture while one is saved; no memory: a warning (sites 624, 625).
void saved_area_save(SavedArea& area);
void saved_area_restore(SavedArea& area);
void saved_area_free(SavedArea& area);
