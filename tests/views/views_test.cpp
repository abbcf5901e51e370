// Saved views: the 358-byte layout, save and restore round trips with both clock rules,
// damaged and short files, the reserved name "start", the list, and saves that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "core/core.h"
#include "features/features.h"
#include "host/host.h"
#include "host/run.h"
#include "host/safe_save.h"
#include "render/render.h"
#include "timekeeping/timekeeping.h"
#include "views/views.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A file that cannot be opened reads as an empty vector, so a missing file fails a comparison
// instead of stopping the test.
Bytes read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Replaces whatever the file held before, which lets the damage cases reuse one name.
void write_bytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}
// Encodes the current globals as a view file would hold them. The tests use it as a fingerprint of
// the whole saved state, before and after an operation.
Bytes live_bytes() {
    Bytes b(VIEW_FILE_SIZE);
    view_encode(b.data());
    return b;
}
// Low byte first: the bytes 0x00 0xEC read as 0xEC00.
uint16_t u16_at(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The saved state lives in globals that outlast a test. This runs around each Views test and also
// between a save and a restore, so that values found afterwards must have come from the file.
void reset_globals() {
    g_camera = camera_defaults();
    g_orbit = OrbitRecord{};
    g_sim_clock = SimClock{};
    g_zone_codes[ZONE_EYE] = 0;
    g_zone_codes[ZONE_LOCAL] = 0;
    g_identification = identification_defaults();
    g_view_options = view_options_defaults();
    colour_settings_defaults(g_colour_settings);
    g_overlay_colours = OverlayColours{};
    g_render_settings = RenderSettings{};
    settings_defaults(g_time_settings);
}

// Each test in its own folder, over the headless host's virtual clock.
class Views : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_globals();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / (std::string("belvu-views-") + info->name());
        // Clears what an interrupted run may have left, since several tests count files or expect
        // an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        old_dir_ = fs::current_path();
        fs::current_path(dir_);
        HostConfig cfg;
        cfg.headless = true;
        cfg.clock = "1994-03-01T12:00:00";
        host_open_headless(cfg);
        // Started only once the host is open, so that the clock begins from the virtual time set
        // above.
        simclock_init(g_sim_clock);
    }
    void TearDown() override {
        host_close();
        // The working folder is left before it is deleted.
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
        reset_globals();
    }
    // Lets the virtual clock run on by whole minutes.
    static void pass_minutes(int minutes) {
        // Brings real_minutes up to date before the target is taken from it. The loop counts
        // minute boundaries, not spans of sixty seconds, so a start partway through a minute
        // passes slightly less time; callers allow for that.
        simclock_update(g_sim_clock);
        const int32_t target = g_sim_clock.real_minutes + minutes;
        while (g_sim_clock.real_minutes < target) {
            host_wait_tick();
            simclock_update(g_sim_clock);
        }
    }
    // A view unlike the defaults in every part that is saved.
    static void set_distinct_view() {
        g_camera.lat = 5000;
        g_camera.lon = -12000;
        g_camera.earth_turn = 300;
        // This distance is from the Earth's centre: less a radius of 6371 it gives the altitude of
        // 1000 that the restore test expects.
        g_camera.distance = 7371;
        g_camera.move_with = MOVE_WITH_ORBIT;
        g_render_settings.grid_increment = 6;
        g_zone_codes[ZONE_EYE] = 0xEC00;
        g_zone_codes[ZONE_LOCAL] = 0x0420;
        g_colour_settings.grid_swatch = 7;
        g_colour_settings.city_swatch = 3;
        g_view_options.units = UNITS_MILES;
        g_view_options.ident_mode = 2;
        std::strcpy(g_view_options.unit_name, "Landia");
        Identification& id = g_identification;
        id.feature = 12;
        std::strcpy(id.kind_text, "City");
        std::strcpy(id.name_text, "Grand City, Landia");
        std::strcpy(id.point_text, "Grand City, Landia");
        std::strcpy(id.origin_text, "1^00'N, 2^00'E");
        id.point_lat = 8895;
        id.point_lon = 428;
        id.point_valid = 1;
        // Matches the text above at 65536 units a turn: one degree is 65536 / 360, about 182, and
        // two degrees are 364.
        id.origin_lat = 182;
        id.origin_lon = 364;
        id.origin_set = 1;
        id.origin_mode = 1;
        id.show_mode = 2;
        g_orbit.node_lon = 777;
        g_orbit.inclination = 5000;
        g_orbit.start_minutes = 123456789;
        g_orbit.rate = 600;
        g_orbit.rate_per_sec = 10;
    }
    fs::path dir_, old_dir_;
};

