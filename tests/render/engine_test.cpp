// The scanline engine: budget, feeding and clipping, the active edge table, the pre-pass,
// filling without streaks, patterns, strokes, night colours and symbols, checked pixel by
// pixel on the emulated screen.
#include <string>

#include "core/core.h"
#include "host/host.h"
#include "host/run.h"
#include "host/vga.h"
#include "render_test_util.h"

namespace {

using EngineTest = ScreenTest;

TEST_F(EngineTest, BudgetRowFollowsFreeMemory) {
    struct Case {
        uint32_t free_bytes;
        int16_t row; // 0: no row fits
        uint16_t points, symbols;
    };
    // F = (free - 22,404) >> 10 against each row's need.
    const Case cases[] = {
        {184208, 1, 12288, 2096}, // F = 158
        {184192, 2, 8192, 1024},  // F = 157
        {75664, 3, 4096, 512},    // 52
        {35728, 5, 1024, 128},    // 13
        {32656, 6, 512, 128},     // 10
        {24464, 0, 0, 0},         // 2: 8 KB below what row 6 needs
        {1008, 0, 0, 0},          // below the reserve: the figure goes negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("free bytes " + std::to_string(c.free_bytes));
        const uint32_t before = host_farheap_free_bytes();
        {
            HeapFiller filler(c.free_bytes);
            ASSERT_EQ(host_farheap_free_bytes(), c.free_bytes);
            const bool ok = engine_begin_frame();
            EXPECT_EQ(ok, c.row != 0);
            EXPECT_EQ(engine_stats().budget_row, c.row);
            if (ok) {
                EXPECT_EQ(engine_stats().point_capacity, c.points);
                EXPECT_EQ(engine_stats().symbol_capacity, c.symbols);
            }
            engine_render(); // does nothing after a failure
            engine_end_frame();
        }
        EXPECT_EQ(host_farheap_free_bytes(), before) << "every block given back";
    }
}

TEST_F(EngineTest, AVeryLargeHeapStillGetsTheLargestBudget) {
    // 40,000 KB free: the figure is 39,978, which as a signed 16-bit number would be negative.
    host_close();
    HostConfig cfg;
    cfg.heap_kb = 40000;
    host_open_headless(cfg);
    ASSERT_TRUE(engine_begin_frame());
    EXPECT_EQ(engine_stats().budget_row, 1);
}

TEST_F(EngineTest, AllocatesTheStatedBlockSizes) {
    const uint32_t before = host_farheap_free_bytes();
    ASSERT_TRUE(engine_begin_frame());
    ASSERT_EQ(engine_stats().budget_row, 1); // 1024 KB heap
    // Points and styles 5 bytes each, symbols 5, both bitmaps (the symbol rows rounded up to
    // 33 bytes), the 11,892-byte block; each block in whole paragraphs plus a header one.
    const uint32_t sizes[] = {12288 * 5, 12288 * 5, 2096 * 5, (12288 / 64) * 98 + 33 * 100, 11892};
    uint32_t expected = 0;
    for (uint32_t b : sizes) expected += (b + 15) / 16 * 16 + 16;
    EXPECT_EQ(before - host_farheap_free_bytes(), expected);
    engine_end_frame();
    EXPECT_EQ(host_farheap_free_bytes(), before);
}

TEST_F(EngineTest, FeedingStoresPointsAsClipped) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pts;
        uint16_t stored;
    };
    const Case cases[] = {
        {"repeated point stored once", {{100, 100}, {100, 100}, {200, 200}}, 2},
        {"both ends right of 639 not stored", {{700, 100}, {800, 300}}, 0},
        {"both ends left of 0 stored", {{-50, 100}, {-80, 300}}, 2},
        {"both above the band not stored", {{100, 10}, {300, 40}}, 0},
        {"both below the band not stored", {{100, 450}, {300, 470}}, 0},
        {"right then back: restart point", {{100, 100}, {700, 120}, {800, 130}, {100, 140}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine_begin_frame());
        feed_open(c.pts, 0x02, 0xFF06, 0);
        EXPECT_EQ(engine_stats().points, c.stored);
        engine_end_frame();
    }
}

