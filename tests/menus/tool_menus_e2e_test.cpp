// The Find, Distance, Color, Help and Quiz menus end to end: the real program, headless, on a
// small map of its own (Landia around 10E on the equator, its cities 4 degrees apart, and a
// world file with one far port), driven by mouse and keys, read back from its text log, its
// tones, its shots and the view it saves at the end.
#include "../app/belvu_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "features/features.h"
#include "host/png.h"
#include "mapwrite/mapwrite.h"
#include "timekeeping/timekeeping.h"
#include "views/views.h"

namespace {

namespace fs = std::filesystem;

Angle deg(double d) {
    return static_cast<Angle>(std::lround(d * 65536.0 / 360.0));
}

// ---- The map -------------------------------------------------------------------------------

// A coast of the land area `land`, kind 0x12.
ArcDraft coast(int16_t land, const std::vector<std::pair<double, double>>& pts) {
    return arc_draft_through(-1, land, 0x12, pts);
}

Feature country(NamePoolBuilder& names, const char* name, double lon, uint16_t colour,
                uint8_t political) {
    Feature f;
    f.name = static_cast<uint16_t>(names.add(name));
    f.lon = deg(lon);
    f.kind = 107;
    f.size = 250;
    f.half_width = f.half_height = deg(10);
    f.season_colour = f.colour = colour;
    f.political = political;
    return f;
}

Feature place(NamePoolBuilder& names, const char* name, uint8_t kind, double lon, double lat,
              int16_t parent) {
    Feature f;
    f.name = static_cast<uint16_t>(names.add(name));
    f.lon = deg(lon);
    f.lat = deg(lat);
    f.kind = kind;
    f.size = 160;
    f.parent = parent;
    return f;
}

// Longitude and latitude of the places, in degrees.
struct Spot {
    double lon, lat;
};
const Spot CENTREVILLE{10, 0};
const Spot LONELY_PEAK{14, -4};
const Spot DISTANT_PORT{-100, -50};

void write_map(const fs::path& dir) {
    NamePoolBuilder names;
    RegionContents r;
    r.bounds.alt_high = 32767; // the whole globe
    r.areas.push_back(country(names, "Landia", 10, 0xFF06, 1));
    r.areas.push_back(country(names, "Farland", 30, 0xFF09, 2));
    r.points.push_back(place(names, "", 0, 0, 0, -1)); // the origin slot
    r.points.push_back(place(names, "Centreville", 10, 10, 0, 0));
    r.points.push_back(place(names, "Port Alpha", 12, 14, 0, 0));
    r.points.push_back(place(names, "Port Beta", 12, 6, 0, 0));
    r.points.push_back(place(names, "Old Port", 12, 10, 4, 0));
    r.points.push_back(place(names, "Eastwick", 12, 10, -4, 0));
    r.points.push_back(place(names, "Westwick", 12, 14, 4, 0));
    r.points.push_back(place(names, "Southby", 12, 6, -4, 0));
    r.points.push_back(place(names, "Hidden#3 Port", 12, 6, 4, 0));
    r.points.push_back(place(names, "Farland", 12, 30, 0, 1));
    r.points.push_back(place(names, "Lonely Peak", 27, LONELY_PEAK.lon, LONELY_PEAK.lat, 0));
    r.groups[0].push_back(coast(0, {{20, 10}, {0, 10}, {0, -10}, {20, -10}}));
    r.groups[0].push_back(coast(1, {{20, -10}, {40, -10}, {40, 10}, {20, 10}}));
    ArcDraft border = coast(1, {{20, -10}, {20, 10}});
    border.side_b = 0;
    r.groups[0].push_back(border);
    r.names = names.bytes();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(mapwrite_region(r, &bytes), "");
    ASSERT_EQ(mapwrite_save((dir / "landia.geo").string(), bytes), "");
    RegistryEntry e;
    e.bounds = r.bounds;
    e.name = "landia";
    ASSERT_EQ(mapwrite_registry({e}, &bytes), "");
    ASSERT_EQ(mapwrite_save((dir / "geofiles.reg").string(), bytes), "");

    NamePoolBuilder wnames;
    WorldContents w;
    w.areas.push_back(country(wnames, "Landia", 10, 0xFF06, 1));
    w.points.push_back(place(wnames, "Distant Port", 12, DISTANT_PORT.lon, DISTANT_PORT.lat, 0));
    w.names = wnames.bytes();
    ASSERT_EQ(mapwrite_world(w, &bytes), "");
    ASSERT_EQ(mapwrite_save((dir / "world.glo").string(), bytes), "");
}

// A start view with the eye 3000 km straight above the spot; edit changes the records first.
void write_start_view(const fs::path& dir, Spot eye, void (*edit)() = nullptr) {
    g_camera = camera_defaults();
    g_camera.distance = static_cast<int16_t>(EARTH_RADIUS_KM + 3000);
    camera_go_to_feature(g_camera, CameraTarget{1, deg(eye.lat), deg(eye.lon)}, 1);
    g_identification = identification_defaults();
    g_view_options = view_options_defaults();
    colour_settings_defaults(g_colour_settings);
    g_sim_clock = SimClock{};
    g_sim_clock.speed = 1;
    g_sim_clock.in_sync = 1;
    if (edit) edit();
    uint8_t bytes[VIEW_FILE_SIZE];
    view_encode(bytes);
    file_write((dir / "start.stt").string(), std::vector<uint8_t>(bytes, bytes + VIEW_FILE_SIZE));
}

std::string map_folder(const std::string& name, Spot eye = CENTREVILLE, void (*edit)() = nullptr) {
    const std::string dir = run_folder("tool-" + name, false);
    write_map(dir);
    write_start_view(dir, eye, edit);
    return dir;
}

// The records of the view saved at the end of the run ("last").
bool read_last_view(const std::string& dir) {
    const std::vector<uint8_t> bytes = file_bytes(dir + "/last.stt");
    return bytes.size() == VIEW_FILE_SIZE && view_decode(bytes.data());
}

// ---- Driving the menus -----------------------------------------------------------------------

std::string click(int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y);
}

