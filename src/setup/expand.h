// Expansion of the compressed ".gec" files of the installation diskettes: a header that
// records the expanded file's extension, then independent 256-byte blocks, each stored or
// coded with a fixed prefix code, each checked by its byte count and a 16-bit sum.
// Shared by setup's installer, the packer tool (tools/gecpack) and their tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint32_t GEC_MAGIC = 0x62951413;  // bytes 13 14 95 62
constexpr uint32_t GEC_HEADER_BYTES = 8;    // magic, then the extension and a 0 byte
constexpr uint32_t GEC_BLOCK_BYTES = 256;   // each block but a file's last is this long
constexpr uint32_t GEC_BLOCK_HEAD = 4;      // w0 (stored bit and count), w1 (sum)
constexpr uint32_t GEC_PAYLOAD_BYTES = 252; // what follows the two words
constexpr uint16_t GEC_STORED_BIT = 0x4000; // w0: the payload is the output itself
constexpr uint16_t GEC_COUNT_MASK = 0x3FFF; // w0: the number of output bytes
constexpr uint32_t GEC_BLOCK_OUTPUT_MAX = 768;
// One read of the source file: 224 whole blocks, so no block is split between pieces.
constexpr uint32_t GEC_PIECE_BYTES = 57344;

// The piece of a .gec file being decoded: where the next block starts and how many bytes of
// the piece are left from there.
struct ExpandPiece {
    const uint8_t* next;
    uint32_t left;
};

// Decodes the block at piece.next into out and steps past it. Returns the number of bytes
// decoded, 0 when fewer than 4 bytes are left (no further block), -1 on a damaged block
// ("Garbage In File", 381, in the error log).
int16_t expand_block(ExpandPiece& piece, uint8_t out[GEC_BLOCK_OUTPUT_MAX]);

// What expand_file did, for the caller's report.
struct ExpandCounts {
    int32_t blocks = 0;     // good blocks decoded
    int32_t bytes = 0;      // bytes they gave
    bool cancelled = false; // an Escape between pieces ended it
};

// How expand_file meets the rest of the program; the defaults suit tools and tests.
struct ExpandHooks {
    uint8_t* buffer = nullptr;          // a GEC_PIECE_BYTES transfer buffer, or its own
    bool (*escape_pending)() = nullptr; // asked after each piece
    // Asked with the destination's host path: how many of the bytes the file already holds
    // stay before the output (a file spread over several diskettes); -1 replaces the file.
    int64_t (*bytes_kept)(const std::string& destination_path) = nullptr;
};

// Expands the .gec file `source` into a file named like `destination` with its extension
// replaced by the one the header records; `destination` is changed in place so the caller
// can report it. Both names may be DOS names ("C:\DIR\NAME.EXT") of the host's drives.
// A destination without '.' in its last part does nothing. Failures go to the error log
// with severity Error.
ExpandCounts expand_file(std::string& destination, const std::string& source,
                         const ExpandHooks& hooks = {});
