// custime.dat: the 11-byte record field by field, missing, short and odd files, and saves
// that fail without harming the file already there.
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/safe_save.h"
#include "time_fixture.h"

namespace {

namespace fs = std::filesystem;

void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool is_default(const TimeSettings& s) {
    return s.hour_style == 12 && s.date_style == 0 && s.summer_rule == 2 && s.reserved == 0 &&
           s.std_offset == -300 && s.zone == 8 && s.abbrev_1 == 0 && s.abbrev_2 == 0 &&
           s.idle_timeout == 0;
}

// 24-hour, DMY, British, reserved 0x5A, -210 minutes, zone 3, "NZ", 600 seconds.
const std::vector<uint8_t> SAMPLE = {24, 1, 3, 0x5A, 0x2E, 0xFF, 3, 'N', 'Z', 0x58, 0x02};

using CustimeFile = TimeTest;

TEST_F(CustimeFile, DefaultsBeforeAnythingRuns) {
    EXPECT_TRUE(is_default(g_time_settings));
    TimeSettings s{};
    settings_defaults(s);
    EXPECT_TRUE(is_default(s));
}

TEST_F(CustimeFile, RecordIsElevenLittleEndianBytes) {
    write_bytes(TIME_SETTINGS_FILE, SAMPLE);
    ASSERT_EQ(settings_load(), 1);
    const TimeSettings& s = g_time_settings;
    EXPECT_EQ(s.hour_style, 24);
    EXPECT_EQ(s.date_style, 1);
    EXPECT_EQ(s.summer_rule, 3);
    EXPECT_EQ(s.reserved, 0x5A);
    EXPECT_EQ(s.std_offset, -210);
    EXPECT_EQ(s.zone, 3);
    EXPECT_EQ(s.abbrev_1, 'N');
    EXPECT_EQ(s.abbrev_2, 'Z');
    EXPECT_EQ(s.idle_timeout, 600);
    // Written back byte for byte, reserved byte included, nothing more.
    ASSERT_EQ(settings_save(), 1);
    EXPECT_EQ(read_bytes(TIME_SETTINGS_FILE), SAMPLE);
    EXPECT_FALSE(fs::exists(std::string(TIME_SETTINGS_FILE) + ".tmp"));
}

// With no custime.dat the home zone is the host's. Named time zones come from the zone
// database of the year the PC clock shows (1994 in these tests); the POSIX forms pin rules
// that no year can move.
TEST_F(CustimeFile, MissingFileTakesTheHostZone) {
    struct Case {
        const char* tz;
        int zone, std_offset, rule;
        char letter_1, letter_2;
    } cases[] = {
        {"America/New_York", 8, -300, 2, 0, 0},       // the settings' own default, kept
        {"EST5EDT,M3.2.0,M11.1.0", 8, -300, 2, 0, 0}, // today's American dates
        {"UTC", 2, 0, 1, 0, 0},
        {"Europe/Berlin", 4, 60, 4, 0, 0},
        {"Europe/London", 5, 0, 3, 0, 0},
        {"America/St_Johns", 6, -210, 2, 0, 0},
        {"America/Los_Angeles", 11, -480, 2, 0, 0},
        {"Asia/Tokyo", 14, 540, 1, 0, 0},
        // No named zone: "Other" with the host's offset, closest rule and letters.
        {"Asia/Kolkata", 3, 330, 1, ' ', 'I'},
        {"Pacific/Honolulu", 3, -600, 1, ' ', 'H'}, // zone 13 has summer time, Hawaii none
        {"EET-2EEST,M3.5.0/3,M10.5.0/4", 3, 120, 3, 'E', 'E'},
        // Central Europe since 1996 ends summer time in October: not the zone's September rule.
        {"CET-1CEST,M3.5.0,M10.5.0/3", 3, 60, 3, 'C', 'E'},
        {"GMT0BST,M3.5.0/1,M10.5.0", 5, 0, 3, 0, 0},
        {"EET-2EEST,M3.5.0/3,M9.5.0/4", 3, 120, 4, 'E', 'E'},
        {"NZST-12NZDT,M4.1.0,M10.5.0", 3, 720, 2, 'N', 'Z'},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 3, 600, 1, 'A', 'E'}, // a southern summer: no rule
        {"<+0545>-5:45", 3, 345, 1, 0, 0},
        {"America/New_York", 8, -300, 2, 0, 0}, // and back: nothing is left from before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        setenv("TZ", c.tz, 1);
        settings_defaults(g_time_settings);
        g_time_settings.hour_style = 24;
        g_time_settings.abbrev_1 = 'Q';
        EXPECT_EQ(settings_load(), 0);
        const TimeSettings& s = g_time_settings;
        EXPECT_EQ(s.zone, c.zone);
        EXPECT_EQ(s.std_offset, c.std_offset);
        EXPECT_EQ(s.summer_rule, c.rule);
        EXPECT_EQ(s.abbrev_1, static_cast<uint8_t>(c.letter_1));
        EXPECT_EQ(s.abbrev_2, static_cast<uint8_t>(c.letter_2));
        EXPECT_EQ(s.hour_style, 24); // only the zone follows the host
    }
    // The first custime.dat saved records the zone; once there, the file wins over TZ.
    setenv("TZ", "Asia/Kolkata", 1);
    settings_defaults(g_time_settings);
    settings_load();
    ASSERT_EQ(settings_save(), 1);
    EXPECT_EQ(read_bytes(TIME_SETTINGS_FILE),
              (std::vector<uint8_t>{12, 0, 1, 0, 0x4A, 0x01, 3, ' ', 'I', 0, 0}));
    setenv("TZ", "Europe/Berlin", 1);
    EXPECT_EQ(settings_load(), 1);
    EXPECT_EQ(g_time_settings.zone, 3);
    EXPECT_EQ(g_time_settings.std_offset, 330);
}

