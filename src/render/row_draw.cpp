// The drawing of each row of the scanline engine: the solid, pattern and line spans the walk
// left in the row's lists, with the night colours of stroked runs, and the queued symbols.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "core/core.h"
#include "display/display.h"
#include "render/engine_internal.h"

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

// A line run's x and width as one word, width in the high half: a pixel on the row is exactly
// a word from 1 << 16 up to (1 << 16) + 639, and less 1 << 16 it is x.
inline uint32_t x_width_of(const LineSpan* l) {
    static_assert(std::endian::native == std::endian::little && offsetof(LineSpan, width) == 2);
    uint32_t x_width;
    std::memcpy(&x_width, l, sizeof x_width);
    return x_width;
}

// The day pixels on the row, x in [x0, x0 + width) with the interval [c0, c1) clipped to
// 0..639, by one test of a run's x and width word: so the test also says it is on the row.
struct LitPixels {
    uint32_t word, width;
    LitPixels(int16_t c0, int16_t c1) {
        const int32_t x0 = c0 > 0 ? c0 : 0;
        const int32_t x1 = c1 < SCREEN_WIDTH ? c1 : SCREEN_WIDTH;
        word = 0x10000u + static_cast<uint32_t>(x0);
        width = x1 > x0 ? static_cast<uint32_t>(x1 - x0) : 0u;
    }
    bool holds(uint32_t x_width) const { return x_width - word < width; }
};

