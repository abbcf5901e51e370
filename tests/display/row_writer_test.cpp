// The row writers against the driver calls they stand for: for every way a row can be drawn,
// the planes, latches, registers and dirty flag end as after one draw_pixel / draw_hline
// call a run.
#include "../host/adapter_state.h"
#include "display_fixture.h"
#include "host/vga.h"

#include <algorithm>
#include <random>
#include <string>

namespace {

using host_vga_detail::g_vga;

struct TestRun {
    int16_t x0, x1; // x0 == x1 drawn as a pixel when pixel is set
    uint8_t colour;
    bool pixel;
};

struct Case {
    int16_t y;
    uint8_t map_mask;
    bool start_clean;
};

// The rows: the top and bottom of the screen, the middle, just off it, and one whose offsets
// wrap round the 64 KB window.
const Case CASES[] = {{0, 0x0F, true},   {200, 0x0F, false}, {479, 0x0F, true}, {240, 0x05, true},
                      {300, 0x00, true}, {-1, 0x0F, true},   {480, 0x0F, true}, {819, 0x0F, true}};

// The screen in many colours, the registers as a driver call leaves them, then the case's Map
// Mask and dirty flag.
void prepare(const Case& c) {
    host_video_set_mode(0x12);
    for (int16_t y = 0; y < 480; ++y)
        for (int16_t x = 0; x < 640; x += 8)
            draw_hline(x, static_cast<int16_t>(x + 2 + (x + y) % 5), y,
                       static_cast<uint16_t>((x / 8 + y) % 16));
    draw_pixel(5, 470, 12);
    host_vga_seq_write(VGA_SEQ_MAP_MASK, c.map_mask);
    host_vga_read(1234);
    if (c.start_clean) g_vga.dirty = false;
}

void draw_by_calls(const std::vector<TestRun>& runs, int16_t y) {
    for (const TestRun& r : runs) {
        if (r.pixel)
            draw_pixel(r.x0, y, r.colour);
        else
            draw_hline(r.x0, r.x1, y, r.colour);
    }
}

// Pixels through pixel(), or through pixel_on() where the writer says it may be used.
void draw_by(RowWriter& w, const std::vector<TestRun>& runs, bool pixel_on = false) {
    for (const TestRun& r : runs) {
        if (r.pixel && pixel_on && w.on_screen())
            w.pixel_on(r.x0, r.colour);
        else if (r.pixel)
            w.pixel(r.x0, r.colour);
        else
            w.run(r.x0, r.x1, r.colour);
    }
}

// A cover takes each run by its end.
void draw_by(RowCover& cover, const std::vector<TestRun>& runs) {
    for (const TestRun& r : runs) cover.to(static_cast<int16_t>(r.x1 + 1), r.colour);
}

class RowWriterTest : public DisplayTest {
  protected:
    // Draws the runs by calls and by the writer; the adapter must end the same.
    void expect_writer_matches(const Case& c, const std::vector<TestRun>& runs, const char* what) {
        prepare(c);
        draw_by_calls(runs, c.y);
        const AdapterState want = adapter_state();
        for (bool pixel_on : {false, true}) {
            prepare(c);
            RowWriter w(c.y);
            EXPECT_EQ(w.on_screen(), c.y >= 0 && c.y < 480 && c.map_mask == 0x0F);
            draw_by(w, runs, pixel_on);
            w.finish();
            const AdapterState got = adapter_state();
            EXPECT_TRUE(got == want)
                << what << ", row " << c.y << ", map mask " << int{c.map_mask}
                << (pixel_on ? ", pixel_on" : "") << ":" << adapter_differences(got, want);
        }
    }
};

TEST_F(RowWriterTest, RunsAndPixelsLeaveWhatTheirCallsLeave) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> xs(-40, 700), lengths(0, 120), colours(0, 255), kinds(0, 5);
    for (const Case& c : CASES) {
        for (int round = 0; round < 12; ++round) {
            std::vector<TestRun> runs;
            const int n = round % 9;
            for (int i = 0; i < n; ++i) {
                const int x0 = xs(rng);
                const int k = kinds(rng);
                // Pixels, runs inside one byte and across many, runs ending before they start.
                const int x1 =
                    k == 0 ? x0 - 1 - lengths(rng) % 5 : x0 + (k == 1 ? 0 : lengths(rng));
                runs.push_back(TestRun{static_cast<int16_t>(x0), static_cast<int16_t>(x1),
                                       static_cast<uint8_t>(colours(rng)), k == 2});
            }
            expect_writer_matches(c, runs, "random runs");
        }
    }
    // The extremes of the coordinates.
    const std::vector<TestRun> edges = {{-32768, -32000, 3, false}, {32000, 32767, 4, false},
                                        {-32768, 32767, 5, false},  {639, 639, 6, true},
                                        {640, 640, 7, true},        {-1, -1, 8, true}};
    for (const Case& c : CASES) expect_writer_matches(c, edges, "extreme runs");
    // Nothing drawn leaves the registers and latches alone.
    for (const Case& c : CASES) expect_writer_matches(c, {}, "no runs");
    expect_writer_matches(CASES[1], {{50, 10, 3, false}}, "one run ending before it starts");
}

