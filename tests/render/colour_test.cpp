// Colour resolution along a row: colour sets, end lists, crossings, the span lists and the
// night mappings, driven directly as the scanline step drives them.
#include <string>

#include "render_test_util.h"

namespace {

class RowTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(engine_begin_frame());
        row_state_reset();
    }
    static std::vector<uint16_t> set_of(int cls) {
        std::vector<uint16_t> v;
        for (int i = 0; i < COLOUR_SET_WORDS && g_engine.colour_sets[cls * 8 + i] != 0; ++i)
            v.push_back(g_engine.colour_sets[cls * 8 + i]);
        return v;
    }
    static std::vector<std::pair<int, uint16_t>> solids() {
        std::vector<std::pair<int, uint16_t>> v;
        for (int i = 0; i < g_engine.row.solid_count; ++i)
            v.emplace_back(g_engine.solid[i].x, g_engine.solid[i].colour);
        return v;
    }
};

TEST_F(RowTest, TogglingAColourWordTwiceLeavesTheSetAsItWas) {
    colour_toggle(3, 0xFF06);
    colour_toggle(3, 0xFF08);
    const auto before = set_of(3);
    colour_toggle(3, 0xFF04);
    EXPECT_EQ(set_of(3), (std::vector<uint16_t>{0xFF06, 0xFF08, 0xFF04}));
    colour_toggle(3, 0xFF04);
    EXPECT_EQ(set_of(3), before);
    colour_toggle(3, 0xFF06); // removing the first moves the rest up
    EXPECT_EQ(set_of(3), (std::vector<uint16_t>{0xFF08}));
}

// Two words toggled in turn (an edge crossed between rows: left, then right); the short path
// for a set of at most one word must leave the same set, masks and row marks as two toggles.
TEST_F(RowTest, TwoWordsToggledInTurn) {
    struct Case {
        std::vector<uint16_t> before;
        uint16_t first, second;
        std::vector<uint16_t> after;
    };
    const Case cases[] = {
        {{0xFF06}, 0xFF06, 0xFF08, {0xFF08}},                 // first alone: becomes second
        {{0xFF06}, 0xFF06, 0xFF06, {0xFF06}},                 // the same word twice: back again
        {{0xFF06}, 0xFF06, 0, {}},                            // into nothing
        {{0xFF06}, 0, 0xFF06, {}},                            // only the second, present
        {{}, 0, 0xFF08, {0xFF08}},                            // from nothing
        {{}, 0xFF08, 0, {0xFF08}},                            // from nothing, first only
        {{}, 0xFF08, 0xFF08, {}},                             // in and out again
        {{}, 0xFF06, 0xFF08, {0xFF06, 0xFF08}},               // both added
        {{0xFF08}, 0xFF06, 0xFF08, {0xFF06}},                 // second alone, first added
        {{0xFF04}, 0xFF06, 0, {0xFF04, 0xFF06}},              // another word: appended
        {{0xFF04}, 0, 0xFF06, {0xFF04, 0xFF06}},              // the same for the second
        {{0xFF06, 0xFF04}, 0xFF06, 0xFF08, {0xFF04, 0xFF08}}, // first of two
        {{0xFF04, 0xFF06}, 0xFF06, 0xFF08, {0xFF04, 0xFF08}}, // second of two
        {{0xFF04}, 0, 0, {0xFF04}},                           // nothing toggles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.before) + " " + std::to_string(c.first) + " " +
                     std::to_string(c.second));
        row_state_reset();
        for (uint16_t w : c.before) colour_toggle(5, w);
        g_engine.row.last_toggled = 0;
        g_engine.row.highest_touched = 2;
        colour_toggle_two(5, c.first, c.second);
        EXPECT_EQ(set_of(5), c.after);
        EXPECT_EQ((g_engine.row.filled_classes >> 5) & 1, c.after.empty() ? 0 : 1);
        const bool toggled = c.first != 0 || c.second != 0;
        EXPECT_EQ(g_engine.row.last_toggled, toggled ? 5 : 0);
        EXPECT_EQ(g_engine.row.highest_touched, toggled ? 5 : 2);
    }
}

