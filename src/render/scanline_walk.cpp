// The scanline walk: the active edge table, edge insertion row by row, integer stepping and
// the end rules, and the frame's loop that walks each row and has it drawn (row_draw.cpp).
#include <algorithm>
#include <cstring>

#include "core/core.h"
#include "render/engine_internal.h"

namespace {

constexpr int16_t HEAD = 0;
constexpr int16_t TAIL = 1;

enum : uint8_t { MODE_LEVEL = 0, MODE_SHALLOW_R, MODE_STEEP_R, MODE_SHALLOW_L, MODE_STEEP_L };
// A steep edge's step across is 3 - mode: +1 rightward, -1 leftward.
static_assert(MODE_STEEP_R == 2 && MODE_STEEP_L == 4);

uint16_t g_active_count = 0;
// Slots taken on this row, linked into the sorted list in one walk: each as a key that orders
// by x, then later-taken first (bits 16-31 hold 0xFFFF less the place taken), and names the
// slot in its low bits.
uint64_t g_row_key_store[ACTIVE_SLOTS + 1] = {}; // place 0 stays 0: the sort's sentinel
uint64_t* const g_row_keys = g_row_key_store + 1;
uint16_t g_row_new_count = 0;

void edges_init() {
    ActiveEdge* t = g_engine.edges;
    std::memset(t, 0, sizeof(ActiveEdge) * ACTIVE_SLOTS);
    t[HEAD].x = -32768;
    t[HEAD].next = TAIL;
    t[TAIL].x = 32767;
    t[TAIL].next = -1;
    for (int i = 2; i < ACTIVE_SLOTS; ++i)
        t[i].next = static_cast<int16_t>(i + 1 < ACTIVE_SLOTS ? i + 1 : -1);
    g_engine.free_head = 2;
    g_active_count = 0;
}

// The active list is kept sorted by x, equal x keeping its order: bubble passes that swap
// neighbours strictly out of order give exactly this order, as does any stable sort. The
// scanline step sorts as it walks: an edge it keeps left of the last kept one moves back
// before the first kept edge of larger x, as one stable insertion walk after the step would.
// before_last is the kept edge before last (or the head); returns the new edge before last.
int16_t edge_sort_back(ActiveEdge* t, int16_t before_last, int16_t last, int16_t s) {
    const int16_t x = t[s].x;
    t[last].next = t[s].next;
    // The kept edges up to last are in order: when the one before last (or the head mark, at
    // -32768) is not right of s, last is the first of larger x; otherwise search from the head.
    int16_t p = before_last;
    if (t[before_last].x > x) {
        p = HEAD;
        while (t[t[p].next].x <= x) p = t[p].next;
    }
    t[s].next = t[p].next;
    t[p].next = s;
    return t[s].next == last ? s : before_last;
}

// Measures a leftward shallow run from x (width 1) on; leaves x at the run's left end.
void measure_left_run(ActiveEdge& a, int32_t x) {
    int32_t e = a.error;
    int32_t w = 1;
    while (e <= 0 && x > a.end_x) {
        e += a.step_a;
        --x;
        ++w;
    }
    e += a.step_b;
    a.error = wrap_i16(e);
    a.x = wrap_i16(x);
    a.width = wrap_i16(w);
}

void edge_setup(ActiveEdge& a, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    const int32_t dx = int32_t{x1} - x0, dy = int32_t{y1} - y0;
    const int32_t adx = dx < 0 ? -dx : dx;
    a.end_x = x1;
    a.end_y = y1;
    if (dy == 0) {
        a.mode = MODE_LEVEL;
        a.x = x0 < x1 ? x0 : x1;
        a.width = wrap_i16(adx + 1);
        a.step_a = a.step_b = a.error = 0; // not used by a level edge
        return;
    }
    a.x = x0;
    a.width = 1;
    if (dx >= 0 && dy >= dx) {
        a.mode = MODE_STEEP_R;
        a.step_a = wrap_i16(2 * dx);
        a.error = wrap_i16(2 * dx - dy);
        a.step_b = wrap_i16(2 * dx - 2 * dy);
    } else if (dx >= 0) {
        a.mode = MODE_SHALLOW_R;
        a.step_a = wrap_i16(2 * dy);
        a.error = wrap_i16(2 * dy - dx);
        a.step_b = wrap_i16(2 * dy - 2 * dx);
    } else if (adx <= dy) {
        a.mode = MODE_STEEP_L;
        a.step_a = wrap_i16(2 * adx);
        a.error = wrap_i16(2 * adx - dy);
        a.step_b = wrap_i16(2 * adx - 2 * dy);
    } else {
        a.mode = MODE_SHALLOW_L;
        a.step_a = wrap_i16(2 * dy);
        a.error = wrap_i16(2 * dy - adx);
        a.step_b = wrap_i16(2 * dy - 2 * adx);
        measure_left_run(a, x0);
    }
}

// What each slot's edge does on a row, fixed when it is set up: bit 8 and the low byte, its
// stroke and colour; bit 9, its first row on the screen is still to come; bit 10, its stroke
// goes over the row's others; bits 12 to 15, the fill class of an edge that fills (not level,
// class not 0), else 0.
uint16_t g_edge_plan[ACTIVE_SLOTS];
constexpr uint16_t PLAN_STROKE = 0x100;
constexpr uint16_t PLAN_FIRST_ROW = 0x200;
constexpr uint16_t PLAN_ON_TOP = 0x400;
constexpr uint16_t PLAN_ISLAND = 0x800;    // a small island's outline: by day in its land colour
constexpr uint8_t KIND_LEFT_STROKE = 0x10; // stroked in the low byte of its left colour

// The plan of a new edge by its kind, made once a frame (the border colour may change between
// frames): the stroke colour of kind 0x10 and a level edge's want of fill are added per edge.
uint16_t g_kind_plan[256];

uint8_t stroke_colour(uint8_t kind) {
    if (kind & 0x20) return 1;
    if (kind & 0x40) return 19;
    return static_cast<uint8_t>(g_overlay_colours.border_colour & 0xFF);
}

void kind_plans_make() {
    for (uint32_t kind = 0; kind < 256; ++kind) {
        uint32_t stroke = 0;
        if (kind == KIND_LEFT_STROKE)
            stroke = PLAN_STROKE;
        else if ((kind & 0xF0) != 0)
            stroke = PLAN_STROKE | stroke_colour(static_cast<uint8_t>(kind));
        const uint32_t island = (kind & KIND_ISLAND) != 0 ? PLAN_ISLAND : 0;
        g_kind_plan[kind] =
            static_cast<uint16_t>(stroke | island | PLAN_FIRST_ROW | (kind & 0x0Fu) << 12);
    }
}

// Takes a slot from the free list for the edge (x0, y0) -> (x1, y1); false when none is free.
// The slot is linked into the list by the walk of its row (scanline_walk).
bool edge_insert(const EdgeStyle& style, uint8_t end_flags, int16_t x0, int16_t y0, int16_t x1,
                 int16_t y1) {
    Engine& e = g_engine;
    ActiveEdge* t = e.edges;
    const int16_t s = e.free_head;
    if (s < 0) return false;
    e.free_head = t[s].next;
    ActiveEdge& a = t[s];
    a.left = style.left;
    a.right = style.right;
    a.kind = style.kind;
    // The end flags and end rules are not stored: both rules are the end-list rule for every
    // chain the feeding produces, and the walk applies them through the plan (the first-row
    // rule until the edge's first row on the screen) and by y (the last-row rule).
    edge_setup(a, x0, y0, x1, y1);
    uint32_t plan = g_kind_plan[style.kind];
    if (style.kind == KIND_LEFT_STROKE) plan |= style.left & 0xFFu;
    if ((end_flags & VERTEX_ON_TOP) != 0) plan |= PLAN_ON_TOP;
    if (a.mode == MODE_LEVEL) plan &= 0x0FFFu; // a level edge never fills
    g_edge_plan[s] = static_cast<uint16_t>(plan);
    const uint16_t taken = g_row_new_count++;
    g_row_keys[taken] = uint64_t{static_cast<uint16_t>(a.x ^ 0x8000)} << 32 |
                        uint64_t{0xFFFFu - taken} << 16 | static_cast<uint16_t>(s);
    ++g_active_count;
    return true;
}

// Sorts the keys of a row's new edges: a handful on most rows, so insertion sort below a
// few dozen. The keys all differ, so every sort puts them in the same order. keys[-1] is 0,
// below every key (bits 16-31 are never 0xFFFF), so the inner loop needs no bound test.
void keys_sort(uint64_t* keys, uint16_t n) {
    if (n > 24) {
        std::sort(keys, keys + n);
        return;
    }
    for (uint16_t i = 1; i < n; ++i) {
        const uint64_t k = keys[i];
        uint64_t* j = keys + i;
        for (; j[-1] > k; --j) j[0] = j[-1];
        j[0] = k;
    }
}

// The x of a new edge's key (bits 32-47, offset by 0x8000 so that keys order by x).
inline int32_t row_key_x(uint64_t key) {
    return static_cast<int16_t>(static_cast<uint16_t>(key >> 32) ^ 0x8000u);
}

// The stored segments by the row they start on, each row's in point order, gathered in one
// pass a frame. A segment starts on the row of its upper end, the lower y of its two points,
// which is the row whose band has the segment's group marked: a row's bucket holds the
// segments that walking the marked groups of its band would start there, in the same order.
constexpr int16_t FIRST_EDGE_ROW = ENGINE_TOP - 1;
constexpr int ROW_BUCKETS = ENGINE_BOTTOM - FIRST_EDGE_ROW + 1;
int16_t g_row_first[ROW_BUCKETS];   // first point of each row's bucket, -1 for none
int16_t g_point_next_in_row[12288]; // the next point in the same bucket
static_assert(sizeof g_point_next_in_row / sizeof g_point_next_in_row[0] >= 12288);

// The ring of points first..last (a closed chain), if it bounds land of a class from 2 up
// on one side only, is stroked as a coast or a border and is at most five pixels across one
// way: an island whose outline (the stroke at each row's first land pixel, and the top and
// bottom rows, which hold no fill) would take more than half of it, or all of it. Its segment
// styles are marked, so that the walk notes their strokes; by day those of a coast are drawn in
// the land's colour, and those of a border where they touch water (a state's ring round an
// island, not a small state inland).
[[gnu::noinline]] void island_ring_mark(int32_t first, int32_t last) {
    Engine& e = g_engine;
    const EdgeStyle st = e.styles[first + 1];
    const uint16_t word = st.left | st.right;
    if ((st.kind & 0x0F) < 2 || ((st.kind & 0xF0) != 0x20 && (st.kind & 0xF0) != 0x10) ||
        (st.left != 0 && st.right != 0) || word == COLOUR_LIT || (word >> 8) != 0xFF)
        return;
    int32_t lo_x = 32767, hi_x = -32768, lo_y = 32767, hi_y = -32768;
    for (int32_t i = first; i <= last; ++i) {
        const EdgePoint p = e.points[i];
        lo_x = std::min<int32_t>(lo_x, p.x);
        hi_x = std::max<int32_t>(hi_x, p.x);
        lo_y = std::min<int32_t>(lo_y, p.y);
        hi_y = std::max<int32_t>(hi_y, p.y);
        if (hi_x - lo_x > 4 && hi_y - lo_y > 4) return; // a large ring ends the scan soon
    }
    for (int32_t i = first + 1; i <= last; ++i)
        e.styles[i].kind = static_cast<uint8_t>(e.styles[i].kind | KIND_ISLAND);
}

void row_buckets_build() {
    const Engine& e = g_engine;
    std::fill(g_row_first, g_row_first + ROW_BUCKETS, int16_t{-1});
    // Walked backwards and pushed in front, so that every bucket is in point order. A chain
    // runs from a start point (style 0) to the point before the next; a closed one of at
    // least two segments may be a small island.
    int32_t chain_last = int32_t{e.point_count} - 1;
    for (int32_t i = int32_t{e.point_count} - 1; i >= 1; --i) {
        if (e.styles[i].kind == 0) {
            if (chain_last - i >= 2 &&
                engine_point_word(e.points[i].x, e.points[i].y) ==
                    engine_point_word(e.points[chain_last].x, e.points[chain_last].y))
                island_ring_mark(i, chain_last);
            chain_last = i - 1;
            continue;
        }
        const int32_t py = e.points[i].y, qy = e.points[i - 1].y;
        const int32_t row = (py < qy ? py : qy) - FIRST_EDGE_ROW;
        if (row < 0 || row >= ROW_BUCKETS) continue; // starts below the band: never reached
        g_point_next_in_row[i] = g_row_first[row];
        g_row_first[row] = static_cast<int16_t>(i);
    }
    if (chain_last >= 2 && engine_point_word(e.points[0].x, e.points[0].y) ==
                               engine_point_word(e.points[chain_last].x, e.points[chain_last].y))
        island_ring_mark(0, chain_last);
}

void edges_insert_row(int16_t y) {
    Engine& e = g_engine;
    const int32_t row = int32_t{y} - FIRST_EDGE_ROW;
    if (row < 0 || row >= ROW_BUCKETS) return;
    for (int16_t i = g_row_first[row]; i >= 0; i = g_point_next_in_row[i]) {
        const EdgeStyle style = e.styles[i];
        const EdgePoint p = e.points[i], q = e.points[i - 1];
        // The segment runs down from its upper end; one call, so that it is made inline. Its
        // bucket is the row of the smaller of its two y, so q.y == y says q is the upper end (or
        // level with p), and otherwise p.y == y < q.y: one test, exact for every bucket entry.
        EdgePoint upper = p, lower = q;
        if (q.y == y) {
            upper = q;
            lower = p;
        }
        // Table full: no later edge of the row finds a slot either (none is freed meanwhile).
        if (!edge_insert(style, p.flags, upper.x, upper.y, lower.x, lower.y)) {
            e.edges_dropped = true;
            break;
        }
    }
    keys_sort(g_row_keys, g_row_new_count); // linked into the list by the walk
}

// Appends one stroked run, already clipped to the screen.
inline LineSpan* line_span_put(LineSpan* out, int32_t x, int32_t width, uint16_t plan) {
    out->x = static_cast<int16_t>(x);
    out->width = static_cast<int16_t>(width);
    out->colour = static_cast<uint8_t>(plan);
    return out + 1;
}

// Appends an edge's run (p, w) on the row clipped to 0..639, if anything of it is left. Out of
// line: only the rare edges on top take it, the walk clips the others itself.
[[gnu::noinline]] LineSpan* stroke_run_put(LineSpan* out, int32_t p, int32_t w, uint16_t plan) {
    const int32_t x0 = p < 0 ? 0 : p;
    const int32_t x1 = p + w - 1 > ENGINE_RIGHT ? ENGINE_RIGHT : p + w - 1;
    return x1 >= x0 ? line_span_put(out, x0, x1 - x0 + 1, plan) : out;
}

// The runs of the edges whose strokes go over the others, kept aside during a row's walk and
// appended to its line spans after it, so that they are drawn last. The end is kept in memory,
// not in a register of the walk: only the rare edges on top touch it.
LineSpan g_top_runs[LINE_SPAN_LIMIT];
LineSpan* g_top_end = g_top_runs;

// Advances a shallow or level edge by one row; returns its run's width on this row (the run
// starts at the old x).
int32_t edge_step_shallow(ActiveEdge& a, int32_t p) {
    int32_t w = 1;
    switch (a.mode) {
    case MODE_SHALLOW_R: {
        int32_t x = p + 1;
        int32_t err = a.error;
        while (err <= 0 && a.end_x >= x) {
            err += a.step_a;
            ++x;
            ++w;
        }
        err += a.step_b;
        a.error = wrap_i16(err);
        a.x = wrap_i16(x);
        break;
    }
    case MODE_SHALLOW_L:
        w = a.width;
        measure_left_run(a, p - 1);
        break;
    default: // MODE_LEVEL
        w = a.width;
        break;
    }
    return w;
}

// The walk of one row. Roomy: the line span list has room for a run of every active edge,
// so no run is dropped and the walk need not test for room.
template <bool Roomy> void scanline_walk(int16_t y) {
    Engine& e = g_engine;
    ActiveEdge* t = e.edges;
    RowState& r = e.row;
    int16_t prev = HEAD;        // the last edge kept
    int16_t before_prev = HEAD; // the kept edge before it
    int16_t prev_x = -32768;    // the x of the last edge kept
    int16_t s = t[HEAD].next;
    // Only this walk appends line spans, so their end is kept here and the count stored after.
    LineSpan* out = e.lines + r.line_count;
    LineSpan* const out_end = e.lines + LINE_SPAN_LIMIT;
    g_top_end = g_top_runs; // both lists together stay within the line span limit
    // The row's new edges, sorted, are linked in as the walk reaches them: each before the
    // first old edge of equal or larger x, as linking them all before the walk would. The old
    // edges are in x order and not yet stepped when compared, and 32768 is past every x.
    const uint64_t* new_key = g_row_keys;
    const uint64_t* const new_end = g_row_keys + g_row_new_count;
    g_row_new_count = 0;
    int32_t new_x = new_key < new_end ? row_key_x(*new_key) : 32768;
    for (;;) {
        if (new_x <= t[s].x) {
            const int16_t k = static_cast<int16_t>(*new_key & 0xFFFFu);
            ++new_key;
            new_x = new_key < new_end ? row_key_x(*new_key) : 32768;
            t[k].next = s;
            t[prev].next = k; // prev's next is s whenever the loop comes round
            s = k;
        } else if (s == TAIL) {
            break;
        }
        ActiveEdge& a = t[s];
        const int32_t p = a.x;
        const uint8_t mode = a.mode;
        int32_t w = 1;
        // Leaves after this row besides at its end: a level edge, and a rightward edge once
        // past the right edge (below).
        bool leaves = false;
        if (mode == MODE_STEEP_R || mode == MODE_STEEP_L) {
            // One step down; across when the error is above 0. Which it is follows the slope
            // from row to row, so it is taken by masks, not by a branch the processor guesses.
            const int32_t err = a.error;
            const int32_t across = -static_cast<int32_t>(err > 0); // all ones or 0
            const int32_t step_a = a.step_a, step_b = a.step_b;
            a.error = wrap_i16(err + (step_a ^ ((step_a ^ step_b) & across)));
            a.x = wrap_i16(p + ((3 - int32_t{mode}) & across)); // 3 - mode: +1 or -1
        } else {
            w = edge_step_shallow(a, p);
            leaves = mode == MODE_LEVEL;
        }
        if (p <= ENGINE_RIGHT) {
            const int16_t px = static_cast<int16_t>(p);
            // The floor is 32767 while no list is pending, above every x reaching here.
            if (px > r.pending_floor) end_lists_resolve(px);
            const uint16_t plan = g_edge_plan[s];
            if ((plan & PLAN_STROKE) != 0 && (Roomy || out + (g_top_end - g_top_runs) < out_end)) {
                if ((plan & (PLAN_ON_TOP | PLAN_ISLAND)) != 0) [[unlikely]] {
                    if ((plan & PLAN_ON_TOP) != 0) {
                        g_top_end = stroke_run_put(g_top_end, p, w, plan);
                    } else {
                        LineSpan* const at = out;
                        out = stroke_run_put(out, p, w, plan);
                        if (out != at)
                            island_stroke_note(at - e.lines, a.left | a.right,
                                               (a.kind & 0x20) == 0);
                    }
                } else if (w == 1 && p >= 0) {
                    out = line_span_put(out, p, 1, plan); // one pixel on screen: nothing to clip
                } else {
                    // The run clipped to 0..639 is empty exactly when w <= 0 or p + w <= 0.
                    const int32_t x0 = p < 0 ? 0 : p;
                    const int32_t x1 = p + w - 1 > ENGINE_RIGHT ? ENGINE_RIGHT : p + w - 1;
                    if (x1 >= x0) out = line_span_put(out, x0, x1 - x0 + 1, plan);
                }
            }
            const int16_t cls = static_cast<int16_t>(plan >> 12);
            if (cls != 0) {
                // The first row on the screen and the last row: the end-list rule, and the
                // first-row rule is spent; the rows between: the toggle rule.
                if ((plan & PLAN_FIRST_ROW) != 0 || a.end_y == y) {
                    g_edge_plan[s] = static_cast<uint16_t>(plan & ~PLAN_FIRST_ROW);
                    end_list_add(cls, px, wrap_i16(p + w - 1), a.left, a.right);
                } else {
                    colour_toggle_two(cls, a.left, a.right);
                    colour_resolve(px);
                }
            }
        } else if (mode == MODE_SHALLOW_R || mode == MODE_STEEP_R) {
            leaves = true; // moving right, it never comes back
        }
        // Read only now, so that it is not held across the calls above (nothing changes it).
        const int16_t next = a.next;
        if (leaves || a.end_y <= y) {
            t[prev].next = next;
            a.next = e.free_head;
            e.free_head = s;
            --g_active_count;
        } else if (a.x < prev_x) {
            before_prev = edge_sort_back(t, before_prev, prev, s);
        } else {
            before_prev = prev;
            prev = s;
            prev_x = a.x;
        }
        s = next;
    }
    out = std::copy(g_top_runs, g_top_end, out);
    r.line_count = static_cast<int16_t>(out - e.lines);
}

void scanline_step(int16_t y) {
    Engine& e = g_engine;
    // The walk visits every active edge once, so the count before it is the row's figure.
    if (g_active_count > e.max_active) e.max_active = g_active_count;
    // Each edge adds at most one run, and a row starts with none: always room in practice.
    if (int32_t{e.row.line_count} + g_active_count <= LINE_SPAN_LIMIT)
        scanline_walk<true>(y);
    else
        scanline_walk<false>(y);
    end_lists_resolve(32767);
    day_intervals_close();
    if ((e.row.narrow_count | e.row.island_stroke_count) != 0)
        narrow_land_show(static_cast<int16_t>(g_top_end - g_top_runs));
}

} // namespace

