// Globe rendering: the scanline engine that fills and strokes projected outlines row by
// row straight into video memory, its colour resolution, the globe's rim, lit region and
// night, and the producers of the grid, tropics and map overlays.
//
// A frame: engine_begin_frame; producers feed chains of screen points (chain_begin /
// chain_add_point) and symbols (symbol_add); engine_render; engine_end_frame. Filling works
// on a planar map: every edge carries the colour on its left and on its right, and crossing
// it toggles both in the colour set of its fill class; the highest non-empty class wins.
#pragma once

#include <cstdint>

// ---- The globe band ------------------------------------------------------------------------

constexpr int16_t ENGINE_TOP = 63;     // first scanline of the globe band
constexpr int16_t ENGINE_BOTTOM = 445; // last scanline
constexpr int16_t ENGINE_RIGHT = 639;

// Band of screen row y: (y + 1 - top) / 4, rounded towards minus infinity.
constexpr int16_t engine_band(int16_t y) {
    const int32_t d = int32_t{y} + 1 - ENGINE_TOP;
    return static_cast<int16_t>(d >= 0 ? d / 4 : -((3 - d) / 4));
}

// ---- Colour words ---------------------------------------------------------------------------
// High byte 0x00 or 0xFF: solid, palette index in the low byte. 1..254: a pattern (the high
// byte) in the low byte's colour over the solid beneath. 0: no colour.

constexpr uint16_t COLOUR_LIT = 0xFF02;    // the lit globe without any area (sea)
constexpr uint16_t COLOUR_BLACK = 0xFF00;  // solid black
constexpr uint16_t COLOUR_LIGHTS = 0x070A; // pattern 7 in orange: lights on the night side

constexpr bool colour_is_solid(uint16_t w) {
    return (w >> 8) == 0x00 || (w >> 8) == 0xFF;
}

// Edge kinds: fill class in the low nibble, stroke selection in the high nibble.
constexpr uint8_t KIND_LINE = 0x10; // stroked in the low byte of the left colour
constexpr uint8_t KIND_RIM = 0x41;  // class 1, stroked in colour 19 (azure by day)
constexpr uint8_t KIND_LIT = 0x01;  // class 1, no stroke

// ---- Feeding -------------------------------------------------------------------------------

// The chain being fed; each producer keeps one and calls chain_begin before each outline.
struct ChainBuilder {
    bool first = true;      // no previous point yet
    bool connected = false; // the previous point was stored
    uint8_t restarted = 0;  // one segment processed; flags later restart points
    int16_t prev_x = 0, prev_y = 0;
    uint8_t prev_code = 0; // clip code of the previous point
    uint8_t kind = 0;
    uint16_t colour_a = 0, colour_b = 0;
    uint8_t end_flags = 0; // vertex flags of the segment ends it stores (VERTEX_ON_TOP)
};

// Vertex flag of a stored segment end: the segment's strokes are drawn over every other
// stroke of their rows, not in the rows' x order, so that no line it runs along hides it.
constexpr uint8_t VERTEX_ON_TOP = 0x80;

// Chooses the budget from the far heap's free bytes, allocates and clears the buffers and
// resets the counts. False when no budget fits or an allocation fails; the caller logs
// "No Memory Left" (ID 922). With the buffers of an earlier frame still held, only resets.
bool engine_begin_frame();
// Down the screen the segment's left colour is B and its right A; up the screen the
// reverse; level segments as down. Walking round an area one way keeps it on one side.
void chain_begin(ChainBuilder& chain, uint8_t kind, uint16_t colour_a, uint16_t colour_b);
void chain_add_point(ChainBuilder& chain, int16_t x, int16_t y);
// After chain_begin: the chain's strokes are drawn over the other strokes (the route, which
// may run along a grid line or a border).
void chain_stroke_on_top(ChainBuilder& chain);
// Queues a symbol centred at (x, y) (8x8, rows y-4..y+3) unless the queue is full.
void symbol_add(int16_t x, int16_t y, uint8_t code);
// symbol_add for a city's light seen from afar, only while the queue is under three quarters
// full: the lights never crowd out the map's own symbols.
void symbol_add_light(int16_t x, int16_t y, uint8_t code);
// Draws rows top..bottom across the full width; nothing when engine_begin_frame failed.
void engine_render();
// Releases every buffer that exists.
void engine_end_frame();

// What the engine met in the frames since the last reset (for the benchmark and tests).
struct EngineStats {
    int16_t budget_row;      // 1..6 of the last frame, 0 when none fitted
    uint16_t point_capacity; // of the last frame
    uint16_t symbol_capacity;
    uint16_t points; // stored in the last frame (before padding)
    uint16_t symbols;
    uint16_t max_points;       // largest over the frames since engine_stats_reset
    uint16_t max_active_edges; // largest number of edges active on one row, ditto
    bool edges_dropped;        // the last render left out edges: a row had more than the table
};
EngineStats engine_stats();
void engine_stats_reset();

// ---- Settings read by the drawing parts ------------------------------------------------------