// Pins each record to its offset in the file, so a field added or moved in any record fails here
// and not when an older saved view is opened.
TEST_F(Views, FileLayout) {
    set_distinct_view();
    // Four different bytes show both byte and word order: the low word 0x0304 comes first, at 124,
    // and 0x0102 follows at 126.
    g_sim_clock.sim_minutes = 0x01020304;
    g_sim_clock.zone = 11;
    const Bytes b = live_bytes();
    const Bytes magic = {0xD6, 0xC4, 0x33, 0x10};
    EXPECT_TRUE(std::equal(magic.begin(), magic.end(), b.begin()));
    // The same four bytes close the file, at 354 to 357, which lets a restore notice a file cut
    // short.
    EXPECT_TRUE(std::equal(magic.begin(), magic.end(), b.begin() + 354));
    uint8_t camera[CAMERA_FILE_SIZE];
    camera_write(g_camera, camera);
    EXPECT_TRUE(std::equal(camera, camera + CAMERA_FILE_SIZE, b.begin() + 4));
    EXPECT_EQ(u16_at(b, 102), 6) << "grid increment";
    // Clock: six 32-bit fields (sim_minutes the sixth), nine 16-bit, 8 reserved zero bytes.
    EXPECT_EQ(u16_at(b, 104 + 20), 0x0304);
    EXPECT_EQ(u16_at(b, 104 + 22), 0x0102);
    // The zone is the fifth 16-bit field, so it sits 8 bytes past the 24 taken by the 32-bit ones.
    EXPECT_EQ(u16_at(b, 104 + 24 + 8), 11) << "zone";
    EXPECT_TRUE(std::all_of(b.begin() + 146, b.begin() + 154, [](uint8_t v) { return v == 0; }));
    EXPECT_EQ(u16_at(b, 154), 0xEC00);
    EXPECT_EQ(u16_at(b, 156), 0x0420);
    // The border swatch and the map style are not set by set_distinct_view, so the 1s here are
    // their defaults.
    EXPECT_EQ(u16_at(b, 158), 1) << "border swatch";
    EXPECT_EQ(u16_at(b, 158 + 4), 7) << "grid swatch";
    EXPECT_EQ(u16_at(b, 158 + 8), 3) << "city swatch";
    EXPECT_EQ(u16_at(b, 176), 1) << "map style";
    EXPECT_EQ(u16_at(b, 176 + 8), UNITS_MILES);
    EXPECT_EQ(u16_at(b, 216), 12) << "identified feature";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[216 + 2])), "City");
    EXPECT_EQ(u16_at(b, 340), 777) << "orbit node";
    // Only the low word is compared: 123456789 is 0x075BCD15, so 0xCD15 is expected.
    EXPECT_EQ(u16_at(b, 340 + 4), 123456789 & 0xFFFF);
}

