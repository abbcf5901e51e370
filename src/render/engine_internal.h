// The scanline engine's per-frame buffers and row state, shared by the feeding, the
// scanline walk and the colour resolution. Not part of the public face of render/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/core.h"
#include "display/display.h"
#include "render/render.h"

// The records below sit in heap blocks whose sizes are fixed by the frame budget, so they
// are packed to their stated widths.
#pragma pack(push, 1)
struct EdgePoint {
    int16_t x, y;
    uint8_t flags; // vertex flags
};
struct EdgeStyle { // of the segment that ends at this point; zero for a chain start
    uint16_t left, right;
    uint8_t kind;
};
struct SymbolRecord {
    int16_t x, y;
    uint8_t code;
};
struct ActiveEdge {
    uint16_t left, right;
    uint8_t kind;
    int16_t next;
    int16_t end_x, end_y;
    int16_t x;
    int16_t step_a, step_b, error;
    int16_t width;
    uint8_t mode;
    // Kept for the record's stated width; the walk applies the end rules through the slot's
    // plan word (g_edge_plan), so neither is written or read.
    uint8_t end_flags;
    uint8_t end_rules;
};
struct SpanEntry {
    int16_t x;
    uint16_t colour;
};
using LineSpan = RowRun; // drawn a row at a time by the display driver
struct EndEntry {
    uint16_t left, right;
};
#pragma pack(pop)

static_assert(sizeof(EdgePoint) == 5 && sizeof(EdgeStyle) == 5 && sizeof(SymbolRecord) == 5);
static_assert(sizeof(ActiveEdge) == 24 && sizeof(LineSpan) == 5);

constexpr int SOLID_SPAN_LIMIT = 249;
constexpr int PATTERN_SPAN_LIMIT = 99;
constexpr int LINE_SPAN_LIMIT = 299;
constexpr int ACTIVE_SLOTS = 300;
constexpr int FILL_CLASSES = 16;
constexpr int COLOUR_SET_WORDS = 8; // up to seven colours, then a zero
constexpr int END_LIST_ENTRIES = 24;
constexpr int POINT_BANDS = 98;
constexpr int SYMBOL_BANDS = 100;

// Byte layout of the 11,892-byte block, in order.
constexpr uint32_t BLOCK_SOLID = 0;
constexpr uint32_t BLOCK_PATTERN = BLOCK_SOLID + 1000;
constexpr uint32_t BLOCK_LINES = BLOCK_PATTERN + 400;
constexpr uint32_t BLOCK_EDGES = BLOCK_LINES + 1500;
constexpr uint32_t BLOCK_COLOUR_SETS = BLOCK_EDGES + ACTIVE_SLOTS * 24;
constexpr uint32_t BLOCK_END_LISTS = BLOCK_COLOUR_SETS + FILL_CLASSES * COLOUR_SET_WORDS * 2;
constexpr uint32_t BLOCK_BYTES = BLOCK_END_LISTS + FILL_CLASSES * END_LIST_ENTRIES * 4;
static_assert(BLOCK_BYTES == 11892);

// Bytes subtracted from the free heap before choosing a budget row.
constexpr uint32_t ENGINE_RESERVE_BYTES = 22404;

struct EngineBudgetRow {
    uint16_t points, symbols;
    int16_t needed_kb; // free memory needed above the reserve
};
extern const EngineBudgetRow ENGINE_BUDGET[6];

struct EndListHeader {
    int16_t first_x, last_x, count;
};

// The colour state of the current row (rebuilt for every row).
struct RowState {
    EndListHeader end_headers[FILL_CLASSES];
    int16_t highest_pending;
    int16_t pending_floor;    // no class with end-list entries has its last x below this
    uint16_t pending_classes; // bit c: class c's end list has entries
    uint16_t filled_classes;  // bit c: class c's colour set is not empty
    int16_t crossings[4];
    int16_t crossing_count;
    int16_t last_toggled;
    int16_t highest_touched;
    int16_t visible_class;
    uint16_t last_solid;
    uint16_t active_pattern;
    int16_t solid_count, pattern_count, line_count;
    // The land the solid list is in after water (LAND_NONE when it is not): where it began
    // and the colour at that x, to note land too narrow for its coast strokes.
    int16_t land_from;
    uint16_t land_first;
    int16_t narrow_count;        // entries of g_narrow_land on this row
    int16_t island_stroke_count; // entries of g_island_strokes on this row
};
constexpr int16_t LAND_NONE = -32768;

