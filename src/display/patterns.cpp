// Pattern spans, hatched rectangles, symbol rows and direct plane columns.
#include "display/display.h"
#include "display/vga_draw.h"
#include "host/vga.h"

using namespace display_detail;

namespace {

// The pattern of a colour word's high byte; 0xFF is solid like pattern 15. Ids the table
// does not hold (16..254, from a bad map file) give nullptr and draw nothing.
const uint8_t* pattern_of(uint16_t colour_word, int* rows) {
    int id = colour_word >> 8;
    if (id == 0xFF) id = 15;
    const uint8_t* bits = pattern_bits(id);
    if (bits) *rows = PATTERN_ROWS[id];
    return bits;
}

// The pattern byte over screen byte column b of row y: patterns are anchored to the screen.
uint8_t pattern_byte(const uint8_t* bits, int rows, int32_t b, int32_t y) {
    // Four bytes make a pattern row, so it repeats every 32 pixels across. The & acts as a modulo
    // and needs a power of two in rows: with 8 rows, b = 5 and y = 10 read byte 2 * 4 + 1 = 9.
    return bits[(y & (rows - 1)) * 4 + (b & 3)];
}

} // namespace

void draw_pattern_span(int16_t x0, int16_t x1, int16_t y, uint16_t colour_word) {
    int rows = 0;
    const uint8_t* bits = pattern_of(colour_word, &rows);
    if (!bits || x1 < x0) return;
    colour_begin(colour_word);
    const int32_t b0 = x0 >> 3;
    const int32_t b1 = x1 >> 3;
    for (int32_t b = b0; b <= b1; ++b) {
        uint8_t mask = pattern_byte(bits, rows, b, y);
        // A span inside one byte takes both cuts: x0 = 10 and x1 = 13 give 0x3F & 0xFC = 0x3C.
        if (b == b0) mask &= mask_from(x0);
        if (b == b1) mask &= mask_to(x1);
        if (mask) masked_byte(pixel_offset(b * 8, y), mask);
    }
    colour_end();
}

void draw_pattern_row_bytes(int16_t x0, int16_t x1, int16_t y, uint16_t colour_word) {
    // Pattern 0 draws nothing here, while draw_pattern_span looks it up in the table.
    if (colour_word < 256) return;
    int rows = 0;
    const uint8_t* bits = pattern_of(colour_word, &rows);
    if (!bits) return;
    colour_begin(colour_word);
    // Only bytes wholly within x0..x1 are drawn: 10..30 leaves byte 2, pixels 16..23.
    const int32_t first = (x0 + 7) >> 3;
    const int32_t last = ((x1 + 1) >> 3) - 1;
    for (int32_t b = first; b <= last; ++b) {
        const uint8_t mask = pattern_byte(bits, rows, b, y);
        if (mask) masked_byte(pixel_offset(b * 8, y), mask);
    }
    colour_end();
}

void draw_hatch_rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t c, uint16_t hatch) {
    const uint8_t mask = static_cast<uint8_t>(hatch >> 8);
    const int32_t first = x0 >> 3;
    // Width in whole bytes, laid from the byte holding x0: 10..25 covers pixels 8..23.
    const int32_t count = (x1 - x0 + 1) >> 3;
    if (mask == 0 || count <= 0) return;
    colour_begin(c);
    for (int32_t k = 0; k <= y1 - y0; ++k) {
        // The low byte of hatch picks rows out of eight, counted from y0 and not from the screen:
        // 0x88 draws rows 0, 4, 8 and so on.
        if ((hatch & (0x80 >> (k & 7))) == 0) continue;
        for (int32_t b = first; b < first + count; ++b)
            masked_byte(pixel_offset(b * 8, y0 + k), mask);
    }
    colour_end();
}

void draw_symbol_row(int16_t x, int16_t y, uint16_t word) {
    if (word < 256) return;
    const uint8_t bits = static_cast<uint8_t>(word >> 8);
    const int shift = x & 7;
    colour_begin(word);
    const uint8_t left = static_cast<uint8_t>(bits >> shift);
    if (left) masked_byte(pixel_offset(x, y), left);
    // An unaligned row spills into the next byte: at x = 13, bits 0xFF split into 0x07 and 0xF8.
    if (shift != 0) {
        const uint8_t right = static_cast<uint8_t>(bits << (8 - shift));
        if (right) masked_byte(pixel_offset(x + 8, y), right);
    }
    colour_end();
}

void write_plane_column(int16_t x, int16_t y0, int16_t y1, uint16_t dash, uint16_t planes01,
                        uint16_t planes23) {
    const uint8_t plane_bytes[4] = {
        static_cast<uint8_t>(planes01), static_cast<uint8_t>(planes01 >> 8),
        static_cast<uint8_t>(planes23), static_cast<uint8_t>(planes23 >> 8)};
    // With Set/Reset off and all bits writable, the CPU byte replaces all eight pixels, so no
    // latch read is needed.
    host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0);
    host_vga_gc_write(VGA_GC_BIT_MASK, 0xFF);
    for (int32_t y = y0; y <= y1; ++y) {
        if (!dash_step(dash)) continue;
        const uint16_t offset = pixel_offset(x, y);
        for (uint8_t p = 0; p < 4; ++p) {
            host_vga_seq_write(VGA_SEQ_MAP_MASK, static_cast<uint8_t>(1u << p));
            host_vga_write(offset, plane_bytes[p]);
        }
    }
    // masked_byte does not set the Map Mask, so all planes must be enabled again for later
    // drawing.
    host_vga_seq_write(VGA_SEQ_MAP_MASK, 0x0F);
}
