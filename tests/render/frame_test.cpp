// Memory failures of a frame: the scratch arrays of the rim and the terminator (402, 404)
// and the engine's frame buffers (922 through render_frame).
#include <string>

#include "camera/camera.h"
#include "core/core.h"
#include "frame_setup.h"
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

TEST(RenderFrameMemory, FrameBuffersThatCannotBeHadLog922AndDrawNothing) {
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

} // namespace
