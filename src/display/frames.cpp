// Window frames: the interior and its texture, the eight-line frame, the separator ridge.
#include "display/display.h"
#include "display/vga_draw.h"

namespace {

// The scheme of a style word. Bits 0-2 can say 7, which names no scheme: it falls back to
// scheme 0 instead of reading past the table.
const uint8_t* scheme_of(uint16_t style) {
    const int k = style & 7;
    return FRAME_SCHEMES[k < FRAME_SCHEME_COUNT ? k : 0];
}

int16_t align8(int16_t x) {
    return static_cast<int16_t>(x & ~7);
}

// The four plane bytes of a byte column whose pixels, left to right, take colours[0..7]
// (mirrored: colours[7..0]).
void column_planes(const uint8_t* colours, bool mirrored, uint16_t* planes01, uint16_t* planes23) {
    uint8_t plane[4] = {0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        const uint8_t c = colours[mirrored ? 7 - i : i];
        for (int p = 0; p < 4; ++p)
            if (c & (1 << p)) plane[p] = static_cast<uint8_t>(plane[p] | (0x80 >> i));
    }
    *planes01 = static_cast<uint16_t>(plane[1] << 8 | plane[0]);
    *planes23 = static_cast<uint16_t>(plane[3] << 8 | plane[2]);
}

} // namespace

void frame_fill(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t style) {
    if (x1 < x0 + 24 || y1 < y0 + 17) return;
    const uint8_t* scheme = scheme_of(style);
    const auto ix0 = static_cast<int16_t>(x0 + 8), iy0 = static_cast<int16_t>(y0 + 8);
    const auto ix1 = static_cast<int16_t>(x1 - 8), iy1 = static_cast<int16_t>(y1 - 8);
    fill_rect_bytes(ix0, iy0, ix1, iy1, scheme[7]);
    const int texture = style >> 8;
    if (texture == 1) {
        const uint16_t dots = static_cast<uint16_t>(0x0200 | scheme[8]);
        const auto dx0 = static_cast<int16_t>(align8(x0) + 8);
        const auto dx1 = static_cast<int16_t>(align8(x1) - 8);
        for (int32_t y = iy0; y <= y1 - 9; ++y)
            draw_pattern_row_bytes(dx0, dx1, static_cast<int16_t>(y), dots);
    } else if (texture >= 2 && texture <= 7) {
        draw_hatch_rect(ix0, iy0, ix1, iy1, scheme[8], FRAME_HATCH_WORDS[texture]);
    }
}

void frame_draw(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t style) {
    x0 = align8(x0);
    x1 = align8(x1);
    frame_fill(x0, y0, x1, y1, style);
    const uint8_t* scheme = scheme_of(style);
    uint16_t p01 = 0, p23 = 0;
    column_planes(scheme, false, &p01, &p23);
    write_plane_column(x0, y0, y1, 0xFFFF, p01, p23);
    column_planes(scheme, true, &p01, &p23);
    write_plane_column(static_cast<int16_t>(x1 - 7), y0, y1, 0xFFFF, p01, p23);
    for (int i = 0; i < 8; ++i) {
        const auto xa = static_cast<int16_t>(x0 + i);
        const auto xb = static_cast<int16_t>(x1 - 1 - i);
        draw_hline(xa, xb, static_cast<int16_t>(y0 + i), scheme[i]);
        draw_hline(xa, xb, static_cast<int16_t>(y1 - i), scheme[i]);
    }
}

void frame_separator(int16_t x0, int16_t y_top, int16_t x1, int16_t y_bottom, uint16_t style) {
    const uint8_t* scheme = scheme_of(style);
    // A gap wider than the eight lines starts at the outermost line rather than before
    // the scheme's first entry.
    int32_t i0 = 8 - (y_bottom - y_top + 2) / 2;
    if (i0 < 0) i0 = 0;
    for (int32_t i = i0; i <= 7; ++i) {
        const auto xa = static_cast<int16_t>(align8(x0) + i);
        const auto xb = static_cast<int16_t>(align8(x1) - i - 1);
        const auto lower = static_cast<int16_t>(y_bottom + i - 7);
        const auto upper = static_cast<int16_t>(y_top - i + 7);
        draw_hline(xa, xb, lower, scheme[i]);
        if (upper != lower) draw_hline(xa, xb, upper, scheme[i]);
    }
}