TEST_F(EngineTest, SegmentFromAboveStartsAtRowAboveTheBand) {
    ASSERT_TRUE(engine_begin_frame());
    feed_open({{100, 0}, {300, 200}}, 0x02, 0xFF06, 0);
    ASSERT_EQ(engine_stats().points, 2);
    const EdgePoint start = g_engine.points[0];
    const int start_x = start.x, start_y = start.y;
    EXPECT_EQ(start_y, ENGINE_TOP - 1);
    EXPECT_EQ(start_x, 300 - 200 * (200 - 62) / 200); // 162
    const EdgeStyle s0 = g_engine.styles[0], s1 = g_engine.styles[1];
    EXPECT_EQ(int{s0.kind}, 0);
    EXPECT_EQ(int{s1.left}, 0);       // running down: left is B
    EXPECT_EQ(int{s1.right}, 0xFF06); // and right is A
    // Running up past the top: the stored end is the crossing, not the point above.
    feed_open({{400, 200}, {600, 0}}, 0x02, 0xFF06, 0);
    const EdgePoint end = g_engine.points[3];
    const int end_x = end.x, end_y = end.y;
    EXPECT_EQ(end_y, ENGINE_TOP - 1);
    EXPECT_EQ(end_x, 400 - (400 - 600) * (200 - 62) / 200); // 538
    const EdgeStyle s3 = g_engine.styles[3];
    EXPECT_EQ(int{s3.left}, 0xFF06);
    engine_end_frame();
}

TEST_F(EngineTest, AreaEnteringFromAboveIsFilledFromTheFirstRow) {
    // Without the pre-pass at row top - 1 the sides, clipped to that row, would never start.
    ASSERT_TRUE(engine_begin_frame());
    feed_daylight();
    feed_closed({{100, -100}, {100, 200}, {300, 200}, {300, -100}}, 0x02, 0xFF06, 0);
    engine_render();
    snap();
    for (int y : {63, 64, 150, 199}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(at(99, y), 2);
        EXPECT_EQ(at(100, y), 6);
        EXPECT_EQ(at(299, y), 6);
        EXPECT_EQ(at(300, y), 2);
    }
    EXPECT_EQ(at(200, 201), 2);
}

TEST_F(EngineTest, EmptyFrameClearsTheBandOnly) {
    fill_rect(0, 0, 639, 479, 5);
    ASSERT_TRUE(engine_begin_frame());
    engine_render();
    snap();
    for (int x : {0, 7, 8, 320, 632, 639}) {
        EXPECT_EQ(at(x, 62), 5);
        EXPECT_EQ(at(x, 63), 0);
        EXPECT_EQ(at(x, 445), 0);
        EXPECT_EQ(at(x, 446), 5);
    }
}

TEST_F(EngineTest, AtMost298EdgesAreActive) {
    ASSERT_TRUE(engine_begin_frame());
    engine_stats_reset();
    for (int i = 0; i < 299; ++i)
        feed_open({{2 * i, 100}, {2 * i, 120}}, KIND_LINE, 0xFF0F, 0xFF0F);
    engine_render();
    snap();
    EXPECT_EQ(engine_stats().max_active_edges, 298);
    EXPECT_EQ(at(0, 110), 14) << "white at night";
    EXPECT_EQ(at(594, 110), 14);
    EXPECT_EQ(at(596, 110), 0) << "the 299th edge is dropped";
}

