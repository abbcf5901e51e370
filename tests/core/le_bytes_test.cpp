/*
 * Checks the little-endian helpers one at a time against tables of known byte layouts, then
 * through LeWriter and LeReader, which walk a record by moving their pointer p. A table row holds
 * an unsigned value, the signed value with the same bits and the expected bytes, so one row drives
 * both signed and unsigned functions. The cursor tests check where p ends or what is read after a
 * field, since a field that moved p by a wrong amount would shift everything behind it.
 */
#include "core/core.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The signed value is written out rather than cast from value, so the table stays independent of
// the conversion under test: 0x80FF is 33023, and 33023 - 65536 gives -32513.
struct Case16 {
    uint16_t value;
    int16_t as_signed;
    std::array<uint8_t, 2> bytes;
};

// Edge values and ones whose halves differ, so a swapped or sign-extended byte shows.
const Case16 CASES_16[] = {
    {0x0000, 0, {0x00, 0x00}},      {0x0001, 1, {0x01, 0x00}},      {0x00FF, 255, {0xFF, 0x00}},
    {0x0100, 256, {0x00, 0x01}},    {0x1234, 0x1234, {0x34, 0x12}}, {0x7FFF, 32767, {0xFF, 0x7F}},
    {0x8000, -32768, {0x00, 0x80}}, {0x80FF, -32513, {0xFF, 0x80}}, {0xFF80, -128, {0x80, 0xFF}},
    {0xFFFF, -1, {0xFF, 0xFF}},
};