struct Engine {
    bool ready = false; // engine_begin_frame succeeded and the buffers exist
    int16_t budget_row = 0;
    uint16_t point_capacity = 0, symbol_capacity = 0;
    uint16_t point_count = 0, symbol_count = 0;
    uint16_t point_row_bytes = 0, symbol_row_bytes = 0;
    EdgePoint* points = nullptr;
    EdgeStyle* styles = nullptr;
    SymbolRecord* symbols = nullptr;
    uint8_t* bitmaps = nullptr; // point bands, then symbol bands
    uint32_t bitmap_bytes = 0;
    uint8_t* block = nullptr; // spans, active edges, colour sets, end lists
    // Views into the block.
    SpanEntry* solid = nullptr;
    SpanEntry* pattern = nullptr;
    LineSpan* lines = nullptr;
    ActiveEdge* edges = nullptr;
    uint16_t* colour_sets = nullptr; // [class * 8 + i]
    EndEntry* end_entries = nullptr; // [class * 24 + i]
    int16_t free_head = -1;
    RowState row{};
    uint16_t max_points = 0, max_active = 0;
    bool edges_dropped = false; // a row of the last render had more edges than the table holds
};
extern Engine g_engine;

inline uint8_t* engine_point_band_row(int16_t band) {
    return g_engine.bitmaps + static_cast<uint32_t>(band) * g_engine.point_row_bytes;
}
inline uint8_t* engine_symbol_band_row(int16_t band) {
    return g_engine.bitmaps + uint32_t{POINT_BANDS} * g_engine.point_row_bytes +
           static_cast<uint32_t>(band) * g_engine.symbol_row_bytes;
}

// ---- Feeding a point ------------------------------------------------------------------------
// chain_begin and chain_add_point's work, inline so that the producers' point loops pay no
// call for it and keep the chain in registers.
inline void engine_chain_begin(ChainBuilder& chain, uint8_t kind, uint16_t colour_a,
                               uint16_t colour_b) {
    chain.first = true;
    chain.connected = false;
    chain.restarted = 0;
    chain.kind = kind;
    chain.colour_a = colour_a;
    chain.colour_b = colour_b;
    chain.end_flags = 0;
}
inline uint8_t engine_clip_code(int16_t x, int16_t y) {
    uint8_t code = 0;
    if (x > ENGINE_RIGHT) code |= 4;
    if (y < ENGINE_TOP)
        code |= 2;
    else if (y > ENGINE_BOTTOM)
        code |= 1;
    return code;
}

// Stores one point; style zero marks a chain start or restart.
inline uint16_t engine_store_point(int16_t x, int16_t y, uint8_t flags, uint16_t left,
                                   uint16_t right, uint8_t kind) {
    Engine& e = g_engine;
    const uint16_t i = e.point_count;
    e.points[i] = EdgePoint{x, y, flags};
    e.styles[i] = EdgeStyle{left, right, kind};
    e.point_count = static_cast<uint16_t>(i + 1);
    return i;
}

// The band bitmap mark of a stored segment. The scanline walk finds new edges through its
// own per-row buckets, which meet the same segments as walking these marks would.
inline void engine_mark_point_band(int16_t upper_y, uint16_t index) {
    const int16_t band = engine_band(upper_y);
    if (band < 0 || band >= POINT_BANDS) return; // cannot happen with stored segments
    engine_point_band_row(band)[index / 64] |= static_cast<uint8_t>(1u << ((index % 64) / 8));
}

