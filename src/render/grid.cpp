// The latitude and longitude grid and the tropics, fed as stroked chains (kind 0x10) along
// the parts of each circle that face the eye.
#include "camera/camera.h"
#include "core/core.h"
#include "render/engine_internal.h"
#include "render/render.h"

// Picks a table row from the chosen increment and the altitude, then walks each parallel and
// meridian in steps, feeding the points inside their latitude band's view window to one chain per
// line. The windows come from g_bands, so bands_update has to run first, as render_frame does.
// Each row's lat_limit is a multiple of its increment, so the parallels hit latitude 0 exactly.
const GridIncrement GRID_INCREMENTS[GRID_INCREMENT_COUNT] = {
    {364, 364, 90, 180, 14560, 1500},   {546, 546, 60, 120, 13650, 2500},
    {910, 455, 36, 144, 14560, 5000},   {1365, 455, 24, 144, 13650, 32767},
    {1820, 455, 18, 144, 14560, 32767}, {2184, 546, 15, 120, 13104, 32767},
    {2730, 455, 12, 144, 13650, 32767},
};

const int16_t TROPICS_LATITUDES[5] = {-12115, -4269, 0, 4269, 12115};

namespace {

struct GridParams {
    GridIncrement row;
    int16_t step;
    int16_t steps;
};

// lon must already include earth_turn; nothing here adds it.
void feed_geo(ChainBuilder& chain, const Camera& c, Angle lat, Angle lon) {
    ScreenPoint sp;
    project_point(c, vec_from_geo(lat, lon, c.radius), sp);
    chain_feed_point(chain, sp.x, sp.y);
}

void parallel_draw(const Camera& c, const GridParams& g, Angle lat, uint16_t colour) {
    const LongitudeWindow& w = g_bands[band_index(lat)].view_window;
    if (!w.some) return;
    const int32_t inc = g.row.increment;
    const int32_t west = w.partial ? w.lo : -32768;
    // Keeps the points in step with the meridians: with increment 1820, earth_turn 2000 and west
    // 10000 this gives 180 + 4 * 1820 = 7460, and two increments on is 11100, meridian 5.
    Angle lon = wrap_i16(int32_t{c.earth_turn} % inc + (west / inc - 1) * inc);
    ChainBuilder chain;
    chain_begin(chain, KIND_LINE, colour, colour);
    bool on = false;
    // Steps spent searching for the window count too. With the whole circle in view, steps + 1
    // points span 65520 of 65536 units, nearly closing it.
    for (int32_t n = 0; n <= g.steps; ++n) {
        if (window_contains(w, lon)) {
            feed_geo(chain, c, lat, lon);
            on = true;
            lon = wrap_i16(int32_t{lon} + g.step);
        } else {
            if (on) break;
            lon = wrap_i16(int32_t{lon} + inc);
        }
    }
}

void meridian_draw(const Camera& c, const GridParams& g, Angle lon, int32_t limit,
                   uint16_t colour) {
    ChainBuilder chain;
    chain_begin(chain, KIND_LINE, colour, colour);
    bool on = false;
    for (int32_t lat = limit; lat >= -limit; lat -= g.step) {
        const Angle phi = static_cast<Angle>(lat);
        if (window_contains(g_bands[band_index(phi)].view_window, lon)) {
            feed_geo(chain, c, phi, lon);
            on = true;
        } else if (on) {
            break;
        }
    }
}

} // namespace

// Choice 0 at altitude 3000 passes limits 1500 and 2500 and gives row 2; rows from 3 on admit
// every altitude.
int16_t grid_row_for(int16_t choice, int16_t altitude) {
    int16_t row = choice < 0                       ? 0
                  : choice >= GRID_INCREMENT_COUNT ? GRID_INCREMENT_COUNT - 1
                                                   : choice;
    while (row < GRID_INCREMENT_COUNT - 1 && GRID_INCREMENTS[row].altitude_limit < altitude) ++row;
    return row;
}

void grid_produce() {
    const Camera& c = g_camera;
    const uint16_t grid = g_overlay_colours.grid_colour;
    const uint16_t tropics = g_overlay_colours.tropics_colour;
    const int16_t altitude = camera_altitude(c);
    GridParams g;
    g.row = GRID_INCREMENTS[grid_row_for(g_render_settings.grid_increment, altitude)];
    // Only the spacing of points along a line changes here, not the spacing of lines.
    if (int32_t{altitude} < 15 * int32_t{c.focal}) {
        g.step = g.row.fine_step;
        g.steps = g.row.fine_steps;
    } else {
        g.step = g.row.increment;
        g.steps = static_cast<int16_t>(2 * g.row.meridians);
    }
    if (grid == 0) return;
    const int32_t limit = g.row.lat_limit;
    for (int32_t lat = -limit; lat <= limit; lat += g.row.increment) {
        if (lat == 0 && tropics != 0) continue; // the equator is drawn once, as a tropic
        parallel_draw(c, g, static_cast<Angle>(lat), grid);
    }
    if (tropics != 0)
        for (Angle lat : TROPICS_LATITUDES) parallel_draw(c, g, lat, tropics);
    // Stops before +meridians, which would fall 16 units from the first line.
    for (int32_t i = -g.row.meridians; i < g.row.meridians; ++i) {
        const Angle lon = wrap_i16(i * g.row.increment + c.earth_turn);
        // Every fourth meridian runs almost to the poles (16384); the others stop at lat_limit,
        // which keeps them from crowding there.
        meridian_draw(c, g, lon, i % 4 == 0 ? 16380 : limit, grid);
    }
}
