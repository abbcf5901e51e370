// The emulated adapter against the write-mode-0 / read-mode-0 rules the display driver
// relies on: masked read-modify-write, Set/Reset, Map Mask, latches, Read Map Select.
#include "host/run.h"
#include "host/vga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Checks the emulated adapter by setting its registers, writing bytes to its window and comparing
// the planes or the decoded 640 by 480 picture. The fixture opens a host in mode 0x12 for each
// test, which starts from cleared planes, Map Mask 0x0F, Enable Set/Reset 0 and Bit Mask 0xFF.
// draw_masked puts pixels in, planes_at and host_vga_snapshot take them out. Registers and latches
// are shared by all these calls, so order matters: both helpers change the latches. The later
// tests hold the faster paths, run writes and VgaSetResetBatch, against plain port writes.
class VgaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_open_headless(HostConfig{});
        host_video_set_mode(0x12);
    }
    void TearDown() override { host_close(); }

    // Reads back one byte of each plane with Read Map Select.
    static std::vector<uint8_t> planes_at(uint16_t offset) {
        // The result is in plane order, so a byte filled with colour 9 gives {0xFF, 0, 0, 0xFF}.
        // Each read also reloads the latches from this offset, so a test that depends on them must
        // load them after this call.
        std::vector<uint8_t> v;
        for (uint8_t p = 0; p < 4; ++p) {
            host_vga_gc_write(VGA_GC_READ_MAP_SELECT, p);
            v.push_back(host_vga_read(offset));
        }
        host_vga_gc_write(VGA_GC_READ_MAP_SELECT, 0);
        return v;
    }

    // The display driver's one-colour technique: Set/Reset c, Enable 0x0F, mask, read, write.
    static void draw_masked(uint16_t offset, uint8_t colour, uint8_t mask) {
        host_vga_gc_write(VGA_GC_SET_RESET, colour);
        host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0x0F);
        host_vga_gc_write(VGA_GC_BIT_MASK, mask);
        // Loads the latches with the old byte, which supplies the pixels outside the mask. Without
        // it they would come from whatever byte was read last.
        host_vga_read(offset);
        // The value does not matter: with Enable at 0x0F the four planes take their bits from
        // Set/Reset.
        host_vga_write(offset, 0xFF);
        // Back to plain CPU writes, which tests that call host_vga_write directly count on. Map
        // Mask is left as the caller set it, so it limits this drawing too.
        host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0);
        host_vga_gc_write(VGA_GC_BIT_MASK, 0xFF);
    }

    static uint8_t pixel(const std::vector<uint8_t>& screen, int x, int y) {
        return screen[y * 640 + x];
    }
};

TEST_F(VgaTest, SetResetWithBitMaskChangesOnlyMaskedPixels) {
    draw_masked(0, 9, 0xFF); // pixels 0..7 of row 0 in colour 9
    // The top bit is the leftmost pixel, so 0x3C covers pixels 2 to 5. Plane 0 was 0xFF from
    // colour 9 and loses these bits to colour 4, which leaves 0xC3.
    draw_masked(0, 4, 0x3C); // pixels 2..5 in colour 4 over them
    std::vector<uint8_t> screen(640 * 480);
    host_vga_snapshot(screen.data());
    const uint8_t expected[8] = {9, 9, 4, 4, 4, 4, 9, 9};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(screen, x, 0), expected[x]) << "x=" << x;
    // The next byte and the next row must stay untouched.
    EXPECT_EQ(pixel(screen, 8, 0), 0);
    EXPECT_EQ(pixel(screen, 0, 1), 0);
    // Planes: 9 = 1001b, 4 = 0100b.
    EXPECT_EQ(planes_at(0), (std::vector<uint8_t>{0xC3, 0x00, 0x3C, 0xC3}));
}

TEST_F(VgaTest, PixelAddressingFollowsRowsOfEightyBytes) {
    struct Case {
        int x, y;
    } cases[] = {{0, 0}, {7, 0}, {8, 0}, {639, 0}, {0, 479}, {639, 479}, {321, 200}};
    for (const Case& c : cases) {
        // Clears the pixel of the case before, so that the count below can demand a single lit
        // pixel.
        host_video_set_mode(0x12);
        // For (321, 200) the offset is 200 * 80 + 40 = 16040 and the mask 0x80 >> 1 = 0x40; for
        // (639, 479) they are 38399, the last byte of the screen, and 0x01.
        draw_masked(static_cast<uint16_t>(c.y * 80 + c.x / 8), 15,
                    static_cast<uint8_t>(0x80 >> (c.x % 8)));
        std::vector<uint8_t> screen(640 * 480);
        host_vga_snapshot(screen.data());
        int lit = 0;
        for (uint8_t v : screen) lit += v != 0;
        EXPECT_EQ(lit, 1) << c.x << "," << c.y;
        EXPECT_EQ(pixel(screen, c.x, c.y), 15) << c.x << "," << c.y;
    }
}

