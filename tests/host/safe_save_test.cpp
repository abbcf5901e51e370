// The safe save: links, folders and nodes in the way, failing writes and a full file system.
#include "host/safe_save.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SafeSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() /
               ("belvu-safesave-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        safe_save_set_write_for_tests(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Every name in the folder, so a temporary left behind shows.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir_;
};

TEST_F(SafeSaveTest, WritesANewFileAndReplacesAnOldOneLeavingNoTemporary) {
    std::string why;
    ASSERT_TRUE(safe_save(at("view.stt"), std::string("first"), &why)) << why;
    EXPECT_EQ(read(at("view.stt")), "first");
    ASSERT_TRUE(safe_save(at("view.stt"), std::string("second, longer"), &why)) << why;
    EXPECT_EQ(read(at("view.stt")), "second, longer");
    ASSERT_TRUE(safe_save(at("empty"), std::string(), &why)) << why;
    EXPECT_EQ(fs::file_size(at("empty")), 0u);
    EXPECT_EQ(names(), (std::vector<std::string>{"empty", "view.stt"}));
}

TEST_F(SafeSaveTest, APathWithoutAFolderSavesInTheCurrentOne) {
    const fs::path old = fs::current_path();
    fs::current_path(dir_);
    std::string why;
    const bool ok = safe_save("plain.dat", std::string("here"), &why);
    fs::current_path(old);
    ASSERT_TRUE(ok) << why;
    EXPECT_EQ(read(at("plain.dat")), "here");
}

// A link planted where the old code put its temporary must not be followed.
TEST_F(SafeSaveTest, ALinkAtTheOldTemporaryNameIsNeverFollowed) {
    put(at("world.glo"), "the world file, whole");
    put(at("last.stt"), "old view");
    fs::create_symlink(at("world.glo"), at("last.stt.tmp"));
    fs::create_symlink(at("world.glo"), at(".last.stt.tmp"));
    std::string why;
    ASSERT_TRUE(safe_save(at("last.stt"), std::string("new view"), &why)) << why;
    EXPECT_EQ(read(at("world.glo")), "the world file, whole");
    EXPECT_EQ(read(at("last.stt")), "new view");
    EXPECT_TRUE(fs::is_symlink(at("last.stt.tmp")));
    EXPECT_EQ(names(),
              (std::vector<std::string>{".last.stt.tmp", "last.stt", "last.stt.tmp", "world.glo"}));
}

// What stands in the target's place and is not a regular file stays as it is.
TEST_F(SafeSaveTest, RefusesToReplaceAnythingButARegularFile) {
    put(at("victim"), "keep me");
    fs::create_directory(at("a-folder"));
    put(at("a-folder/inside"), "x");
    ASSERT_EQ(::mkfifo(at("a-fifo").c_str(), 0600), 0);
    fs::create_symlink(at("victim"), at("a-link"));
    struct Case {
        std::string target;
        fs::file_type type;
    };
    const Case cases[] = {
        {at("a-folder"), fs::file_type::directory},
        {at("a-fifo"), fs::file_type::fifo},
        {at("a-link"), fs::file_type::symlink},
        {"/dev/null", fs::file_type::character},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        std::string why;
        EXPECT_FALSE(safe_save(c.target, std::string("data"), &why));
        EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
        EXPECT_EQ(fs::symlink_status(c.target).type(), c.type);
    }
    EXPECT_EQ(read(at("victim")), "keep me");
    EXPECT_EQ(read(at("a-folder/inside")), "x");
    EXPECT_EQ(names(), (std::vector<std::string>{"a-fifo", "a-folder", "a-link", "victim"}));
}

