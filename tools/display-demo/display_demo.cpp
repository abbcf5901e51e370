// The display demonstration: one screen showing every drawing primitive of the driver, the
// whole font, the fifteen patterns, the seven frame schemes with their textures, a
// run-length picture and a saved and restored screen area. Escape ends it.
#include "core/core.h"
#include "display/display.h"
#include "host/host.h"
#include "host/run.h"
#include "host/safe_save.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using i16 = int16_t;

i16 s16(int v) {
    return wrap_i16(v);
}

void title_bar() {
    fill_rect_bytes(0, 0, 639, 13, 1);
    draw_text(8, 12, "Belvu display driver", 15);
    draw_text(456, 12, "Escape ends the demo", 11);
}

// Every glyph of the font, codes 8..122, eighty cells a line, and a sample of running text.
void font_rows() {
    char line[81];
    int n = 0;
    int y = 28;
    for (int code = FONT_FIRST; code <= FONT_LAST; ++code) {
        line[n++] = static_cast<char>(code);
        if (n == 80 || code == FONT_LAST) {
            line[n] = '\0';
            draw_text(0, s16(y), line, y == 28 ? 15 : 11);
            n = 0;
            y += 14;
        }
    }
    // Codes 192 and up advance cells without drawing; "^" is the degree sign.
    draw_text(296, 42, "Oslo 59^55'N \xC1 10^45'E", 10);
    draw_text(496, 42, "gjpqy \x0A\x0B \x1A\x1B \x1C\x1F", 7);
}

// Patterns 1..15 in light yellow over dark blue swatches, with their numbers.
void pattern_swatches() {
    for (int id = 1; id <= PATTERN_COUNT; ++id) {
        const int x0 = 16 + (id - 1) * 40;
        fill_rect(s16(x0), 50, s16(x0 + 31), 81, 1);
        for (int y = 50; y <= 81; ++y) {
            const auto word = static_cast<uint16_t>(id << 8 | 11);
            if (id % 2)
                draw_pattern_span(s16(x0), s16(x0 + 31), s16(y), word);
            else
                draw_pattern_row_bytes(s16(x0), s16(x0 + 31), s16(y), word);
        }
        char label[4];
        std::snprintf(label, sizeof label, "%d", id);
        draw_text(s16(x0 + (id < 10 ? 8 : 4)), 96, label, 14);
    }
}

// The seven frame schemes, each with a title ridge and interior texture 1..7.
void frames() {
    for (int k = 0; k < FRAME_SCHEME_COUNT; ++k) {
        const int x0 = 8 + k * 88;
        const int x1 = x0 + 80;
        const auto style = static_cast<uint16_t>((k + 1) << 8 | k);
        frame_draw(s16(x0), 104, s16(x1), 214, style);
        frame_separator(s16(x0), 126, s16(x1), 130, style);
        char title[12];
        std::snprintf(title, sizeof title, "Scheme %d", k);
        draw_text(s16(x0 + 8), 125, title, 15);
    }
}

// Spans, pixels, fills and columns in the left half of the middle band.
void lines_and_fills() {
    for (int i = 0; i < 12; ++i) // a fan of spans over every alignment
        draw_hline(s16(8 + i), s16(8 + i + 5 * i), s16(222 + i), static_cast<uint16_t>(2 + i));
    for (int i = 0; i < 24; ++i) draw_pixel(s16(80 + i * 3), s16(222 + (i % 4) * 3), 15);
    fill_rect(8, 238, 45, 258, 12);        // pixel-exact
    fill_rect(50, 238, 52, 258, 10);       // inside one byte
    fill_rect_bytes(59, 238, 100, 258, 4); // whole bytes: 64..95
    fill_row_bytes(59, 100, 260, 15);
    for (int i = 0; i < 4; ++i) { // click-mark crosses, dashed 0xE380
        const int x = 120 + i * 14, y = 248;
        const uint16_t c = i % 2 ? 13 : 11;
        draw_vline(s16(x), s16(y - 4), s16(y + 4), c, 0xE380);
        draw_hline(s16(x - 4), s16(x - 2), s16(y), c);
        draw_hline(s16(x + 2), s16(x + 4), s16(y), c);
    }
    draw_vline(180, 236, 262, 0xA51A, 0xFFFF); // a mask as a column
    draw_vline(195, 236, 262, 0xFF2C, 0xF0F0); // from x to its byte's end, dashed
    draw_vline(203, 236, 262, 0xFF3E, 0xCCCC); // ending at x
    fill_rect(216, 236, 300, 262, 14);         // a raised and a pressed button
    draw_rect_outline(216, 236, 256, 262, 1, 3);
    draw_rect_outline(260, 236, 300, 262, 3, 1);
    draw_text(224, 256, "Ok", 0);
    draw_text(264, 256, "No", 0);
    for (int t = 2; t <= 7; ++t) { // the hatch words of the frame textures
        const int x0 = 8 + (t - 2) * 48;
        fill_rect(s16(x0), 268, s16(x0 + 39), 290, 13);
        draw_hatch_rect(s16(x0), 268, s16(x0 + 39), 290, 15, FRAME_HATCH_WORDS[t]);
    }
    draw_rect_outline(6, 266, 299, 292, 15, -1);
}

