// The emulated VGA adapter and the video BIOS calls the display driver makes: four planes,
// the sequencer Map Mask, the graphics controller's Set/Reset, Enable Set/Reset, Read Map
// Select and Bit Mask, the four latches, write mode 0 and read mode 0, and the palette.
#include "host/host_internal.h"

#include <array>
#include <cstring>

namespace {

constexpr int PLANE_BYTES = 65536;
constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;
constexpr int ROW_BYTES = 80;

// The EGA-compatible palette a mode set loads, and a zero border.
constexpr std::array<uint8_t, 17> DEFAULT_PALETTE = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05,
                                                     0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B,
                                                     0x3C, 0x3D, 0x3E, 0x3F, 0x00};

struct Adapter {
    bool present = true;
    uint8_t mode = 0x03;
    std::array<std::array<uint8_t, PLANE_BYTES>, 4> planes{};
    std::array<uint8_t, 4> latches{};
    uint8_t seq[8] = {0, 0, 0x0F};
    uint8_t gc[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF};
    std::array<uint8_t, 17> palette = DEFAULT_PALETTE;
    bool dirty = true;
};

Adapter& adapter() {
    static Adapter a;
    return a;
}

void reset_registers(Adapter& a) {
    std::memset(a.seq, 0, sizeof a.seq);
    std::memset(a.gc, 0, sizeof a.gc);
    a.seq[VGA_SEQ_MAP_MASK] = 0x0F;
    a.gc[VGA_GC_BIT_MASK] = 0xFF;
    a.latches = {};
}

} // namespace

namespace host_detail {

void vga_configure(bool present) {
    adapter().present = present;
}

void vga_reset() {
    Adapter& a = adapter();
    a.mode = 0x03;
    for (auto& plane : a.planes) plane.fill(0);
    reset_registers(a);
    a.palette = DEFAULT_PALETTE;
    a.dirty = true;
}

bool vga_take_dirty() {
    bool d = adapter().dirty;
    adapter().dirty = false;
    return d;
}

bool vga_peek_dirty() {
    return adapter().dirty;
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
    reset_registers(a);
    a.palette = DEFAULT_PALETTE;
    if (mode == 0x12) {
        for (auto& plane : a.planes) plane.fill(0);
    }
    a.dirty = true;
}

void host_video_set_palette(const uint8_t registers[17]) {
    Adapter& a = adapter();
    for (size_t i = 0; i < 17; ++i) a.palette[i] = static_cast<uint8_t>(registers[i] & 0x3F);
    a.dirty = true;
}

void host_vga_seq_write(uint8_t index, uint8_t value) {
    if (index < sizeof adapter().seq) adapter().seq[index] = value;
}

void host_vga_gc_write(uint8_t index, uint8_t value) {
    if (index < sizeof adapter().gc) adapter().gc[index] = value;
}

uint8_t host_vga_read(uint16_t offset) {
    Adapter& a = adapter();
    for (int p = 0; p < 4; ++p) a.latches[p] = a.planes[p][offset];
    return a.latches[a.gc[VGA_GC_READ_MAP_SELECT] & 3];
}

void host_vga_write(uint16_t offset, uint8_t value) {
    Adapter& a = adapter();
    const uint8_t map_mask = a.seq[VGA_SEQ_MAP_MASK];
    const uint8_t set_reset = a.gc[VGA_GC_SET_RESET];
    const uint8_t enable = a.gc[VGA_GC_ENABLE_SET_RESET];
    const uint8_t bit_mask = a.gc[VGA_GC_BIT_MASK];
    for (int p = 0; p < 4; ++p) {
        if (!(map_mask & (1u << p))) continue;
        uint8_t source = value;
        if (enable & (1u << p)) source = (set_reset & (1u << p)) ? 0xFF : 0x00;
        const uint8_t result =
            static_cast<uint8_t>((source & bit_mask) | (a.latches[p] & ~bit_mask));
        if (a.planes[p][offset] != result) {
            a.planes[p][offset] = result;
            if (offset < ROW_BYTES * SCREEN_H) a.dirty = true;
        }
    }
}

void host_vga_snapshot(uint8_t* indexes) {
    const Adapter& a = adapter();
    if (a.mode != 0x12) {
        // Text mode shows none of the graphics planes; the picture is blank.
        std::memset(indexes, 0, SCREEN_W * SCREEN_H);
        return;
    }
    for (int y = 0; y < SCREEN_H; ++y) {
        for (int xb = 0; xb < ROW_BYTES; ++xb) {
            const int offset = y * ROW_BYTES + xb;
            const uint8_t b0 = a.planes[0][offset], b1 = a.planes[1][offset];
            const uint8_t b2 = a.planes[2][offset], b3 = a.planes[3][offset];
            uint8_t* out = indexes + y * SCREEN_W + xb * 8;
            for (int bit = 0; bit < 8; ++bit) {
                const int s = 7 - bit;
                out[bit] = static_cast<uint8_t>(((b0 >> s) & 1) | (((b1 >> s) & 1) << 1) |
                                                (((b2 >> s) & 1) << 2) | (((b3 >> s) & 1) << 3));
            }
        }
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
