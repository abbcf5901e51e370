// The drawing of a row from its span lists and the symbol queue, against the plain way to do
// it: the night pass over the whole line list first, then one driver call per run, and the
// symbols found by walking the marked groups of the band below. Planes, latches, registers
// and the dirty flag must all end the same.
#include "../host/adapter_state.h"
#include "host/vga.h"
#include "render_test_util.h"

#include <random>

namespace {

using host_vga_detail::g_vga;

// A row's lists as the scanline step leaves them.
struct RowLists {
    std::vector<SpanEntry> solid, pattern;
    std::vector<LineSpan> lines;
    std::vector<int16_t> crossings;
};

void load(const RowLists& l) {
    row_state_reset();
    RowState& r = g_engine.row;
    for (const SpanEntry& s : l.solid) g_engine.solid[r.solid_count++] = s;
    for (const SpanEntry& s : l.pattern) g_engine.pattern[r.pattern_count++] = s;
    for (const LineSpan& s : l.lines) line_span_add(s.x, s.width, s.colour);
    r.crossing_count = static_cast<int16_t>(l.crossings.size());
    for (size_t i = 0; i < l.crossings.size(); ++i) r.crossings[i] = l.crossings[i];
}

void draw_run(int16_t x, int16_t width, uint8_t colour, int16_t y) {
    if (width == 1)
        draw_pixel(x, y, colour);
    else
        draw_hline(x, wrap_i16(int32_t{x} + width - 1), y, colour);
}

// The runs between span entries, as the lists define them; word 0 of a pattern draws nothing.
template <class Draw> void span_runs(const SpanEntry* s, int16_t n, Draw draw) {
    int32_t from = 0;
    uint16_t word = 0;
    for (int16_t i = 0; i < n; ++i) {
        if (s[i].x <= 0) {
            word = s[i].colour;
            continue;
        }
        const int32_t to = std::min<int32_t>(s[i].x - 1, ENGINE_RIGHT);
        if (from <= ENGINE_RIGHT && to >= from) draw(from, to, word);
        from = s[i].x;
        word = s[i].colour;
    }
    if (from <= ENGINE_RIGHT) draw(from, ENGINE_RIGHT, word);
}

// The old band walk: the marked groups of band(y) + 1, every symbol of them tested.
void symbols_by_band_walk(int16_t y) {
    const Engine& e = g_engine;
    const int16_t band = static_cast<int16_t>(engine_band(y) + 1);
    if (band < 0 || band >= SYMBOL_BANDS) return;
    const uint8_t* row = engine_symbol_band_row(band);
    for (uint32_t k = 0; k < e.symbol_row_bytes; ++k) {
        for (uint32_t b = 0; b < 8; ++b) {
            if ((row[k] & (1u << b)) == 0) continue;
            for (uint32_t i = k * 64 + b * 8; i < k * 64 + b * 8 + 8 && i < e.symbol_count; ++i) {
                const SymbolRecord s = e.symbols[i];
                const int32_t r = int32_t{y} + 4 - s.y;
                if (r < 0 || r >= 8 || s.x < 4 || s.x > ENGINE_RIGHT - 3) continue;
                const uint32_t code = uint32_t{s.code} + (row_is_day(s.x) ? 0u : 1u);
                if (code >= SYMBOL_CODE_COUNT) continue;
                const uint16_t entry = SYMBOL_TABLE[code];
                uint8_t colour = static_cast<uint8_t>(entry >> 8);
                if (colour == 0) colour = static_cast<uint8_t>(g_overlay_colours.city_colour);
                if ((entry & 0xFF) >= SYMBOL_BITMAP_COUNT) continue;
                const uint8_t pixels = SYMBOL_BITMAPS[entry & 0xFF][r];
                if (pixels != 0)
                    draw_symbol_row(static_cast<int16_t>(s.x - 4), y,
                                    static_cast<uint16_t>(pixels * 256u + colour));
            }
        }
    }
}

void draw_row_plainly(int16_t y) {
    const Engine& e = g_engine;
    const RowState& r = e.row;
    if (r.solid_count == 0) {
        fill_row_bytes(0, ENGINE_RIGHT, y, 0);
    } else {
        span_runs(e.solid, r.solid_count, [y](int32_t from, int32_t to, uint16_t word) {
            draw_hline(static_cast<int16_t>(from), static_cast<int16_t>(to), y, word & 0xFF);
        });
    }
    span_runs(e.pattern, r.pattern_count, [y](int32_t from, int32_t to, uint16_t word) {
        if (word != 0)
            draw_pattern_span(static_cast<int16_t>(from), static_cast<int16_t>(to), y, word);
    });
    line_spans_apply_night();
    for (int16_t i = 0; i < r.line_count; ++i)
        draw_run(e.lines[i].x, e.lines[i].width, e.lines[i].colour, y);
    symbols_by_band_walk(y);
}

class DrawTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(engine_begin_frame());
    }
    // A screen of many colours, left by a driver call, and clean.
    static void prepare() {
        host_video_set_mode(0x12);
        for (int16_t y = ENGINE_TOP - 8; y <= ENGINE_BOTTOM + 8; ++y)
            for (int16_t x = 0; x < 640; x += 8)
                draw_hline(x, static_cast<int16_t>(x + 1 + (x + y) % 6), y,
                           static_cast<uint16_t>((x / 8 + y) % 16));
        draw_pixel(9, 9, 11);
        g_vga.dirty = false;
    }
    // Draws the rows both ways from the same lists; the adapter must end the same.
    static void expect_same(const std::vector<std::pair<int16_t, RowLists>>& rows,
                            const char* what) {
        AdapterState want;
        for (int way = 0; way < 2; ++way) {
            prepare();
            if (way == 1) engine_draw::symbol_rows_build();
            for (const auto& [y, lists] : rows) {
                load(lists);
                if (way == 0)
                    draw_row_plainly(y);
                else
                    engine_draw::draw_row(y);
            }
            if (way == 0) want = adapter_state();
        }
        EXPECT_TRUE(adapter_state() == want) << what;
    }
};

