// Zone codes, nominal zones of points, local time with summer time, and the zone labels.
#include <chrono>
#include <string>

#include "time_fixture.h"

namespace {

using namespace std::chrono;

// UTC minute count of a Gregorian date and time (month 1..12).
int32_t utc(int y, int m, int d, int h, int mi) {
    // The constant moves the day count of sys_days, which starts at 1 January 1970, to the one the
    // subsystem uses. 1 January 1990 is 7305 + 719543 = 726848, and times 1440 that is 1046661120
    // minutes.
    const int64_t day = sys_days{year{y} / month{static_cast<unsigned>(m)} /
                                 std::chrono::day{static_cast<unsigned>(d)}}
                            .time_since_epoch()
                            .count() +
                        719543;
    // The sum is formed in 64 bits and then narrowed; the 1990 dates used here come to about 1.05
    // thousand million, well inside int32_t.
    return static_cast<int32_t>(day * 1440 + h * 60 + mi);
}

// A full circle is 65536 units, so 135 degrees is 24576. Fractions are cut towards zero, and 180
// would wrap to -32768, the value the table below uses for that meridian.
constexpr int16_t degrees(int d) {
    return static_cast<int16_t>(d * 65536 / 360);
}

// The label is held as a string of its own, so a result stays valid after a later call to show has
// rewritten g_zone_state.
struct Shown {
    std::string label;
    int hour, minute, summer, row;
};

// g_zone_state is not reset here: the summer flag and row left by the previous call are still
// there when zone_local_time runs. Tests that need a known starting point must reset the state
// themselves.
Shown show(int16_t zone, int16_t summer_mode, int32_t minutes) {
    SimClock clock{};
    clock.zone = zone;
    clock.summer_mode = summer_mode;
    clock.sim_minutes = minutes;
    zone_local_time(clock);
    const ZoneState& z = g_zone_state;
    return {z.label, z.local_date.hour, z.local_date.minute, z.summer_flag, z.abbrev_row};
}

using TimeZones = TimeTest;

TEST_F(TimeZones, CodesGiveOffsetsAndRules) {
    const int16_t offsets[ZONE_COUNT] = {0,    0,    0,    0,    60,   0,    -210, -240,
                                         -300, -360, -420, -480, -540, -600, 540};
    const int16_t rules[ZONE_COUNT] = {0, 0, 0, 0, 4, 3, 2, 2, 2, 2, 2, 2, 2, 2, 1};
    // Entries 0 and 1 and ZONE_OTHER are left out because their codes are set at run time. For the
    // rest, the packed code and the separate table of standard offsets must agree, so a change to
    // one needs the same change in the other.
    for (int i = 2; i < ZONE_COUNT; ++i) {
        if (i == ZONE_OTHER) continue;
        EXPECT_EQ(zone_code_offset(g_zone_codes[i]), offsets[i]) << i;
        EXPECT_EQ((g_zone_codes[i] >> 4) & 15, rules[i]) << i;
        EXPECT_EQ(g_zone_std_offsets[i], offsets[i]) << i;
    }
    // The high byte is the offset in quarter hours, signed, and the next four bits are the rule.
    // -210 / 15 = -14 is 0xF2, and with rule 2 the code is 0xF220; 330 / 15 = 22 is 0x16, and with
    // rule 4 it is 0x1640.
    zone_set_custom(ZONE_OTHER, -210, 2);
    EXPECT_EQ(g_zone_codes[ZONE_OTHER], 0xF220);
    zone_set_custom(ZONE_OTHER, 330, 4);
    EXPECT_EQ(g_zone_codes[ZONE_OTHER], 0x1640);
    EXPECT_STREQ(packed_string_at(ZONE_SETUP_NAMES, 0), "Universal   ");
    EXPECT_STREQ(packed_string_at(ZONE_SETUP_NAMES, 12), "Japan       ");
}

TEST_F(TimeZones, EasternWithSummerModes) {
    const int32_t july = utc(1990, 7, 1, 16, 0);
    struct Case {
        int16_t mode;
        const char* label;
        int hour, summer;
    } cases[] = {{SUMMER_MODE_AUTO, "EDT  ", 12, 1},
                 {SUMMER_MODE_DST, "EDT  ", 12, 1},
                 {SUMMER_MODE_STD, "EST  ", 11, 0}};
    for (const Case& c : cases) {
        // Each mode starts from a cleared state, so the flag and row it ends with cannot come from
        // the case before.
        g_zone_state = ZoneState{};
        const Shown s = show(8, c.mode, july);
        EXPECT_EQ(s.label, c.label) << c.mode;
        EXPECT_EQ(s.hour, c.hour) << c.mode;
        EXPECT_EQ(s.summer, c.summer) << c.mode;
        EXPECT_EQ(s.row, c.summer) << c.mode;
        EXPECT_EQ(g_zone_state.local_date.offset, c.summer ? -240 : -300);
    }
    EXPECT_EQ(show(8, SUMMER_MODE_AUTO, utc(1990, 1, 15, 16, 0)).label, "EST  ");
    // The January call just above has left the standard row selected, which is why entry 8 reads
    // EST here. The order of these lines matters.
    EXPECT_STREQ(zone_abbreviation_row(), "Eye  ");
    EXPECT_STREQ(zone_abbreviation_row() + 8 * ZONE_ABBREV_SIZE, "EST  ");
}

TEST_F(TimeZones, UniversalIgnoresSummerMode) {
    for (int16_t mode : {SUMMER_MODE_AUTO, SUMMER_MODE_DST, SUMMER_MODE_STD}) {
        // A row of 1 is set first, so that a call writing 0 for standard time would be noticed.
        g_zone_state.abbrev_row = 1;
        const Shown s = show(ZONE_UNIVERSAL, mode, utc(1990, 7, 1, 16, 5));
        EXPECT_EQ(s.label, "UTC");
        EXPECT_EQ(s.hour, 16);
        EXPECT_EQ(s.minute, 5);
        EXPECT_EQ(s.summer, 0);
        EXPECT_EQ(s.row, 1) << "the row is left as it was";
    }
}

TEST_F(TimeZones, NominalZonesOfTheEye) {
    struct Case {
        const char* what;
        int16_t lat, lon, mode;
        uint16_t code;
        const char* label;
        int offset;
    } cases[] = {
        {"latitude 80", degrees(80), degrees(100), SUMMER_MODE_AUTO, 0x0000, "UTC+0", 0},
        {"latitude -80", degrees(-80), degrees(-100), SUMMER_MODE_AUTO, 0x0000, "UTC+0", 0},
        {"longitude 0", 0, 0, SUMMER_MODE_AUTO, 0x0010, "GMT  ", 0},
        {"longitude 0, DST", 0, 0, SUMMER_MODE_DST, 0x0010, "BDT  ", 60},
        {"longitude 150 E", 0, degrees(150), SUMMER_MODE_AUTO, 0x2810, "UTC+10", 600},
        {"longitude 135 E", 0, degrees(135), SUMMER_MODE_AUTO, 0x2410, "JST  ", 540},
        {"longitude 75 W, DST", degrees(40), degrees(-75), SUMMER_MODE_DST, 0xEC10, "EDT  ", -240},
        {"longitude 75 W, Auto", degrees(40), degrees(-75), SUMMER_MODE_AUTO, 0xEC10, "EST  ",
         -300},
        {"longitude 180", 0, -32768, SUMMER_MODE_AUTO, 0xD010, "UTC-12", -720},
        {"longitude 172.5 E", 0, 31403, SUMMER_MODE_AUTO, 0x3010, "UTC+12", 720},
        {"longitude 7.5 W", 0, -1365, SUMMER_MODE_AUTO, 0x0010, "GMT  ", 0},
        {"just past 7.5 W", 0, -1366, SUMMER_MODE_AUTO, 0xFC10, "UTC-1", -60},
        {"just past 7.5 E", 0, 1366, SUMMER_MODE_AUTO, 0x0410, "EURST", 60},
    };
    // A zone is 15 degrees or 2730.67 units wide and centred on its meridian, so the first border
    // lies at 1365.33: -1365 is still zone 0 and -1366 is -1. At 80 degrees north or south the
    // longitude is ignored and the code is 0. The other codes carry rule 1, under which Auto adds
    // nothing in July while DST still adds an hour.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_zone_state = ZoneState{};
        zone_set_nominal(ZONE_EYE, c.lat, c.lon);
        EXPECT_EQ(g_zone_codes[ZONE_EYE], c.code);
        const Shown s = show(ZONE_EYE, c.mode, utc(1990, 7, 1, 12, 0));
        EXPECT_EQ(s.label, c.label);
        EXPECT_EQ(g_zone_state.local_date.offset, c.offset);
    }
}