TEST_F(CustimeFile, LettersOfTheOtherZone) {
    struct Case {
        const char* name;
        char first, second;
    } cases[] = {{"NZST", 'N', 'Z'}, {"IST", ' ', 'I'}, {"hst", ' ', 'H'}, {"CET", 'C', 'E'},
                 {"MSK", 'M', 'S'},  {"WIB", 'W', 'I'}, {"+0530", 0, 0},   {"-03", 0, 0},
                 {"", 0, 0},         {"Z", 0, 0}};
    for (const Case& c : cases) {
        uint8_t a = 9, b = 9;
        home_zone_letters(c.name, &a, &b);
        EXPECT_EQ(a, static_cast<uint8_t>(c.first)) << c.name;
        EXPECT_EQ(b, static_cast<uint8_t>(c.second)) << c.name;
    }
}

TEST_F(CustimeFile, ShortFileGivesDefaults) {
    for (size_t n : {0u, 1u, 6u, 10u}) {
        SCOPED_TRACE(n);
        write_bytes(TIME_SETTINGS_FILE, std::vector<uint8_t>(SAMPLE.begin(), SAMPLE.begin() + n));
        g_time_settings.zone = 5;
        g_time_settings.std_offset = 60;
        EXPECT_EQ(settings_load(), 0);
        EXPECT_TRUE(is_default(g_time_settings));
    }
    // A longer file is read for its first record.
    std::vector<uint8_t> longer = SAMPLE;
    longer.push_back(0xEE);
    write_bytes(TIME_SETTINGS_FILE, longer);
    EXPECT_EQ(settings_load(), 1);
    EXPECT_EQ(g_time_settings.idle_timeout, 600);
}

struct Odd {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes; // written at offset `at` over SAMPLE
    int expected;               // the field's value after loading
};

int field_at(const TimeSettings& s, size_t at) {
    switch (at) {
    case 0:
        return s.hour_style;
    case 1:
        return s.date_style;
    case 2:
        return s.summer_rule;
    case 3:
        return s.reserved;
    case 4:
        return s.std_offset;
    case 6:
        return s.zone;
    case 7:
        return s.abbrev_1;
    default:
        return s.idle_timeout;
    }
}

