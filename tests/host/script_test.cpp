// The headless front end's script: each key name gives the PC code the BIOS would, input
// steps reach the keyboard buffer and the mouse counters one per host_idle, waits let time
// pass tick by tick, shots write the screen as shown.
#include "host/host.h"
#include "host/png.h"
#include "host/run.h"
#include "host/vga.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Drives the headless host from both ends: script lines go in through host_script_line, and the
// results are read back through the keyboard, mouse, tick and video calls that a program would
// make. Keys, clicks and waits are queued when their line is accepted and carried out by
// host_idle, so the tests feed lines first and then idle once per expected step. The state lives
// in the host, not in the fixture, which is why the host is opened before each test and closed
// after it. The screenshot test also draws on the emulated adapter and reads the PNG back.
class ScriptTest : public ::testing::Test {
  protected:
    void SetUp() override { host_open_headless(HostConfig{}); }
    void TearDown() override { host_close(); }

    // Feeds one line and returns the code of the key it types.
    static uint16_t code_of(const std::string& line) {
        // EXPECT and not ASSERT, because the fatal macros need a function that returns void.
        EXPECT_TRUE(host_script_line(line)) << line;
        host_idle();
        uint16_t code = 0;
        EXPECT_TRUE(host_kbd_peek(&code)) << line;
        // Reading takes the key out of the buffer, so the peek of the next call cannot be
        // satisfied by an old key.
        return host_kbd_read();
    }
};

TEST_F(ScriptTest, KeyNamesGiveThePcCodes) {
    struct Case {
        const char* name;
        // The high byte is the scan code and the low byte the character: "a" is 0x1E61 and "A" is
        // 0x1E41, the same key with another letter. The cursor keys carry 0xE0 in the low byte,
        // function keys and Alt+X carry 0. A name such as "0x1234" is the code itself. KP8 gives
        // the digit here, so a newly opened host has Num Lock on.
        uint16_t code;
    } cases[] = {
        {"Home", 0x47E0},      {"Up", 0x48E0},         {"PgUp", 0x49E0},      {"Left", 0x4BE0},
        {"Right", 0x4DE0},     {"End", 0x4FE0},        {"Down", 0x50E0},      {"PgDn", 0x51E0},
        {"Insert", 0x52E0},    {"Delete", 0x53E0},     {"KPPlus", 0x4E2B},    {"KPMinus", 0x4A2D},
        {"F1", 0x3B00},        {"F4", 0x3E00},         {"F5", 0x3F00},        {"F7", 0x4100},
        {"F8", 0x4200},        {"F9", 0x4300},         {"F10", 0x4400},       {"F11", 0x8500},
        {"F12", 0x8600},       {"Enter", 0x1C0D},      {"Escape", 0x011B},    {"Backspace", 0x0E08},
        {"Tab", 0x0F09},       {"Ctrl+A", 0x1E01},     {"Ctrl+b", 0x3002},    {"Ctrl+Z", 0x2C1A},
        {"Ctrl+Left", 0x73E0}, {"Ctrl+Right", 0x74E0}, {"Ctrl+Home", 0x77E0}, {"Ctrl+End", 0x75E0},
        {"Ctrl+PgUp", 0x84E0}, {"Ctrl+PgDn", 0x76E0},  {"Alt+X", 0x2D00},     {"a", 0x1E61},
        {"A", 0x1E41},         {"z", 0x2C7A},          {"1", 0x0231},         {"0", 0x0B30},
        {"?", 0x353F},         {"^", 0x075E},          {"Space", 0x3920},     {"0x1234", 0x1234},
        {"KP8", 0x4838},       {"KP0", 0x5230},        {"KP5", 0x4C35},
    };
    for (const Case& c : cases) EXPECT_EQ(code_of(std::string("key ") + c.name), c.code) << c.name;
}

TEST_F(ScriptTest, NumLockDecidesTheKeypadCodes) {
    struct Case {
        const char* numlock;
        const char* key;
        uint16_t code;
    } cases[] = {{"on", "KP8", 0x4838},  {"off", "KP8", 0x4800}, {"off", "KP2", 0x5000},
                 {"off", "KP5", 0x4C00}, {"on", "KP7", 0x4737},  {"off", "KPPlus", 0x4E2B}};
    for (const Case& c : cases) {
        // code_of idles just once, so the setting must not use up an idle of its own. With it off,
        // KP8 loses its character (0x4800) while KPPlus stays 0x4E2B.
        ASSERT_TRUE(host_script_line(std::string("numlock ") + c.numlock));
        EXPECT_EQ(code_of(std::string("key ") + c.key), c.code) << c.numlock << " " << c.key;
    }
}

