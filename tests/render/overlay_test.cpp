// The map overlay rules taken one at a time: an area's detail level, a point feature's
// symbol form, political colours with rotation and splitting, and the level and kind rules
// by which an arc is fed.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "core/core.h"
#include "frame_setup.h"
#include "host/run.h"
#include "mapdata/mapdata.h"
#include "mapwrite/mapwrite.h"
#include "render/lights.h"
#include "render_test_util.h"
#include "timekeeping/timekeeping.h"

namespace {

constexpr double BIN = 65536.0 / 360.0; // binary angle units per degree

Angle deg(double d) {
    return static_cast<Angle>(static_cast<uint16_t>(std::lround(d * BIN) & 0xFFFF));
}

// The camera straight above (lat, lon) at alt_km with a lens of lens_mm, at a moment when
// that side of the Earth is lit (or at another moment). Altitudes below the program's 250 km
// are set directly.
void eye_above(double lat, double lon, int alt_km, int lens_mm = 28,
               const char* utc = "1994-03-21T10:40") {
    FrameRequest r;
    r.lat_deg = lat;
    r.lon_deg = lon;
    r.alt_km = alt_km < 250 ? 250 : alt_km;
    r.lens_mm = lens_mm;
    r.utc = utc; // by default noon near 20E
    ASSERT_EQ(frame_prepare(r), "");
    if (alt_km != r.alt_km) {
        int32_t minutes = 0;
        ASSERT_TRUE(utc_text_to_minutes(r.utc.c_str(), &minutes));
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
            const SymbolRecord sym = g_engine.symbols[0];
            EXPECT_EQ(int{sym.code}, int{c.code});
            const ScreenPoint sp = project_geo(30, 20);
            EXPECT_EQ(int{sym.x}, sp.x);
            EXPECT_EQ(int{sym.y}, sp.y);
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

// ---- City lights from afar ------------------------------------------------------------------

std::vector<uint8_t> city_record(double lat, double lon, uint8_t kind, uint8_t size,
                                 int64_t population) {
    auto rec = point_record(lat, lon, kind, size);
    Feature f = feature_decode(rec.data(), false);
    f.half_width = static_cast<int16_t>((population + 1000) / 2000 * 2 + 1); // population code
    feature_encode(f, false, rec.data(), rec.size());
    return rec;
}

TEST_F(OverlayTest, LitCitiesShowALightAtNightWhereTheirSymbolShowsNothing) {
    constexpr const char* NIGHT = "1994-03-21T22:40"; // midnight near 20E
    constexpr const char* DAY = "1994-03-21T10:40";
    struct Case {
        const char* name;
        const char* utc;
        int alt_km;
        uint8_t kind, size;
        bool queued, on_screen;
        int code; // -1: a light of the size below
        int light_size;
        bool with_dot;
    };
    // Size 20: q = 400 as above. A city of 150,000 lights 21 km: a mark of two thirds of it,
    // 21 x 504 / depth pixels across, 1 to 4.
    const Case cases[] = {
        {"near: the symbol as by day", NIGHT, 150, 14, 20, true, true, (14 - 9) * 4 + 2, 0, false},
        {"the dot's depths: the dot by day, a light at night", NIGHT, 500, 14, 20, true, true, -1,
         4, true},
        {"beyond the dot: only the light, not on the screen", NIGHT, 3000, 14, 20, true, false, -1,
         2, false},
        {"far out: one pixel", NIGHT, 15000, 13, 20, true, false, -1, 1, false},
        {"a city kept only for its light", NIGHT, 3000, 34, 20, true, false, -1, 2, false},
        {"a town has no light", NIGHT, 3000, 17, 20, false, false, 0, 0, false},
        {"a peak has no light", NIGHT, 3000, 27, 20, false, false, 0, 0, false},
        {"by day beyond the dot: nothing", DAY, 3000, 14, 20, false, false, 0, 0, false},
        {"by day a city kept for its light: nothing", DAY, 3000, 34, 20, false, false, 0, 0, false},
        {"by day the dot stays the dot", DAY, 500, 14, 20, true, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eye_above(30, 20, c.alt_km, 28, c.utc);
        ASSERT_TRUE(engine_begin_frame());
        auto rec = city_record(30, 20, c.kind, c.size, 150000);
        symbol_feature_place(rec.data());
        EXPECT_EQ(feature_on_screen(rec.data()), c.on_screen);
        ASSERT_EQ(g_engine.symbol_count, c.queued ? 1 : 0);
        if (c.queued) {
            const int want = c.code >= 0
                                 ? c.code
                                 : LIGHT_CODE_FIRST + 4 * (c.light_size - 1) + (c.with_dot ? 2 : 0);
            EXPECT_EQ(int{g_engine.symbols[0].code}, want);
        }
        engine_end_frame();
    }
}

TEST_F(OverlayTest, LightMarksGrowWithTheCityAndTheNearerEye) {
    struct Case {
        int64_t population;
        int16_t depth;
        int size;
    };
    // Diameter 12 + 24 sqrt(millions) km; the mark two thirds of it on the screen, rounded.
    const Case cases[] = {
        {150000, 15000, 1}, {150000, 3000, 2},    {150000, 1000, 4},    {1000000, 15000, 1},
        {1000000, 7000, 2}, {10000000, 15000, 2}, {10000000, 10000, 3}, {10000000, 5000, 4},
        {0, 15000, 1},      {65534000, 150, 4},   {150000, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.population) + " people at depth " + std::to_string(c.depth));
        const auto code =
            static_cast<uint16_t>(c.population > 0 ? (c.population + 1000) / 2000 * 2 + 1 : 0);
        EXPECT_EQ(int{light_code(code, c.depth, 504, false)}, LIGHT_CODE_FIRST + 4 * (c.size - 1));
        EXPECT_EQ(int{light_code(code, c.depth, 504, true)},
                  LIGHT_CODE_FIRST + 4 * (c.size - 1) + 2);
    }
    // Every light code has a night form in the lights' orange, and by day nothing or the dot.
    for (int k = 0; k < LIGHT_MARK_SIZES; ++k)
        for (int dot = 0; dot < 2; ++dot) {
            const int code = LIGHT_CODE_FIRST + 4 * k + 2 * dot;
            ASSERT_LT(code + 1, SYMBOL_CODE_COUNT);
            EXPECT_EQ(SYMBOL_TABLE[code], dot ? SYMBOL_TABLE[0] : 0);
            EXPECT_EQ(SYMBOL_TABLE[code + 1] >> 8, 10);
            const uint8_t* bits = SYMBOL_BITMAPS[SYMBOL_TABLE[code + 1] & 0xFF];
            EXPECT_NE(bits[4] & 0x08, 0) << "the mark covers the point itself";
        }
}

TEST_F(OverlayTest, LightsLeaveAQuarterOfTheSymbolQueue) {
    ASSERT_TRUE(engine_begin_frame());
    const uint16_t cap = g_engine.symbol_capacity;
    for (int i = 0; i < cap; ++i) symbol_add_light(100, 100, LIGHT_CODE_FIRST);
    EXPECT_EQ(int{g_engine.symbol_count}, cap - cap / 4);
    symbol_add(100, 100, 4);
    EXPECT_EQ(int{g_engine.symbol_count}, cap - cap / 4 + 1) << "the map's own symbols still go in";
    engine_end_frame();
}

// ---- Political colours ------------------------------------------------------------------

struct AreaRow {
    uint8_t kind;
    int16_t parent;
    uint8_t political;
    uint16_t colour, season_colour;
};

// Area records in one table block, as a loaded region holds them.
struct AreaTable {
    std::vector<uint8_t> bytes;
    TableHeader t;
    explicit AreaTable(const std::vector<AreaRow>& rows) {
        bytes.resize(rows.size() * FEATURE_AREA_MIN_SIZE);
        for (size_t i = 0; i < rows.size(); ++i) {
            Feature f;
            f.kind = rows[i].kind;
            f.parent = rows[i].parent;
            f.political = rows[i].political;
            f.colour = rows[i].colour;
            f.season_colour = rows[i].season_colour;
            f.season_start = 10; // season values 10..19 take the season colour
            f.season_end = 20;
            feature_encode(f, true, bytes.data() + i * FEATURE_AREA_MIN_SIZE,
                           FEATURE_AREA_MIN_SIZE);
        }
        t.block1 = bytes.data();
        t.count1 = t.total = static_cast<int16_t>(rows.size());
        t.size1 = FEATURE_AREA_MIN_SIZE;
    }
};

// The colour cases set the render settings; a case that stops early leaves them for the
// next test unless they are put back here.
class PoliticalColours : public ::testing::Test {
  protected:
    void TearDown() override { g_render_settings = RenderSettings{}; }
};

TEST_F(PoliticalColours, RotationSplittingAndParents) {
    // 0 Westland (1), 1 Eastland (3): countries. 2 Northstate (4) of Westland, 3 Eaststate (2)
    // of Eastland. 4 a metro area of Eastland and 5 one of Northstate (kind 57 takes its
    // parent's colour). 6 a lake, 7 a unit without a number, 8 a unit numbered -2, 9 a state
    // without a country, 10 a metro area without a parent.
    AreaTable areas({{107, -1, 1, 0xFF01, 0xFF0B},
                     {107, -1, 3, 0xFF02, 0xFF0B},
                     {81, 0, 4, 0xFF03, 0xFF0B},
                     {90, 1, 2, 0xFF05, 0xFF0B},
                     {57, 1, 0, 0x070F, 0xFF0B},
                     {57, 2, 0, 0x070F, 0xFF0B},
                     {53, -1, 5, 0xFF0D, 0xFF0B},
                     {110, -1, 0, 0xFF0C, 0xFF0B},
                     {110, -1, 0xFE, 0xFF0C, 0xFF0B},
                     {81, -1, 2, 0xFF03, 0xFF0B},
                     {57, -1, 0, 0x070F, 0xFF0B}});
    struct Case {
        const char* name;
        int16_t style, rotation, split, shown_unit, season;
        uint16_t index, colour;
    };
    // Palette entry (n + rotation - 1) mod 5 of violet 04, green 06, dark red 08, olive 09,
    // light grey 0E.
    const Case cases[] = {
        {"country 1, no rotation chosen", 1, 0, 0, -1, 0, 0, 0xFF04},
        {"country 3, no rotation chosen", 1, 0, 0, -1, 0, 1, 0xFF08},
        {"country 3 with rotation D: entry 1", 1, 4, 0, -1, 0, 1, 0xFF06},
        {"country 1 with rotation E: entry 0", 1, 5, 0, -1, 0, 0, 0xFF04},
        {"lake numbered 5 keeps its own colour", 1, 5, 0, -1, 0, 6, 0xFF0D},
        {"a unit without a number keeps its own", 1, 3, 0, -1, 0, 7, 0xFF0C},
        {"a negative number keeps its own", 1, 3, 0, -1, 0, 8, 0xFF0C},
        {"a state of an unsplit country takes the country's", 1, 0, 0, -1, 0, 2, 0xFF04},
        {"the same with rotation B: entry 2", 1, 2, 0, -1, 0, 2, 0xFF08},
        {"split All: the state's own number 4", 1, 0, 2, -1, 0, 2, 0xFF09},
        {"split All: Eaststate's own number 2", 1, 0, 2, -1, 0, 3, 0xFF06},
        {"split One, its country shown: own", 1, 0, 1, 0, 0, 2, 0xFF09},
        {"split One, another country shown: the country's", 1, 0, 1, 1, 0, 2, 0xFF04},
        {"split One, Eastland shown: Eaststate's own", 1, 0, 1, 1, 0, 3, 0xFF06},
        {"split One, Westland shown: Eaststate takes Eastland's", 1, 0, 1, 0, 0, 3, 0xFF08},
        {"a state without a country: its own number", 1, 0, 0, -1, 0, 9, 0xFF06},
        {"metro area: its country's colour", 1, 0, 0, -1, 0, 4, 0xFF08},
        {"metro area: rotation D", 1, 4, 0, -1, 0, 4, 0xFF06},
        {"metro area of a state: the country's while unsplit", 1, 0, 0, -1, 0, 5, 0xFF04},
        {"metro area of a state, split All: the state's", 1, 0, 2, -1, 0, 5, 0xFF09},
        {"metro area without a parent: its own", 1, 0, 0, -1, 0, 10, 0x070F},
        {"Polit Plus colours as Political", 2, 4, 0, -1, 0, 1, 0xFF06},
        {"Physical, out of season: the ordinary colour", 0, 4, 2, -1, 9, 1, 0xFF02},
        {"Physical, in season: the season colour", 0, 4, 2, -1, 10, 1, 0xFF0B},
        {"Physical, season end is exclusive", 0, 4, 2, -1, 20, 3, 0xFF05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSettings& s = g_render_settings;
        s = RenderSettings{};
        s.map_style = c.style;
        s.political_rotation = c.rotation;
        s.split_country = c.split;
        s.shown_unit = c.shown_unit;
        s.season_index = c.season;
        EXPECT_EQ(area_colour_for_frame(areas.t, c.index), c.colour);
        EXPECT_EQ(feature_frame_colour(table_element(areas.t, c.index)), c.colour)
            << "the frame colour is stored in the record";
    }
}

// ---- Arcs ------------------------------------------------------------------------------

ArcDraft arc_draft(int16_t side_b, int16_t side_a, uint8_t kind, uint8_t min_level, Angle lon,
                   Angle lat, std::vector<ArcDelta> deltas) {
    ArcDraft a;
    a.side_b = side_b;
    a.side_a = side_a;
    a.kind = kind;
    a.min_level = min_level;
    a.lon = lon;
    a.lat = lat;
    a.deltas = std::move(deltas);
    return a;
}

// Southwards along 20E from 12N in half-degree steps, the points at levels 1 to 9.
std::vector<ArcDelta> ladder() {
    std::vector<ArcDelta> d;
    for (int8_t level = 2; level <= 9; ++level) d.push_back(ArcDelta{0, -91, level});
    return d;
}

enum ArcIndex : uint16_t {
    ARC_QUERY,  // 0x20, reads the ladder's points
    ARC_LADDER, // 0x12
    ARC_MIN5,   // the ladder with minimum level 5
    ARC_STROKE_ONLY,
    ARC_RIM_KIND,
    ARC_LINE,
    ARC_POLAR,
    ARC_AT_LIMIT,
    ARC_WEST, // westwards from 20E 10N, off the screen at 400 km and back
    ARC_WRAP, // eastwards through 180 degrees and northwards, fine points between coarse ones
};

// A region of two areas (kind 107) and no arcs yet; point 0 is the reserved origin slot.
RegionContents two_area_region() {
    RegionContents r;
    NamePoolBuilder names;
    names.add("x");
    r.names = names.bytes();
    Feature a;
    a.kind = 107;
    r.areas = {a, a};
    r.points.push_back(Feature{});
    return r;
}

// Two areas (0: side A, 1: side B of every arc) and the arcs above.
class ArcTest : public OverlayTest {
  protected:
    void SetUp() override {
        OverlayTest::SetUp();
        RegionContents r = two_area_region();
        auto& g = r.groups[0];
        const Angle lon20 = deg(20), lat12 = deg(12);
        ArcDraft q = arc_draft(1, 0, ARC_KIND_QUERY_ONLY, 1, lon20, lat12, {});
        q.points = 9;
        g.push_back(q);
        g.push_back(arc_draft(1, 0, 0x12, 1, lon20, lat12, ladder()));
        g.push_back(arc_draft(1, 0, 0x12, 5, lon20, lat12, ladder()));
        g.push_back(arc_draft(1, 0, 0x32, 1, lon20, lat12, ladder()));
        g.push_back(arc_draft(1, 0, 0x42, 1, lon20, lat12, ladder()));
        g.push_back(arc_draft(1, 0, 0x10, 1, lon20, lat12, ladder()));
        g.push_back(arc_draft(1, 0, 0x12, 1, lon20, 15401, {{0, -91, 1}, {0, -91, 1}}));
        g.push_back(arc_draft(1, 0, 0x12, 1, lon20, 15400, {{0, -91, 1}, {0, -91, 1}}));
        // Out: 4 more near points, then far ones at levels 9 9 2 9 3 4 9 1; back: 7 far
        // points and 5 near ones, all level 9.
        std::vector<ArcDelta> w;
        for (int8_t level : {9, 9, 9, 9, 9, 9, 2, 9, 3, 4, 9, 1})
            w.push_back(ArcDelta{-120, 0, level});
        for (int k = 0; k < 12; ++k) w.push_back(ArcDelta{120, 0, 9});
        g.push_back(arc_draft(1, 0, 0x12, 1, lon20, deg(10), w));
        std::vector<ArcDelta> e;
        for (int k = 0; k < 24; ++k)
            e.push_back(ArcDelta{static_cast<int8_t>(100 + k), static_cast<int8_t>(k - 12),
                                 static_cast<int8_t>(k % 3 == 2 ? 2 : 7)});
        g.push_back(arc_draft(1, 0, 0x12, 1, deg(179), deg(-1), e));
        std::vector<uint8_t> bytes;
        ASSERT_EQ(mapwrite_region(r, &bytes), "");
        MapMemorySource src(bytes.data(), bytes.size());
        ASSERT_TRUE(region_read(src, region_));
    }
    void TearDown() override {
        region_free(region_);
        OverlayTest::TearDown();
    }
    void sides(uint8_t level_b, uint16_t colour_b, uint8_t level_a, uint16_t colour_a) {
        uint8_t* b = table_element(region_.features, 1);
        uint8_t* a = table_element(region_.features, 0);
        feature_set_level(b, level_b);
        feature_set_frame_colour(b, colour_b);
        feature_set_level(a, level_a);
        feature_set_frame_colour(a, colour_a);
    }
    // Feeds arc i into a fresh frame; the number of points stored.
    uint16_t feed(uint16_t i) {
        engine_end_frame();
        EXPECT_TRUE(engine_begin_frame());
        arc_feed(region_, table_element(region_.arcs, i));
        return g_engine.point_count;
    }
    Region region_;
};

TEST_F(ArcTest, TheArcsLevelComesFromItsSides) {
    struct Case {
        const char* name;
        uint16_t arc;
        uint8_t level_b, level_a;
        uint16_t stored; // the ladder stores one point per level up to the arc's level
    };
    const Case cases[] = {
        {"side B alone", ARC_LADDER, 3, 0, 3},
        {"side A alone", ARC_LADDER, 0, 4, 4},
        {"both: the rounded-up mean of 3 and 6", ARC_LADDER, 3, 6, 5},
        {"both: 2 and 3 give 3", ARC_LADDER, 2, 3, 3},
        {"both at 9", ARC_LADDER, 9, 9, 9},
        {"level 1: a single point, nothing stored", ARC_LADDER, 1, 0, 0},
        {"neither side drawn", ARC_LADDER, 0, 0, 0},
        {"level 4 below the minimum 5", ARC_MIN5, 4, 4, 0},
        {"level 5 at the minimum 5", ARC_MIN5, 5, 5, 5},
        {"query-only arcs are never fed", ARC_QUERY, 9, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eye_above(10, 20, 10000);
        sides(c.level_b, 0xFF06, c.level_a, 0xFF08);
        EXPECT_EQ(feed(c.arc), c.stored);
    }
}

TEST_F(ArcTest, KindsAndColoursOfTheChain) {
    struct Case {
        const char* name;
        uint16_t arc;
        uint16_t colour_b, colour_a, border;
        int kind; // the stored edge kind, -1 when nothing is fed
    };
    const Case cases[] = {
        {"a border between two colours: filled and stroked", ARC_LADDER, 0xFF06, 0xFF08, 0xFF00,
         0x12},
        {"the same colour on both sides: not drawn", ARC_LADDER, 0xFF06, 0xFF06, 0xFF00, -1},
        {"the same colour with bit 0x20: stroke only", ARC_STROKE_ONLY, 0xFF06, 0xFF06, 0xFF00,
         0x30},
        {"bit 0x20 between two colours keeps both", ARC_STROKE_ONLY, 0xFF06, 0xFF08, 0xFF00, 0x32},
        {"borders off: fill only", ARC_LADDER, 0xFF06, 0xFF08, 0, 0x02},
        {"borders off leave other strokes alone", ARC_RIM_KIND, 0xFF06, 0xFF08, 0, 0x42},
        {"a line without a class is drawn on equal colours", ARC_LINE, 0xFF01, 0xFF01, 0xFF00,
         0x10},
        {"starting beyond 84.6 degrees: fill only", ARC_POLAR, 0xFF06, 0xFF08, 0xFF00, 0x02},
        {"starting at 15400 exactly: stroked", ARC_AT_LIMIT, 0xFF06, 0xFF08, 0xFF00, 0x12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eye_above(50, 20, 10000);
        g_overlay_colours.border_colour = c.border;
        sides(5, c.colour_b, 5, c.colour_a);
        const uint16_t n = feed(c.arc);
        if (c.kind < 0) {
            EXPECT_EQ(n, 0);
            continue;
        }
        ASSERT_GE(n, 2);
        EXPECT_EQ(int{g_engine.styles[0].kind}, 0) << "a chain start has no style";
        const EdgeStyle st = g_engine.styles[1];
        EXPECT_EQ(int{st.kind}, c.kind);
        // Southwards runs down the screen: side B's colour on the left, A's on the right.
        EXPECT_EQ(int{st.left}, c.colour_b);
        EXPECT_EQ(int{st.right}, c.colour_a);
    }
    g_overlay_colours = OverlayColours{};
}

TEST_F(ArcTest, ASideWithoutALevelGivesNoColour) {
    eye_above(10, 20, 10000);
    sides(0, 0xFF06, 4, 0xFF08);
    ASSERT_EQ(feed(ARC_LADDER), 4);
    EXPECT_EQ(int{g_engine.styles[1].left}, 0);
    EXPECT_EQ(int{g_engine.styles[1].right}, 0xFF08);
}

TEST_F(ArcTest, OffScreenStretchesKeepOnlyCoarsePoints) {
    eye_above(10, 20, 400);
    // The fixture's geometry: points 0..4 of the arc within 50 pixels of the screen, 5..12
    // beyond its left edge (where segments are still stored), all inside the band's rows.
    for (int k = 0; k <= 12; ++k) {
        ScreenPoint sp;
        project_point(g_camera,
                      vec_from_geo(deg(10), wrap_i16(deg(20) - 120 * k + g_camera.earth_turn),
                                   g_camera.radius),
                      sp);
        ASSERT_EQ(screen_near(sp, 50), k <= 4) << "point " << k << " at x " << sp.x;
        ASSERT_TRUE(sp.y > ENGINE_TOP && sp.y < ENGINE_BOTTOM);
    }
    sides(9, 0xFF06, 9, 0xFF08);
    // Out: the 5 near points, the first far one (its predecessor was near), then only those
    // of levels 1 to 3 (2, 3, 1); back: the far level-9 points are left out until the 5 near
    // ones.
    EXPECT_EQ(feed(ARC_WEST), 5 + 1 + 3 + 5);
    // At level 3 only the coarse points pass at all: 0, 7 (after a near one), 9 and 12.
    sides(3, 0xFF06, 3, 0xFF08);
    EXPECT_EQ(feed(ARC_WEST), 4);
}

// The walk sums the deltas with 16-bit wrapping: an arc across 180 degrees stores exactly the
// points its wrapped positions project to, the finer ones left out below their level.
TEST_F(ArcTest, AWalkThroughTheAntimeridianStoresItsWrappedPositions) {
    eye_above(0, -174, 4000);
    for (uint8_t level : {uint8_t{7}, uint8_t{2}}) {
        SCOPED_TRACE(int{level});
        sides(level, 0xFF06, level, 0xFF08);
        std::vector<std::pair<int16_t, int16_t>> want;
        ArcWalk w = arc_walk_begin(region_, table_element(region_.arcs, ARC_WRAP));
        do {
            if (w.level > level) continue;
            ScreenPoint sp;
            project_point(g_camera,
                          vec_from_geo(w.lat, wrap_i16(int32_t{w.lon} + g_camera.earth_turn),
                                       g_camera.radius),
                          sp);
            ASSERT_TRUE(screen_near(sp, 0)) << "the fixture stays on the screen";
            want.emplace_back(sp.x, sp.y);
        } while (arc_walk_next(w));
        ASSERT_EQ(want.size(), level == 7 ? 25u : 9u);
        ASSERT_EQ(feed(ARC_WRAP), want.size());
        // The first point starts the outline: no style, vertex flags 0 (nothing restarted).
        const EdgeStyle start = g_engine.styles[0];
        EXPECT_EQ(int{start.left} | int{start.right} | int{start.kind}, 0);
        EXPECT_EQ(int{g_engine.points[0].flags}, 0);
        int ups = 0, downs = 0;
        for (size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(int{g_engine.points[k].x}, want[k].first) << "point " << k;
            EXPECT_EQ(int{g_engine.points[k].y}, want[k].second) << "point " << k;
            if (k == 0) continue;
            // Inside the band every segment is stored whole: up the screen side A's colour is
            // on the left, otherwise side B's; its band is that of its upper end.
            const int16_t y0 = want[k - 1].second, y1 = want[k].second;
            const EdgeStyle st = g_engine.styles[k];
            const bool up = y1 < y0;
            (up ? ups : downs) += 1;
            EXPECT_EQ(int{st.left}, up ? 0xFF08 : 0xFF06) << "point " << k;
            EXPECT_EQ(int{st.right}, up ? 0xFF06 : 0xFF08) << "point " << k;
            const int16_t band = engine_band(up ? y1 : y0);
            EXPECT_NE(engine_point_band_row(band)[k / 64] & (1u << ((k % 64) / 8)), 0u)
                << "point " << k;
        }
        EXPECT_GT(ups, 0);
        EXPECT_GT(downs, 0);
    }
}

// screen_near's two unsigned range tests against the four comparisons of its rule, at and
// beside every edge, for the margins the overlays use and for margins that leave nothing.
TEST(ScreenNear, EveryEdgeForEveryMargin) {
    for (int16_t m : {int16_t{-400}, int16_t{-192}, int16_t{-191}, int16_t{-4}, int16_t{0},
                      int16_t{50}, int16_t{2000}}) {
        const int32_t xs[] = {-m - 1,  -m,      -m + 1, 320,  639 + m - 1,
                              639 + m, 640 + m, -32768, 32767};
        const int32_t ys[] = {ENGINE_TOP - m - 1,
                              ENGINE_TOP - m,
                              ENGINE_TOP - m + 1,
                              254,
                              ENGINE_BOTTOM + m,
                              ENGINE_BOTTOM + m + 1,
                              -32768,
                              32767};
        for (int32_t x : xs)
            for (int32_t y : ys) {
                if (x < -32768 || x > 32767 || y < -32768 || y > 32767) continue;
                const ScreenPoint p{static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
                const bool want = -m <= x && x <= ENGINE_RIGHT + m && ENGINE_TOP - m <= y &&
                                  y <= ENGINE_BOTTOM + m;
                EXPECT_EQ(screen_near(p, m), want) << "m " << m << " at " << x << ", " << y;
            }
    }
}

// ---- Feeding a point ------------------------------------------------------------------------

// What a frame holds after feeding: every stored point and style, the count and the band marks.
std::vector<int> frame_store() {
    const Engine& e = g_engine;
    std::vector<int> out{e.point_count};
    for (uint16_t k = 0; k < e.point_count; ++k) {
        const EdgePoint p = e.points[k];
        const EdgeStyle st = e.styles[k];
        out.insert(out.end(), {p.x, p.y, p.flags, st.left, st.right, st.kind});
    }
    out.insert(out.end(), e.bitmaps, e.bitmaps + e.bitmap_bytes);
    return out;
}

// chain_add_point's own handling of a point inside the band after one inside it (the mask that
// swaps the side colours, the band of the upper end by a shift, the one-word repeat test)
// stores exactly what the full rules store, on outlines that run up, down and level, repeat
// points, leave the band on every side and at its edge rows and columns, and fill the store.
TEST_F(OverlayTest, TheInsideCaseStoresWhatTheFullRulesStore) {
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % n);
    };
    const int edge_x[] = {-1, 0, 638, 639, 640};
    const int edge_y[] = {ENGINE_TOP - 2,    ENGINE_TOP - 1, ENGINE_TOP,       ENGINE_TOP + 1,
                          ENGINE_BOTTOM - 1, ENGINE_BOTTOM,  ENGINE_BOTTOM + 1};
    struct Fed {
        int x, y;
        bool begin;
    };
    std::vector<Fed> fed;
    int x = 300, y = 200;
    for (int k = 0; k < 24000; ++k) { // enough to fill the largest budget's points
        switch (next(8)) {
        case 0:
            break; // the same point again
        case 1:
            x += next(21) - 10;
            break; // level
        case 2:
            x = edge_x[next(5)];
            break;
        case 3:
            y = edge_y[next(7)];
            break;
        case 4:
            x = next(700) - 30, y = next(440) + 20;
            break; // anywhere, off the band too
        default:
            x += next(41) - 20, y += next(41) - 20;
            break;
        }
        fed.push_back(Fed{x, y, next(50) == 0});
    }
    const auto feed = [&fed](void (*add)(ChainBuilder&, int16_t, int16_t)) {
        EXPECT_TRUE(engine_begin_frame());
        ChainBuilder c;
        uint8_t kind = 0x12;
        chain_begin(c, kind, 0xFF06, 0xFF08);
        for (const Fed& f : fed) {
            if (f.begin) chain_begin(c, kind ^= 0x20, 0xFF06, 0xFF08);
            add(c, static_cast<int16_t>(f.x), static_cast<int16_t>(f.y));
        }
        return frame_store();
    };
    const std::vector<int> full = feed(chain_feed_point_any);
    const std::vector<int> common = feed(chain_add_point);
    ASSERT_EQ(full[0], common[0]) << "points stored";
    EXPECT_GT(full[0], engine_stats().point_capacity - 3) << "the store fills";
    EXPECT_TRUE(full == common);
    // Fed in runs as the arc walk feeds: a run whose room engine_room_for grants skips the
    // room test, the others keep it; the store still fills to the same point.
    EXPECT_TRUE(engine_begin_frame());
    {
        ChainBuilder c;
        uint8_t kind = 0x12;
        chain_begin(c, kind, 0xFF06, 0xFF08);
        constexpr size_t RUN = 37;
        for (size_t k = 0; k < fed.size(); k += RUN) {
            const size_t stop = std::min(fed.size(), k + RUN);
            const bool roomy = engine_room_for(static_cast<int32_t>(stop - k));
            for (size_t j = k; j < stop; ++j) {
                if (fed[j].begin) chain_begin(c, kind ^= 0x20, 0xFF06, 0xFF08);
                const int16_t fx = static_cast<int16_t>(fed[j].x),
                              fy = static_cast<int16_t>(fed[j].y);
                roomy ? chain_feed_point<true>(c, fx, fy) : chain_feed_point<false>(c, fx, fy);
            }
        }
    }
    const std::vector<int> runs = frame_store();
    ASSERT_EQ(full[0], runs[0]) << "points stored in runs";
    EXPECT_TRUE(full == runs);
}

// An arc walked while the store is nearly full stores what feeding its points one by one
// through chain_add_point stores, for every room left from none to more than the arc needs.
TEST_F(ArcTest, AnArcAtTheEndOfTheStoreStopsWhereTheFullRulesStop) {
    eye_above(0, -174, 4000);
    sides(7, 0xFF06, 7, 0xFF08);
    std::vector<std::pair<int16_t, int16_t>> want;
    ArcWalk w = arc_walk_begin(region_, table_element(region_.arcs, ARC_WRAP));
    do {
        if (w.level > 7) continue;
        ScreenPoint sp;
        project_point(
            g_camera,
            vec_from_geo(w.lat, wrap_i16(int32_t{w.lon} + g_camera.earth_turn), g_camera.radius),
            sp);
        ASSERT_TRUE(screen_near(sp, 0)) << "the fixture stays on the screen";
        want.emplace_back(sp.x, sp.y);
    } while (arc_walk_next(w));
    // Fills the store with a level outline inside the band until at most `left` places
    // remain before its limit (a store refuses points from two short of its capacity on).
    const auto fill = [](int left) {
        engine_end_frame();
        EXPECT_TRUE(engine_begin_frame());
        ChainBuilder c;
        chain_begin(c, 0x12, 0xFF06, 0xFF08);
        int16_t x = 0;
        while (g_engine.point_count + left + 2 < g_engine.point_capacity) {
            chain_add_point(c, x, 200);
            x = static_cast<int16_t>(x == 600 ? 0 : x + 1);
        }
    };
    for (int left = 0; left <= 2 * static_cast<int>(want.size()) + 8; ++left) {
        SCOPED_TRACE(left);
        fill(left);
        ChainBuilder c;
        chain_begin(c, 0x12, 0xFF08, 0xFF06);
        for (const auto& [x, y] : want) chain_add_point(c, x, y);
        const std::vector<int> one_by_one = frame_store();
        fill(left);
        arc_feed(region_, table_element(region_.arcs, ARC_WRAP));
        const std::vector<int> walked = frame_store();
        ASSERT_EQ(one_by_one[0], walked[0]) << "points stored";
        EXPECT_TRUE(one_by_one == walked);
    }
}

// Frames over the fixture map in the headless host. A test that stops at an ASSERT still
// gives the frame's and the map's blocks back before it closes the host (they live in its far
// heap, and a frame held over would point into the next test's heap), and puts the render
// settings back.
class MapOverlay : public ::testing::Test {
  protected:
    void TearDown() override {
        engine_end_frame();
        frame_unload_map();
        host_close();
        g_render_settings = RenderSettings{};
    }
};

// The frame's arc loop (levels copied as the areas get them, the arc table stepped through
// by parts) stores exactly what feeding every arc of the region through arc_feed stores.
TEST_F(MapOverlay, TheArcLoopFeedsWhatArcFeedFeeds) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(BELVU_BINARY_DIR) / "overlay-arc-loop";
    fs::create_directories(dir);
    ASSERT_EQ(frame_fixture_write(dir.string()), "");
    struct View {
        double lat, lon;
        int alt_km;
        int16_t style;
    };
    int shown_in_all = 0; // point features shown, over the views
    for (const View& v : {View{10, 10, 3000, 0}, View{0, 0, 10000, 1}, View{12, 8, 1000, 2}}) {
        SCOPED_TRACE(v.alt_km);
        error_log_init(g_error_log);
        host_open_headless(HostConfig{});
        FrameRequest r;
        r.map_dir = dir.string();
        r.lat_deg = v.lat;
        r.lon_deg = v.lon;
        r.alt_km = v.alt_km;
        r.style = v.style;
        r.utc = "1994-03-21T10:40";
        ASSERT_EQ(frame_prepare(r), "");
        ASSERT_EQ(frame_load_map(r), "");
        const auto stored = [] {
            std::vector<int> out;
            for (uint16_t k = 0; k < g_engine.point_count; ++k) {
                const EdgePoint p = g_engine.points[k];
                const EdgeStyle st = g_engine.styles[k];
                out.insert(out.end(), {p.x, p.y, p.flags, st.left, st.right, st.kind});
            }
            return out;
        };
        ASSERT_TRUE(engine_begin_frame());
        bands_update(g_camera);
        map_overlay_produce();
        const std::vector<int> by_frame = stored();
        // The frame's projector gives each area the level and each point feature the symbol
        // that the functions asked one at a time give.
        const TableHeader& features = g_region.features;
        const uint16_t symbols = g_engine.symbol_count;
        int levelled = 0, shown = 0;
        for (int32_t i = 0; i < features.total; ++i) {
            uint8_t* f = table_element(features, static_cast<uint16_t>(i));
            if (i < features.count1) {
                if (feature_level(f) == 0) continue;
                EXPECT_EQ(int{feature_level(f)}, int{area_detail_level(f)}) << "area " << i;
                ++levelled;
            } else if (i > features.count1 && g_overlay_colours.city_colour != 0) {
                const bool was = feature_on_screen(f);
                symbol_feature_place(f);
                EXPECT_EQ(feature_on_screen(f), was) << "point " << i;
                shown += was;
            }
        }
        EXPECT_GT(levelled, 0);
        shown_in_all += shown;
        EXPECT_EQ(g_engine.symbol_count, symbols + shown) << "each shown point placed again";
        engine_end_frame();
        ASSERT_TRUE(engine_begin_frame());
        for (int16_t j = 0; j < g_region.arcs.total; ++j)
            arc_feed(g_region, table_element(g_region.arcs, static_cast<uint16_t>(j)));
        EXPECT_GT(g_engine.point_count, 20) << "the view draws arcs";
        EXPECT_EQ(by_frame, stored());
        engine_end_frame();
        frame_unload_map();
        host_close();
    }
    EXPECT_GT(shown_in_all, 0) << "the views show cities";
}

// A region with fewer areas than the one drawn before it: an arc whose side index lies past
// the new table's areas has no level from that side, whatever the old table's area of that
// index had.
TEST_F(MapOverlay, ASmallerAreaTableKeepsNoLevelsOfTheLastOne) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(BELVU_BINARY_DIR) / "overlay-smaller-table";
    fs::create_directories(dir);
    ASSERT_EQ(frame_fixture_write(dir.string()), "");
    error_log_init(g_error_log);
    host_open_headless(HostConfig{});
    FrameRequest r;
    r.map_dir = dir.string();
    r.lat_deg = 10;
    r.lon_deg = 10;
    r.alt_km = 3000;
    r.style = 1;
    r.utc = "1994-03-21T10:40";
    ASSERT_EQ(frame_prepare(r), "");
    ASSERT_EQ(frame_load_map(r), "");
    ASSERT_TRUE(engine_begin_frame());
    bands_update(g_camera);
    map_overlay_produce();
    engine_end_frame();
    int16_t stale = -1; // an area past the small table's two with a level in that frame
    for (int16_t i = 2; i < g_region.features.count1 && stale < 0; ++i)
        if (feature_level(table_element(g_region.features, static_cast<uint16_t>(i))) > 0)
            stale = i;
    frame_unload_map();
    ASSERT_GE(stale, 2) << "the fixture view gives a level to an area past the second";

    RegionContents small = two_area_region();
    std::vector<ArcDelta> south(8, ArcDelta{0, -91, 1});
    small.groups[0].push_back(arc_draft(1, 0, 0x32, 1, deg(10), deg(12), south));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(mapwrite_region(small, &bytes), "");
    MapMemorySource src(bytes.data(), bytes.size());
    ASSERT_TRUE(region_read(src, g_region));
    // The writer keeps sides to the areas; the side past them is set in the loaded record.
    uint8_t* arc = table_element(g_region.arcs, 0);
    arc[0] = static_cast<uint8_t>(stale & 0xFF);
    arc[1] = static_cast<uint8_t>(stale >> 8);
    ASSERT_EQ(arc_side_b(arc), stale);
    ASSERT_TRUE(engine_begin_frame());
    map_overlay_produce();
    EXPECT_EQ(g_engine.point_count, 0) << "no side of the arc has a level";
    engine_end_frame();
}

} // namespace