TEST_F(TimeZones, LocalZoneBeforeAnyIdentification) {
    EXPECT_EQ(show(ZONE_LOCAL, SUMMER_MODE_AUTO, utc(1990, 7, 1, 12, 0)).label, "UTC+0");
    // Half-hour offsets read as hours and minutes.
    g_zone_codes[ZONE_LOCAL] = 0x2200; // +8:30, rule 0
    // 0x22 is 34 quarter hours, 510 minutes. With rule 0 the label is numeric here even where a
    // named zone has the same offset: -210 is also that of entry 6, yet 0xF200 reads as UTC-3:30.
    EXPECT_EQ(show(ZONE_LOCAL, SUMMER_MODE_AUTO, utc(1990, 7, 1, 12, 0)).label, "UTC+8:30");
    g_zone_codes[ZONE_LOCAL] = 0xF200; // -3:30
    EXPECT_EQ(show(ZONE_LOCAL, SUMMER_MODE_AUTO, utc(1990, 7, 1, 12, 0)).label, "UTC-3:30");
}

TEST_F(TimeZones, OtherZoneTakesTheSettingsLetters) {
    g_time_settings.abbrev_1 = 'N';
    g_time_settings.abbrev_2 = 'Z';
    // The letters reach the abbreviation tables only through this call, so it must follow each
    // change of the settings.
    zone_apply_abbreviation();
    zone_set_custom(ZONE_OTHER, -210, 2);
    const Shown winter = show(ZONE_OTHER, SUMMER_MODE_AUTO, utc(1990, 1, 15, 12, 0));
    EXPECT_EQ(winter.label, "NZST ");
    EXPECT_EQ(winter.hour, 8);
    EXPECT_EQ(winter.minute, 30);
    const Shown summer = show(ZONE_OTHER, SUMMER_MODE_AUTO, utc(1990, 7, 15, 12, 0));
    EXPECT_EQ(summer.label, "NZDT ");
    EXPECT_EQ(summer.hour, 9);
    EXPECT_EQ(summer.minute, 30);
    // No first letter: both names empty.
    g_time_settings.abbrev_1 = 0;
    zone_apply_abbreviation();
    EXPECT_EQ(show(ZONE_OTHER, SUMMER_MODE_AUTO, utc(1990, 1, 15, 12, 0)).label, "");
}

