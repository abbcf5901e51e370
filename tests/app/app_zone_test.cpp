// belvu end to end in the host's zone: with no custime.dat the home zone follows TZ, so the
// same UTC moment lights the same half of the Earth wherever the machine is set, and the
// status line shows that zone's own local time and label.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "belvu_run.h"
#include "host/png.h"

namespace {

// Everything below the status line's box: the menu bar, the globe and the panels.
constexpr int FIRST_ROW_BELOW_STATUS = 30;

struct ZoneShot {
    std::string status;
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
};

ZoneShot run_in_zone(const std::string& name, const std::string& tz, const std::string& clock) {
    ZoneShot s;
    const std::string dir = run_folder(name);
    const BelvuRun run = run_belvu(dir, {"wait 21", "shot globe.png"}, "", clock, "TZ=" + tz);
    EXPECT_EQ(run.exit_code, 0) << tz << ": " << run.out << run.err;
    const std::vector<std::string> status = status_lines(run);
    if (!status.empty()) s.status = status.back();
    EXPECT_TRUE(host_png_read_rgb(dir + "/globe.png", &s.rgb, &s.w, &s.h)) << tz;
    // Nothing asked for a save, so the zone was taken from the host, not from a file.
    EXPECT_FALSE(std::filesystem::exists(dir + "/custime.dat")) << tz;
    return s;
}

bool same_below_status(const ZoneShot& a, const ZoneShot& b) {
    if (a.w != b.w || a.h != b.h || a.rgb.empty()) return false;
    const size_t from = static_cast<size_t>(FIRST_ROW_BELOW_STATUS * a.w * 3);
    return std::equal(a.rgb.begin() + static_cast<std::ptrdiff_t>(from), a.rgb.end(),
                      b.rgb.begin() + static_cast<std::ptrdiff_t>(from));
}

// 18:00 UTC on 21 June 1994: the terminator crosses the globe in the start view, so a clock
// read in the wrong zone moves it.
TEST(AppZone, TheSameUtcMomentLightsTheSameHalfInEveryHostZone) {
    struct Case {
        const char* tz;
        const char* clock; // the host's local time at that moment
        const char* shown; // time and label on the status line
    } cases[] = {
        {"UTC", "1994-06-21T18:00", "Time 18:00 UTC "},
        {"Europe/Berlin", "1994-06-21T20:00", "Time  8:00 PM EURDT "},
        {"Asia/Kolkata", "1994-06-21T23:30", "Time 11:30 PM  IST "},
        {"America/New_York", "1994-06-21T14:00", "Time  2:00 PM EDT "},
    };
    std::vector<ZoneShot> shots;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        std::string name = std::string("zone-") + c.tz;
        for (char& ch : name)
            if (ch == '/') ch = '-';
        shots.push_back(run_in_zone(name, c.tz, c.clock));
        EXPECT_NE(shots.back().status.find(c.shown), std::string::npos) << shots.back().status;
        EXPECT_NE(shots.back().status.find("Tue, Jun 21, 1994"), std::string::npos)
            << shots.back().status;
        EXPECT_TRUE(same_below_status(shots.front(), shots.back()))
            << "the globe differs from the one drawn in UTC";
    }
    // An hour later the night has moved: the comparison above can tell zones apart.
    const ZoneShot later = run_in_zone("zone-later", "UTC", "1994-06-21T19:00");
    EXPECT_FALSE(same_below_status(shots.front(), later));
}

} // namespace