TEST_F(Views, SaveThenRestoreGivesBackTheView) {
    set_distinct_view();
    // Taken out of step with real time, since a clock in sync would return to the real time on
    // restore and hide the adjustment.
    g_sim_clock.in_sync = 0;
    g_sim_clock.speed = 60;
    simclock_adjust(g_sim_clock, -100000); // a simulated time far from now
    const int32_t saved_sim = g_sim_clock.sim_minutes;
    // Taken before the save, so the file is compared with the state that went in.
    const Bytes saved = live_bytes();
    ASSERT_EQ(view_save("unnamed"), 1);
    EXPECT_EQ(read_bytes("unnamed.stt"), saved);
    // The save writes to this temporary name first, and nothing may remain under it after success.
    EXPECT_FALSE(fs::exists("unnamed.stt.tmp"));

    // Wipes every saved record, so the checks below can pass only through the file.
    reset_globals();
    simclock_init(g_sim_clock);
    ASSERT_EQ(view_restore("unnamed"), 1);
    EXPECT_EQ(g_camera.lat, 5000);
    EXPECT_EQ(g_camera.lon, -12000);
    EXPECT_EQ(g_camera.earth_turn, 300);
    EXPECT_EQ(camera_altitude(g_camera), 1000);
    EXPECT_EQ(g_camera.move_with, MOVE_WITH_ORBIT);
    EXPECT_EQ(g_render_settings.grid_increment, 6);
    EXPECT_EQ(g_zone_codes[ZONE_EYE], 0xEC00);
    EXPECT_EQ(g_zone_codes[ZONE_LOCAL], 0x0420);
    EXPECT_EQ(g_view_options.units, UNITS_MILES);
    EXPECT_EQ(g_view_options.ident_mode, 2);
    EXPECT_STREQ(g_view_options.unit_name, "Landia");
    const Identification& id = g_identification;
    EXPECT_EQ(id.feature, 12);
    EXPECT_STREQ(id.name_text, "Grand City, Landia");
    EXPECT_EQ(id.point_lat, 8895);
    EXPECT_EQ(id.point_lon, 428);
    EXPECT_EQ(id.point_valid, 1);
    EXPECT_EQ(id.origin_lat, 182);
    EXPECT_EQ(id.origin_lon, 364);
    EXPECT_EQ(id.origin_set, 1);
    EXPECT_EQ(id.origin_mode, 1);
    EXPECT_EQ(id.show_mode, 2);
    EXPECT_EQ(g_orbit.start_minutes, 123456789);
    EXPECT_EQ(g_orbit.rate, 600);
    // Clock mode: the simulated time and speed continue from now.
    EXPECT_EQ(g_sim_clock.in_sync, 0);
    EXPECT_EQ(g_sim_clock.speed, 60);
    // Must match exactly, because no virtual time has been allowed to pass since the restore.
    EXPECT_EQ(g_sim_clock.sim_minutes, saved_sim);
    pass_minutes(2);
    // At speed 60 two real minutes are 120 simulated ones. The tolerance of 60 is one real
    // minute's worth, for where the boundary falls.
    EXPECT_NEAR(g_sim_clock.sim_minutes - saved_sim, 120, 60);
    // The colours follow the restored swatches.
    EXPECT_EQ(g_overlay_colours.grid_colour, COLOUR_TABLE_G[7]);
    EXPECT_EQ(g_overlay_colours.city_colour, COLOUR_TABLE_B[3]);
}

// The other clock rule: a view saved in sync comes back showing the present, not the moment of
// saving, yet still brings its own zone.
TEST_F(Views, ViewSavedInSyncRestoresToRealTime) {
    ASSERT_EQ(g_sim_clock.in_sync, 1);
    g_sim_clock.zone = 4;
    const int32_t then = g_sim_clock.sim_minutes;
    ASSERT_EQ(view_save("true"), 1);
    pass_minutes(30);
    // Changed after the save so that the 4 found later can come only from the file.
    g_sim_clock.zone = 9;
    ASSERT_EQ(view_restore("true"), 1);
    EXPECT_EQ(g_sim_clock.in_sync, 1);
    EXPECT_EQ(g_sim_clock.zone, 4);
    // Thirty minutes have passed, and the upper limit of 31 allows for one more boundary.
    EXPECT_GE(g_sim_clock.sim_minutes - then, 30);
    EXPECT_LE(g_sim_clock.sim_minutes - then, 31);
    EXPECT_EQ(g_sim_clock.sim_minutes, g_sim_clock.real_minutes);
}

