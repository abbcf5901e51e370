// The program belvu itself: start-up, the main loop and the frame pipeline, and the
// screen snapshot. Kept apart from core.h because it sits at the top of the tree, above
// every other subsystem, while core.h sits at the bottom.
#pragma once

#include <string>

// Writes the screen as it is now to a 640x480 16-colour PCX file (ZSoft, 4 planes of 1 bit,
// run-length coded) named "snapNNNN.pcx" in the current folder, with the lowest number not
// taken; an existing file is never overwritten. Returns the name written, or "" on failure
// (after adding "Could Not Write File", Warn, ID 930 to the error log).
std::string snapshot_write();

// ---- The program ---------------------------------------------------------------------------
#include <cstdint>

#include "ui/ui.h"

// The version line shown in the feature line during the first pass, and by --version.
extern const char BELVU_VERSION[];
extern const char BELVU_VERSION_LINE[];

// 1 from the start of belvu_main; 2 once the first region check of a frame has run.
extern int16_t g_startup_stage;
// 0 until the first pass has shown the title, 1 during it, 2 afterwards.
extern int16_t g_first_pass_state;
// Registry entry + 1 of the region whose detail is loaded; 0 for none.
extern int32_t g_current_region;

// The cross drawn at the last click: prev in colour 13 (rubbed out by the next frame), new
// in colour 11; a point with a zero coordinate is not drawn.
struct ClickMark {
    int16_t prev_x, prev_y;
    int16_t new_x, new_y;
};
extern ClickMark g_click_mark;
void mark_update();

// The one input event record the loop fills and the dispatcher reads back.
extern UiEvent g_ui_event;

// The program's own main: start-up, the loop, shut-down. Returns the number of error-log
// records (0 after a clean run) and prints signoff.txt or the log.
int belvu_main();
// The start-up shared by belvu_main and belvu --render: bands, colours, the clock, the start
// view and the region registry (errors go to the log).
void world_start();
// Runs passes until EV_QUIT is raised or the error log is no longer OK.
void main_loop();
// The globe of a frame: lit for the clock's moment, the region for the eye loaded, drawn.
// The loop's frame adds the busy and arrow icons around it; belvu --render draws only this.
void globe_draw();
// Loads the regional detail that suits the eye, unless the eye is still inside the current
// region's bounds.
void region_check();
// F5, F7, F8, F9, F10, grey minus and grey plus; other codes are ignored.
void function_key(int16_t code);
// Prints signoff.txt line by line (a missing file prints nothing).
void signoff_print();