TEST_F(VgaTest, WriteWithoutReadUsesStaleLatches) {
    draw_masked(0, 7, 0xFF); // byte 0 = colour 7 everywhere, latches now hold byte 0
    host_vga_read(1);        // latches = byte 1 (colour 0)
    host_vga_gc_write(VGA_GC_SET_RESET, 15);
    host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0x0F);
    host_vga_gc_write(VGA_GC_BIT_MASK, 0x0F);
    host_vga_write(0, 0); // no read of byte 0 first: unmasked bits come from byte 1's latches
    // The low four bits are colour 15 and the high four come from byte 1, which is empty. Had byte
    // 0 been read first, planes 0 to 2 would hold 0xFF.
    EXPECT_EQ(planes_at(0), (std::vector<uint8_t>{0x0F, 0x0F, 0x0F, 0x0F}));
}

TEST_F(VgaTest, MapMaskLimitsPlanesAndCpuDataIsUsedWithoutSetReset) {
    host_vga_seq_write(VGA_SEQ_MAP_MASK, 0x05); // planes 0 and 2
    // Needs no read first: with Bit Mask 0xFF no bit comes from the latches.
    host_vga_write(10, 0xA5);
    EXPECT_EQ(planes_at(10), (std::vector<uint8_t>{0xA5, 0x00, 0xA5, 0x00}));
    // Enable Set/Reset on plane 0 only: plane 0 takes Set/Reset, plane 2 the CPU byte.
    host_vga_gc_write(VGA_GC_SET_RESET, 0x00);
    host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0x01);
    // Plane 0 falls from 0xA5 to 0x00 through Set/Reset, plane 2 takes 0x3C, and the Map Mask
    // still keeps planes 1 and 3 out.
    host_vga_write(10, 0x3C);
    EXPECT_EQ(planes_at(10), (std::vector<uint8_t>{0x00, 0x00, 0x3C, 0x00}));
}

TEST_F(VgaTest, PlaneSaveAndRestoreRoundTrip) {
    // The pop-up save: read each plane with Read Map Select, write it back with Map Mask.
    for (uint16_t i = 0; i < 64; ++i)
        draw_masked(i, static_cast<uint8_t>(i % 16), static_cast<uint8_t>(i * 37));
    std::vector<uint8_t> before(640 * 480), after(640 * 480);
    host_vga_snapshot(before.data());
    std::vector<uint8_t> saved[4];
    for (uint8_t p = 0; p < 4; ++p) {
        host_vga_gc_write(VGA_GC_READ_MAP_SELECT, p);
        for (uint16_t i = 0; i < 64; ++i) saved[p].push_back(host_vga_read(i));
    }
    draw_masked(0, 0, 0xFF);
    for (uint16_t i = 0; i < 64; ++i) draw_masked(i, 3, 0xFF);
    for (uint8_t p = 0; p < 4; ++p) {
        // Opens one plane at a time: 1, 2, 4, 8. The saved bytes pass through unchanged because
        // draw_masked left Enable at 0 and Bit Mask at 0xFF.
        host_vga_seq_write(VGA_SEQ_MAP_MASK, static_cast<uint8_t>(1 << p));
        for (uint16_t i = 0; i < 64; ++i) host_vga_write(i, saved[p][i]);
    }
    // Map Mask is the one register that draw_masked does not set back.
    host_vga_seq_write(VGA_SEQ_MAP_MASK, 0x0F);
    host_vga_snapshot(after.data());
    EXPECT_EQ(before, after);
}

