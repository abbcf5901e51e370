// Run-length pictures: header checks, runs, row markers, the skip colour, clearing,
// clipping of bad runs, streaming over several pieces, and the writer's round trip.
#include "core/core.h"
#include "display_fixture.h"
#include "host/host.h"
#include "host/run.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Adds a folder for each test's picture files and a fresh error log to the screen fixture. The
// base SetUp runs first and the base TearDown last, so the host is open for as long as the files
// exist.
class DisplayPictureTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("belvu-rlx-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
        error_log_init(g_error_log);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        DisplayTest::TearDown();
    }

    // Writes "<dir>/name.rlx" and returns the base name to show it by.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const auto path = dir_ / (name + ".rlx");
        // The stream closes when the function returns, so the whole file is on disk before
        // picture_show opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return (dir_ / name).string();
    }

    // A file of header + body; the length field is the true length unless given.
    static std::vector<uint8_t> file(const std::vector<uint8_t>& body, uint8_t skip = 255,
                                     uint8_t background = 0, int32_t length = -1) {
        // The header takes 16 bytes and the length field counts them too. A length below zero
        // means "work it out", so this helper cannot write a negative length field.
        std::vector<uint8_t> f(16, 0);
        RlxHeader h{RLX_MAGIC, length >= 0 ? length : static_cast<int32_t>(16 + body.size()), skip,
                    background};
        rlx_header_write(h, f.data());
        f.insert(f.end(), body.begin(), body.end());
        return f;
    }

    std::filesystem::path dir_;
};

TEST_F(DisplayPictureTest, HeaderLayoutIsLittleEndian) {
    uint8_t bytes[16];
    rlx_header_write(RlxHeader{RLX_MAGIC, 0x01020304, 7, 9}, bytes);
    // The magic is in bytes 0 and 1, the length in 6 to 9, the skip colour in 10 and the
    // background in 11; the other bytes are zero.
    const uint8_t want[16] = {0x52, 0x25, 0, 0, 0, 0, 4, 3, 2, 1, 7, 9, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], want[i]) << i;
    RlxHeader h{};
    EXPECT_TRUE(rlx_header_parse(bytes, &h));
    EXPECT_EQ(h.file_length, 0x01020304);
    EXPECT_EQ(h.skip_colour, 7);
    EXPECT_EQ(h.background, 9);
}

TEST_F(DisplayPictureTest, BadFilesDrawNothingAndReturnFalse) {
    auto wrong_magic = file({10, 3});
    wrong_magic[1] = 0x26;
    // The short header breaks off after the first byte of its length field. The last case claims a
    // length of 3, less than the header itself, which leaves 3 - 16 = -13 bytes for the body.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"magic", wrong_magic},
        {"short-header", std::vector<uint8_t>{0x52, 0x25, 0, 0, 0, 0, 20}},
        {"empty", {}},
        {"negative-length", file({10, 3}, 255, 5, 3)},
    };
    for (const auto& c : cases) {
        const std::string base = write(c.name, c.bytes);
        EXPECT_FALSE(picture_show(base.c_str(), true)) << c.name;
        // The last case has background 5, so clearing the screen before checking the length would
        // show here.
        EXPECT_EQ(count_not(screen(), 0), 0) << c.name;
    }
    EXPECT_FALSE(picture_show("", true));
    EXPECT_FALSE(picture_show(nullptr, true));
    EXPECT_EQ(host_farheap_free_bytes(), 1024u * 1024u) << "every buffer given back";
}

TEST_F(DisplayPictureTest, MissingPictureIsNotAnError) {
    EXPECT_FALSE(picture_show((dir_ / "start0").string().c_str(), true));
    EXPECT_EQ(count_not(screen(), 0), 0);
    EXPECT_EQ(error_log_count(g_error_log), 0);
}

TEST_F(DisplayPictureTest, RunsPixelsAndOddTail) {
    // 3 pixels of 4, one of 2, then a lone byte that is never decoded.
    const std::string base = write("odd", file({3, 4, 1, 2, 5}));
    // The spare byte at the end does not make the call fail.
    EXPECT_TRUE(picture_show(base.c_str(), false));
    const auto s = screen();
    const uint8_t want[6] = {4, 4, 4, 2, 0, 0};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(at(s, x, 0), want[x]) << x;
    EXPECT_EQ(count_not(s, 0), 4);
}

