// Mode, palette, spans, fills, columns and outlines, pixel by pixel.
#include "display_fixture.h"
#include "host/run.h"
#include "host/vga.h"

#include <algorithm>
#include <random>

namespace {

// Opens the host itself instead of using the fixture, because the mode is entered and left inside
// the test. The snapshot has one byte per pixel, row by row, so pixel (3, 3) is at 3 * 640 + 3 =
// 1923.
TEST(DisplayMode, EnterReturns480AndLeaveShowsTextMode) {
    host_open_headless(HostConfig{});
    EXPECT_EQ(display_enter_graphics(), 480);
    draw_pixel(3, 3, 15);
    std::vector<uint8_t> s(640 * 480);
    host_vga_snapshot(s.data());
    EXPECT_EQ(s[3 * 640 + 3], 15);
    display_leave_graphics();
    host_vga_snapshot(s.data());
    EXPECT_EQ(s[3 * 640 + 3], 0) << "text mode shows no graphics planes";
    host_close();
}

TEST(DisplayMode, WithoutVgaReturnsZeroAndSetsNoMode) {
    HostConfig cfg;
    cfg.no_vga = true;
    host_open_headless(cfg);
    EXPECT_EQ(display_enter_graphics(), 0);
    // No mode was set, so drawing stays invisible and leaving does not switch anything.
    draw_pixel(3, 3, 15);
    std::vector<uint8_t> s(640 * 480);
    host_vga_snapshot(s.data());
    EXPECT_EQ(s[3 * 640 + 3], 0);
    display_leave_graphics();
    host_close();
}

TEST_F(DisplayTest, PaletteTableOneAndItsBorder) {
    uint8_t regs[17];
    host_vga_palette(regs);
    // Sixteen colour registers, then the border as the seventeenth entry.
    const uint8_t expected[17] = {0, 1, 9, 11, 13, 3, 2, 58, 4, 6, 38, 62, 36, 56, 7, 63, 0};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(regs[i], expected[i]) << "register " << i;
    palette_load(7); // no such table: nothing changes
    host_vga_palette(regs);
    EXPECT_EQ(regs[2], 9);
}

// Each case: a span over a row pre-filled with colour 5; exactly x0..x1 change.
struct SpanCase {
    // Both ends are inclusive, and x1 < x0 stands for an empty span. The text goes into the
    // failure message to tell which case broke.
    int16_t x0, x1;
    const char* what;
};

// Pixel 0 of a byte is its bit 7, so a span can need a mask at either end. For 6..17 that is 0x03
// in byte 0, all of byte 1 and 0xC0 in byte 2.
TEST_F(DisplayTest, HlineMasksAtByteEdges) {
    const SpanCase cases[] = {
        {5, 5, "x0 = x1"},
        {2, 5, "both ends in one byte"},
        {0, 7, "one whole byte"},
        {7, 8, "across a boundary"},
        {6, 17, "partial, whole, partial"},
        {0, 639, "whole row"},
        {3, 2, "x1 < x0 draws nothing"},
    };
    for (const auto& c : cases) {
        // Refilled for each case so that an earlier span cannot pass for this one. Going from 5
        // (0101) to 12 (1100) must clear plane 0 and set plane 3, so a write that only adds bits
        // fails here.
        fill_rect_bytes(0, 10, 639, 12, 5);
        draw_hline(c.x0, c.x1, 11, 12);
        const auto s = screen();
        for (int x = 0; x < 640; ++x) {
            // For {3, 2} no x meets both conditions, so the whole row has to stay 5.
            const uint8_t want = (x >= c.x0 && x <= c.x1) ? 12 : 5;
            ASSERT_EQ(at(s, x, 11), want) << c.what << ", x=" << x;
            ASSERT_EQ(at(s, x, 10), 5) << c.what;
            ASSERT_EQ(at(s, x, 12), 5) << c.what;
        }
    }
}

TEST_F(DisplayTest, PrimitivesLeaveTheAdapterWritingCpuData) {
    // The span starts and ends inside a byte, so it needs partial masks that must not remain in
    // force afterwards.
    draw_hline(3, 20, 0, 12);
    // With Enable Set/Reset 0 and Bit Mask 0xFF restored, a plain write stores the CPU
    // byte in every plane.
    host_vga_write(160, 0x0F);
    const auto s = screen();
    // A row is 80 bytes, so offset 160 is the start of row 2. 0x0F sets the right four pixels in
    // all four planes, which makes them colour 15 and the left four 0.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(at(s, x, 2), x < 4 ? 0 : 15) << x;
}

TEST_F(DisplayTest, DrawPixelTouchesOnePixel) {
    draw_pixel(13, 7, 9);
    const auto s = screen();
    // Pixel 13 is the sixth in byte 1, mask 0x04. The count over the whole screen catches stray
    // writes to its seven neighbours or to another row.
    EXPECT_EQ(at(s, 13, 7), 9);
    EXPECT_EQ(count_not(s, 0), 1);
}

// The start is rounded up to a byte's first pixel and the end down to a byte's last. 3..24 becomes
// 8..23, because pixel 24 only opens the next byte. 3..9 holds no whole byte and draws nothing.
TEST_F(DisplayTest, FillRowBytesCoversWholeBytesOnly) {
    const struct {
        int16_t x0, x1, first, last; // pixels expected set; first > last: none
    } cases[] = {
        {3, 9, 1, 0},   {0, 6, 1, 0},   {0, 639, 0, 639},
        {3, 24, 8, 23}, {8, 15, 8, 15}, {1, 30, 8, 23},
    };
    for (const auto& c : cases) {
        fill_rect_bytes(0, 0, 639, 0, 0);
        fill_row_bytes(c.x0, c.x1, 0, 7);
        const auto s = screen();
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(at(s, x, 0), (x >= c.first && x <= c.last) ? 7 : 0)
                << "fill_row_bytes(" << c.x0 << ", " << c.x1 << ") x=" << x;
    }
}

TEST_F(DisplayTest, FillRectBytesRowsAndFillRectIsPixelExact) {
    // Columns are trimmed to whole bytes, 3..30 giving 8..23, while rows 4 to 6 are taken exactly,
    // both included. The loop also looks at rows 3 and 7 for spill.
    fill_rect_bytes(3, 4, 30, 6, 2);
    auto s = screen();
    for (int y = 3; y <= 7; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(at(s, x, y), (y >= 4 && y <= 6 && x >= 8 && x <= 23) ? 2 : 0)
                << x << "," << y;

    const SpanCase cases[] = {
        {2, 5, "inside one byte"},
        {3, 3, "one column"},
        {0, 7, "one whole byte"},
        {5, 20, "three bytes"},
        {8, 23, "aligned"},
        {7, 8, "two partial bytes"},
        {9, 15, "ends on a byte's last pixel"},
    };
    for (const auto& c : cases) {
        fill_rect_bytes(0, 0, 639, 479, 5);
        // Unlike fill_rect_bytes, the partial bytes count here: 5..20 colours pixels 5-7, all of
        // 8-15 and 16-20. The background of 5 shows whether the masked-off pixels of those bytes
        // survive.
        fill_rect(c.x0, 20, c.x1, 24, 14);
        s = screen();
        for (int y = 19; y <= 25; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool in = x >= c.x0 && x <= c.x1 && y >= 20 && y <= 24;
                ASSERT_EQ(at(s, x, y), in ? 14 : 5) << c.what << " at " << x << "," << y;
            }
    }
}

TEST_F(DisplayTest, VlineDashRotatesOnePerRow) {
    // The pattern is used from bit 15 down, one bit per row. 0xE380 is 1110 0011 1000 0000, so the
    // first nine rows are three drawn, three skipped, three drawn.
    draw_vline(10, 100, 108, 11, 0xE380);
    const auto s = screen();
    for (int k = 0; k < 9; ++k) {
        const bool drawn = k < 3 || k >= 6; // rows 1-3 and 7-9
        EXPECT_EQ(at(s, 10, 100 + k), drawn ? 11 : 0) << "row " << k + 1;
    }
    EXPECT_EQ(count_not(s, 0), 6);

    // Forty rows are more than the sixteen bits of the pattern, so it has to come round again
    // instead of running out.
    draw_vline(20, 0, 39, 3, 0xFFFF);
    draw_vline(21, 0, 39, 3, 0x0000);
    const auto t = screen();
    for (int y = 0; y < 40; ++y) {
        EXPECT_EQ(at(t, 20, y), 3);
        EXPECT_EQ(at(t, 21, y), 0);
    }
}

TEST_F(DisplayTest, VlineMaskModes) {
    // In w the low four bits are the colour, the next four the mode, and the high byte a mask for
    // modes 1 to 3. x = 11 is pixel 3 of its byte, so mode 2 shifts 0xF0 right by 3 to 0x1E, and
    // mode 3 with 0xFF keeps pixels 0 to 3, 0xF0. On pixel 7 mode 3 is expected to draw nothing.
    const struct {
        int16_t x;
        uint16_t w;
        uint8_t pixels; // expected pixels of x's byte, bit 7 leftmost
        const char* what;
    } cases[] = {
        {11, 0x0009, 0x10, "single pixel"},
        {11, 0xA519, 0xA5, "high byte as mask"},
        {11, 0xFF29, 0x1F, "from x to the byte's end"},
        {11, 0xF029, 0x1E, "shifted mask from x"},
        {11, 0xFF39, 0xF0, "ending at x"},
        {15, 0xFF39, 0x00, "ending at the byte's last pixel: nothing"},
        {8, 0xFF39, 0x80, "ending at the byte's first pixel"},
    };
    for (const auto& c : cases) {
        fill_rect_bytes(0, 0, 639, 9, 0);
        draw_vline(c.x, 2, 4, c.w, 0xFFFF);
        const auto s = screen();
        for (int y = 0; y < 8; ++y)
            for (int x = 8; x < 16; ++x) {
                const bool on = y >= 2 && y <= 4 && (c.pixels & (0x80 >> (x - 8)));
                ASSERT_EQ(at(s, x, y), on ? 9 : 0) << c.what << " at " << x << "," << y;
            }
        // Pixels 7 and 16 lie in the neighbouring bytes, which a shifted mask must not reach.
        ASSERT_EQ(at(s, 7, 3), 0);
        ASSERT_EQ(at(s, 16, 3), 0);
    }
}

TEST_F(DisplayTest, RectOutlineEdgesAndCorners) {
    // The first colour goes to the left and bottom edges, the second to the right and top. Where
    // edges of different colours meet, the later one wins, so changing the drawing order changes
    // the corners.
    draw_rect_outline(10, 20, 30, 40, 1, 3);
    auto s = screen();
    EXPECT_EQ(at(s, 10, 30), 1); // left
    EXPECT_EQ(at(s, 20, 40), 1); // bottom
    EXPECT_EQ(at(s, 30, 30), 3); // right
    EXPECT_EQ(at(s, 20, 20), 3); // top
    EXPECT_EQ(at(s, 10, 20), 3); // top-left: top drawn last
    EXPECT_EQ(at(s, 30, 40), 1); // bottom-right: bottom after right
    EXPECT_EQ(at(s, 10, 40), 1);
    EXPECT_EQ(at(s, 30, 20), 3);
    EXPECT_EQ(at(s, 20, 30), 0); // inside untouched
    // Two full rows of 21 pixels, and two columns of 19 without the corners already counted.
    EXPECT_EQ(count_not(s, 0), 2 * 21 + 2 * 19);

    // A second colour of -1 means that all four edges take the first.
    draw_rect_outline(50, 50, 60, 60, 6, -1);
    s = screen();
    EXPECT_EQ(at(s, 60, 55), 6);
    EXPECT_EQ(at(s, 55, 50), 6);
}

} // namespace

namespace {

// Runs of rows drawn at once against the same runs drawn one call each: the same pixels,
// and the registers left behind write the same byte afterwards.
TEST_F(DisplayTest, RowRunsDrawAsPixelAndSpanCallsInTurn) {
    // The fixed seed makes a failing round repeatable. Colours run past 15 on purpose, since both
    // ways must treat the upper bits alike.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> xs(-20, 660), widths(-2, 90), colours(0, 255), ones(0, 2);
    for (int round = 0; round < 40; ++round) {
        std::vector<RowRun> runs;
        const int n = round % 13;
        for (int i = 0; i < n; ++i) {
            const int w = ones(rng) == 0 ? 1 : widths(rng);
            const int x = std::clamp(xs(rng), 0, 639);
            runs.push_back(RowRun{static_cast<int16_t>(x),
                                  static_cast<int16_t>(std::min(w, 640 - x)),
                                  static_cast<uint8_t>(colours(rng))});
        }
        // The last round uses row 429, clear of the pixel set at row 470.
        const int16_t y = static_cast<int16_t>(round * 11);
        std::vector<uint8_t> shots[2];
        for (int way = 0; way < 2; ++way) {
            fill_rect(0, 0, 639, 479, 3);
            draw_pixel(5, 470, 12); // registers as a driver call leaves them
            if (way == 0) {
                for (const RowRun& r : runs) {
                    if (r.width == 1)
                        draw_pixel(r.x, y, r.colour);
                    else
                        draw_hline(r.x, static_cast<int16_t>(r.x + r.width - 1), y, r.colour);
                }
            } else {
                draw_row_runs(runs.data(), static_cast<int16_t>(runs.size()), y);
            }
            // Goes through whatever registers the drawing left, into pixels 24 to 31 of the same
            // row. A mask or Set/Reset setting that differs between the two ways then shows up in
            // the snapshots.
            host_vga_write(static_cast<uint16_t>(y * 80 + 3), 0x5A);
            shots[way] = screen();
        }
        ASSERT_EQ(shots[0], shots[1]) << "round " << round;
    }
}

} // namespace