// A restore must check the whole file before it touches any record. Each damaged file is tried
// against default globals while its contents hold the distinct view, so even a partial load would
// show.
TEST_F(Views, DamagedFilesRestoreAsMinusOneAndChangeNothing) {
    set_distinct_view();
    ASSERT_EQ(view_save("good"), 1);
    const Bytes good = read_bytes("good.stt");
    reset_globals();
    simclock_init(g_sim_clock);
    const Bytes before = live_bytes();
    const SimClock clock_before = g_sim_clock;

    Bytes wrong_head = good, wrong_tail = good;
    // One bit changed in the first byte of the file and, next, one in the last byte, so each magic
    // is shown to be checked by itself.
    wrong_head[0] ^= 1;
    wrong_tail[357] ^= 0x80;
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"a 357-byte copy", Bytes(good.begin(), good.end() - 1)},
        {"only the first magic", Bytes(good.begin(), good.begin() + 4)},
        {"empty", {}},
        {"leading magic wrong", wrong_head},
        {"trailing magic wrong", wrong_tail},
    };
    for (const Case& c : cases) {
        write_bytes("bad.stt", c.bytes);
        EXPECT_EQ(view_restore("bad"), -1) << c.what;
        // Compares all 358 encoded bytes, which covers every saved record at once.
        EXPECT_EQ(live_bytes(), before) << c.what << " changed the live records";
        EXPECT_EQ(g_sim_clock.sim_minutes, clock_before.sim_minutes) << c.what;
    }
    // Longer than a view: the first 358 bytes are the view.
    Bytes longer = good;
    longer.push_back(0x55);
    write_bytes("long.stt", longer);
    // Length is only a lower limit, so the extra byte is ignored. The globals were still at their
    // defaults, so feature 12 shows that the view was really loaded.
    EXPECT_EQ(view_restore("long"), 1);
    EXPECT_EQ(g_identification.feature, 12);
}

TEST_F(Views, MissingOrEmptyNamesAreNoFile) {
    // Returns 0 when there is no file, which callers can tell from the -1 of a damaged one.
    EXPECT_EQ(view_restore("absent"), 0);
    EXPECT_EQ(view_restore(""), 0);
    EXPECT_EQ(view_save(""), 0);
    EXPECT_EQ(view_delete(""), 0);
    // An empty name must not leave behind a file called just ".stt".
    EXPECT_TRUE(fs::is_empty("."));
}

TEST_F(Views, NamesStayInTheCurrentFolder) {
    fs::create_directory("sub");
    // Works one level down, so that a file escaping through "../up" would land in the test's own
    // folder, where it can be looked for and is cleaned up.
    fs::current_path("sub");
    // Covers climbing out, a subfolder, the parent itself, a leading dot, a drive letter and a
    // backslash. All three operations must refuse each name.
    for (const char* name : {"../up", "a/b", "..", ".hidden", "c:x", "back\\slash"}) {
        EXPECT_EQ(view_save(name), 0) << name;
        EXPECT_EQ(view_restore(name), 0) << name;
        EXPECT_EQ(view_delete(name), 0) << name;
    }
    EXPECT_TRUE(fs::is_empty("."));
    EXPECT_FALSE(fs::exists("../up.stt"));
    fs::current_path("..");
}

TEST_F(Views, StartIsNeverDeleted) {
    for (const char* name : {"start", "START", "Start", "sTaRt"}) {
        // Both the plain and the mixed-case file are written, so on a case-sensitive file system a
        // delete that changed the name's case would still find something to remove.
        write_bytes("start.stt", {1});
        write_bytes(std::string(name) + ".stt", {1});
        EXPECT_EQ(view_delete(name), 0) << name;
        EXPECT_TRUE(fs::exists(std::string(name) + ".stt")) << name;
    }
    // Only the whole name is reserved, so a longer name that begins with it can be deleted.
    write_bytes("starter.stt", {1});
    EXPECT_EQ(view_delete("starter"), 1);
    EXPECT_FALSE(fs::exists("starter.stt"));
    EXPECT_EQ(view_delete("starter"), 0) << "already gone";
}

