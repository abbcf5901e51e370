// Little-endian field writer and reader for the sections of a view file.
#pragma once

#include <cstdint>

namespace views_detail {

// Writes and reads integers low byte first through a pointer that moves on with each call, so
// calls must follow the field order. Neither type knows the buffer's length; the caller provides
// enough room.
struct Writer {
    uint8_t* p;
    void u16(uint16_t v) {
        *p++ = static_cast<uint8_t>(v & 0xFF);
        *p++ = static_cast<uint8_t>(v >> 8);
    }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v & 0xFFFF));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void zeros(int n) {
        for (int i = 0; i < n; ++i) *p++ = 0;
    }
};

struct Reader {
    const uint8_t* p;
    uint16_t u16() {
        const auto v = static_cast<uint16_t>(p[0] | (p[1] << 8));
        p += 2;
        return v;
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() {
        // Read in its own statement because each u16() moves p, and operands of | have no fixed
        // order of evaluation.
        const uint32_t lo = u16();
        // Widened before the shift, so a high half of 0x8000 or more stays unsigned.
        return lo | (uint32_t{u16()} << 16);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    void skip(int n) { p += n; }
};

} // namespace views_detail
