// Script lines that drive belvu's pull-down menus by the mouse, from where the menus place
// their controls: every pull-down opens at (0, 64), its first control's row is y 99..117 and
// each further row 22 pixels lower; a label of n characters ends at x 16 + 8 n + 8.
#pragma once

#include <string>
#include <vector>

#include "../app/belvu_run.h"

// The menu bar's title buttons.
std::string open_menu(const std::string& title);

// Middle of a control row, and the baseline its texts are drawn on.
int row_middle(int row);
int row_baseline(int row);
// Where a row's value part starts (label of label_chars characters); a number field draws
// its value 8 pixels to the right of it.
int value_x(int label_chars);

// A number or text field: a click in its box starts an edit.
std::string click_box(int row, int label_chars);
// A yes/no field: the left word is "Yes" (1), the right one "No" (0); width in characters.
std::string click_yes(int row, int label_chars);
std::string click_no(int row, int label_chars, int width);
// A choice field's arrows.
std::string step_back(int row, int label_chars);
std::string step_on(int row, int label_chars, int width);
// The Ok, Clear, Cancel and Help buttons of a menu with `rows` rows of fields.
std::string press_ok(int rows);
std::string press_clear(int rows);
std::string press_cancel(int rows);
std::string press_help(int rows);

// One logged text with its place and colour.
struct DrawnText {
    int x, y, colour;
    std::string text;
};
std::vector<DrawnText> drawn_texts(const BelvuRun& run);
// Texts drawn on a row's baseline from x on, in drawing order (x < 0: anywhere on the row).
std::vector<std::string> row_texts(const BelvuRun& run, int row, int x = -1);

bool contains(const std::vector<std::string>& texts, const std::string& part);
// The same 640x480 picture, compared by decoded colours, not file bytes.
bool same_picture(const std::string& a, const std::string& b);
// A shot compared with its reviewed golden in tests/golden (by colours).
bool matches_golden(const std::string& dir, const std::string& shot);
