// belvu --render end to end: the program's own globe of the view, pixel for pixel; the same
// bytes from run to run; numbered series; bad options and a failed write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "belvu_run.h"
#include "host/png.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    bool read(const std::string& path) { return host_png_read_rgb(path, &rgb, &w, &h); }
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// belvu with the given options only (no --headless, no script), run in dir.
BelvuRun render(const std::string& dir, const std::string& options) {
    const std::string program = std::string(BELVU_BINARY_DIR) + "/bin/belvu";
    const std::string command = "cd '" + dir + "' && '" + program + "' " + options +
                                " > out.txt 2> err.txt; echo $? > rc.txt";
    BelvuRun run;
    if (std::system(command.c_str()) != 0) return run;
    run.exit_code = std::atoi(read_text(fs::path(dir) / "rc.txt").c_str());
    run.out = read_text(fs::path(dir) / "out.txt");
    run.err = read_text(fs::path(dir) / "err.txt");
    return run;
}

// The globe's rows on the screen; the menu bar is above, the bottom panel below.
constexpr int GLOBE_TOP = 63, GLOBE_BOTTOM = 445;
// The arrow and information icons sit over the globe's lower corners in the program.
bool under_an_icon(int x, int y) {
    return y >= 398 && (x < 48 || x >= 528);
}

TEST(AppRender, TheGlobeIsTheProgramsOwnPixelForPixel) {
    const std::string dir = shipped_folder("render-same-as-program");
    if (dir.empty()) GTEST_SKIP() << "the map data has not been built";
    const BelvuRun program =
        run_belvu(dir, {"wait 21", "shot program.png"}, "", "1994-06-21T12:00");
    ASSERT_EQ(program.exit_code, 0) << program.out << program.err;
    const BelvuRun r = render(dir, "--render mine.png --clock 1994-06-21T12:00");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "") << "no sign-off, no records";
    Picture a, b;
    ASSERT_TRUE(a.read(dir + "/program.png"));
    ASSERT_TRUE(b.read(dir + "/mine.png"));
    ASSERT_EQ(b.w, 640);
    ASSERT_EQ(b.h, 480);
    int differ = 0, lit = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t* p = b.at(x, y);
            const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
            if (y < GLOBE_TOP || y > GLOBE_BOTTOM) {
                EXPECT_TRUE(black) << "no menus: (" << x << ", " << y << ")";
                continue;
            }
            lit += !black;
            if (!under_an_icon(x, y) && std::memcmp(p, a.at(x, y), 3) != 0) ++differ;
        }
    EXPECT_EQ(differ, 0) << "pixels of the globe that differ from the program's";
    EXPECT_GT(lit, 100000) << "a globe was drawn";

    // The same view and moment give the same bytes every time.
    const BelvuRun again = render(dir, "--render again.png --clock 1994-06-21T12:00");
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(file_bytes(dir + "/again.png"), file_bytes(dir + "/mine.png"));
}

TEST(AppRender, EyeStyleAndMomentShapeThePicture) {
    const std::string dir = shipped_folder("render-options");
    if (dir.empty()) GTEST_SKIP() << "the map data has not been built";
    const std::string view = "--eye 50,10,3000 --utc 1994-06-21T11:20";
    ASSERT_EQ(render(dir, "--render plain.png " + view).exit_code, 0);
    for (const char* extra :
         {"--style physical", "--split all", "--no-grid", "--eye 50,10,5000 --utc 1994-06-21T11:20",
          "--eye 50,10,3000 --utc 1994-06-21T23:20"}) {
        const BelvuRun r = render(dir, std::string("--render other.png ") + view + " " + extra);
        ASSERT_EQ(r.exit_code, 0) << extra << "\n" << r.err;
        EXPECT_NE(file_bytes(dir + "/other.png"), file_bytes(dir + "/plain.png")) << extra;
    }
    // Defaults spelt out change nothing.
    ASSERT_EQ(render(dir, "--render same.png " + view + " --style political --split none --grid")
                  .exit_code,
              0);
    EXPECT_EQ(file_bytes(dir + "/same.png"), file_bytes(dir + "/plain.png"));
}

