// belvu on the shipped map data: what a click over a city, a lake, a river, an ocean or a peak
// names; the lights of a city on the night side; the states of a split country told apart.
#include "belvu_run.h"

#include "camera/camera.h"
#include "features/features.h"
#include "host/png.h"
#include "timekeeping/timekeeping.h"
#include "views/views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>

namespace {

struct Eye {
    double lat = 0, lon = 0; // degrees
    int altitude_km = 10000;
};

Angle angle_of(double degrees) {
    return static_cast<Angle>(std::lround(degrees * 65536.0 / 360.0));
}

// A start view with the eye straight above the place, the view options given.
void write_start_view(const std::string& dir, const Eye& eye, const ViewOptions& options) {
    g_camera = camera_defaults();
    g_camera.distance = static_cast<int16_t>(EARTH_RADIUS_KM + eye.altitude_km);
    camera_go_to_feature(g_camera, CameraTarget{1, angle_of(eye.lat), angle_of(eye.lon)}, 1);
    g_identification = identification_defaults();
    g_view_options = options;
    // Saved while the clock showed true time: restored to "now", running.
    g_sim_clock = SimClock{};
    g_sim_clock.speed = 1;
    g_sim_clock.in_sync = 1;
    uint8_t bytes[VIEW_FILE_SIZE];
    view_encode(bytes);
    file_write(dir + "/start.stt", std::vector<uint8_t>(bytes, bytes + VIEW_FILE_SIZE));
}

// What a click at the screen's centre, under the eye, writes on the feature line.
std::string line_of_click(const std::string& name, const Eye& eye, const ViewOptions& options) {
    const std::string dir = shipped_folder(name);
    if (dir.empty()) return "";
    write_start_view(dir, eye, options);
    const BelvuRun run = run_belvu(dir, {"wait 21", "click 320 254"});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    const std::vector<std::string> lines = feature_lines(run);
    return lines.empty() ? std::string("(no feature line)") : lines.back();
}

struct ClickCase {
    const char* run;
    Eye eye;
    int16_t ident_mode;
    int16_t units;
    const char* expect; // a regular expression the feature line must hold
};

TEST(AppPlaces, AClickUnderTheEyeNamesThePlace) {
    if (shipped_folder("places-probe-clicks").empty())
        GTEST_SKIP() << "the map data has not been built";
    const ClickCase cases[] = {
        {"paris",
         {48.8566, 2.3522, 1000},
         4,
         UNITS_KILOMETERS,
         "Paris, France \\(Pop [0-9],[0-9]{3},000\\)"},
        {"new-york", {40.7143, -74.006, 250}, 4, UNITS_KILOMETERS, "New York"},
        {"tokyo", {35.6895, 139.6917, 250}, 4, UNITS_KILOMETERS, "Tokyo"},
        {"victoria", {-1.0, 33.0, 1000}, 4, UNITS_KILOMETERS, "Lake Victoria"},
        {"mississippi", {33.4, -91.06, 1000}, 3, UNITS_KILOMETERS, "Mississippi"},
        {"atlantic", {30.0, -40.0, 10000}, 4, UNITS_KILOMETERS, "Atlantic Ocean"},
        {"everest-m", {27.9881, 86.925, 250}, 4, UNITS_KILOMETERS, "Mount Everest.*\\(884[0-9] "},
        {"everest-ft", {27.9881, 86.925, 250}, 4, UNITS_MILES, "Mount Everest.*\\(2903[0-9] "},
        {"mississippi-all", {37.0, -89.18, 1000}, 4, UNITS_KILOMETERS, "River: Mississippi"},
    };
    for (const ClickCase& c : cases) {
        ViewOptions vo = view_options_defaults();
        vo.ident_mode = c.ident_mode;
        vo.units = c.units;
        const std::string line = line_of_click(std::string("places-") + c.run, c.eye, vo);
        EXPECT_TRUE(std::regex_search(line, std::regex(c.expect)))
            << c.run << ": \"" << line << "\" lacks " << c.expect;
    }
}

// A shot of the start view after the first frames, as RGB rows.
struct Shot {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    const uint8_t* at(int x, int y) const { return &rgb[static_cast<size_t>((y * w + x) * 3)]; }
};

Shot shot_of(const std::string& name, const Eye& eye, const ViewOptions& options,
             const std::string& clock) {
    Shot s;
    const std::string dir = shipped_folder(name);
    if (dir.empty()) return s;
    write_start_view(dir, eye, options);
    const BelvuRun run = run_belvu(dir, {"wait 21", "shot view.png"}, "", clock);
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(host_png_read_rgb(dir + "/view.png", &s.rgb, &s.w, &s.h)) << name;
    return s;
}

// Orange lights: strong red, some green, little blue.
int orange_pixels(const Shot& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1 && y < s.h; ++y)
        for (int x = x0; x < x1 && x < s.w; ++x) {
            const uint8_t* p = s.at(x, y);
            if (p[0] > 160 && p[1] > 60 && p[1] < 200 && p[2] < 100) ++n;
        }
    return n;
}

