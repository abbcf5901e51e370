// Frame interiors, textures, edges, mitred corners and separators.
#include "display_fixture.h"

namespace {

TEST_F(DisplayTest, FrameFillMinimumSize) {
    frame_fill(16, 16, 39, 60, 0); // 23 pixels wide
    frame_fill(16, 16, 80, 32, 0); // 16 rows high
    EXPECT_EQ(count_not(screen(), 0), 0);
    frame_fill(16, 16, 40, 33, 0);
    const auto s = screen();
    EXPECT_EQ(at(s, 24, 24), FRAME_SCHEMES[0][7]);
    EXPECT_EQ(count_not(s, 0), 16) << "the interior is one byte on two rows";
}

TEST_F(DisplayTest, FrameDrawEdgesCornersAndInterior) {
    const int x0 = 16, y0 = 20, x1 = 205, y1 = 120; // x1 aligns down to 200
    frame_draw(x0, y0, x1, y1, 3);
    const uint8_t* k = FRAME_SCHEMES[3];
    const auto s = screen();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(at(s, 16 + i, 70), k[i]) << "left edge, line " << i;
        EXPECT_EQ(at(s, 199 - i, 70), k[i]) << "right edge, line " << i;
        EXPECT_EQ(at(s, 100, y0 + i), k[i]) << "top, line " << i;
        EXPECT_EQ(at(s, 100, y1 - i), k[i]) << "bottom, line " << i;
    }
    // Mitre: on the top lines the horizontal line wins from x0 + i onwards.
    EXPECT_EQ(at(s, 16 + 2, y0 + 5), k[2]);
    EXPECT_EQ(at(s, 16 + 5, y0 + 2), k[2]);
    EXPECT_EQ(at(s, 199 - 5, y1 - 2), k[2]);
    // Interior and outside.
    EXPECT_EQ(at(s, 24, 28), k[7]);
    EXPECT_EQ(at(s, 191, 112), k[7]);
    EXPECT_EQ(at(s, 200, 70), 0);
    EXPECT_EQ(at(s, 15, 70), 0);
    EXPECT_EQ(at(s, 100, 121), 0);
    EXPECT_EQ(at(s, 100, 19), 0);
}

TEST_F(DisplayTest, FrameTextures) {
    // Dots: pattern 2 in entry 8 on rows y0 + 8 .. y1 - 9.
    frame_fill(0, 0, 120, 80, 0x0100);
    auto s = screen();
    const uint8_t* k = FRAME_SCHEMES[0];
    const uint8_t* dots = pattern_bits(2);
    for (int y = 8; y <= 72; ++y)
        for (int x = 8; x <= 111; ++x) {
            const bool on = y <= 71 && (dots[(y % 32) * 4 + (x / 8) % 4] >> (7 - x % 8)) & 1;
            ASSERT_EQ(at(s, x, y), on ? k[8] : k[7]) << x << "," << y;
        }

    // Hatch 4 (0x5555): odd rows of the interior, odd pixels of each byte.
    frame_fill(200, 200, 320, 280, 0x0402);
    s = screen();
    const uint8_t* k2 = FRAME_SCHEMES[2];
    for (int y = 208; y <= 272; ++y)
        for (int x = 208; x <= 311; ++x) {
            const bool on = (y - 208) % 2 == 1 && x % 2 == 1;
            ASSERT_EQ(at(s, x, y), on ? k2[8] : k2[7]) << x << "," << y;
        }
}

TEST_F(DisplayTest, FrameSchemeSevenFallsBackToSchemeZero) {
    frame_draw(0, 0, 100, 60, 7);
    const auto a = screen();
    fill_rect_bytes(0, 0, 639, 479, 0);
    frame_draw(0, 0, 100, 60, 0);
    EXPECT_EQ(a, screen());
}

TEST_F(DisplayTest, SeparatorLinesCloseInTowardsTheMiddle) {
    // Rows 40..44: i0 = 8 - 3 = 5; i = 5 on row 42 once, 6 on rows 41 and 43, 7 on 40 and 44.
    frame_separator(17, 40, 130, 44, 4);
    const uint8_t* k = FRAME_SCHEMES[4];
    const auto s = screen();
    const struct { int y, i; } rows[] = {{40, 7}, {41, 6}, {42, 5}, {43, 6}, {44, 7}};
    for (const auto& r : rows)
        for (int x = 0; x < 140; ++x) {
            const bool on = x >= 16 + r.i && x <= 128 - r.i - 1;
            ASSERT_EQ(at(s, x, r.y), on ? k[r.i] : 0) << x << "," << r.y;
        }
    EXPECT_EQ(count_not(s, 0), (128 - 2 * 5 - 16) + 2 * (128 - 12 - 16) + 2 * (128 - 14 - 16));

    // A gap wider than the frame starts at the outermost line.
    fill_rect_bytes(0, 0, 639, 479, 0);
    frame_separator(0, 100, 64, 140, 4);
    const auto t = screen();
    EXPECT_EQ(at(t, 10, 133), k[0]); // y_bottom - 7
    EXPECT_EQ(at(t, 10, 107), k[0]); // y_top + 7
    EXPECT_EQ(at(t, 10, 140), k[7]);
    EXPECT_EQ(at(t, 10, 99), 0);
}

TEST_F(DisplayTest, PlaneSaveRestoreRoundTrip) {
    for (int y = 0; y < 60; ++y)
        draw_hline(0, 639, static_cast<int16_t>(y), static_cast<uint16_t>(y % 16));
    draw_text(20, 30, "Save me", 15);
    const auto before = screen();
    const uint16_t words = plane_region_set(13, 5, 40, 29);
    ASSERT_EQ(words, 3 * 25); // words 0..2 (pixels 0..47), rows 5..29
    std::vector<std::vector<uint8_t>> planes(4, std::vector<uint8_t>(2u * words));
    for (int16_t p = 0; p < 4; ++p) plane_save(p, planes[p].data());

    fill_rect(0, 0, 100, 59, 7); // the pop-up
    plane_region_set(13, 5, 40, 29);
    for (int16_t p = 0; p < 4; ++p) plane_restore(p, planes[p].data());
    const auto after = screen();
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 110; ++x) {
            const bool inside = x < 48 && y >= 5 && y <= 29;
            const uint8_t want = inside ? at(before, x, y) : (x <= 100 ? 7 : at(before, x, y));
            ASSERT_EQ(at(after, x, y), want) << x << "," << y;
        }
    // Restoring left the adapter on all planes.
    fill_row_bytes(0, 7, 70, 15);
    EXPECT_EQ(pixel(3, 70), 15);
}

} // namespace
