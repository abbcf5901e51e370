// What the files of the menus folder share: the button rows and each pull-down's fill,
// one file a menu (date_menu.cpp, time_menu.cpp, ...).
#pragma once

#include "menus/menus.h"

// Menus with Ok, Clear, Cancel and Help; the button row is always added last, so it heads
// the control list and sees every click first.
void add_ok_clear_cancel_help(Menu& menu);
// Menus with Ok and Help only.
void add_ok_help(Menu& menu);

// Each pull-down's own fields first, then its button row.
void date_menu_fill();
void time_menu_fill();
void color_menu_fill();
void style_menu_fill();
void distance_menu_fill();
void find_menu_fill();
void view_menu_fill();
void move_menu_fill();
void save_menu_fill();
void help_menu_fill();
void quiz_menu_fill();

// ---- Move, Save/Quit, Style, Time, Date and View ------------------------------------------
// The variables the fields are bound to, and each menu's on_open and on_change. A menu works
// on these copies; on_change (with the mask of the fields touched) carries them over.

extern int16_t g_move_lat, g_move_lon; // whole degrees
extern int16_t g_move_alt;             // in the chosen units
extern int16_t g_move_go_to;
void move_menu_on_open();
void move_menu_on_change(uint16_t mask);

constexpr int SAVED_VIEW_SLOTS = 16;
constexpr int SAVED_VIEW_NAME_SIZE = 9; // 8 characters and a NUL
extern int16_t g_start_save_now, g_save_now, g_save_snapshot;
extern int16_t g_restore_now, g_delete_now, g_quit_now;
extern int16_t g_saved_index;                                      // into g_saved_names
extern char g_saved_names[SAVED_VIEW_SLOTS][SAVED_VIEW_NAME_SIZE]; // found at opening
extern char g_save_name[SAVED_VIEW_NAME_SIZE];                     // "unnamed" at start
void save_menu_on_open();
void save_menu_on_change(uint16_t mask);

extern int16_t g_split_at_open;
void style_menu_on_open();
void style_menu_on_change(uint16_t mask);

extern int16_t g_time_reset_now, g_time_speed;
extern int16_t g_time_add_minutes, g_time_add_hours, g_time_add_days;
void time_menu_on_open();
void time_menu_on_change(uint16_t mask);

constexpr int DATE_TIME_TEXT_SIZE = 10; // 9 characters and a NUL
extern int16_t g_date_reset_now, g_date_day, g_date_month /* 0..11 */, g_date_year;
extern char g_date_time_text[DATE_TIME_TEXT_SIZE];
void date_menu_on_open();
void date_menu_on_change(uint16_t mask);

extern int16_t g_view_elevation, g_view_azimuth, g_view_tilt; // whole degrees
extern int16_t g_view_zoom;                                   // lens in millimetres
void view_menu_on_open();
void view_menu_on_change(uint16_t mask);
