// The screen of setup: the message line at the bottom, the help viewer and the menu help box
// over setup.hlp, the menu bar whose title is the True Time line, and the five pull-down
// menus; the background of the work area and the busy symbol.
#include "setup/setup.h"

#include <cstdio>
#include <new>

#include "core/core.h"
#include "display/display.h"

namespace {

// Frame style words, as belvu's windows have them.
constexpr int16_t STYLE_BAR = 258;
constexpr int16_t STYLE_HELP = 516;
constexpr int16_t PULLDOWN_TOP = 64;

// The work area between the menu bar and the message line.
constexpr int16_t WORK_TOP = 62;
constexpr int16_t WORK_BOTTOM = 446;
// Small dots in dark blue on black, the desk the picture lies on.
constexpr uint16_t BACKGROUND_WORD = 0x0201;
constexpr const char* BACKGROUND_PICTURE = "start0";

constexpr uint8_t BUSY_GLYPH = 16;
constexpr int16_t BUSY_X = 312, BUSY_Y = 429;

const char* g_message_lines[1] = {g_message_line};

struct PulldownLayout {
    Menu* menu;
    const char* title;
    int16_t number;
    int16_t save_slot;
};

// Left to right on the bar, and in routing order. Help saves nothing: the work area is
// drawn again when the last pop-up closes.
const PulldownLayout PULLDOWNS[SETUP_PULLDOWN_COUNT] = {
    {&g_setup_help_menu, "Help", SETUP_MENU_HELP, 0},
    {&g_setup_datetime_menu, "System Date/Time", SETUP_MENU_DATETIME, 1},
    {&g_setup_settings_menu, "Belvu Settings", SETUP_MENU_SETTINGS, 1},
    {&g_setup_install_menu, "Start Installing", SETUP_MENU_INSTALL, 1},
    {&g_setup_quit_menu, "Quit", SETUP_MENU_QUIT, 1},
};

int16_t g_menu_selection = -1;
MenuSelector g_menu_selector;
IconButton g_busy_icon(BUSY_X, BUSY_Y, BUSY_GLYPH, 15, 2);
// The screen under the busy symbol (two 16-pixel words of 16 rows a plane), and whether a
// picture has been drawn over the symbol since it was shown.
constexpr int BUSY_PLANE_BYTES = 2 * 2 * 16;
uint8_t g_busy_under[4][BUSY_PLANE_BYTES];
bool g_busy_saved = false;
bool g_busy_covered = false;

void help_viewer_follow() {
    if (g_setup_help_viewer.is_open) return;
    g_setup_help_viewer.set_topic(100 * SETUP_MENU_HELP);
    g_setup_help_viewer.load_topic();
    g_setup_help_viewer.open();
}

} // namespace

char g_message_line[SETUP_LINE_SIZE] = "";
char g_status_line[SETUP_LINE_SIZE] = "";

LinePanel g_setup_message_panel;
TextViewer g_setup_help_viewer;
TextViewer g_setup_menu_help_box;
Menu g_setup_menu_bar;
Menu g_setup_help_menu, g_setup_datetime_menu, g_setup_settings_menu, g_setup_install_menu,
    g_setup_quit_menu;

void message_set(const char* text, bool error) {
    std::snprintf(g_message_line, sizeof g_message_line, "%s", text);
    event_raise(SETUP_EV_MESSAGE);
    if (error) event_raise(SETUP_EV_BUZZ);
}

void message_clear() {
    g_message_line[0] = 0;
    event_raise(SETUP_EV_MESSAGE);
}