std::string open_menu(const std::string& title) {
    static const std::map<std::string, int> x = {
        {"Help", 36}, {"Find", 268}, {"Distance", 330}, {"Color", 456}, {"Quiz", 604}};
    return click(x.at(title), 44);
}

// Rows of a pull-down at y 64 (the Color menu sits two pixels higher).
int row_middle(int row, int top = 64) {
    return top + 44 + 22 * row;
}
int row_baseline(int row, int top = 64) {
    return top + 51 + 22 * row;
}
// Where the value of a field whose label has n characters starts.
int label_end(int n) {
    return 16 + 8 * n + 8;
}
std::string press_ok(int rows, int top = 64) {
    return click(30, row_middle(rows, top));
}

const std::string CENTRE = click(320, 254);
// Long enough for the title picture to give way to the globe.
const std::string START = "wait 21";

std::string last_line(const BelvuRun& run) {
    const auto lines = feature_lines(run);
    return lines.empty() ? std::string("(none)") : lines.back();
}

bool has_line(const BelvuRun& run, const std::string& part) {
    for (const std::string& l : feature_lines(run))
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// Texts drawn on a menu row's baseline, in drawing order.
std::vector<std::string> row_texts(const BelvuRun& run, int row, int top = 64) {
    std::vector<std::string> out;
    for (const std::string& line : run.text_log) {
        int x = 0, y = 0, colour = 0, used = 0;
        if (std::sscanf(line.c_str(), "%d %d %d %n", &x, &y, &colour, &used) < 3) continue;
        if (y == row_baseline(row, top) && x > 16) out.push_back(line.substr(used));
    }
    return out;
}

// Every text drawn on a menu row's baseline, labels included, with its place in the log.
struct Drawn {
    size_t at;
    int x;
    std::string text;
};
std::vector<Drawn> row_draws(const BelvuRun& run, int row, int top = 64) {
    std::vector<Drawn> out;
    for (size_t i = 0; i < run.text_log.size(); ++i) {
        int x = 0, y = 0, colour = 0, used = 0;
        if (std::sscanf(run.text_log[i].c_str(), "%d %d %d %n", &x, &y, &colour, &used) < 3)
            continue;
        if (y == row_baseline(row, top)) out.push_back({i, x, run.text_log[i].substr(used)});
    }
    return out;
}
// Where in the log a value (not the label) was first drawn on the row; npos for never.
size_t first_value(const BelvuRun& run, int row) {
    for (const Drawn& d : row_draws(run, row))
        if (d.x > 16) return d.at;
    return std::string::npos;
}

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool same_picture(const std::string& a, const std::string& b) {
    std::vector<uint8_t> pa, pb;
    int wa = 0, ha = 0, wb = 0, hb = 0;
    if (!host_png_read_rgb(a, &pa, &wa, &ha) || !host_png_read_rgb(b, &pb, &wb, &hb)) return false;
    return wa == wb && ha == hb && pa == pb;
}

// How many pixels of two 640x480 shots differ (-1 when either cannot be read).
int pixels_differing(const std::string& a, const std::string& b) {
    std::vector<uint8_t> pa, pb;
    int wa = 0, ha = 0, wb = 0, hb = 0;
    if (!host_png_read_rgb(a, &pa, &wa, &ha) || !host_png_read_rgb(b, &pb, &wb, &hb)) return -1;
    if (pa.size() != pb.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < pa.size(); i += 3)
        if (!std::equal(pa.begin() + static_cast<std::ptrdiff_t>(i),
                        pa.begin() + static_cast<std::ptrdiff_t>(i + 3),
                        pb.begin() + static_cast<std::ptrdiff_t>(i)))
            ++n;
    return n;
}

// A shot compared with its reviewed golden in tests/golden, by decoded colours.
void expect_golden(const std::string& dir, const std::string& shot) {
    const std::string golden = std::string(BELVU_SOURCE_DIR) + "/tests/golden/" + shot;
    EXPECT_TRUE(fs::exists(dir + "/" + shot)) << shot << " was not written";
    EXPECT_TRUE(same_picture(dir + "/" + shot, golden))
        << shot << " differs from its golden; look at " << dir << "/" << shot;
}

// Nothing written in the feature line: no pixel of its white text inside its panel.
bool panel_is_empty(const std::string& shot) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!host_png_read_rgb(shot, &rgb, &w, &h) || w != 640 || h != 480) return false;
    for (int y = 453; y <= 471; ++y)
        for (int x = 12; x <= 620; ++x) {
            const uint8_t* p = &rgb[static_cast<size_t>(3 * (y * w + x))];
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) return false;
        }
    return true;
}