// The commonest colour of a box, as 0xRRGGBB.
uint32_t main_colour(const Shot& s, int cx, int cy, int half) {
    std::map<uint32_t, int> count;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            const uint8_t* p = s.at(x, y);
            ++count[(uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]];
        }
    return std::max_element(count.begin(), count.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

TEST(AppPlaces, TheNightSideShowsTheLightsOfALargeCity) {
    if (shipped_folder("places-probe-lights").empty())
        GTEST_SKIP() << "the map data has not been built";
    // The program's home clock runs four hours behind GMT: noon is 1 AM in Tokyo, 11 PM is
    // noon there.
    const Eye tokyo{35.6895, 139.6917, 1000};
    const Shot night =
        shot_of("places-lights-night", tokyo, view_options_defaults(), "1994-06-21T12:00");
    const Shot day =
        shot_of("places-lights-day", tokyo, view_options_defaults(), "1994-06-21T23:00");
    ASSERT_GT(night.w, 0);
    ASSERT_GT(day.w, 0);
    const int lit = orange_pixels(night, 270, 204, 370, 304);
    EXPECT_GT(lit, 200) << "few lights around Tokyo at night";
    EXPECT_EQ(orange_pixels(day, 0, 64, day.w, 445), 0) << "lights by day";
    // Far from any large city the night stays dark.
    const Shot sahara = shot_of("places-lights-sahara", {23.0, 12.0, 1000}, view_options_defaults(),
                                "1994-06-21T20:00");
    ASSERT_GT(sahara.w, 0);
    EXPECT_LT(orange_pixels(sahara, 220, 154, 420, 354), lit / 10);
}

TEST(AppPlaces, SplittingAllCountriesShowsNeighbouringStatesApart) {
    if (shipped_folder("places-probe-split").empty())
        GTEST_SKIP() << "the map data has not been built";
    // Nebraska and Kansas meet on the 40th parallel: 1.5 degrees either side of it, some 85
    // pixels above and below the centre at 1000 km.
    const Eye border{40.0, -98.5, 1000};
    ViewOptions split = view_options_defaults();
    split.map_style = 2;
    split.split_country = 2;
    ViewOptions whole = split;
    whole.split_country = 0;
    const Shot s = shot_of("places-split-all", border, split, "1994-06-21T12:00");
    const Shot w = shot_of("places-split-none", border, whole, "1994-06-21T12:00");
    ASSERT_GT(s.w, 0);
    ASSERT_GT(w.w, 0);
    EXPECT_NE(main_colour(s, 320, 169, 10), main_colour(s, 320, 339, 10))
        << "Nebraska and Kansas in one colour while split";
    EXPECT_EQ(main_colour(w, 320, 169, 10), main_colour(w, 320, 339, 10))
        << "the United States in two colours while whole";
}

} // namespace
