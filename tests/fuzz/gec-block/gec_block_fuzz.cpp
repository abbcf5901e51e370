// Fuzz target for the .gec block decoder: any piece is decoded block by block without a read
// outside it, and every block it calls good gives its count of bytes summing to its w1.
#include "core/core.h"
#include "setup/expand.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > GEC_PIECE_BYTES) size = GEC_PIECE_BYTES;
    // A copy of exactly the piece, so the sanitizer sees any read past its end.
    std::vector<uint8_t> piece(data, data + size);
    ExpandPiece p{piece.data(), static_cast<uint32_t>(piece.size())};
    uint8_t out[GEC_BLOCK_OUTPUT_MAX];
    for (;;) {
        error_log_init(g_error_log);
        const uint8_t* start = p.next;
        const uint32_t left = p.left;
        const int16_t n = expand_block(p, out);
        if (n == 0 && left < GEC_BLOCK_HEAD) break;
        if (n < 0) {
            if (error_ok()) {
                std::fprintf(stderr, "a damaged block left no error\n");
                std::abort();
            }
            break;
        }
        const uint16_t w0 = le_get_u16(start);
        uint32_t sum = 0;
        for (int i = 0; i < n; ++i) sum += out[i];
        const uint32_t count = (w0 & GEC_STORED_BIT) ? (w0 & GEC_COUNT_MASK) : w0;
        if (n > 672 || static_cast<uint32_t>(n) != count ||
            (sum & 0xFFFF) != le_get_u16(start + 2) || p.left >= left) {
            std::fprintf(stderr, "a good block broke its own checks\n");
            std::abort();
        }
    }
    error_log_init(g_error_log);
    return 0;
}