// Runs that cover 0..639 one after the other, cut at random places.
std::vector<TestRun> tiling(std::mt19937& rng, int pieces) {
    std::uniform_int_distribution<int> cuts(1, 639), colours(0, 255);
    std::vector<int> at;
    for (int i = 0; i < pieces; ++i) at.push_back(cuts(rng));
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    std::vector<TestRun> runs;
    int from = 0;
    for (int to : at) {
        runs.push_back(TestRun{static_cast<int16_t>(from), static_cast<int16_t>(to - 1),
                               static_cast<uint8_t>(colours(rng)), false});
        from = to;
    }
    runs.push_back(
        TestRun{static_cast<int16_t>(from), 639, static_cast<uint8_t>(colours(rng)), false});
    return runs;
}

TEST_F(RowWriterTest, ACoverOfTheRowLeavesWhatItsCallsLeave) {
    std::mt19937 rng(3);
    for (const Case& c : CASES) {
        for (int pieces : {0, 1, 2, 7, 30, 200, 700}) {
            const std::vector<TestRun> runs = tiling(rng, pieces);
            prepare(c);
            draw_by_calls(runs, c.y);
            const AdapterState want = adapter_state();
            prepare(c);
            RowCover cover(c.y);
            draw_by(cover, runs);
            if (!cover.commit()) {
                // Only rows off the screen, or planes held back by the Map Mask, go the long way.
                EXPECT_TRUE(c.y < 0 || c.y >= 480 || c.map_mask != 0x0F) << c.y;
                RowWriter w(c.y);
                draw_by(w, runs);
                w.finish();
            }
            const AdapterState got = adapter_state();
            EXPECT_TRUE(got == want) << pieces << " pieces, row " << c.y << ", map mask "
                                     << int{c.map_mask} << ":" << adapter_differences(got, want);
        }
    }
}

// Runs whose bytes reach just short of, to and just past the eight words every run stores
// after its first byte, and long ones, from both ends of a byte: the words stored past a
// run's end are all stored again by the runs after it.
TEST_F(RowWriterTest, ACoverOfRunsAroundItsEightWordStore) {
    const std::vector<std::vector<int>> widths = {
        {1, 7, 8, 9, 64, 65, 71, 72, 73, 80, 81, 88},
        {7, 72, 1, 73, 9, 79, 8, 144, 145, 6},
        {3, 630},
        {639},
    };
    for (const std::vector<int>& row : widths) {
        std::vector<TestRun> runs;
        int from = 0;
        uint8_t colour = 1;
        for (int w : row) {
            runs.push_back(TestRun{static_cast<int16_t>(from), static_cast<int16_t>(from + w - 1),
                                   colour, false});
            from += w;
            colour = static_cast<uint8_t>(colour % 15 + 1);
        }
        runs.push_back(TestRun{static_cast<int16_t>(from), 639, 0, false});
        ASSERT_LE(from, 639);
        prepare(CASES[1]);
        draw_by_calls(runs, CASES[1].y);
        const AdapterState want = adapter_state();
        prepare(CASES[1]);
        RowCover cover(CASES[1].y);
        draw_by(cover, runs);
        ASSERT_TRUE(cover.commit());
        const AdapterState got = adapter_state();
        EXPECT_TRUE(got == want) << row.size() << " runs from width " << row[0] << ":"
                                 << adapter_differences(got, want);
    }
}

TEST_F(RowWriterTest, ACoverThatGoesBackOrStopsShortIsNotCommitted) {
    struct End {
        int16_t x;
        uint8_t colour;
    };
    const std::vector<std::vector<End>> lists = {
        {{100, 3}, {601, 4}},           // stops short
        {{100, 3}, {90, 4}, {640, 5}},  // goes back
        {{100, 3}, {640, 4}, {0, 5}},   // goes back after the end
        {{100, 3}, {-5, 4}, {640, 5}},  // goes back past the start
        {{700, 3}, {600, 4}, {640, 5}}, // back from past the end
    };
    for (const std::vector<End>& ends : lists) {
        prepare(CASES[1]);
        const AdapterState before = adapter_state();
        RowCover cover(CASES[1].y);
        for (const End& e : ends) cover.to(e.x, e.colour);
        EXPECT_FALSE(cover.commit()) << ends.size() << " ends from " << ends[0].x;
        EXPECT_TRUE(adapter_state() == before) << "nothing written";
    }
}

// Ends where the cover already is draw nothing, ends past 640 count as 640: the runs
// [0, 99], [100, 639] in the colours given with those ends.
TEST_F(RowWriterTest, ACoverTakesRepeatedAndFarEnds) {
    prepare(CASES[1]);
    draw_hline(0, 99, CASES[1].y, 3);
    draw_hline(100, 639, CASES[1].y, 4);
    const AdapterState want = adapter_state();
    prepare(CASES[1]);
    RowCover cover(CASES[1].y);
    cover.to(0, 9);
    cover.to(100, 3);
    cover.to(100, 9);
    cover.to(9000, 4);
    cover.to(640, 9);
    cover.to(700, 9);
    ASSERT_TRUE(cover.commit());
    EXPECT_TRUE(adapter_state() == want);
}

