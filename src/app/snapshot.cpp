// Screen snapshots as PCX files: the published ZSoft layout, version 5, four bit planes.
#include "app/app.h"
#include "core/core.h"
#include "display/display.h"
#include "host/host.h"
#include "host/safe_save.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int SCREEN_W = SCREEN_WIDTH;
constexpr int SCREEN_H = SCREEN_HEIGHT;
constexpr int BYTES_PER_LINE = SCREEN_W / 8;

std::vector<uint8_t> pcx_header() {
    std::vector<uint8_t> h(128, 0);
    h[0] = 0x0A; // ZSoft
    h[1] = 5;    // version 5
    h[2] = 1;    // run-length coding
    h[3] = 1;    // bits per pixel in each plane
    le_put_u16(&h[8], SCREEN_W - 1);
    le_put_u16(&h[10], SCREEN_H - 1);
    le_put_u16(&h[12], 75);
    le_put_u16(&h[14], 75);
    uint8_t rgb[16][3];
    screen_read_palette(rgb);
    for (int i = 0; i < 16; ++i) {
        for (int k = 0; k < 3; ++k) h[static_cast<size_t>(16 + 3 * i + k)] = rgb[i][k];
    }
    h[65] = 4; // planes
    le_put_u16(&h[66], BYTES_PER_LINE);
    le_put_u16(&h[68], 1); // colour palette
    le_put_u16(&h[70], SCREEN_W);
    le_put_u16(&h[72], SCREEN_H);
    return h;
}

// One plane line, coded in runs of at most 63; a run never crosses into the next line.
void encode_line(std::vector<uint8_t>& out, const uint8_t* line) {
    int i = 0;
    while (i < BYTES_PER_LINE) {
        int run = 1;
        while (i + run < BYTES_PER_LINE && run < 63 && line[i + run] == line[i]) ++run;
        if (run > 1 || line[i] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

std::vector<uint8_t> pcx_encode(const std::vector<uint8_t>& indexes) {
    std::vector<uint8_t> out = pcx_header();
    uint8_t line[BYTES_PER_LINE];
    for (int y = 0; y < SCREEN_H; ++y) {
        for (int plane = 0; plane < 4; ++plane) {
            for (int b = 0; b < BYTES_PER_LINE; ++b) {
                uint8_t bits = 0;
                for (int k = 0; k < 8; ++k) {
                    uint8_t c = indexes[static_cast<size_t>(y * SCREEN_W + b * 8 + k)];
                    if ((c >> plane) & 1) bits = static_cast<uint8_t>(bits | (0x80 >> k));
                }
                line[b] = bits;
            }
            encode_line(out, line);
        }
    }
    return out;
}

} // namespace

std::string snapshot_write() {
    std::vector<uint8_t> indexes(SCREEN_W * SCREEN_H);
    screen_read_pixels(indexes.data());
    std::vector<uint8_t> bytes = pcx_encode(indexes);
    for (int n = 1; n <= 9999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "snap%04d.pcx", n);
        // New names only, so an earlier snapshot is never overwritten; a full disk leaves
        // nothing behind. In the user's own folder.
        const std::string path = host_user_path(name);
        std::string why;
        if (safe_save(path, bytes, &why, SafeSaveMode::NewOnly)) return name;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path))) break;
    }
    error_add(MSG_COULD_NOT_WRITE, SEV_WARN, SITE_SNAPSHOT_NOT_WRITTEN);
    return "";
}