BelvuRun run(const std::string& dir, const std::vector<std::string>& script) {
    BelvuRun r = run_belvu(dir, script);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    return r;
}

// ---- Find ------------------------------------------------------------------------------------

// Find's rows: Name, Find Next, Kind, Search, Go To Feature, then Ok and Help.
const std::string NAME_BOX = click(label_end(4) + 20, row_middle(0));
const std::string KIND_BACK = click(label_end(6) + 6, row_middle(2));
const std::string KIND_ON = click(label_end(6) + 8 * 9 + 40, row_middle(2));
const std::string SEARCH_LOCAL = click(label_end(8) + 8 * 11 + 10, row_middle(3));
const std::string FIND_OK = press_ok(5);

TEST(FindMenu, TypingSearchesAtOnceAndOkFliesThere) {
    const std::string dir = map_folder("find-global");
    const BelvuRun r = run(dir, {START, open_menu("Find"), "type dist", "shot tool-find-match.png",
                                 FIND_OK, "wait 1", CENTRE});
    const auto lines = feature_lines(r);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(has_line(r, "City: Distant Port, Landia")) << last_line(r);
    // The eye went there: a click under it names the far point (the region has nothing there).
    EXPECT_EQ(lines.back().rfind("Latitude, Longitude 50^0", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find("'S, 100^0"), std::string::npos) << lines.back();
    expect_golden(dir, "tool-find-match.png");
}

TEST(FindMenu, LocalScopeKindsWordsAndFindNext) {
    const std::string dir = map_folder("find-local");
    // Points only (Anything one step back), in the loaded region: the far port is not found;
    // reopened (kind and scope are kept), "port" walks the three ports in table order
    // ("Hidden#3 Port" never), then finds nothing.
    const BelvuRun r =
        run(dir, {START, open_menu("Find"), KIND_BACK, SEARCH_LOCAL, NAME_BOX, "type dist",
                  "key Escape", "key Escape", open_menu("Find"), "type port", "key F4", "key F4",
                  "shot tool-find-third.png", "key F4", "shot end.png", FIND_OK});
    std::vector<std::string> found;
    for (const std::string& l : feature_lines(r))
        if (found.empty() || found.back() != l) found.push_back(l);
    const std::vector<std::string> ports = {"City: Port Alpha", "City: Port Beta",
                                            "City: Old Port"};
    auto at = std::find_if(found.begin(), found.end(),
                           [&](const std::string& l) { return l.rfind(ports[0], 0) == 0; });
    ASSERT_NE(at, found.end()) << "Port Alpha was not found";
    ASSERT_EQ(found.end() - at, 3);
    EXPECT_EQ(at[1].rfind(ports[1], 0), 0u) << at[1];
    EXPECT_EQ(at[2].rfind(ports[2], 0), 0u) << at[2];
    // The fourth F4 finds nothing: the line is empty (an empty text leaves no log line).
    EXPECT_TRUE(panel_is_empty(dir + "/end.png"));
    EXPECT_FALSE(panel_is_empty(dir + "/tool-find-third.png"));
    expect_golden(dir, "tool-find-third.png");
    EXPECT_FALSE(has_line(r, "Distant Port"));
    EXPECT_FALSE(has_line(r, "Hidden"));
    EXPECT_TRUE(read_last_view(dir));
    EXPECT_EQ(g_view_options.find_scope, 0); // live: kept even without Ok
    EXPECT_EQ(g_view_options.find_kinds, FIND_POINTS);
}

TEST(FindMenu, TheFindNextButtonStepsOnLikeF4) {
    const std::string dir = map_folder("find-next-button");
    const std::string find_next = click(40, row_middle(1));
    const BelvuRun r = run(dir, {START, open_menu("Find"), KIND_BACK, SEARCH_LOCAL, NAME_BOX,
                                 "type port", find_next, "wait 61", find_next, FIND_OK});
    std::vector<std::string> found;
    for (const std::string& l : feature_lines(r))
        if (found.empty() || found.back() != l) found.push_back(l);
    ASSERT_GE(found.size(), 3u);
    EXPECT_EQ(found[found.size() - 2].rfind("City: Port Beta", 0), 0u) << found[found.size() - 2];
    // Released after each search: the second press steps on again (a time-out between the
    // two presses searches nothing).
    EXPECT_EQ(found.back().rfind("City: Old Port", 0), 0u) << found.back();
}

TEST(FindMenu, OneLetterFindsNothingAndWordsInsideDoNot) {
    const std::string dir = map_folder("find-letters");
    const BelvuRun r =
        run(dir, {START, open_menu("Find"), SEARCH_LOCAL, NAME_BOX, "type c", "key Backspace",
                  "type ort", "key Backspace 3", "type wick", "key Backspace 4", "type east"});
    // "c", "ort" and "wick" (inside a word) find nothing; nothing was selected before, so no
    // line names a place until "east" finds Eastwick.
    EXPECT_FALSE(has_line(r, "Centreville"));
    EXPECT_FALSE(has_line(r, "Port"));
    EXPECT_FALSE(has_line(r, "Westwick"));
    EXPECT_TRUE(has_line(r, "City: Eastwick, Landia")) << last_line(r);
}

TEST(FindMenu, KindPointsSkipsTheCountryOfThatName) {
    const std::string dir = map_folder("find-kinds");
    // Political first (one step on from Anything), then Points (two steps back from it).
    const BelvuRun r = run(dir, {START, open_menu("Find"), SEARCH_LOCAL, KIND_ON, NAME_BOX,
                                 "type farl", "key Escape", "key Escape", open_menu("Find"),
                                 KIND_BACK, KIND_BACK, NAME_BOX, "type farl"});
    std::vector<std::string> named;
    for (const std::string& l : feature_lines(r))
        if (l.find("Farland") != std::string::npos) named.push_back(l);
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.front().rfind("Country: Farland", 0), 0u) << named.front();
    EXPECT_EQ(named.back().rfind("City: Farland", 0), 0u) << named.back();
}