// Masked writes laid over a cover that holds, then one commit: the adapter ends as after the
// cover's calls and then one call per pixel or run, the Set/Reset colour and latches the last
// write's. Also over a row the writes leave as it was, whose cover still changes bits.
TEST_F(RowWriterTest, MaskedWritesOverACoverLeaveWhatTheirCallsLeave) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> xs(0, 639), lengths(0, 90), colours(0, 255), kinds(0, 2);
    for (int round = 0; round < 40; ++round) {
        const std::vector<TestRun> cover_runs = tiling(rng, round % 9 * 3);
        std::vector<TestRun> lines;
        for (int i = round % 5 == 0 ? 0 : 1 + round; i > 0; --i) {
            const int x0 = xs(rng), kind = kinds(rng);
            const int x1 = kind == 0 ? x0 : std::min(639, x0 + (kind == 1 ? 1 : lengths(rng)));
            lines.push_back(TestRun{static_cast<int16_t>(x0), static_cast<int16_t>(x1),
                                    static_cast<uint8_t>(colours(rng)), kind == 0});
        }
        for (bool again : {false, true}) {
            const Case& c = CASES[round % 3];
            auto start = [&] {
                prepare(c);
                if (!again) return;
                draw_by_calls(cover_runs, c.y);
                draw_by_calls(lines, c.y);
                g_vga.dirty = false;
            };
            start();
            draw_by_calls(cover_runs, c.y);
            draw_by_calls(lines, c.y);
            const AdapterState want = adapter_state();
            start();
            RowCover cover(c.y);
            draw_by(cover, cover_runs);
            ASSERT_TRUE(cover.holds());
            RowCover::Lines out;
            uint32_t last = RowCover::NO_LINES;
            for (const TestRun& r : lines) {
                last = RowCover::spread_of(r.colour);
                if (r.pixel)
                    out.pixel(static_cast<uint32_t>(r.x0), last);
                else
                    out.run(static_cast<uint32_t>(r.x0), static_cast<uint32_t>(r.x1), last);
            }
            cover.commit(out, last);
            const AdapterState got = adapter_state();
            EXPECT_TRUE(got == want) << "round " << round << (again ? ", drawn again" : "") << ":"
                                     << adapter_differences(got, want);
        }
    }
}

// The picture is dirty when a bit on the screen changes and only then, whichever bytes of a
// run (its ends, its whole bytes, a cover's words) carry the change.
TEST_F(RowWriterTest, DirtyExactlyWhenABitChanges) {
    const int16_t y = 100;
    for (int16_t changed_byte : {int16_t{-1}, int16_t{0}, int16_t{2}, int16_t{40}, int16_t{79}}) {
        for (int way = 0; way < 3; ++way) {
            host_video_set_mode(0x12);
            draw_hline(0, 639, y, 5);
            if (changed_byte >= 0) draw_pixel(static_cast<int16_t>(changed_byte * 8 + 3), y, 9);
            g_vga.dirty = false;
            if (way == 0) {
                draw_hline(0, 639, y, 5);
            } else if (way == 1) {
                RowWriter w(y);
                w.run(0, 639, 5);
                w.finish();
            } else {
                RowCover cover(y);
                cover.to(640, 5);
                ASSERT_TRUE(cover.commit());
            }
            EXPECT_EQ(g_vga.dirty, changed_byte >= 0) << "way " << way << ", byte " << changed_byte;
        }
    }
}

// Symbol rows by the writer as draw_symbol_row draws them: both bytes, empty rows drawing
// nothing, at the row's ends and off the screen.
TEST_F(RowWriterTest, SymbolBitsLeaveWhatDrawSymbolRowLeaves) {
    std::mt19937 rng(13);
    std::uniform_int_distribution<int> xs(-12, 650), any(0, 255);
    for (const Case& c : CASES) {
        for (int round = 0; round < 8; ++round) {
            std::vector<std::pair<int16_t, uint16_t>> rows;
            for (int i = 0; i < 6; ++i) {
                const int bits = any(rng) % 5 == 0 ? 0 : any(rng);
                const int x = i == 0 ? 632 + round : xs(rng);
                rows.emplace_back(static_cast<int16_t>(x),
                                  static_cast<uint16_t>(bits * 256 + any(rng)));
            }
            prepare(c);
            for (auto [x, word] : rows) draw_symbol_row(x, c.y, word);
            const AdapterState want = adapter_state();
            prepare(c);
            RowWriter w(c.y);
            for (auto [x, word] : rows)
                w.bits(x, static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word & 0xFF));
            w.finish();
            const AdapterState got = adapter_state();
            EXPECT_TRUE(got == want) << "row " << c.y << ", map mask " << int{c.map_mask} << ":"
                                     << adapter_differences(got, want);
        }
    }
}

} // namespace
