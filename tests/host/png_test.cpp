// PNG shots: what is written reads back as the same RGB picture, and the same input gives
// the same bytes.
#include "host/png.h"
#include "host/vga.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Writes a small indexed picture twice, compares the two files byte for byte, then reads one back
// as RGB and checks each pixel against the palette. read_bytes gives an empty string for a file it
// cannot open, so the writes are asserted before their files are compared.
std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Png, WritesReadsBackAndIsDeterministic) {
    const int w = 37, h = 11;
    std::vector<uint8_t> idx(w * h);
    // The remainder keeps every index inside the 16-colour palette. Each row is shifted by 4
    // colours from the one above (37 * 7 + 1 = 260, remainder 4), so a picture read back one row
    // off would not match.
    for (int i = 0; i < w * h; ++i) idx[i] = static_cast<uint8_t>((i * 7 + i / w) % 16);
    uint8_t rgb[16][3];
    for (int i = 0; i < 16; ++i)
        host_vga_rgb(static_cast<uint8_t>(i * 4 + 1), &rgb[i][0], &rgb[i][1], &rgb[i][2]);
    const std::string a = "png_test_a.png", b = "png_test_b.png";
    ASSERT_TRUE(host_png_write(a, idx.data(), w, h, rgb));
    ASSERT_TRUE(host_png_write(b, idx.data(), w, h, rgb));
    EXPECT_EQ(read_bytes(a), read_bytes(b));
    std::vector<uint8_t> back;
    int bw = 0, bh = 0;
    ASSERT_TRUE(host_png_read_rgb(a, &back, &bw, &bh));
    ASSERT_EQ(bw, w);
    ASSERT_EQ(bh, h);
    // Asserted, not just expected, because the loop below indexes back up to this size.
    ASSERT_EQ(back.size(), size_t(w * h * 3));
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(back[i * 3 + c], rgb[idx[i]][c]) << i;
    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

// A shot is a 4-bit palette PNG holding the palette it was given, and pictures are compared by
// what they show: a 24-bit RGB file of the same pixels is the same picture.
TEST(Png, ShotsAreFourBitPaletteAndComparedByWhatTheyShow) {
    const int w = 640, h = 480;
    std::vector<uint8_t> idx(w * h);
    for (int i = 0; i < w * h; ++i) idx[i] = static_cast<uint8_t>((i / 13 + i / (w * 7)) % 16);
    uint8_t rgb[16][3];
    for (int i = 0; i < 16; ++i)
        host_vga_rgb(static_cast<uint8_t>(i * 3 + 2), &rgb[i][0], &rgb[i][1], &rgb[i][2]);
    ASSERT_TRUE(host_png_write("png_idx.png", idx.data(), w, h, rgb));
    const std::string bytes = read_bytes("png_idx.png");
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes[24], 4) << "bit depth";
    EXPECT_EQ(bytes[25], 3) << "colour type: palette";
    const size_t plte = bytes.find("PLTE");
    ASSERT_NE(plte, std::string::npos);
    EXPECT_EQ(bytes.substr(plte - 4, 4), std::string("\0\0\0\x30", 4)) << "16 colours";
    EXPECT_EQ(bytes.substr(plte + 4, 48),
              std::string(reinterpret_cast<const char*>(&rgb[0][0]), 48));

    // The same pixels written as 24-bit RGB by libpng's simple writer.
    std::vector<uint8_t> flat(static_cast<size_t>(w) * h * 3);
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 3; ++c) flat[i * 3 + c] = rgb[idx[i]][c];
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGB;
    ASSERT_TRUE(png_image_write_to_file(&image, "png_rgb.png", 0, flat.data(), 0, nullptr));
    std::string why;
    EXPECT_TRUE(host_png_same_picture("png_idx.png", "png_rgb.png", &why)) << why;

    // One pixel changed, or the palette changed: not the same picture.
    std::vector<uint8_t> moved = idx;
    moved[w * 100 + 321] = static_cast<uint8_t>((moved[w * 100 + 321] + 1) % 16);
    ASSERT_TRUE(host_png_write("png_moved.png", moved.data(), w, h, rgb));
    EXPECT_FALSE(host_png_same_picture("png_idx.png", "png_moved.png", &why));
    EXPECT_NE(why.find("(321, 100)"), std::string::npos) << why;
    uint8_t other[16][3];
    std::memcpy(other, rgb, sizeof other);
    other[15][0] ^= 0x10; // a colour no pixel of `few` uses
    std::vector<uint8_t> few(w * h, 1);
    ASSERT_TRUE(host_png_write("png_few_a.png", few.data(), w, h, rgb));
    ASSERT_TRUE(host_png_write("png_few_b.png", few.data(), w, h, other));
    EXPECT_FALSE(host_png_same_picture("png_few_a.png", "png_few_b.png", &why));
    EXPECT_NE(why.find("palette"), std::string::npos) << why;
    EXPECT_FALSE(host_png_same_picture("png_idx.png", "missing.png", &why));
    for (const char* f :
         {"png_idx.png", "png_rgb.png", "png_moved.png", "png_few_a.png", "png_few_b.png"})
        std::filesystem::remove(f);
}

TEST(Png, FailuresAreReported) {
    uint8_t idx[4] = {};
    uint8_t rgb[16][3] = {};
    EXPECT_FALSE(host_png_write("/nonexistent-folder/x.png", idx, 2, 2, rgb));
    EXPECT_FALSE(host_png_write("zero.png", idx, 0, 2, rgb));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // reader opens it.
    std::ofstream("not_a_png.png") << "this is not a picture";
    std::vector<uint8_t> back;
    int w, h;
    EXPECT_FALSE(host_png_read_rgb("not_a_png.png", &back, &w, &h));
    EXPECT_FALSE(host_png_read_rgb("missing.png", &back, &w, &h));
    std::filesystem::remove("not_a_png.png");
}

} // namespace
