// ui-demo: one menu holding every kind of control, a bottom panel, icons and a text viewer
// over a small help file, driven by the same poll-and-dispatch loop as the program. The
// golden tests run it headless with a script and compare its shots.
#include "core/core.h"
#include "display/display.h"
#include "host/run.h"
#include "input/input.h"
#include "textfile/textfile.h"
#include "ui/ui.h"

#include <new>
#include <string>

namespace {

LinePanel g_panel;
TextViewer g_viewer;
Menu g_bar, g_menu;
IndexedTextFile g_help;
MenuSelector g_selector;
int16_t g_selection = -1;
// The event is global because viewer_hook changes the mode of the same event that the main loop
// dispatches.
UiEvent g_event;

int16_t g_shown = 1, g_live = 0, g_step = 10, g_lat = -45, g_ink = 3, g_style = 0, g_mode = 2;
char g_name[9] = "", g_name_bound[9] = "Belvu";
const int16_t STEP_VALUES[3] = {5, 10, 20};
// The texts stand in the order of STEP_VALUES, six characters each, divided by NULs. They are
// separate literals because in a single one \0 followed by 10 would be read as the octal escape
// \010, and the NUL would be lost.
const char STEP_TEXTS[] = "5 min \0"
                          "10 min\0"
                          "20 min";
const int16_t INK_COLOURS[7] = {0, 0, 4, 9, 14, 12, 10};
const int16_t LINE_COLOURS[4] = {0, 15, 14, 11};
const char* const PANEL_LINES[1] = {"Paris, France: 48^52'N 2^21'E"};

// The backdrop stands in for the globe: bands of the palette with a dotted pattern.
void draw_backdrop() {
    for (int16_t y = 63; y < 446; ++y) {
        draw_hline(0, 639, y, static_cast<uint16_t>(y < 254 ? 1 : 9));
        // The pattern goes on after the solid line, which would otherwise paint over it.
        draw_pattern_span(0, 639, y, static_cast<uint16_t>(0x0500 | (y < 254 ? 9 : 11)));
    }
}

bool write_help_file() {
    // Key 100 is the one viewer_hook asks for. The longest line has 71 characters, within the 80
    // that the writer accepts.
    TextTopicSource topic{100, {}};
    for (int i = 1; i <= 20; ++i)
        topic.lines.push_back("Line " + std::to_string(i) + " of the help topic: the quick " +
                              "brown fox jumps over the lazy dog.");
    std::string error;
    return textfile_write("demo.hlp", {topic}, &error);
}

// Opens the viewer on 'v', as the information icon would; the main loop then counts a
// pop-up as open.
int16_t viewer_hook(int16_t code) {
    // Returns 0 for any other code and while the viewer is already open, so an open viewer isn't
    // loaded a second time. The topic is set before it is loaded, and loaded before the window
    // opens.
    if (code != 'v' || g_viewer.is_open) return 0;
    g_viewer.set_topic(100);
    g_viewer.load_topic();
    g_viewer.open();
    g_event.mode = 2;
    return 1;
}

void build() {
    line_panel_init(g_panel, 0, 446, 258, LEVEL_PERMANENT, 0, PANEL_LINES, 1, 72);
    text_viewer_init(g_viewer, 0, 274, 516, &g_help, 11, 8, 74, LEVEL_CLICK_AWAY, 0);
    menu_init(g_bar, "12:00 UTC  1 Jan 1994  Alt 8000 km", 0, 0, 258, 1, 1, LEVEL_PERMANENT, 0);
    menu_init(g_menu, "Every Control", 0, 64, 258, 3, 0, LEVEL_CLICK_AWAY, 1);
    // The chain is linked from its tail: the menu ends it, then come the bar and the viewer, with
    // the panel at the head. Closing and destroying the windows at the end of demo_main starts
    // from the panel, so a new window has to be linked into this chain as well.
    window_link(g_menu, nullptr);
    window_link(g_bar, &g_menu);
    window_grow(g_bar, 624, 0);
    window_link(g_viewer, &g_bar);
    text_viewer_attach_scroll_bar(g_viewer, new (std::nothrow) ScrollBar);
    window_link(g_panel, &g_viewer);
    window_grow(g_panel, 8 * 72 + 16, 15);
    window_grow(g_panel, 624, 0);

    menu_add(g_bar, new (std::nothrow) SelectButton("Help", 100, &g_selection, 1));
    menu_add(g_bar, new (std::nothrow) SelectButton("Demo", 300, &g_selection, 1));
    menu_add(g_menu, new (std::nothrow) YesNoField("Shown    ", 1, &g_shown, "No\0Yes", 6, 0));
    menu_add(g_menu, new (std::nothrow) YesNoField("Live     ", 2, &g_live, "Off\0On", 6, 1));
    menu_add(g_menu, new (std::nothrow)
                         ChoiceField("Step     ", 3, &g_step, STEP_VALUES, STEP_TEXTS, 3, 6, 0));
    NumberField* lat =
        new (std::nothrow) NumberField("Latitude ", 4, &g_lat, 4, CHAR_NUMBER | CHAR_NS);
    // The nothrow form of new gives null when memory runs out, and null must not be turned into
    // the reference this call takes.
    if (lat) number_field_set_suffix(*lat, "^");
    menu_add(g_menu, lat);
    menu_add(g_menu,
             new (std::nothrow) TextField("Name     ", 5, g_name, g_name_bound, 8, CHAR_LETTER));
    menu_add(g_menu,
             new (std::nothrow) SwatchField("Ink      ", 6, &g_ink, INK_COLOURS, 6, 2, 0, 2, 1, 0));
    menu_add(g_menu, new (std::nothrow)
                         SwatchField("Lines    ", 7, &g_style, LINE_COLOURS, 3, 2, 3, 2, 1, 0));
    menu_add(g_menu, new (std::nothrow) DisplayField("From     ", 8, "48^52'N 2^21'E", 16));
    menu_add(g_menu, new (std::nothrow) FramedDisplayField("Score    ", 9, "3 of 5", 10));
    // This button and the next share g_mode, each with its own value; it starts at 2, the value of
    // Distance.
    menu_add(g_menu, new (std::nothrow) SelectButton("Nothing", 1, &g_mode, 0));
    menu_add(g_menu, new (std::nothrow) SelectButton("Distance", 2, &g_mode, 0));
    menu_add(g_menu, new (std::nothrow) OkClearCancelHelpButtons);

    menu_selector_init(g_selector, &g_menu, &g_selection);
    g_ui_screen.windows = &g_panel;
    g_ui_screen.popups = &g_menu;
    g_ui_screen.menu_bar = &g_bar;
    g_ui_screen.info_viewer = &g_viewer;
    g_ui_screen.selector = &g_selector;
    ui_set_dispatch_hook(UI_HOOK_FIND, viewer_hook);
}

int demo_main() {
    if (display_enter_graphics() == 0) {
        error_add(MSG_VGA_NOT_READY, SEV_ERROR, 161);
        return error_log_print(g_error_log);
    }
    palette_load(1);
    if (!write_help_file()) return 1;
    text_file_init(g_help, "hlp", 0);
    text_file_open(g_help, "demo", nullptr);
    build();
    input_init(g_input);

    // Drawing runs from back to front: the backdrop first, then panel, bar and icons, and the menu
    // last, over the backdrop.
    draw_backdrop();
    g_panel.open();
    g_bar.open();
    IconButton info(32, 429, 12, 15, 1), busy(312, 429, 16, 15, 2);
    icon_draw(info);
    icon_draw(busy);
    g_menu.open();

    // A reference, not a copy, so that a mode set by viewer_hook during the dispatch is still
    // there in the next round.
    UiEvent& event = g_event;
    event.mode = 2;
    while (!event_test(EV_QUIT) && error_ok()) {
        input_set_timeout(g_input, 0);
        input_begin_wait(g_input, 1);
        int16_t r = 0;
        // A result of 0 means that nothing has happened yet, so the poll repeats until there is a
        // code to dispatch. The click position is fetched before the wait is ended.
        while ((r = input_poll(g_input)) == 0) {
        }
        int16_t x = 0, y = 0;
        input_click_position(g_input, &x, &y);
        input_end_wait(g_input);
        ui_event_fill(event, r, x, y);
        ui_dispatch(event);
    }
    input_shutdown(g_input);
    // The windows go before the help file is closed, because the viewer holds a pointer to it. The
    // log is printed once the display has left graphics mode.
    window_close_all(&g_panel);
    window_destroy_all(&g_panel);
    text_file_close(g_help);
    display_leave_graphics();
    return error_log_print(g_error_log);
}

} // namespace

int main(int argc, char** argv) {
    const HostProgram program{"ui-demo", "0.1", false, demo_main};
    return host_run(argc, argv, program);
}
