// The screen's windows: construction with their fixed places and styles, the window list in
// routing order, the viewers' scroll bars, and the dispatcher's view of the screen.
#include "menus/menus.h"

#include <new>

#include "features/features.h"

namespace {

// Frame style words: scheme in the low bits, interior texture in the high byte.
constexpr int16_t STYLE_BAR = 258;
constexpr int16_t STYLE_INFO = 1285;
constexpr int16_t STYLE_HELP = 516;

constexpr int16_t PULLDOWN_TOP = 64;
constexpr int16_t COLOR_MENU_TOP = 62;

// The panel shows one line: the feature line the identification composes.
const char* g_panel_lines[1] = {g_output_lines.feature_line};

struct PulldownLayout {
    Menu* menu;
    const char* title;
    int16_t number;
    int16_t top;
    int16_t level;
    int16_t save_slot;
};

// In routing order: the pop-up list from Help to Quiz.
const PulldownLayout PULLDOWNS[PULLDOWN_COUNT] = {
    {&g_help_menu, "Help", MENU_HELP, PULLDOWN_TOP, LEVEL_CLICK_AWAY, 0},
    {&g_save_menu, "Save/Quit", MENU_SAVE_QUIT, PULLDOWN_TOP, LEVEL_CLICK_AWAY, 1},
    {&g_move_menu, "Move", MENU_MOVE, PULLDOWN_TOP, LEVEL_CLICK_AWAY, 1},
    {&g_view_menu, "View", MENU_VIEW, PULLDOWN_TOP, LEVEL_CLICK_AWAY, 1},
    {&g_find_menu, "Find", MENU_FIND, PULLDOWN_TOP, LEVEL_CLICK_AWAY, 1},
    {&g_distance_menu, "Distance", MENU_DISTANCE, PULLDOWN_TOP, LEVEL_CLICK_AWAY, 1},
    {&g_style_menu, "Style", MENU_STYLE, PULLDOWN_TOP, LEVEL_CLICK_AWAY, 1},
    {&g_color_menu, "Color", MENU_COLOR, COLOR_MENU_TOP, LEVEL_CLICK_AWAY, 1},
    {&g_date_menu, "Date", MENU_DATE, PULLDOWN_TOP, LEVEL_CLICK_AWAY, 1},
    {&g_time_menu, "Time", MENU_TIME, PULLDOWN_TOP, LEVEL_CLICK_AWAY, 1},
    {&g_quiz_menu, "Quiz", MENU_QUIZ, PULLDOWN_TOP, LEVEL_QUIZ, 1},
};

void viewer_add_scroll_bar(TextViewer& viewer) {
    // A failed allocation leaves the viewer without a bar; it still pages with its keys.
    text_viewer_attach_scroll_bar(viewer, new (std::nothrow) ScrollBar());
}

} // namespace

LinePanel g_bottom_panel;
TextViewer g_info_viewer;
TextViewer g_help_viewer;
TextViewer g_menu_help_box;
Menu g_menu_bar;
Menu g_help_menu, g_save_menu, g_move_menu, g_view_menu, g_find_menu, g_distance_menu, g_style_menu,
    g_color_menu, g_date_menu, g_time_menu, g_quiz_menu;

int16_t g_menu_selection = -1;
MenuSelector g_menu_selector;

Menu* pulldown_menu(int16_t number) {
    for (const PulldownLayout& p : PULLDOWNS)
        if (p.number == number) return p.menu;
    return nullptr;
}

void screen_build() {
    // The windows with the values they are constructed with.
    line_panel_init(g_bottom_panel, 0, 446, STYLE_BAR, LEVEL_PERMANENT, 0, g_panel_lines, 1, 72);
    text_viewer_init(g_info_viewer, 0, 274, STYLE_INFO, &g_info_file, 11, 8, 74, LEVEL_CLICK_AWAY,
                     0);
    text_viewer_init(g_help_viewer, 0, 274, STYLE_HELP, &g_help_file, 11, 8, 74, LEVEL_STAYS, 0);
    text_viewer_init(g_menu_help_box, 0, 314, STYLE_HELP, &g_help_file, 7, 5, 40, LEVEL_STAYS, 2);
    menu_init(g_menu_bar, g_output_lines.status_line, 0, 0, STYLE_BAR, 1, 1, LEVEL_PERMANENT, 0);
    for (const PulldownLayout& p : PULLDOWNS)
        menu_init(*p.menu, p.title, 0, p.top, STYLE_BAR, p.number, 0, p.level, p.save_slot);

    // 1. The pop-up list, linked from Quiz backwards; the bar's next is the Help menu.
    Window* next = nullptr;
    for (int i = PULLDOWN_COUNT - 1; i >= 0; --i) {
        window_link(*PULLDOWNS[i].menu, next);
        next = PULLDOWNS[i].menu;
    }
    window_link(g_menu_bar, &g_help_menu);
    // 2. The bar reaches x 640 whatever the length of its title.
    window_grow(g_menu_bar, 624, 0);
    // 3. The three viewers in front of the bar, each with its scroll bar.
    window_link(g_menu_help_box, &g_menu_bar);
    window_link(g_help_viewer, &g_menu_help_box);
    window_link(g_info_viewer, &g_help_viewer);
    viewer_add_scroll_bar(g_menu_help_box);
    viewer_add_scroll_bar(g_help_viewer);
    viewer_add_scroll_bar(g_info_viewer);
    // 4. The bottom panel heads the list: one line of 72 columns, then the full width.
    window_link(g_bottom_panel, &g_info_viewer);
    window_grow(g_bottom_panel, 8 * 72 + 16, 15 * 1);
    g_bottom_panel.on_open = feature_line_refresh;
    window_grow(g_bottom_panel, 624, 0);

    menu_selector_init(g_menu_selector, &g_help_menu, &g_menu_selection);
    g_ui_screen.windows = &g_bottom_panel;
    g_ui_screen.popups = &g_help_menu;
    g_ui_screen.menu_bar = &g_menu_bar;
    g_ui_screen.info_viewer = &g_info_viewer;
    g_ui_screen.help_menu = &g_help_menu;
    g_ui_screen.selector = &g_menu_selector;
    g_ui_screen.help_viewer_follow = help_viewer_follow;
}

void menu_bar_add_titles() {
    // One live button per pull-down, in pop-up list order, writing the menu's base_id.
    for (const PulldownLayout& p : PULLDOWNS) {
        auto* button = new (std::nothrow)
            SelectButton(p.title, static_cast<int16_t>(100 * p.number), &g_menu_selection, 1);
        menu_add(g_menu_bar, button);
    }
}