// Run as root, a device node made for the test: the old code renamed its temporary over it.
TEST_F(SafeSaveTest, ADeviceNodeTargetIsLeftAlone) {
    if (::mknod(at("full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    std::string why;
    EXPECT_FALSE(safe_save(at("full"), std::string("data"), &why));
    EXPECT_EQ(fs::symlink_status(at("full")).type(), fs::file_type::character);
    EXPECT_EQ(names(), (std::vector<std::string>{"full"}));
}

TEST_F(SafeSaveTest, AMissingFolderOrANameOfNoFileFailsWithAReason) {
    for (const std::string& target : {at("no-such/file"), at("") + "/", std::string("")}) {
        SCOPED_TRACE(target);
        std::string why;
        EXPECT_FALSE(safe_save(target, std::string("data"), &why));
        EXPECT_FALSE(why.empty());
    }
    EXPECT_TRUE(names().empty());
}

long g_budget; // bytes the fault-injecting write still takes
long g_calls;
long failing_write(int fd, const void* data, size_t size) {
    ++g_calls;
    if (g_budget <= 0) {
        errno = ENOSPC;
        return -1;
    }
    const size_t n = std::min<size_t>(size, static_cast<size_t>(g_budget));
    const long done = static_cast<long>(::write(fd, data, n));
    g_budget -= done;
    return done;
}
long zero_write(int, const void*, size_t) {
    return 0;
}

// A write that stops part way (a full disk) fails the save: old file whole, no temporary.
// The same holds for a save left unsynced (pictures).
TEST_F(SafeSaveTest, AFailingWriteKeepsTheOldFileAndLeavesNoTemporary) {
    put(at("start.rlx"), "the old picture");
    const std::string big(10000, 'p');
    for (const SafeSaveSync sync : {SafeSaveSync::Synced, SafeSaveSync::Unsynced})
        for (const long budget : {0L, 1L, 4096L, 9999L}) {
            SCOPED_TRACE(budget);
            g_budget = budget;
            g_calls = 0;
            safe_save_set_write_for_tests(failing_write);
            std::string why;
            EXPECT_FALSE(safe_save(at("start.rlx"), big, &why, SafeSaveMode::Replace, sync));
            EXPECT_NE(why.find(std::strerror(ENOSPC)), std::string::npos) << why;
            EXPECT_GE(g_calls, budget > 0 ? 2 : 1); // a short write is carried on, then fails
            EXPECT_EQ(read(at("start.rlx")), "the old picture");
            EXPECT_EQ(names(), (std::vector<std::string>{"start.rlx"}));
        }
    safe_save_set_write_for_tests(zero_write);
    std::string why;
    EXPECT_FALSE(safe_save(at("start.rlx"), big, &why));
    EXPECT_EQ(read(at("start.rlx")), "the old picture");
    EXPECT_EQ(names(), (std::vector<std::string>{"start.rlx"}));
    // With room again, an unsynced save replaces the file whole.
    safe_save_set_write_for_tests(nullptr);
    EXPECT_TRUE(
        safe_save(at("start.rlx"), big, &why, SafeSaveMode::Replace, SafeSaveSync::Unsynced))
        << why;
    EXPECT_EQ(read(at("start.rlx")), big);
    EXPECT_EQ(names(), (std::vector<std::string>{"start.rlx"}));
}

TEST_F(SafeSaveTest, NewOnlyNeverReplaces) {
    std::string why;
    ASSERT_TRUE(safe_save(at("snap0001.pcx"), std::string("one"), &why, SafeSaveMode::NewOnly))
        << why;
    EXPECT_FALSE(safe_save(at("snap0001.pcx"), std::string("two"), &why, SafeSaveMode::NewOnly));
    EXPECT_NE(why.find("already exists"), std::string::npos) << why;
    fs::create_symlink(at("nowhere"), at("snap0002.pcx"));
    EXPECT_FALSE(safe_save(at("snap0002.pcx"), std::string("two"), &why, SafeSaveMode::NewOnly));
    EXPECT_EQ(read(at("snap0001.pcx")), "one");
    EXPECT_FALSE(fs::exists(at("nowhere")));
    EXPECT_EQ(names(), (std::vector<std::string>{"snap0001.pcx", "snap0002.pcx"}));
}

// A real full file system: a 64 KB tmpfs in a mount namespace of a child process. Skipped
// where the machine lets us make neither the namespace nor the mount.
TEST_F(SafeSaveTest, AFullSmallFileSystemKeepsTheOldFile) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int flags = ::geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
        if (::unshare(flags) != 0) ::_exit(77);
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        const std::string mnt = at("");
        if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) ::_exit(77);
        put(at("last.stt"), "old view");
        const std::string big(256 * 1024, 'v');
        std::string why;
        int code = 0;
        if (safe_save(at("last.stt"), big, &why)) code |= 1;
        if (why.find(std::strerror(ENOSPC)) == std::string::npos) code |= 2;
        if (read(at("last.stt")) != "old view") code |= 4;
        if (names() != std::vector<std::string>{"last.stt"}) code |= 8;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 saved, 2 no reason given, 4 old file changed, "
                                         "8 temporary left";
}

} // namespace