void engine_render() {
    Engine& e = g_engine;
    if (!e.ready) return;
    if (e.point_count > e.max_points) e.max_points = e.point_count;
    e.edges_dropped = false;
    const uint16_t stored_points = e.point_count, stored_symbols = e.symbol_count;
    // Zero padding to whole groups of eight, so group walks never need a bounds test.
    while (e.point_count % 8 != 0 && e.point_count < e.point_capacity) {
        e.points[e.point_count] = EdgePoint{};
        e.styles[e.point_count] = EdgeStyle{};
        ++e.point_count;
    }
    while (e.symbol_count % 8 != 0 && e.symbol_count < e.symbol_capacity) {
        e.symbols[e.symbol_count] = SymbolRecord{};
        ++e.symbol_count;
    }
    edges_init();
    kind_plans_make();
    row_buckets_build();
    // Edges clipped to row top - 1 begin there; one undrawn step brings them to row top.
    edges_insert_row(ENGINE_TOP - 1);
    row_state_reset();
    scanline_step(ENGINE_TOP - 1);
    for (int16_t y = ENGINE_TOP; y <= ENGINE_BOTTOM; ++y) {
        edges_insert_row(y);
        row_state_reset();
        scanline_step(y);
        // The night colours of the stroked runs are taken as draw_line_spans draws them.
        if (y == ENGINE_TOP) engine_draw::symbol_rows_build();
        engine_draw::draw_row(y);
    }
    e.point_count = stored_points;
    e.symbol_count = stored_symbols;
}