// The row reset clears only what the row filled: every word of every set must be zero after
// it, whatever the row left (a full set, a set emptied again, pending lists).
TEST_F(RowTest, RowResetLeavesEverySetAndListEmpty) {
    for (uint16_t w = 1; w <= 8; ++w) colour_toggle(15, static_cast<uint16_t>(0xFF00 + w));
    colour_toggle(3, 0xFF06);
    colour_toggle(1, COLOUR_LIT);
    colour_toggle(4, 0xFF02);
    colour_toggle(4, 0xFF02); // filled and emptied again
    end_list_add(2, 10, 12, 0, 0xFF06);
    end_list_add(9, 20, 20, 0xFF08, 0);
    end_list_add(9, 21, 22, 0xFF08, 0);
    row_state_reset();
    for (int i = 0; i < FILL_CLASSES * COLOUR_SET_WORDS; ++i)
        ASSERT_EQ(g_engine.colour_sets[i], 0) << "class " << i / 8 << " place " << i % 8;
    for (int c = 0; c < FILL_CLASSES; ++c) EXPECT_EQ(g_engine.row.end_headers[c].count, 0) << c;
    EXPECT_EQ(g_engine.row.filled_classes, 0);
    EXPECT_EQ(g_engine.row.pending_classes, 0);
    // The next row starts from nothing: one toggle is the set's only word.
    colour_toggle(15, 0xFF0E);
    EXPECT_EQ(set_of(15), (std::vector<uint16_t>{0xFF0E}));
}

TEST_F(RowTest, AFullColourSetOverwritesItsSeventhPlace) {
    for (uint16_t w = 1; w <= 7; ++w) colour_toggle(2, static_cast<uint16_t>(0xFF00 + w));
    colour_toggle(2, 0xFF0E);
    const auto s = set_of(2);
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[5], 0xFF06);
    EXPECT_EQ(s[6], 0xFF0E);
}

TEST_F(RowTest, EndListPairsCancelOrToggleOnce) {
    // A peak: the two edges' entries continue into each other; nothing toggles.
    end_list_add(2, 100, 101, 0, 0xFF06);
    end_list_add(2, 102, 103, 0xFF06, 0);
    end_lists_resolve(200);
    EXPECT_TRUE(set_of(2).empty());
    EXPECT_EQ(g_engine.row.end_headers[2].count, 0);
    // A pass-through vertex: one edge ends where the next goes on, same right colour.
    end_list_add(2, 300, 300, 0, 0xFF06);
    end_list_add(2, 300, 302, 0, 0xFF06);
    end_lists_resolve(400);
    EXPECT_EQ(set_of(2), (std::vector<uint16_t>{0xFF06}));
    // The same with left colours.
    end_list_add(2, 450, 452, 0xFF06, 0);
    end_list_add(2, 452, 455, 0xFF06, 0);
    end_lists_resolve(500);
    EXPECT_TRUE(set_of(2).empty());
    EXPECT_EQ(solids(), (std::vector<std::pair<int, uint16_t>>{}))
        << "class 2 alone is outside the lit region: night, black";
}

