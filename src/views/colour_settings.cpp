// The Color menu's swatches and the overlay colour words derived from them.
#include "core/core.h"
#include "render/render.h"
#include "views/views.h"

// Turns the swatch numbers chosen for border, grid, tropics and cities into the colour words the
// overlay uses, and stores those numbers in a view file. Reading changes only the settings passed
// in, so colour_settings_apply has to follow before the overlay colours change. The two tables
// differ only in their last entry.
const uint16_t COLOUR_TABLE_G[COLOUR_SWATCH_COUNT] = {0,      0xFF00, 0xFF0D, 0xFF0F,
                                                      0xFF07, 0xFF0B, 0xFF0A, 0xFF03};
const uint16_t COLOUR_TABLE_B[COLOUR_SWATCH_COUNT] = {0,      0xFF00, 0xFF0D, 0xFF0F,
                                                      0xFF07, 0xFF0B, 0xFF0A, 0xFF0C};

// Same values as colour_settings_defaults; change both together.
ColourSettings g_colour_settings = {1, 0, 2, 2, 1, {0, 0, 0, 0}};

namespace {

uint16_t swatch_colour(const uint16_t (&table)[COLOUR_SWATCH_COUNT], int16_t swatch) {
    // Swatches read from a file are not range-checked there, so a number outside the table ends up
    // here and gives 0, the same as swatch 0.
    return (swatch >= 0 && swatch < COLOUR_SWATCH_COUNT) ? table[swatch] : 0;
}

} // namespace

void colour_settings_defaults(ColourSettings& s) {
    s = ColourSettings{1, 0, 2, 2, 1, {0, 0, 0, 0}};
}

void colour_settings_apply(const ColourSettings& s) {
    g_overlay_colours.border_colour = swatch_colour(COLOUR_TABLE_B, s.border_swatch);
    g_overlay_colours.grid_colour = swatch_colour(COLOUR_TABLE_G, s.grid_swatch);
    g_overlay_colours.tropics_colour = swatch_colour(COLOUR_TABLE_G, s.tropics_swatch);
    g_overlay_colours.city_colour = swatch_colour(COLOUR_TABLE_B, s.city_swatch);
}

void colour_settings_write(const ColourSettings& s, uint8_t out[COLOUR_SETTINGS_FILE_SIZE]) {
    LeWriter w{out};
    w.i16(s.border_swatch);
    // Reserved words are written back as they were read, so loading and saving keeps them.
    w.i16(s.reserved_1);
    w.i16(s.grid_swatch);
    w.i16(s.tropics_swatch);
    w.i16(s.city_swatch);
    for (int16_t v : s.reserved_2) w.i16(v);
}

void colour_settings_read(ColourSettings& s, const uint8_t in[COLOUR_SETTINGS_FILE_SIZE]) {
    LeReader r{in};
    s.border_swatch = r.i16();
    s.reserved_1 = r.i16();
    s.grid_swatch = r.i16();
    s.tropics_swatch = r.i16();
    s.city_swatch = r.i16();
    for (int16_t& v : s.reserved_2) v = r.i16();
}