TEST(AppRender, ASeriesNumbersItsPicturesAndStepsTheClock) {
    const std::string dir = shipped_folder("render-series");
    if (dir.empty()) GTEST_SKIP() << "the map data has not been built";
    const BelvuRun r = render(
        dir, "--render 'lapse-%03d.png' --utc 1994-06-21T06:00 --frames 3 --step-minutes 180");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    for (const char* f : {"lapse-000.png", "lapse-001.png", "lapse-002.png"})
        EXPECT_TRUE(fs::exists(fs::path(dir) / f)) << f;
    EXPECT_FALSE(fs::exists(fs::path(dir) / "lapse-003.png"));
    EXPECT_NE(file_bytes(dir + "/lapse-000.png"), file_bytes(dir + "/lapse-001.png"));
    // Picture 2 is the moment six hours on.
    ASSERT_EQ(render(dir, "--render single.png --utc 1994-06-21T12:00").exit_code, 0);
    EXPECT_EQ(file_bytes(dir + "/lapse-002.png"), file_bytes(dir + "/single.png"));
}

TEST(AppRender, BadOptionsAndAFailedWriteAreReported) {
    const std::string dir = run_folder("render-bad");
    struct Case {
        const char* options;
        const char* message;
    } cases[] = {
        {"--render a.png --eye 95,0,1000", "--eye takes LAT,LON,ALTKM"},
        {"--render a.png --eye 10,20", "--eye takes LAT,LON,ALTKM"},
        {"--render a.png --eye 10,20,100", "--eye takes LAT,LON,ALTKM"},
        {"--render a.png --utc 1994-02-30T00:00", "--utc takes a UTC time"},
        {"--render a.png --style fancy", "--style takes physical, political or polit-plus"},
        {"--render a.png --split some", "--split takes none, one or all"},
        {"--render a.png --frames 2", "--frames needs a %d"},
        {"--render a%d.png --frames 0", "--frames takes a whole number"},
        {"--render a.png --step-minutes 5", "--step-minutes goes with --frames"},
        {"--render 'a%s.png'", "at most one number"},
        {"--render 'a%d%d.png' --frames 2 --step-minutes 1", "at most one number"},
        {"--render a.png --headless", "--headless does not go with --render"},
        {"--render", "--render needs a value"},
        {"--render a.png --bogus", "unknown option \"--bogus\""},
    };
    for (const Case& c : cases) {
        const BelvuRun r = render(dir, c.options);
        EXPECT_EQ(r.exit_code, 64) << c.options << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.options << "\n" << r.err;
        EXPECT_FALSE(fs::exists(fs::path(dir) / "a.png")) << c.options;
    }
    // A picture that cannot be written is said, and counted as a record.
    const BelvuRun r = render(dir, "--render no-such-folder/a.png --utc 1994-06-21T12:00");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write the picture"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "*Warn *: Could Not Write File, 0, ID 932\n");
    // Without map files in the folder given the program's own record, as in a normal start.
    const std::string empty = run_folder("render-no-map", false);
    const BelvuRun m = render(empty, "--render a.png --dir .");
    EXPECT_EQ(m.exit_code, 1);
    EXPECT_NE(m.out.find("File Not Found"), std::string::npos) << m.out;
    EXPECT_FALSE(fs::exists(fs::path(empty) / "a.png"));
}

TEST(AppRender, HelpShowsTheRenderOptionsAndTheExitCodes) {
    const std::string dir = run_folder("render-help", false);
    const BelvuRun r = render(dir, "--help");
    EXPECT_EQ(r.exit_code, 0);
    for (const char* part :
         {"--render FILE.png", "--eye LAT,LON,ALTKM", "--frames N", "64", "65", "66"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

} // namespace