TEST_F(DisplayPictureTest, SkipColourOnlyAdvances) {
    fill_rect_bytes(0, 0, 639, 479, 1);
    // The body is pairs of count and colour. The first run has the skip colour 9, so x moves from
    // 0 to 5 and the pixels passed over keep colour 1.
    const std::string base = write("skip", file({5, 9, 3, 12}, 9));
    EXPECT_TRUE(picture_show(base.c_str(), false));
    const auto s = screen();
    for (int x = 0; x < 10; ++x) EXPECT_EQ(at(s, x, 0), (x >= 5 && x <= 7) ? 12 : 1) << x;
}

TEST_F(DisplayPictureTest, RowMarkerMovesToItsRowAtXZero) {
    // A first byte of 240 or more is a row marker, not a count: the row is (first - 240) * 240 +
    // second, so 241, 10 means row 250. Markers may go back up the screen, as 240, 3 does here,
    // and the run before the first marker starts at the top left.
    const std::string base = write("marker", file({20, 6, 241, 10, 2, 7, 240, 3, 1, 8}));
    EXPECT_TRUE(picture_show(base.c_str(), false));
    const auto s = screen();
    EXPECT_EQ(at(s, 0, 250), 7);
    EXPECT_EQ(at(s, 1, 250), 7);
    EXPECT_EQ(at(s, 2, 250), 0);
    EXPECT_EQ(at(s, 0, 3), 8);
    EXPECT_EQ(count_not(s, 0), 20 + 2 + 1);
}

TEST_F(DisplayPictureTest, ClearFillsTheBackgroundFirst) {
    const std::string base = write("clear", file({240, 0, 4, 3}, 255, 11));
    EXPECT_TRUE(picture_show(base.c_str(), true));
    const auto s = screen();
    EXPECT_EQ(at(s, 2, 0), 3);
    EXPECT_EQ(at(s, 639, 479), 11);
    EXPECT_EQ(count_not(s, 11), 4);
}

TEST_F(DisplayPictureTest, RunsOutsideTheScreenAreCut) {
    // The third run covers x = 478..716 and is cut at 640, while the fourth starts at 717 and is
    // dropped whole. Neither may wrap onto row 1.
    std::vector<uint8_t> body = {240, 0, 239, 3, 239, 3, 239, 3, 239, 3}; // 956 pixels
    body.insert(body.end(), {241, 239, 50, 5});                           // row 479: on screen
    body.insert(body.end(), {241, 240, 200, 6}); // row 480: below the screen
    body.insert(body.end(), {255, 255, 200, 6}); // row 3855
    const std::string base = write("clip", file(body));
    // Runs that are cut or lie off the screen still count as success.
    EXPECT_TRUE(picture_show(base.c_str(), false));
    const auto s = screen();
    for (int x = 0; x < 640; ++x) ASSERT_EQ(at(s, x, 0), 3) << x;
    for (int x = 0; x < 640; ++x) ASSERT_EQ(at(s, x, 1), 0) << "row 0 spilled at " << x;
    EXPECT_EQ(count_not(s, 0), 640 + 50);
}

TEST_F(DisplayPictureTest, FileShorterThanItsLengthShowsWhatItHolds) {
    // The header promises 116 bytes but the file has 18. The run that is present gets drawn, and
    // the false result reports the shortage.
    const std::string base = write("short", file({4, 9}, 255, 0, 16 + 100));
    EXPECT_FALSE(picture_show(base.c_str(), false));
    EXPECT_EQ(count_not(screen(), 0), 4);
}