// Symbol rows at odd x, direct plane columns and the palette, right half of the band.
void symbols_planes_palette() {
    static const uint8_t star[8] = {0x18, 0x18, 0xFF, 0x7E, 0x3C, 0x7E, 0xE7, 0x81};
    for (int s = 0; s < 5; ++s)
        for (int r = 0; r < 8; ++r)
            draw_symbol_row(s16(323 + s * 13), s16(222 + r + (s % 2) * 3),
                            static_cast<uint16_t>(star[r] << 8 | (10 + s)));
    // Each byte column holds eight colours at once.
    for (int j = 0; j < 16; ++j) {
        uint8_t plane[4] = {0, 0, 0, 0};
        for (int i = 0; i < 8; ++i) {
            const int c = (j + i) % 16;
            for (int p = 0; p < 4; ++p)
                if (c & (1 << p)) plane[p] = static_cast<uint8_t>(plane[p] | (0x80 >> i));
        }
        write_plane_column(s16(400 + j * 8), 222, 262, j % 2 ? 0xFFFF : 0xFFF0,
                           static_cast<uint16_t>(plane[1] << 8 | plane[0]),
                           static_cast<uint16_t>(plane[3] << 8 | plane[2]));
    }
    for (int c = 0; c < 16; ++c) {
        const int x0 = 384 + c * 16;
        fill_rect(s16(x0), 270, s16(x0 + 15), 290, static_cast<uint16_t>(c));
        const char label[2] = {"0123456789ABCDEF"[c], '\0'};
        draw_text(s16(x0 + 4), 287, label, c == 0 || c == 1 || c == 8 || c == 13 ? 15 : 0);
    }
    draw_text(312, 287, "palette", 7);
}

// A small landscape as a full-screen run-length picture whose other pixels are the skip
// colour, written with the picture writer and shown with the reader over this screen.
bool landscape_picture() {
    std::vector<uint8_t> px(640 * 480, 0);
    const int left = 8, top = 304, right = 311, bottom = 471;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const int dx = x - 230, dy = y - 372;
            const int ridge = 360 + (x * 2 % 140 > 70 ? 140 - x * 2 % 140 : x * 2 % 140) / 2;
            const int hill = 410 + (x % 90 - 45) * (x % 90 - 45) / 60;
            uint8_t c = y < 340 ? 1 : y < 372 ? 2 : 3; // sky bands
            if (dx * dx + dy * dy < 20 * 20) c = dx * dx + dy * dy < 13 * 13 ? 11 : 10;
            if (y > ridge) c = y < ridge + 5 && ridge < 374 ? 15 : 13; // mountains, snow
            if (y > hill) c = (y + x / 4) % 9 == 0 ? 7 : 6;            // near hills
            if (y > 448) c = (x + 2 * y) % 11 == 0 ? 3 : 2;            // the sea
            px[static_cast<size_t>(y) * 640 + x] = c;
        }
    const std::vector<uint8_t> bytes = rlx_encode(px.data(), 0, 0);
    const std::string base =
        (std::filesystem::temp_directory_path() / "belvu-display-demo").string();
    const std::string name = base + ".rlx";
    const bool written = safe_save(name, bytes);
    const bool shown = written && picture_show(base.c_str(), false);
    std::remove(name.c_str());
    draw_rect_outline(6, 302, 313, 473, 15, -1);
    draw_text(16, 318, "picture_show", 15);
    return shown;
}

// A window whose top is saved plane by plane and written back one row of words lower and
// further right: what a pop-up's save area does, made visible by moving it.
void saved_area() {
    frame_draw(328, 302, 632, 473, 0x0001);
    draw_text(344, 324, "plane_save", 15);
    fill_rect(344, 332, 423, 371, 0);
    for (int i = 0; i < 8; ++i)
        draw_hline(s16(348 + i * 3), s16(416 - i * 3), s16(336 + i * 3),
                   static_cast<uint16_t>(9 + i % 7));
    draw_text(352, 366, "area", 11);
    const uint16_t words = plane_region_set(336, 332, 431, 371);
    std::vector<uint8_t> planes(2u * words * 4);
    for (i16 p = 0; p < 4; ++p) plane_save(p, &planes[2u * words * static_cast<unsigned>(p)]);
    draw_text(448, 356, "restored \x1F", 15);
    plane_region_set(528, 392, 623, 431);
    for (i16 p = 0; p < 4; ++p) plane_restore(p, &planes[2u * words * static_cast<unsigned>(p)]);
    draw_text(344, 460, "frame scheme 1", 13);
}

int display_demo() {
    if (display_enter_graphics() == 0) {
        error_add(MSG_VGA_NOT_READY, SEV_ERROR, SITE_VGA_MISSING);
        return error_log_print(g_error_log);
    }
    palette_load(1);
    title_bar();
    font_rows();
    pattern_swatches();
    frames();
    lines_and_fills();
    symbols_planes_palette();
    const bool picture = landscape_picture();
    saved_area();
    for (;;) {
        uint16_t key = 0;
        if (!host_kbd_peek(&key)) {
            host_idle();
            continue;
        }
        host_kbd_read();
        if ((key & 0xFF) == 0x1B) break;
    }
    display_leave_graphics();
    if (!picture) std::printf("the run-length picture could not be shown\n");
    return picture ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return host_run(argc, argv, HostProgram{"display-demo", "0.1", false, display_demo});
}