// x where the segment from (ax, ay) to (bx, by) crosses row top - 1, measured from b.
inline int16_t engine_cross_above_top(int16_t ax, int16_t ay, int16_t bx, int16_t by) {
    const int64_t num = (int64_t{bx} - ax) * (int64_t{by} - ENGINE_TOP + 1);
    const int64_t den = int64_t{by} - ay;
    return wrap_i16(static_cast<int32_t>(int64_t{bx} - num / den));
}

// A segment between two points inside the band: the common case, with the rules of
// engine_feed_any below taken for it (both ends lie at or below the top, so neither is
// clipped, the start point is the previous point itself and the upper end the higher one).
inline void engine_feed_inside(ChainBuilder& c, int16_t x, int16_t y) {
    Engine& e = g_engine;
    if (!c.connected) { // the previous point starts (or restarts) the outline
        engine_store_point(c.prev_x, c.prev_y, c.restarted, 0, 0, 0);
        c.connected = true;
        c.restarted = 1;
    }
    const uint16_t i = e.point_count;
    e.points[i] = EdgePoint{x, y, c.end_flags};
    // Up and down follow the outline's turns, so the side colours are swapped by a mask, not
    // a branch: up the screen A is on the left, otherwise B.
    const uint32_t down_word = uint32_t{c.colour_b} | uint32_t{c.colour_a} << 16;
    const uint32_t swapped = down_word ^ (down_word >> 16 | down_word << 16);
    const uint32_t word = down_word ^ (swapped & (0u - uint32_t{c.prev_y > y}));
    e.styles[i] = EdgeStyle{static_cast<uint16_t>(word), static_cast<uint16_t>(word >> 16), c.kind};
    e.point_count = static_cast<uint16_t>(i + 1);
    // The upper end is the smaller y; both lie in the band's rows, so its band is the shift
    // alone, 0..95.
    const int32_t upper = y < c.prev_y ? y : c.prev_y;
    engine_point_band_row(static_cast<int16_t>((upper + 1 - ENGINE_TOP) >> 2))[i / 64] |=
        static_cast<uint8_t>(1u << ((i % 64) / 8));
    c.prev_x = x;
    c.prev_y = y;
}

// chain_add_point's rules in full (engine_feed.cpp); chain_feed_point takes the common case itself.
void chain_feed_point_any(ChainBuilder& c, int16_t x, int16_t y);

// x and y as one word, for the test of a repeated point.
inline uint32_t engine_point_word(int16_t x, int16_t y) {
    return uint32_t{static_cast<uint16_t>(x)} | uint32_t{static_cast<uint16_t>(y)} << 16;
}

// Whether the engine is ready and n more points fed, each storing at most two, stay clear of
// its capacity: a producer that knows this for a run of points may feed them with Roomy.
inline bool engine_room_for(int32_t n) {
    const Engine& e = g_engine;
    return e.ready && int32_t{e.point_count} + 2 * n + 2 < int32_t{e.point_capacity};
}

// Roomy: engine_room_for held for every point fed since, so the ready and room tests are
// known to pass.
template <bool Roomy = false> inline void chain_feed_point(ChainBuilder& c, int16_t x, int16_t y) {
    const Engine& e = g_engine;
    // After a point inside the band (not the first), this point inside it too (clip code 0),
    // new and with room: what the full rules do then, without their tests. The conditions
    // are joined without short cuts, so the choice is one branch.
    const bool inside = (x <= ENGINE_RIGHT) & (static_cast<uint32_t>(int32_t{y} - ENGINE_TOP) <=
                                               static_cast<uint32_t>(ENGINE_BOTTOM - ENGINE_TOP));
    const bool moved = engine_point_word(x, y) != engine_point_word(c.prev_x, c.prev_y);
    const bool room = Roomy || (e.ready & (e.point_count + 2 < e.point_capacity));
    if (!c.first & (c.prev_code == 0) & inside & moved & room) {
        engine_feed_inside(c, x, y); // both codes stay 0
        return;
    }
    chain_feed_point_any(c, x, y);
}

