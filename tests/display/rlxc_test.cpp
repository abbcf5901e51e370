// The picture converter as a program: PNG -> .rlx -> PNG round trip, and its refusals.
#include "display/display.h"
#include "host/png.h"
#include "host/vga.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RlxcTool : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named after the running test, so the tests do not share files. Clearing it first removes
        // what an interrupted run may have left.
        dir_ = fs::temp_directory_path() /
               ("belvu-rlxc-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Turns palette entries 16 to 31 into RGB, so the PNGs written here carry the exact
        // colours rlxc accepts.
        for (int i = 0; i < 16; ++i)
            host_vga_rgb(PALETTE_TABLES[16 + i], &rgb_[i][0], &rgb_[i][1], &rgb_[i][2]);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs rlxc with the arguments; its error output goes to dir/stderr.txt.
    int rlxc(const std::string& args) {
        const std::string command = std::string(BELVU_BINARY_DIR) + "/bin/rlxc " + args + " 2> " +
                                    (dir_ / "stderr.txt").string();
        // The tests only compare this status with 0, as its other values depend on the platform.
        // Each run overwrites stderr.txt, so read it before the next call.
        return std::system(command.c_str());
    }
    std::string read(const fs::path& p) const {
        // Binary mode keeps the bytes as they are, which the file comparison needs. A file that
        // cannot be opened reads as an empty string.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
    uint8_t rgb_[16][3];
};

std::vector<uint8_t> test_picture() {
    // Mixes short and long runs: every fifth row changes colour at each pixel, the others hold it
    // for 50 pixels. At x = 120, row 85 gives (120 + 85) % 16 = 13 and row 86 gives 2 + 2 = 4.
    std::vector<uint8_t> p(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            p[static_cast<size_t>(y) * 640 + x] =
                static_cast<uint8_t>(y % 5 == 0 ? (x + y) % 16 : (x / 50 + y / 40) % 16);
    return p;
}

TEST_F(RlxcTool, EncodeDecodeRoundTrip) {
    const auto picture = test_picture();
    ASSERT_TRUE(host_png_write(path("in.png"), picture.data(), 640, 480, rgb_));
    EXPECT_NE(rlxc(path("in.png") + " " + path("out.rlx")), 0) << "no command word: usage";
    ASSERT_EQ(rlxc("encode " + path("in.png") + " " + path("out.rlx") + " --skip 3 --background 3"),
              0)
        << read(dir_ / "stderr.txt");
    const std::string rlx = read(dir_ / "out.rlx");
    // Must stop the test when it fails, because rlx_header_parse gets a pointer without a length.
    ASSERT_GE(rlx.size(), 16u);
    RlxHeader h{};
    ASSERT_TRUE(rlx_header_parse(reinterpret_cast<const uint8_t*>(rlx.data()), &h));
    EXPECT_EQ(h.file_length, static_cast<int32_t>(rlx.size()));
    EXPECT_EQ(h.skip_colour, 3);
    EXPECT_EQ(h.background, 3);

    ASSERT_EQ(rlxc("decode " + path("out.rlx") + " " + path("back.png")), 0)
        << read(dir_ / "stderr.txt");
    // Compares whole files, not just pixels, so size, palette and PNG encoding must all come back
    // the same.
    EXPECT_EQ(read(dir_ / "back.png"), read(dir_ / "in.png"));
}

TEST_F(RlxcTool, RefusesPicturesItCannotConvert) {
    auto picture = test_picture();
    picture[9 * 640 + 17] = 5;
    uint8_t odd[16][3];
    std::copy(&rgb_[0][0], &rgb_[0][0] + 48, &odd[0][0]);
    odd[5][1] = static_cast<uint8_t>(odd[5][1] + 1); // colour 5 slightly off the palette
    for (auto& p : picture)
        if (p == 5) p = 6;
    // Colour 5 was replaced by 6 everywhere, so this is the only pixel using the altered entry.
    // The error message therefore has one position to name, column 17 of row 9.
    picture[9 * 640 + 17] = 5;
    ASSERT_TRUE(host_png_write(path("off.png"), picture.data(), 640, 480, odd));
    EXPECT_NE(rlxc("encode " + path("off.png") + " " + path("off.rlx")), 0);
    EXPECT_NE(read(dir_ / "stderr.txt").find("pixel (17, 9)"), std::string::npos)
        << read(dir_ / "stderr.txt");
    EXPECT_FALSE(fs::exists(dir_ / "off.rlx"));

    // Uses the proper palette, so the size is the only ground for refusal.
    std::vector<uint8_t> small(320 * 200, 1);
    ASSERT_TRUE(host_png_write(path("small.png"), small.data(), 320, 200, rgb_));
    EXPECT_NE(rlxc("encode " + path("small.png") + " " + path("small.rlx")), 0);
    EXPECT_NE(read(dir_ / "stderr.txt").find("640x480"), std::string::npos);

    EXPECT_NE(rlxc("encode " + path("small.png") + " " + path("x.rlx") + " --background 16"), 0);
    EXPECT_NE(rlxc("encode " + path("small.png") + " " + path("x.rlx") + " --skip 256"), 0);

    // The text is 16 bytes long, as many as the round trip requires of a file before parsing its
    // header, so it is not refused for being shorter than that. The temporary stream closes at the
    // end of the statement, before rlxc opens the file.
    std::ofstream(dir_ / "bad.rlx", std::ios::binary) << "RX not a picture";
    EXPECT_NE(rlxc("decode " + path("bad.rlx") + " " + path("bad.png")), 0);
    EXPECT_FALSE(fs::exists(dir_ / "bad.png"));
}

} // namespace
