// Saving and restoring one plane of a screen region under a pop-up window.
#include "display/display.h"
#include "display/vga_draw.h"
#include "host/vga.h"

using namespace display_detail;

namespace {

// The region fixed by plane_region_set: its first byte, bytes per row and rows.
struct PlaneRegion {
    int32_t first_word = 0;
    int32_t top = 0;
    int32_t words = 0;
    int32_t rows = 0;
};

// Shared by save and restore: setting another region between the two would put the saved bytes
// back in the wrong place.
PlaneRegion g_region;

} // namespace

// Widens the region to whole 16-pixel words: x 20..40 becomes words 1 and 2, pixels 16..47. The
// result counts words for one plane, so a plane's buffer needs twice as many bytes.
uint16_t plane_region_set(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    g_region.first_word = x0 >> 4;
    g_region.top = y0;
    g_region.words = (x1 >> 4) - g_region.first_word + 1;
    g_region.rows = y1 - y0 + 1;
    // An empty region zeroes both counts, so save and restore then touch nothing.
    if (g_region.words <= 0 || g_region.rows <= 0) g_region.words = g_region.rows = 0;
    return wrap_u16(g_region.words * g_region.rows);
}

void plane_save(int16_t plane, uint8_t* buffer) {
    host_vga_gc_write(VGA_GC_READ_MAP_SELECT, static_cast<uint8_t>(plane & 3));
    for (int32_t r = 0; r < g_region.rows; ++r) {
        const int32_t row_start = (g_region.top + r) * SCREEN_ROW_BYTES + g_region.first_word * 2;
        for (int32_t b = 0; b < g_region.words * 2; ++b)
            *buffer++ = host_vga_read(wrap_u16(row_start + b));
    }
    host_vga_gc_write(VGA_GC_READ_MAP_SELECT, 0);
}

// Writes one plane only; a full restore takes a call for each plane, with the buffer saved from
// it.
void plane_restore(int16_t plane, const uint8_t* buffer) {
    host_vga_seq_write(VGA_SEQ_MAP_MASK, static_cast<uint8_t>(1u << (plane & 3)));
    host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0);
    host_vga_gc_write(VGA_GC_BIT_MASK, 0xFF);
    for (int32_t r = 0; r < g_region.rows; ++r) {
        const int32_t row_start = (g_region.top + r) * SCREEN_ROW_BYTES + g_region.first_word * 2;
        for (int32_t b = 0; b < g_region.words * 2; ++b)
            host_vga_write(wrap_u16(row_start + b), *buffer++);
    }
    host_vga_seq_write(VGA_SEQ_MAP_MASK, 0x0F);
}
