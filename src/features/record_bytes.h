// Little-endian field writer and reader for the records saved in views.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace features_detail {

struct ByteWriter {
    uint8_t* p;
    void i16(int16_t v) {
        const uint16_t u = static_cast<uint16_t>(v);
        *p++ = static_cast<uint8_t>(u & 0xFF);
        *p++ = static_cast<uint8_t>(u >> 8);
    }
    void u8(uint8_t v) { *p++ = v; }
    void text(const char* s, size_t n) {
        std::memcpy(p, s, n);
        p += n;
    }
};

struct ByteReader {
    const uint8_t* p;
    int16_t i16() {
        const uint16_t u = static_cast<uint16_t>(p[0] | (p[1] << 8));
        p += 2;
        return static_cast<int16_t>(u);
    }
    uint8_t u8() { return *p++; }
    // A text field always ends inside itself, so later string calls stay in bounds.
    void text(char* s, size_t n) {
        std::memcpy(s, p, n);
        s[n - 1] = '\0';
        p += n;
    }
};

} // namespace features_detail