TEST_F(ScriptTest, TypeAndRepeatDeliverOneKeyPerIdle) {
    ASSERT_TRUE(host_script_line("type Hi there!"));
    ASSERT_TRUE(host_script_line("key Down 3"));
    // Nine characters, the space included, then Down three times. H and h share scan code 0x23 and
    // differ in the low byte: 0x2348 and 0x2368.
    const uint16_t expected[] = {0x2348, 0x1769, 0x3920, 0x1474, 0x2368, 0x1265,
                                 0x1372, 0x1265, 0x0221, 0x50E0, 0x50E0, 0x50E0};
    for (uint16_t e : expected) {
        uint16_t code = 0;
        EXPECT_FALSE(host_kbd_peek(&code)) << "a key waits before its step was carried out";
        host_idle();
        ASSERT_TRUE(host_kbd_peek(&code));
        EXPECT_EQ(host_kbd_read(), e);
    }
}

TEST_F(ScriptTest, ClicksCountPressAndReleaseAtThePosition) {
    ASSERT_TRUE(host_script_line("click 100 200"));
    ASSERT_TRUE(host_script_line("rclick 639 479"));
    int16_t x = 0, y = 0;
    host_idle();
    // Function 5 counts presses and 6 releases; button 0 is the left one, 1 the right. One idle
    // delivers both halves of a click, and reading the presses leaves the release count alone.
    EXPECT_EQ(host_mouse_button_count(5, 0, &x, &y), 1);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(host_mouse_button_count(5, 0, &x, &y), 0) << "reading clears the counter";
    EXPECT_EQ(host_mouse_button_count(6, 0, &x, &y), 1);
    EXPECT_EQ(host_mouse_button_count(5, 1, &x, &y), 0);
    host_idle();
    EXPECT_EQ(host_mouse_button_count(5, 1, &x, &y), 1);
    EXPECT_EQ(host_mouse_button_count(6, 1, &x, &y), 1);
    host_mouse_position(&x, &y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
}

TEST_F(ScriptTest, WaitLetsOneTickPassPerIdleAndCountsOtherTicks) {
    ASSERT_TRUE(host_script_line("wait 1")); // 18.2 ticks, rounded to 18
    ASSERT_TRUE(host_script_line("key x"));
    const int32_t t0 = host_tick_read(nullptr);
    uint16_t code = 0;
    for (int i = 0; i < 18; ++i) {
        host_idle();
        ASSERT_FALSE(host_kbd_peek(&code)) << "idle " << i;
        EXPECT_EQ(host_tick_read(nullptr), t0 + i + 1);
    }
    // The idle after the wait types the key and lets no tick pass, so the count stays at t0 + 18.
    host_idle();
    ASSERT_TRUE(host_kbd_peek(&code));
    EXPECT_EQ(code, 0x2D78);
    EXPECT_EQ(host_tick_read(nullptr), t0 + 18);

    // Ticks that busy loops wait for count towards a wait: nothing is taken from the script.
    host_kbd_read();
    ASSERT_TRUE(host_script_line("wait 0.5")); // 9.1 ticks -> 9
    ASSERT_TRUE(host_script_line("key y"));
    host_idle(); // starts the wait and lets the first tick pass
    // One tick from host_idle and eight from here make up the nine. The key still needs another
    // host_idle, as host_wait_tick carries out no script step.
    for (int i = 0; i < 8; ++i) host_wait_tick();
    EXPECT_FALSE(host_kbd_peek(&code));
    host_idle();
    ASSERT_TRUE(host_kbd_peek(&code));
    EXPECT_EQ(code, 0x1579);
}

TEST_F(ScriptTest, EmptyScriptLetsTimePassAndGivesNoInput) {
    const int32_t t0 = host_tick_read(nullptr);
    for (int i = 0; i < 5; ++i) host_idle();
    uint16_t code = 0;
    EXPECT_FALSE(host_kbd_peek(&code));
    EXPECT_EQ(host_tick_read(nullptr), t0 + 5);
}

TEST_F(ScriptTest, FullKeyboardBufferHoldsBackTheNextKey) {
    ASSERT_TRUE(host_script_line("key a 16"));
    for (int i = 0; i < 16; ++i) host_idle();
    int read = 0;
    uint16_t code = 0;
    while (host_kbd_peek(&code)) {
        host_kbd_read();
        ++read;
    }
    // The BIOS buffer is a ring of 16 words with one kept free to tell full from empty, so it
    // holds 15 keys.
    EXPECT_EQ(read, 15);
    host_idle();
    EXPECT_TRUE(host_kbd_peek(&code)) << "the sixteenth key was kept back, not lost";
}

TEST_F(ScriptTest, CommentsBlankLinesAndBadLines) {
    EXPECT_TRUE(host_script_line("# a comment"));
    EXPECT_TRUE(host_script_line("   "));
    EXPECT_TRUE(host_script_line(""));
    EXPECT_TRUE(host_script_line("wait 0"));
    // Limits shown here: a repeat count must be a number above 0, a position must lie in 0..639 by
    // 0..479, a raw code must fit 16 bits, and a shot needs a .png name.
    const char* bad[] = {"key",         "key Nope",    "key a 0",     "key a x",    "click 640 0",
                         "click 0 480", "click 1",     "rclick -1 5", "wait",       "wait -1",
                         "wait 1.2345", "wait abc",    "shot",        "shot a.bmp", "numlock maybe",
                         "jump 3",      "key 0x12345", "type",        "wait 604801"};
    for (const char* line : bad) EXPECT_FALSE(host_script_line(line)) << line;
    // None of them queued anything.
    const int32_t t0 = host_tick_read(nullptr);
    host_idle();
    uint16_t code = 0;
    EXPECT_FALSE(host_kbd_peek(&code));
    EXPECT_EQ(host_tick_read(nullptr), t0 + 1);
}

std::string file_bytes(const std::string& path) {
    // A file that cannot be opened gives an empty string, which differs from any real PNG.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void draw_card() {
    host_video_set_mode(0x12);
    host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0x0F);
    // 38400 is 80 bytes times 480 rows, so i / 80 is the row and each row takes its number modulo
    // 16 as colour.
    for (uint16_t i = 0; i < 38400; ++i) {
        host_vga_gc_write(VGA_GC_SET_RESET, static_cast<uint8_t>(i / 80 % 16));
        // Lights four neighbouring pixels of the eight: 0xF0, 0x78, 0x3C, 0x1E, then again. The
        // others keep colour 0.
        host_vga_gc_write(VGA_GC_BIT_MASK, static_cast<uint8_t>(0xF0 >> (i % 4)));
        // The value is not used; the read loads the latches, from which the masked-out pixels are
        // written back.
        host_vga_read(i);
        host_vga_write(i, 0);
    }
    host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0);
    host_vga_gc_write(VGA_GC_BIT_MASK, 0xFF);
}

