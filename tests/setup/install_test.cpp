// The installer against diskette folders made by the test: the checks of the target, the
// WRONG and BAD diskettes, cancelling, a whole installation over several diskettes and the
// batch file, and targets that would lead out of their drive.
#include "core/core.h"
#include "gecpack/gec_pack.h"
#include "host/host.h"
#include "host/run.h"
#include "setup/install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

std::vector<std::string> g_messages;
std::vector<bool> g_message_errors;
int g_help_reopened = 0;

void record_message(const char* text, bool error) {
    g_messages.push_back(text);
    g_message_errors.push_back(error);
}

void write_bytes(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

Bytes read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes pattern(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i % 7 == 0 ? seed + i : i % 5);
    return b;
}

class Installer : public ::testing::Test {
  protected:
    void SetUp() override {
        cwd_ = fs::current_path();
        root_ = fs::path(BELVU_BINARY_DIR) / "tests" / "install" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root_);
        for (const char* d : {"disk1", "disk2", "disk3", "c"}) fs::create_directories(root_ / d);
        error_log_init(g_error_log);
        g_messages.clear();
        g_message_errors.clear();
        g_help_reopened = 0;
        InstallHooks hooks;
        hooks.message = record_message;
        hooks.help_reopen = [] { ++g_help_reopened; };
        install_set_hooks(hooks);
    }
    void TearDown() override {
        host_close();
        fs::current_path(cwd_);
        fs::remove_all(root_);
        error_log_init(g_error_log);
        install_set_hooks({});
    }

    // Brings the host up with A: holding the diskette folders and C: the empty hard disk.
    void start(char from, const std::vector<std::string>& disks = {"disk1", "disk2", "disk3"},
               int16_t disk_count = 2) {
        HostConfig cfg;
        cfg.headless = true;
        std::string a = "A=";
        for (size_t i = 0; i < disks.size(); ++i) a += (i ? "," : "") + (root_ / disks[i]).string();
        cfg.drives = {a, "C=" + (root_ / "c").string()};
        cfg.from_drive = from;
        host_open_headless(cfg);
        install_start();
        g_install.disk_count = disk_count;
        g_install.needed_k = 10;
        install_menu_open();
    }
    // A diskette: its marker and some files, one of them packed.
    void make_disk(const char* disk, int number) {
        const fs::path d = root_ / disk;
        write_bytes(d / ("DISKNO" + std::to_string(number)), {'x'});
        write_bytes(d / ("PLAIN" + std::to_string(number) + ".DAT"), pattern(70000, 3));
        Bytes gec;
        std::string why;
        ASSERT_TRUE(gec_pack(pattern(130000, static_cast<uint8_t>(number)), "GEO", &gec, &why));
        write_bytes(d / ("WORLD" + std::to_string(number) + ".GEC"), gec);
    }
    void accept(const std::string& target, int16_t overwrite = 0) {
        std::snprintf(g_install.target_path, sizeof g_install.target_path, "%s", target.c_str());
        g_install.overwrite = overwrite;
        install_menu_accept();
    }
    const std::string& last() const {
        static const std::string none;
        return g_messages.empty() ? none : g_messages.back();
    }
    fs::path c() const { return root_ / "c"; }

    fs::path cwd_, root_;
};

TEST_F(Installer, StartedFromTheHardDiskItRefusesAndAcceptDoesNothing) {
    make_disk("disk1", 1);
    start('C');
    EXPECT_EQ(last(), "Belvu can only be installed from diskettes.");
    EXPECT_EQ(std::string(g_install.target_path), "C:\\BELVUDEM");
    const size_t shown = g_messages.size();
    accept("C:\\BELVUDEM", 1);
    EXPECT_EQ(g_messages.size(), shown);
    EXPECT_EQ(g_install.next_disk, 0);
    EXPECT_TRUE(fs::is_empty(c()));
}

TEST_F(Installer, FromTheDisketteDriveTheMenuSaysWhichDrive) {
    start('A');
    EXPECT_EQ(last(), "Belvu will be installed from diskette drive A:");
    EXPECT_EQ(host_dos_current_drive(), 'A');
}

TEST_F(Installer, TargetsThatAreRefused) {
    start('A');
    struct Case {
        const char* target;
        const char* message;
    };
    const Case cases[] = {
        {"C:", "Invalid target disk name."},
        {"CBELVU", "Invalid target disk name."},
        {"A:\\BELVU", "Invalid target disk name."},
        {"1:\\BELVU", "Invalid target disk name."},
        // Names that would leave the drive's folder.
        {"C:\\..\\OUTSIDE", "Invalid target disk name."},
        {"C:\\A\\..\\..\\OUTSIDE", "Invalid target disk name."},
        {"C:\\/tmp", "Invalid target disk name."},
    };
    for (const Case& k : cases) {
        g_messages.clear();
        accept(k.target, 1);
        EXPECT_EQ(last(), k.message) << k.target;
        EXPECT_TRUE(g_message_errors.back()) << k.target;
        EXPECT_EQ(g_install.next_disk, 0) << k.target;
    }
    EXPECT_TRUE(fs::is_empty(c()));
    EXPECT_FALSE(fs::exists(root_ / "OUTSIDE"));
}

