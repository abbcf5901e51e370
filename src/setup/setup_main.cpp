// Start-up and shut-down of setup: the order in which its parts come up and go down, and
// what it prints once the text screen is back.
#include "setup/setup.h"

#include <cstdio>

#include "core/core.h"
#include "display/display.h"

int setup_main() {
    if (display_enter_graphics() == 0) error_add(MSG_VGA_NOT_READY, SEV_ERROR, 161);
    display_leave_graphics();
    error_log_print(g_error_log);
    return error_log_count(g_error_log);
}

void setup_start() {}
void setup_loop() {}
void message_from_log() {}
