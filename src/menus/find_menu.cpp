// The Find menu: a name searched for while it is typed, among the kinds chosen, in the loaded
// region or the whole world file; Ok flies the eye to the feature found.
#include <cstring>
#include <new>

#include "camera/camera.h"
#include "core/core.h"
#include "features/features.h"
#include "input/keys.h"
#include "mapdata/mapdata.h"
#include "menus/menus_internal.h"

namespace {

constexpr int16_t FIND_TEXT_CHARS = 16;
constexpr int16_t FIND_NEXT_ID = 2;
constexpr int16_t LAST_SEARCH_FIELD = 4; // Name, Find Next, Kind and Search start a search
constexpr uint8_t FIND_TEXT_CLASS = CHAR_LETTER | CHAR_NUMBER | CHAR_BLANK;

char g_find_text[FIND_TEXT_CHARS + 1];
int16_t g_find_next_pressed = 0;
int16_t g_find_go_to = 0;
// The kind choice works on a word; the view options keep the mask in a byte.
int16_t g_find_kinds = 0;
// Set on opening: the origin rule runs before the first search only.
int16_t g_first_search = 1;

TextField* g_name_field = nullptr;
SelectButton* g_find_next_button = nullptr;

constexpr int16_t KIND_VALUES[] = {FIND_POLITICAL, FIND_AREAS, FIND_POINTS, FIND_ANYTHING};
constexpr char KIND_TEXTS[] = "Political\0Areas    \0Points   \0Anything ";

void find_menu_on_open() {
    g_find_next_pressed = 0;
    g_find_go_to = 1;
    g_first_search = 1;
    g_find_kinds = g_view_options.find_kinds;
    std::memset(g_find_text, 0, sizeof g_find_text);
    // Typing goes into the name at once, without a click on it first.
    if (g_name_field) {
        g_name_field->state = STATE_ACTIVE;
        g_name_field->edit_len = 0;
    }
}

// Ok or Enter, whatever was touched: the eye flies to the feature found.
void find_menu_on_change(uint16_t) {
    g_view_options.find_kinds = static_cast<uint8_t>(g_find_kinds);
    if (g_find_go_to && camera_go_to_feature(g_camera, identified_target(g_identification), 1) != 0)
        event_raise(static_cast<EventFlags>(EV_EYE_MOVED | EV_MARK_CENTRE));
    g_find_go_to = 0;
}

// Every event while the menu is open: a key or click on one of the first four fields, or F4,
// searches again, from the start or (Find Next, F4) after the current match.
int16_t find_menu_hook(int16_t code) {
    if (!g_find_menu.is_open || code == EVENT_NONE || code == EVENT_TIMEOUT) return 0;
    const bool f4 = code == KEY_F4;
    const int16_t hit = g_find_menu.hit;
    if (!f4 && (hit < 1 || hit > LAST_SEARCH_FIELD)) return 0;
    const int16_t consumed = (f4 || code == KEY_ENTER) ? 1 : 0;
    g_view_options.find_kinds = static_cast<uint8_t>(g_find_kinds);
    if (g_view_options.find_scope == 1) {
        world_file_load();
        event_raise(EV_REDRAW);
    }
    if (std::strlen(g_find_text) < 2) return consumed;
    const bool next = f4 || g_find_next_pressed != 0;
    if (g_first_search) {
        origin_auto(g_identification);
        g_first_search = 0;
    }
    find_and_select(g_find_text, next ? 0 : 1);
    event_raise(EV_FEATURE_LINE);
    if (g_find_next_pressed != 0) {
        g_find_next_pressed = 0;
        if (g_find_next_button) {
            g_find_next_button->value = 0;
            g_find_next_button->draw();
        }
    }
    return consumed;
}

} // namespace

void find_menu_fill() {
    Menu& m = g_find_menu;
    g_name_field = new (std::nothrow)
        TextField("Name", 1, g_find_text, nullptr, FIND_TEXT_CHARS, FIND_TEXT_CLASS);
    menu_add(m, g_name_field);
    g_find_next_button =
        new (std::nothrow) SelectButton("Find Next (F4)", FIND_NEXT_ID, &g_find_next_pressed, 1);
    menu_add(m, g_find_next_button);
    menu_add(m, new (std::nothrow)
                    ChoiceField("Kind  ", 3, &g_find_kinds, KIND_VALUES, KIND_TEXTS, 4, 9, 1));
    menu_add(m, new (std::nothrow)
                    YesNoField("Search  ", 4, &g_view_options.find_scope, "Local\0Global", 11, 1));
    menu_add(m, new (std::nothrow) YesNoField("Go To Feature ", 5, &g_find_go_to, "No\0Yes", 5, 0));
    menu_set_on_open(m, find_menu_on_open);
    menu_set_on_change(m, find_menu_on_change);
    add_ok_help(m);
    ui_set_dispatch_hook(UI_HOOK_FIND, find_menu_hook);
}