TEST_F(Installer, ALinkLeadingOutOfTheDriveIsRefused) {
    fs::create_directories(root_ / "elsewhere");
    fs::create_directory_symlink(root_ / "elsewhere", c() / "LINK");
    start('A');
    accept("C:\\LINK\\BELVU", 1);
    EXPECT_EQ(last(), "Invalid target disk name.");
    EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));
}

TEST_F(Installer, LittleFreeSpaceWithoutOverwriteIsRefused) {
    start('A');
    host_drive_set_free_for_tests('C', 10 * 1024); // exactly what is needed: too little
    accept("C:\\BELVUDEM", 0);
    EXPECT_EQ(last(), "Only 10 K bytes available : Belvu needs 10 K");
    EXPECT_TRUE(g_message_errors.back());
    EXPECT_FALSE(fs::exists(c() / "BELVUDEM"));
    // With overwrite the space is not asked.
    accept("C:\\BELVUDEM", 1);
    EXPECT_EQ(last(), "C:\\BELVUDEM has been created.Hit any key to start, or ESC to quit.");
    EXPECT_TRUE(fs::is_directory(c() / "BELVUDEM"));
    EXPECT_EQ(g_install.next_disk, 1);
}

TEST_F(Installer, AnExistingTargetWithoutOverwriteIsLeftAlone) {
    make_disk("disk1", 1);
    fs::create_directories(c() / "BELVUDEM");
    start('A');
    accept("C:\\BELVUDEM", 0);
    EXPECT_EQ(last(), "C:\\BELVUDEM already exists. Will not write over it.");
    EXPECT_EQ(g_install.next_disk, 0);
    EXPECT_EQ(install_key('a'), 0); // no diskette is waited for
    EXPECT_TRUE(fs::is_empty(c() / "BELVUDEM"));
    accept("C:\\BELVUDEM", 1);
    EXPECT_EQ(last(), "C:\\BELVUDEM already exists. Hit any key to start, or ESC to quit.");
    EXPECT_EQ(g_install.next_disk, 1);
}

TEST_F(Installer, AWholeInstallationOverTwoDiskettes) {
    make_disk("disk1", 1);
    make_disk("disk2", 2);
    write_bytes(root_ / "disk1" / "INSTALL.EXE", {1, 2, 3});
    write_bytes(root_ / "disk1" / "setup.hlp", {4, 5, 6});
    start('A', {"disk1", "disk2"});
    accept("C:\\BELVUDEM");
    ASSERT_EQ(g_install.next_disk, 1);

    EXPECT_EQ(install_key(13), 2);
    EXPECT_EQ(last(), "Please insert disk 2 and hit any key. (ESC to Quit)");
    EXPECT_EQ(g_help_reopened, 1);
    // Disk 1 is still in the drive: it is asked for again.
    EXPECT_EQ(install_key(13), 2);
    EXPECT_EQ(last(), "WRONG diskette : Please insert disk 2 and hit any key. (ESC to Quit)");
    EXPECT_TRUE(g_message_errors.back());
    host_drive_swap('A');
    EXPECT_EQ(install_key(13), 0);
    EXPECT_EQ(last(), "All files have been copied.");
    EXPECT_EQ(g_install.installed, 1);
    EXPECT_TRUE(error_ok());

    const fs::path t = c() / "BELVUDEM";
    EXPECT_EQ(read_bytes(t / "PLAIN1.DAT"), pattern(70000, 3));
    EXPECT_EQ(read_bytes(t / "PLAIN2.DAT"), pattern(70000, 3));
    EXPECT_EQ(read_bytes(t / "WORLD1.GEO"), pattern(130000, 1));
    EXPECT_EQ(read_bytes(t / "WORLD2.GEO"), pattern(130000, 2));
    EXPECT_EQ(read_bytes(t / "setup.hlp"), (Bytes{4, 5, 6}));
    EXPECT_FALSE(fs::exists(t / "INSTALL.EXE"));
    EXPECT_FALSE(fs::exists(t / "DISKNO1"));
    EXPECT_FALSE(fs::exists(t / "WORLD1.GEC"));
    // The batch file sits beside the directory, under DOS's short name.
    const Bytes bat = read_bytes(c() / "BELVUDEM.BAT");
    EXPECT_EQ(std::string(bat.begin(), bat.end()), "cd C:\\BELVUDEM\r\nbelvu\r\n");
    // The messages of one diskette, in order.
    bool copied = false, expanded = false;
    for (const std::string& m : g_messages) {
        copied = copied || m == "Copied A:\\PLAIN1.DAT to C:\\BELVUDEM\\PLAIN1.DAT (70000 bytes)";
        expanded =
            expanded || m.rfind("Expanded A:\\WORLD1.GEC to C:\\BELVUDEM\\WORLD1.GEO (", 0) == 0;
    }
    EXPECT_TRUE(copied);
    EXPECT_TRUE(expanded);
    // Done: the menu says so and accept does nothing more.
    install_menu_open();
    EXPECT_EQ(last(), "Belvu has already been installed.");
}

