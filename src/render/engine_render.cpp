// The scanline walk: the active edge table, edge insertion row by row, integer stepping, the
// end rules, and the drawing of each row's solid, pattern, line and symbol spans.
#include <algorithm>
#include <cstring>

#include "core/core.h"
#include "display/display.h"
#include "render/engine_internal.h"

namespace {

constexpr int16_t HEAD = 0;
constexpr int16_t TAIL = 1;
constexpr uint8_t RULE_TOGGLE = 0;
constexpr uint8_t RULE_END_LIST = 3;

enum : uint8_t { MODE_LEVEL = 0, MODE_SHALLOW_R, MODE_STEEP_R, MODE_SHALLOW_L, MODE_STEEP_L };

uint16_t g_active_count = 0;
// Slots taken on this row, in the order taken, linked into the sorted list in one walk.
int16_t g_row_new[ACTIVE_SLOTS];
uint16_t g_row_new_count = 0;

// Set by the scanline step when the edges it kept are already in x order.
bool g_edges_in_order = false;

void edges_init() {
    g_edges_in_order = false;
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

// Sorts the active list by x, equal x keeping its order. Bubble passes that swap neighbours
// strictly out of order give exactly this order, as does any stable sort: here each edge
// found left of its predecessor moves back before the first edge of larger x, one walk in
// all for a list that is nearly in order.
void edges_sort() {
    ActiveEdge* t = g_engine.edges;
    if (g_active_count < 2 || g_edges_in_order) return;
    int16_t before_a = HEAD; // the edge before a
    int16_t a = t[HEAD].next;
    while (a != TAIL) {
        const int16_t b = t[a].next;
        if (b == TAIL) break;
        const int16_t x = t[b].x;
        if (t[a].x <= x) {
            before_a = a;
            a = b;
            continue;
        }
        t[a].next = t[b].next;
        // The list up to a is in order: when the edge before a (or the head mark, at -32768)
        // is not right of b, a is the first edge of larger x; otherwise search from the head.
        int16_t p = before_a;
        if (t[before_a].x > x) {
            p = HEAD;
            while (t[t[p].next].x <= x) p = t[p].next;
        }
        t[b].next = t[p].next;
        t[p].next = b;
        if (t[b].next == a) before_a = b;
    }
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

uint8_t stroke_colour(const ActiveEdge& a) {
    if (a.kind == 0x10) return static_cast<uint8_t>(a.left & 0xFF);
    if (a.kind & 0x20) return 1;
    if (a.kind & 0x40) return 19;
    return static_cast<uint8_t>(g_overlay_colours.border_colour & 0xFF);
}

// Each slot's stroke, fixed when the edge is set up: 0 for none, else 0x100 + the colour.
uint16_t g_edge_stroke[ACTIVE_SLOTS];

// Takes a slot from the free list for the edge (x0, y0) -> (x1, y1); false when none is free.
// The slot is linked into the list later, by edges_link_row.
bool edge_insert(const EdgeStyle& style, int16_t x0, int16_t y0, int16_t x1, int16_t y1,
                 uint8_t lower_flags) {
    Engine& e = g_engine;
    ActiveEdge* t = e.edges;
    const int16_t s = e.free_head;
    if (s < 0) return false;
    e.free_head = t[s].next;
    ActiveEdge& a = t[s];
    a = ActiveEdge{};
    a.left = style.left;
    a.right = style.right;
    a.kind = style.kind;
    a.end_flags = lower_flags;
    // Both rules come out as the end-list rule for every chain the feeding produces.
    a.end_rules = static_cast<uint8_t>(RULE_END_LIST | (RULE_END_LIST << 2));
    edge_setup(a, x0, y0, x1, y1);
    g_edge_stroke[s] = static_cast<uint16_t>((a.kind & 0xF0) != 0 ? 0x100u | stroke_colour(a) : 0u);
    g_row_new[g_row_new_count++] = s;
    ++g_active_count;
    return true;
}

// Sorts the keys of a row's new edges: a handful on most rows, so insertion sort below a
// few dozen. The keys all differ, so every sort puts them in the same order.
void keys_sort(uint32_t* keys, uint16_t n) {
    if (n > 24) {
        std::sort(keys, keys + n);
        return;
    }
    for (uint16_t i = 1; i < n; ++i) {
        const uint32_t k = keys[i];
        uint16_t j = i;
        for (; j > 0 && keys[j - 1] > k; --j) keys[j] = keys[j - 1];
        keys[j] = k;
    }
}

// Links the row's new slots into the sorted list as inserting each in turn before the first
// edge of equal or larger x would: by x, later slots first among equal x, before old edges.
void edges_link_row() {
    ActiveEdge* t = g_engine.edges;
    const uint16_t n = g_row_new_count;
    g_row_new_count = 0;
    if (n == 0) return;
    // Keys order by x, then later-taken first; the low half names the slot's place taken.
    uint32_t keys[ACTIVE_SLOTS];
    for (uint16_t i = 0; i < n; ++i)
        keys[i] = uint32_t{static_cast<uint16_t>(t[g_row_new[i]].x ^ 0x8000)} << 16 | (0xFFFFu - i);
    keys_sort(keys, n);
    int16_t prev = HEAD;
    for (uint16_t i = 0; i < n; ++i) {
        const int16_t s = g_row_new[0xFFFFu - (keys[i] & 0xFFFFu)];
        const int16_t x = t[s].x;
        while (t[t[prev].next].x < x) prev = t[prev].next;
        t[s].next = t[prev].next;
        t[prev].next = s;
        prev = s;
    }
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

void row_buckets_build() {
    const Engine& e = g_engine;
    std::fill(g_row_first, g_row_first + ROW_BUCKETS, int16_t{-1});
    // Walked backwards and pushed in front, so that every bucket is in point order.
    for (int32_t i = int32_t{e.point_count} - 1; i >= 1; --i) {
        if (e.styles[i].kind == 0) continue;
        const int32_t py = e.points[i].y, qy = e.points[i - 1].y;
        const int32_t row = (py < qy ? py : qy) - FIRST_EDGE_ROW;
        if (row < 0 || row >= ROW_BUCKETS) continue; // starts below the band: never reached
        g_point_next_in_row[i] = g_row_first[row];
        g_row_first[row] = static_cast<int16_t>(i);
    }
}

void edges_insert_row(int16_t y) {
    Engine& e = g_engine;
    const int32_t row = int32_t{y} - FIRST_EDGE_ROW;
    if (row < 0 || row >= ROW_BUCKETS) return;
    for (int16_t i = g_row_first[row]; i >= 0; i = g_point_next_in_row[i]) {
        const EdgeStyle style = e.styles[i];
        const EdgePoint p = e.points[i], q = e.points[i - 1];
        // The segment runs down from its upper end; one call, so that it is made inline.
        EdgePoint upper, lower;
        if (q.y == y && p.y >= y) {
            upper = q;
            lower = p;
        } else if (p.y == y && q.y > y) {
            upper = p;
            lower = q;
        } else {
            continue;
        }
        // Table full: no later edge of the row finds a slot either (none is freed meanwhile).
        if (!edge_insert(style, upper.x, upper.y, lower.x, lower.y, lower.flags)) {
            e.edges_dropped = true;
            break;
        }
    }
    edges_link_row();
}

void scanline_step(int16_t y) {
    Engine& e = g_engine;
    ActiveEdge* t = e.edges;
    RowState& r = e.row;
    int16_t prev = HEAD;
    int16_t s = t[HEAD].next;
    uint16_t active_here = 0;
    int16_t kept_x = -32768;
    bool in_order = true;
    // Only this walk appends line spans, so their count is kept here and stored at the end.
    LineSpan* const lines = e.lines;
    int16_t line_count = r.line_count;
    while (s != TAIL) {
        ActiveEdge& a = t[s];
        const int16_t next = a.next;
        ++active_here;
        int32_t p = a.x;
        int32_t w = 1;
        bool remove = false;
        switch (a.mode) {
        case MODE_LEVEL:
            w = a.width;
            remove = true;
            break;
        case MODE_SHALLOW_R: {
            int32_t x = int32_t{a.x} + 1;
            int32_t err = a.error;
            while (err <= 0 && a.end_x >= x) {
                err += a.step_a;
                ++x;
                ++w;
            }
            err += a.step_b;
            a.error = wrap_i16(err);
            a.x = wrap_i16(x);
            remove = p > ENGINE_RIGHT;
            break;
        }
        case MODE_STEEP_R:
            if (a.error > 0) {
                a.error = wrap_i16(int32_t{a.error} + a.step_b);
                a.x = wrap_i16(int32_t{a.x} + 1);
            } else {
                a.error = wrap_i16(int32_t{a.error} + a.step_a);
            }
            remove = p > ENGINE_RIGHT;
            break;
        case MODE_SHALLOW_L:
            w = a.width;
            measure_left_run(a, p - 1);
            break;
        default: // MODE_STEEP_L
            if (a.error > 0) {
                a.error = wrap_i16(int32_t{a.error} + a.step_b);
                a.x = wrap_i16(int32_t{a.x} - 1);
            } else {
                a.error = wrap_i16(int32_t{a.error} + a.step_a);
            }
            break;
        }
        if (p <= ENGINE_RIGHT) {
            const int16_t px = static_cast<int16_t>(p);
            if (r.highest_pending > 0 && px > r.pending_floor) end_lists_resolve(px);
            // Last row: the last-row rule; otherwise the first-row rule, which is then spent.
            const uint8_t rule =
                static_cast<uint8_t>(a.end_y == y ? (a.end_rules >> 2) & 3 : a.end_rules & 3);
            a.end_rules = static_cast<uint8_t>(a.end_rules & 0x0C);
            // The run clipped to 0..639 is empty exactly when w <= 0 or p + w <= 0.
            const uint16_t stroke = g_edge_stroke[s];
            if (stroke != 0) {
                const int32_t x0 = p < 0 ? 0 : p;
                const int32_t x1 = p + w - 1 > ENGINE_RIGHT ? ENGINE_RIGHT : p + w - 1;
                if (x1 >= x0 && line_count < LINE_SPAN_LIMIT)
                    lines[line_count++] =
                        LineSpan{static_cast<int16_t>(x0), static_cast<int16_t>(x1 - x0 + 1),
                                 static_cast<uint8_t>(stroke)};
            }
            const int16_t cls = static_cast<int16_t>(a.kind & 0x0F);
            if (a.mode != MODE_LEVEL && cls != 0) {
                if (rule == RULE_END_LIST) {
                    end_list_add(cls, px, wrap_i16(p + w - 1), a.left, a.right);
                } else if (rule == RULE_TOGGLE) {
                    if (a.left != 0) colour_toggle(cls, a.left);
                    if (a.right != 0) colour_toggle(cls, a.right);
                    colour_resolve(px);
                }
            }
        }
        if (remove || a.end_y <= y) {
            t[prev].next = next;
            a.next = e.free_head;
            e.free_head = s;
            --g_active_count;
        } else {
            prev = s;
            if (a.x < kept_x) in_order = false;
            kept_x = a.x;
        }
        s = next;
    }
    r.line_count = line_count;
    g_edges_in_order = in_order;
    if (active_here > e.max_active) e.max_active = active_here;
    end_lists_resolve(32767);
    day_intervals_close();
}

} // namespace

// The drawing of a row: its solid, pattern and line spans and its symbols. Named, so that the
// render tests can draw rows from span lists of their own.
namespace engine_draw {

namespace {

// The runs of the solid span list: each entry ends the run before it, the last goes to 639.
template <class Out> inline void solid_runs(Out& out) {
    const Engine& e = g_engine;
    const int16_t n = e.row.solid_count;
    int32_t from = 0;
    uint8_t colour = 0;
    for (int16_t i = 0; i < n; ++i) {
        const SpanEntry s = e.solid[i];
        if (s.x > 0) {
            const int32_t to = s.x > ENGINE_RIGHT ? ENGINE_RIGHT : s.x - 1;
            if (from <= ENGINE_RIGHT && to >= from)
                out.run(static_cast<int16_t>(from), static_cast<int16_t>(to), colour);
            from = s.x;
        }
        colour = static_cast<uint8_t>(s.colour);
    }
    if (from <= ENGINE_RIGHT) out.run(static_cast<int16_t>(from), ENGINE_RIGHT, colour);
}

// A line run as draw_row_runs draws it: one pixel, or x to x + width - 1.
inline void line_span_draw(RowWriter& row, int16_t x, int16_t width, uint8_t colour) {
    if (width == 1)
        row.pixel(x, colour);
    else
        row.run(x, wrap_i16(int32_t{x} + width - 1), colour);
}

// night_line_colour of every byte, looked up per run.
struct NightLineTable {
    uint8_t colour[256];
};
NightLineTable night_line_table_make() {
    NightLineTable t{};
    for (int c = 0; c < 256; ++c) t.colour[c] = night_line_colour(static_cast<uint8_t>(c));
    return t;
}

// A run of more than two pixels that may straddle a bound of the day interval [c0, c1):
// the part from the first bound inside it on is appended, while the list has room. Returns
// the width left to the run.
[[gnu::noinline]] int16_t line_span_split_two(const LineSpan& l, int16_t c0, int16_t c1) {
    RowState& r = g_engine.row;
    const int32_t last = int32_t{l.x} + l.width - 1;
    int32_t split = -1;
    if (c0 > l.x && c0 <= last) split = c0;
    if (c1 > l.x && c1 <= last && (split < 0 || c1 < split)) split = c1;
    if (split <= 0 || r.line_count >= LINE_SPAN_LIMIT) return l.width;
    g_engine.lines[r.line_count++] =
        LineSpan{static_cast<int16_t>(split), static_cast<int16_t>(last - split + 1), l.colour};
    return static_cast<int16_t>(split - l.x);
}

// The night pass of a row with one day interval [c0, c1), taken run by run as each is drawn:
// a run's night colour and split depend on that run alone, and split parts are appended and
// so drawn after all the others, as when the whole list is mapped before it is drawn. The
// list is not read after drawing, so only the split parts are stored.
template <bool OnScreen> void line_spans_night_two_walk(RowWriter& row, int16_t c0, int16_t c1) {
    static const NightLineTable night = night_line_table_make();
    const LineSpan* const lines = g_engine.lines;
    const LineSpan* end = lines + g_engine.row.line_count;
    // c0 <= x < c1 as one unsigned test; an empty interval has no day.
    const uint32_t day_width = c1 > c0 ? static_cast<uint32_t>(c1 - c0) : 0u;
    for (const LineSpan* l = lines; l < end; ++l) {
        const int16_t x = l->x;
        int16_t width = l->width;
        uint8_t colour = l->colour;
        if (static_cast<uint32_t>(int32_t{x} - c0) >= day_width) colour = night.colour[colour];
        if (OnScreen && width == 1) {
            row.pixel_on(x, colour);
            continue;
        }
        if (width > 2) {
            width = line_span_split_two(*l, c0, c1);
            end = lines + g_engine.row.line_count;
        }
        line_span_draw(row, x, width, colour);
    }
}

// The line runs as they stand.
template <bool OnScreen> void line_spans_walk(RowWriter& row) {
    const LineSpan* const lines = g_engine.lines;
    for (const LineSpan* l = lines; l < lines + g_engine.row.line_count; ++l) {
        if (OnScreen && l->width == 1)
            row.pixel_on(l->x, l->colour);
        else
            line_span_draw(row, l->x, l->width, l->colour);
    }
}

[[gnu::noinline]] void draw_line_spans_night_two(int16_t y, int16_t c0, int16_t c1) {
    RowWriter row(y);
    if (row.on_screen())
        line_spans_night_two_walk<true>(row, c0, c1);
    else
        line_spans_night_two_walk<false>(row, c0, c1);
    row.finish();
}

// The queued symbols by the rows they are drawn on, gathered once a frame. A symbol at y is
// drawn on rows y - 4 .. y + 3, and those rows' bands + 1 all lie in the three bands its own
// marks cover: walking the marked groups of band(Y) + 1 meets it on each of its rows and
// tests every other symbol of those groups away. So each row takes exactly the symbols listed
// for it, in queue order, and those off the screen's sides are left out once.
constexpr int SYMBOL_ROWS = ENGINE_BOTTOM - ENGINE_TOP + 1;
constexpr uint16_t SYMBOL_QUEUE_MAX = 2096;   // the largest budget's queue
uint16_t g_symbol_row_first[SYMBOL_ROWS + 1]; // row k lists [first[k], first[k + 1])
uint16_t g_symbol_row_list[SYMBOL_QUEUE_MAX * 8];

bool symbol_on_screen(const SymbolRecord& s) {
    return s.x >= 4 && s.x <= ENGINE_RIGHT - 3;
}

// The rows y - 4 .. y + 3 of a symbol that lie in the band, counted from the band's top.
void symbol_row_span(const SymbolRecord& s, int32_t& lo, int32_t& hi) {
    lo = int32_t{s.y} - 4 < ENGINE_TOP ? 0 : int32_t{s.y} - 4 - ENGINE_TOP;
    hi = int32_t{s.y} + 3 > ENGINE_BOTTOM ? SYMBOL_ROWS - 1 : int32_t{s.y} + 3 - ENGINE_TOP;
}

// The same runs as a cover of the row: from each entry's x on its colour, up to the next
// entry's x or 640. While the entries' x do not go back this is solid_runs' list exactly
// (the cover stays at 640 once it is there, as the runs stop at 639).
void solid_cover(RowCover& cover) {
    const Engine& e = g_engine;
    const int16_t n = e.row.solid_count;
    uint8_t colour = 0;
    for (int16_t i = 0; i < n; ++i) {
        const SpanEntry s = e.solid[i];
        if (s.x > 0) cover.to(s.x, colour);
        colour = static_cast<uint8_t>(s.colour);
    }
    cover.to(SCREEN_WIDTH, colour);
}

// The runs cover the row unless the list's x went back somewhere; only then are they drawn
// one by one.
void draw_solid_spans(int16_t y) {
    if (g_engine.row.solid_count == 0) {
        fill_row_bytes(0, ENGINE_RIGHT, y, 0);
        return;
    }
    RowCover cover(y);
    solid_cover(cover);
    if (cover.commit()) return;
    RowWriter row(y);
    solid_runs(row);
    row.finish();
}

void draw_pattern_spans(int16_t y) {
    const Engine& e = g_engine;
    const int16_t n = e.row.pattern_count;
    if (n == 0) return;
    int32_t from = 0;
    uint16_t word = 0;
    for (int16_t i = 0; i < n; ++i) {
        const SpanEntry s = e.pattern[i];
        if (s.x <= 0) {
            word = s.colour;
            continue;
        }
        int32_t to = int32_t{s.x} - 1;
        if (to > ENGINE_RIGHT) to = ENGINE_RIGHT;
        if (word != 0 && from <= ENGINE_RIGHT && to >= from)
            draw_pattern_span(static_cast<int16_t>(from), static_cast<int16_t>(to), y, word);
        from = s.x;
        word = s.colour;
    }
    if (word != 0 && from <= ENGINE_RIGHT)
        draw_pattern_span(static_cast<int16_t>(from), ENGINE_RIGHT, y, word);
}

// The stroked runs with their night colours (see line_spans_apply_night), one writer a row.
void draw_line_spans(int16_t y) {
    const Engine& e = g_engine;
    const RowState& r = e.row;
    const bool all_day = r.crossings[0] <= 0 && r.crossings[1] >= ENGINE_RIGHT;
    if (!all_day && r.crossing_count == 2) {
        draw_line_spans_night_two(y, r.crossings[0], r.crossings[1]);
        return;
    }
    if (!all_day) line_spans_apply_night();
    RowWriter row(y);
    if (row.on_screen())
        line_spans_walk<true>(row);
    else
        line_spans_walk<false>(row);
    row.finish();
}

// The symbols listed for row y by symbol_rows_build, in queue order.
void draw_symbol_rows(int16_t y) {
    const Engine& e = g_engine;
    const int32_t k = int32_t{y} - ENGINE_TOP;
    if (k < 0 || k >= SYMBOL_ROWS || g_symbol_row_first[k] == g_symbol_row_first[k + 1]) return;
    RowWriter row(y);
    for (uint32_t j = g_symbol_row_first[k]; j < g_symbol_row_first[k + 1]; ++j) {
        const SymbolRecord s = e.symbols[g_symbol_row_list[j]];
        const int32_t r = int32_t{y} + 4 - s.y; // 0..7 by the list
        const uint32_t code = uint32_t{s.code} + (row_is_day(s.x) ? 0u : 1u);
        if (code >= SYMBOL_CODE_COUNT) continue;
        const uint16_t entry = SYMBOL_TABLE[code];
        const uint8_t bitmap = static_cast<uint8_t>(entry & 0xFF);
        uint8_t colour = static_cast<uint8_t>(entry >> 8);
        if (colour == 0) colour = static_cast<uint8_t>(g_overlay_colours.city_colour & 0xFF);
        if (bitmap >= SYMBOL_BITMAP_COUNT) continue;
        row.bits(static_cast<int16_t>(s.x - 4), SYMBOL_BITMAPS[bitmap][r], colour);
    }
    row.finish();
}

// Row y in the drawing order: solid spans, pattern spans, line spans, symbols.
void row_draw(int16_t y) {
    draw_solid_spans(y);
    draw_pattern_spans(y);
    draw_line_spans(y);
    draw_symbol_rows(y);
}

} // namespace

void symbol_rows_build() {
    const Engine& e = g_engine;
    const uint16_t n = e.symbol_count < SYMBOL_QUEUE_MAX ? e.symbol_count : SYMBOL_QUEUE_MAX;
    uint16_t at[SYMBOL_ROWS + 1] = {};
    for (uint16_t i = 0; i < n; ++i) {
        if (!symbol_on_screen(e.symbols[i])) continue;
        int32_t lo = 0, hi = 0;
        symbol_row_span(e.symbols[i], lo, hi);
        for (int32_t k = lo; k <= hi; ++k) ++at[k + 1];
    }
    for (int k = 0; k < SYMBOL_ROWS; ++k) at[k + 1] = static_cast<uint16_t>(at[k + 1] + at[k]);
    std::copy(at, at + SYMBOL_ROWS + 1, g_symbol_row_first);
    for (uint16_t i = 0; i < n; ++i) {
        if (!symbol_on_screen(e.symbols[i])) continue;
        int32_t lo = 0, hi = 0;
        symbol_row_span(e.symbols[i], lo, hi);
        for (int32_t k = lo; k <= hi; ++k) g_symbol_row_list[at[k]++] = i;
    }
}

void draw_row(int16_t y) {
    row_draw(y);
}

} // namespace engine_draw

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
    row_buckets_build();
    // Edges clipped to row top - 1 begin there; one undrawn step brings them to row top.
    edges_insert_row(ENGINE_TOP - 1);
    row_state_reset();
    scanline_step(ENGINE_TOP - 1);
    for (int16_t y = ENGINE_TOP; y <= ENGINE_BOTTOM; ++y) {
        edges_sort();
        edges_insert_row(y);
        row_state_reset();
        scanline_step(y);
        // The night colours of the stroked runs are taken as draw_line_spans draws them.
        if (y == ENGINE_TOP) engine_draw::symbol_rows_build();
        engine_draw::row_draw(y);
    }
    e.point_count = stored_points;
    e.symbol_count = stored_symbols;
}
