// Shared by the identification, distance and route tests: program globals as at start-up, a
// scratch folder per test, and a small region loaded as the current one.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "core/core.h"
#include "features/features.h"
#include "mapdata/mapdata.h"
#include "mapwrite/mapwrite.h"
#include "timekeeping/timekeeping.h"

// Degrees to a binary angle, rounded.
inline Angle geo(double degrees) {
    return static_cast<Angle>(std::lround(degrees * 16384.0 / 90.0));
}

// The test region, indexes as in its feature table.
enum RegionIndex : int16_t {
    LANDIA = 0,     // country, kind 2, zone UTC+1
    NORTHSHIRE = 1, // state of Landia, kind 82: the square of 200 units at (2000..2200)
    TWELVE = 2,     // country named with 12 characters, kind 3
    ORIGIN_SLOT = 3,
    GRAND_CITY = 4, // city in Northshire, population code 2153, at 48.86 N 2.35 E
    SMALLVILLE,     // population code 999
    EVENBURG,       // population code 1000 (no population known)
    MOUNT_HIGH,     // mountain peak, 8848 feet
    LONG_NAMED,     // 30-character name in TWELVE
    HASHTOWN,       // "Hashtown#7": '#' ends the visible name
};

constexpr Angle SQUARE_LO = 2000, SQUARE_HI = 2200;

struct TestPlace {
    const char* name;
    uint8_t kind;
    Angle lat, lon;
    uint16_t magnitude;
    int16_t parent;
};

inline const std::vector<TestPlace>& test_places() {
    static const std::vector<TestPlace> places = {
        {"Grand City", 10, geo(48.86), geo(2.35), 2153, NORTHSHIRE},
        {"Smallville", 12, geo(30), geo(-60), 999, LANDIA},
        {"Evenburg", 12, geo(-30), geo(60), 1000, LANDIA},
        {"Mount High", 27, geo(27.99), geo(86.93), 8848, LANDIA},
        {"Abcdefghijklmnopqrstuvwxyz1234", 12, geo(-10), geo(-100), 0, TWELVE},
        {"Hashtown#7", 10, geo(5), geo(120), 0, LANDIA},
    };
    return places;
}

inline RegionContents test_region_contents() {
    RegionContents r;
    NamePoolBuilder names;
    const auto n = [&](const char* s) { return static_cast<uint16_t>(names.add(s)); };
    const auto area = [&](const char* name, uint8_t kind, int16_t parent, uint16_t zone) {
        Feature f;
        f.name = n(name);
        f.kind = kind;
        f.parent = parent;
        f.zone = zone;
        f.lon = f.lat = 2100;
        f.half_width = f.half_height = 100;
        f.colour = 0xFF05;
        return f;
    };
    r.bounds.alt_low = 0;
    r.bounds.alt_high = 20000;
    r.areas.push_back(area("Landia", 2, -1, 0x0400));
    r.areas.push_back(area("Northshire", 82, LANDIA, 0));
    r.areas.push_back(area("Twelve Chars", 3, -1, 0));
    Feature origin;
    origin.name = n("");
    origin.kind = 31;
    r.points.push_back(origin);
    for (const TestPlace& p : test_places()) {
        Feature f;
        f.name = n(p.name);
        f.kind = p.kind;
        f.lat = p.lat;
        f.lon = p.lon;
        f.half_width = static_cast<int16_t>(p.magnitude);
        f.parent = p.parent;
        r.points.push_back(f);
    }
    // Northshire's border, counter-clockwise: Northshire on side A, Landia on side B.
    ArcDraft border;
    border.side_b = LANDIA;
    border.side_a = NORTHSHIRE;
    border.lon = border.lat = SQUARE_LO;
    border.kind = 0x02;
    for (auto [dl, dp] : {std::pair{100, 0},
                          {100, 0},
                          {0, 100},
                          {0, 100},
                          {-100, 0},
                          {-100, 0},
                          {0, -100},
                          {0, -100}})
        border.deltas.push_back({static_cast<int8_t>(dl), static_cast<int8_t>(dp), 1});
    r.groups[0].push_back(border);
    r.names = names.bytes();
    return r;
}

inline void reset_feature_globals() {
    error_log_init(g_error_log);
    g_event_flags = 0;
    g_identification = identification_defaults();
    g_view_options = view_options_defaults();
    g_output_lines = OutputLines{};
    g_camera = camera_defaults();
    settings_defaults(g_time_settings);
    g_zone_codes[ZONE_EYE] = 0;
    g_zone_codes[ZONE_LOCAL] = 0;
    g_zone_state = ZoneState{};
    g_sim_clock = SimClock{};
    ident_set_quiz_hooks(nullptr, nullptr);
    ident_set_info_file(nullptr);
}

class FeatureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_feature_globals();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("belvu-features-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        region_free(g_region);
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
        reset_feature_globals();
    }

    // Loads the region as the current one, every point drawn and every area at level 3.
    void load_region(const RegionContents& contents = test_region_contents()) {
        std::vector<uint8_t> bytes;
        ASSERT_EQ(mapwrite_region(contents, &bytes), "");
        MapMemorySource src(bytes.data(), bytes.size());
        ASSERT_TRUE(region_read(src, g_region));
        TableHeader& t = g_region.features;
        for (int16_t i = 0; i < t.total; ++i) {
            uint8_t* f = table_element(t, static_cast<uint16_t>(i));
            if (i < t.count1)
                feature_set_level(f, 3);
            else
                feature_set_on_screen(f, true);
        }
    }

  public:
    // A camera whose last pick hit (lat, lon) from 1000 km: tolerance 32 units.
    static Camera picked(Angle lat, Angle lon) {
        Camera c = camera_defaults();
        c.pick_lat = lat;
        c.pick_lon = lon;
        c.pick_valid = 1;
        c.pick_range = 1000;
        return c;
    }
    static void click(Angle lat, Angle lon) { identify_point(picked(lat, lon)); }
    static std::string line() {
        feature_line_refresh();
        return g_output_lines.feature_line;
    }

  protected:
    std::filesystem::path dir_, old_dir_;
};