TEST_F(VgaTest, ModeSetClearsPlanesAndTextModeShowsNothing) {
    draw_masked(100, 12, 0xFF);
    host_video_set_mode(0x03);
    // Filled with 99 so that the zeros below prove that the snapshot writes the whole buffer in
    // text mode as well.
    std::vector<uint8_t> screen(640 * 480, 99);
    host_vga_snapshot(screen.data());
    for (uint8_t v : screen) ASSERT_EQ(v, 0);
    host_video_set_mode(0x12);
    EXPECT_EQ(planes_at(100), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(VgaTest, PaletteAndRgbMapping) {
    // Sixteen colour registers, then the overscan register at index 16.
    const uint8_t regs[17] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38,
                              0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x2A};
    host_video_set_palette(regs);
    uint8_t back[17];
    host_vga_palette(back);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(back[i], regs[i]) << i;
    // Bits 0 to 2 add 0xAA to blue, green and red, bits 3 to 5 add 0x55 in the same order. So 0x14
    // (010100b) is red 0xAA with green 0x55, and 0x3E (111110b) lacks only the 0xAA of blue.
    struct Case {
        uint8_t v, r, g, b;
    } cases[] = {{0x00, 0, 0, 0},          {0x01, 0, 0, 0xAA},       {0x04, 0xAA, 0, 0},
                 {0x14, 0xAA, 0x55, 0},    {0x38, 0x55, 0x55, 0x55}, {0x3F, 0xFF, 0xFF, 0xFF},
                 {0x07, 0xAA, 0xAA, 0xAA}, {0x3E, 0xFF, 0xFF, 0x55}};
    for (const Case& c : cases) {
        uint8_t r, g, b;
        host_vga_rgb(c.v, &r, &g, &b);
        // The cast makes a failure print the number; a uint8_t would be printed as a character.
        EXPECT_EQ(r, c.r) << int(c.v);
        EXPECT_EQ(g, c.g) << int(c.v);
        EXPECT_EQ(b, c.b) << int(c.v);
    }
}

// A run write must leave every plane as the same bytes written one by one would, whatever
// the registers and latches hold, including a run that wraps past the end of the window.
TEST_F(VgaTest, WriteRunMatchesSingleByteWrites) {
    // The cases mix the sources of a bit. Enable 0x03 gives planes 0 and 1 Set/Reset and planes 2
    // and 3 the CPU value; Bit Mask 0x00 writes only latches. Offset 0xFFF0 with 40 bytes puts 16
    // at the end of the window and 24 at its start; 38390 with 20 crosses the end of the screen at
    // 38400.
    struct Case {
        uint8_t map_mask, set_reset, enable, bit_mask, value;
        uint16_t latch_from, offset;
        uint32_t count;
    } cases[] = {
        {0x0F, 0x09, 0x0F, 0xFF, 0xFF, 0, 100, 37},    {0x0F, 0x06, 0x0F, 0x3C, 0xFF, 5, 80, 80},
        {0x05, 0x00, 0x00, 0xFF, 0xA5, 0, 200, 9},     {0x0F, 0x0A, 0x03, 0xF0, 0x5A, 7, 300, 12},
        {0x0A, 0x0F, 0x0C, 0x81, 0x33, 3, 0xFFF0, 40}, {0x0F, 0x01, 0x0F, 0x00, 0xFF, 2, 1000, 5},
        {0x03, 0x0E, 0x0F, 0xFF, 0x00, 0, 38390, 20},  {0x0F, 0x0C, 0x0F, 0xFF, 0xFF, 0, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> expected[4], actual[4];
        // Pass 0 writes byte by byte and gives the expected planes, pass 1 uses the run. Both
        // first build the same memory, so a difference can only come from the write itself.
        for (int pass = 0; pass < 2; ++pass) {
            host_video_set_mode(0x12);
            for (uint16_t i = 0; i < 16; ++i)
                draw_masked(static_cast<uint16_t>(c.latch_from + i), static_cast<uint8_t>(i),
                            static_cast<uint8_t>(0x5A ^ (i * 29)));
            // Puts a pattern under the run and from 8 bytes before it, so bits that should be kept
            // are not just zeros. The cast lets offset 0 start at 0xFFF8.
            for (uint16_t i = 0; i < 64; ++i)
                draw_masked(static_cast<uint16_t>(c.offset + i - 8), static_cast<uint8_t>(i % 16),
                            static_cast<uint8_t>(i * 53));
            // Must follow the drawing, since draw_masked reads too and would replace these
            // latches. The registers come after it for the same reason: draw_masked resets Enable
            // and Bit Mask, and the Map Mask would limit the pattern.
            host_vga_read(c.latch_from);
            host_vga_seq_write(VGA_SEQ_MAP_MASK, c.map_mask);
            host_vga_gc_write(VGA_GC_SET_RESET, c.set_reset);
            host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, c.enable);
            host_vga_gc_write(VGA_GC_BIT_MASK, c.bit_mask);
            if (pass == 0) {
                for (uint32_t i = 0; i < c.count; ++i)
                    host_vga_write(static_cast<uint16_t>(c.offset + i), c.value);
            } else {
                host_vga_write_run(c.offset, c.count, c.value);
            }
            host_vga_seq_write(VGA_SEQ_MAP_MASK, 0x0F);
            host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0);
            host_vga_gc_write(VGA_GC_BIT_MASK, 0xFF);
            std::vector<uint8_t>* out = pass == 0 ? expected : actual;
            // Covers 8 bytes on either side of the run, so a run that starts early or ends late
            // shows up.
            for (uint32_t i = 0; i < c.count + 16; ++i) {
                const std::vector<uint8_t> v = planes_at(static_cast<uint16_t>(c.offset + i - 8));
                for (int p = 0; p < 4; ++p) out[p].push_back(v[p]);
            }
        }
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(actual[p], expected[p])
                << "offset " << c.offset << " count " << c.count << " plane " << p;
    }
}