TEST(FindMenu, ReopenedMenuIsEmptyAndReadyWithGoToYes) {
    const std::string dir = map_folder("find-reopen");
    const BelvuRun r =
        run(dir, {START, open_menu("Find"), SEARCH_LOCAL, NAME_BOX, "type centr", "key Escape",
                  "key Escape", open_menu("Find"), "shot tool-find-idle.png", "type old p", FIND_OK,
                  "wait 1", CENTRE});
    EXPECT_TRUE(has_line(r, "City: Centreville"));
    // Typing went into the Name at once on the second opening too, and Ok flew to Old Port.
    EXPECT_EQ(last_line(r).rfind("City: Old Port, Landia", 0), 0u) << last_line(r);
    expect_golden(dir, "tool-find-idle.png");
}

TEST(FindMenu, TheOriginRuleRunsBeforeTheFirstSearchOnly) {
    const std::string dir = map_folder("find-origin");
    // Centreville clicked first; both ports lie 4 degrees from it and 8 from each other.
    const BelvuRun r = run(dir, {START, CENTRE, open_menu("Find"), KIND_BACK, SEARCH_LOCAL,
                                 NAME_BOX, "type port", "key F4"});
    std::string alpha, beta;
    for (const std::string& l : feature_lines(r)) {
        if (l.rfind("City: Port Alpha", 0) == 0) alpha = l;
        if (l.rfind("City: Port Beta", 0) == 0) beta = l;
    }
    ASSERT_FALSE(alpha.empty());
    ASSERT_FALSE(beta.empty());
    // The kilometres at the end of the line.
    const auto km = [](const std::string& l) {
        return std::atoi(l.substr(l.rfind("E ") + 2).c_str());
    };
    // Measured from Centreville both times (about 445 km), not from Port Alpha the second time
    // (twice as far).
    EXPECT_NEAR(km(alpha), 445, 2) << alpha;
    EXPECT_NEAR(km(beta), 445, 2) << beta;
}

