// Start-up and shut-down of belvu: the order in which its parts come up and go down, the
// exit code, and what is printed when the text screen is back.
#include "app/app.h"

#include <cstdio>
#include <cstring>

#include "camera/camera.h"
#include "core/core.h"
#include "display/display.h"
#include "input/input.h"
#include "mapdata/mapdata.h"
#include "menus/menus.h"
#include "timekeeping/timekeeping.h"
#include "views/views.h"

namespace {

// Display, text files and the screen; the caller does not look at the outcome.
void display_start() {
    if (display_enter_graphics() != 0)
        palette_load(1);
    else
        error_add(MSG_VGA_NOT_READY, SEV_ERROR, SITE_VGA_MISSING);
    text_files_open();
    if (!error_ok()) return;
    screen_build();
    arrow_icons_link();
    menus_fill();
}

void display_stop() {
    window_destroy_all(g_ui_screen.windows);
    text_files_close();
    display_leave_graphics();
}

} // namespace

int16_t g_startup_stage = 0;
int32_t g_current_region = 0;

void signoff_print() {
    std::FILE* f = std::fopen("signoff.txt", "r");
    if (!f) return;
    char piece[80];
    while (std::fgets(piece, sizeof piece, f)) {
        size_t n = std::strlen(piece);
        if (n == 0) continue;
        // Only a line end is taken off; a line longer than a read goes on the next line.
        if (piece[n - 1] == '\n') piece[--n] = 0;
        if (n > 0 && piece[n - 1] == '\r') piece[--n] = 0;
        std::fputs(piece, stdout);
        std::fputc('\n', stdout);
    }
    std::fclose(f);
}

void world_start() {
    bands_init();
    colour_settings_defaults();
    colour_settings_apply();
    simclock_init(g_sim_clock);
    if (view_restore("start") < 0)
        error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_START_VIEW_DAMAGED);
    if (error_ok()) registry_load();
}

int belvu_main() {
    g_startup_stage = 1;
    display_start();
    if (input_init(g_input) == 0) error_add(MSG_MOUSE_NOT_FOUND, SEV_INFO, SITE_MOUSE_MISSING);
    if (error_ok()) {
        world_start();
        if (error_ok()) main_loop();
        registry_free();
        if (error_ok()) view_save_reported("last", SITE_LAST_VIEW_NOT_SAVED);
    }
    input_shutdown(g_input);
    display_stop();
    if (error_log_count(g_error_log) == 0)
        signoff_print();
    else
        error_log_print(g_error_log);
    return error_log_count(g_error_log);
}
