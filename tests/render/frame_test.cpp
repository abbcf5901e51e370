// Memory failures of a frame: the scratch arrays of the rim and the terminator (402, 404)
// and the engine's frame buffers (922 through render_frame).
#include <filesystem>
#include <optional>
#include <string>

#include "camera/camera.h"
#include "core/core.h"
#include "frame_setup.h"
#include "host/host.h"
#include "host/run.h"
#include "host/vga.h"
#include "mapwrite/mapwrite.h"
#include "render_test_util.h"

namespace {

struct LogEntry {
    int message, severity, site;
};

std::vector<LogEntry> log_entries() {
    std::vector<LogEntry> v;
    for (int i = 0; i < g_error_log.count; ++i) {
        const ErrorRecord& r = g_error_log.records[i];
        v.push_back({r.message, r.severity, r.site});
    }
    return v;
}

class ShadeMemoryTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        error_log_init(g_error_log);
    }
    void TearDown() override {
        error_log_init(g_error_log);
        ScreenTest::TearDown();
    }
    static void view(const char* utc) {
        FrameRequest r;
        r.lat_deg = 10;
        r.lon_deg = 20;
        r.alt_km = 10000;
        r.utc = utc;
        ASSERT_EQ(frame_prepare(r), "");
    }
    // Runs the producer with `free_bytes` left on the far heap after the engine's buffers;
    // the number of points it fed.
    static uint16_t shade_with(uint32_t free_bytes) {
        engine_end_frame();
        EXPECT_TRUE(engine_begin_frame());
        const uint32_t before = host_farheap_free_bytes();
        {
            HeapFiller filler(free_bytes);
            EXPECT_EQ(host_farheap_free_bytes(), free_bytes);
            globe_shade_produce();
        }
        EXPECT_EQ(host_farheap_free_bytes(), before) << "the scratch arrays are given back";
        return g_engine.point_count;
    }
};

constexpr const char* TERMINATOR_UTC = "1994-03-21T15:00"; // the rim part lit, part dark
constexpr const char* DAY_UTC = "1994-03-21T10:40";        // the whole visible globe lit

