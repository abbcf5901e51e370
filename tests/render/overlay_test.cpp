// The map overlay rules taken one at a time: an area's detail level, a point feature's
// symbol form, political colours with rotation and splitting, and the level and kind rules
// by which an arc is fed.
#include <string>
#include <vector>

#include "camera/camera.h"
#include "core/core.h"
#include "frame_setup.h"
#include "mapdata/mapdata.h"
#include "mapwrite/mapwrite.h"
#include "render_test_util.h"
#include "timekeeping/timekeeping.h"

namespace {

constexpr double BIN = 65536.0 / 360.0; // binary angle units per degree

Angle deg(double d) {
    return static_cast<Angle>(static_cast<uint16_t>(std::lround(d * BIN) & 0xFFFF));
}

// The camera straight above (lat, lon) at alt_km with a lens of lens_mm, at a moment when
// that side of the Earth is lit. Altitudes below the program's 250 km are set directly.
void eye_above(double lat, double lon, int alt_km, int lens_mm = 28) {
    FrameRequest r;
    r.lat_deg = lat;
    r.lon_deg = lon;
    r.alt_km = alt_km < 250 ? 250 : alt_km;
    r.lens_mm = lens_mm;
    r.utc = "1994-03-21T10:40"; // noon near 20E
    ASSERT_EQ(frame_prepare(r), "");
    if (alt_km != r.alt_km) {
        int minutes = 0;
        ASSERT_TRUE(frame_parse_utc(r.utc, &minutes));
        SimClock clock{};
        clock.sim_minutes = minutes;
        sun_position_update(clock);
        g_camera.distance = static_cast<int16_t>(g_camera.radius + alt_km);
        camera_update(g_camera, clock.sun_declination, clock.sun_hour_angle);
    }
    bands_update(g_camera); // the view windows that point_in_view reads
}

ScreenPoint project_geo(double lat, double lon) {
    ScreenPoint sp;
    const Camera& c = g_camera;
    project_point(c, vec_from_geo(deg(lat), wrap_i16(int32_t{deg(lon)} + c.earth_turn), c.radius),
                  sp);
    return sp;
}

std::vector<uint8_t> area_record(double lat, double lon, uint8_t size, double half_w, double half_h,
                                 uint16_t colour) {
    Feature f;
    f.lat = deg(lat);
    f.lon = deg(lon);
    f.kind = 107;
    f.size = size;
    f.half_width = deg(half_w);
    f.half_height = deg(half_h);
    f.colour = colour;
    f.season_colour = colour;
    std::vector<uint8_t> rec(FEATURE_AREA_MIN_SIZE);
    feature_encode(f, true, rec.data(), rec.size());
    return rec;
}

class OverlayTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        error_log_init(g_error_log);
        g_render_settings = RenderSettings{};
    }
};

// ---- Area detail level ---------------------------------------------------------------------

