// Mode, palette, spans, pixels, fills, lines and outlines.
#include "display/display.h"
#include "display/vga_draw.h"
#include "host/vga.h"

using namespace display_detail;

namespace {

bool g_graphics_entered = false;

// Whole bytes written 0xFF from offset on; a short run byte by byte inline, as a call into
// the adapter costs more than the few writes.
inline void byte_run(uint16_t offset, uint32_t count) {
    if (count > 8) {
        host_vga_write_run(offset, count, 0xFF);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) host_vga_write(static_cast<uint16_t>(offset + i), 0xFF);
}

// Whole bytes ceil(x0 / 8) .. (x1 + 1) / 8 - 1 of one row, Map Mask and colour already set.
void whole_bytes(int32_t x0, int32_t x1, int32_t y) {
    const int32_t first = (x0 + 7) >> 3;
    const int32_t last = ((x1 + 1) >> 3) - 1;
    if (last >= first)
        byte_run(pixel_offset(first * 8, y), static_cast<uint32_t>(last - first + 1));
}

} // namespace

int16_t display_enter_graphics() {
    uint8_t code = 0;
    if (!host_video_display_combination(&code)) return 0;
    if (code != 7 && code != 8) return 0;
    host_video_set_mode(0x12);
    g_graphics_entered = true;
    return SCREEN_HEIGHT;
}

void display_leave_graphics() {
    if (!g_graphics_entered) return;
    host_video_set_mode(0x03);
    g_graphics_entered = false;
}

void palette_load(int16_t n) {
    if (n < 0 || n >= PALETTE_TABLE_COUNT) return;
    host_video_set_palette(&PALETTE_TABLES[n * 16]);
}

void draw_hline(int16_t x0, int16_t x1, int16_t y, uint16_t c) {
    if (x1 < x0) return;
    colour_begin(c);
    const int32_t b0 = x0 >> 3;
    const int32_t b1 = x1 >> 3;
    if (b0 == b1) {
        masked_byte(pixel_offset(x0, y), static_cast<uint8_t>(mask_from(x0) & mask_to(x1)));
    } else {
        masked_byte(pixel_offset(x0, y), mask_from(x0));
        host_vga_gc_write(VGA_GC_BIT_MASK, 0xFF);
        if (b1 - b0 > 1)
            byte_run(pixel_offset((b0 + 1) * 8, y), static_cast<uint32_t>(b1 - b0 - 1));
        masked_byte(pixel_offset(x1, y), mask_to(x1));
    }
    colour_end();
}

void draw_pixel(int16_t x, int16_t y, uint16_t c) {
    colour_begin(c);
    masked_byte(pixel_offset(x, y), static_cast<uint8_t>(0x80 >> (x & 7)));
    colour_end();
}

void draw_row_runs(const RowRun* runs, int16_t n, int16_t y) {
    // Every run is drawn in Set/Reset colours on all planes, so the writer writes the planes
    // directly and the registers once at the end, as the port writes per run would leave them.
    RowWriter row(y);
    for (int16_t i = 0; i < n; ++i) {
        const RowRun r = runs[i];
        if (r.width == 1)
            row.pixel(r.x, r.colour);
        else
            row.run(r.x, wrap_i16(int32_t{r.x} + r.width - 1), r.colour);
    }
    row.finish();
}

void fill_row_bytes(int16_t x0, int16_t x1, int16_t y, uint16_t c) {
    fill_rect_bytes(x0, y, x1, y, c);
}

void fill_rect_bytes(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t c) {
    host_vga_seq_write(VGA_SEQ_MAP_MASK, 0x0F);
    colour_begin(c);
    host_vga_gc_write(VGA_GC_BIT_MASK, 0xFF);
    for (int32_t y = y0; y <= y1; ++y) whole_bytes(x0, x1, y);
    colour_end();
}

void fill_rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t c) {
    if (x1 < x0) return;
    const uint16_t colour = static_cast<uint16_t>(c & 0x0F);
    if ((x0 >> 3) == (x1 >> 3)) {
        // Both ends in one byte: the two partial columns would each run to the byte's
        // far end, so draw the one column of exactly x0..x1.
        const uint8_t mask = static_cast<uint8_t>(mask_from(x0) & mask_to(x1));
        draw_vline(x0, y0, y1, static_cast<uint16_t>(mask << 8 | VLINE_BYTE | colour), 0xFFFF);
        return;
    }
    draw_vline(x0, y0, y1, static_cast<uint16_t>(0xFF00 | VLINE_FROM_X | colour), 0xFFFF);
    fill_rect_bytes(x0, y0, x1, y1, colour);
    draw_vline(x1, y0, y1, static_cast<uint16_t>(0xFF00 | VLINE_TO_X | colour), 0xFFFF);
}

void draw_vline(int16_t x, int16_t y0, int16_t y1, uint16_t w, uint16_t dash) {
    const uint8_t high = static_cast<uint8_t>(w >> 8);
    uint8_t mask = 0;
    switch (w & 0x30) {
    case VLINE_PIXEL:
        mask = static_cast<uint8_t>(0x80 >> (x & 7));
        break;
    case VLINE_BYTE:
        mask = high;
        break;
    case VLINE_FROM_X:
        mask = static_cast<uint8_t>(high >> (x & 7));
        break;
    default:
        // The byte whose last pixel is x is left to the whole-byte fill of fill_rect.
        if ((x & 7) == 7) return;
        mask = static_cast<uint8_t>(high << (7 - (x & 7)));
        break;
    }
    colour_begin(w);
    host_vga_gc_write(VGA_GC_BIT_MASK, mask);
    for (int32_t y = y0; y <= y1; ++y) {
        if (!dash_step(dash)) continue;
        const uint16_t offset = pixel_offset(x, y);
        host_vga_read(offset);
        host_vga_write(offset, 0xFF);
    }
    colour_end();
}

void draw_rect_outline(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t c1, int16_t c2) {
    if (c2 < 0) c2 = c1;
    const uint16_t left_bottom = static_cast<uint16_t>(c1 & 0x0F);
    const uint16_t right_top = static_cast<uint16_t>(c2 & 0x0F);
    draw_vline(x0, y0, y1, left_bottom, 0xFFFF);
    draw_vline(x1, y0, y1, right_top, 0xFFFF);
    draw_hline(x0, x1, y1, left_bottom);
    draw_hline(x0, x1, y0, right_top);
}