// The Set/Reset batch against the port writes it stands for: memory, latches, registers and
// the dirty flag all end the same, for every Map Mask, across the screen's end and the wrap.
TEST_F(VgaTest, SetResetBatchLeavesWhatThePortWritesLeave) {
    struct Op {
        uint8_t colour;
        uint16_t offset;
        uint8_t mask;   // masked byte; zero for a whole run
        uint32_t count; // of the whole run
    };
    struct Case {
        uint8_t map_mask;
        // 38380 is 20 bytes before the end of the screen, 0xFFF8 reaches the wrap after 8 bytes,
        // and 40000 lies wholly past the screen.
        uint16_t base;
        bool start_clean; // the picture shown before the batch draws
    } cases[] = {{0x0F, 1000, true},   {0x05, 38380, true}, {0x0A, 0xFFF8, true},
                 {0x0F, 38380, false}, {0x00, 200, true},   {0x0F, 40000, true}};
    using host_vga_detail::g_vga;
    for (const Case& c : cases) {
        std::vector<Op> ops;
        uint32_t seed = c.base;
        // A small generator seeded from the base, so a failing list of operations comes back the
        // same on each run. The high half is returned because the low bits of such a generator
        // repeat after few steps.
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
        for (int i = 0; i < 60; ++i) {
            const uint16_t at = static_cast<uint16_t>(c.base + next() % 40);
            // Colours may have bits above the low four, as 0x1C does. The port writes strip them,
            // so the batch has to treat 0x1C as 0x0C.
            const uint8_t colour = static_cast<uint8_t>(next() % 3 == 0 ? 0x1C : next());
            // About one operation in four is a run of 0 to 11 bytes, the empty run included. For
            // the others the | 1 keeps the mask from being zero, which would mark a run.
            if (next() % 4 == 0)
                ops.push_back(Op{colour, at, 0, next() % 12});
            else
                ops.push_back(Op{colour, at, static_cast<uint8_t>(next() | 1), 0});
        }
        // The short way of the cells, where it applies: all planes, every byte on the screen.
        const bool cells_apply = c.map_mask == 0x0F && c.base + 40 + 12 <= 38400;
        const int passes = cells_apply ? 3 : 2;
        std::vector<uint32_t> memory[3];
        uint32_t latches[3];
        uint32_t spread[3][4];
        std::vector<uint8_t> regs[3];
        bool dirty[3];
        for (int pass = 0; pass < passes; ++pass) {
            host_video_set_mode(0x12);
            for (uint16_t i = 0; i < 48; ++i)
                draw_masked(static_cast<uint16_t>(c.base + i), static_cast<uint8_t>(i * 7),
                            static_cast<uint8_t>(i * 37 + 1));
            host_vga_seq_write(VGA_SEQ_MAP_MASK, c.map_mask);
            // Gives the latches a known start after the background is drawn. The dirty flag is
            // cleared after the drawing too, so that it then tells only of the operations below.
            host_vga_read(static_cast<uint16_t>(c.base + 3));
            if (c.start_clean) g_vga.dirty = false;
            if (pass == 0) {
                for (const Op& op : ops) {
                    host_vga_gc_write(VGA_GC_SET_RESET, static_cast<uint8_t>(op.colour & 0x0F));
                    host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0x0F);
                    if (op.mask != 0) {
                        host_vga_gc_write(VGA_GC_BIT_MASK, op.mask);
                        host_vga_read(op.offset);
                        host_vga_write(op.offset, 0xFF);
                    } else {
                        host_vga_gc_write(VGA_GC_BIT_MASK, 0xFF);
                        host_vga_write_run(op.offset, op.count, 0xFF);
                    }
                }
                // The state the batch has to end in: Enable 0 and Bit Mask 0xFF, with Set/Reset
                // still at the last colour.
                host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0);
                host_vga_gc_write(VGA_GC_BIT_MASK, 0xFF);
            } else if (pass == 1) {
                VgaSetResetBatch batch;
                for (const Op& op : ops) {
                    batch.colour(op.colour);
                    if (op.mask != 0)
                        batch.masked(op.offset, op.mask);
                    else
                        batch.whole(op.offset, op.count);
                }
                // Ends the batch before its state is compared with that of the port writes.
                batch.finish();
            } else {
                VgaSetResetBatch batch;
                ASSERT_TRUE(batch.all_planes());
                for (const Op& op : ops) {
                    batch.colour(op.colour);
                    // A cell is one 32-bit word per offset with a byte for each plane, so the mask
                    // is repeated four times: 0x3C becomes 0x3C3C3C3C.
                    uint32_t* cell = VgaSetResetBatch::cells(op.offset);
                    if (op.mask != 0)
                        batch.masked_cell(cell, op.mask * 0x01010101u);
                    else
                        batch.whole_cells(cell, cell + op.count);
                }
                batch.finish();
            }
            memory[pass].assign(g_vga.memory, g_vga.memory + host_vga_detail::PLANE_BYTES);
            latches[pass] = g_vga.latches;
            // These working forms are kept beside the raw seq and gc registers, so both are
            // compared: a path that updates just one of them would make later writes go wrong.
            const uint32_t s[4] = {g_vga.map_mask, g_vga.set_reset, g_vga.enable, g_vga.bit_mask};
            std::copy(s, s + 4, spread[pass]);
            regs[pass].assign(g_vga.seq, g_vga.seq + sizeof g_vga.seq);
            regs[pass].insert(regs[pass].end(), g_vga.gc, g_vga.gc + sizeof g_vga.gc);
            dirty[pass] = g_vga.dirty;
        }
        SCOPED_TRACE(testing::Message() << "map mask " << int{c.map_mask} << " base " << c.base);
        for (int pass = 1; pass < passes; ++pass) {
            SCOPED_TRACE(testing::Message() << "pass " << pass);
            EXPECT_TRUE(memory[0] == memory[pass]);
            EXPECT_EQ(latches[0], latches[pass]);
            EXPECT_TRUE(std::equal(spread[0], spread[0] + 4, spread[pass]));
            EXPECT_EQ(regs[0], regs[pass]);
            EXPECT_EQ(dirty[0], dirty[pass]);
        }
    }
}