TEST_F(ScriptTest, ShotWritesTheScreenAsShownAndTheSameBytesEachRun) {
    draw_card();
    uint8_t regs[17] = {0,    1,    2,    3,    4,    5,    0x14, 7, 0x38,
                        0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0};
    // Row 3 starts at byte 240, whose mask is 0xF0, so pixel (0, 3) has index 3 and must come out
    // white.
    regs[3] = 0x3F; // a changed register shows in the shot
    host_video_set_palette(regs);
    ASSERT_TRUE(host_script_line("shot script_shot_a.png"));
    ASSERT_TRUE(host_script_line("shot script_shot_b.png"));
    // One idle is enough for both shots.
    host_idle();
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(host_png_read_rgb("script_shot_a.png", &rgb, &w, &h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    std::vector<uint8_t> idx(640 * 480);
    // The snapshot holds colour indices before the palette, so the expected colour goes through
    // regs first and host_vga_rgb second.
    host_vga_snapshot(idx.data());
    for (int i = 0; i < 640 * 480; ++i) {
        uint8_t r, g, b;
        host_vga_rgb(regs[idx[i]], &r, &g, &b);
        ASSERT_EQ(rgb[i * 3], r) << i;
        ASSERT_EQ(rgb[i * 3 + 1], g) << i;
        ASSERT_EQ(rgb[i * 3 + 2], b) << i;
    }
    // Row 3 (colour index 3) is white now.
    EXPECT_EQ(rgb[(3 * 640 + 0) * 3], 0xFF);
    EXPECT_EQ(file_bytes("script_shot_a.png"), file_bytes("script_shot_b.png"));
    std::filesystem::remove("script_shot_a.png");
    std::filesystem::remove("script_shot_b.png");
}

} // namespace
