// The host's DOS drives: folder lists swapped like diskettes, DOS names mapped onto the
// folders without ever leaving them, and the directory search.
#include "host/host.h"
#include "host/run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Drives : public ::testing::Test {
  protected:
    void SetUp() override {
        cwd_ = fs::current_path();
        root_ = fs::path(BELVU_BINARY_DIR) / "tests" / "drives" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root_);
        for (const char* d : {"one", "two", "three", "c/Sub", "outside"})
            fs::create_directories(root_ / d);
        std::ofstream(root_ / "one" / "DISKNO1") << "1";
        std::ofstream(root_ / "two" / "DISKNO2") << "22";
        std::ofstream(root_ / "c" / "Sub" / "world.glo") << "globe";
        std::ofstream(root_ / "outside" / "secret") << "x";
        HostConfig cfg;
        cfg.headless = true;
        cfg.drives = {"A=" + (root_ / "one").string() + "," + (root_ / "two").string() + "," +
                          (root_ / "three").string(),
                      "c=" + (root_ / "c").string()};
        cfg.from_drive = 'a';
        host_open_headless(cfg);
    }
    void TearDown() override {
        host_close();
        fs::current_path(cwd_);
        fs::remove_all(root_);
    }
    std::string in(const char* d) const { return fs::canonical(root_ / d).string(); }
    fs::path cwd_, root_;
};

TEST_F(Drives, ADisketteDriveTakesItsFoldersInTurn) {
    EXPECT_EQ(host_dos_program_drive(), 'A');
    EXPECT_EQ(host_drive_folder('a'), in("one"));
    EXPECT_EQ(host_drive_swap('A'), 1);
    EXPECT_EQ(host_drive_folder('A'), in("two"));
    // The script's swap puts the next one in, in order with the input around it.
    ASSERT_TRUE(host_script_line("swap A:"));
    host_idle();
    EXPECT_EQ(host_drive_folder('A'), in("three"));
    EXPECT_EQ(host_drive_swap('A'), 0); // after the last, the first again
    EXPECT_EQ(host_drive_swap('C'), 0); // one folder: it stays
    EXPECT_EQ(host_drive_swap('Q'), -1);
    EXPECT_FALSE(host_script_line("swap 1"));
    EXPECT_FALSE(host_script_line("swap"));
}

TEST_F(Drives, DosNamesFindTheirFilesInAnyCase) {
    std::string host;
    ASSERT_TRUE(host_dos_path("C:\\SUB\\WORLD.GLO", &host));
    EXPECT_EQ(host, in("c") + "/Sub/world.glo");
    ASSERT_TRUE(host_dos_path("c:\\sub\\NEW.TXT", &host)); // a name not there yet, as typed
    EXPECT_EQ(host, in("c") + "/Sub/NEW.TXT");
    EXPECT_TRUE(host_dos_is_directory("C:\\Sub"));
    EXPECT_TRUE(host_dos_is_directory("C:\\"));
    EXPECT_FALSE(host_dos_path("Q:\\X", &host)); // no such drive
}

TEST_F(Drives, NamesThatLeaveTheDriveAreRefused) {
    fs::create_directory_symlink(root_ / "outside", root_ / "c" / "Out");
    std::string host;
    for (const char* name : {"C:\\..\\outside\\secret", "C:\\Sub\\..\\..\\outside",
                             "C:\\Out\\secret", "C:\\Out", "C:/etc", "C:\\Sub/../../x"}) {
        EXPECT_FALSE(host_dos_path(name, &host)) << name;
        EXPECT_FALSE(host_dos_mkdir(std::string(name) + "\\NEW")) << name;
    }
    EXPECT_FALSE(fs::exists(root_ / "outside" / "NEW"));
    EXPECT_FALSE(host_dos_chdir("C:\\Out"));
}

TEST_F(Drives, CurrentDriveAndDirectory) {
    ASSERT_TRUE(host_dos_set_drive('C'));
    EXPECT_EQ(host_dos_current_drive(), 'C');
    EXPECT_EQ(fs::current_path(), in("c"));
    ASSERT_TRUE(host_dos_mkdir("C:\\BELVUDEM"));
    EXPECT_FALSE(host_dos_mkdir("C:\\BELVUDEM")); // there already
    ASSERT_TRUE(host_dos_chdir("C:\\belvudem"));
    EXPECT_EQ(fs::current_path(), in("c") + "/BELVUDEM");
    EXPECT_FALSE(host_dos_chdir("C:\\NONE"));
    EXPECT_FALSE(host_dos_set_drive('Q'));
    // A new diskette in the current drive: back at its root.
    ASSERT_TRUE(host_dos_set_drive('A'));
    host_drive_swap('A');
    EXPECT_EQ(fs::current_path(), in("two"));
    // A script's shot by a bare name still goes to the folder the program started in.
    ASSERT_TRUE(host_script_line("shot drives-shot.png"));
    host_idle();
    EXPECT_TRUE(fs::exists(cwd_ / "drives-shot.png"));
    EXPECT_FALSE(fs::exists(root_ / "two" / "drives-shot.png"));
    fs::remove(cwd_ / "drives-shot.png");
}

TEST_F(Drives, TheDirectorySearchListsNormalFilesByName) {
    std::ofstream(root_ / "one" / "B.GEC") << "bbb";
    std::ofstream(root_ / "one" / "A.DAT") << "aaaa";
    fs::create_directories(root_ / "one" / "FOLDER");
    std::vector<HostDirEntry> entries;
    ASSERT_TRUE(host_dos_find_files("A:\\", &entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "A.DAT");
    EXPECT_EQ(entries[0].size, 4u);
    EXPECT_EQ(entries[1].name, "B.GEC");
    EXPECT_EQ(entries[2].name, "DISKNO1");
    EXPECT_NE(entries[0].date, 0); // a DOS date word from the file's time
    EXPECT_FALSE(host_dos_find_files("Q:\\", &entries));
    fs::remove_all(root_ / "one");
    EXPECT_FALSE(host_dos_find_files("A:\\", &entries)); // gone: a disk error
}

TEST_F(Drives, FreeSpaceOfTheDrivesFolder) {
    uint64_t bytes = 0;
    EXPECT_TRUE(host_drive_free_bytes('C', &bytes));
    EXPECT_GT(bytes, 0u);
    host_drive_set_free_for_tests('C', 1234);
    EXPECT_TRUE(host_drive_free_bytes('C', &bytes));
    EXPECT_EQ(bytes, 1234u);
    EXPECT_FALSE(host_drive_free_bytes('Q', &bytes));
}

} // namespace