// A batch that draws nothing leaves the registers and latches alone.
TEST_F(VgaTest, EmptySetResetBatchTouchesNothing) {
    using host_vga_detail::g_vga;
    // Values that differ from the state a drawing batch ends in, so a finish that reset them
    // regardless would be noticed.
    host_vga_gc_write(VGA_GC_SET_RESET, 5);
    host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0x0F);
    host_vga_gc_write(VGA_GC_BIT_MASK, 0x3C);
    // Set directly and after the port writes, so that any read or write the batch made would show.
    g_vga.latches = 0x12345678;
    g_vga.dirty = false;
    VgaSetResetBatch batch;
    batch.finish();
    EXPECT_EQ(g_vga.gc[VGA_GC_SET_RESET], 5);
    EXPECT_EQ(g_vga.gc[VGA_GC_ENABLE_SET_RESET], 0x0F);
    EXPECT_EQ(g_vga.gc[VGA_GC_BIT_MASK], 0x3C);
    EXPECT_EQ(g_vga.latches, 0x12345678u);
    EXPECT_FALSE(g_vga.dirty);
}

// Uses no fixture because it opens the host with its own configuration.
TEST(VgaDisplayCode, VgaPresentOrAbsent) {
    uint8_t code = 0;
    HostConfig cfg;
    host_open_headless(cfg);
    EXPECT_TRUE(host_video_display_combination(&code));
    // Code 8 is the BIOS display combination code for a VGA with a colour display.
    EXPECT_EQ(code, 8);
    cfg.no_vga = true;
    // Opened again without a close between, so opening must replace the settings of a host that is
    // already open.
    host_open_headless(cfg);
    EXPECT_FALSE(host_video_display_combination(&code));
    host_close();
}

} // namespace
