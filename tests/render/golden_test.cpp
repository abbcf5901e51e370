// Reviewed pictures of whole frames, drawn from a small hand-made map (written in the test
// with the map writer, so shipped data never moves them) and compared byte for byte with
// tests/golden/render-*.png. A missing or different golden leaves the new picture in the
// build tree under render-goldens/ to be looked at, and copied over by hand once reviewed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/core.h"
#include "display/display.h"
#include "frame_setup.h"
#include "host/png.h"
#include "host/run.h"
#include "render/render.h"

namespace {

namespace fs = std::filesystem;

struct GoldenCase {
    const char* name;
    FrameRequest request;
};

std::vector<GoldenCase> golden_cases(const std::string& map) {
    auto view = [&](double lat, double lon, int alt, const char* utc) {
        FrameRequest r;
        r.map_dir = map;
        r.lat_deg = lat;
        r.lon_deg = lon;
        r.alt_km = alt;
        r.utc = utc;
        return r;
    };
    std::vector<GoldenCase> v;
    // Noon at 20E around the March equinox: the whole visible globe lit.
    v.push_back({"render-day.png", view(10, 20, 10000, "1994-03-21T10:40")});
    v.push_back({"render-night.png", view(10, 20, 10000, "1994-03-21T22:40")});
    v.push_back({"render-terminator.png", view(10, 20, 10000, "1994-03-21T15:00")});
    v.push_back({"render-polar.png", view(90, 0, 10000, "1994-06-21T12:00")});
    v.push_back({"render-europe-400km.png", view(10, 20, 400, "1994-03-21T10:40")});
    {
        auto r = view(10, 20, 10000, "1994-03-21T10:40");
        r.style = 0;
        v.push_back({"render-physical.png", r});
        r.style = 2;
        r.split = 2;
        v.push_back({"render-split-all.png", r});
        r.style = 1;
        r.split = 0;
        r.tropics = true;
        r.map_dir = "";
        v.push_back({"render-tropics.png", r});
    }
    const int grid_alt[7] = {1000, 2000, 4000, 10000, 10000, 10000, 10000};
    static const char* grid_names[7] = {
        "render-grid-0.png", "render-grid-1.png", "render-grid-2.png", "render-grid-3.png",
        "render-grid-4.png", "render-grid-5.png", "render-grid-6.png"};
    for (int k = 0; k < 7; ++k) {
        auto r = view(30, 0, grid_alt[k], "1994-03-21T12:00");
        r.map_dir = "";
        r.grid = k;
        v.push_back({grid_names[k], r});
    }
    return v;
}

TEST(RenderGolden, FramesMatchTheReviewedPictures) {
    const fs::path out = fs::path(BELVU_BINARY_DIR) / "render-goldens";
    fs::create_directories(out);
    ASSERT_EQ(frame_fixture_write(out.string()), "");
    for (const GoldenCase& c : golden_cases(out.string())) {
        SCOPED_TRACE(c.name);
        error_log_init(g_error_log);
        host_open_headless(HostConfig{});
        ASSERT_EQ(display_enter_graphics(), 480);
        palette_load(1);
        ASSERT_EQ(frame_prepare(c.request), "");
        ASSERT_EQ(frame_load_map(c.request), "");
        frame_draw();
        EXPECT_TRUE(error_ok());
        const fs::path shot = out / c.name;
        ASSERT_EQ(frame_write_png(shot.string()), "");
        frame_unload_map();
        host_close();
        const fs::path golden = fs::path(BELVU_SOURCE_DIR) / "tests" / "golden" / c.name;
        if (!fs::exists(golden)) {
            ADD_FAILURE() << "no golden yet; look at " << shot;
            continue;
        }
        std::string why;
        EXPECT_TRUE(host_png_same_picture(golden.string(), shot.string(), &why))
            << "differs from the golden (" << why << "); look at " << shot;
    }
}

} // namespace
