// The Style menu: what a click names, the grid spacing, the arrow icons, the distance units,
// the map colours and how countries are split.
#include "menus/menus_internal.h"

#include <new>

#include "core/core.h"

#include "features/features.h"
#include "render/render.h"

int16_t g_split_at_open = 0;

namespace {

enum : int16_t {
    ID_IDENT = 2,
    ID_GRID = 3,
    ID_ARROWS = 4,
    ID_UNITS = 5,
    ID_STYLE = 6,
    ID_SPLIT = 7,
};

// Grid, arrow icons and map style change the picture; so does a new split setting.
constexpr uint16_t REDRAW_MASK = (1u << ID_GRID) | (1u << ID_ARROWS) | (1u << ID_STYLE);

const int16_t IDENT_VALUES[5] = {0, 1, 2, 3, 4};
const char IDENT_TEXTS[] = "Lat Lon    \0"
                           "Political  \0"
                           "Areas      \0"
                           "Areas+Lines\0"
                           "Anything";
const int16_t GRID_VALUES[7] = {0, 1, 2, 3, 4, 5, 6};
const char GRID_TEXTS[] = "2^  \0"
                          "3^  \0"
                          "5^  \0"
                          "7.5^\0"
                          "10^ \0"
                          "12^ \0"
                          "15^ ";
const int16_t THREE_VALUES[3] = {0, 1, 2};
const char UNIT_TEXTS[] = "Kilometers\0"
                          "Miles     \0"
                          "Naut Miles";
const char MAP_STYLE_TEXTS[] = "Physical  \0"
                               "Political \0"
                               "Polit Plus";
const char SPLIT_TEXTS[] = "None\0"
                           "One \0"
                           "All ";
const char NO_YES[] = "No\0Yes";

} // namespace

void style_menu_on_open() {
    g_split_at_open = g_view_options.split_country;
}

void style_menu_on_change(uint16_t mask) {
    if ((mask & REDRAW_MASK) != 0 || g_view_options.split_country != g_split_at_open)
        event_raise(EV_REDRAW);
    if (mask & (1u << ID_UNITS))
        event_raise(static_cast<EventFlags>(EV_FEATURE_LINE | EV_STATUS_LINE));
}

void style_menu_fill() {
    Menu& m = g_style_menu;
    ViewOptions& vo = g_view_options;
    menu_add(m, new (std::nothrow) ChoiceField("Ident ", ID_IDENT, &vo.ident_mode, IDENT_VALUES,
                                               IDENT_TEXTS, 5, 11, 0));
    menu_add(m, new (std::nothrow)
                    ChoiceField("Grid Incr    ", ID_GRID, &g_render_settings.grid_increment,
                                GRID_VALUES, GRID_TEXTS, 7, 4, 0));
    menu_add(m, new (std::nothrow)
                    YesNoField("Show Arrow Icons", ID_ARROWS, &vo.show_arrows, NO_YES, 5, 0));
    menu_add(m, new (std::nothrow) ChoiceField("Units  ", ID_UNITS, &vo.units, THREE_VALUES,
                                               UNIT_TEXTS, 3, 10, 0));
    menu_add(m, new (std::nothrow) ChoiceField("Style  ", ID_STYLE, &vo.map_style, THREE_VALUES,
                                               MAP_STYLE_TEXTS, 3, 10, 0));
    menu_add(m, new (std::nothrow) ChoiceField("Split Country", ID_SPLIT, &vo.split_country,
                                               THREE_VALUES, SPLIT_TEXTS, 3, 4, 0));
    menu_set_on_open(m, style_menu_on_open);
    menu_set_on_change(m, style_menu_on_change);
    add_ok_clear_cancel_help(m);
}