// The four overlay colour words derived from the Color menu's swatches: 0 (not drawn) or
// 0xFF00 + a palette index. The program's colour_settings_apply writes them.
struct OverlayColours {
    uint16_t border_colour = 0xFF00;
    uint16_t grid_colour = 0xFF0D;
    uint16_t tropics_colour = 0xFF0D;
    uint16_t city_colour = 0xFF00;
};
extern OverlayColours g_overlay_colours;

// The view options the renderer reads, copied in by the program before each frame (they
// live in ViewOptions), plus the grid increment setting, which lives here.
struct RenderSettings {
    int16_t map_style = 1;          // 0 Physical, 1 Political, 2 Polit Plus
    int16_t season_index = 61;      // solar day of the year / 3
    int16_t political_rotation = 0; // 1..5 for "A".."E", 0 before a choice
    int16_t detail_factor = 4;
    int16_t split_country = 0;  // 0 None, 1 One, 2 All
    int16_t shown_unit = -1;    // feature index of the unit chosen for splitting
    int16_t grid_increment = 4; // the Style menu's "Grid Incr" row, 0..6
};
extern RenderSettings g_render_settings;

// ---- Colours and night -----------------------------------------------------------------------

// The sixteen palette register values of palette 1 (6-bit rgbRGB), index order.
extern const uint8_t GLOBE_PALETTE[16];
// Five political colour words: violet, green, dark red, olive, light grey.
extern const uint16_t POLITICAL_PALETTE[5];
// Night form of a filled colour: 0x07xx becomes the lights, everything else black (0).
uint16_t night_fill_colour(uint16_t word);
// Night form of a stroke colour 0..21; other values are kept as they are.
uint8_t night_line_colour(uint8_t colour);

// ---- Symbols ---------------------------------------------------------------------------------

constexpr int SYMBOL_BITMAP_COUNT = 36;
extern const uint8_t SYMBOL_BITMAPS[SYMBOL_BITMAP_COUNT][8];
// Symbol code -> colour * 256 + bitmap number; colour 0 means the low byte of city_colour.
constexpr int SYMBOL_CODE_COUNT = 116;
extern const uint16_t SYMBOL_TABLE[SYMBOL_CODE_COUNT];
// The city lights' codes: LIGHT_CODE_FIRST + 4 (size - 1) for a mark of 1..4 pixels across,
// nothing by day; + 2 for the same mark over the distant dot by day.
constexpr uint8_t LIGHT_CODE_FIRST = 100;
constexpr int LIGHT_MARK_SIZES = 4;

// ---- Producers and the frame -------------------------------------------------------------------
// The producers read the camera (g_camera, after camera_update) and the current region
// (g_region) as the rest of the program leaves them.

// The rim of the visible globe and its lit region (class 1, 0xFF02), with the terminator.
// No memory for its scratch rows or rim points: "No Memory Left" ID 402 and nothing fed;
// for the terminator's points: ID 404, and the rim alone is fed.
void globe_shade_produce();

// One row of the grid increment table (binary angles; altitude in km).
struct GridIncrement {
    int16_t increment;
    int16_t fine_step;
    int16_t meridians;  // per half-turn
    int16_t fine_steps; // per turn
    int16_t lat_limit;
    int16_t altitude_limit;
};
constexpr int GRID_INCREMENT_COUNT = 7;
extern const GridIncrement GRID_INCREMENTS[GRID_INCREMENT_COUNT];
// The polar circles, the tropics and the equator.
extern const int16_t TROPICS_LATITUDES[5];
// The row used for the chosen grid increment at this altitude (coarser rows when high).
int16_t grid_row_for(int16_t choice, int16_t altitude);
// The latitude and longitude grid in grid_colour and the tropics in tropics_colour.
void grid_produce();

struct ScreenPoint;
struct TableHeader;
struct Region;
// -m <= x <= 639 + m and top - m <= y <= bottom + m.
bool screen_near(const ScreenPoint& p, int16_t m);
// Sets and returns area `index`'s colour word for this frame (map style, season, political
// colouring and splitting).
uint16_t area_colour_for_frame(TableHeader& features, uint16_t index);
// Detail level 0..9 of an area record for this frame (0: not drawn).
uint8_t area_detail_level(const uint8_t* area);
// Whether the screen box of the area's four corners touches the globe band.
bool area_box_visible(const uint8_t* area);
// Feeds one arc record of the region as a chain, by the levels of its two sides.
void arc_feed(const Region& region, const uint8_t* arc);
// Queues the symbol of a point feature record when it is in view and near enough; sets or
// clears its on-screen flag.
void symbol_feature_place(uint8_t* point);
// The current region's areas, border arcs and point symbols.
void map_overlay_produce();

// The drawing steps of a frame: engine_begin_frame (failure logs "No Memory Left", ID 922),
// bands_update, grid, route (when given), rim and lit region, map overlays, engine_render;
// every step after the first only while the error log is OK; engine_end_frame always.
// When the fed points fill the engine's store, or a row has more edges than the table holds,
// the frame is fed (and drawn) again with the detail factor halved, at most twice, so it loses
// detail rather than leaving outlines open.
void render_frame(void (*route_draw)() = nullptr);
// How many times the last frame was fed again a detail level coarser (0, 1 or 2).
int render_frame_coarser_feeds();