TEST(LeFields, SixteenBitValuesPutAndGetLowByteFirst) {
    for (const Case16& c : CASES_16) {
        SCOPED_TRACE(testing::Message() << "value 0x" << std::hex << c.value);
        // The field goes between two guard bytes, so a put that starts early or runs long changes
        // b[0] or b[3].
        uint8_t b[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        le_put_u16(b + 1, c.value);
        EXPECT_EQ(b[0], 0xAA);
        EXPECT_EQ(b[1], c.bytes[0]);
        EXPECT_EQ(b[2], c.bytes[1]);
        EXPECT_EQ(b[3], 0xAA);
        EXPECT_EQ(le_get_u16(b + 1), c.value);
        EXPECT_EQ(le_get_i16(b + 1), c.as_signed);

        uint8_t s[2] = {};
        le_put_i16(s, c.as_signed);
        EXPECT_EQ(s[0], c.bytes[0]);
        EXPECT_EQ(s[1], c.bytes[1]);
    }
}

struct Case32 {
    uint32_t value;
    int32_t as_signed;
    std::array<uint8_t, 4> bytes;
};

// 0x0000FFFF and 0x00010000 lie on either side of the 16-bit boundary: if the low half were
// sign-extended, 65535 would come back as -1.
const Case32 CASES_32[] = {
    {0x00000000u, 0, {0x00, 0x00, 0x00, 0x00}},
    {0x00000001u, 1, {0x01, 0x00, 0x00, 0x00}},
    {0x0000FFFFu, 65535, {0xFF, 0xFF, 0x00, 0x00}},
    {0x00010000u, 65536, {0x00, 0x00, 0x01, 0x00}},
    {0x12345678u, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
    {0x7FFFFFFFu, INT32_MAX, {0xFF, 0xFF, 0xFF, 0x7F}},
    {0x80000000u, INT32_MIN, {0x00, 0x00, 0x00, 0x80}},
    {0xFFFF8000u, -32768, {0x00, 0x80, 0xFF, 0xFF}},
    {0xFFFFFFFFu, -1, {0xFF, 0xFF, 0xFF, 0xFF}},
};

TEST(LeFields, ThirtyTwoBitValuesPutAndGetLowByteFirst) {
    for (const Case32& c : CASES_32) {
        SCOPED_TRACE(testing::Message() << "value 0x" << std::hex << c.value);
        uint8_t b[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        le_put_u32(b + 1, c.value);
        EXPECT_EQ(b[0], 0xAA);
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(b[1 + k], c.bytes[k]) << "byte " << k;
        EXPECT_EQ(b[5], 0xAA);
        EXPECT_EQ(le_get_u32(b + 1), c.value);
        EXPECT_EQ(le_get_i32(b + 1), c.as_signed);

        uint8_t s[4] = {};
        le_put_i32(s, c.as_signed);
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(s[k], c.bytes[k]) << "byte " << k;
    }
}

// One record of every field kind, starting at an odd offset, as a file would hold it.
TEST(LeFields, WriterAndReaderWalkTheSameFieldsInOrder) {
    // The zero in the middle shows that text copies a count of bytes and does not stop at a
    // terminator: x, y and z must reach the buffer too.
    const char name[6] = {'A', 'b', '\0', 'x', 'y', 'z'};
    std::vector<uint8_t> buffer(32, 0xAA);
    LeWriter w{buffer.data() + 1};
    w.u8(0xFE);
    w.i16(-2);
    w.u16(0xBEEF);
    w.i32(-123456789);
    w.u32(0xCAFEF00Du);
    w.text(name, sizeof name);
    w.zeros(3);
    // The field sizes add up to 1 + 2 + 2 + 4 + 4 + 6 + 3 = 22, and the extra 1 is the guard byte
    // before the record.
    EXPECT_EQ(w.p, buffer.data() + 1 + 22);

    const std::vector<uint8_t> expected = {0xAA, 0xFE, 0xFE, 0xFF, 0xEF, 0xBE, 0xEB, 0x32,
                                           0xA4, 0xF8, 0x0D, 0xF0, 0xFE, 0xCA, 'A',  'b',
                                           0x00, 'x',  'y',  'z',  0x00, 0x00, 0x00, 0xAA,
                                           0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(buffer, expected);

    LeReader r{buffer.data() + 1};
    EXPECT_EQ(r.u8(), 0xFE);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.u16(), 0xBEEF);
    EXPECT_EQ(r.i32(), -123456789);
    EXPECT_EQ(r.u32(), 0xCAFEF00Du);
    char back[sizeof name];
    // The reader puts a terminator in the last byte of the field, so the 'z' is lost and back[5]
    // is not compared with it.
    r.text(back, sizeof back);
    EXPECT_STREQ(back, "Ab");
    EXPECT_EQ(back[3], 'x');
    EXPECT_EQ(back[4], 'y');
    EXPECT_EQ(r.u8(), 0);
    EXPECT_EQ(r.u16(), 0);
    EXPECT_EQ(r.p, buffer.data() + 1 + 22);
}

// A text field from a damaged file may have no terminator: the reader ends it itself, writes
// nothing beyond the field and still steps over all of it.
TEST(LeFields, ReaderEndsEveryTextFieldInsideItself) {
    // The eight letters fill the field without a zero, so 'H' gives way to the terminator. The two
    // bytes behind them read as 0x1234 only if p moved the full 8.
    const uint8_t bytes[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0x34, 0x12};
    char out[10];
    std::fill(std::begin(out), std::end(out), '#');
    LeReader r{bytes};
    r.text(out, 8);
    EXPECT_STREQ(out, "ABCDEFG");
    EXPECT_EQ(out[8], '#');
    EXPECT_EQ(r.u16(), 0x1234);

    // A field of one byte has room for the terminator alone, so 'Q' is dropped.
    const uint8_t one[] = {'Q', 0x01, 0x00};
    char single = '#';
    LeReader r1{one};
    r1.text(&single, 1);
    EXPECT_EQ(single, '\0');
    EXPECT_EQ(r1.u16(), 1);
}

// With size 0 there is no last byte to hold a terminator, so the reader must leave even that out.
TEST(LeFields, EmptyTextFieldReadsAndWritesNothing) {
    const uint8_t bytes[] = {0x05, 0x00};
    char out = '#';
    LeReader r{bytes};
    r.text(&out, 0);
    EXPECT_EQ(out, '#');
    EXPECT_EQ(r.p, bytes);

    uint8_t buffer[2] = {0xAA, 0xAA};
    LeWriter w{buffer};
    w.text("xy", 0);
    w.zeros(0);
    EXPECT_EQ(w.p, buffer);
    EXPECT_EQ(buffer[0], 0xAA);
}

} // namespace