// Lists of one to five entries, the shapes most vertices and junctions leave: what each matching
// step toggles (and in which order, which fixes the set's order) and what stays pending.
TEST_F(RowTest, ShortEndListsMatchStepByStep) {
    constexpr uint16_t X = 0xFF04, L = 0xFF06, R = 0xFF08, Q = 0xFF0A;
    struct Case {
        const char* name;
        std::vector<EndEntry> entries;
        std::vector<uint16_t> after; // class 3's set, which held {X}
        int16_t kept;
    };
    const Case cases[] = {
        {"pass-through: right toggles, then left", {{L, R}, {L, R}}, {X, R, L}, 0},
        {"pass-through, no left", {{0, R}, {0, R}}, {X, R}, 0},
        {"pass-through of the set's word", {{X, 0}, {X, 0}}, {}, 0},
        {"equal colours cancel", {{L, L}, {L, L}}, {X}, 0},
        {"peak", {{L, R}, {R, L}}, {X}, 0},
        {"peak, one side empty", {{0, R}, {R, 0}}, {X}, 0},
        {"left meets right, the rest waits", {{L, R}, {Q, L}}, {X}, 2},
        {"equal rights only", {{L, R}, {Q, R}}, {X, R}, 2},
        {"lone entry waits", {{L, R}}, {X}, 1},
        {"lone entry of one colour clears", {{L, L}}, {X}, 0},
        {"three: a pass-through beside a lone end", {{L, R}, {Q, 0}, {L, R}}, {X, R, L}, 1},
        {"four: a ring of three beside a lone end", {{L, R}, {Q, L}, {R, Q}, {L, R}}, {X}, 1},
        {"four: two pass-throughs", {{L, R}, {Q, 0}, {L, R}, {Q, 0}}, {X, R, L, Q}, 0},
        {"five: two pass-throughs and a lone end",
         {{L, R}, {Q, 0}, {L, R}, {Q, 0}, {0, X}},
         {X, R, L, Q},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row_state_reset();
        colour_toggle(3, X);
        for (const EndEntry& en : c.entries) end_list_add(3, 100, 102, en.left, en.right);
        end_lists_resolve(200);
        EXPECT_EQ(set_of(3), c.after);
        EXPECT_EQ(g_engine.row.end_headers[3].count, c.kept);
        EXPECT_EQ(g_engine.row.highest_pending, c.kept > 0 ? 3 : 0);
        EXPECT_EQ(g_engine.row.pending_floor, c.kept > 0 ? 102 : 32767);
    }
}

TEST_F(RowTest, EndListsWaitUntilThePassIsBeyondTheirRun) {
    end_list_add(2, 100, 120, 0, 0xFF06);
    end_list_add(2, 110, 112, 0, 0xFF06);
    end_lists_resolve(115); // still inside the list's run
    EXPECT_EQ(g_engine.row.end_headers[2].count, 2);
    end_lists_resolve(121);
    EXPECT_EQ(g_engine.row.end_headers[2].count, 0);
    EXPECT_EQ(g_engine.row.highest_pending, 0);
}

// Two classes pending at once: a pass resolves only the lists that end before it, each at its
// list's first x, and leaves the other pending with its own floor and class.
TEST_F(RowTest, EndListsOfTwoClassesResolveEachInItsTurn) {
    colour_toggle(1, COLOUR_LIT); // lit: the spans keep their day colours
    colour_resolve(0);
    end_list_add(4, 300, 305, 0, 0xFF0A);
    end_list_add(2, 100, 101, 0, 0xFF06);
    end_list_add(2, 101, 103, 0, 0xFF06);
    end_list_add(4, 302, 304, 0, 0xFF0A);
    end_lists_resolve(200);
    EXPECT_EQ(set_of(2), (std::vector<uint16_t>{0xFF06}));
    EXPECT_TRUE(set_of(4).empty());
    EXPECT_EQ(g_engine.row.end_headers[4].count, 2);
    EXPECT_EQ(g_engine.row.highest_pending, 4);
    EXPECT_EQ(g_engine.row.pending_floor, 305);
    end_lists_resolve(305); // not beyond class 4's run yet
    EXPECT_EQ(g_engine.row.end_headers[4].count, 2);
    end_lists_resolve(306);
    EXPECT_EQ(set_of(4), (std::vector<uint16_t>{0xFF0A}));
    EXPECT_EQ(g_engine.row.end_headers[4].count, 0);
    EXPECT_EQ(g_engine.row.highest_pending, 0);
    EXPECT_EQ(g_engine.row.pending_floor, 32767);
    EXPECT_EQ(solids(), (std::vector<std::pair<int, uint16_t>>{
                            {0, COLOUR_LIT}, {100, 0xFF06}, {300, 0xFF0A}}));
}

// A lone entry of two colours matches nothing: it stays pending and is resolved again, at its
// own first x, by every later pass of the row.
TEST_F(RowTest, ALoneEndEntryIsResolvedAgainByEveryLaterPass) {
    colour_toggle(1, COLOUR_LIT);
    colour_resolve(0);
    end_list_add(2, 100, 104, 0xFF06, 0xFF08);
    end_lists_resolve(110);
    EXPECT_EQ(g_engine.row.end_headers[2].count, 1);
    EXPECT_EQ(g_engine.row.highest_pending, 2);
    EXPECT_EQ(g_engine.row.pending_floor, 104);
    colour_toggle(3, 0xFF0A); // a higher class now shows
    colour_resolve(120);
    end_lists_resolve(130);
    EXPECT_EQ(g_engine.row.end_headers[2].count, 1);
    EXPECT_EQ(g_engine.row.pending_floor, 104);
    EXPECT_EQ(solids(), (std::vector<std::pair<int, uint16_t>>{{0, COLOUR_LIT}, {120, 0xFF0A}}))
        << "class 3 stays the visible one at the second pass";
    colour_toggle(3, 0xFF0A); // gone again: the second pass shows the lit region at 100
    end_lists_resolve(140);
    EXPECT_EQ(solids(), (std::vector<std::pair<int, uint16_t>>{
                            {0, COLOUR_LIT}, {120, 0xFF0A}, {100, COLOUR_LIT}}));
}

TEST_F(RowTest, CrossingsOfTheLitRegion) {
    // Twice across the rim: day between the two crossings.
    colour_toggle(1, COLOUR_LIT);
    colour_resolve(100);
    colour_toggle(1, COLOUR_LIT);
    colour_resolve(500);
    day_intervals_close();
    EXPECT_EQ(g_engine.row.crossing_count, 2);
    EXPECT_EQ(g_engine.row.crossings[0], 100);
    EXPECT_EQ(g_engine.row.crossings[1], 500);
    EXPECT_EQ(solids(), (std::vector<std::pair<int, uint16_t>>{{100, COLOUR_LIT}, {500, 0}}));
    EXPECT_TRUE(row_is_day(100));
    EXPECT_FALSE(row_is_day(500));
    // Lit from left of the screen to beyond its right: one crossing and 32767.
    row_state_reset();
    colour_toggle(1, COLOUR_LIT);
    colour_resolve(-40);
    day_intervals_close();
    EXPECT_EQ(g_engine.row.crossing_count, 2);
    EXPECT_EQ(g_engine.row.crossings[0], -40);
    EXPECT_EQ(g_engine.row.crossings[1], 32767);
    // No crossing at all: the whole row is night.
    row_state_reset();
    day_intervals_close();
    EXPECT_EQ(g_engine.row.crossing_count, 2);
    EXPECT_FALSE(row_is_day(0));
}

TEST_F(RowTest, APatternAreaOverTheLitSeaEmitsItsSolidBeneath) {
    colour_toggle(1, COLOUR_LIT);
    colour_resolve(50);
    colour_toggle(4, 0x070C);
    colour_resolve(200);
    colour_toggle(4, 0x070C);
    colour_resolve(300);
    EXPECT_EQ(solids(), (std::vector<std::pair<int, uint16_t>>{{50, COLOUR_LIT}}));
    ASSERT_EQ(g_engine.row.pattern_count, 2);
    EXPECT_EQ(g_engine.pattern[0].x, 200);
    EXPECT_EQ(g_engine.pattern[0].colour, 0x070C);
    EXPECT_EQ(g_engine.pattern[1].x, 300);
    EXPECT_EQ(g_engine.pattern[1].colour, 0);
}

// A coast under city lights by day: the land ends inside the pattern, and the solid seen
// through it turns to sea there (it once stayed land up to the lights' edge).
TEST_F(RowTest, ACoastUnderAPatternChangesTheSolidBeneathIt) {
    colour_toggle(1, COLOUR_LIT);
    colour_resolve(50);
    colour_toggle(2, 0xFF05); // land
    colour_resolve(100);
    colour_toggle(4, 0x070D); // the lights begin over the land
    colour_resolve(150);
    colour_toggle(2, 0xFF05); // the coast, inside the lights
    colour_resolve(200);
    colour_toggle(4, 0x070D);
    colour_resolve(300);
    EXPECT_EQ(solids(), (std::vector<std::pair<int, uint16_t>>{
                            {50, COLOUR_LIT}, {100, 0xFF05}, {200, COLOUR_LIT}}));
    ASSERT_EQ(g_engine.row.pattern_count, 2);
    EXPECT_EQ(g_engine.pattern[0].x, 150);
    EXPECT_EQ(g_engine.pattern[1].x, 300);
}

TEST_F(RowTest, LowerClassChangesUnderAHigherOneEmitNothing) {
    colour_toggle(5, 0xFF08);
    colour_resolve(100);
    colour_toggle(2, 0xFF06); // hidden under class 5
    colour_resolve(150);
    EXPECT_EQ(g_engine.row.visible_class, 5);
    // Night side: everything maps to black, so one entry at most.
    EXPECT_LE(g_engine.row.solid_count, 1);
}

TEST_F(RowTest, SpanListsStopAtTheirLimits) {
    colour_toggle(1, COLOUR_LIT);
    colour_resolve(0);
    for (int i = 0; i < 400; ++i) {
        colour_toggle(2, 0xFF06);
        colour_resolve(static_cast<int16_t>(i + 1));
    }
    EXPECT_EQ(g_engine.row.solid_count, SOLID_SPAN_LIMIT);
    for (int i = 0; i < 400; ++i) end_list_add(3, 10, 10, 0xFF06, 0xFF08);
    EXPECT_EQ(g_engine.row.end_headers[3].count, END_LIST_ENTRIES);
}

// Stroked runs take night colours outside the day intervals; a run longer than two pixels is
// split at the first bound inside it and its rest walked again; a run of two is coloured by
// its first pixel. One day interval and two, and a row that is all day.
TEST_F(RowTest, StrokedRunsSplitAtTheDayBoundsAndTakeNightColours) {
    struct Case {
        std::vector<int16_t> crossings;
        std::vector<LineSpan> before, after;
    };
    const Case cases[] = {
        {{100, 300},
         {{50, 1, 3},
          {150, 1, 3},
          {90, 20, 3},
          {290, 20, 3},
          {299, 2, 3},
          {300, 1, 3},
          {80, 250, 4}},
         {{50, 1, 2},
          {150, 1, 3},
          {90, 10, 2},
          {290, 10, 3},
          {299, 2, 3},
          {300, 1, 2},
          {80, 20, 1},
          {100, 10, 3},
          {300, 10, 2},
          {100, 200, 4},
          {300, 30, 1}}},
        {{100, 200, 400, 500},
         {{150, 300, 5}, {450, 1, 6}, {520, 1, 6}},
         {{150, 50, 5}, {450, 1, 6}, {520, 1, 5}, {200, 200, 0}, {400, 50, 5}}},
        {{-32768, 32767}, {{10, 1, 3}, {600, 30, 3}}, {{10, 1, 3}, {600, 30, 3}}},
    };
    for (const Case& c : cases) {
        row_state_reset();
        RowState& r = g_engine.row;
        r.crossing_count = static_cast<int16_t>(c.crossings.size());
        for (size_t i = 0; i < c.crossings.size(); ++i) r.crossings[i] = c.crossings[i];
        for (const LineSpan& l : c.before) line_span_add(l.x, l.width, l.colour);
        line_spans_apply_night();
        ASSERT_EQ(r.line_count, static_cast<int16_t>(c.after.size())) << c.crossings[0];
        for (size_t i = 0; i < c.after.size(); ++i) {
            const LineSpan got = g_engine.lines[i], want = c.after[i];
            EXPECT_EQ(got.x, want.x) << "run " << i;
            EXPECT_EQ(got.width, want.width) << "run " << i;
            EXPECT_EQ(got.colour, want.colour) << "run " << i;
        }
    }
}

TEST(NightColours, FillAndLineMaps) {
    EXPECT_EQ(night_fill_colour(0x0703), COLOUR_LIGHTS);
    EXPECT_EQ(night_fill_colour(0xFF06), 0);
    EXPECT_EQ(night_fill_colour(0x0406), 0);
    const uint8_t cases[][2] = {{0, 13}, {15, 14}, {19, 3}, {13, 13}, {10, 12}, {21, 0}, {40, 40}};
    for (const auto& c : cases) EXPECT_EQ(night_line_colour(c[0]), c[1]) << int(c[0]);
}

} // namespace

namespace {

TEST(GridRows, CoarserRowsAtHigherAltitudes) {
    struct Case {
        int16_t choice, altitude, row;
    };
    const Case cases[] = {{0, 1000, 0}, {0, 1500, 0}, {0, 1501, 1},  {0, 3000, 2},
                          {0, 6000, 3}, {1, 2500, 1}, {4, 15000, 4}, {6, 250, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(grid_row_for(c.choice, c.altitude), c.row) << c.choice << " at " << c.altitude;
}

} // namespace