RowLists random_lists(std::mt19937& rng) {
    std::uniform_int_distribution<int> any(0, 1 << 30);
    RowLists l;
    // Solid entries mostly rising, some at or left of 0, some past 639, now and then going back.
    int x = -20 + any(rng) % 30;
    for (int i = any(rng) % 18; i > 0; --i) {
        const int step = any(rng) % 10 == 0 ? -(any(rng) % 60) : any(rng) % 90;
        x += step;
        l.solid.push_back(SpanEntry{static_cast<int16_t>(x), static_cast<uint16_t>(any(rng))});
    }
    if (any(rng) % 6 == 0) {
        const int p = any(rng) % 600;
        l.pattern = {{static_cast<int16_t>(p), 0x070A}, {static_cast<int16_t>(p + 30), 0}};
    }
    // Line runs: pixels, pairs, wide runs, anywhere on the row.
    for (int i = any(rng) % 50; i > 0; --i) {
        const int kind = any(rng) % 4;
        const int w = kind < 2 ? 1 : kind == 2 ? 2 : 3 + any(rng) % 200;
        const int at = any(rng) % 640;
        l.lines.push_back(LineSpan{static_cast<int16_t>(at),
                                   static_cast<int16_t>(std::min(w, 640 - at)),
                                   static_cast<uint8_t>(any(rng) % 24)});
    }
    // Day intervals: none, one (also empty, reversed or the whole row), two.
    const int a = any(rng) % 700 - 30, b = any(rng) % 700 - 30;
    switch (any(rng) % 7) {
    case 0:
        l.crossings = {-32768, -32768};
        break;
    case 1:
        l.crossings = {static_cast<int16_t>(-any(rng) % 40), 32767};
        break;
    case 2:
        l.crossings = {static_cast<int16_t>(b), static_cast<int16_t>(a)};
        break;
    case 3:
        l.crossings = {100, 500, 520, 600};
        break;
    default:
        l.crossings = {static_cast<int16_t>(std::min(a, b)), static_cast<int16_t>(std::max(a, b))};
    }
    return l;
}

TEST_F(DrawTest, RowsDrawAsTheirListsSayInTheirOrder) {
    std::mt19937 rng(5);
    for (int round = 0; round < 60; ++round) {
        std::vector<std::pair<int16_t, RowLists>> rows;
        for (int k = 0; k < 4; ++k)
            rows.emplace_back(static_cast<int16_t>(ENGINE_TOP + (round * 37 + k * 101) % 383),
                              random_lists(rng));
        expect_same(rows, "random rows");
    }
}

// Split parts come after every other run and may split again; a full list takes no more.
TEST_F(DrawTest, SplitRunsAtBothBoundsAndAFullList) {
    RowLists l;
    l.crossings = {200, 300};
    l.lines = {{150, 200, 15}, {250, 20, 4}, {199, 2, 10}, {299, 2, 10}, {300, 1, 2}, {180, 30, 0}};
    expect_same({{200, l}}, "splits at both bounds");
    // Overlapping runs of other colours: the split parts must be drawn last.
    l.lines = {{150, 200, 15}, {210, 50, 4}, {320, 5, 12}};
    expect_same({{201, l}}, "split parts over later runs");
    RowLists full = l;
    full.lines.clear();
    for (int i = 0; i < LINE_SPAN_LIMIT - 2; ++i)
        full.lines.push_back(
            LineSpan{static_cast<int16_t>(i * 2), 1, static_cast<uint8_t>(i % 22)});
    full.lines.push_back(LineSpan{150, 200, 15}); // room for one split part, not two
    expect_same({{202, full}}, "a list with room for one part");
}

