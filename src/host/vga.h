// The video BIOS and the emulated VGA adapter: mode 12h's four planes and the registers of
// write mode 0 and read mode 0, reached by the display driver (and the host's own tests).
#pragma once

#include <cstdint>

// ---- Video BIOS and the VGA adapter --------------------------------------------------------

// INT 10h AX=1A00h: false when the call is unsupported; otherwise the active display code
// (7 or 8 for VGA; --no-vga answers unsupported).
bool host_video_display_combination(uint8_t* active_code);
// INT 10h AH=00h: 0x12 (640x480x16 planar) or 0x03 (text). Setting 0x12 clears the planes.
void host_video_set_mode(uint8_t mode);
// INT 10h AX=1002h: 16 palette registers then the border, each a 6-bit rgbRGB value.
void host_video_set_palette(const uint8_t registers[17]);

// Register indexes used by the display driver.
constexpr uint8_t VGA_SEQ_MAP_MASK = 2;
constexpr uint8_t VGA_GC_SET_RESET = 0;
constexpr uint8_t VGA_GC_ENABLE_SET_RESET = 1;
constexpr uint8_t VGA_GC_READ_MAP_SELECT = 4;
constexpr uint8_t VGA_GC_BIT_MASK = 8;

// The adapter's registers and memory, reached by the inline byte accesses below so that the
// display driver's per-byte work is not a call each. Only vga.cpp and these accesses touch it.
// The four planes sit interleaved, plane p in byte p of one word per offset, and the write
// mode 0 registers are also kept spread to one byte per plane, so a write works on all four
// planes at once.
namespace host_vga_detail {
constexpr uint32_t PLANE_BYTES = 65536;
constexpr uint16_t SHOWN_BYTES = 80 * 480; // of a plane, on the screen in mode 12h
struct Registers {
    uint32_t memory[PLANE_BYTES];
    uint32_t latches;
    uint8_t seq[8];
    uint8_t gc[9];
    uint32_t map_mask, set_reset, enable, bit_mask; // spread: 0xFF per plane bit set
    bool dirty; // the picture may have changed since the front end last showed it
};
extern Registers g_vga;

// Bit p of the low four bits to 0xFF in byte p.
constexpr uint32_t spread_planes(uint8_t bits) {
    return ((bits & 0x0Fu) * 0x204081u & 0x01010101u) * 0xFFu;
}
// spread_planes of every colour, for loops that look it up.
inline constexpr uint32_t SPREAD_PLANES[16] = {
    spread_planes(0),  spread_planes(1),  spread_planes(2),  spread_planes(3),
    spread_planes(4),  spread_planes(5),  spread_planes(6),  spread_planes(7),
    spread_planes(8),  spread_planes(9),  spread_planes(10), spread_planes(11),
    spread_planes(12), spread_planes(13), spread_planes(14), spread_planes(15)};
// Write mode 0 on all planes: Set/Reset (where enabled) or the CPU byte through the Bit Mask,
// the unmasked bits from the latches.
inline uint32_t write_result(const Registers& a, uint8_t value) {
    const uint32_t source = (value * 0x01010101u & ~a.enable) | (a.set_reset & a.enable);
    return (source & a.bit_mask) | (a.latches & ~a.bit_mask);
}
} // namespace host_vga_detail

// Port writes to the sequencer (3C4h/3C5h) and graphics controller (3CEh/3CFh).
inline void host_vga_seq_write(uint8_t index, uint8_t value) {
    host_vga_detail::Registers& a = host_vga_detail::g_vga;
    if (index >= sizeof a.seq) return;
    a.seq[index] = value;
    if (index == VGA_SEQ_MAP_MASK) a.map_mask = host_vga_detail::spread_planes(value);
}
inline void host_vga_gc_write(uint8_t index, uint8_t value) {
    host_vga_detail::Registers& a = host_vga_detail::g_vga;
    if (index >= sizeof a.gc) return;
    a.gc[index] = value;
    if (index == VGA_GC_SET_RESET) a.set_reset = host_vga_detail::spread_planes(value);
    if (index == VGA_GC_ENABLE_SET_RESET) a.enable = host_vga_detail::spread_planes(value);
    if (index == VGA_GC_BIT_MASK) a.bit_mask = value * 0x01010101u;
}
// A byte read of video memory at A000:offset: loads all four latches and returns the byte
// of the Read Map Select plane (read mode 0).
inline uint8_t host_vga_read(uint16_t offset) {
    host_vga_detail::Registers& a = host_vga_detail::g_vga;
    a.latches = a.memory[offset];
    return static_cast<uint8_t>(a.latches >> (8 * (a.gc[VGA_GC_READ_MAP_SELECT] & 3)));
}
// A byte write at A000:offset in write mode 0: per plane enabled by Map Mask, the source is
// Set/Reset (where enabled) or the CPU byte; Bit Mask chooses source bits, the rest come from
// the latches.
inline void host_vga_write(uint16_t offset, uint8_t value) {
    host_vga_detail::Registers& a = host_vga_detail::g_vga;
    const uint32_t old = a.memory[offset];
    const uint32_t now =
        (old & ~a.map_mask) | (host_vga_detail::write_result(a, value) & a.map_mask);
    a.memory[offset] = now;
    if (now != old && offset < host_vga_detail::SHOWN_BYTES) a.dirty = true;
}
// The same byte written count times at offset, offset + 1, ... (wrapping inside the 64 KB
// window), as a string store would: every byte of the run gets what host_vga_write gives.
void host_vga_write_run(uint16_t offset, uint32_t count, uint8_t value);

