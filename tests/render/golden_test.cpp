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
#include "host/host.h"
#include "mapwrite/mapwrite.h"
#include "render/render.h"

namespace {

namespace fs = std::filesystem;

Angle deg(double d) {
    return static_cast<Angle>(std::lround(d * 65536.0 / 360.0));
}

// An arc along straight lon/lat steps through the given corners (degrees), every delta
// within a signed byte.
ArcSpec arc(int16_t side_b, int16_t side_a, uint8_t kind,
            std::vector<std::pair<double, double>> pts) {
    ArcSpec a;
    a.side_b = side_b;
    a.side_a = side_a;
    a.kind = kind;
    a.min_level = 1;
    a.lon = deg(pts[0].first);
    a.lat = deg(pts[0].second);
    int32_t lon = a.lon, lat = a.lat;
    for (size_t i = 1; i < pts.size(); ++i) {
        const int32_t tlon = deg(pts[i].first), tlat = deg(pts[i].second);
        while (lon != tlon || lat != tlat) {
            const int32_t dl = std::clamp<int32_t>(tlon - lon, -120, 120);
            const int32_t dp = std::clamp<int32_t>(tlat - lat, -120, 120);
            a.deltas.push_back(ArcDelta{static_cast<int8_t>(dl), static_cast<int8_t>(dp), 1});
            lon += dl;
            lat += dp;
        }
    }
    return a;
}

Feature area(NamePoolBuilder& names, const char* name, uint8_t kind, double lon, double lat,
             double hw, double hh, uint16_t colour, uint8_t political, int16_t parent = -1) {
    Feature f;
    f.name = static_cast<uint16_t>(names.add(name));
    f.parent = parent;
    f.lon = deg(lon);
    f.lat = deg(lat);
    f.kind = kind;
    f.size = 250;
    f.half_width = deg(hw);
    f.half_height = deg(hh);
    f.season_start = 0;
    f.season_end = 0; // empty season: the ordinary colour all year
    f.season_colour = colour;
    f.colour = colour;
    f.political = political;
    return f;
}

Feature point(NamePoolBuilder& names, const char* name, uint8_t kind, double lon, double lat,
              uint8_t size) {
    Feature f;
    f.name = static_cast<uint16_t>(names.add(name));
    f.lon = deg(lon);
    f.lat = deg(lat);
    f.kind = kind;
    f.size = size;
    return f;
}

// Two countries side by side (Westland 0..20E, Eastland 20..40E, 0..20N), Westland's two
// states, a metro area of Eastland, a river, and a few cities and symbols.
void write_fixture(const fs::path& dir) {
    NamePoolBuilder names;
    RegionContents r;
    r.bounds.alt_low = 0;
    r.bounds.alt_high = 32767; // equal latitude and longitude bounds: the whole globe
    r.areas.push_back(area(names, "Westland", 107, 10, 10, 10, 10, 0xFF06, 1));
    r.areas.push_back(area(names, "Eastland", 107, 30, 10, 10, 10, 0xFF09, 2));
    r.areas.push_back(area(names, "Northstate", 81, 10, 15, 10, 5, 0xFF0E, 3, 0));
    r.areas.push_back(area(names, "Big City", 183, 30, 12.5, 3, 2.5, 0x070F, 0, 1));
    r.areas.push_back(area(names, "Long River", 53, 30, 5, 10, 1, 0xFF01, 0, 1));
    r.areas.push_back(area(names, "Southstate", 81, 10, 5, 10, 5, 0xFF0E, 4, 0));
    r.points.push_back(point(names, "", 0, 0, 0, 0)); // the reserved origin slot
    r.points.push_back(point(names, "Westport", 14, 4, 16, 120));
    r.points.push_back(point(names, "Big City", 10, 30, 12.5, 160));
    r.points.push_back(point(names, "Far Field", 21, 35, 3, 90));
    r.points.push_back(point(names, "Summit", 27, 15, 2, 160));
    r.points.push_back(point(names, "Eastcap", 15, 36, 17, 160));
    auto& g = r.groups[0];
    // Coasts: the countries on side A, the sea (none) on side B; walked with the land on the left.
    g.push_back(arc(-1, 0, 0x12, {{20, 20}, {0, 20}, {0, 0}, {20, 0}}));
    g.push_back(arc(-1, 1, 0x12, {{20, 0}, {40, 0}, {40, 20}, {20, 20}}));
    // The shared border northwards: Westland on the left (A), Eastland on the right (B).
    g.push_back(arc(1, 0, 0x12, {{20, 0}, {20, 20}}));
    // Westland's two states tile it in class 3: their outer arcs (no stroke, the coast
    // strokes) and the stroked border between them, drawn only while their colours differ.
    g.push_back(arc(-1, 2, 0x03, {{20, 10}, {20, 20}, {0, 20}, {0, 10}}));
    g.push_back(arc(-1, 5, 0x03, {{0, 10}, {0, 0}, {20, 0}, {20, 10}}));
    g.push_back(arc(5, 2, 0x13, {{0, 10}, {20, 10}}));
    // The metro area inside Eastland.
    g.push_back(arc(-1, 3, 0x04, {{27, 10}, {33, 10}, {33, 15}, {27, 15}, {27, 10}}));
    // A river: a line feature with its own colour on both sides.
    g.push_back(arc(4, 4, 0x10, {{21, 4}, {26, 6}, {32, 4}, {39, 6}}));
    r.names = names.bytes();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(mapwrite_region(r, &bytes), "");
    ASSERT_EQ(mapwrite_save((dir / "fixture.geo").string(), bytes), "");
    RegistryEntry e;
    e.bounds = r.bounds;
    e.name = "fixture";
    ASSERT_EQ(mapwrite_registry({e}, &bytes), "");
    ASSERT_EQ(mapwrite_save((dir / "geofiles.reg").string(), bytes), "");
}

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

std::vector<uint8_t> file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RenderGolden, FramesMatchTheReviewedPictures) {
    const fs::path out = fs::path(BELVU_BINARY_DIR) / "render-goldens";
    fs::create_directories(out);
    write_fixture(out);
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
        EXPECT_TRUE(file_bytes(golden) == file_bytes(shot))
            << "differs from the golden; look at " << shot;
    }
}

} // namespace
