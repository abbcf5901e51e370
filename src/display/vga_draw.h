// The driver's own helpers over the emulated adapter: addressing and the one-colour
// masked read-modify-write. Private to the display driver.
#pragma once

#include "core/core.h"
#include "display/display.h"
#include "host/vga.h"

#include <cstdint>

namespace display_detail {

// Byte offset of pixel (x, y) in a plane; out-of-range coordinates wrap inside the 64 KB
// window rather than reach outside it.
inline uint16_t pixel_offset(int32_t x, int32_t y) {
    return wrap_u16(y * SCREEN_ROW_BYTES + (x >> 3));
}

// Set/Reset to colour c on all four planes; every following byte write takes c.
inline void colour_begin(uint16_t c) {
    host_vga_gc_write(VGA_GC_SET_RESET, static_cast<uint8_t>(c & 0x0F));
    host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0x0F);
}

// Back to CPU data on every plane and all bits writable.
inline void colour_end() {
    host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0);
    host_vga_gc_write(VGA_GC_BIT_MASK, 0xFF);
}

// The masked pixels of one byte take the Set/Reset colour: a read loads the latches so
// the unmasked pixels are written back unchanged.
inline void masked_byte(uint16_t offset, uint8_t mask) {
    host_vga_gc_write(VGA_GC_BIT_MASK, mask);
    host_vga_read(offset);
    host_vga_write(offset, 0xFF);
}

// Mask of pixels x mod 8 .. 7 and of pixels 0 .. x mod 8 in x's byte.
inline uint8_t mask_from(int32_t x) {
    return static_cast<uint8_t>(0xFF >> (x & 7));
}
inline uint8_t mask_to(int32_t x) {
    return static_cast<uint8_t>(0xFF << (7 - (x & 7)));
}

// One dash step: rotates the word left by one and tells whether the bit rotated out was 1.
inline bool dash_step(uint16_t& dash) {
    const bool on = (dash & 0x8000) != 0;
    dash = static_cast<uint16_t>((dash << 1) | (on ? 1 : 0));
    return on;
}

} // namespace display_detail
