// The Color menu: the colours and styles of borders, grid, tropics and cities, and which of
// five colourings the political map uses.
#include <new>

#include "core/core.h"
#include "features/features.h"
#include "menus/menus_internal.h"
#include "render/render.h"
#include "views/views.h"

namespace {

constexpr int16_t SWATCH_CELLS = 7;
constexpr int16_t SWATCH_CELL_CHARS = 2;
constexpr int16_t SWATCH_BACKGROUND = 2;
// Palette colours of cells 1..7 (entry 0, the Off cell, is not drawn from here): the
// border and city cells end in red, the grid and tropics cells in cyan.
constexpr int16_t CELLS_B[SWATCH_CELLS + 1] = {0, 0, 13, 15, 7, 11, 10, 12};
constexpr int16_t CELLS_G[SWATCH_CELLS + 1] = {0, 0, 13, 15, 7, 11, 10, 3};

constexpr int16_t CELL_LINE_GLYPHS = 1;
constexpr int16_t CELL_CROSS = 2;
constexpr int16_t CELL_LINE = 3;
constexpr int16_t CELL_SYMBOLS = 4;

constexpr int16_t ROTATION_VALUES[] = {1, 2, 3, 4, 5};
constexpr char ROTATION_TEXTS[] = "A\0B\0C\0D\0E";

SwatchField* swatch_row(const char* label, int16_t id, int16_t* swatch, const int16_t* cells,
                        int16_t cell_style) {
    return new (std::nothrow) SwatchField(label, id, swatch, cells, SWATCH_CELLS, SWATCH_CELL_CHARS,
                                          cell_style, SWATCH_BACKGROUND, 1, 0);
}

// The Cities cells show two map symbols as the globe draws them by day.
const uint8_t* symbol_rows(int16_t code) {
    if (code < 0 || code >= SYMBOL_CODE_COUNT) return nullptr;
    const int bitmap = SYMBOL_TABLE[code] & 0xFF;
    return bitmap < SYMBOL_BITMAP_COUNT ? SYMBOL_BITMAPS[bitmap] : nullptr;
}

// Anything touched: the colour words are derived again and the globe redrawn with them.
void color_menu_on_change(uint16_t mask) {
    if (mask == 0) return;
    colour_settings_apply();
    event_raise(EV_REDRAW);
}

} // namespace

void color_menu_fill() {
    Menu& m = g_color_menu;
    ColourSettings& s = g_colour_settings;
    menu_add(m, swatch_row("Borders", 1, &s.border_swatch, CELLS_B, CELL_LINE_GLYPHS));
    menu_add(m, swatch_row("Grid   ", 2, &s.grid_swatch, CELLS_G, CELL_CROSS));
    menu_add(m, swatch_row("Tropics", 5, &s.tropics_swatch, CELLS_G, CELL_LINE));
    menu_add(m, swatch_row("Cities ", 3, &s.city_swatch, CELLS_B, CELL_SYMBOLS));
    menu_add(m, new (std::nothrow)
                    ChoiceField("Political Coloring", 4, &g_view_options.political_rotation,
                                ROTATION_VALUES, ROTATION_TEXTS, 5, 1, 0));
    swatch_set_symbol_rows(symbol_rows);
    menu_set_on_change(m, color_menu_on_change);
    add_ok_clear_cancel_help(m);
}
