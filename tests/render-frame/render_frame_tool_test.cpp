// render-frame as a user runs it: on the hand-made fixture map it writes a 640x480 PNG of the
// globe whose pixels show the countries, the sea and the night in the right colours; bad
// options and a heap too small for a frame end it with an error.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "frame_setup.h"
#include "host/png.h"
#include "host/vga.h"
#include "render/render.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder with the fixture map, one per process (CTest runs the cases side by
// side), removed when the process ends.
struct ScratchFolder {
    fs::path path;
    ScratchFolder()
        : path(fs::path(BELVU_BINARY_DIR) /
               ("render-frame-tool-test-" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
        EXPECT_EQ(frame_fixture_write(path.string()), "");
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& work_dir() {
    static const ScratchFolder folder;
    return folder.path;
}

struct ToolRun {
    int exit_code;
    std::string output; // standard output and standard error
};

ToolRun run_tool(const std::string& args) {
    const fs::path log = work_dir() / "output.txt";
    const std::string cmd =
        std::string("'") + RENDER_FRAME_PROGRAM + "' " + args + " > '" + log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

struct Picture {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    bool is(int x, int y, int index) const {
        uint8_t r, g, b;
        host_vga_rgb(GLOBE_PALETTE[index], &r, &g, &b);
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
        return rgb[at] == r && rgb[at + 1] == g && rgb[at + 2] == b;
    }
};

// Where a place on the globe lands for this eye, from the program's own projection.
ScreenPoint place(const FrameRequest& eye, double lat, double lon) {
    EXPECT_EQ(frame_prepare(eye), "");
    const Camera& c = g_camera;
    auto ang = [](double d) {
        return static_cast<Angle>(static_cast<uint16_t>(std::lround(d * 65536.0 / 360.0)));
    };
    ScreenPoint sp;
    project_point(c, vec_from_geo(ang(lat), wrap_i16(int32_t{ang(lon)} + c.earth_turn), c.radius),
                  sp);
    return sp;
}

TEST(RenderFrameTool, DrawsTheFixtureMapIntoAPng) {
    struct Case {
        const char* name;
        const char* options;
        const char* utc;
        int westland, eastland, sea; // palette indexes at three places
    };
    // Westland is political number 1 (violet, 4) with states of its colour, Eastland 2 (green,
    // 6); the sea is lit blue (2). Physical: Westland's states are light grey (14), Eastland
    // olive (9). At night land and sea are black.
    const Case cases[] = {
        {"political by day", "--style political", "1994-03-21T10:40", 4, 6, 2},
        {"physical by day", "--style physical", "1994-03-21T10:40", 14, 9, 2},
        {"rotation B", "--rotation 2", "1994-03-21T10:40", 8, 9, 2},
        {"at night", "", "1994-03-21T22:40", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path png = work_dir() / "frame.png";
        fs::remove(png);
        const ToolRun r =
            run_tool("--map '" + work_dir().string() + "' --lat 10 --lon 20 --alt 10000 --utc " +
                     c.utc + " " + c.options + " --out '" + png.string() + "'");
        ASSERT_EQ(r.exit_code, 0) << r.output;
        Picture pic;
        ASSERT_TRUE(host_png_read_rgb(png.string(), &pic.rgb, &pic.width, &pic.height));
        ASSERT_EQ(pic.width, 640);
        ASSERT_EQ(pic.height, 480);
        FrameRequest eye;
        eye.lat_deg = 10;
        eye.lon_deg = 20;
        eye.alt_km = 10000;
        eye.utc = c.utc;
        const ScreenPoint w = place(eye, 5, 5), e = place(eye, 7, 25), s = place(eye, 15, 55);
        EXPECT_TRUE(pic.is(w.x, w.y, c.westland)) << "Westland at " << w.x << "," << w.y;
        EXPECT_TRUE(pic.is(e.x, e.y, c.eastland)) << "Eastland at " << e.x << "," << e.y;
        EXPECT_TRUE(pic.is(s.x, s.y, c.sea)) << "the sea at " << s.x << "," << s.y;
        EXPECT_TRUE(pic.is(5, 70, 0)) << "space beside the globe";
        EXPECT_TRUE(pic.is(320, 20, 0)) << "the menu area above the band is not drawn";
    }
}

TEST(RenderFrameTool, RefusesBadOptionsAndReportsAFailedFrame) {
    const std::string out = " --out '" + (work_dir() / "bad.png").string() + "'";
    struct Case {
        const char* name;
        std::string args;
        int exit_code;
        const char* says;
    };
    const Case cases[] = {
        {"no --out", "--lat 10", 2, "--out is needed"},
        {"a value that is not a number", "--lat north" + out, 2, "bad value for --lat"},
        {"an unknown style", "--style pretty" + out, 2, "unknown style"},
        {"an unknown option", "--colour 3" + out, 2, "unknown option"},
        {"an altitude out of range", "--alt 20000" + out, 1, "altitude out of 250..15000"},
        {"a malformed time", "--utc 1994-13-01T10:00" + out, 1, "bad --utc"},
        {"a folder without a registry", "--map /nonexistent-belvu-folder" + out, 1, "cannot enter"},
        {"a heap too small for the frame buffers", "--heap 24" + out, 1, "ID 922"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = run_tool(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

} // namespace
