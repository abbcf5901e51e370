// Shared by the timekeeping tests: puts every global of the subsystem back as at start-up,
// and runs a test inside a scratch folder of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "core/core.h"
#include "host/host.h"
#include "timekeeping/timekeeping.h"

inline void reset_time_globals() {
    settings_defaults(g_time_settings);
    g_zone_codes[ZONE_EYE] = 0;
    g_zone_codes[ZONE_LOCAL] = 0;
    g_zone_codes[ZONE_OTHER] = 0;
    for (auto& row : g_zone_abbrevs) {
        row[ZONE_OTHER][0] = 'X';
        row[ZONE_OTHER][1] = 'X';
    }
    g_zone_state = ZoneState{};
    g_sim_clock = SimClock{};
    g_hardware_clock = HardwareClockReading{};
    g_event_flags = 0;
}

class TimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With no custime.dat the home zone follows the host's: US Eastern, as the defaults.
        setenv("TZ", "America/New_York", 1);
        reset_time_globals();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("belvu-time-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
        reset_time_globals();
        host_rtc_keep_zone(nullptr);
    }
    std::filesystem::path dir_, old_dir_;
};
