// The packer and the expander together: whatever gec_pack writes, expand_file gives back
// byte for byte, for awkward inputs and for every file the build ships.
#include "core/core.h"
#include "gecpack/gec_pack.h"
#include "setup/expand.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class GecRoundTrip : public ::testing::Test {
  protected:
    void SetUp() override {
        error_log_init(g_error_log);
        // In this build's own folder: a folder under /tmp is shared by every build on the
        // machine, and two runs at once would write over each other's files.
        dir_ = fs::path(BELVU_BINARY_DIR) / "tests" / "gec-roundtrip" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        error_log_init(g_error_log);
    }

    // Packs, writes, expands; returns the expanded bytes (and the .gec size).
    Bytes round_trip(const Bytes& input, const std::string& ext, size_t* gec_size = nullptr) {
        Bytes gec;
        std::string why;
        EXPECT_TRUE(gec_pack(input, ext, &gec, &why)) << why;
        if (gec_size) *gec_size = gec.size();
        write_bytes(dir_ / "IN.gec", gec);
        std::string dest = (dir_ / "OUT.gec").string();
        expand_file(dest, (dir_ / "IN.gec").string());
        EXPECT_TRUE(error_ok()) << "expanding " << input.size() << " bytes";
        // The recorded extension comes out in the case of the ".gec" it replaces.
        std::string lower = ext;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string want = (dir_ / (ext.empty() ? "OUT" : "OUT." + lower)).string();
        EXPECT_EQ(dest, want);
        const Bytes out = read_bytes(dest);
        fs::remove(dest);
        return out;
    }
    fs::path dir_;
};

TEST_F(GecRoundTrip, AwkwardInputs) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes noise(5000);
    uint32_t x = 12345;
    for (uint8_t& b : noise) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 24);
    }
    Bytes small_values(3000);
    for (size_t i = 0; i < small_values.size(); ++i)
        small_values[i] = static_cast<uint8_t>(i % 11 == 10 ? 0xFF : i % 10);
    Bytes mixed = small_values;
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    mixed.insert(mixed.end(), 700, 0);
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"252 bytes, one stored block exactly", Bytes(252, 'x')},
        {"253 bytes", Bytes(253, 'x')},
        {"672 zeros, one coded block exactly", Bytes(672, 0)},
        {"673 zeros", Bytes(673, 0)},
        {"all 0xFF", Bytes(4000, 0xFF)},
        {"noise", noise},
        {"small values", small_values},
        {"small values, noise and zeros", mixed},
        {"two pieces' worth", Bytes(GEC_PIECE_BYTES * 2 + 17, 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(round_trip(c.bytes, "dat"), c.bytes) << c.what;
}

TEST_F(GecRoundTrip, CodedBlocksShrinkWhatTheCodeFavours) {
    size_t zeros = 0, noise_size = 0;
    round_trip(Bytes(10000, 0), "bin", &zeros);
    Bytes noise(10000);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 37 + 100);
    round_trip(noise, "bin", &noise_size);
    EXPECT_LT(zeros, 10000u * 3 / 8 + 400); // three bits a zero, plus block heads
    // Bytes the code does not favour are stored: only the heads are added.
    EXPECT_LE(noise_size, 8 + (10000 / 252 + 1) * 256);
}

TEST_F(GecRoundTrip, TheExtensionIsRecorded) {
    for (const std::string ext : {"", "a", "glo", "EXE"})
        EXPECT_EQ(round_trip({1, 2, 3}, ext), (Bytes{1, 2, 3})) << ext;
    Bytes out;
    std::string why;
    EXPECT_FALSE(gec_pack({1}, "toolong", &out, &why));
    EXPECT_NE(why.find("three"), std::string::npos);
}

