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

TEST_F(CustimeFile, MissingFileKeepsTheRecord) {
    g_time_settings.zone = 5;
    g_time_settings.hour_style = 24;
    EXPECT_EQ(settings_load(), 0);
    EXPECT_EQ(g_time_settings.zone, 5);
    EXPECT_EQ(g_time_settings.hour_style, 24);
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
