// Text in the 8x12 font, one byte-aligned cell per character.
#include "display/display.h"
#include "display/vga_draw.h"
#include "host/host.h"

using namespace display_detail;

namespace {

constexpr int TEXT_LIMIT = 80;

} // namespace

int16_t draw_text(int16_t x, int16_t y, const char* text, uint16_t c) {
    char copy[TEXT_LIMIT + 1];
    int length = 0;
    // A null text counts as empty, and characters past TEXT_LIMIT are cut off.
    while (text && length < TEXT_LIMIT && text[length]) {
        copy[length] = text[length];
        ++length;
    }
    copy[length] = '\0';

    const int32_t left = x & ~7;
    int32_t cell_x = left;
    colour_begin(c);
    for (int i = 0; i < length; ++i) {
        const auto code = static_cast<uint8_t>(copy[i]);
        if (code >= 192) {
            // Codes from 192 up move right without drawing: 195 skips three cells, 24 pixels.
            cell_x += 8 * (code - 192);
            continue;
        }
        // A space or a code without a glyph still takes up its cell. Glyph rows end at y - 1, so y
        // is the row just below the text.
        const uint8_t* glyph = code == 32 ? nullptr : font_glyph(code);
        if (glyph) {
            for (int row = 0; row < FONT_ROWS; ++row)
                if (glyph[row]) masked_byte(pixel_offset(cell_x, y - FONT_ROWS + row), glyph[row]);
        }
        cell_x += 8;
    }
    colour_end();
    if (length > 0) host_text_log(left, y, c & 0x0F, copy);
    // The x after the last cell, where a following text can continue.
    return wrap_i16(cell_x);
}