TEST_F(GecRoundTrip, EveryShippedFile) {
    const fs::path share = BELVU_SHARE_DIR;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(share))
        if (e.is_regular_file()) files.push_back(e.path());
    files.push_back(fs::path(BELVU_BINARY_DIR) / "bin" / "belvu");
    ASSERT_GT(files.size(), 3u) << "nothing built in " << share;
    for (const fs::path& f : files) {
        const Bytes input = read_bytes(f);
        std::string ext = f.extension().string();
        if (!ext.empty()) ext.erase(0, 1);
        EXPECT_EQ(round_trip(input, ext), input) << f;
    }
}

} // namespace

namespace {

// The gecpack program itself: one file, and diskettes packed from a folder.
class GecpackTool : public GecRoundTrip {
  protected:
    int gecpack(const std::string& args) const {
        const std::string command = std::string("'") + BELVU_BINARY_DIR + "/bin/gecpack' " + args +
                                    " > '" + (dir_ / "out.txt").string() + "' 2>&1; echo $? > '" +
                                    (dir_ / "rc.txt").string() + "'";
        if (std::system(command.c_str()) != 0) return -1;
        const Bytes rc = read_bytes(dir_ / "rc.txt");
        return std::atoi(std::string(rc.begin(), rc.end()).c_str());
    }
};

TEST_F(GecpackTool, PacksAFileAndRefusesWhatItCannotRead) {
    Bytes input(3000);
    for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<uint8_t>(i % 12);
    write_bytes(dir_ / "world.glo", input);
    ASSERT_EQ(
        gecpack("'" + (dir_ / "world.glo").string() + "' '" + (dir_ / "world.gec").string() + "'"),
        0);
    std::string dest = (dir_ / "world.gec").string();
    expand_file(dest, (dir_ / "world.gec").string());
    EXPECT_EQ(dest, (dir_ / "world.glo").string());
    EXPECT_EQ(read_bytes(dest), input);
    EXPECT_EQ(gecpack("'" + (dir_ / "none.dat").string() + "' '" + (dir_ / "x.gec").string() + "'"),
              66);
    EXPECT_EQ(gecpack("--bogus"), 64);
}

TEST_F(GecpackTool, DiskettesFromAFolderSpreadWhatDoesNotFitAndForgetOldDisks) {
    fs::create_directories(dir_ / "share");
    Bytes noise(2000000); // does not pack: spread over two diskettes
    uint32_t x = 99;
    for (uint8_t& b : noise) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 24);
    }
    write_bytes(dir_ / "share" / "noise.bin", noise);
    write_bytes(dir_ / "share" / "setup.hlp", Bytes(5000, 0));
    fs::create_directories(dir_ / "out" / "disk7"); // left by an earlier build
    const std::string header = (dir_ / "install_build.h").string();
    ASSERT_EQ(gecpack("--diskettes '" + (dir_ / "out").string() + "' --header '" + header +
                      "' --plain setup.hlp --folder '" + (dir_ / "share").string() + "'"),
              0);
    EXPECT_FALSE(fs::exists(dir_ / "out" / "disk7"));
    EXPECT_TRUE(fs::exists(dir_ / "out" / "disk1" / "setup.hlp")); // plain, on disk 1
    EXPECT_TRUE(fs::exists(dir_ / "out" / "disk1" / "noise.gec")); // in the room left
    EXPECT_TRUE(fs::exists(dir_ / "out" / "disk2" / "noise.gec"));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "disk3"));
    const Bytes h = read_bytes(header);
    const std::string text(h.begin(), h.end());
    EXPECT_NE(text.find("INSTALL_DISKETTES = 2;"), std::string::npos) << text;
    EXPECT_NE(
        text.find("INSTALL_NEEDED_K = " + std::to_string((2000000 + 5000 + 1023) / 1024) + ";"),
        std::string::npos)
        << text;
    // The two pieces expanded one after the other give the file back.
    Bytes joined;
    for (const char* disk : {"disk1", "disk2"}) {
        std::string dest = (dir_ / "piece.gec").string();
        expand_file(dest, (dir_ / "out" / disk / "noise.gec").string());
        const Bytes piece = read_bytes(dest);
        joined.insert(joined.end(), piece.begin(), piece.end());
    }
    EXPECT_TRUE(joined == noise);
}

} // namespace