TEST_F(ShadeMemoryTest, ScratchArraysThatCannotBeHad) {
    // Each block costs its size in paragraphs plus one: rows 96 angles (208 bytes), each
    // circle's 64 points (400 bytes).
    struct Case {
        const char* name;
        const char* utc;
        uint32_t free_bytes;
        int site; // 0: no record
        bool fed; // something was fed
        bool all; // as much as with memory to spare
    };
    const Case cases[] = {
        {"no room for the rows", TERMINATOR_UTC, 192, 402, false, false},
        {"rows but no rim points", TERMINATOR_UTC, 592, 402, false, false},
        {"rows and rim but no terminator: the rim alone", TERMINATOR_UTC, 608, 404, true, false},
        {"room for all three", TERMINATOR_UTC, 1008, 0, true, true},
        {"a whole lit rim needs no terminator", DAY_UTC, 608, 0, true, true},
        {"a whole lit rim still needs its rows and points", DAY_UTC, 592, 402, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view(c.utc);
        const uint16_t full = shade_with(4096);
        ASSERT_TRUE(error_ok());
        ASSERT_GT(full, 0);
        const uint16_t n = shade_with(c.free_bytes);
        if (c.site == 0) {
            EXPECT_TRUE(log_entries().empty());
        } else {
            ASSERT_EQ(log_entries().size(), 1u);
            EXPECT_EQ(log_entries()[0].message, MSG_NO_MEMORY);
            EXPECT_EQ(log_entries()[0].severity, SEV_ERROR);
            EXPECT_EQ(log_entries()[0].site, c.site);
        }
        EXPECT_EQ(n > 0, c.fed);
        if (c.all)
            EXPECT_EQ(n, full);
        else
            EXPECT_LT(n, full);
        error_log_init(g_error_log);
    }
}

TEST_F(ShadeMemoryTest, WithoutTheTerminatorTheRimIsStillOutlined) {
    view(TERMINATOR_UTC);
    shade_with(608);
    ASSERT_EQ(log_entries().size(), 1u);
    // Only the rim chain: every stored segment is the stroked rim kind, none the plain lit one.
    int rim = 0;
    for (uint16_t i = 0; i < g_engine.point_count; ++i) {
        const uint8_t kind = g_engine.styles[i].kind;
        EXPECT_TRUE(kind == 0 || kind == KIND_RIM) << "point " << i;
        rim += kind == KIND_RIM;
    }
    EXPECT_GT(rim, 10);
}

// ---- The frame pipeline --------------------------------------------------------------------

// Frames in a headless host of their own. A test that stops at an ASSERT still gives the
// frame's and the map's blocks back before the host closes, and leaves the log and the render
// settings as the next test expects them.
class RenderFrameMemory : public ::testing::Test {
  protected:
    void TearDown() override {
        engine_end_frame();
        frame_unload_map();
        host_close();
        g_render_settings = RenderSettings{};
        error_log_init(g_error_log);
    }
};

TEST_F(RenderFrameMemory, FrameBuffersThatCannotBeHadLog922AndDrawNothing) {
    struct Case {
        uint32_t heap_kb;
        bool drawn;
    };
    // The budget needs 10 KB above the 22,404-byte reserve for its smallest row: 32 KB is
    // enough (F = 10), 31 KB is not (F = 9), and 24 KB leaves 8 KB less than the row needs.
    const Case cases[] = {{24, false}, {31, false}, {32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.heap_kb) + " KB heap");
        error_log_init(g_error_log);
        HostConfig cfg;
        cfg.heap_kb = c.heap_kb;
        host_open_headless(cfg);
        host_video_set_mode(0x12);
        FrameRequest r;
        r.utc = DAY_UTC;
        r.lat_deg = 10;
        r.lon_deg = 20;
        r.grid = -1;
        ASSERT_EQ(frame_prepare(r), "");
        fill_rect(0, 0, 639, 479, 5); // so that anything drawn shows
        const uint32_t before = host_farheap_free_bytes();
        render_frame(nullptr);
        EXPECT_EQ(host_farheap_free_bytes(), before) << "every buffer given back";
        std::vector<uint8_t> px(640 * 480);
        host_vga_snapshot(px.data());
        const int centre = px[254 * 640 + 320];
        if (c.drawn) {
            EXPECT_TRUE(error_ok());
            EXPECT_EQ(centre, 2) << "the lit sea at the globe's centre";
        } else {
            const auto log = log_entries();
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].message, MSG_NO_MEMORY);
            EXPECT_EQ(log[0].severity, SEV_ERROR);
            EXPECT_EQ(log[0].site, 922);
            EXPECT_EQ(centre, 5) << "nothing drawn";
            EXPECT_EQ(px[63 * 640], 5);
        }
        engine_end_frame();
        host_close();
    }
    error_log_init(g_error_log);
}

// A country 20 degrees square whose coast is a saw of fine points (level 6) between its
// corners (level 1): at 3000 km its area is drawn at level 6 and the saw is fed, one level
// coarser it is a plain square.
std::string write_saw_coast_map(const std::filesystem::path& dir, int tooth, int height) {
    NamePoolBuilder names;
    RegionContents r;
    r.bounds.alt_low = 0;
    r.bounds.alt_high = 32767;
    Feature f;
    f.name = static_cast<uint16_t>(names.add("Sawland"));
    f.lon = f.lat = 1820; // 10 degrees
    f.kind = 107;
    f.size = 250;
    f.half_width = f.half_height = 1820;
    f.colour = f.season_colour = 0xFF06;
    f.political = 1;
    r.areas.push_back(f);
    r.points.push_back(Feature{}); // the reserved origin slot
    ArcDraft a;
    a.side_b = -1;
    a.side_a = 0; // the land on the left, walked anticlockwise
    a.kind = 0x22;
    a.min_level = 1;
    const int side = 3640; // 20 degrees
    const int dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& d : dirs) {
        for (int run = 0; run < side; run += tooth) {
            const int out = run + tooth < side ? 1 : 0; // the last step lands on the corner
            const int8_t level = out ? 6 : 1;
            // Half a tooth forward and out to the sea side, then back onto the line.
            a.deltas.push_back(ArcDelta{static_cast<int8_t>(d[0] * tooth / 2 + d[1] * height),
                                        static_cast<int8_t>(d[1] * tooth / 2 - d[0] * height), 6});
            a.deltas.push_back(ArcDelta{static_cast<int8_t>(d[0] * tooth / 2 - d[1] * height),
                                        static_cast<int8_t>(d[1] * tooth / 2 + d[0] * height),
                                        level});
        }
    }
    r.groups[0].push_back(a);
    r.names = names.bytes();
    std::vector<uint8_t> bytes;
    if (std::string e = mapwrite_region(r, &bytes); !e.empty()) return e;
    if (std::string e = mapwrite_save((dir / "saw.geo").string(), bytes); !e.empty()) return e;
    RegistryEntry e;
    e.bounds = r.bounds;
    e.name = "saw";
    if (std::string err = mapwrite_registry({e}, &bytes); !err.empty()) return err;
    return mapwrite_save((dir / "geofiles.reg").string(), bytes);
}

