// host_run end to end through a small probe program: the command line, the headless script
// with its Escape presses at the end, --dir, --text-log, shots that repeat byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Runs the probe program as a separate process through the shell and judges it by its exit code,
// its two output streams and the files it leaves. The fixture gives each test its own folder; a
// test writes test.script there, calls run, and inspects the Result. The exit code shows who ended
// the run: 7 and 1 can come from the probe itself, 2 means the command line was refused, and 3
// that the host gave up on a program that would not end.
struct Result {
    int exit_code;
    std::string out, err;
};

// A missing file reads as an empty string, so tests that depend on a file existing check that
// separately.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class RunTest : public ::testing::Test {
  protected:
    // The folder is named after the running test and emptied first, so files from an earlier run
    // cannot make a test pass.
    void SetUp() override {
        dir =
            fs::path(BELVU_BINARY_DIR) / "tests" / "host" /
            (std::string("run-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // The temporary stream is closed when the statement ends, so the script is complete before run
    // starts the probe.
    void script(const std::string& text) { std::ofstream(dir / "test.script") << text; }

    // args goes into the command unquoted, so the shell splits it into separate options. The
    // output files are overwritten by each call, and their text is copied into the Result. The
    // timeout stops a hung probe after 60 seconds, and -1 stands for a shell that did not exit
    // normally.
    Result run(const std::string& args) {
        const std::string cmd = "cd '" + dir.string() + "' && timeout 60 '" HOST_PROBE "' " + args +
                                " >out.txt 2>err.txt";
        const int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "out.txt"),
                slurp(dir / "err.txt")};
    }

    fs::path dir;
};

TEST_F(RunTest, ScriptKeysReachTheProgramAndEscapeEndsIt) {
    script("# keys then the end\nkey a\ntype d\nkey Ctrl+Left\n");
    const Result r = run("--headless --script test.script");
    EXPECT_EQ(r.exit_code, 7) << r.err; // the program's own exit code
    // The last key, 011B, is not in the script: it is the Escape that the host presses once the
    // script has run out.
    EXPECT_EQ(r.out, "mouse FFFF\nkey 1E61\nkey 2064\nkey 73E0\nkey 011B\nbye\n");
}

TEST_F(RunTest, StubbornProgramIsGivenUpWithAnError) {
    script("key s\n");
    const Result r = run("--headless --script test.script");
    EXPECT_EQ(r.exit_code, 65);
    EXPECT_NE(r.err.find("did not end"), std::string::npos) << r.err;
}

TEST_F(RunTest, ClickCountsAndNoMouse) {
    script("click 10 20\nkey c\n");
    Result r = run("--headless --script test.script");
    EXPECT_NE(r.out.find("left 1 1 at 10 20"), std::string::npos) << r.out;
    r = run("--headless --no-mouse --script test.script");
    EXPECT_NE(r.out.find("mouse 0000"), std::string::npos) << r.out;
    // Without a mouse the scripted click is still accepted, but neither the press nor the release
    // is counted.
    EXPECT_NE(r.out.find("left 0 0"), std::string::npos) << r.out;
}

TEST_F(RunTest, NoVgaIsReported) {
    script("");
    const Result r = run("--headless --no-vga --script test.script");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "no vga\n");
}

TEST_F(RunTest, ShotsAreWrittenInDirAndRepeatByteForByte) {
    fs::create_directories(dir / "run");
    // The first shot shows one box and the second shows two, so the pictures must differ.
    script("key d\nwait 0.5\nshot one.png\nkey d\nshot two.png\n");
    Result r = run("--headless --script test.script --dir run --clock 2001-02-03T04:05:06");
    ASSERT_EQ(r.exit_code, 7) << r.err;
    ASSERT_TRUE(fs::exists(dir / "run" / "one.png"));
    ASSERT_TRUE(fs::exists(dir / "run" / "two.png"));
    EXPECT_NE(slurp(dir / "run" / "one.png"), slurp(dir / "run" / "two.png"));
    // Kept in memory because the second run writes to the same file name.
    const std::string first = slurp(dir / "run" / "two.png");
    r = run("--headless --script test.script --dir run --clock 2001-02-03T04:05:06");
    EXPECT_EQ(slurp(dir / "run" / "two.png"), first);
}

