// The information icon, the busy icon, the arrow icons' painter, and the two viewers the
// program opens on its own: help while the Help menu is open, information on request.
#include "menus/menus.h"

#include "camera/camera.h"
#include "core/core.h"
#include "features/features.h"

namespace {

// Opens and closes the help and information files, draws the icons and opens the two viewers.
// text_files_open records whether the information file opened, and both the icon's drawing and
// info_viewer_request depend on that. A click on the icon only raises EV_INFO; opening the viewer
// is left to info_viewer_request.
constexpr uint8_t INFO_GLYPH = 12;
constexpr uint8_t BUSY_GLYPH = 16;
constexpr int16_t INFO_ICON_ID = 1;
constexpr int16_t BUSY_ICON_ID = 2;
constexpr int16_t HELP_MENU_TOPIC = 100;

// Installed as a callback by arrow_icons_link; the button is a temporary built for a single draw.
void arrow_icon_paint(const ArrowIcon& arrow) {
    IconButton button(arrow.x, arrow.y, arrow.glyph, arrow.colour, arrow.action);
    icon_draw(button);
}

} // namespace

IndexedTextFile g_help_file;
IndexedTextFile g_info_file;
int16_t g_info_file_present = 0;

IconButton g_info_icon(32, 429, INFO_GLYPH, 15, INFO_ICON_ID);
IconButton g_busy_icon(312, 429, BUSY_GLYPH, 15, BUSY_ICON_ID);

void text_files_open() {
    text_file_init(g_help_file, "hlp", 0);
    text_file_init(g_info_file, "inf", 1);
    text_file_open(g_help_file, "belvu", nullptr);
    g_info_file_present = text_file_open(g_info_file, "belvu", nullptr);
    ident_set_info_file(g_info_file_present ? &g_info_file : nullptr);
}

void text_files_close() {
    // The identification lets go of the file before it is closed, so it is not left pointing at a
    // closed one.
    ident_set_info_file(nullptr);
    text_file_close(g_help_file);
    text_file_close(g_info_file);
    g_info_file_present = 0;
}

void arrow_icons_link() {
    arrow_icons_set_painter(arrow_icon_paint);
}

void help_viewer_follow() {
    // An open viewer is left alone, so repeated calls do not throw the reader back to the starting
    // topic.
    if (g_help_viewer.is_open) return;
    g_help_viewer.set_topic(HELP_MENU_TOPIC);
    g_help_viewer.load_topic();
    g_help_viewer.open();
}

int16_t info_viewer_request() {
    // A negative topic means that the identified feature has none.
    if (g_identification.info_topic < 0 || !g_info_file_present || g_info_viewer.is_open) return 0;
    g_info_viewer.set_topic_index(g_identification.info_topic);
    g_info_viewer.load_topic();
    g_info_viewer.open();
    // The globe under the viewer is drawn again once it has closed.
    event_raise(EV_REDRAW);
    return 1;
}

void info_icon_draw() {
    if (!g_info_file_present || !g_view_options.show_arrows) return;
    uint8_t colour = 15;
    // The missing topic is tested first, so info_from_parent counts only when there is a topic.
    if (g_identification.info_topic < 0)
        colour = 2;
    else if (g_identification.info_from_parent)
        colour = 3;
    icon_set_colour(g_info_icon, colour);
    icon_draw(g_info_icon);
}

int16_t info_icon_click(int16_t x, int16_t y) {
    // With the arrows hidden the icon is not drawn, so a click on its place is left unused.
    if (!g_view_options.show_arrows || icon_hit(g_info_icon, x, y) != INFO_ICON_ID) return 0;
    event_raise(EV_INFO);
    return 1;
}

void busy_icon_draw() {
    icon_draw(g_busy_icon);
}
