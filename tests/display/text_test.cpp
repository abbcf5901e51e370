// Text cells, alignment, transparency, the 80-character limit, the text log and the font's
// own rules (interface glyphs as given, descenders, the degree ring).
#include "display_fixture.h"
#include "host/run.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Checks one 8 by 12 cell, with y the row just below it: y = 30 covers rows 18 to 29. Both set and
// clear bits are compared, bit 7 being the leftmost pixel. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void expect_glyph_at(const std::vector<uint8_t>& s, int code, int x, int y, uint8_t colour,
                     uint8_t background) {
    const uint8_t* g = font_glyph(code);
    ASSERT_NE(g, nullptr);
    for (int row = 0; row < 12; ++row)
        for (int i = 0; i < 8; ++i) {
            const bool on = (g[row] >> (7 - i)) & 1;
            ASSERT_EQ(s[(y - 12 + row) * 640 + x + i], on ? colour : background)
                << "code " << code << " row " << row << " column " << i;
        }
}

TEST_F(DisplayTest, TextAlignsDownAndReturnsTheNextCell) {
    // x is rounded down to a multiple of 8, so 13 draws in the cell at 8, and the result is the x
    // of the cell after it, 16.
    EXPECT_EQ(draw_text(13, 30, "A", 15), 16);
    const auto s = screen();
    expect_glyph_at(s, 'A', 8, 30, 15, 0);
    int outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if ((x < 8 || x > 15 || y < 18 || y > 29) && at(s, x, y)) ++outside;
    EXPECT_EQ(outside, 0);
}

TEST_F(DisplayTest, TextIsTransparent) {
    fill_rect_bytes(0, 0, 639, 40, 5);
    draw_text(40, 20, "Wg^", 12);
    const auto s = screen();
    expect_glyph_at(s, 'W', 40, 20, 12, 5);
    expect_glyph_at(s, 'g', 48, 20, 12, 5);
    expect_glyph_at(s, '^', 56, 20, 12, 5);
}

TEST_F(DisplayTest, TextCellAdvances) {
    // The result shows how many cells were passed, (result - 64) / 8. Characters without a glyph
    // still take a cell. From 0xC0 the byte moves on by its excess over 0xC0, so 0xC0 stays put
    // and 0xC3 skips three. A zero byte ends the text, hence 80 for "ab". The literal with 0xC2 is
    // split because the A would otherwise be read as another hex digit.
    const struct {
        const char* text;
        int16_t result;
        bool draws;
    } cases[] = {
        {"", 64, false},
        {" ", 72, false},
        {"\x01\x07", 80, false},
        {"{|}~", 96, false},
        {"\xBF", 72, false},
        {"\xC0", 64, false},
        {"\xC3", 88, false},
        {"\xC2"
         "A",
         88, true},
        {"\x08", 72, true},
        {"ab\0cd", 80, true},
    };
    for (const auto& c : cases) {
        // Wipes the area around the cell rows 108 to 119, so that pixels of the previous text do
        // not count as drawn.
        fill_rect_bytes(0, 100, 639, 130, 0);
        EXPECT_EQ(draw_text(64, 120, c.text, 14), c.result) << "\"" << c.text << "\"";
        bool any = false;
        const auto s = screen();
        for (int y = 100; y <= 130; ++y)
            for (int x = 0; x < 640; ++x) any = any || at(s, x, y);
        EXPECT_EQ(any, c.draws) << "\"" << c.text << "\"";
    }
    // "\xC2A": the glyph lands two cells on.
    draw_text(64, 120,
              "\xC2"
              "A",
              14);
    // Two cells from 64 is 64 + 2 * 8 = 80.
    expect_glyph_at(screen(), 'A', 80, 120, 14, 0);
}

TEST_F(DisplayTest, TextStopsAfterEightyCharacters) {
    const std::string long_text(100, 'H');
    // 80 cells of 8 pixels end at 640, so the last glyph sits at 632 and the other 20 characters
    // are dropped.
    EXPECT_EQ(draw_text(0, 50, long_text.c_str(), 3), 640);
    const auto s = screen();
    expect_glyph_at(s, 'H', 632, 50, 3, 0);
    // Nothing wrapped into the next rows.
    for (int x = 0; x < 640; ++x) EXPECT_EQ(at(s, x, 50), 0);
}