// Pixels drawn in Set/Reset colours with Enable Set/Reset on all four planes, the Map Mask
// unchanged: what the port writes colour_begin / Bit Mask / latch read / byte write give,
// without writing the registers for every byte. With every plane taken from Set/Reset the
// CPU byte plays no part, so a masked byte becomes old ^ ((old ^ colour) & mask & map mask).
// finish() leaves the registers as the last of those port writes would plus Enable Set/Reset
// 0 and Bit Mask 0xFF (the driver's colour_end); a batch that drew nothing touches nothing.
class VgaSetResetBatch {
  public:
    VgaSetResetBatch() : map_mask_(host_vga_detail::g_vga.map_mask) {}
    // Set/Reset to c & 0x0F for the writes that follow.
    void colour(uint8_t c) { colour_ = host_vga_detail::SPREAD_PLANES[c & 0x0F]; }
    // The same with the colour already spread to the planes' bytes (0x00 or 0xFF each).
    void colour_spread(uint32_t spread) { colour_ = spread; }
    // Bit Mask = mask, a read of offset (loads the latches), a byte write at offset.
    void masked(uint16_t offset, uint8_t mask) {
        uint32_t* cell = host_vga_detail::g_vga.memory + offset;
        const uint32_t old = *cell;
        latches_ = old;
        const uint32_t now = old ^ ((old ^ colour_) & (mask * 0x01010101u & map_mask_));
        *cell = now;
        changed_ |= (now ^ old) & shown(offset);
    }
    // count bytes from offset with Bit Mask 0xFF, wrapping inside the 64 KB window.
    void whole(uint16_t offset, uint32_t count) {
        uint32_t* cells = host_vga_detail::g_vga.memory;
        if (uint32_t{offset} + count <= host_vga_detail::SHOWN_BYTES) {
            // All on the screen and no wrap: one plain loop.
            uint32_t changed = 0;
            for (uint32_t i = offset; i < offset + count; ++i) {
                const uint32_t old = cells[i];
                const uint32_t now = old ^ ((old ^ colour_) & map_mask_);
                cells[i] = now;
                changed |= now ^ old;
            }
            changed_ |= changed;
            return;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint16_t at = static_cast<uint16_t>(offset + i);
            const uint32_t old = cells[at];
            const uint32_t now = old ^ ((old ^ colour_) & map_mask_);
            cells[at] = now;
            changed_ |= (now ^ old) & shown(at);
        }
    }

    // The short way for a caller that keeps to the screen with the Map Mask on all four
    // planes (all_planes()): cells() of offsets below 80 x 480, the Bit Mask spread to every
    // plane's byte. The same writes as masked() and whole(), without the Map Mask, the wrap
    // or the test of the screen's end.
    bool all_planes() const { return map_mask_ == 0xFFFFFFFFu; }
    static uint32_t* cells(uint16_t offset) { return host_vga_detail::g_vga.memory + offset; }
    void masked_cell(uint32_t* cell, uint32_t mask) {
        const uint32_t old = *cell;
        latches_ = old;
        const uint32_t flip = (old ^ colour_) & mask;
        *cell = old ^ flip;
        changed_ |= flip;
    }
    // Whole bytes from the cell first up to the one before end.
    void whole_cells(uint32_t* first, uint32_t* end) {
        uint32_t changed = 0;
        for (uint32_t* cell = first; cell < end; ++cell) {
            changed |= *cell ^ colour_;
            *cell = colour_;
        }
        changed_ |= changed;
    }

    // A caller that works out itself what a series of masked writes, each pixel written once,
    // makes of whole bytes: the cells take the image's words, the picture is dirty when a bit
    // changes, and the latches are set as the last of those writes' reads left them.
    void image_cells(uint32_t* first, const uint32_t* image, uint32_t count) {
        uint32_t changed = 0;
#pragma GCC unroll 4
        for (uint32_t i = 0; i < count; ++i) {
            changed |= first[i] ^ image[i];
            first[i] = image[i];
        }
        changed_ |= changed;
    }
    void latches_read(uint32_t value) {
        latches_ = value;
    }
    // Bits on the screen that writes worked out by the caller changed.
    void changed(uint32_t bits) {
        changed_ |= bits;
    }

    void finish() {
        if (colour_ == NONE) return; // every byte drawn had its colour set first
        host_vga_detail::Registers& a = host_vga_detail::g_vga;
        // Set/Reset from the spread colour: plane p's bit from bit 8p (no products overlap).
        const uint32_t nibble = ((colour_ & 0x01010101u) * 0x01020408u) >> 24;
        host_vga_gc_write(VGA_GC_SET_RESET, static_cast<uint8_t>(nibble & 0x0F));
        host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0);
        host_vga_gc_write(VGA_GC_BIT_MASK, 0xFF);
        a.latches = latches_;
        if (changed_ != 0) a.dirty = true;
    }

  private:
    static constexpr uint32_t NONE = 1; // no colour set yet: not a spread colour
    // Only a changed byte on the screen makes the picture dirty.
    static uint32_t shown(uint16_t offset) {
        return offset < host_vga_detail::SHOWN_BYTES ? 0xFFFFFFFFu : 0u;
    }
    uint32_t map_mask_;
    uint32_t colour_ = NONE;
    uint32_t latches_ = 0;
    uint32_t changed_ = 0; // the bits changed on the screen
};

// What the screen shows now: 640x480 palette indexes (0..15), row by row.
void host_vga_snapshot(uint8_t* indexes /* 640*480 */);
// The 17 palette registers as last loaded.
void host_vga_palette(uint8_t registers[17]);
// A palette register's rgbRGB value as 8-bit RGB (the standard EGA/VGA mapping).
void host_vga_rgb(uint8_t rgbRGB, uint8_t* r, uint8_t* g, uint8_t* b);
