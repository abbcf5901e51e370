// Start-up and shut-down of setup: the order in which its parts come up and go down, and
// what it prints once the text screen is back.
#include "setup/install.h"
#include "setup/setup.h"

#include <cstdio>

#include "core/core.h"
#include "display/display.h"
#include "input/input.h"
#include "timekeeping/timekeeping.h"

namespace {

// Eleven lines, every other one blank; the sixth is the version line.
const char* const BANNER[] = {"", "   Set Up And Installation Utility",
                              "", "   Belvu, the Desk-Top Globe",
                              "", nullptr,
                              "", "   Free software: see the file CREDITS for the map sources",
                              "", "   Thank you for using Belvu Setup",
                              ""};

// The screen was built: the display is up and the help texts are open.
bool g_screen_ready = false;

} // namespace

IndexedTextFile g_setup_help_file;

void setup_closing_text_print() {
    for (const char* line : BANNER)
        std::printf("%s%s\n", line ? "" : "   ", line ? line : SETUP_VERSION_LINE);
    std::printf("\nTo Run the Belvu Demo, type :\n\nbelvudem\n");
}

void setup_start() {
    if (display_enter_graphics() != 0)
        palette_load(1);
    else
        error_add(MSG_VGA_NOT_READY, SEV_ERROR, SITE_VGA_MISSING);
    text_file_init(g_setup_help_file, "hlp", 0);
    // Without its help texts setup does not start: the record says which file is missing.
    if (text_file_open(g_setup_help_file, "setup", nullptr) == 0 || !error_ok()) return;
    setup_screen_build();
    setup_menus_fill();
    message_set(SETUP_VERSION_LINE, false);
    g_screen_ready = true;
}

int setup_main() {
    g_event_flags = EVENT_FLAGS_INITIAL;
    // The drive setup was started from; a diskette drive becomes the current one.
    install_start();
    setup_start();
    if (g_screen_ready) setup_pattern_fill();
    if (input_init(g_input) == 0) error_add(MSG_MOUSE_NOT_FOUND, SEV_ERROR, SITE_MOUSE_MISSING);
    // The host answers for the drives itself: a drive that is not ready is a failed call
    // the caller reports, never a prompt on the screen.
    if (g_screen_ready && error_ok()) {
        simclock_init(g_sim_clock);
        setup_loop();
    }
    input_shutdown(g_input);
    window_destroy_all(g_ui_screen.windows);
    text_file_close(g_setup_help_file);
    display_leave_graphics();
    setup_closing_text_print();
    error_log_print(g_error_log);
    return error_log_count(g_error_log);
}
