// The .gec packer: greedy blocks, the prefix code of setup's expander.
#include "gecpack/gec_pack.h"

#include "core/core.h"
#include "setup/expand.h"

namespace {

struct Code {
    uint16_t bits;
    uint8_t length;
};

// The short codes of the bytes the format favours; every other byte is 1 and its 8 bits.
Code code_of(uint8_t byte) {
    switch (byte) {
    case 0x00:
        return {0b000, 3};
    case 0x01:
        return {0b0010, 4};
    case 0x09:
        return {0b0011, 4};
    case 0x08:
        return {0b01000, 5};
    case 0xFF:
        return {0b01001, 5};
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x07:
        return {static_cast<uint16_t>(0b01010 + byte - 2), 5};
    default:
        return {static_cast<uint16_t>(0x100 | byte), 9};
    }
}

class BitWriter {
  public:
    explicit BitWriter(uint8_t* payload) : payload_(payload) {}
    void put(Code c) {
        for (int i = c.length - 1; i >= 0; --i) {
            if ((c.bits >> i) & 1) payload_[at_ / 8] |= static_cast<uint8_t>(0x80 >> (at_ % 8));
            ++at_;
        }
    }
    uint32_t bytes() const { return (at_ + 7) / 8; }

  private:
    uint8_t* payload_;
    uint32_t at_ = 0;
};

// How many of the bytes from `from` a coded block carries (at most 672, all in 252 bytes).
uint32_t coded_reach(const std::vector<uint8_t>& in, size_t from, uint32_t* payload_bytes) {
    uint32_t bits = 0, n = 0;
    while (from + n < in.size()) {
        const uint32_t more = code_of(in[from + n]).length;
        if (bits + more > GEC_PAYLOAD_BYTES * 8) break;
        bits += more;
        ++n;
    }
    *payload_bytes = (bits + 7) / 8;
    return n;
}

} // namespace

bool gec_pack(const std::vector<uint8_t>& input, const std::string& extension,
              std::vector<uint8_t>* out, std::string* why) {
    if (extension.size() > 3 || extension.find('\0') != std::string::npos) {
        *why = "the extension \"" + extension +
               "\" is longer than the three characters a "
               ".gec header records";
        return false;
    }
    out->assign(GEC_HEADER_BYTES, 0);
    le_put_u32(out->data(), GEC_MAGIC);
    for (size_t i = 0; i < extension.size(); ++i)
        (*out)[4 + i] = static_cast<uint8_t>(extension[i]);

    size_t from = 0;
    while (from < input.size()) {
        const size_t left = input.size() - from;
        const uint32_t stored =
            left < GEC_PAYLOAD_BYTES ? static_cast<uint32_t>(left) : GEC_PAYLOAD_BYTES;
        uint32_t coded_payload = 0;
        const uint32_t coded = coded_reach(input, from, &coded_payload);
        // Coded when it carries more bytes, or the same bytes in a shorter last block.
        const bool use_code = coded > stored || (coded == stored && coded_payload < stored);
        const uint32_t count = use_code ? coded : stored;

        uint8_t block[GEC_BLOCK_BYTES] = {};
        uint32_t sum = 0;
        for (uint32_t i = 0; i < count; ++i) sum += input[from + i];
        uint32_t payload_bytes = 0;
        if (use_code) {
            BitWriter bits(block + GEC_BLOCK_HEAD);
            for (uint32_t i = 0; i < count; ++i) bits.put(code_of(input[from + i]));
            payload_bytes = bits.bytes();
            le_put_u16(block, static_cast<uint16_t>(count));
        } else {
            for (uint32_t i = 0; i < count; ++i) block[GEC_BLOCK_HEAD + i] = input[from + i];
            payload_bytes = count;
            le_put_u16(block, static_cast<uint16_t>(GEC_STORED_BIT | count));
        }
        le_put_u16(block + 2, static_cast<uint16_t>(sum & 0xFFFF));
        from += count;
        // Every block but the last fills its 256 bytes; the expander reads them so.
        const uint32_t length =
            from < input.size() ? GEC_BLOCK_BYTES : GEC_BLOCK_HEAD + payload_bytes;
        out->insert(out->end(), block, block + length);
    }
    return true;
}