void setup_screen_build() {
    line_panel_init(g_setup_message_panel, 0, 446, STYLE_BAR, LEVEL_PERMANENT, 0, g_message_lines,
                    1, 72);
    text_viewer_init(g_setup_help_viewer, 0, 274, STYLE_HELP, &g_setup_help_file, 11, 8, 74,
                     LEVEL_STAYS, 0);
    text_viewer_init(g_setup_menu_help_box, 0, 314, STYLE_HELP, &g_setup_help_file, 7, 5, 40,
                     LEVEL_STAYS, 2);
    menu_init(g_setup_menu_bar, g_status_line, 0, 0, STYLE_BAR, 1, 1, LEVEL_PERMANENT, 0);
    for (const PulldownLayout& p : PULLDOWNS)
        menu_init(*p.menu, p.title, 0, PULLDOWN_TOP, STYLE_BAR, p.number, 0, LEVEL_CLICK_AWAY,
                  p.save_slot);

    Window* next = nullptr;
    for (int i = SETUP_PULLDOWN_COUNT - 1; i >= 0; --i) {
        window_link(*PULLDOWNS[i].menu, next);
        next = PULLDOWNS[i].menu;
    }
    window_link(g_setup_menu_bar, &g_setup_help_menu);
    window_grow(g_setup_menu_bar, 624, 0);
    window_link(g_setup_menu_help_box, &g_setup_menu_bar);
    window_link(g_setup_help_viewer, &g_setup_menu_help_box);
    // A failed allocation leaves a viewer without its bar; it still pages with its keys.
    text_viewer_attach_scroll_bar(g_setup_menu_help_box, new (std::nothrow) ScrollBar());
    text_viewer_attach_scroll_bar(g_setup_help_viewer, new (std::nothrow) ScrollBar());
    window_link(g_setup_message_panel, &g_setup_help_viewer);
    window_grow(g_setup_message_panel, 8 * 72 + 16, 15);
    window_grow(g_setup_message_panel, 624, 0);

    menu_selector_init(g_menu_selector, &g_setup_help_menu, &g_menu_selection);
    g_ui_screen = UiScreen{};
    g_ui_screen.windows = &g_setup_message_panel;
    g_ui_screen.popups = &g_setup_help_menu;
    g_ui_screen.menu_bar = &g_setup_menu_bar;
    g_ui_screen.help_menu = &g_setup_help_menu;
    g_ui_screen.selector = &g_menu_selector;
    g_ui_screen.help_viewer_follow = help_viewer_follow;
}

void setup_menus_fill() {
    for (const PulldownLayout& p : PULLDOWNS) {
        auto* button = new (std::nothrow)
            SelectButton(p.title, static_cast<int16_t>(100 * p.number), &g_menu_selection, 1);
        menu_add(g_setup_menu_bar, button);
    }
    // Help: the six topics, each shown in the help viewer beside the menu.
    static const char* const HELP_TOPICS[] = {"About Setup",           "Basic Screen Layout",
                                              "Selecting Setup Menus", "Menu Buttons And Fields",
                                              "Setup Error Messages",  "System Requirements"};
    int16_t id = 1;
    for (const char* topic : HELP_TOPICS)
        menu_add(g_setup_help_menu, new (std::nothrow) Control(topic, id++));
    menu_add(g_setup_help_menu, new (std::nothrow) OkHelpButtons());

    datetime_menu_fill();
    settings_menu_fill();
    install_menu_fill();

    // Quit: one question; Ok with "Yes" ends setup.
    static int16_t quit_answer = 0;
    menu_add(g_setup_quit_menu,
             new (std::nothrow) YesNoField("Are You Sure ?", 1, &quit_answer, "No\0Yes\0", 6, 0));
    menu_add(g_setup_quit_menu, new (std::nothrow) OkHelpButtons());
    menu_set_on_open(g_setup_quit_menu, [] { quit_answer = 0; });
    menu_set_on_change(g_setup_quit_menu, [](uint16_t) {
        if (quit_answer) event_raise(SETUP_EV_QUIT);
    });

    for (const PulldownLayout& p : PULLDOWNS) window_set_companion(*p.menu, &g_setup_menu_help_box);
    window_set_companion(g_setup_help_menu, &g_setup_help_viewer);
}

void setup_pattern_fill() {
    for (int16_t y = WORK_TOP; y < WORK_BOTTOM; ++y) {
        fill_row_bytes(0, 639, y, 0);
        draw_pattern_row_bytes(0, 639, y, BACKGROUND_WORD);
    }
}

void setup_picture_show() {
    picture_show(BACKGROUND_PICTURE, false);
    g_busy_covered = true;
    // The picture is a whole screen: the bar and the message line go back over it.
    g_setup_menu_bar.open();
    g_setup_message_panel.open();
}

void setup_background_draw() {
    setup_pattern_fill();
    setup_picture_show();
}

void setup_busy_show() {
    // What lies under the symbol, to put back when nothing has been drawn over it since.
    const uint16_t words = plane_region_set(BUSY_X, BUSY_Y, BUSY_X + 15, BUSY_Y + 15);
    g_busy_saved = words * 2 <= BUSY_PLANE_BYTES;
    if (g_busy_saved)
        for (int16_t plane = 0; plane < 4; ++plane) plane_save(plane, g_busy_under[plane]);
    g_busy_covered = false;
    icon_draw(g_busy_icon);
}

void setup_busy_hide() {
    if (g_busy_saved && !g_busy_covered) {
        plane_region_set(BUSY_X, BUSY_Y, BUSY_X + 15, BUSY_Y + 15);
        for (int16_t plane = 0; plane < 4; ++plane) plane_restore(plane, g_busy_under[plane]);
    }
    g_busy_saved = false;
    g_busy_icon.drawn = 0;
}
