// The pattern table, pattern spans anchored to the screen, hatches, symbol rows and direct
// plane columns.
#include "display_fixture.h"

#include <bit>
#include <cmath>

namespace {

// Counts the set bits in one full repeat of a pattern, which is PATTERN_ROWS rows of 4 bytes, or
// 32 pixels. The id must have a pattern, as the pointer is used without a null check.
int set_bits(int id) {
    const uint8_t* bits = pattern_bits(id);
    int n = 0;
    for (int i = 0; i < PATTERN_ROWS[id] * 4; ++i) n += std::popcount(bits[i]);
    return n;
}

TEST(DisplayPatternTable, SizesAndDensities) {
    const struct {
        int id, rows;
        double percent;
    } table[] = {{1, 16, 6},   {2, 32, 6},   {3, 16, 12},   {4, 32, 12}, {5, 32, 18},
                 {6, 32, 17},  {7, 32, 22},  {8, 16, 22},   {9, 16, 28}, {10, 32, 27},
                 {11, 16, 25}, {12, 16, 40}, {13, 4, 12.5}, {14, 2, 50}, {15, 1, 100}};
    for (const auto& p : table) {
        ASSERT_NE(pattern_bits(p.id), nullptr) << p.id;
        EXPECT_EQ(PATTERN_ROWS[p.id], p.rows) << "pattern " << p.id;
        // A repeat has rows * 32 pixels. Pattern 13 sets two bits in each byte of two of its four
        // rows, so 16 of 128 pixels gives 12.5 percent.
        const double got = 100.0 * set_bits(p.id) / (p.rows * 32);
        // The listed densities are mostly whole percents, so the margin allows for rounding; on a
        // 16-row pattern 0.6 percent is about 3 of 512 pixels.
        EXPECT_NEAR(got, p.percent, 0.6) << "pattern " << p.id;
    }
    EXPECT_EQ(pattern_bits(0), nullptr);
    EXPECT_EQ(pattern_bits(16), nullptr);
}

TEST(DisplayPatternTable, FixedPatternsAsGiven) {
    // One word per row with the leftmost pixel in the top bit, so the shift by 24 - 8 * b picks
    // bytes from left to right: row 0 is 20 88 20 88.
    const uint32_t lattice[16] = {0x20882088, 0x41044104, 0x02420242, 0x40A040A0,
                                  0xA110A110, 0x12091209, 0x00420042, 0x48A448A4,
                                  0x94109410, 0x02490249, 0x41244124, 0x80908090,
                                  0x08020802, 0x14051405, 0xA228A228, 0x40504050};
    const uint8_t* p8 = pattern_bits(8);
    for (int r = 0; r < 16; ++r)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(p8[r * 4 + b], (lattice[r] >> (24 - 8 * b)) & 0xFF) << r << "," << b;
    const uint8_t row13[4] = {0x11, 0, 0x44, 0};
    for (int r = 0; r < 4; ++r)
        for (int b = 0; b < 4; ++b) EXPECT_EQ(pattern_bits(13)[r * 4 + b], row13[r]);
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(pattern_bits(14)[b], 0xAA);
        EXPECT_EQ(pattern_bits(14)[4 + b], 0x55);
        EXPECT_EQ(pattern_bits(15)[b], 0xFF);
    }
}

// What pattern id shows at screen pixel (x, y).
bool pattern_pixel(int id, int x, int y) {
    // The repeat is counted from the corner of the screen, not from where a span starts. At x = 37
    // the byte is (37 / 8) % 4 = 0 and the shift is 7 - 5 = 2.
    const uint8_t byte = pattern_bits(id)[(y % PATTERN_ROWS[id]) * 4 + (x / 8) % 4];
    return (byte >> (7 - x % 8)) & 1;
}

TEST_F(DisplayTest, PatternSpanIsAnchoredToTheScreen) {
    // Pattern 14 from an odd x starts with that x's checkerboard pixel, not the first bit.
    fill_rect_bytes(0, 0, 639, 3, 5);
    // The high byte selects the pattern and the low byte the colour: 0x0E0C is pattern 14 in
    // colour 12.
    draw_pattern_span(5, 20, 0, 0x0E0C);
    draw_pattern_span(5, 20, 1, 0x0E0C);
    auto s = screen();
    EXPECT_EQ(at(s, 5, 0), 5) << "0xAA has no pixel 5";
    EXPECT_EQ(at(s, 6, 0), 12);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 32; ++x) {
            // Clear pattern bits inside the span must keep the 5 beneath them, just like the
            // pixels outside it.
            const bool on = x >= 5 && x <= 20 && pattern_pixel(14, x, y);
            ASSERT_EQ(at(s, x, y), on ? 12 : 5) << x << "," << y;
        }

    // A random-dot pattern over several 32-pixel repeats, spans cut at odd places.
    for (int y = 40; y < 72; ++y) {
        // The two spans meet between 100 and 101. As the pattern follows the screen position, the
        // join must not show, and rows 40 to 71 take in all 32 rows of pattern 7.
        draw_pattern_span(3, 100, static_cast<int16_t>(y), 0x0709);
        draw_pattern_span(101, 205, static_cast<int16_t>(y), 0x0709);
    }
    s = screen();
    for (int y = 40; y < 72; ++y)
        for (int x = 0; x < 220; ++x) {
            const bool on = x >= 3 && x <= 205 && pattern_pixel(7, x, y);
            ASSERT_EQ(at(s, x, y), on ? 9 : 0) << x << "," << y;
        }
}