TEST_F(Installer, TheWrongDisketteFirst) {
    make_disk("disk2", 2);
    start('A', {"disk2"});
    accept("C:\\BELVUDEM");
    EXPECT_EQ(install_key('x'), 1);
    EXPECT_EQ(last(), "WRONG diskette : Please insert disk 1 and hit any key. (ESC to Quit)");
    EXPECT_EQ(g_install.outcome, INSTALL_WRONG_DISKETTE);
    EXPECT_TRUE(fs::is_empty(c() / "BELVUDEM"));
}

TEST_F(Installer, MarkersAreReadWhole) {
    // DISKNO12 is not disk 1's marker.
    write_bytes(root_ / "disk1" / "DISKNO12", {'x'});
    start('A', {"disk1"});
    accept("C:\\BELVUDEM");
    install_key('x');
    EXPECT_EQ(g_install.outcome, INSTALL_WRONG_DISKETTE);
    write_bytes(root_ / "disk1" / "diskno1", {'x'});
    install_key('x');
    EXPECT_EQ(g_install.outcome, INSTALL_OK);
}

TEST_F(Installer, ADisketteThatCannotBeReadIsBad) {
    make_disk("disk1", 1);
    start('A', {"disk1", "disk2"});
    accept("C:\\BELVUDEM");
    fs::remove_all(root_ / "disk1"); // the folder is gone: the drive cannot be read
    EXPECT_EQ(install_key('x'), 1);
    EXPECT_EQ(last(), "BAD diskette : Please insert disk 1 and hit any key. (ESC to Quit)");
}

TEST_F(Installer, EscapeCancels) {
    make_disk("disk1", 1);
    start('A');
    accept("C:\\BELVUDEM");
    EXPECT_EQ(install_key(27), 1);
    EXPECT_EQ(last(), "Canceling installation.");
    EXPECT_EQ(g_install.next_disk, 0);
    EXPECT_EQ(install_key('x'), 0);
    EXPECT_TRUE(fs::is_empty(c() / "BELVUDEM"));

    // An ESC waiting while a diskette is copied ends the copy after its first piece.
    install_menu_open();
    accept("C:\\BELVUDEM", 1);
    ASSERT_TRUE(host_script_line("key Escape"));
    host_idle();
    EXPECT_EQ(install_key('x'), 0);
    EXPECT_EQ(g_install.outcome, INSTALL_CANCELLED);
    EXPECT_EQ(last(), "Canceling installation.");
    EXPECT_EQ(g_install.installed, 0);
}

TEST_F(Installer, AnotherMenuStopsTheWait) {
    start('A');
    accept("C:\\BELVUDEM");
    ASSERT_EQ(g_install.next_disk, 1);
    install_stop_waiting();
    EXPECT_EQ(install_key('x'), 0);
}

TEST_F(Installer, ADamagedPackedFileStopsWithItsError) {
    write_bytes(root_ / "disk1" / "DISKNO1", {'x'});
    Bytes gec;
    std::string why;
    ASSERT_TRUE(gec_pack(pattern(1000, 1), "GEO", &gec, &why));
    gec[12] ^= 1; // a payload byte: the block's sum no longer holds
    write_bytes(root_ / "disk1" / "BROKEN.GEC", gec);
    start('A', {"disk1"}, 1);
    accept("C:\\BELVUDEM");
    install_key('x');
    EXPECT_FALSE(error_ok());
    ASSERT_GE(g_error_log.count, 1);
    EXPECT_EQ(g_error_log.records[0].site, 381);
    EXPECT_EQ(g_install.installed, 0);
    EXPECT_FALSE(fs::exists(c() / "BELVUDEM.BAT"));
}

