// The input poll driven through the headless host: keys and their reduction, clicks from the
// driver's counters, what arming forgets after a slow pass, the time-out once the pointer
// samples settle, the idle report, and the tick count's restart at midnight.
#include "input/input.h"

#include "host/host.h"
#include "host/run.h"

#include <gtest/gtest.h>

namespace {

class InputTest : public ::testing::Test {
  protected:
    void open(const char* clock = "1994-06-01T12:00", bool no_mouse = false) {
        HostConfig cfg;
        cfg.clock = clock;
        cfg.no_mouse = no_mouse;
        host_open_headless(cfg);
        d = InputDevice{};
        input_init(d);
    }
    void SetUp() override { open(); }
    void TearDown() override { host_close(); }

    static void script(const char* line) { ASSERT_TRUE(host_script_line(line)) << line; }

    // Polls until something happens (each empty poll lets one tick pass).
    int16_t poll_until_event(int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            const int16_t r = input_poll(d);
            if (r != INPUT_NOTHING) return r;
        }
        return INPUT_NOTHING;
    }

    static int32_t now() { return host_tick_read(nullptr); }

    InputDevice d{};
};

TEST(InputReduceKey, TypewriterKeysGiveTheirCharacterOthersTheFullCode) {
    struct Case {
        uint16_t bios;
        int16_t result;
    } cases[] = {
        {0x1E61, 'a'},    {0x1C0D, 13},     {0x011B, 27},     {0x0E08, 8},       {0x1E01, 1},
        {0x3002, 2},      {0x1E00, 0},      {0x39FF, 0xFF},   {0x3920, ' '},     {0x3A00, 0x3A00},
        {0x3B00, 0x3B00}, {0x4400, 0x4400}, {0x48E0, 0x48E0}, {0x4BE0, 0x4BE0},  {0x4E2B, 0x4E2B},
        {0x4A2D, 0x4A2D}, {0x4838, 0x4838}, {0x4800, 0x4800}, {0x8500, -0x7B00}, {0x84E0, -0x7B20},
        {0x0000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(input_reduce_key(c.bios), c.result) << std::hex << c.bios;
}

TEST_F(InputTest, InitSetsTheDefaults) {
    EXPECT_EQ(d.has_mouse, -1);
    EXPECT_EQ(d.timeout, 182);
    EXPECT_EQ(d.armed, 0);
    EXPECT_EQ(d.armed_at, now());
    EXPECT_EQ(d.last_event_at, now());
    EXPECT_EQ(d.last_activity_at, now());
}

TEST_F(InputTest, SetTimeoutScalesSecondsToTicks) {
    struct Case {
        int16_t seconds, ticks;
    } cases[] = {{0, 0x7FFF}, {1, 18}, {2, 36}, {10, 182}, {60, 1092}, {720, 13104}, {1000, 5092}};
    for (const Case& c : cases) {
        input_set_timeout(d, c.seconds);
        EXPECT_EQ(d.timeout, c.ticks) << c.seconds;
    }
}

TEST_F(InputTest, KeysThroughThePoll) {
    struct Case {
        const char* line;
        int16_t result;
    } cases[] = {{"key Ctrl+A", INPUT_CLICK},
                 {"key Ctrl+B", INPUT_TIMEOUT},
                 {"key Left", 0x4BE0},
                 {"key Home", 0x47E0},
                 {"key F11", -0x7B00},
                 {"key Enter", 13},
                 {"key x", 'x'},
                 {"key Ctrl+PgUp", -0x7B20}};
    input_set_timeout(d, 0);
    for (const Case& c : cases) {
        input_begin_wait(d, 1);
        script(c.line);
        EXPECT_EQ(poll_until_event(), c.result) << c.line;
        input_end_wait(d);
    }
}

TEST_F(InputTest, AltLetterReducesToNothingAndIsNotActivity) {
    input_set_timeout(d, 0);
    input_begin_wait(d, 1);
    const int32_t activity = d.last_activity_at;
    script("key Alt+Q");
    script("key q");
    EXPECT_EQ(input_poll(d), INPUT_NOTHING); // carries out the Alt+Q step
    EXPECT_EQ(input_poll(d), INPUT_NOTHING); // reads Alt+Q: 0, ignored
    EXPECT_EQ(d.last_activity_at, activity);
    EXPECT_EQ(poll_until_event(), 'q');
}

TEST_F(InputTest, ClickGivesOnePollResultAtThePointer) {
    for (const char* line : {"click 100 50", "rclick 30 400"}) {
        input_set_timeout(d, 0);
        input_begin_wait(d, 1);
        EXPECT_EQ(d.pointer_shown, 1);
        script(line);
        EXPECT_EQ(poll_until_event(), INPUT_CLICK) << line;
        EXPECT_EQ(d.armed, 0) << "a click disarms";
        int16_t x = 0, y = 0;
        input_click_position(d, &x, &y);
        EXPECT_EQ(x, line[0] == 'c' ? 100 : 30) << line;
        EXPECT_EQ(y, line[0] == 'c' ? 50 : 400) << line;
        EXPECT_EQ(d.last_event_at, now()) << line;
        input_end_wait(d);
        EXPECT_EQ(d.pointer_shown, 0);
    }
}

TEST_F(InputTest, ClickBeforeArmingIsForgottenAfterASlowPassOnly) {
    // A fast animation (time-out of 1 s = 18 ticks) keeps a click made while drawing.
    input_set_timeout(d, 1);
    script("click 10 10");
    host_idle();
    input_begin_wait(d, 1);
    EXPECT_EQ(input_poll(d), INPUT_CLICK);
    input_end_wait(d);
    // A slow pass (60 s) forgets it.
    input_set_timeout(d, 60);
    script("click 20 20");
    host_idle();
    input_begin_wait(d, 1);
    EXPECT_EQ(input_poll(d), INPUT_NOTHING);
    input_end_wait(d);
}

TEST_F(InputTest, KeysTypedAheadAreKeptOnlyWithShortTimeouts) {
    struct Case {
        int16_t timeout_ticks;
        bool kept;
    } cases[] = {{18, true}, {30, true}, {31, false}, {1092, false}, {INPUT_TIMEOUT_NEVER, false}};
    for (const Case& c : cases) {
        d.timeout = c.timeout_ticks;
        script("key z");
        host_idle(); // the key arrives while the program draws
        input_begin_wait(d, 1);
        int16_t r = input_poll(d);
        EXPECT_EQ(r == 'z', c.kept) << c.timeout_ticks;
        input_end_wait(d);
    }
}

TEST_F(InputTest, PauseKeepsTwoTicksBetweenWaits) {
    input_set_timeout(d, 0);
    input_end_wait(d);
    const int32_t end = d.last_event_at;
    input_begin_wait(d, 1);
    EXPECT_EQ(now(), end + 2);
    EXPECT_EQ(d.armed_at, end + 2);
    input_end_wait(d);
    const int32_t end2 = d.last_event_at;
    input_begin_wait(d, 0);
    EXPECT_EQ(now(), end2) << "no pause asked, none taken";
}

TEST_F(InputTest, TimeoutComesOnceThePointerSamplesSettle) {
    // Pointer in the middle: the zeroed samples differ until all four slots are filled.
    input_set_timeout(d, 1); // 18 ticks
    input_begin_wait(d, 1);
    const int32_t armed = d.armed_at;
    EXPECT_EQ(poll_until_event(), INPUT_TIMEOUT);
    EXPECT_EQ(now(), armed + 19) << "the first tick past armed_at + timeout";
    EXPECT_EQ(d.armed, 1) << "a time-out does not disarm";
    input_end_wait(d);

    // With a short time-out the samples decide: the first tick by which one poll a tick has
    // filled all four slots, (ticks mod 16) / 4.
    for (int phase = 0; phase < 16; ++phase) {
        d.timeout = 2;
        input_begin_wait(d, 1);
        const int32_t armed2 = d.armed_at;
        int32_t settled = armed2;
        for (unsigned seen = 0; seen != 0xF; ++settled) seen |= 1u << ((settled % 16) / 4);
        --settled;
        EXPECT_EQ(poll_until_event(), INPUT_TIMEOUT);
        EXPECT_EQ(now(), settled) << "armed at tick " << armed2;
        input_end_wait(d);
        host_wait_tick(); // the next pass starts at another phase
    }

    // At (0, 0) every sample is 0 from the start: only the time counts.
    host_mouse_set_position(0, 0);
    input_begin_wait(d, 1);
    const int32_t armed3 = d.armed_at;
    EXPECT_EQ(poll_until_event(), INPUT_TIMEOUT);
    EXPECT_EQ(now(), armed3 + 3);
    input_end_wait(d);
}

TEST_F(InputTest, MovingPointerPostponesTheTimeout) {
    input_set_timeout(d, 1);
    input_begin_wait(d, 1);
    for (int i = 0; i < 200; ++i) {
        host_mouse_set_position(static_cast<int16_t>(100 + (i % 50) * 4), 100);
        ASSERT_EQ(input_poll(d), INPUT_NOTHING) << i;
    }
    EXPECT_EQ(poll_until_event(), INPUT_TIMEOUT);
}

TEST_F(InputTest, NeverTimeoutWaitsForInput) {
    input_set_timeout(d, 0);
    input_begin_wait(d, 1);
    script("wait 120");
    script("key y");
    EXPECT_EQ(poll_until_event(5000), 'y');
}

TEST_F(InputTest, IdleIsReportedOnceAndAgainOnlyAfterActivity) {
    input_set_timeout(d, 0);
    input_begin_wait(d, 1);
    EXPECT_EQ(input_idle_elapsed(d, 2), 0);
    for (int i = 0; i < 40; ++i) input_poll(d); // 2 s = 36.4 ticks
    EXPECT_EQ(input_idle_elapsed(d, 2), 1);
    EXPECT_EQ(input_idle_elapsed(d, 2), 0) << "reported once";
    for (int i = 0; i < 100; ++i) input_poll(d);
    EXPECT_EQ(input_idle_elapsed(d, 2), 0) << "still the same idle period";
    script("key a");
    EXPECT_EQ(poll_until_event(), 'a');
    EXPECT_EQ(input_idle_elapsed(d, 2), 0) << "activity just now";
    for (int i = 0; i < 40; ++i) input_poll(d);
    EXPECT_EQ(input_idle_elapsed(d, 2), 1);
}

TEST_F(InputTest, TimeoutsAreNotActivity) {
    input_set_timeout(d, 1);
    host_mouse_set_position(0, 0);
    const int32_t activity = d.last_activity_at;
    for (int pass = 0; pass < 3; ++pass) {
        input_begin_wait(d, 1);
        EXPECT_EQ(poll_until_event(), INPUT_TIMEOUT);
        input_end_wait(d);
    }
    EXPECT_EQ(d.last_activity_at, activity);
    EXPECT_EQ(input_idle_elapsed(d, 3), 1);
}

TEST_F(InputTest, NoMouseRunsOnKeysAndTimeouts) {
    open("1994-06-01T12:00", true);
    EXPECT_EQ(d.has_mouse, 0);
    input_set_timeout(d, 1);
    input_begin_wait(d, 1);
    EXPECT_EQ(d.pointer_shown, 0);
    EXPECT_EQ(d.armed, 0);
    const int32_t start = d.armed_at;
    EXPECT_EQ(poll_until_event(), INPUT_TIMEOUT);
    // Detected at armed_at + 19; unarmed, the time-out poll itself lets a tick pass.
    EXPECT_EQ(now(), start + 20);
    // From now on every poll without a key times out at once, and time keeps moving.
    const int32_t t = now();
    EXPECT_EQ(input_poll(d), INPUT_TIMEOUT);
    EXPECT_EQ(input_poll(d), INPUT_TIMEOUT);
    EXPECT_EQ(now(), t + 2);
    script("key q");
    input_poll(d);
    EXPECT_EQ(input_poll(d), 'q');
    int16_t x = 5, y = 5;
    input_click_position(d, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(InputTest, MidnightEndsThePauseGivesATimeoutAndRestartsTheIdleMeasure) {
    open("1994-06-01T23:59:58");
    input_set_timeout(d, 60);
    input_begin_wait(d, 1);
    const int32_t before = now();
    EXPECT_GT(before, HOST_TICKS_PER_DAY - 40);
    // The time-out comes when the count restarts, long before 60 s.
    EXPECT_EQ(poll_until_event(), INPUT_TIMEOUT);
    EXPECT_LT(now(), 5);
    EXPECT_EQ(input_idle_elapsed(d, 1), 0) << "negative idle time restarts the measure";
    EXPECT_EQ(d.last_activity_at, now());
    input_end_wait(d);

    // A pause that straddles midnight ends at the restart.
    open("1994-06-01T23:59:59");
    for (int i = 0; i < 17; ++i) host_wait_tick(); // one tick before midnight
    input_set_timeout(d, 0);
    input_end_wait(d);
    host_wait_tick(); // midnight passes; the flag waits to be read
    input_begin_wait(d, 1);
    EXPECT_EQ(now(), 0) << "the pause ended on the midnight indication";
}

TEST_F(InputTest, PauseEndsAfterMidnightEvenWhenTheFlagWasTakenElsewhere) {
    open("1994-06-01T23:59:59");
    for (int i = 0; i < 17; ++i) host_wait_tick();
    input_set_timeout(d, 0);
    input_end_wait(d);
    host_wait_tick();
    bool midnight = false;
    host_tick_read(&midnight); // another part of the program consumes the indication
    ASSERT_TRUE(midnight);
    input_begin_wait(d, 1);
    EXPECT_LT(now(), 3) << "the pause must not wait for tomorrow's count";
}

TEST_F(InputTest, ShutdownEndsTheWait) {
    input_set_timeout(d, 0);
    input_begin_wait(d, 1);
    input_shutdown(d);
    EXPECT_EQ(d.armed, 0);
    EXPECT_EQ(d.pointer_shown, 0);
}

} // namespace