TEST_F(CustimeFile, OddValuesLoadSafeOnes) {
    const Odd cases[] = {
        {"zone 15", 6, {15}, 8},
        {"zone 255", 6, {255}, 8},
        {"zone 14 kept", 6, {14}, 14},
        {"zone 0 kept", 6, {0}, 0},
        {"hour style 12 kept", 0, {12}, 12},
        {"hour style 0 is 24-hour", 0, {0}, 24},
        {"hour style 13 is 24-hour", 0, {13}, 24},
        {"date style 2 kept", 1, {2}, 2},
        {"date style 3", 1, {3}, 0},
        {"date style 255", 1, {255}, 0},
        {"summer rule 0 kept", 2, {0}, 0},
        {"summer rule 4 kept", 2, {4}, 4},
        {"summer rule 5", 2, {5}, 1},
        {"summer rule 255", 2, {255}, 1},
        {"reserved kept", 3, {0xFF}, 0xFF},
        {"offset +1440 kept", 4, {0xA0, 0x05}, 1440},
        {"offset -1440 kept", 4, {0x60, 0xFA}, -1440},
        {"offset +1441", 4, {0xA1, 0x05}, -300},
        {"offset -32768", 4, {0x00, 0x80}, -300},
        {"abbreviation byte kept", 7, {0x01}, 0x01},
        {"time-out 32767 kept", 9, {0xFF, 0x7F}, 32767},
        {"time-out -1", 9, {0xFF, 0xFF}, 0},
        {"time-out -32768", 9, {0x00, 0x80}, 0},
    };
    for (const Odd& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = SAMPLE;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.at));
        write_bytes(TIME_SETTINGS_FILE, bytes);
        ASSERT_EQ(settings_load(), 1);
        EXPECT_EQ(field_at(g_time_settings, c.at), c.expected);
        // The other fields are the sample's.
        TimeSettings sample{};
        settings_decode(sample, SAMPLE.data());
        for (size_t other : {0u, 1u, 2u, 3u, 4u, 6u, 7u, 9u}) {
            if (other != c.at) {
                EXPECT_EQ(field_at(g_time_settings, other), field_at(sample, other));
            }
        }
    }
}

TEST_F(CustimeFile, SaveReplacesTheOldFile) {
    write_bytes(TIME_SETTINGS_FILE, std::vector<uint8_t>(40, 0xAB));
    TimeSettings s{};
    settings_defaults(s);
    s.idle_timeout = -2; // negative values are written as they stand
    ASSERT_EQ(settings_save_file(TIME_SETTINGS_FILE, s), 1);
    EXPECT_EQ(read_bytes(TIME_SETTINGS_FILE),
              (std::vector<uint8_t>{12, 0, 2, 0, 0xD4, 0xFE, 8, 0, 0, 0xFE, 0xFF}));
    EXPECT_FALSE(fs::exists(std::string(TIME_SETTINGS_FILE) + ".tmp"));
}

// Tests run as root, where permissions stop nothing; each case blocks the save another way.
TEST_F(CustimeFile, FailedSaveReportsAndLeavesTheOldFileWhole) {
    const std::vector<uint8_t> old_bytes = SAMPLE;
    TimeSettings s{};
    settings_defaults(s);
    const std::string temp = std::string(TIME_SETTINGS_FILE) + ".tmp";

    // The folder is a regular file: nothing can be created in it.
    write_bytes("plainfile", {1, 2, 3});
    EXPECT_EQ(settings_save_file("plainfile/custime.dat", s), 0);
    EXPECT_EQ(read_bytes("plainfile"), (std::vector<uint8_t>{1, 2, 3}));
    // The folder does not exist.
    EXPECT_EQ(settings_save_file("no-such-folder/custime.dat", s), 0);
    EXPECT_FALSE(fs::exists("no-such-folder"));

    // What is planted at the old temporary name is neither followed nor in the way.
    write_bytes(TIME_SETTINGS_FILE, old_bytes);
    write_bytes("victim", {7, 7, 7});
    fs::create_symlink("victim", temp);
    EXPECT_EQ(settings_save(), 1);
    EXPECT_EQ(read_bytes("victim"), (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_TRUE(fs::is_symlink(temp));
    fs::remove(temp);

    // The disk is full: the old file stays whole and no temporary is left.
    write_bytes(TIME_SETTINGS_FILE, old_bytes);
    safe_save_set_write_for_tests([](int, const void*, size_t) -> long {
        errno = ENOSPC;
        return -1;
    });
    EXPECT_EQ(settings_save(), 0);
    safe_save_set_write_for_tests(nullptr);
    EXPECT_EQ(read_bytes(TIME_SETTINGS_FILE), old_bytes);
    for (const auto& e : fs::directory_iterator("."))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
            << "temporary left behind: " << e.path();

    // The rename fails: the target is a folder that is not empty.
    fs::remove(TIME_SETTINGS_FILE);
    fs::create_directory(TIME_SETTINGS_FILE);
    write_bytes(fs::path(TIME_SETTINGS_FILE) / "inside", {9});
    EXPECT_EQ(settings_save(), 0);
    EXPECT_TRUE(fs::is_directory(TIME_SETTINGS_FILE));
}

} // namespace
