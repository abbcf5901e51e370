// PNG shots: what is written reads back as the same RGB picture, and the same input gives
// the same bytes.
#include "host/png.h"
#include "host/vga.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Png, WritesReadsBackAndIsDeterministic) {
    const int w = 37, h = 11;
    std::vector<uint8_t> idx(w * h);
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
    ASSERT_EQ(back.size(), size_t(w * h * 3));
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(back[i * 3 + c], rgb[idx[i]][c]) << i;
    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

TEST(Png, FailuresAreReported) {
    uint8_t idx[4] = {};
    uint8_t rgb[16][3] = {};
    EXPECT_FALSE(host_png_write("/nonexistent-folder/x.png", idx, 2, 2, rgb));
    EXPECT_FALSE(host_png_write("zero.png", idx, 0, 2, rgb));
    std::ofstream("not_a_png.png") << "this is not a picture";
    std::vector<uint8_t> back;
    int w, h;
    EXPECT_FALSE(host_png_read_rgb("not_a_png.png", &back, &w, &h));
    EXPECT_FALSE(host_png_read_rgb("missing.png", &back, &w, &h));
    std::filesystem::remove("not_a_png.png");
}

} // namespace