TEST_F(RunTest, TextLogAppendsLines) {
    script("");
    // The two runs also cover both ways to give a value, after a space and after an equals sign.
    // The second must append to the first run's line, not replace it.
    run("--headless --script test.script --text-log texts.log");
    run("--headless --script test.script --text-log=texts.log");
    EXPECT_EQ(slurp(dir / "texts.log"), "8 72 15 probe ready\n8 72 15 probe ready\n");
}

TEST_F(RunTest, ScriptLeftOverWhenTheProgramEndsEarlyIsReported) {
    // Escape ends the probe at once, leaving two keys unread. The exit code stays the program's
    // own 7, and the leftover steps are only reported on the error stream.
    script("key Escape\nkey a\nkey b\n");
    const Result r = run("--headless --script test.script");
    EXPECT_EQ(r.exit_code, 7);
    EXPECT_NE(r.err.find("2 script steps not carried out"), std::string::npos) << r.err;
}

// The host's own failures have codes no count of error records reaches: 64 bad usage,
// 66 a needed file or folder missing (a folder given as a script is no script).
TEST_F(RunTest, BadCommandLinesAreRefusedClearly) {
    script("bogus line\n");
    fs::create_directories(dir / "a-folder");
    struct Case {
        const char* args;
        int exit_code;
        const char* message;
    } cases[] = {
        {"--frobnicate", 64, "unknown option \"--frobnicate\""},
        {"--scale 0", 64, "--scale takes a whole number from 1 to 8"},
        {"--scale 9", 64, "--scale takes a whole number from 1 to 8"},
        {"--heap 12", 64, "--heap takes kilobytes from 64 to 1048576"},
        {"--heap lots", 64, "--heap takes kilobytes"},
        {"--clock 2001-02-30T00:00", 64, "--clock takes a local time"},
        {"--clock", 64, "--clock needs a value"},
        {"--headless=yes", 64, "--headless takes no value"},
        {"--script test.script", 64, "--script works with --headless only"},
        {"--headless --script test.script", 64, "test.script line 1: unknown command \"bogus\""},
        {"--headless --drive Q", 64, "--drive takes X=DIR"},
        {"--headless --drive 1=/tmp", 64, "--drive takes X=DIR"},
        {"--headless --drive C=/nonexistent-belvu-dir", 64, "is not a folder"},
        {"--headless --script missing.script", 66, "cannot read the script missing.script"},
        {"--headless --script a-folder", 66, "cannot read the script a-folder"},
        {"--headless --dir /nonexistent-belvu-dir", 66, "cannot change to the folder"},
        {"--headless --text-log no-such-folder/t.log", 66, "cannot open the text log"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.args << ": the program must not start";
    }
}

// An installed program finds its data beside its own folder or in $XDG_DATA_DIRS, runs
// there and keeps the user's files in $XDG_DATA_HOME/belvu; --dir keeps one folder for all.
TEST_F(RunTest, DataFolderIsFoundAndUserFilesKeptApart) {
    const fs::path prefix = dir / "prefix", xdg = dir / "xdg", home = dir / "home";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "belvu");
    fs::create_directories(xdg / "belvu");
    fs::create_directories(home);
    fs::copy_file(HOST_PROBE, prefix / "bin" / "host-probe");
    std::ofstream(xdg / "belvu" / "probe.dat") << "x";
    const std::string probe = (prefix / "bin" / "host-probe").string();
    script("key w\n");
    auto run_probe = [&](const std::string& env, const std::string& args) {
        const std::string cmd = "cd '" + dir.string() + "' && env -u XDG_DATA_HOME " + env +
                                " HOST_PROBE_DATA_FILE=probe.dat HOME='" + home.string() +
                                "' timeout 60 '" + probe + "' --headless --script test.script " +
                                args + " >out.txt 2>err.txt";
        const int status = std::system(cmd.c_str());
        return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "out.txt"),
                      slurp(dir / "err.txt")};
    };
    const std::string xdg_dirs =
        "XDG_DATA_DIRS='relative:" + (dir / "none").string() + ":" + xdg.string() + "'";

    // Found in the third entry of $XDG_DATA_DIRS (a relative entry does not count); the
    // user's folder is made under ~/.local/share.
    Result r = run_probe(xdg_dirs, "");
    ASSERT_EQ(r.exit_code, 7) << r.err;
    EXPECT_NE(r.out.find("in " + (xdg / "belvu").string() + "\n"), std::string::npos) << r.out;
    const fs::path home_user = home / ".local" / "share" / "belvu";
    EXPECT_NE(r.out.find("user " + home_user.string() + "\n"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_directory(home_user));

    // Beside the program comes first; $XDG_DATA_HOME names the user's folder.
    std::ofstream(prefix / "share" / "belvu" / "probe.dat") << "x";
    r = run_probe(xdg_dirs + " XDG_DATA_HOME='" + (dir / "mine").string() + "'", "");
    ASSERT_EQ(r.exit_code, 7) << r.err;
    EXPECT_NE(r.out.find("in " + (prefix / "share" / "belvu").string() + "\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("user " + (dir / "mine" / "belvu").string() + "\n"), std::string::npos)
        << r.out;

    // A user's folder that cannot be made (a file stands in its way) is said on stderr; the
    // program still runs, with its saves aimed there (so they fail) and not at the data.
    std::ofstream(dir / "blocker") << "x";
    const fs::path blocked = dir / "blocker" / "sub";
    r = run_probe(xdg_dirs + " XDG_DATA_HOME='" + blocked.string() + "'", "");
    ASSERT_EQ(r.exit_code, 7) << r.err;
    EXPECT_NE(r.out.find("user " + (blocked / "belvu").string() + "\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.err.rfind("host-probe: cannot make the folder for your own files " +
                              (blocked / "belvu").string() + ": ",
                          0),
              0u)
        << r.err;

    // --dir: that folder, and no folder of the user's own.
    r = run_probe(xdg_dirs, "--dir '" + xdg.string() + "'");
    ASSERT_EQ(r.exit_code, 7) << r.err;
    EXPECT_NE(r.out.find("in " + xdg.string() + "\nuser \n"), std::string::npos) << r.out;

    // Nowhere: one line naming the file and every folder tried, exit 66, nothing run.
    fs::remove(prefix / "share" / "belvu" / "probe.dat");
    r = run_probe("XDG_DATA_DIRS='" + (dir / "none").string() + "'", "");
    EXPECT_EQ(r.exit_code, 66);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "host-probe: cannot find its data: no probe.dat in " +
                         (prefix / "share" / "belvu").string() + " or " +
                         (dir / "none" / "belvu").string() + " (name the folder with --dir DIR)\n");
    // With $XDG_DATA_DIRS unset, the standard system folders are the ones tried.
    r = run_probe("-u XDG_DATA_DIRS", "");
    EXPECT_EQ(r.exit_code, 66);
    EXPECT_NE(r.err.find(", /usr/local/share/belvu or /usr/share/belvu ("), std::string::npos)
        << r.err;
}

TEST_F(RunTest, HelpVersionAndNoDisplay) {
    Result r = run("--help");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
    EXPECT_NE(r.out.find("--drive X=DIR"), std::string::npos);
    for (const char* code : {"64", "65", "66", "69"})
        EXPECT_NE(r.out.find(code), std::string::npos) << "exit code " << code << " explained";
    r = run("--version");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "host-probe 0.1\n");
    r = run(""); // the window front end, with no display to open
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        EXPECT_EQ(r.exit_code, 69);
        EXPECT_NE(r.err.find("no display: use --headless"), std::string::npos) << r.err;
    }
}

} // namespace