// The saw country seen from 3000 km with `free_bytes` left on the heap (0: all of it) at a
// detail factor: the screen, what the engine met and the coarser feeds taken.
struct SawShot {
    std::vector<uint8_t> px;
    int points = 0, capacity = 0, feeds = 0;
    bool edges_dropped = false;
};
SawShot draw_saw(const std::filesystem::path& dir, uint32_t free_bytes, int16_t detail) {
    error_log_init(g_error_log);
    host_open_headless(HostConfig{});
    host_video_set_mode(0x12);
    FrameRequest r;
    r.map_dir = dir.string();
    r.utc = DAY_UTC;
    r.lat_deg = 10;
    r.lon_deg = 10;
    r.alt_km = 3000;
    r.grid = -1;
    EXPECT_EQ(frame_prepare(r), "");
    EXPECT_EQ(frame_load_map(r), "");
    g_render_settings.detail_factor = detail;
    SawShot s;
    {
        std::optional<HeapFiller> filler;
        if (free_bytes != 0) filler.emplace(free_bytes);
        render_frame(nullptr);
        s.points = engine_stats().points;
        s.capacity = engine_stats().point_capacity;
        s.edges_dropped = engine_stats().edges_dropped;
    }
    s.feeds = render_frame_coarser_feeds();
    EXPECT_TRUE(error_ok());
    EXPECT_EQ(g_render_settings.detail_factor, detail) << "the setting is left as it was";
    s.px.assign(640 * 480, 0);
    host_vga_snapshot(s.px.data());
    frame_unload_map();
    host_close();
    g_render_settings.detail_factor = 4;
    error_log_init(g_error_log);
    return s;
}

std::filesystem::path saw_dir(const char* name, int tooth, int height) {
    const std::filesystem::path dir = std::filesystem::path(BELVU_BINARY_DIR) / name;
    std::filesystem::create_directories(dir);
    EXPECT_EQ(write_saw_coast_map(dir, tooth, height), "");
    return dir;
}

// A frame whose points overflow the store is fed again coarser and comes out exactly as the
// coarser frame does with room to spare; one that fits is drawn as it is.
TEST_F(RenderFrameMemory, FrameThatFillsThePointStoreIsDrawnCoarserWithNoOpenOutline) {
    const auto dir = saw_dir("render-coarser-feed", 40, 10); // teeth of 0.22 x 0.05 degree
    const SawShot roomy = draw_saw(dir, 0, 4), roomy_coarser = draw_saw(dir, 0, 2);
    ASSERT_EQ(roomy.feeds, 0);
    ASSERT_GT(roomy.points, roomy_coarser.points) << "the coarser level has fewer points";
    // The smallest budget row: 512 points, too few for the view at its own level.
    const uint32_t row6 = 22404 + 10 * 1024 + 512;
    const SawShot tight = draw_saw(dir, row6, 4);
    ASSERT_EQ(tight.capacity, 512);
    ASSERT_GT(roomy.points + 2, tight.capacity);
    ASSERT_LT(roomy_coarser.points + 2, tight.capacity);
    EXPECT_EQ(tight.feeds, 1);
    EXPECT_EQ(tight.points, roomy_coarser.points);
    EXPECT_TRUE(tight.px == roomy_coarser.px) << "drawn as the coarser frame, no streaks";
}

// Rows through the saw's top and bottom cross 364 edges of tall teeth, more than the table's
// 298: the frame is drawn again coarser, as a plain square.
TEST_F(RenderFrameMemory, FrameWithMoreEdgesOnARowThanTheTableHoldsIsDrawnCoarser) {
    const auto dir = saw_dir("render-coarser-edges", 20, 60); // teeth of 0.11 x 0.33 degree
    const SawShot coarser = draw_saw(dir, 0, 2);
    ASSERT_FALSE(coarser.edges_dropped);
    ASSERT_EQ(coarser.feeds, 0);
    const SawShot fine = draw_saw(dir, 0, 4);
    EXPECT_EQ(fine.feeds, 1);
    EXPECT_FALSE(fine.edges_dropped) << "the second drawing found room for every edge";
    EXPECT_TRUE(fine.px == coarser.px) << "drawn over as the coarser frame, no streaks";
}

} // namespace