// The night pass of a row with one day interval [c0, c1), taken run by run as each is drawn:
// a run's night colour and split depend on that run alone, and split parts are appended and
// so drawn after all the others, as when the whole list is mapped before it is drawn. The
// list is not read after drawing, so only the split parts are stored.
template <bool OnScreen>
void line_spans_night_two_walk(RowWriter& row, int16_t c0, int16_t c1, const LineSpan* from) {
    static const NightLineTable night = night_line_table_make();
    const LineSpan* const lines = g_engine.lines;
    const LineSpan* end = lines + g_engine.row.line_count;
    // c0 <= x < c1 as one unsigned test; an empty interval has no day.
    const uint32_t day_width = c1 > c0 ? static_cast<uint32_t>(c1 - c0) : 0u;
    const LitPixels lit(c0, c1);
    for (const LineSpan* l = from; l < end; ++l) {
        if (OnScreen) {
            // A pixel on the row is by day exactly when lit holds it (see LitPixels).
            const uint32_t x_width = x_width_of(l);
            if (lit.holds(x_width)) [[likely]] {
                row.pixel_in(x_width - 0x10000u, l->colour);
                continue;
            }
            if (x_width - 0x10000u < static_cast<uint32_t>(SCREEN_WIDTH)) {
                row.pixel_in(x_width - 0x10000u, night.colour[l->colour]);
                continue;
            }
        }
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
template <bool OnScreen> void line_spans_walk(RowWriter& row, const LineSpan* from) {
    const LineSpan* const lines = g_engine.lines;
    for (const LineSpan* l = from; l < lines + g_engine.row.line_count; ++l) {
        // A pixel on the row by one test of its x and width word.
        const uint32_t pixel_x = x_width_of(l) - 0x10000u;
        if (OnScreen && pixel_x < static_cast<uint32_t>(SCREEN_WIDTH))
            row.pixel_in(pixel_x, l->colour);
        else
            line_span_draw(row, l->x, l->width, l->colour);
    }
}

// The line runs from `from` on through a writer of their own: after the others, or all of them.
[[gnu::noinline]] void draw_line_spans_night_two(int16_t y, int16_t c0, int16_t c1,
                                                 const LineSpan* from) {
    RowWriter row(y);
    if (row.on_screen())
        line_spans_night_two_walk<true>(row, c0, c1, from);
    else
        line_spans_night_two_walk<false>(row, c0, c1, from);
    row.finish();
}
void draw_line_spans_from(int16_t y, const LineSpan* from) {
    RowWriter row(y);
    if (row.on_screen())
        line_spans_walk<true>(row, from);
    else
        line_spans_walk<false>(row, from);
    row.finish();
}

// The spread colours of every line colour byte, by day and by night.
struct LineSpreadTable {
    uint32_t day[256], night[256];
};
LineSpreadTable line_spread_table_make() {
    LineSpreadTable t{};
    for (int c = 0; c < 256; ++c) {
        t.day[c] = RowCover::spread_of(static_cast<uint8_t>(c));
        t.night[c] = RowCover::spread_of(night_line_colour(static_cast<uint8_t>(c)));
    }
    return t;
}

// The line runs laid over a row cover that holds, in list order, as the night walk (Night, one
// day interval [c0, c1)) or the plain walk would draw them after the cover; the cover is then
// committed. Stops at the first run not inside 0..639, before its colour or split is taken;
// returns it, or the list's end.
template <bool Night>
[[gnu::noinline]] const LineSpan* line_spans_cover_walk(RowCover& cover, int16_t c0, int16_t c1) {
    static const LineSpreadTable spread = line_spread_table_make();
    const LineSpan* end = g_engine.lines + g_engine.row.line_count;
    const int32_t from = c0;
    const uint32_t day_width = c1 > c0 ? static_cast<uint32_t>(c1 - c0) : 0u;
    const uint32_t* const day = spread.day;
    const uint32_t* const night = spread.night;
    auto table_of = [&](int32_t x) {
        return Night && static_cast<uint32_t>(x - from) >= day_width ? night : day;
    };
    // Nearly all of a lit row's runs are its day pixels: kept on the loop's straight line.
    const LitPixels lit(c0, c1);
    RowCover::Lines out;
    const LineSpan* l = g_engine.lines;
    for (; l < end; ++l) {
        const uint32_t x_width = x_width_of(l);
        if (Night && lit.holds(x_width)) [[likely]] {
            out.pixel(x_width - 0x10000u, day[l->colour]);
            continue;
        }
        const uint32_t pixel_x = x_width - 0x10000u;
        // Without night the pixels on the row are nearly all the runs: the straight line too.
        const bool on_row = pixel_x < static_cast<uint32_t>(SCREEN_WIDTH);
        if (Night ? on_row : __builtin_expect(on_row, true)) {
            // On the row and not lit: by night, on the night walk.
            out.pixel(pixel_x, (Night ? night : day)[l->colour]);
            continue;
        }
        const int32_t x = l->x;
        const uint32_t ux = static_cast<uint32_t>(x);
        if (l->width == 1) break; // a pixel off the row
        // As unsigned, last < 640 and x <= last say 0 <= x <= last <= 639.
        const uint32_t last = static_cast<uint32_t>(x + l->width - 1);
        if (last >= static_cast<uint32_t>(SCREEN_WIDTH) || ux > last) break;
        int16_t width = l->width;
        if (Night && width > 2) {
            width = line_span_split_two(*l, c0, c1);
            end = g_engine.lines + g_engine.row.line_count;
        }
        out.run(ux, ux + static_cast<uint32_t>(width) - 1, table_of(x)[l->colour]);
    }
    // The last run drawn gave the Set/Reset colour.
    cover.commit(out, l == g_engine.lines ? RowCover::NO_LINES : table_of(l[-1].x)[l[-1].colour]);
    return l;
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
[[gnu::always_inline]] inline void solid_cover(RowCover& cover) {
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
        draw_line_spans_night_two(y, r.crossings[0], r.crossings[1], e.lines);
        return;
    }
    if (!all_day) line_spans_apply_night();
    draw_line_spans_from(y, e.lines);
}

// A row without pattern spans whose solid runs cover it: its line runs are laid over the
// cover's words and the row written once, the adapter left as by the separate writes.
void draw_solid_and_line_spans(int16_t y) {
    RowCover cover(y);
    solid_cover(cover);
    if (!cover.holds()) {
        RowWriter row(y);
        solid_runs(row);
        row.finish();
        draw_line_spans(y);
        return;
    }
    const Engine& e = g_engine;
    const RowState& r = e.row;
    const bool all_day = r.crossings[0] <= 0 && r.crossings[1] >= ENGINE_RIGHT;
    const bool two = !all_day && r.crossing_count == 2;
    if (!all_day && !two) line_spans_apply_night();
    const LineSpan* const stop =
        two ? line_spans_cover_walk<true>(cover, r.crossings[0], r.crossings[1])
            : line_spans_cover_walk<false>(cover, 0, SCREEN_WIDTH);
    // Runs off the row's screen bytes, which the engine never makes: drawn as they stand.
    if (stop == e.lines + r.line_count) return;
    if (two)
        draw_line_spans_night_two(y, r.crossings[0], r.crossings[1], stop);
    else
        draw_line_spans_from(y, stop);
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
    const RowState& r = g_engine.row;
    if (r.pattern_count == 0 && r.solid_count != 0) {
        draw_solid_and_line_spans(y);
    } else {
        draw_solid_spans(y);
        draw_pattern_spans(y);
        draw_line_spans(y);
    }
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
