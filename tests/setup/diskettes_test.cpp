// The diskettes the build packed: their limits and markers, the installer's figures, and a
// whole installation from them, after which belvu starts from the installed files and draws
// what it draws from the build's own.
#include "core/core.h"
#include "host/host.h"
#include "host/png.h"
#include "host/run.h"
#include "setup/install.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const fs::path DISKETTES = fs::path(BELVU_BINARY_DIR) / "share" / "belvu-diskettes";
constexpr uint64_t DISKETTE_BYTES = 1474560;

Bytes read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the diskettes carry: every file of the share folder and belvu.
std::vector<fs::path> carried_files() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(BELVU_SHARE_DIR))
        if (e.is_regular_file()) files.push_back(e.path());
    files.push_back(fs::path(BELVU_BINARY_DIR) / "bin" / "belvu");
    return files;
}

int disk_folders() {
    int n = 0;
    while (fs::is_directory(DISKETTES / ("disk" + std::to_string(n + 1)))) ++n;
    return n;
}

TEST(Diskettes, EachFitsADisketteHoldsItsMarkerAndTheyHoldLessThanTheyCarry) {
    install_start();
    const int disks = disk_folders();
    ASSERT_GT(disks, 1);
    EXPECT_EQ(g_install.disk_count, disks); // the figure the build computed
    EXPECT_FALSE(fs::exists(DISKETTES / ("disk" + std::to_string(disks + 1))));
    uint64_t packed = 0, carried = 0;
    for (int d = 1; d <= disks; ++d) {
        const fs::path folder = DISKETTES / ("disk" + std::to_string(d));
        uint64_t bytes = 0;
        for (const auto& e : fs::directory_iterator(folder)) bytes += e.file_size();
        EXPECT_LE(bytes, DISKETTE_BYTES) << folder;
        EXPECT_TRUE(fs::exists(folder / ("DISKNO" + std::to_string(d)))) << folder;
        packed += bytes;
    }
    for (const fs::path& f : carried_files()) carried += fs::file_size(f);
    EXPECT_LT(packed, carried);
    EXPECT_EQ(g_install.needed_k, static_cast<int32_t>((carried + 1023) / 1024));
}

class FromTheBuiltDiskettes : public ::testing::Test {
  protected:
    void SetUp() override {
        cwd_ = fs::current_path();
        root_ = fs::path(BELVU_BINARY_DIR) / "tests" / "setup" / "installed";
        fs::remove_all(root_);
        fs::create_directories(root_ / "c");
        error_log_init(g_error_log);
    }
    void TearDown() override {
        host_close();
        fs::current_path(cwd_);
        error_log_init(g_error_log);
        install_set_hooks({});
    }
    fs::path cwd_, root_;
};

std::vector<std::string> g_said;

// Runs belvu headless in dir and returns its shot of the globe.
Bytes globe_shot(const fs::path& dir, int* width, int* height) {
    std::ofstream(dir / "globe.script") << "wait 21\nshot globe.png\n";
    const std::string command = "cd '" + dir.string() + "' && TZ=UTC '" + BELVU_BINARY_DIR +
                                "/bin/belvu' --headless --script globe.script --clock "
                                "1994-06-21T12:00 --dir '" +
                                dir.string() + "' > out.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Bytes rgb;
    EXPECT_TRUE(host_png_read_rgb((dir / "globe.png").string(), &rgb, width, height));
    return rgb;
}

TEST_F(FromTheBuiltDiskettes, AWholeInstallationGivesBackEveryFileAndBelvuRunsFromIt) {
    if (!fs::exists(fs::path(BELVU_SHARE_DIR) / "geofiles.reg"))
        GTEST_SKIP() << "the map data has not been built";
    const int disks = disk_folders();
    HostConfig cfg;
    cfg.headless = true;
    std::string a = "A=";
    for (int d = 1; d <= disks; ++d)
        a += (d > 1 ? "," : "") + (DISKETTES / ("disk" + std::to_string(d))).string();
    cfg.drives = {a, "C=" + (root_ / "c").string()};
    cfg.from_drive = 'A';
    host_open_headless(cfg);
    g_said.clear();
    InstallHooks hooks;
    hooks.message = [](const char* text, bool) { g_said.push_back(text); };
    install_set_hooks(hooks);
    install_start();
    install_menu_open();
    EXPECT_EQ(g_said.back(), "Belvu will be installed from diskette drive A:");
    install_menu_accept(); // the default target, C:\BELVUDEM
    EXPECT_EQ(g_said.back(), "C:\\BELVUDEM has been created.Hit any key to start, or ESC to quit.");
    for (int d = 1; d <= disks; ++d) {
        ASSERT_EQ(g_install.next_disk, d);
        install_key(13);
        ASSERT_TRUE(error_ok()) << "diskette " << d << ": " << g_said.back();
        ASSERT_EQ(g_install.outcome, INSTALL_OK) << "diskette " << d << ": " << g_said.back();
        if (d < disks) host_drive_swap('A');
    }
    EXPECT_EQ(g_said.back(), "All files have been copied.");
    EXPECT_EQ(g_install.installed, 1);
    EXPECT_TRUE(fs::exists(root_ / "c" / "BELVUDEM.BAT"));

    const fs::path target = root_ / "c" / "BELVUDEM";
    std::set<std::string> expected;
    for (const fs::path& f : carried_files()) {
        expected.insert(f.filename().string());
        EXPECT_EQ(read_bytes(target / f.filename()), read_bytes(f)) << f;
    }
    for (const auto& e : fs::directory_iterator(target))
        EXPECT_TRUE(expected.count(e.path().filename().string())) << "also installed: " << e.path();
    fs::current_path(cwd_);
    host_close();

    // belvu from the installed folder draws what it draws from a copy of the build's files.
    const fs::path build_copy = root_ / "build-copy";
    fs::create_directories(build_copy);
    for (const fs::path& f : carried_files()) fs::copy_file(f, build_copy / f.filename());
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const Bytes installed = globe_shot(target, &w1, &h1);
    const Bytes built = globe_shot(build_copy, &w2, &h2);
    ASSERT_EQ(w1, 640);
    ASSERT_EQ(h1, 480);
    EXPECT_TRUE(installed == built) << "the shots differ";
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < installed.size(); i += 3)
        colours.insert(installed[i] << 16 | installed[i + 1] << 8 | installed[i + 2]);
    EXPECT_GE(colours.size(), 6u) << "hardly anything drawn";
}

} // namespace
