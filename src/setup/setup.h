// The setup program: the second program of the system, beside belvu. It installs the
// product, edits the time settings belvu reads at start-up and sets the PC's clock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/ui.h"

// The version of setup, printed by --version, and the version line of its message line.
extern const char SETUP_VERSION[];
extern const char SETUP_VERSION_LINE[];

// ---- The program -------------------------------------------------------------------------

// The program's own main: start-up, the loop, shut-down, the closing text and the error-log
// entries. Returns the number of error-log records (0 after a clean run).
int setup_main();
// Display, help texts and the menus.
void setup_start();
// Runs passes until the quit flag is raised or the error log holds an error.
void setup_loop();
// Shows the next error-log entry not yet shown on the message line.
void message_from_log();
// The closing text: the banner, the line that says how to start the demonstration.
void setup_closing_text_print();

// setup's flag word is the shared event word; these are the bits it uses.
constexpr uint16_t SETUP_EV_MESSAGE = 0x0001; // redraw the message line
constexpr uint16_t SETUP_EV_STATUS = 0x0002;  // rebuild the True Time line
constexpr uint16_t SETUP_EV_QUIT = 0x0200;
constexpr uint16_t SETUP_EV_BUZZ = 0x0400; // the error signal

// ---- The screen ---------------------------------------------------------------------------

constexpr size_t SETUP_LINE_SIZE = 81;
// The message line (bottom panel) and the status line (the menu bar's title).
extern char g_message_line[SETUP_LINE_SIZE];
extern char g_status_line[SETUP_LINE_SIZE];

// Puts text on the message line and asks for its redraw; with error, the buzz too.
void message_set(const char* text, bool error);
void message_clear();

// Menu numbers; base_id = 100 x number is also the menu's help topic.
enum : int16_t {
    SETUP_MENU_HELP = 1,
    SETUP_MENU_DATETIME = 2,
    SETUP_MENU_SETTINGS = 3,
    SETUP_MENU_INSTALL = 4,
    SETUP_MENU_QUIT = 5,
};
constexpr int SETUP_PULLDOWN_COUNT = 5;

extern LinePanel g_setup_message_panel;
extern TextViewer g_setup_help_viewer;
extern TextViewer g_setup_menu_help_box;
extern Menu g_setup_menu_bar;
extern Menu g_setup_help_menu, g_setup_datetime_menu, g_setup_settings_menu, g_setup_install_menu,
    g_setup_quit_menu;
extern IndexedTextFile g_setup_help_file;

// Builds, links and sizes the windows and fills g_ui_screen; then fills the menus.
void setup_screen_build();
void setup_menus_fill();
// The work area (rows 62..446) in the background pattern; then also the "start0" picture.
void setup_pattern_fill();
void setup_background_draw();
// The "start0" picture, with the menu bar and the message line drawn again over it.
void setup_picture_show();
// The busy symbol at the bottom centre of the work area, and its removal.
void setup_busy_show();
void setup_busy_hide();

// ---- The settings editor ---------------------------------------------------------------------

// "%c%d:%02d", '+' for minutes >= 0; text holds at least 8 bytes.
void format_utc_offset(int16_t minutes, char* text, size_t size);
// A leading hour (a sign allowed; 24 or more either way counts as 0), then ":minutes";
// the minutes go the way of the text's sign, -0:30 included. The minutes are not limited.
int16_t parse_utc_offset(const char* text);

void settings_menu_fill();
void settings_menu_open();
// Field 4 shows the chosen zone's standard offset (the zone field has just changed).
void settings_menu_zone_changed();
void settings_menu_accept(uint16_t changed);
// Called after every event: when the "Time Zone" field is current and its value moved,
// settings_menu_zone_changed.
void settings_menu_follow_zone();

// ---- The system clock -----------------------------------------------------------------------

void datetime_menu_fill();
void datetime_menu_open();
void datetime_menu_accept(uint16_t changed);
// Writes the local date record (g_zone_state.local_date) to DOS, the real-time clock and the
// tick count. 1 on success, 0 when DOS refused the time.
int16_t set_system_clock();
// The clock image set_system_clock writes, from a local date.
struct ClockImage {
    uint8_t seconds, minutes, hours, day, month /* 1..12 */, year /* in the century */, century,
        valid, daylight;
    int32_t ticks;
};
ClockImage clock_image_from(const struct CalendarDate& local);
// A value 0..99 in packed BCD.
uint8_t to_packed_bcd(int16_t v);
// The status line: "True Time %s%s     %s" for the home zone under the summer rule.
void true_time_line_build(int16_t rule);

// ---- The installer's part of setup ------------------------------------------------------------

// Fills the "Start Installing" menu.
void install_menu_fill();
// Every key goes here first; nonzero when the installer used it.
int16_t install_key(int16_t key);
// Opening the settings or date/time menu: the installer no longer waits for a diskette.
void install_stop_waiting();