TEST(DisplayTextLog, EachTextIsLoggedWithItsCell) {
    const auto path = std::filesystem::temp_directory_path() / "belvu-display-text-log.txt";
    // A log from an earlier run could otherwise supply the line expected below.
    std::filesystem::remove(path);
    HostConfig cfg;
    cfg.text_log_path = path.string();
    host_open_headless(cfg);
    ASSERT_EQ(display_enter_graphics(), 480);
    draw_text(13, 30, "Hello", 0x1F);
    draw_text(100, 60, "", 2);
    // Closed before reading, so that the log is complete.
    host_close();
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // The log holds the values as used, not as passed: x rounded down from 13 to 8, and the colour
    // cut to its low four bits, 0x1F becoming 15.
    EXPECT_EQ(line, "8 30 15 Hello");
    EXPECT_FALSE(std::getline(in, line)) << "an empty text is not logged";
    std::filesystem::remove(path);
}

TEST(DisplayFont, InterfaceGlyphsAsGiven) {
    const struct {
        int code;
        uint8_t rows[12];
    } cases[] = {
        {8, {0x00, 0x01, 0x01, 0x01, 0x01, 0x1F, 0x1F, 0x01, 0x01, 0x01, 0x01, 0x00}},
        {17, {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xF8, 0x18, 0xF8, 0xF0, 0xE0, 0xC0, 0x00}},
        {26, {0xFF, 0xFF, 0xFF, 0x7E, 0x7E, 0x7E, 0x3C, 0x3C, 0x3C, 0x18, 0x18, 0x18}},
        {31, {0x00, 0x80, 0xE0, 0xF8, 0x7E, 0x7F, 0x7E, 0xF8, 0xE0, 0x80, 0x00, 0x00}},
    };
    for (const auto& c : cases)
        for (int r = 0; r < 12; ++r) EXPECT_EQ(font_glyph(c.code)[r], c.rows[r]) << c.code;
    // Codes without a glyph give a null pointer, so callers must check before reading rows. These
    // are among the characters that only advance the cell in the text test.
    EXPECT_EQ(font_glyph(7), nullptr);
    EXPECT_EQ(font_glyph(123), nullptr);
}

// The rows a glyph uses, as a bit set.
unsigned rows_used(int code) {
    // Bit r stands for row r, the top row being bit 0. The code must have a glyph, as the pointer
    // is not checked.
    unsigned used = 0;
    for (int r = 0; r < 12; ++r)
        if (font_glyph(code)[r]) used |= 1u << r;
    return used;
}

TEST(DisplayFont, AsciiDesignRules) {
    constexpr unsigned BODY = 0x1FE;       // rows 1-8
    constexpr unsigned DESCENDERS = 0xE00; // rows 9-11
    // Stops at 122 because 123 has no glyph.
    for (int code = 33; code <= 122; ++code) EXPECT_NE(rows_used(code), 0u) << char(code);
    EXPECT_EQ(rows_used(' '), 0u);
    for (int code : {'A', 'M', 'Z', '0', '8', 'b', 'x'})
        EXPECT_EQ(rows_used(code) & ~BODY, 0u) << char(code) << " stays on rows 1-8";
    // Each of rows 1 to 8 must hold a pixel. Rows outside the body are not looked at here, so a
    // capital may have a tail.
    for (int code = 'A'; code <= 'Z'; ++code)
        EXPECT_EQ(rows_used(code) & BODY, BODY) << char(code) << " is a full-height capital";
    for (int code : {'g', 'j', 'p', 'q', 'y'})
        EXPECT_NE(rows_used(code) & DESCENDERS, 0u) << char(code) << " descends";
    // 0x6 is rows 1 and 2, which these letters leave blank.
    for (int code : {'a', 'c', 'e', 'm', 'n', 'o', 'r', 's', 'u', 'v', 'w', 'x', 'z'})
        EXPECT_EQ(rows_used(code) & 0x6u, 0u) << char(code) << " keeps to the x-height";
    // The degree ring: small, high, closed.
    EXPECT_EQ(rows_used('^') & ~0x1Eu, 0u);
    // Equal first and last rows of the ring, 1 and 4, give it matching top and bottom edges.
    EXPECT_EQ(font_glyph('^')[1], font_glyph('^')[4]);
}

} // namespace
