// The screen of belvu: its sixteen windows in routing order (bottom panel, the three text
// viewers, the menu bar and the eleven pull-down menus), the menu bar's title buttons, the
// help and information files behind the viewers, and the information, busy and arrow icons.
//
// Start-up order: text_files_open, screen_build, arrow_icons_link, menus_fill. The main loop
// then opens the bar and the panel and hands every event to ui_dispatch (g_ui_screen).
#pragma once

#include <cstdint>

#include "ui/ui.h"

// ---- The windows ---------------------------------------------------------------------------
// Static objects for the whole run; screen_build constructs, links and sizes them.

extern LinePanel g_bottom_panel;   // the feature line, 0,446 .. 640,477
extern TextViewer g_info_viewer;   // belvu.inf, 0,274 .. 640,444, level 1
extern TextViewer g_help_viewer;   // belvu.hlp, same place, level 2
extern TextViewer g_menu_help_box; // belvu.hlp, 0,314 .. 368,428, save area 2
extern Menu g_menu_bar;            // horizontal; its title is the status line

// Menu numbers; base_id = 100 x number is also the menu's help topic.
enum : int16_t {
    MENU_HELP = 1,
    MENU_SAVE_QUIT = 2,
    MENU_MOVE = 3,
    MENU_VIEW = 4,
    MENU_FIND = 5,
    MENU_DISTANCE = 6,
    MENU_STYLE = 7,
    MENU_COLOR = 8,
    MENU_DATE = 9,
    MENU_TIME = 10,
    MENU_QUIZ = 11,
};
constexpr int PULLDOWN_COUNT = 11;

extern Menu g_help_menu, g_save_menu, g_move_menu, g_view_menu, g_find_menu, g_distance_menu,
    g_style_menu, g_color_menu, g_date_menu, g_time_menu, g_quiz_menu;
// The pull-down menu of a menu number (1..11), null for any other.
Menu* pulldown_menu(int16_t number);

// What the title buttons write: the base_id of the chosen menu, -1 when none is pending.
extern int16_t g_menu_selection;
extern MenuSelector g_menu_selector;

// ---- Text files ----------------------------------------------------------------------------

extern IndexedTextFile g_help_file; // belvu.hlp: a missing file is a warning
extern IndexedTextFile g_info_file; // belvu.inf: a missing file is silent
// 1 when belvu.inf was opened: only then do the information viewer and icon work.
extern int16_t g_info_file_present;

// Opens belvu.hlp and belvu.inf from the current folder; hands the information file to the
// identification when it opened.
void text_files_open();
void text_files_close();

// ---- Composition ---------------------------------------------------------------------------

// Constructs the windows with their table values, links the window list (panel, viewers,
// bar, then the pull-downs Help .. Quiz), gives each viewer its scroll bar, sizes the bar and
// the panel, and fills g_ui_screen for the dispatcher.
void screen_build();
// Installs the arrow icon painter into the camera.
void arrow_icons_link();
// The bar's eleven title buttons (x 16..624), each pull-down's controls with its button row,
// and the companions (the menu help box; the help viewer for the Help menu).
void menus_fill();
// Adds the eleven title buttons alone (menus_fill does this first).
void menu_bar_add_titles();

// ---- Viewers and icons ---------------------------------------------------------------------

// While the Help menu is open: opens the help viewer on topic 100 unless it is open.
void help_viewer_follow();
// Opens the information viewer on the identified feature's topic; 1 when it opened, 0 when
// there is no topic, no information file, or the viewer is already open.
int16_t info_viewer_request();
// Draws the information icon (32, 429) when the file is present and arrows are shown:
// colour 2 without a topic, 3 for a topic found under the parent's name, else 15.
void info_icon_draw();
// 1 (and EV_INFO raised) when a click no window used lands on the drawn information icon.
int16_t info_icon_click(int16_t x, int16_t y);
// The busy icon (312, 429), drawn at the start of every globe redraw.
void busy_icon_draw();

extern IconButton g_info_icon;
extern IconButton g_busy_icon;
