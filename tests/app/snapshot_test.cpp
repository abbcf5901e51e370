#include "app/app.h"
#include "core/core.h"
#include "host/run.h"
#include "host/safe_save.h"
#include "host/vga.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Decodes a 4-plane PCX back into palette indexes, independently of the writer.
std::vector<uint8_t> pcx_decode(const std::vector<uint8_t>& file, int* width, int* height) {
    *width = (file[8] | file[9] << 8) + 1;
    *height = (file[10] | file[11] << 8) + 1;
    const int planes = file[65];
    const int bpl = file[66] | file[67] << 8;
    std::vector<uint8_t> lines;
    size_t i = 128;
    while (i < file.size()) {
        uint8_t b = file[i++];
        int run = 1;
        if ((b & 0xC0) == 0xC0) {
            run = b & 0x3F;
            b = file[i++];
        }
        lines.insert(lines.end(), static_cast<size_t>(run), b);
    }
    std::vector<uint8_t> out(static_cast<size_t>(*width * *height), 0);
    for (int y = 0; y < *height; ++y)
        for (int p = 0; p < planes; ++p)
            for (int x = 0; x < *width; ++x) {
                uint8_t byte = lines[static_cast<size_t>((y * planes + p) * bpl + x / 8)];
                if (byte & (0x80 >> (x % 8)))
                    out[static_cast<size_t>(y * *width + x)] |= static_cast<uint8_t>(1 << p);
            }
    return out;
}

std::vector<uint8_t> read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Snapshot : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               (std::string("belvu-snap-") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        old_ = fs::current_path();
        fs::current_path(dir_);
        host_open_headless(HostConfig{});
        host_video_set_mode(0x12);
        error_log_init(g_error_log);
    }
    void TearDown() override {
        host_close();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    // Colour c on the pixels of mask in byte offset, through Set/Reset as the driver does.
    void paint(uint16_t offset, uint8_t mask, uint8_t c) {
        host_vga_gc_write(VGA_GC_SET_RESET, c);
        host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0x0F);
        host_vga_gc_write(VGA_GC_BIT_MASK, mask);
        host_vga_read(offset);
        host_vga_write(offset, 0xFF);
        host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0);
        host_vga_gc_write(VGA_GC_BIT_MASK, 0xFF);
    }
    fs::path dir_, old_;
};

TEST_F(Snapshot, WritesTheScreenAsAPcxThatDecodesToTheSamePixels) {
    uint8_t palette[17] = {0, 1, 9, 11, 13, 3, 2, 58, 4, 6, 38, 62, 36, 56, 7, 63, 0};
    host_video_set_palette(palette);
    for (uint16_t i = 0; i < 38400; i += 7)
        paint(i, static_cast<uint8_t>(0x81 | i), static_cast<uint8_t>(i % 16));
    paint(0, 0xFF, 0x0F); // a whole byte of value 0xFF in every plane needs the escape form

    ASSERT_EQ(snapshot_write(), "snap0001.pcx");
    std::vector<uint8_t> file = read_all("snap0001.pcx");
    ASSERT_GT(file.size(), 128u);
    EXPECT_EQ(file[0], 0x0A);
    EXPECT_EQ(file[65], 4);
    int w = 0, h = 0;
    std::vector<uint8_t> decoded = pcx_decode(file, &w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    std::vector<uint8_t> screen(640 * 480);
    host_vga_snapshot(screen.data());
    EXPECT_EQ(decoded, screen);
    // The header palette holds the registers as RGB: register 9 (index 2) is full blue.
    EXPECT_EQ(file[16 + 3 * 2], 0);
    EXPECT_EQ(file[18 + 3 * 2], 255);
    EXPECT_EQ(error_log_count(g_error_log), 0);
}

TEST_F(Snapshot, NeverOverwritesAnEarlierFile) {
    { std::ofstream("snap0001.pcx") << "keep me"; }
    EXPECT_EQ(snapshot_write(), "snap0002.pcx");
    EXPECT_EQ(snapshot_write(), "snap0003.pcx");
    std::vector<uint8_t> kept = read_all("snap0001.pcx");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
}

TEST_F(Snapshot, AFolderThatCannotBeWrittenIsAWarningNotASilentSuccess) {
    fs::create_directories("sub");
    fs::current_path("sub");
    fs::remove_all(dir_ / "sub"); // the current folder is gone: creating a file fails
    EXPECT_EQ(snapshot_write(), "");
    ASSERT_EQ(error_log_count(g_error_log), 1);
    EXPECT_EQ(g_error_log.records[0].site, 930);
    EXPECT_EQ(g_error_log.records[0].severity, SEV_WARN);
    fs::current_path(dir_);
}

long full_disk_write(int, const void*, size_t size) {
    // A few bytes go, then the disk is full: the old code left this partial file behind.
    static bool first = true;
    first = !first;
    if (!first) return static_cast<long>(size < 100 ? size : 100);
    errno = ENOSPC;
    return -1;
}

TEST_F(Snapshot, AFullDiskLeavesNoPartialSnapshotAndSaysSo) {
    safe_save_set_write_for_tests(full_disk_write);
    const std::string name = snapshot_write();
    safe_save_set_write_for_tests(nullptr);
    EXPECT_EQ(name, "");
    ASSERT_EQ(error_log_count(g_error_log), 1);
    EXPECT_EQ(g_error_log.records[0].message, MSG_COULD_NOT_WRITE);
    EXPECT_EQ(g_error_log.records[0].site, 930);
    EXPECT_EQ(g_error_log.records[0].severity, SEV_WARN);
    EXPECT_TRUE(fs::is_empty(dir_)) << "a partial snapshot or a temporary was left";
}

} // namespace
