// The setup program: the second program of the system, beside belvu. It installs the
// product, edits the time settings belvu reads at start-up and sets the PC's clock.
#pragma once

#include <cstdint>

// The version of setup, printed by --version, and the version line of its message line.
extern const char SETUP_VERSION[];
extern const char SETUP_VERSION_LINE[];

// The program's own main: start-up, the loop, shut-down, the closing text. Returns the
// number of error-log records (0 after a clean run).
int setup_main();
// Display, help texts and the menus.
void setup_start();
// Runs passes until the quit flag is raised or the error log holds an error.
void setup_loop();
// Shows the next error-log entry not yet shown on the message line.
void message_from_log();
