// Running the real setup program headless in a folder of its own (and belvu after it in the
// same folder), and reading back what it did.
#pragma once

#include <string>
#include <vector>

#include "belvu_run.h"

// A fresh folder holding what belvu and setup read at start: the fixture map, both help
// files, the sign-off text and the picture.
std::string setup_folder(const std::string& name);
// Runs setup --headless in dir with TZ=UTC; clock empty: no --clock (the PC clock stands
// where the folder's offset file left it). prefix goes before the program (setpriv ...).
BelvuRun run_setup(const std::string& dir, const std::vector<std::string>& script,
                   const std::string& options = "", const std::string& clock = "1994-06-21T12:00",
                   const std::string& prefix = "");
// belvu in the same folder; clock empty: no --clock.
BelvuRun run_belvu_after(const std::string& dir, const std::vector<std::string>& script,
                         const std::string& clock);

// The closing text setup prints, without error-log entries.
std::string closing_text();
// The True Time lines drawn on the menu bar, in drawing order.
std::vector<std::string> true_time_lines(const BelvuRun& run);
// The message lines drawn at the bottom, in drawing order.
std::vector<std::string> message_lines(const BelvuRun& run);
// Whether any drawn text contains part, and the index of the first one after from.
bool drawn(const BelvuRun& run, const std::string& part);
int drawn_index(const BelvuRun& run, int x, int y, const std::string& text, int from = 0);

// Script lines: a click on the menu bar title of setup's menu 1..5, and the field rows of a
// pull-down menu (field 1..8, and 9 for the button row).
std::string click_menu(int number);
int field_y(int field);
std::string click_field(int x, int field);
std::string click_ok();
