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