// Symbols near the band's top and bottom, at the screen's sides, several on one row and over
// one another, in day and night forms.
TEST_F(DrawTest, SymbolsOfEveryRowAsTheBandWalkFindsThem) {
    g_overlay_colours.city_colour = 0xFF0E;
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> any(0, 1 << 30);
    const int16_t xs[] = {3, 4, 5, 100, 101, 300, 634, 635, 636, 637, 640};
    for (int i = 0; i < 700; ++i) {
        int y = any(rng) % 3 == 0   ? 55 + any(rng) % 18
                : any(rng) % 3 == 0 ? 436 + any(rng) % 18
                                    : any(rng) % 480;
        if (i % 50 == 0) y = i % 100 == 0 ? -32768 : 32767;
        symbol_add(xs[any(rng) % 11], static_cast<int16_t>(y),
                   static_cast<uint8_t>(any(rng) % 100));
    }
    std::vector<std::pair<int16_t, RowLists>> rows;
    for (int16_t y = ENGINE_TOP; y <= ENGINE_BOTTOM; ++y) {
        RowLists l;
        l.crossings = y % 3 == 0 ? std::vector<int16_t>{-32768, -32768}
                                 : std::vector<int16_t>{static_cast<int16_t>(y % 200), 400};
        rows.emplace_back(y, l);
    }
    expect_same(rows, "symbols");
}

// A row drawn again over itself: the separate writes make the picture dirty when a line run's
// colour differs from the solid run under it, though the row ends as it was.
TEST_F(DrawTest, ARowDrawnAgainIsDirtyAsTheSeparateWritesLeaveIt) {
    struct Case {
        const char* what;
        std::vector<LineSpan> lines;
        bool dirty;
    };
    const Case cases[] = {
        {"no line runs", {}, false},
        {"lines in the solid's colour", {{50, 1, 3}, {60, 20, 3}, {300, 1, 9}}, false},
        {"a line pixel over another colour", {{50, 1, 3}, {301, 1, 4}}, true},
        {"a wide run over two solids", {{290, 30, 3}}, true},
    };
    for (const Case& c : cases) {
        RowLists l;
        l.solid = {{0, 3}, {300, 9}};
        l.lines = c.lines;
        l.crossings = {-32768, 32767};
        AdapterState want;
        for (int way = 0; way < 2; ++way) {
            prepare();
            load(l);
            draw_row_plainly(200);
            g_vga.dirty = false;
            load(l);
            if (way == 0)
                draw_row_plainly(200);
            else
                engine_draw::draw_row(200);
            if (way == 0) want = adapter_state();
        }
        EXPECT_EQ(want.dirty, c.dirty) << c.what;
        EXPECT_TRUE(adapter_state() == want) << c.what;
    }
}

// Runs that reach off the row's bytes (the walk never makes them, a caller may) are drawn as
// they stand, after the runs before them, by day and night.
TEST_F(DrawTest, RunsOffTheRowAfterOnesOnIt) {
    const std::vector<std::vector<int16_t>> crossings = {
        {-32768, 32767}, {100, 400}, {-32768, -32768}, {100, 200, 300, 400}};
    const std::vector<LineSpan> odd = {{-3, 1, 5},  {640, 1, 6},   {-5, 10, 7}, {635, 10, 8},
                                       {100, 0, 9}, {100, -4, 10}, {700, 3, 11}};
    for (const auto& cr : crossings) {
        for (const LineSpan& o : odd) {
            RowLists l;
            l.solid = {{0, 2}, {150, 12}, {500, 1}};
            l.lines = {{90, 1, 4}, {95, 300, 14}, {399, 3, 13}};
            l.lines.push_back(o);
            l.lines.push_back(LineSpan{98, 1, 15});
            l.lines.push_back(LineSpan{180, 240, 3});
            l.crossings = cr;
            expect_same({{210, l}}, "a run off the row");
        }
    }
}

// Pixels at the day interval's bounds, with the interval past a side of the row, and pixels
// just off the row's ends that the interval still holds: the day ones take the day colour, the
// off ones (and a run of no width just left of 0) are drawn as they stand after the rest; over
// a cover and run by run.
TEST_F(DrawTest, PixelsAtTheDayBoundsAndTheRowEnds) {
    const std::vector<std::vector<int16_t>> crossings = {{100, 400}, {-5, 300},  {5, 700},
                                                         {300, 300}, {400, 100}, {0, 639}};
    for (const auto& cr : crossings) {
        for (const LineSpan off : {LineSpan{-3, 1, 14}, LineSpan{-1, 1, 14}, LineSpan{640, 1, 14},
                                   LineSpan{642, 1, 14}, LineSpan{-2, 0, 14}}) {
            RowLists l;
            l.solid = {{0, 2}, {150, 12}, {500, 1}};
            uint8_t colour = 1;
            for (const int x : {cr[0] - 1, cr[0] + 0, cr[0] + 1, cr[1] - 1, cr[1] + 0, 0, 639})
                if (x >= 0 && x <= 639)
                    l.lines.push_back(LineSpan{static_cast<int16_t>(x), 1, colour++});
            l.lines.push_back(off);
            l.lines.push_back(LineSpan{200, 1, 15});
            l.crossings = cr;
            expect_same({{220, l}}, "pixels at the bounds");
            // A pattern span: the row written run by run instead of over a cover.
            l.pattern = {{300, 0x070A}, {330, 0}};
            expect_same({{221, l}}, "pixels at the bounds, with a pattern");
        }
    }
}

} // namespace