TEST(FindMenu, OkStraightensTheViewOverTheFeature) {
    const std::string dir = map_folder("find-view", CENTREVILLE, [] {
        g_camera.elevation = deg(30);
        g_camera.azimuth = deg(90);
    });
    run(dir, {START, open_menu("Find"), SEARCH_LOCAL, NAME_BOX, "type old p", FIND_OK, "wait 1"});
    ASSERT_TRUE(read_last_view(dir));
    EXPECT_EQ(g_camera.elevation, 0);
    EXPECT_EQ(g_camera.azimuth, 0);
    EXPECT_EQ(g_camera.lat, deg(4));
    EXPECT_EQ(g_identification.point_lat, deg(4));
}

// The shipped map: the judge's own places, when the map data has been built.
TEST(FindMenu, ShippedMapFindsParisAndNewYork) {
    const std::string dir = shipped_folder("tool-find-shipped");
    if (dir.empty()) GTEST_SKIP() << "the map data is not built";
    const std::string back4 = "key Backspace 4";
    const BelvuRun r = run(dir, {START, open_menu("Find"), "type pari", FIND_OK, "wait 1", CENTRE});
    const auto lines = feature_lines(r);
    EXPECT_TRUE(has_line(r, "Paris, France")) << last_line(r);
    EXPECT_TRUE(lines.back().find("Paris") != std::string::npos ||
                lines.back().find("France") != std::string::npos)
        << lines.back();

    // The whole name's start and a later word's start find New York; the inside of a word
    // does not. Each text in a run of its own, read before the closing Escape searches again.
    for (const char* text : {"new y", "york", "ork"}) {
        const BelvuRun words = run(
            dir, {START, open_menu("Find"), std::string("type ") + text, "key Enter", "key Enter"});
        const bool found = has_line(words, "New York");
        EXPECT_EQ(found, std::string(text) != "ork") << text << ": " << last_line(words);
    }
}

// ---- Quiz ------------------------------------------------------------------------------------

const std::string QUIZ_SCORE = click(60, row_middle(4));
const std::string CHIME =
    "host: speaker 500 Hz 50 ms\nhost: speaker 600 Hz 50 ms\nhost: speaker 700 Hz 50 ms\n";
const std::string BUZZ = "host: speaker 120 Hz 150 ms\nhost: speaker 90 Hz 150 ms\n";