TEST_F(OverlayTest, AreaDetailLevelFollowsDepthSizeAndPlace) {
    struct Case {
        const char* name;
        int alt_km, lens_mm;
        double lat, lon; // the area's centre; the eye is above 10N 20E
        uint8_t size;
        double half; // half width and half height, degrees
        uint16_t colour;
        int16_t detail_factor;
        uint8_t level;
    };
    // Below the eye at 400 km: s = 504 x 256 / 400 = 322, x 4 = 1290, halved 8 times -> 9.
    // At 10000 km: s = 12, x 4 = 48 -> 4. At 3000 km: 43 x 4 = 172 -> 6.
    const Case cases[] = {
        {"close below the eye: the finest level", 400, 28, 10, 20, 250, 2, 0xFF06, 4, 9},
        {"a pattern colour: one level less", 400, 28, 10, 20, 250, 2, 0x070F, 4, 8},
        {"far: a coarse level", 10000, 28, 10, 20, 250, 2, 0xFF06, 4, 4},
        {"far with a pattern", 10000, 28, 10, 20, 250, 2, 0x070F, 4, 3},
        {"middle distance", 3000, 28, 10, 20, 250, 2, 0xFF06, 4, 6},
        {"a smaller detail factor", 3000, 28, 10, 20, 250, 2, 0xFF06, 1, 4},
        // 150 km, factor 1: s = focal = 504 -> 7 (504 x 256 / 150 would give 8).
        {"closer than 200 km: s is the focal length", 150, 28, 10, 20, 250, 2, 0xFF06, 1, 7},
        {"at most level 9", 150, 28, 10, 20, 250, 2, 0xFF06, 8, 9},
        {"too small for the distance (size 50: 2500 <= depth)", 3000, 28, 10, 20, 50, 2, 0xFF06, 4,
         0},
        {"just big enough (size 60: 3600 > depth)", 3000, 28, 10, 20, 60, 2, 0xFF06, 4, 6},
        {"centre off screen, small box: not drawn", 400, 28, 10, 35, 250, 2, 0xFF06, 4, 0},
        {"centre off screen, box over the screen", 400, 28, 10, 35, 250, 20, 0xFF06, 4, 7},
        {"near the limb (depth index above 6): s halved", 10000, 28, 10, 85, 250, 2, 0xFF06, 4, 3},
        {"a 1 mm lens far away: s is 0", 10000, 1, 10, 20, 250, 2, 0xFF06, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eye_above(10, 20, c.alt_km, c.lens_mm);
        g_render_settings.detail_factor = c.detail_factor;
        const auto rec = area_record(c.lat, c.lon, c.size, c.half, c.half, c.colour);
        EXPECT_EQ(int{area_detail_level(rec.data())}, int{c.level})
            << "depth " << project_geo(c.lat, c.lon).depth;
    }
}

// ---- Symbols of point features ---------------------------------------------------------------

std::vector<uint8_t> point_record(double lat, double lon, uint8_t kind, uint8_t size) {
    Feature f;
    f.lat = deg(lat);
    f.lon = deg(lon);
    f.kind = kind;
    f.size = size;
    std::vector<uint8_t> rec(FEATURE_POINT_MIN_SIZE);
    feature_encode(f, false, rec.data(), rec.size());
    return rec;
}

TEST_F(OverlayTest, SymbolFormFollowsDepthAgainstSize) {
    struct Case {
        const char* name;
        int alt_km; // the point lies straight below the eye, so its depth is the altitude
        uint8_t kind, size;
        bool queued;
        uint8_t code;
    };
    // Size 20: q = 400. Below q / 2 the large form, below q the small, below 2q the dot.
    const Case cases[] = {
        {"size 20 at depth 150: large", 150, 14, 20, true, (14 - 9) * 4 + 2},
        {"size 20 at depth 300: small", 300, 14, 20, true, (14 - 9) * 4},
        {"size 20 at depth 500: the distant dot", 500, 14, 20, true, 0},
        {"size 20 at depth 800: nothing", 800, 14, 20, false, 0},
        {"size 20 at depth 799: still the dot", 799, 14, 20, true, 0},
        {"size 20 at depth 400: the dot (small needs d < q)", 400, 14, 20, true, 0},
        {"size 20 at depth 199: large", 199, 14, 20, true, (14 - 9) * 4 + 2},
        {"size 20 at depth 200: small", 200, 14, 20, true, (14 - 9) * 4},
        {"a mountain peak, large", 150, 27, 20, true, (27 - 9) * 4 + 2},
        {"a kind without a style flag is never drawn", 150, 34, 20, false, 0},
        // 200 x 200 = 40000 wraps to a negative 16-bit q: every depth is at least q / 2.
        {"size 200: q wraps negative", 300, 14, 200, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eye_above(30, 20, c.alt_km);
        ASSERT_EQ(project_geo(30, 20).depth, c.alt_km);
        ASSERT_TRUE(engine_begin_frame());
        auto rec = point_record(30, 20, c.kind, c.size);
        feature_set_on_screen(rec.data(), !c.queued); // the flag must be rewritten either way
        symbol_feature_place(rec.data());
        EXPECT_EQ(feature_on_screen(rec.data()), c.queued);
        ASSERT_EQ(g_engine.symbol_count, c.queued ? 1 : 0);
        if (c.queued) {
            EXPECT_EQ(int{g_engine.symbols[0].code}, int{c.code});
            const ScreenPoint sp = project_geo(30, 20);
            EXPECT_EQ(g_engine.symbols[0].x, sp.x);
            EXPECT_EQ(g_engine.symbols[0].y, sp.y);
        }
        engine_end_frame();
    }
}

TEST_F(OverlayTest, SymbolsNeedFourPixelsInsideTheBand) {
    // The eye at 1000 km above 30N 20E; walk a point north until it is just inside the top.
    eye_above(30, 20, 1000);
    ASSERT_TRUE(engine_begin_frame());
    int inside4 = 0, inside3 = 0;
    for (double lat = 30; lat < 45; lat += 0.01) {
        const ScreenPoint sp = project_geo(lat, 20);
        auto rec = point_record(lat, 20, 14, 100);
        symbol_feature_place(rec.data());
        const bool drawn = feature_on_screen(rec.data());
        if (sp.y == ENGINE_TOP + 4) {
            EXPECT_TRUE(drawn) << "4 pixels inside the band's top";
            ++inside4;
        }
        if (sp.y == ENGINE_TOP + 3) {
            EXPECT_FALSE(drawn) << "3 pixels inside the band's top";
            ++inside3;
        }
    }
    EXPECT_GT(inside4, 0);
    EXPECT_GT(inside3, 0);
}

} // namespace