TEST_F(Installer, TheBatchFileFollowsTheTarget) {
    start('A');
    struct Case {
        const char* target;
        const char* file;
    };
    const Case cases[] = {{"C:\\BV", "BVBELVU.BAT"}, {"C:\\LONGERNAME", "LONGERNA.BAT"}};
    for (const Case& k : cases) {
        write_batch_file(k.target);
        const Bytes bat = read_bytes(c() / k.file);
        EXPECT_EQ(std::string(bat.begin(), bat.end()),
                  std::string("cd ") + k.target + "\r\nbelvu\r\n");
    }
    EXPECT_TRUE(error_ok());
    write_batch_file("Q:\\NODRIVE");
    ASSERT_EQ(g_error_log.count, 1);
    EXPECT_EQ(g_error_log.records[0].site, 413);
}

TEST_F(Installer, FreeDiskBytes) {
    start('A');
    EXPECT_GT(free_disk_bytes('C'), 0);
    EXPECT_EQ(free_disk_bytes('Q'), 0);
    host_drive_set_free_for_tests('C', 999 * 1024);
    EXPECT_EQ(free_disk_bytes('C'), 999 * 1024);
}

} // namespace

namespace {

TEST_F(Installer, ADisketteNameThatWouldLeaveTheTargetIsNotWritten) {
    // On the host a backslash may sit inside one file name; as a DOS name it climbs out.
    write_bytes(root_ / "disk1" / "DISKNO1", {'x'});
    write_bytes(root_ / "disk1" / "..\\..\\OUT.TXT", {1, 2});
    start('A', {"disk1"}, 1);
    accept("C:\\BELVUDEM");
    install_key('x');
    EXPECT_FALSE(error_ok());
    ASSERT_EQ(g_error_log.count, 1);
    EXPECT_EQ(g_error_log.records[0].site, 301); // not even read: no DOS name reaches it
    EXPECT_FALSE(fs::exists(c() / "OUT.TXT"));
    EXPECT_FALSE(fs::exists(root_ / "OUT.TXT"));
    EXPECT_EQ(g_install.installed, 0);
}

} // namespace

namespace {

TEST_F(Installer, AFileSpreadOverDiskettesIsJoinedAndAPieceCopiedAgainIsNotAddedTwice) {
    // BIG.GEO packed, its blocks cut in two pieces, each a .gec file with the same header.
    const Bytes big = pattern(40000, 9);
    Bytes gec;
    std::string why;
    ASSERT_TRUE(gec_pack(big, "GEO", &gec, &why));
    const size_t cut = 8 + 256 * 20;
    ASSERT_LT(cut, gec.size());
    Bytes first(gec.begin(), gec.begin() + cut);
    Bytes second(gec.begin(), gec.begin() + 8);
    second.insert(second.end(), gec.begin() + cut, gec.end());
    write_bytes(root_ / "disk1" / "DISKNO1", {'x'});
    write_bytes(root_ / "disk1" / "BIG.GEC", first);
    write_bytes(root_ / "disk2" / "DISKNO2", {'x'});
    write_bytes(root_ / "disk2" / "BIG.GEC", second);
    start('A', {"disk1", "disk2"});
    accept("C:\\BELVUDEM");
    install_key('x');
    ASSERT_EQ(g_install.next_disk, 2);
    host_drive_swap('A');
    // Diskette 2 copied twice, as when it is asked for again after a disk error.
    copy_diskette(g_install.target_path, "A:\\", 2);
    install_key('x');
    EXPECT_EQ(last(), "All files have been copied.");
    EXPECT_EQ(read_bytes(c() / "BELVUDEM" / "BIG.GEO"), big);

    // Installed again over it: the first piece replaces what is there.
    g_install.installed = 0;
    host_drive_swap('A');
    accept("C:\\BELVUDEM", 1);
    install_key('x');
    host_drive_swap('A');
    install_key('x');
    EXPECT_EQ(read_bytes(c() / "BELVUDEM" / "BIG.GEO"), big);
}

} // namespace

namespace {

TEST_F(Installer, ADisketteTakenOutWhileItIsReadIsBadAndAskedForAgain) {
    make_disk("disk1", 1);
    start('A', {"disk1", "disk2"});
    accept("C:\\BELVUDEM");
    InstallHooks hooks;
    hooks.message = [](const char* text, bool error) {
        record_message(text, error);
        // Gone after its first file.
        static const fs::path disk = fs::path(BELVU_BINARY_DIR) / "tests" / "install" /
                                     "ADisketteTakenOutWhileItIsReadIsBadAndAskedForAgain" /
                                     "disk1";
        if (std::string(text).rfind("Copied", 0) == 0 ||
            std::string(text).rfind("Expanded", 0) == 0)
            fs::remove_all(disk);
    };
    install_set_hooks(hooks);
    EXPECT_EQ(install_key('x'), 1);
    EXPECT_EQ(last(), "BAD diskette : Please insert disk 1 and hit any key. (ESC to Quit)");
    EXPECT_TRUE(error_ok());
}

} // namespace
