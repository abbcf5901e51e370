// The installer in the real setup program, headless: from the diskettes the build packed into
// an empty C: folder, diskettes changed with the script's swap; then belvu runs from there.
#include "setup_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path DISKETTES = fs::path(BELVU_BINARY_DIR) / "share" / "belvu-diskettes";

int disk_count() {
    int n = 0;
    while (fs::is_directory(DISKETTES / ("disk" + std::to_string(n + 1)))) ++n;
    return n;
}

std::string diskette_list(int first, int last) {
    std::string list;
    for (int d = first; d <= last; ++d)
        list += (d > first ? "," : "") + (DISKETTES / ("disk" + std::to_string(d))).string();
    return list;
}

bool message_shown(const BelvuRun& run, const std::string& text) {
    for (const std::string& m : message_lines(run))
        if (m == text) return true;
    return false;
}

class SetupInstall : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(fs::path(BELVU_SHARE_DIR) / "geofiles.reg"))
            GTEST_SKIP() << "the map data has not been built";
        run_dir_ = setup_folder(
            "install-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        c_ = fs::path(run_dir_) / "c";
        fs::create_directories(c_);
    }
    std::string drives(const std::string& a, char from = 'A') const {
        return "--drive A=" + a + " --drive C=" + c_.string() + " --from " + from;
    }
    std::string run_dir_;
    fs::path c_;
};

// Open "Start Installing", then accept what the menu holds.
const std::vector<std::string> OPEN_AND_ACCEPT = {"wait 2", click_menu(4), "wait 1", "key Enter",
                                                  "wait 1"};

TEST_F(SetupInstall, AWholeInstallationThenBelvuStartsFromIt) {
    const int disks = disk_count();
    ASSERT_GT(disks, 1);
    std::vector<std::string> script = OPEN_AND_ACCEPT;
    for (int d = 1; d <= disks; ++d) {
        script.push_back("key Enter");
        if (d < disks) script.push_back("swap A");
    }
    script.push_back("wait 1");
    const BelvuRun run = run_setup(run_dir_, script, drives(diskette_list(1, disks)));
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(message_shown(run, "Belvu will be installed from diskette drive A:"));
    EXPECT_TRUE(
        message_shown(run, "C:\\BELVUDEM has been created.Hit any key to start, or ESC to quit."));
    EXPECT_TRUE(message_shown(run, "Please insert disk 2 and hit any key. (ESC to Quit)"));
    EXPECT_TRUE(message_shown(run, "All files have been copied."));
    EXPECT_FALSE(drawn(run, "WRONG"));

    // Every file belvu needs, as the build made it; setup's help texts came along.
    const fs::path target = c_ / "BELVUDEM";
    std::vector<fs::path> carried;
    for (const auto& e : fs::directory_iterator(BELVU_SHARE_DIR))
        if (e.is_regular_file()) carried.push_back(e.path());
    carried.push_back(fs::path(BELVU_BINARY_DIR) / "bin" / "belvu");
    for (const fs::path& f : carried)
        EXPECT_TRUE(same_file((target / f.filename()).string(), f.string())) << f.filename();
    EXPECT_TRUE(fs::exists(target / "setup.hlp"));
    const std::vector<uint8_t> bat = file_bytes((c_ / "BELVUDEM.BAT").string());
    EXPECT_EQ(std::string(bat.begin(), bat.end()), "cd C:\\BELVUDEM\r\nbelvu\r\n");

    const BelvuRun belvu =
        run_belvu_after(target.string(), {"wait 21", "shot globe.png"}, "1994-06-21T12:00");
    EXPECT_EQ(belvu.exit_code, 0) << belvu.err;
    EXPECT_TRUE(fs::exists(target / "globe.png"));
    EXPECT_TRUE(drawn(belvu, "Altitude")) << "belvu did not draw its status line";
}

TEST_F(SetupInstall, FromTheHardDiskNothingIsInstalled) {
    const BelvuRun run = run_setup(run_dir_, OPEN_AND_ACCEPT, drives(diskette_list(1, 1), 'C'));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(message_shown(run, "Belvu can only be installed from diskettes."));
    EXPECT_TRUE(fs::is_empty(c_));
}

TEST_F(SetupInstall, TheWrongDisketteIsAskedForAgainAndEscapeCancels) {
    // Disk 1 stays in the drive when disk 2 is asked for.
    std::vector<std::string> script = OPEN_AND_ACCEPT;
    script.insert(script.end(),
                  {"key Enter", "wait 1", "key Enter", "wait 1", "key Escape", "wait 1"});
    const BelvuRun run = run_setup(run_dir_, script, drives(diskette_list(1, 2)));
    EXPECT_TRUE(
        message_shown(run, "WRONG diskette : Please insert disk 2 and hit any key. (ESC to Quit)"));
    EXPECT_TRUE(message_shown(run, "Canceling installation."));
    EXPECT_FALSE(fs::exists(c_ / "BELVUDEM.BAT"));
}

TEST_F(SetupInstall, ATargetLeadingOutOfTheDriveIsRefused) {
    std::vector<std::string> script = {"wait 2",
                                       click_menu(4),
                                       "wait 1",
                                       click_field(150, 1),
                                       "key Backspace 11",
                                       "type C:\\..\\OUT",
                                       "key Enter",
                                       "key Enter",
                                       "wait 1"};
    const BelvuRun run = run_setup(run_dir_, script, drives(diskette_list(1, 1)));
    EXPECT_TRUE(message_shown(run, "Invalid target disk name.")) << run.err;
    EXPECT_TRUE(fs::is_empty(c_));
    EXPECT_FALSE(fs::exists(c_.parent_path() / "OUT"));
}

} // namespace
