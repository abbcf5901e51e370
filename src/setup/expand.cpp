// Expansion of .gec files: the block decoder and the file loop around it.
#include "setup/expand.h"

#include "core/core.h"
#include "host/host.h"
#include "setup/install_save.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// Error-log sites of the expansion.
constexpr int16_t SITE_SOURCE_NOT_FOUND = 331;
constexpr int16_t SITE_DESTINATION_NOT_CREATED = 341;
constexpr int16_t SITE_SHORT_WRITE = 351;
constexpr int16_t SITE_SHORT_READ = 361;
constexpr int16_t SITE_WRONG_MAGIC = 371;
constexpr int16_t SITE_DAMAGED_BLOCK = 381;

struct Code {
    uint8_t byte;
    uint8_t length;
};

// The codes that start with a 0 bit, looked up by the five bits from that bit on:
// 000xx -> 0x00, 0010x -> 0x01, 0011x -> 0x09, 01000 -> 0x08, 01001 -> 0xFF,
// 01010..01111 -> 0x02..0x07.
constexpr Code DECODING_TABLE[16] = {
    {0x00, 3}, {0x00, 3}, {0x00, 3}, {0x00, 3}, {0x01, 4}, {0x01, 4}, {0x09, 4}, {0x09, 4},
    {0x08, 5}, {0xFF, 5}, {0x02, 5}, {0x03, 5}, {0x04, 5}, {0x05, 5}, {0x06, 5}, {0x07, 5},
};

// n bits (n <= 9) of the payload from bit position `at` on, most significant first; bits
// past the payload's end read as 0 (the caller then refuses a code that needed them).
uint32_t bits_at(const uint8_t* payload, uint32_t payload_bytes, uint32_t at, uint32_t n) {
    uint32_t window = 0;
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t byte = at / 8 + i;
        window = (window << 8) | (byte < payload_bytes ? payload[byte] : 0u);
    }
    return (window >> (24 - at % 8 - n)) & ((1u << n) - 1);
}

// The last part of a path, where the extension is: after the last backslash or slash.
size_t last_part_at(const std::string& name) {
    const size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// Puts the recorded extension after the destination's '.'. It takes the case of the
// extension it replaces, as DOS names have no case of their own (README.GEC with "exe"
// becomes README.EXE, world.gec with "glo" world.glo); an empty one leaves no bare '.'.
void replace_extension(std::string& destination, size_t dot, const uint8_t recorded[4]) {
    bool upper = false;
    for (size_t i = dot + 1; i < destination.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(destination[i])))
            upper = std::isupper(static_cast<unsigned char>(destination[i])) != 0;
    std::string ext;
    for (int i = 0; i < 4 && recorded[i] != 0; ++i) {
        const unsigned char c = recorded[i];
        ext += static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    destination.erase(ext.empty() ? dot : dot + 1);
    destination += ext;
}

} // namespace

int16_t expand_block(ExpandPiece& piece, uint8_t out[GEC_BLOCK_OUTPUT_MAX]) {
    if (piece.left < GEC_BLOCK_HEAD) return 0;
    const uint8_t* block = piece.next;
    const uint16_t w0 = le_get_u16(block);
    const uint16_t w1 = le_get_u16(block + 2);
    const uint32_t after_head = piece.left - GEC_BLOCK_HEAD;
    const uint32_t payload_bytes = after_head < GEC_PAYLOAD_BYTES ? after_head : GEC_PAYLOAD_BYTES;
    const uint8_t* payload = block + GEC_BLOCK_HEAD;
    piece.next = payload + payload_bytes;
    piece.left = after_head - payload_bytes;

    uint32_t count = 0;
    uint32_t wanted = 0;
    bool overran = false;
    if (w0 & GEC_STORED_BIT) {
        wanted = w0 & GEC_COUNT_MASK;
        count = wanted < payload_bytes ? wanted : payload_bytes;
        for (uint32_t i = 0; i < count; ++i) out[i] = payload[i];
    } else {
        wanted = w0;
        const uint32_t payload_bits = payload_bytes * 8;
        uint32_t at = 0;
        // Each code takes at least 3 bits, so at most 672 bytes come out of 252 payload bytes.
        while (at < payload_bits && count < wanted) {
            uint32_t length = 0;
            if (bits_at(payload, payload_bytes, at, 1) != 0) {
                out[count] = static_cast<uint8_t>(bits_at(payload, payload_bytes, at + 1, 8));
                length = 9;
            } else {
                const Code code = DECODING_TABLE[bits_at(payload, payload_bytes, at + 1, 4)];
                out[count] = code.byte;
                length = code.length;
            }
            // A code that needs bits beyond the payload is damage, never a read past it.
            if (at + length > payload_bits) {
                overran = true;
                break;
            }
            at += length;
            ++count;
        }
    }

    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i) sum += out[i];
    if (overran || count != wanted || (sum & 0xFFFF) != w1) {
        error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_DAMAGED_BLOCK);
        return -1;
    }
    return static_cast<int16_t>(count);
}