TEST(QuizMenu, AQuestionItsAnswersAndTheScore) {
    const std::string dir = map_folder("quiz");
    const BelvuRun r = run(dir, {START, open_menu("Quiz"), "shot tool-quiz-idle.png", CENTRE,
                                 "shot tool-quiz-question.png", "key 1", "key 2", "key 3",
                                 "shot tool-quiz-right.png", CENTRE, "key 1", "key Escape",
                                 open_menu("Quiz"), "shot tool-quiz-reopened.png", QUIZ_SCORE});
    EXPECT_TRUE(has_line(r, "City: Answer The Quiz ")) << last_line(r);
    // The first question, at latitude 0: the right name at position 1, then the three nearest
    // in table order.
    // The second (count 1 x 5 = row 5) puts it at position 3.
    const std::vector<std::vector<std::string>> rows = {{"Centreville", "Eastwick"},
                                                        {"Port Alpha", "Port Alpha"},
                                                        {"Port Beta", "Centreville"},
                                                        {"Old Port", "Southby"}};
    for (int i = 0; i < 4; ++i) {
        const auto shown = row_texts(r, i);
        ASSERT_GE(shown.size(), 2u) << "answer " << i + 1;
        EXPECT_EQ(shown[0], rows[i][0]) << "answer " << i + 1;
        EXPECT_EQ(shown[1], rows[i][1]) << "answer " << i + 1;
    }
    // One chime for the right key 1, nothing for 2 and 3 after it; then the second question
    // (right name at 3) answered 1: one buzz.
    EXPECT_EQ(count_of(r.err, CHIME), 1u) << r.err;
    EXPECT_EQ(count_of(r.err, BUZZ), 1u) << r.err;
    EXPECT_LT(r.err.find(CHIME), r.err.find(BUZZ));
    const auto score = row_texts(r, 4);
    for (const char* s : {"0 / 0", "1 / 1", "1 / 2"})
        EXPECT_NE(std::find(score.begin(), score.end(), s), score.end()) << s;
    // Kept over closing and reopening: "0 / 0" only at the first opening; the click on the
    // score clears it: the row's last draw is its label alone.
    EXPECT_EQ(std::count(score.begin(), score.end(), std::string("0 / 0")), 1);
    EXPECT_EQ(score.back(), "1 / 2");
    EXPECT_EQ(row_draws(r, 4).back().text, "Score");
    // After the answer the feature line names the place again.
    EXPECT_TRUE(has_line(r, "City: Centreville, Landia"));
    expect_golden(dir, "tool-quiz-idle.png");
    expect_golden(dir, "tool-quiz-question.png");
}

TEST(QuizMenu, AnIsolatedFeatureAsksNothing) {
    const std::string dir = map_folder("quiz-isolated", LONELY_PEAK);
    const BelvuRun r = run(dir, {START, open_menu("Quiz"), CENTRE, "key 1"});
    EXPECT_EQ(last_line(r).rfind("Mtn Peak: Lonely Peak, Landia", 0), 0u) << last_line(r);
    EXPECT_FALSE(has_line(r, "Answer The Quiz"));
    EXPECT_EQ(r.err.find("speaker"), std::string::npos) << r.err;
}

// ---- Color -----------------------------------------------------------------------------------

constexpr int COLOR_TOP = 62;
const std::string BORDERS_OFF = click(label_end(7) + 8 + 7 * 16 + 20, row_middle(0, COLOR_TOP));
const std::string ROTATION_ON = click(label_end(18) + 8 + 40, row_middle(4, COLOR_TOP));
const std::string COLOR_OK = press_ok(5, COLOR_TOP);

TEST(ColorMenu, BordersOffStoresZeroAndDrawsNone) {
    const std::string dir = map_folder("color-borders");
    run(dir, {START, open_menu("Color"), "shot tool-color-idle.png", BORDERS_OFF, COLOR_OK,
              "wait 1", "shot tool-color-off.png"});
    ASSERT_TRUE(read_last_view(dir));
    EXPECT_EQ(g_colour_settings.border_swatch, 0);
    // The same globe as one started with the borders off.
    const std::string other =
        map_folder("color-borders-off", CENTREVILLE, [] { g_colour_settings.border_swatch = 0; });
    run(other, {START, "wait 1", "shot off.png"});
    EXPECT_TRUE(same_picture(dir + "/tool-color-off.png", other + "/off.png"));
    const std::string with = map_folder("color-borders-on");
    run(with, {START, "wait 1", "shot on.png"});
    EXPECT_FALSE(same_picture(with + "/on.png", other + "/off.png")) << "no border was drawn";
    expect_golden(dir, "tool-color-idle.png");
    expect_golden(dir, "tool-color-off.png");
}