// The change falls at 02:00 local time: in spring judged on standard time, in autumn on
// summer time, because the rule is applied to the local time of the previous state.
TEST_F(TimeZones, SummerTimeChangesAtTwoLocal) {
    struct Step {
        int32_t minutes;
        int hour, minute, summer;
    } spring[] =
        {
            {utc(1990, 4, 1, 6, 59), 1, 59, 0}, // 01:59 EST
            {utc(1990, 4, 1, 7, 0), 3, 0, 1},   // 02:00 EST is 03:00 EDT
        },
      autumn[] = {
          {utc(1990, 10, 28, 5, 59), 1, 59, 1}, // 01:59 EDT
          {utc(1990, 10, 28, 6, 0), 1, 0, 0},   // 02:00 EDT is 01:00 EST
      };
    // The steps run in order on one state: the second spring step leaves summer time on, and the
    // autumn steps start from there.
    for (const Step& s : spring) {
        const Shown shown = show(8, SUMMER_MODE_AUTO, s.minutes);
        EXPECT_EQ(shown.hour, s.hour);
        EXPECT_EQ(shown.minute, s.minute);
        EXPECT_EQ(shown.summer, s.summer);
    }
    for (const Step& s : autumn) {
        const Shown shown = show(8, SUMMER_MODE_AUTO, s.minutes);
        EXPECT_EQ(shown.hour, s.hour);
        EXPECT_EQ(shown.minute, s.minute);
        EXPECT_EQ(shown.summer, s.summer);
    }
    // Through the repeated hour the clock stays on standard time, rebuild after rebuild,
    // whether the previous call was on summer or standard time.
    for (int16_t start_flag : {int16_t{0}, int16_t{1}}) {
        g_zone_state = ZoneState{};
        g_zone_state.summer_flag = start_flag;
        // The state is kept from minute to minute, so each call is judged on the result of the
        // last. 06:00 UTC is 01:00 EST, before two o'clock by the figures alone, and must still
        // not bring summer time back.
        for (int minute = 0; minute < 60; ++minute) {
            const Shown shown = show(8, SUMMER_MODE_AUTO, utc(1990, 10, 28, 6, minute));
            EXPECT_EQ(shown.label, "EST  ") << start_flag << " " << minute;
            EXPECT_EQ(shown.hour, 1) << start_flag << " " << minute;
            EXPECT_EQ(shown.minute, minute);
        }
        EXPECT_EQ(show(8, SUMMER_MODE_AUTO, utc(1990, 10, 28, 7, 0)).hour, 2);
    }
    // And through the spring gap it is on summer time from 02:00 standard on.
    for (int minute = 0; minute < 60; ++minute) {
        // Cleared for every minute, so that each one has to reach summer time from the standard
        // state without help from the minute before.
        g_zone_state = ZoneState{};
        const Shown shown = show(8, SUMMER_MODE_AUTO, utc(1990, 4, 1, 7, minute));
        EXPECT_EQ(shown.label, "EDT  ") << minute;
        EXPECT_EQ(shown.hour, 3) << minute;
    }
}

