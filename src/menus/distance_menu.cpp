// The Distance menu: the origin, the point and the distance between them, the button that
// makes the point the origin, and how the distance and the route are shown.
#include <new>

#include "core/core.h"
#include "features/features.h"
#include "menus/menus_internal.h"

namespace {

constexpr int16_t KEY_F4 = 0x3E00;
constexpr int16_t SET_ORIGIN_ID = 4;
// On Ok, the Set Origin button (id 4) or Show (id 6) changes what the feature line says.
constexpr uint16_t FEATURE_LINE_FIELDS = 0x50;
// A new Show, or a new origin while the route is shown, changes the route on the globe: the
// globe is drawn again so the route appears or goes at once, not at the next click.
constexpr uint16_t SHOW_FIELD = 0x40;
constexpr int16_t SHOW_ROUTE = 2;

int16_t g_set_origin_pressed = 0;

DisplayField* g_from_field = nullptr;
DisplayField* g_distance_field = nullptr;
SelectButton* g_set_origin_button = nullptr;

constexpr int16_t SHOW_VALUES[] = {0, 1, 2};
constexpr char SHOW_TEXTS[] = "Nothing        \0Distance Only  \0Distance, Route";

void distance_menu_on_open() {
    // The menu shows the distance even while the feature line does not.
    ident_point_texts(g_identification, 1);
    g_set_origin_pressed = 0;
}

void distance_menu_on_change(uint16_t mask) {
    if (mask & FEATURE_LINE_FIELDS) event_raise(EV_FEATURE_LINE);
    if ((mask & SHOW_FIELD) ||
        ((mask & FEATURE_LINE_FIELDS) && g_identification.show_mode == SHOW_ROUTE))
        event_raise(EV_EYE_MOVED);
}

// While the menu is open, F4 or the Set Origin button makes the point the origin.
int16_t distance_menu_hook(int16_t code) {
    if (!g_distance_menu.is_open) return 0;
    if (code != KEY_F4 && g_set_origin_pressed != SET_ORIGIN_ID) return 0;
    origin_set_from_point(g_identification, 0);
    g_output_lines.distance_text[0] = '0';
    g_output_lines.distance_text[1] = '\0';
    if (g_from_field) display_field_refresh(*g_from_field);
    if (g_distance_field) display_field_refresh(*g_distance_field);
    g_set_origin_pressed = 0;
    // The route now starts at the point: draw the globe again once the menu has closed.
    if (g_identification.show_mode == SHOW_ROUTE) event_raise(EV_EYE_MOVED);
    if (g_set_origin_button) {
        g_set_origin_button->value = 0;
        g_set_origin_button->draw();
    }
    return 1;
}

} // namespace

void distance_menu_fill() {
    Menu& m = g_distance_menu;
    Identification& id = g_identification;
    g_from_field = new (std::nothrow) DisplayField("From", 1, id.origin_text, 21);
    menu_add(m, g_from_field);
    menu_add(m, new (std::nothrow) DisplayField("To  ", 2, id.point_text, 21));
    g_distance_field =
        new (std::nothrow) DisplayField("Distance  ", 3, g_output_lines.distance_text, 10);
    menu_add(m, g_distance_field);
    g_set_origin_button =
        new (std::nothrow) SelectButton("Set Origin (F4)", SET_ORIGIN_ID, &g_set_origin_pressed, 1);
    menu_add(m, g_set_origin_button);
    menu_add(m,
             new (std::nothrow) YesNoField("Origin", 5, &id.origin_mode, "Previous\0Fixed", 13, 0));
    menu_add(m, new (std::nothrow)
                    ChoiceField("Show ", 6, &id.show_mode, SHOW_VALUES, SHOW_TEXTS, 3, 15, 0));
    menu_set_on_open(m, distance_menu_on_open);
    menu_set_on_change(m, distance_menu_on_change);
    add_ok_help(m);
    ui_set_dispatch_hook(UI_HOOK_DISTANCE, distance_menu_hook);
}