ExpandCounts expand_file(std::string& destination, const std::string& source,
                         const ExpandHooks& hooks) {
    ExpandCounts counts;
    const size_t dot = destination.find('.', last_part_at(destination));
    if (dot == std::string::npos) return counts;

    std::string source_path;
    std::FILE* in = nullptr;
    if (host_dos_path(source, &source_path)) in = std::fopen(source_path.c_str(), "rb");
    if (in == nullptr) {
        error_add(MSG_FILE_NOT_FOUND, SEV_ERROR, SITE_SOURCE_NOT_FOUND);
        return counts;
    }

    uint8_t header[GEC_HEADER_BYTES] = {};
    const size_t got = std::fread(header, 1, GEC_HEADER_BYTES, in);
    if (got < GEC_HEADER_BYTES)
        error_add(MSG_COULD_NOT_READ, SEV_ERROR, SITE_SHORT_READ);
    else if (le_get_u32(header) != GEC_MAGIC)
        error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_WRONG_MAGIC);
    replace_extension(destination, dot, header + 4);
    if (!error_ok()) {
        std::fclose(in);
        return counts;
    }

    std::string destination_path;
    if (!host_dos_path(destination, &destination_path) ||
        !install_save_can_create(destination_path)) {
        error_add(MSG_COULD_NOT_WRITE, SEV_ERROR, SITE_DESTINATION_NOT_CREATED);
        std::fclose(in);
        return counts;
    }

    std::vector<uint8_t> own_buffer;
    uint8_t* buffer = hooks.buffer;
    if (buffer == nullptr) {
        own_buffer.resize(GEC_PIECE_BYTES);
        buffer = own_buffer.data();
    }
    // The output is gathered and saved whole; what was decoded before a damaged block or an
    // Escape is still saved, as a file written block by block would have kept it.
    std::vector<uint8_t> output;
    const int64_t kept = hooks.bytes_kept ? hooks.bytes_kept(destination_path) : -1;
    if (kept >= 0) {
        std::FILE* before = std::fopen(destination_path.c_str(), "rb");
        if (before != nullptr) {
            for (size_t n; (n = std::fread(buffer, 1, GEC_PIECE_BYTES, before)) > 0;)
                output.insert(output.end(), buffer, buffer + n);
            std::fclose(before);
        }
        if (before == nullptr || output.size() < static_cast<uint64_t>(kept)) {
            error_add(MSG_COULD_NOT_WRITE, SEV_ERROR, SITE_DESTINATION_NOT_CREATED);
            std::fclose(in);
            return counts;
        }
        output.resize(static_cast<size_t>(kept));
    }
    uint8_t block_out[GEC_BLOCK_OUTPUT_MAX];
    for (;;) {
        const size_t piece_bytes = std::fread(buffer, 1, GEC_PIECE_BYTES, in);
        if (piece_bytes == 0) {
            if (std::ferror(in)) error_add(MSG_COULD_NOT_READ, SEV_ERROR, SITE_SHORT_READ);
            break;
        }
        ExpandPiece piece{buffer, static_cast<uint32_t>(piece_bytes)};
        while (piece.left >= GEC_BLOCK_HEAD && error_ok()) {
            const int16_t n = expand_block(piece, block_out);
            if (n < 0) break;
            output.insert(output.end(), block_out, block_out + n);
            ++counts.blocks;
            counts.bytes += n;
        }
        if (!error_ok()) break;
        if (hooks.escape_pending != nullptr && hooks.escape_pending()) {
            counts.cancelled = true;
            break;
        }
    }
    std::fclose(in);
    if (!install_save_whole(destination_path, output))
        error_add(MSG_COULD_NOT_WRITE, SEV_ERROR, SITE_SHORT_WRITE);
    return counts;
}