TEST_F(Views, ListHoldsAtMostSixteenNames) {
    // Makes view100 to view119, four more than the list can hold.
    for (int i = 0; i < 20; ++i) write_bytes("view" + std::to_string(100 + i) + ".stt", {1});
    write_bytes("notes.txt", {1});
    // A folder with the right extension, and the text file above, must not appear in the list.
    fs::create_directory("folder.stt");
    char names[VIEW_LIST_MAX][VIEW_NAME_MAX + 1];
    ASSERT_EQ(view_list(names), 16);
    // Folder order is not fixed, so the test does not ask which sixteen come back, only that they
    // are real names and that none is repeated.
    std::set<std::string> seen;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(std::string(names[i]).rfind("view1", 0), 0u) << names[i];
        seen.insert(names[i]);
    }
    EXPECT_EQ(seen.size(), 16u);
}

// Only names the Save Name field can make are listed: a cut name would restore or delete
// another file ("a.b.stt" listed as "a" chose "a.stt").
TEST_F(Views, ListShowsOnlyNamesASaveCanMake) {
    for (const char* f :
         {"averylongname.stt", "two.dots.stt", "UPPER.STT", "plain.stt.tmp", "sp ace.stt", ".stt",
          "under_s.stt", "two.stt", "Mixed9.stt", "ok-1+2.stt", "eightch8.stt"})
        write_bytes(f, {1});
    char names[VIEW_LIST_MAX][VIEW_NAME_MAX + 1];
    const int n = view_list(names);
    const std::vector<std::string> got(names, names + n);
    EXPECT_EQ(got, (std::vector<std::string>{"Mixed9", "eightch8", "ok-1+2", "two"}));
    // Deleting a listed name removes that file and no other.
    EXPECT_EQ(view_delete("two"), 1);
    EXPECT_TRUE(fs::exists("two.dots.stt"));
    EXPECT_FALSE(fs::exists("two.stt"));
}

long full_disk_write(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

// Tests run as root, where permissions stop nothing; each case blocks the save another way.
TEST_F(Views, FailedSaveLeavesTheOldFileWhole) {
    const Bytes old_bytes(VIEW_FILE_SIZE, 0x5A);
    set_distinct_view();

    // A full disk: the old file stays, no temporary is left, and the reporting save says so.
    write_bytes("keep.stt", old_bytes);
    safe_save_set_write_for_tests(full_disk_write);
    EXPECT_EQ(view_save("keep"), 0);
    error_log_init(g_error_log);
    EXPECT_EQ(view_save_reported("keep", 931), 0);
    safe_save_set_write_for_tests(nullptr);
    ASSERT_EQ(error_log_count(g_error_log), 1);
    EXPECT_EQ(g_error_log.records[0].message, MSG_COULD_NOT_WRITE);
    EXPECT_EQ(g_error_log.records[0].severity, SEV_WARN);
    EXPECT_EQ(g_error_log.records[0].site, 931);
    error_log_init(g_error_log);
    EXPECT_EQ(read_bytes("keep.stt"), old_bytes);

    // The target is a folder: it is not replaced.
    fs::create_directory("dir.stt");
    write_bytes("dir.stt/inside", {9});
    EXPECT_EQ(view_save("dir"), 0);
    EXPECT_TRUE(fs::is_directory("dir.stt"));

    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(".")) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"dir.stt", "keep.stt"})) << "temporary left behind";

    // And a save that can succeed replaces the old file whole.
    EXPECT_EQ(view_save("keep"), 1);
    EXPECT_EQ(read_bytes("keep.stt"), live_bytes());
}

// A link planted at the old temporary name once cut the file it pointed to.
TEST_F(Views, ALinkAtTheOldTemporaryNameIsNotFollowed) {
    const Bytes world(4000, 0x77);
    write_bytes("world.glo", world);
    fs::create_symlink("world.glo", "last.stt.tmp");
    set_distinct_view();
    EXPECT_EQ(view_save("last"), 1);
    EXPECT_EQ(read_bytes("world.glo"), world);
    EXPECT_EQ(read_bytes("last.stt"), live_bytes());
    EXPECT_TRUE(fs::is_symlink("last.stt.tmp"));
}