// Pixels more than two away from the outline must match an even-odd reference.
void expect_filled_like(const std::vector<uint8_t>& px, const PolygonReference& ref, int colour) {
    int wrong = 0;
    for (int y = ENGINE_TOP; y <= ENGINE_BOTTOM; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (ref.distance(x, y) < 2.0) continue;
            const int want = ref.inside(x, y) ? colour : 2;
            const int got = px[static_cast<size_t>(y) * 640 + x];
            if (got != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << got;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(EngineTest, ClosedOutlinesFillWithoutStreaks) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pts;
    };
    const Case cases[] = {
        {"diamond: peak and valley", {{320, 100}, {420, 250}, {320, 400}, {220, 250}}},
        {"zigzag: pass-through vertices and inner peaks",
         {{100, 100},
          {200, 200},
          {300, 120},
          {400, 220},
          {500, 110},
          {520, 400},
          {300, 300},
          {80, 380}}},
        {"level top and bottom", {{150, 150}, {450, 150}, {450, 300}, {150, 300}}},
        {"shallow and steep both ways", {{50, 200}, {600, 180}, {610, 420}, {40, 260}}},
        {"vertex beyond the right edge", {{400, 100}, {900, 250}, {400, 400}, {300, 250}}},
        {"vertex beyond the left edge", {{200, 100}, {-300, 250}, {200, 400}, {350, 250}}},
        {"star with crossing edges", {{320, 70}, {400, 430}, {150, 180}, {490, 180}, {240, 430}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine_begin_frame());
        feed_daylight();
        feed_closed(c.pts, 0x02, 0xFF06, 0);
        engine_render();
        engine_end_frame();
        snap();
        expect_filled_like(pixels_, PolygonReference{c.pts}, 6);
    }
}

// A shallow edge running left passes several steep ones on each row: the sort moves it back
// past more than its neighbour. Teeth of steep edges 6 pixels apart, crossed by an edge of 32
// pixels a row.
TEST_F(EngineTest, AnEdgePassingSeveralOthersOnOneRowSortsBackIntoPlace) {
    std::vector<std::pair<int, int>> pts = {{560, 200}, {80, 215}};
    for (int i = 0; i <= 40; ++i) pts.emplace_back(100 + 6 * i, i % 2 == 0 ? 400 : 100);
    ASSERT_TRUE(engine_begin_frame());
    feed_daylight();
    feed_closed(pts, 0x02, 0xFF06, 0);
    engine_render();
    engine_end_frame();
    snap();
    expect_filled_like(pixels_, PolygonReference{pts}, 6);
}

// An edge that starts right of the screen keeps its first-row rule until its first row on the
// screen: there its entry waits in the end list alone and is dropped, so that row stays filled
// out to the right edge, as the rows above it are; the rows below toggle at the edge. The
// same edge stroked one row lower marks the row after the entering one.
TEST_F(EngineTest, AnEdgeEnteringFromTheRightTakesItsFirstRowRuleThere) {
    ASSERT_TRUE(engine_begin_frame());
    feed_daylight();
    feed_closed({{400, 100}, {700, 200}, {400, 300}}, 0x02, 0xFF06, 0);
    feed_open({{700, 201}, {400, 301}}, 0x10, 0xFF0C, 0xFF0C);
    engine_render();
    snap();
    int marked = 0; // the first row the lowered stroke shows on the screen
    for (int y = 201; y < 300 && marked == 0; ++y)
        for (int x = 600; x < 640; ++x)
            if (at(x, y) == 12) marked = y;
    ASSERT_GT(marked, 215);
    ASSERT_LT(marked, 225);
    const int entry = marked - 1;
    EXPECT_EQ(at(639, entry - 1), 6);
    EXPECT_EQ(at(639, entry), 6) << "the entering row is not toggled at the edge";
    EXPECT_EQ(at(639, entry + 2), 2);
    EXPECT_EQ(at(450, entry + 2), 6);
}

TEST_F(EngineTest, WalkedEitherWayTheAreaIsOnTheSameSide) {
    const std::vector<std::pair<int, int>> cw = {{200, 100}, {450, 150}, {400, 380}, {150, 300}};
    std::vector<std::pair<int, int>> ccw(cw.rbegin(), cw.rend());
    // Walking the other way puts the area on the other side: swap A and B.
    ASSERT_TRUE(engine_begin_frame());
    feed_daylight();
    feed_closed(ccw, 0x02, 0, 0xFF06);
    engine_render();
    engine_end_frame();
    snap();
    expect_filled_like(pixels_, PolygonReference{cw}, 6);
}

TEST_F(EngineTest, TwoArcsMeetingEndToEndToggleOnce) {
    // One boundary fed as two open chains with the same colours, meeting at (450, 250)
    // and at (200, 300): each meeting row toggles each colour once.
    const std::vector<std::pair<int, int>> outline = {
        {300, 100}, {450, 250}, {350, 400}, {200, 300}};
    ASSERT_TRUE(engine_begin_frame());
    feed_daylight();
    feed_open({{200, 300}, {300, 100}, {450, 250}}, 0x02, 0xFF06, 0);
    feed_open({{450, 250}, {350, 400}, {200, 300}}, 0x02, 0xFF06, 0);
    engine_render();
    snap();
    expect_filled_like(pixels_, PolygonReference{outline}, 6);
    EXPECT_EQ(at(320, 250), 6);
    EXPECT_EQ(at(460, 250), 2);
}

TEST_F(EngineTest, AreasAcrossBordersAndHigherClassesCover) {
    // Two countries sharing a border arc, drawn as three arcs (A = left country's word on
    // one side...), over the lit region of class 1; a lake of class 3 inside the first.
    ASSERT_TRUE(engine_begin_frame());
    feed_closed({{50, 80}, {600, 80}, {600, 430}, {50, 430}}, KIND_LIT, 0, COLOUR_LIT);
    feed_open({{320, 100}, {320, 400}}, 0x02, 0xFF08, 0xFF06); // shared border, down
    feed_open({{320, 400}, {100, 400}, {100, 100}, {320, 100}}, 0x02, 0, 0xFF06);
    feed_open({{320, 100}, {550, 100}, {550, 400}, {320, 400}}, 0x02, 0, 0xFF08);
    feed_closed({{150, 200}, {250, 200}, {250, 300}, {150, 300}}, 0x03, 0, 0xFF05);
    engine_render();
    snap();
    EXPECT_EQ(at(60, 90), 2) << "lit sea";
    EXPECT_EQ(at(120, 150), 6);
    EXPECT_EQ(at(200, 250), 5) << "the lake covers its country";
    EXPECT_EQ(at(400, 250), 8);
    EXPECT_EQ(at(580, 420), 2);
    EXPECT_EQ(at(20, 250), 0) << "outside the lit region";
}

TEST_F(EngineTest, StrokesAndTheirColours) {
    g_overlay_colours.border_colour = 0xFF0C;
    ASSERT_TRUE(engine_begin_frame());
    // The whole band lit, so every stroke keeps its day colour.
    feed_closed({{-10, 50}, {700, 50}, {700, 460}, {-10, 460}}, KIND_LIT, 0, COLOUR_LIT);
    feed_open({{100, 100}, {100, 140}}, 0x10, 0xFF0F, 0xFF0F); // grid line: left colour
    feed_open({{150, 100}, {150, 140}}, 0x22, 0, 0);           // bit 0x20: colour 1
    feed_open({{200, 100}, {200, 140}}, 0x41, 0, 0);           // bit 0x40: colour 19 -> 3
    feed_open({{250, 100}, {250, 140}}, 0x12, 0, 0);           // otherwise the border colour
    feed_open({{300, 120}, {400, 120}}, 0x10, 0xFF0E, 0xFF0E); // level run
    feed_open({{450, 100}, {550, 110}}, 0x10, 0xFF0B, 0xFF0B); // shallow: runs, no gaps
    engine_render();
    snap();
    EXPECT_EQ(at(100, 120), 15);
    EXPECT_EQ(at(150, 120), 1);
    EXPECT_EQ(at(200, 120), 3);
    EXPECT_EQ(at(250, 120), 12);
    EXPECT_EQ(at(299, 120), 2);
    for (int x = 300; x <= 400; ++x) ASSERT_EQ(at(x, 120), 14) << x;
    for (int x = 450; x <= 550; ++x) {
        int n = 0;
        for (int y = 99; y <= 111; ++y) n += at(x, y) == 11;
        ASSERT_EQ(n, 1) << "one pixel of the shallow line in column " << x;
    }
}

// Edges at one x keep the order they were linked in, and the later stroke covers the earlier:
// a new edge goes before a running one at its x, and new edges of one row go later-taken first.
TEST_F(EngineTest, EdgesAtOneXDrawInTheOrderTheyWereLinked) {
    ASSERT_TRUE(engine_begin_frame());
    feed_closed({{-10, 50}, {700, 50}, {700, 460}, {-10, 460}}, KIND_LIT, 0, COLOUR_LIT);
    feed_open({{300, 100}, {300, 300}}, 0x10, 0xFF0C, 0xFF0C); // running at row 200
    feed_open({{300, 200}, {300, 260}}, 0x10, 0xFF0E, 0xFF0E); // new there, at the same x
    feed_open({{400, 200}, {400, 260}}, 0x10, 0xFF0B, 0xFF0B); // two new at one x: taken
    feed_open({{400, 200}, {400, 260}}, 0x10, 0xFF0D, 0xFF0D); // in this order
    engine_render();
    snap();
    for (int y = 200; y <= 260; ++y) {
        ASSERT_EQ(at(300, y), 12) << "row " << y << ": the running edge is drawn last";
        ASSERT_EQ(at(400, y), 11) << "row " << y << ": the first taken is drawn last";
    }
    EXPECT_EQ(at(300, 280), 12);
}

// A chain stroked on top covers the strokes it runs along, wherever they start on the row and
// however they were linked; the next chain begun on the same builder is back in x order.
TEST_F(EngineTest, AStrokeOnTopCoversTheLinesItRunsAlong) {
    ASSERT_TRUE(engine_begin_frame());
    feed_closed({{-10, 50}, {700, 50}, {700, 460}, {-10, 460}}, KIND_LIT, 0, COLOUR_LIT);
    feed_open({{100, 320}, {300, 320}, {500, 320}}, KIND_LINE, 0xFF08, 0xFF08); // along a row
    feed_open({{400, 100}, {400, 300}}, KIND_LINE, 0xFF08, 0xFF08);             // a column
    feed_open({{200, 40}, {200, 120}}, KIND_LINE, 0xFF08, 0xFF08); // from above the band
    feed_open({{250, 40}, {250, 120}}, KIND_LINE, 0xFF08, 0xFF08);
    feed_open({{450, 100}, {450, 300}}, KIND_LINE, 0xFF08, 0xFF08);
    ChainBuilder c;
    const auto on_top = [&](std::vector<std::pair<int, int>> pts) {
        chain_begin(c, KIND_LINE, 0xFF0F, 0xFF0F);
        chain_stroke_on_top(c);
        for (auto [x, y] : pts)
            chain_add_point(c, static_cast<int16_t>(x), static_cast<int16_t>(y));
    };
    on_top({{150, 320}, {350, 320}});
    on_top({{400, 150}, {400, 250}});
    on_top({{200, 30}, {200, 110}}); // clipped at the top, running down
    on_top({{250, 110}, {250, 30}}); // and running up
    chain_begin(c, KIND_LINE, 0xFF0E, 0xFF0E);
    chain_add_point(c, 450, 150);
    chain_add_point(c, 450, 250);
    engine_render();
    snap();
    for (int x = 100; x <= 500; ++x)
        ASSERT_EQ(at(x, 320), x >= 150 && x <= 350 ? 15 : 8) << "row 320, x " << x;
    for (int y = 100; y <= 300; ++y) {
        ASSERT_EQ(at(400, y), y >= 150 && y <= 250 ? 15 : 8) << "column 400, y " << y;
        ASSERT_EQ(at(450, y), 8) << "column 450, y " << y << ": an ordinary chain again";
    }
    for (int y = ENGINE_TOP; y <= 120; ++y) {
        ASSERT_EQ(at(200, y), y <= 110 ? 15 : 8) << "column 200, y " << y;
        ASSERT_EQ(at(250, y), y <= 110 ? 15 : 8) << "column 250, y " << y;
    }
}

TEST_F(EngineTest, EachFrameStrokesInItsOwnBorderColour) {
    for (const uint16_t border : {uint16_t{0xFF0C}, uint16_t{0xFF0A}, uint16_t{0xFF0C}}) {
        g_overlay_colours.border_colour = border;
        ASSERT_TRUE(engine_begin_frame());
        feed_closed({{-10, 50}, {700, 50}, {700, 460}, {-10, 460}}, KIND_LIT, 0, COLOUR_LIT);
        feed_open({{250, 100}, {250, 140}}, 0x12, 0, 0);
        feed_open({{300, 120}, {400, 120}}, 0x13, 0, 0); // level: strokes, never fills
        engine_render();
        snap();
        EXPECT_EQ(at(250, 120), border & 0xFF);
        EXPECT_EQ(at(350, 120), border & 0xFF);
        EXPECT_EQ(at(350, 121), at(350, 119));
    }
}

TEST_F(EngineTest, PatternOverTheLitSeaKeepsTheSolidBeneath) {
    ASSERT_TRUE(engine_begin_frame());
    feed_closed({{-10, 50}, {700, 50}, {700, 460}, {-10, 460}}, KIND_LIT, 0, COLOUR_LIT);
    feed_closed({{200, 150}, {200, 350}, {400, 350}, {400, 150}}, 0x02, 0x070C, 0);
    engine_render();
    snap();
    const uint8_t* bits = pattern_bits(7);
    ASSERT_NE(bits, nullptr);
    int set = 0;
    for (int y = 160; y < 340; ++y) {
        for (int x = 210; x < 390; ++x) {
            const int row = y % PATTERN_ROWS[7];
            const bool on = (bits[row * 4 + (x / 8) % 4] >> (7 - x % 8)) & 1;
            ASSERT_EQ(at(x, y), on ? 12 : 2) << x << "," << y;
            set += on;
        }
    }
    EXPECT_GT(set, 0);
    EXPECT_EQ(at(450, 200), 2);
}

TEST_F(EngineTest, NightSideIsBlackWithLightsAndNightStrokes) {
    ASSERT_TRUE(engine_begin_frame());
    // No lit region at all: every row is night.
    feed_closed({{100, 100}, {100, 300}, {300, 300}, {300, 100}}, 0x02, 0xFF06, 0);
    feed_closed({{350, 100}, {350, 300}, {550, 300}, {550, 100}}, 0x02, 0x070C, 0);
    feed_open({{50, 350}, {600, 350}}, 0x10, 0xFF0F, 0xFF0F);
    feed_open({{50, 400}, {600, 400}}, 0x10, 0xFF00, 0xFF00);
    engine_render();
    snap();
    EXPECT_EQ(at(200, 200), 0) << "solid areas go black";
    const uint8_t* bits = pattern_bits(7);
    for (int y = 110; y < 290; ++y) {
        for (int x = 360; x < 540; ++x) {
            const bool on = (bits[(y % PATTERN_ROWS[7]) * 4 + (x / 8) % 4] >> (7 - x % 8)) & 1;
            ASSERT_EQ(at(x, y), on ? 10 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(at(300, 350), 14) << "white strokes turn light grey";
    EXPECT_EQ(at(300, 400), 13) << "black strokes turn dark grey";
}

TEST_F(EngineTest, StrokeAcrossTheTerminatorIsSplit) {
    ASSERT_TRUE(engine_begin_frame());
    // Lit from x = 300 rightwards on rows 100..300.
    feed_closed({{300, 100}, {300, 300}, {700, 300}, {700, 100}}, KIND_LIT, 0, COLOUR_LIT);
    feed_open({{100, 200}, {500, 200}}, 0x10, 0xFF0F, 0xFF0F);
    engine_render();
    snap();
    EXPECT_EQ(at(100, 200), 14);
    EXPECT_EQ(at(298, 200), 14);
    EXPECT_EQ(at(302, 200), 15);
    EXPECT_EQ(at(500, 200), 15);
    EXPECT_EQ(at(400, 150), 2);
    EXPECT_EQ(at(200, 150), 0);
}

// Islands (kind 0x22: land on one side, nothing on the other) whose coast strokes, at each
// row's first land pixel and just past its last, once covered all their land, so that by day
// they read as dark-blue water. The same islands lie on the night side (from x = 20) and by
// day (from x = 330). By day, land up to two pixels wide shows over its strokes (a spike under
// a pixel wide in the one pixel its strokes take), and an island at most five pixels across
// one way is outlined in its land colour; wider land keeps its strokes, and by night every
// island keeps its outline as before.
TEST_F(EngineTest, NarrowIslandsShowTheirLandByDayAndTheirOutlineByNight) {
    ASSERT_TRUE(engine_begin_frame());
    feed_closed({{320, 50}, {700, 50}, {700, 460}, {320, 460}}, KIND_LIT, 0, COLOUR_LIT);
    for (int base : {20, 330}) {
        // Stems 0..3 px wide running up from a head 30 px wide (so no small ring).
        for (int w = 0; w <= 3; ++w) {
            const int x = base + 45 * w;
            feed_closed(
                {{x, 100}, {x, 180}, {x + 30, 180}, {x + 30, 160}, {x + w, 160}, {x + w, 100}},
                0x22, 0xFF06, 0);
        }
        feed_closed({{base + 190, 100}, {base + 190, 160}, {base + 193, 160}, {base + 193, 100}},
                    0x22, 0xFF06, 0); // 3 px by 60
        feed_closed({{base + 220, 140}, {base + 240, 140}, {base + 240, 141}, {base + 220, 141}},
                    0x22, 0xFF06, 0); // two rows: no fill at all
    }
    // A route drawn over all other strokes still lies over the shown land.
    ChainBuilder route;
    chain_begin(route, KIND_LINE, 0xFF0E, 0xFF0E);
    chain_stroke_on_top(route);
    chain_add_point(route, 320, 150);
    chain_add_point(route, 340, 150);
    engine_render();
    snap();
    struct Case {
        int dx;         // from the base
        int day, night; // the colour by day and by night
    };
    const Case cases[] = {
        {0, 6, 1},                                          // a spike under a pixel wide
        {45, 6, 1},  {46, 1, 1},                            // 1 px, then the stroke past it
        {90, 6, 1},  {91, 6, 0},  {92, 1, 1},               // 2 px
        {135, 1, 1}, {136, 6, 0}, {137, 6, 0}, {138, 1, 1}, // 3 px: as it always was
        {190, 6, 1}, {191, 6, 0}, {193, 6, 1},              // a small island, outlined
        {-1, 2, 0},  {189, 2, 0}, {194, 2, 0},              // the water beside them
    };
    for (int y : {110, 130}) {
        for (const Case& c : cases) {
            EXPECT_EQ(at(330 + c.dx, y), c.day) << "day x " << 330 + c.dx << " row " << y;
            EXPECT_EQ(at(20 + c.dx, y), c.night) << "night x " << 20 + c.dx << " row " << y;
        }
    }
    for (int y : {140, 141}) {
        EXPECT_EQ(at(330 + 230, y), 6) << "the two-row island by day, row " << y;
        EXPECT_EQ(at(20 + 230, y), 1) << "and by night, row " << y;
    }
    EXPECT_EQ(at(330, 150), 14) << "the route over the spike";
    EXPECT_EQ(at(330, 170), 1) << "the head keeps its coast";
}

// A state's ring (class 3, stroked in the border colour) round a small island goes into its
// land colour by day like the island's coast; a small state inland keeps its border.
TEST_F(EngineTest, ASmallStateRingTakesItsLandColourOnlyBesideWater) {
    ASSERT_TRUE(engine_begin_frame());
    feed_daylight();
    feed_closed({{100, 100}, {100, 300}, {300, 300}, {300, 100}}, 0x22, 0xFF06, 0);
    feed_closed({{150, 150}, {150, 153}, {153, 153}, {153, 150}}, 0x13, 0xFF08, 0); // inland
    feed_closed({{400, 150}, {400, 153}, {403, 153}, {403, 150}}, 0x22, 0xFF06, 0);
    feed_closed({{400, 150}, {400, 153}, {403, 153}, {403, 150}}, 0x13, 0xFF08, 0); // island
    engine_render();
    snap();
    EXPECT_EQ(at(150, 151), 0) << "the inland state's border";
    EXPECT_EQ(at(153, 151), 0);
    for (int x = 400; x <= 403; ++x) {
        const int c = at(x, 151);
        EXPECT_TRUE(c == 6 || c == 8) << "the island at x " << x << " is " << c;
    }
}

TEST_F(EngineTest, SymbolsTakeTheirNightFormOutsideTheDay) {
    g_overlay_colours.city_colour = 0xFF0F;
    ASSERT_TRUE(engine_begin_frame());
    feed_closed({{320, 70}, {320, 440}, {700, 440}, {700, 70}}, KIND_LIT, 0, COLOUR_LIT);
    symbol_add(200, 200, 4); // kind 10 small: night bitmap 8 in orange
    symbol_add(400, 200, 4); // by day bitmap 2 in the city colour
    symbol_add(450, 300, 0); // the distant dot
    engine_render();
    snap();
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const bool night_on = (SYMBOL_BITMAPS[8][r] >> (7 - c)) & 1;
            const bool day_on = (SYMBOL_BITMAPS[2][r] >> (7 - c)) & 1;
            const bool dot_on = (SYMBOL_BITMAPS[1][r] >> (7 - c)) & 1;
            EXPECT_EQ(at(196 + c, 196 + r), night_on ? 10 : 0) << r << "," << c;
            EXPECT_EQ(at(396 + c, 196 + r), day_on ? 15 : 2) << r << "," << c;
            EXPECT_EQ(at(446 + c, 296 + r), dot_on ? 15 : 2) << r << "," << c;
        }
    }
}

TEST_F(EngineTest, FullSymbolQueueDropsFurtherSymbols) {
    ASSERT_TRUE(engine_begin_frame());
    const uint16_t cap = engine_stats().symbol_capacity;
    for (int i = 0; i < cap + 10; ++i) symbol_add(100, 200, 4);
    EXPECT_EQ(engine_stats().symbols, cap);
}

TEST_F(EngineTest, FullPointArrayKeepsThePictureConsistent) {
    ASSERT_TRUE(engine_begin_frame());
    const uint16_t cap = engine_stats().point_capacity;
    ChainBuilder c;
    chain_begin(c, KIND_LINE, 0xFF0F, 0xFF0F);
    for (int i = 0; i < cap; ++i)
        chain_add_point(c, static_cast<int16_t>(i % 600), static_cast<int16_t>(100 + i % 2));
    EXPECT_LE(engine_stats().points, cap - 1);
    EXPECT_GE(engine_stats().points, cap - 3);
    engine_render(); // must stay inside its arrays
}

TEST_F(EngineTest, RepeatedBeginWithoutEndResetsTheFrame) {
    ASSERT_TRUE(engine_begin_frame());
    feed_closed({{100, 100}, {100, 300}, {300, 300}, {300, 100}}, 0x02, 0xFF06, 0);
    ASSERT_TRUE(engine_begin_frame());
    EXPECT_EQ(engine_stats().points, 0);
    engine_render();
    snap();
    EXPECT_EQ(at(200, 200), 0) << "nothing of the earlier frame is drawn";
}

TEST_F(EngineTest, ManySymbolsOfTheLargestBudgetAreAllDrawn) {
    // Row 1 holds 2096 symbols, not a multiple of 64: the last 48 still get their own marks.
    HostConfig cfg;
    cfg.heap_kb = 400;
    host_close();
    host_open_headless(cfg);
    host_video_set_mode(0x12);
    g_overlay_colours.city_colour = 0xFF0F;
    ASSERT_TRUE(engine_begin_frame());
    ASSERT_EQ(engine_stats().symbol_capacity, 2096);
    for (int i = 0; i < 2095; ++i) symbol_add(100, 100, 4);
    symbol_add(300, 300, 4); // index 2095
    engine_render();
    snap();
    EXPECT_EQ(at(300 - 4 + 4, 300 - 4 + 3), 0) << "night form of bitmap 8 row 3 col 4 is empty";
    int drawn = 0;
    for (int y = 296; y < 304; ++y)
        for (int x = 296; x < 304; ++x) drawn += at(x, y) != 0;
    EXPECT_GT(drawn, 0);
}

} // namespace