TEST(ColorMenu, RotationRecoloursThePoliticalMap) {
    const std::string dir = map_folder("color-rotation");
    const BelvuRun r = run(dir, {START, "shot a.png", open_menu("Color"), ROTATION_ON, COLOR_OK,
                                 "wait 1", "shot tool-color-rotation-b.png"});
    ASSERT_TRUE(read_last_view(dir));
    // From "A" (nothing chosen yet, 0) one step on is "B".
    EXPECT_EQ(g_view_options.political_rotation, 2);
    EXPECT_FALSE(same_picture(dir + "/a.png", dir + "/tool-color-rotation-b.png"));
    expect_golden(dir, "tool-color-rotation-b.png");
    const auto shown = row_texts(r, 4, COLOR_TOP);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "A"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "B"), shown.end());
}

TEST(ColorMenu, ARotationOutsideOneToFiveShowsA) {
    const std::string dir =
        map_folder("color-outside", CENTREVILLE, [] { g_view_options.political_rotation = 7; });
    const BelvuRun r = run(dir, {START, open_menu("Color")});
    EXPECT_EQ(row_texts(r, 4, COLOR_TOP).back(), "A");
}

// ---- Distance --------------------------------------------------------------------------------

// Distance's rows: From, To, Distance, Set Origin, Origin, Show, then Ok and Help.
const std::string SET_ORIGIN = click(40, row_middle(3));
const std::string SHOW_ON = click(label_end(5) + 8 * 15 + 40, row_middle(5));
const std::string DISTANCE_OK = press_ok(6);
const std::string EAST_CLICK = click(380, 254);
// North-east of Centreville: a route off the equator's grid line.
const std::string NORTH_EAST_CLICK = click(400, 190);

TEST(DistanceMenu, ShowsTheTextsAndSetsTheOrigin) {
    const std::string dir = map_folder("distance");
    const BelvuRun r =
        run(dir, {START, CENTRE, open_menu("Distance"), "shot tool-distance-idle.png", SET_ORIGIN,
                  "key Escape", EAST_CLICK, open_menu("Distance"), "key F4"});
    const auto from = row_texts(r, 0), to = row_texts(r, 1), distance = row_texts(r, 2);
    ASSERT_FALSE(to.empty());
    EXPECT_EQ(to.front(), "Centreville, Landia");
    // Before Set Origin there was no origin: the menu opened with no From and no distance.
    EXPECT_GT(first_value(r, 0), first_value(r, 1));
    EXPECT_GT(first_value(r, 2), first_value(r, 1));
    EXPECT_NE(std::find(from.begin(), from.end(), "Centreville, Landia"), from.end());
    EXPECT_NE(std::find(distance.begin(), distance.end(), "0"), distance.end());
    // Reopened after a click east of it: the distance from Centreville, then F4 makes the new
    // point the origin and the distance "0" again.
    const auto km = std::find_if(distance.rbegin(), distance.rend(), [](const std::string& d) {
        return d.find(" Km") != std::string::npos;
    });
    ASSERT_NE(km, distance.rend()) << "no distance in kilometres was shown";
    EXPECT_NE(*km, "0 Km");
    EXPECT_NE(std::find(distance.rbegin(), km, std::string("0")), km) << "F4 left " << *km;
    EXPECT_EQ(distance.back(), "0");
    EXPECT_EQ(from.back(), to.back());
    expect_golden(dir, "tool-distance-idle.png");
}