TEST(ColourSettings, DefaultsAndTables) {
    ColourSettings s{};
    colour_settings_defaults(s);
    colour_settings_apply(s);
    EXPECT_EQ(g_overlay_colours.border_colour, 0xFF00);
    EXPECT_EQ(g_overlay_colours.grid_colour, 0xFF0D);
    EXPECT_EQ(g_overlay_colours.tropics_colour, 0xFF0D);
    EXPECT_EQ(g_overlay_colours.city_colour, 0xFF00);
    // g is the colour expected for grid and tropics, b the one for border and city. Swatch 7 tells
    // the two tables apart, 0xFF03 against 0xFF0C, while 8 and -1 lie outside them and must give
    // 0.
    struct Case {
        int16_t swatch;
        uint16_t g, b;
    } cases[] = {{0, 0, 0},           {3, 0xFF0F, 0xFF0F}, {6, 0xFF0A, 0xFF0A},
                 {7, 0xFF03, 0xFF0C}, {8, 0, 0},           {-1, 0, 0}};
    for (const Case& c : cases) {
        // Field order is border, a second word not checked here, grid, tropics, city, then four
        // reserved words.
        s = ColourSettings{c.swatch, 0, c.swatch, c.swatch, c.swatch, {0, 0, 0, 0}};
        colour_settings_apply(s);
        EXPECT_EQ(g_overlay_colours.grid_colour, c.g) << c.swatch;
        EXPECT_EQ(g_overlay_colours.tropics_colour, c.g) << c.swatch;
        EXPECT_EQ(g_overlay_colours.border_colour, c.b) << c.swatch;
        EXPECT_EQ(g_overlay_colours.city_colour, c.b) << c.swatch;
    }
    // The record's file form keeps all nine words, the reserved ones too.
    const ColourSettings odd{5, -2, 4, 3, 6, {1, 2, 3, -4}};
    uint8_t bytes[COLOUR_SETTINGS_FILE_SIZE];
    colour_settings_write(odd, bytes);
    // The second word is -2, which is 0xFFFE and is stored low byte first as FE FF.
    EXPECT_EQ(bytes[2], 0xFE);
    EXPECT_EQ(bytes[3], 0xFF);
    ColourSettings back{};
    colour_settings_read(back, bytes);
    EXPECT_EQ(std::memcmp(&back, &odd, sizeof odd), 0);
}

TEST(SimClockBytes, FifteenFieldsRoundTrip) {
    SimClock c{};
    c.start_minutes = -5;
    c.shown_minutes = 1;
    c.lit_minutes = 2;
    // This value and the -32768 below are the limits of their types, so a field written too narrow
    // or with its sign lost would not come back equal.
    c.adjust_minutes = 0x7FFFFFFF;
    c.real_minutes = 4;
    c.sim_minutes = -123456789;
    c.real_seconds = 59;
    c.start_seconds = 7;
    c.speed = 1440;
    c.in_sync = 1;
    c.zone = 14;
    c.summer_mode = 2;
    c.pc_clock_offset = -300;
    c.sun_declination = -4269;
    c.sun_hour_angle = -32768;
    uint8_t bytes[SIMCLOCK_FILE_SIZE];
    // Filled with a value other than zero, so the reserved bytes pass only if the writer really
    // clears them.
    std::memset(bytes, 0xAA, sizeof bytes);
    simclock_write(c, bytes);
    // The first field is -5, or 0xFFFFFFFB, so its lowest byte FB comes first and its highest, FF,
    // is at 3.
    EXPECT_EQ(bytes[0], 0xFB);
    EXPECT_EQ(bytes[3], 0xFF);
    // Six 32-bit and nine 16-bit fields take 24 + 18 = 42 bytes; the reserved ones fill the rest
    // up to 50.
    EXPECT_TRUE(std::all_of(bytes + 42, bytes + 50, [](uint8_t v) { return v == 0; }));
    SimClock back{};
    simclock_read(back, bytes);
    EXPECT_EQ(std::memcmp(&back, &c, sizeof c), 0);
}

} // namespace