// The full rules: first point, clipping, start points and the crossing of row top - 1.
inline void engine_feed_any(ChainBuilder& c, int16_t x, int16_t y) {
    Engine& e = g_engine;
    if (!e.ready) return;
    if (!c.first && x == c.prev_x && y == c.prev_y) return;
    if (e.point_count + 2 >= e.point_capacity) return; // full for this frame
    const uint8_t code = engine_clip_code(x, y);
    if (c.first) {
        c.prev_x = x;
        c.prev_y = y;
        c.prev_code = code;
        c.first = false;
        return;
    }
    constexpr int16_t above = ENGINE_TOP - 1;
    if ((code & c.prev_code) != 0) {
        c.connected = false;
    } else {
        const int16_t qx = c.prev_x, qy = c.prev_y;
        int16_t upper;
        uint16_t end;
        if (qy < y) { // running down the screen
            if (!c.connected) {
                if (qy < above) {
                    engine_store_point(engine_cross_above_top(qx, qy, x, y), above, c.restarted, 0,
                                       0, 0);
                } else {
                    engine_store_point(qx, qy, c.restarted, 0, 0, 0);
                }
            }
            upper = qy < above ? above : qy;
            end = engine_store_point(x, y, c.end_flags, c.colour_b, c.colour_a, c.kind);
            c.connected = true;
        } else if (qy > y) { // running up
            if (!c.connected) engine_store_point(qx, qy, c.restarted, 0, 0, 0);
            if (y < above) {
                end = engine_store_point(engine_cross_above_top(x, y, qx, qy), above, c.end_flags,
                                         c.colour_a, c.colour_b, c.kind);
                c.connected = false;
                upper = above;
            } else {
                end = engine_store_point(x, y, c.end_flags, c.colour_a, c.colour_b, c.kind);
                c.connected = true;
                upper = y;
            }
        } else { // level
            if (!c.connected) engine_store_point(qx, qy, c.restarted, 0, 0, 0);
            end = engine_store_point(x, y, c.end_flags, c.colour_b, c.colour_a, c.kind);
            c.connected = true;
            upper = y;
        }
        engine_mark_point_band(upper, end);
    }
    c.restarted = 1;
    c.prev_x = x;
    c.prev_y = y;
    c.prev_code = code;
}

// ---- Colour resolution along a row ----------------------------------------------------------
// The small steps the scanline walk takes per edge are inline here, so the walk pays no call.
void row_state_reset();
inline void end_list_add(int16_t cls, int16_t x_first, int16_t x_last, uint16_t left,
                         uint16_t right) {
    RowState& r = g_engine.row;
    EndListHeader& h = r.end_headers[cls];
    if (h.count == 0) {
        h.first_x = x_first;
        h.last_x = x_last;
        if (x_last < r.pending_floor) r.pending_floor = x_last;
        r.pending_classes = static_cast<uint16_t>(r.pending_classes | (1u << cls));
    } else if (x_last > h.last_x) {
        h.last_x = x_last;
    }
    if (h.count >= END_LIST_ENTRIES) return;
    g_engine.end_entries[cls * END_LIST_ENTRIES + h.count++] = EndEntry{left, right};
    if (r.highest_pending < cls) r.highest_pending = cls;
}
void end_lists_resolve(int16_t x);
// The marks a toggle leaves: whether the class's set holds a word, the class last toggled and
// the highest touched. Which way each goes follows the map, so they are stores of selects and
// masks, not branches the processor must guess.
inline void colour_toggle_marks(int16_t cls, bool filled) {
    RowState& r = g_engine.row;
    const uint32_t bit = 1u << cls;
    r.filled_classes = static_cast<uint16_t>((r.filled_classes & ~bit) | (bit & -uint32_t{filled}));
    r.last_toggled = cls;
    r.highest_touched = r.highest_touched < cls ? cls : r.highest_touched;
}
inline void colour_toggle(int16_t cls, uint16_t word) {
    uint16_t* set = g_engine.colour_sets + cls * COLOUR_SET_WORDS;
    if (set[0] == 0) {
        set[0] = word;
    } else {
        int i = 0;
        while (i < COLOUR_SET_WORDS - 1 && set[i] != 0 && set[i] != word) ++i;
        if (i < COLOUR_SET_WORDS - 1 && set[i] == word) {
            // The set's words are a run from place 0 with zeros after it, so moving up
            // stops at the first zero.
            for (; i < COLOUR_SET_WORDS - 2 && set[i + 1] != 0; ++i) set[i] = set[i + 1];
            set[i] = 0;
        } else if (i < COLOUR_SET_WORDS - 1) {
            set[i] = word; // first free place
        } else {
            set[COLOUR_SET_WORDS - 2] = word; // all seven full: overwrite the last
        }
    }
    colour_toggle_marks(cls, set[0] != 0);
}
// Toggles two words in turn (either may be 0, for none): an edge crossed between rows, its left
// then its right colour, and the pair of equal end-list entries at a pass-through vertex.
inline void colour_toggle_two(int16_t cls, uint16_t first, uint16_t second) {
    uint16_t* set = g_engine.colour_sets + cls * COLOUR_SET_WORDS;
    if (set[0] == first && set[1] == 0 && (first | second) != 0) {
        // The set is {first} or empty with no first: after the first toggle it is empty, so the
        // second leaves it {second}, or empty when there is none.
        set[0] = second;
        colour_toggle_marks(cls, second != 0);
        return;
    }
    if (first != 0) colour_toggle(cls, first);
    if (second != 0) colour_toggle(cls, second);
}
void colour_resolve(int16_t x);
void day_intervals_close();

