// Run-length pictures: "<name>.rlx", a 16-byte header and pairs of (count, colour) or row
// markers, streamed through a buffer of at most 10,000 bytes straight onto the screen.
#include "display/display.h"
#include "display/vga_draw.h"
#include "host/host.h"

#include <cstdio>
#include <string>

namespace {

uint32_t read_le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// One run at (x, row), cut to the screen: a bad file cannot draw outside it.
void draw_run(int32_t x, int32_t row, int32_t count, uint8_t colour) {
    if (row < 0 || row >= SCREEN_HEIGHT || count <= 0) return;
    const int32_t first = x;
    int32_t last = x + count - 1;
    if (first >= SCREEN_WIDTH) return;
    if (last >= SCREEN_WIDTH) last = SCREEN_WIDTH - 1;
    if (first == last)
        draw_pixel(static_cast<int16_t>(first), static_cast<int16_t>(row), colour);
    else
        draw_hline(static_cast<int16_t>(first), static_cast<int16_t>(last),
                   static_cast<int16_t>(row), colour);
}

} // namespace

bool rlx_header_parse(const uint8_t bytes[RLX_HEADER_BYTES], RlxHeader* header) {
    header->magic = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    header->file_length = static_cast<int32_t>(read_le32(bytes + 6));
    header->skip_colour = bytes[10];
    header->background = bytes[11];
    return header->magic == RLX_MAGIC;
}

void rlx_header_write(const RlxHeader& header, uint8_t bytes[RLX_HEADER_BYTES]) {
    for (int i = 0; i < RLX_HEADER_BYTES; ++i) bytes[i] = 0;
    bytes[0] = static_cast<uint8_t>(header.magic);
    bytes[1] = static_cast<uint8_t>(header.magic >> 8);
    const auto length = static_cast<uint32_t>(header.file_length);
    for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<uint8_t>(length >> (8 * i));
    bytes[10] = header.skip_colour;
    bytes[11] = header.background;
}

void rlx_decode_piece(RlxDecoder& decoder, const uint8_t* piece, int32_t bytes) {
    for (int32_t i = 0; i + 1 < bytes; i += 2) {
        const uint8_t a = piece[i];
        const uint8_t b = piece[i + 1];
        if (a >= 240) {
            decoder.row = (a - 240) * 240 + b;
            decoder.x = 0;
            continue;
        }
        if (b != decoder.skip_colour) draw_run(decoder.x, decoder.row, a, b);
        // Past the right edge nothing more of the row can show; stopping there keeps a
        // row of millions of pairs from overflowing x.
        decoder.x += a;
        if (decoder.x > SCREEN_WIDTH) decoder.x = SCREEN_WIDTH;
    }
}

bool picture_show(const char* base, bool clear) {
    if (!base || !*base) return false;
    const std::string name = std::string(base) + ".rlx";
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;

    uint8_t head[RLX_HEADER_BYTES];
    RlxHeader header{};
    if (std::fread(head, 1, sizeof head, f) != sizeof head || !rlx_header_parse(head, &header) ||
        header.file_length < RLX_HEADER_BYTES) {
        std::fclose(f);
        return false;
    }
    int32_t remaining = header.file_length - RLX_HEADER_BYTES;
    const int32_t size = remaining < RLX_BUFFER_BYTES ? remaining : RLX_BUFFER_BYTES;
    auto* buffer = static_cast<uint8_t*>(host_farheap_alloc(static_cast<uint32_t>(size)));
    if (!buffer) {
        std::fclose(f);
        return false;
    }
    if (clear) fill_rect_bytes(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, header.background);

    RlxDecoder decoder;
    decoder.skip_colour = header.skip_colour;
    bool whole = true;
    while (remaining > 0) {
        const int32_t want = remaining < RLX_BUFFER_BYTES ? remaining : RLX_BUFFER_BYTES;
        const auto got = static_cast<int32_t>(std::fread(buffer, 1, static_cast<size_t>(want), f));
        // A file shorter than its length field still shows what it holds, but is not whole.
        rlx_decode_piece(decoder, buffer, got);
        if (got != want) {
            whole = false;
            break;
        }
        remaining -= want;
    }
    host_farheap_free(buffer);
    std::fclose(f);
    return whole;
}