TEST(DistanceMenu, ShowDistanceAndRouteDrawsTheRoute) {
    const std::string dir = map_folder("distance-route");
    run(dir, {START, CENTRE, open_menu("Distance"), SET_ORIGIN, SHOW_ON, DISTANCE_OK, "wait 1",
              NORTH_EAST_CLICK, "wait 1", "shot tool-distance-route.png"});
    ASSERT_TRUE(read_last_view(dir));
    EXPECT_EQ(g_identification.show_mode, 2);
    const std::string plain = map_folder("distance-no-route");
    run(plain, {START, CENTRE, open_menu("Distance"), SET_ORIGIN, DISTANCE_OK, "wait 1",
                NORTH_EAST_CLICK, "wait 1", "shot no-route.png"});
    // The route is a line of some 90 pixels; nothing else differs but a few of the marks.
    EXPECT_GT(pixels_differing(dir + "/tool-distance-route.png", plain + "/no-route.png"), 60);
    expect_golden(dir, "tool-distance-route.png");
}

// Choosing the route for a point already clicked draws it when the menu closes, and choosing
// it away takes it off again, without waiting for another click.
TEST(DistanceMenu, ChangingShowRedrawsTheRouteAtOnce) {
    const std::string dir = map_folder("distance-route-now");
    const std::string SHOW_BACK = click(label_end(5) + 6, row_middle(5));
    run(dir, {START,
              CENTRE,
              open_menu("Distance"),
              SET_ORIGIN,
              "key Escape",
              NORTH_EAST_CLICK,
              "wait 1",
              "shot before.png",
              open_menu("Distance"),
              SHOW_ON,
              DISTANCE_OK,
              "wait 1",
              "shot route.png",
              open_menu("Distance"),
              SHOW_BACK,
              DISTANCE_OK,
              "wait 1",
              "shot off.png",
              open_menu("Distance"),
              SHOW_ON,
              DISTANCE_OK,
              "wait 1",
              "shot again.png",
              open_menu("Distance"),
              "key F4",
              "key Escape",
              "wait 1",
              "shot origin-moved.png"});
    ASSERT_TRUE(read_last_view(dir));
    EXPECT_EQ(g_identification.show_mode, 2);
    EXPECT_GT(pixels_differing(dir + "/before.png", dir + "/route.png"), 60) << "no route drawn";
    EXPECT_GT(pixels_differing(dir + "/route.png", dir + "/off.png"), 60) << "route left drawn";
    // F4 makes the point the origin: the route shrinks to nothing without another click.
    EXPECT_TRUE(same_picture(dir + "/route.png", dir + "/again.png"));
    EXPECT_GT(pixels_differing(dir + "/again.png", dir + "/origin-moved.png"), 60)
        << "the old route stayed after F4";
}

TEST(DistanceMenu, OkWithUntouchedControlsRaisesNothing) {
    const std::string dir = map_folder("distance-ok");
    const BelvuRun before = run(dir, {START, CENTRE, open_menu("Distance"), "key Escape"});
    const BelvuRun after = run(dir, {START, CENTRE, open_menu("Distance"), DISTANCE_OK});
    // Ok redraws no feature line that Escape does not.
    EXPECT_EQ(feature_lines(after).size(), feature_lines(before).size());
}

// ---- Help ------------------------------------------------------------------------------------

TEST(HelpMenu, AnEntryShowsItsTopicFromTheTop) {
    const std::string dir = map_folder("help");
    const BelvuRun r =
        run(dir, {START, open_menu("Help"), "key PgDn", click(60, row_middle(2)),
                  "shot tool-help-layout.png", press_ok(6), "wait 1", "shot closed.png"});
    // The viewer's first line: topic 100's heading, a later line of it after PgDn, then
    // topic 103's heading: the new topic is shown from its top.
    std::vector<std::string> first;
    for (const std::string& line : r.text_log) {
        int x = 0, y = 0, colour = 0, used = 0;
        if (std::sscanf(line.c_str(), "%d %d %d %n", &x, &y, &colour, &used) == 3 && x == 16 &&
            y == 296)
            first.push_back(line.substr(used));
    }
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first.front(), "Welcome to Belvu, the desk-top globe.");
    EXPECT_NE(first[first.size() - 2], first.front()) << "PgDn did not scroll";
    EXPECT_EQ(first.back(), "Basic Screen Layout");
    // Ok closed the menu and the viewer: the globe is whole again.
    const std::string plain = map_folder("help-plain");
    run(plain, {START, "wait 1", "shot globe.png"});
    EXPECT_TRUE(same_picture(dir + "/closed.png", plain + "/globe.png"));
    expect_golden(dir, "tool-help-layout.png");
}

} // namespace