// A point's zone whose rule has no named zone at its offset (+2 h with the European rule,
// as on Cyprus) is labelled by its offset. On the very call that summer time begins or ends
// the label must name the offset of the time shown, not the one the call started from.
TEST_F(TimeZones, OffsetLabelFollowsTheSummerFlagOnTheCallThatChangesIt) {
    struct Case {
        int16_t zone, flag_before;
        int32_t minutes;
        const char* label;
        int hour, summer;
    } cases[] = {
        {ZONE_EYE, 0, utc(1990, 7, 1, 12, 0), "UTC+3", 15, 1}, // summer time begins
        {ZONE_LOCAL, 0, utc(1990, 7, 1, 12, 0), "UTC+3", 15, 1},
        {ZONE_EYE, 1, utc(1990, 12, 1, 12, 0), "UTC+2", 14, 0}, // and ends
        {ZONE_EYE, 1, utc(1990, 7, 1, 12, 0), "UTC+3", 15, 1},  // no change: as before
        {ZONE_LOCAL, 0, utc(1990, 12, 1, 12, 0), "UTC+2", 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        g_zone_codes[c.zone] = 0x0840; // +120 minutes, rule 4
        g_zone_state = ZoneState{};
        g_zone_state.summer_flag = c.flag_before;
        const Shown shown = show(c.zone, SUMMER_MODE_AUTO, c.minutes);
        EXPECT_EQ(shown.label, c.label);
        EXPECT_EQ(shown.hour, c.hour);
        EXPECT_EQ(shown.summer, c.summer);
        EXPECT_EQ(shown.row, c.summer);
    }
    // Half hours too: +5:30 with the British rule reads UTC+6:30 on the change.
    g_zone_codes[ZONE_EYE] = 0x1630;
    g_zone_state = ZoneState{};
    EXPECT_EQ(show(ZONE_EYE, SUMMER_MODE_AUTO, utc(1990, 7, 1, 12, 0)).label, "UTC+6:30");
}

TEST_F(TimeZones, ZoneOutsideTheTableReadsAsEastern) {
    // These numbers behave like zone 8: 16:00 UTC less five hours is 11:00.
    for (int16_t zone : {int16_t{15}, int16_t{-1}, int16_t{32767}}) {
        const Shown s = show(zone, SUMMER_MODE_STD, utc(1990, 7, 1, 16, 0));
        EXPECT_EQ(s.label, "EST  ") << zone;
        EXPECT_EQ(s.hour, 11) << zone;
    }
    // Out-of-range indexes change no entry.
    const uint16_t before = g_zone_codes[14];
    zone_set_custom(15, 60, 2);
    zone_set_nominal(-1, 0, 0);
    EXPECT_EQ(g_zone_codes[14], before);
}

} // namespace