TEST_F(DisplayTest, PatternSpanIdsWithoutAPattern) {
    draw_pattern_span(0, 639, 0, 0x000C); // id 0: nothing
    draw_pattern_span(0, 639, 1, 0x200C); // no such pattern: nothing
    draw_pattern_span(0, 639, 2, 0xFF0C); // 0xFF: solid
    const auto s = screen();
    for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(at(s, x, 0), 0);
        ASSERT_EQ(at(s, x, 1), 0);
        ASSERT_EQ(at(s, x, 2), 12);
    }
}

TEST_F(DisplayTest, PatternRowBytesCoversWholeBytes) {
    // Only bytes lying wholly within 3..40 are drawn, which leaves pixels 8..39. Pattern 15 is
    // solid, so the 32 pixels counted below are exactly the extent.
    draw_pattern_row_bytes(3, 40, 1, 0x0F06);
    draw_pattern_row_bytes(0, 639, 3, 0x00FF); // below 256: nothing
    const auto s = screen();
    for (int x = 0; x < 64; ++x) EXPECT_EQ(at(s, x, 1), (x >= 8 && x <= 39) ? 6 : 0) << x;
    EXPECT_EQ(count_not(s, 0), 32);
}

TEST_F(DisplayTest, HatchRectRowsFromLowByteMaskFromHighByte) {
    draw_hatch_rect(16, 10, 47, 25, 4, 0xA5A5);
    const auto s = screen();
    for (int k = 0; k < 18; ++k) {
        // Rows are counted from the top of the rectangle, so k = 0 uses the top bit although it
        // lies on screen row 10. The loop runs to k = 17 to show that nothing is drawn below the
        // 16 rows.
        const bool row_on = k < 16 && (0xA5 >> (7 - k % 8)) & 1; // rows k = 0, 2, 5, 7, ...
        for (int x = 8; x < 56; ++x) {
            const bool on = row_on && x >= 16 && x <= 47 && (0xA5 >> (7 - x % 8)) & 1;
            ASSERT_EQ(at(s, x, 10 + k), on ? 4 : 0) << x << ", k=" << k;
        }
    }
    // The byte count is (x1 - x0 + 1) / 8 from x0's byte: 15 pixels make one byte.
    draw_hatch_rect(64, 40, 78, 40, 4, 0xFF80);
    // The bytes of 0xFF80 differ, unlike those of 0xA5A5, so this call also tells the two roles
    // apart: 0x80 turns on the first row and 0xFF all its pixels.
    const auto t = screen();
    for (int x = 60; x < 84; ++x) EXPECT_EQ(at(t, x, 40), (x >= 64 && x <= 71) ? 4 : 0) << x;
}

TEST_F(DisplayTest, SymbolRowSplitsOverTwoBytesAndIsTransparent) {
    fill_rect_bytes(0, 0, 639, 5, 5);
    // The bits are in the high byte and the colour, 10, in the low byte. Pixel 13 is the sixth of
    // its byte, so three bits land there and five in the next byte.
    draw_symbol_row(13, 2, 0xF30A); // 11110011 at 13..20
    draw_symbol_row(24, 3, 0x810A); // aligned
    draw_symbol_row(40, 4, 0x000A); // below 256: nothing
    const auto s = screen();
    const uint8_t bits = 0xF3;
    for (int x = 0; x < 48; ++x) {
        const bool on = x >= 13 && x <= 20 && (bits >> (7 - (x - 13))) & 1;
        ASSERT_EQ(at(s, x, 2), on ? 10 : 5) << x;
        ASSERT_EQ(at(s, x, 3), (x == 24 || x == 31) ? 10 : 5) << x;
        ASSERT_EQ(at(s, x, 4), 5) << x;
    }
}

TEST_F(DisplayTest, PlaneColumnWritesEightColoursAtOnce) {
    fill_rect_bytes(0, 0, 639, 9, 6);
    // plane 0 all, plane 1 none, plane 2 right half, plane 3 left half.
    write_plane_column(21, 1, 6, 0xA000, 0x00FF, 0xF00F);
    // The left four pixels have planes 0 and 3 set, 1 + 8 = 9, and the right four planes 0 and 2,
    // 1 + 4 = 5. Column 21 selects the whole byte 16..23, and rows the dash leaves out keep colour
    // 6.
    const auto s = screen();
    for (int y = 0; y < 8; ++y)
        for (int x = 16; x < 24; ++x) {
            const bool row = y == 1 || y == 3; // dash 1010...: rows 1 and 3 of 1..6
            const uint8_t want = row ? (x < 20 ? 9 : 5) : 6;
            ASSERT_EQ(at(s, x, y), want) << x << "," << y;
        }
    EXPECT_EQ(at(s, 15, 1), 6);
    EXPECT_EQ(at(s, 24, 1), 6);
    // Map Mask is back on all planes: a whole-byte fill reaches every plane.
    fill_row_bytes(0, 7, 9, 15);
    EXPECT_EQ(pixel(0, 9), 15);
}

} // namespace
