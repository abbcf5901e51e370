// The emulated VGA adapter and the video BIOS calls the display driver makes: four planes,
// the sequencer Map Mask, the graphics controller's Set/Reset, Enable Set/Reset, Read Map
// Select and Bit Mask, the four latches, write mode 0 and read mode 0, and the palette.
#include "host/host_internal.h"

#include <array>
#include <cstring>

namespace {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;
constexpr int ROW_BYTES = 80;

// The EGA-compatible palette a mode set loads, and a zero border.
constexpr std::array<uint8_t, 17> DEFAULT_PALETTE = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05,
                                                     0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B,
                                                     0x3C, 0x3D, 0x3E, 0x3F, 0x00};

// A plane byte's bit 7-i as bit 0 of byte i: the byte's eight pixels, leftmost first.
constexpr std::array<uint64_t, 256> PLANE_SPREAD = [] {
    std::array<uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i)
            t[static_cast<size_t>(b)] |= static_cast<uint64_t>((b >> (7 - i)) & 1) << (8 * i);
    return t;
}();

using host_vga_detail::g_vga;
using host_vga_detail::PLANE_BYTES;
using host_vga_detail::Registers;

// What the inline accesses of host.h never need: presence, mode and palette.
struct Adapter {
    bool present = true;
    uint8_t mode = 0x03;
    std::array<uint8_t, 17> palette = DEFAULT_PALETTE;
};
Adapter g_adapter;

Adapter& adapter() {
    return g_adapter;
}

void clear_planes() {
    std::memset(g_vga.memory, 0, sizeof g_vga.memory);
}

void reset_registers() {
    std::memset(g_vga.seq, 0, sizeof g_vga.seq);
    std::memset(g_vga.gc, 0, sizeof g_vga.gc);
    g_vga.seq[VGA_SEQ_MAP_MASK] = 0x0F;
    g_vga.gc[VGA_GC_BIT_MASK] = 0xFF;
    g_vga.map_mask = 0xFFFFFFFF;
    g_vga.set_reset = g_vga.enable = 0;
    g_vga.bit_mask = 0xFFFFFFFF;
    g_vga.latches = 0;
}

} // namespace

constinit Registers host_vga_detail::g_vga = {
    {}, 0, {0, 0, 0x0F}, {0, 0, 0, 0, 0, 0, 0, 0, 0xFF}, 0xFFFFFFFF, 0, 0, 0xFFFFFFFF, true};

namespace host_detail {

void vga_configure(bool present) {
    adapter().present = present;
}

void vga_reset() {
    Adapter& a = adapter();
    a.mode = 0x03;
    clear_planes();
    reset_registers();
    a.palette = DEFAULT_PALETTE;
    g_vga.dirty = true;
}

bool vga_take_dirty() {
    bool d = g_vga.dirty;
    g_vga.dirty = false;
    return d;
}

bool vga_peek_dirty() {
    return g_vga.dirty;
}

void vga_render_rgb(uint8_t* rgb) {
    static uint8_t indexes[SCREEN_W * SCREEN_H];
    host_vga_snapshot(indexes);
    uint8_t colours[16][3];
    const Adapter& a = adapter();
    for (int i = 0; i < 16; ++i)
        host_vga_rgb(a.palette[i], &colours[i][0], &colours[i][1], &colours[i][2]);
    for (int i = 0; i < SCREEN_W * SCREEN_H; ++i) {
        const uint8_t* c = colours[indexes[i]];
        rgb[i * 3] = c[0];
        rgb[i * 3 + 1] = c[1];
        rgb[i * 3 + 2] = c[2];
    }
}

} // namespace host_detail

bool host_video_display_combination(uint8_t* active_code) {
    if (!adapter().present) return false;
    *active_code = 8; // VGA with a colour display
    return true;
}

void host_video_set_mode(uint8_t mode) {
    Adapter& a = adapter();
    a.mode = mode;
    reset_registers();
    a.palette = DEFAULT_PALETTE;
    if (mode == 0x12) clear_planes();
    g_vga.dirty = true;
}

void host_video_set_palette(const uint8_t registers[17]) {
    Adapter& a = adapter();
    for (size_t i = 0; i < 17; ++i) a.palette[i] = static_cast<uint8_t>(registers[i] & 0x3F);
    g_vga.dirty = true;
}

void host_vga_write_run(uint16_t offset, uint32_t count, uint8_t value) {
    if (count > PLANE_BYTES) count = PLANE_BYTES; // a longer run only writes the same again
    // The registers and latches stay as they are along the run, so every byte takes one value.
    const uint32_t result = host_vga_detail::write_result(g_vga, value) & g_vga.map_mask;
    const uint32_t keep = ~g_vga.map_mask;
    auto store = [result, keep](uint32_t from, uint32_t n) {
        uint32_t* cells = g_vga.memory + from;
        for (uint32_t i = 0; i < n && !g_vga.dirty; ++i) {
            // Only a changed byte on the screen makes the picture dirty.
            if (from + i < host_vga_detail::SHOWN_BYTES && ((cells[i] & keep) | result) != cells[i])
                g_vga.dirty = true;
        }
        for (uint32_t i = 0; i < n; ++i) cells[i] = (cells[i] & keep) | result;
    };
    const uint32_t first = count < PLANE_BYTES - offset ? count : PLANE_BYTES - offset;
    store(offset, first);
    store(0, count - first);
}

void host_vga_snapshot(uint8_t* indexes) {
    const Adapter& a = adapter();
    const Registers& v = g_vga;
    if (a.mode != 0x12) {
        // Text mode shows none of the graphics planes; the picture is blank.
        std::memset(indexes, 0, SCREEN_W * SCREEN_H);
        return;
    }
    // Eight pixels at once: each plane byte spread to bit 0 of eight bytes, leftmost first.
    for (int offset = 0; offset < SCREEN_H * ROW_BYTES; ++offset) {
        const uint32_t word = v.memory[offset];
        const uint64_t pixels = PLANE_SPREAD[word & 0xFF] | PLANE_SPREAD[(word >> 8) & 0xFF] << 1 |
                                PLANE_SPREAD[(word >> 16) & 0xFF] << 2 |
                                PLANE_SPREAD[word >> 24] << 3;
        uint8_t out[8];
        for (int bit = 0; bit < 8; ++bit) out[bit] = static_cast<uint8_t>(pixels >> (8 * bit));
        std::memcpy(indexes + offset * 8, out, 8);
    }
}

void host_vga_palette(uint8_t registers[17]) {
    std::memcpy(registers, adapter().palette.data(), 17);
}

void host_vga_rgb(uint8_t rgbRGB, uint8_t* r, uint8_t* g, uint8_t* b) {
    // Bits 2/1/0 are the primary red/green/blue (2/3 intensity), bits 5/4/3 the secondary (1/3).
    auto level = [rgbRGB](int primary, int secondary) {
        return static_cast<uint8_t>(((rgbRGB >> primary) & 1) * 0xAA +
                                    ((rgbRGB >> secondary) & 1) * 0x55);
    };
    *r = level(2, 5);
    *g = level(1, 4);
    *b = level(0, 3);
}