// A row's land between water on both sides, at most two pixels wide (x0 == x1 for an island
// narrower than a pixel, which has no fill of its own): its coast strokes cover it whole.
struct NarrowLand {
    int16_t x0, x1;      // the land's pixels are x0 .. x1 - 1
    uint8_t first, last; // the colour at x0 and at x1 - 1 (at x0 when x0 == x1)
};
constexpr int NARROW_LAND_LIMIT = 64;
extern NarrowLand g_narrow_land[NARROW_LAND_LIMIT];

// Kind bit of a stored segment of a small island's outline, set as the row buckets are built
// (no map arc has it: the high nibble selects a stroke by bits 0x10, 0x20 and 0x40).
constexpr uint8_t KIND_ISLAND = 0x80;
// A line run of a small island's outline and the island's solid colour word.
struct IslandStroke {
    int16_t index; // in the row's line span list
    uint16_t word;
    bool by_water; // only where the row's fill beside it is water (a border's stroke)
};
extern IslandStroke g_island_strokes[LINE_SPAN_LIMIT];
inline void island_stroke_note(ptrdiff_t index, uint16_t word, bool by_water) {
    RowState& r = g_engine.row;
    if (r.island_stroke_count >= LINE_SPAN_LIMIT) return;
    g_island_strokes[r.island_stroke_count++] =
        IslandStroke{static_cast<int16_t>(index), word, by_water};
}
// By day the narrow land of the row is drawn over its strokes, before the last `top` line
// runs (those drawn over all others), and small islands' outlines take their land colour;
// after the row's crossings are closed.
void narrow_land_show(int16_t top);
// True when x lies in a day interval of the current row.
inline bool row_is_day(int16_t x) {
    const RowState& r = g_engine.row;
    if (r.crossing_count >= 2 && r.crossings[0] <= x && x < r.crossings[1]) return true;
    return r.crossing_count >= 4 && r.crossings[2] <= x && x < r.crossings[3];
}
// Night colours for the stroked runs, after the scanline step and before drawing.
void line_spans_apply_night();
// Line span list append (x, width already clipped); dropped when full.
inline void line_span_add(int16_t x, int16_t width, uint8_t colour) {
    RowState& r = g_engine.row;
    if (r.line_count >= LINE_SPAN_LIMIT) return;
    g_engine.lines[r.line_count++] = LineSpan{x, width, colour};
}

// ---- Row drawing, named for the render tests ----------------------------------------------
namespace engine_draw {
// Gathers the queued symbols by the rows they are drawn on; once a frame, before any row.
void symbol_rows_build();
// Draws row y from the row's lists: solid, pattern and line spans, then symbols.
void draw_row(int16_t y);
} // namespace engine_draw