TEST_F(DisplayPictureTest, NoRoomForTheBufferDrawsNothing) {
    // SetUp has already opened the host with the default heap, so it has to be closed and opened
    // again for the smaller size to apply.
    host_close();
    HostConfig cfg;
    cfg.heap_kb = 8; // less than the 10,000-byte piece
    open(cfg);
    std::vector<uint8_t> body;
    // The 12,000 bytes of pairs are more than one piece, so a full-sized buffer is needed.
    for (int i = 0; i < 6000; ++i) body.insert(body.end(), {1, 2});
    // Background 4 with clearing asked for shows that the buffer is obtained before the screen is
    // touched: it must stay 0.
    const std::string base = write("big", file(body, 255, 4));
    EXPECT_FALSE(picture_show(base.c_str(), true));
    EXPECT_EQ(count_not(screen(), 0), 0);
}

// A picture that exercises many runs: stripes, single pixels, long runs and both halves of
// the row numbering.
std::vector<uint8_t> busy_picture() {
    std::vector<uint8_t> p(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint8_t c = static_cast<uint8_t>((x / 37 + y / 23) % 16);
            // Stepping by 5 modulo 16 makes neighbours differ, so such a row becomes 640 runs of
            // one pixel.
            if (y % 7 == 0) c = static_cast<uint8_t>((x * 5 + y) % 16); // every pixel differs
            // This comes last so that it also replaces the busy rows in the band. Each row of 640
            // equal pixels must be split, since a run holds at most 239: 239 + 239 + 162.
            if (y > 300 && y < 330) c = 10;                             // long runs
            p[static_cast<size_t>(y) * 640 + x] = c;
        }
    return p;
}

TEST_F(DisplayPictureTest, WriterRoundTripsOverManyPieces) {
    const auto picture = busy_picture();
    // The picture uses colours 0 to 15, so skip colour 255 never matches and every pixel is
    // stored. The 64 busy rows outside the band alone take 64 * 640 * 2 = 81,920 bytes.
    const auto bytes = rlx_encode(picture.data(), 255, 0);
    ASSERT_GT(bytes.size(), 3u * RLX_BUFFER_BYTES) << "streams over several pieces";
    RlxHeader h{};
    ASSERT_TRUE(rlx_header_parse(bytes.data(), &h));
    EXPECT_EQ(h.file_length, static_cast<int32_t>(bytes.size()));
    // Every pair is a row marker, or a run of 1..239.
    int markers = 0;
    for (size_t i = 16; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] >= 240) {
            ++markers;
            continue;
        }
        ASSERT_GE(bytes[i], 1);
        ASSERT_LE(bytes[i], RLX_MAX_RUN);
    }
    // Every row gets its own marker, even when it directly follows the one before.
    EXPECT_EQ(markers, 480);

    fill_rect_bytes(0, 0, 639, 479, 13);
    const std::string base = write("busy", bytes);
    EXPECT_TRUE(picture_show(base.c_str(), true));
    EXPECT_EQ(screen(), picture);
}

TEST_F(DisplayPictureTest, WriterLeavesOutTrailingSkipRuns) {
    std::vector<uint8_t> picture(640 * 480, 0);
    picture[5] = 3; // row 0: 5 of 0, 1 of 3, then 634 of 0
    // The leading run of 0 has to stay in the file although it draws nothing, because it moves x
    // to 5. The 634 zeros after the pixel have nothing behind them and can go.
    const auto bytes = rlx_encode(picture.data(), 0, 0);
    // Header, then row 0: marker, (5, 0), (1, 3); every other row only its marker.
    EXPECT_EQ(bytes.size(), 16u + 480 * 2 + 4);
    EXPECT_EQ(bytes[16], 240);
    EXPECT_EQ(bytes[18], 5);
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(bytes[21], 3);
    // Row 0 ends at byte 21 and each later row takes 2 bytes, so row r starts at 22 + 2 * (r - 1).
    // Row 240 is written as 241, 0.
    EXPECT_EQ(bytes[22 + 2 * 239], 241) << "row 240 starts the second marker page";
    EXPECT_EQ(bytes[23 + 2 * 239], 0);

    // The file holds none of the zeros, so the 9s can only disappear if picture_show clears to
    // background 0 first.
    fill_rect_bytes(0, 0, 639, 479, 9);
    const std::string base = write("sparse", bytes);
    EXPECT_TRUE(picture_show(base.c_str(), true));
    EXPECT_EQ(screen(), picture);
}

} // namespace
