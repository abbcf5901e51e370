// Features and queries: the records shared by the identification, the queries, the
// renderer and the menus, and the small queries and unit conversions built on them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "camera/camera.h"
#include "core/core.h"
#include "fixmath/fixmath.h"

// ---- Identification ------------------------------------------------------------------------
// The current point and feature, the origin for distances and the feature-line texts.
// Saved whole in views as 124 bytes (identification_write).
// Lengths of its texts in characters; each field holds one more for the NUL.
constexpr size_t KIND_TEXT_LENGTH = 11;
constexpr size_t NAME_TEXT_LENGTH = 39;
constexpr size_t POINT_TEXT_LENGTH = 21; // the origin's text too

struct Identification {
    int16_t feature;                         // index in the regional feature table, -1 none
    char kind_text[KIND_TEXT_LENGTH + 1];    // kind name
    char name_text[NAME_TEXT_LENGTH + 1];    // name, possibly ", " and the parent's name
    char origin_text[POINT_TEXT_LENGTH + 1]; // point text of the origin
    char point_text[POINT_TEXT_LENGTH + 1];  // feature name or latitude/longitude text
    int16_t elevation;                       // feet, point features only
    uint16_t population; // population code (bit 0: known; then code - 1 thousand)
    int16_t show_mode;   // Distance "Show": 0 nothing, 1 distance, 2 distance and route
    int16_t origin_mode; // Distance "Origin": 0 previous, 1 fixed
    Angle point_lon;
    Angle point_lat;
    int16_t point_valid; // 1 when a point is identified
    Angle origin_lon;
    Angle origin_lat;
    int16_t origin_set;       // 1 when an origin exists
    int16_t pole_region;      // 0, or 1 North, 2 South: a bare point beyond 85 degrees
    int16_t info_topic;       // information text of the feature, -1 none
    int16_t info_from_parent; // 1 when info_topic was found under the parent's name
};

constexpr size_t IDENTIFICATION_FILE_SIZE = 124;

constexpr Identification identification_defaults() {
    Identification id{};
    id.feature = -1;
    id.show_mode = 1;
    id.origin_mode = 0;
    id.info_topic = -1;
    return id;
}
extern Identification g_identification;
void identification_write(const Identification& id, uint8_t out[IDENTIFICATION_FILE_SIZE]);
// Every text comes back NUL-terminated within its field, whatever the file held.
void identification_read(Identification& id, const uint8_t in[IDENTIFICATION_FILE_SIZE]);

// The identified point as the camera's go-to-feature actions take it.
inline CameraTarget identified_target(const Identification& id) {
    return CameraTarget{id.point_valid, id.point_lat, id.point_lon};
}

// Population code to thousands; -1 when the population is not known.
int32_t population_thousands(uint16_t code);

// ---- View options --------------------------------------------------------------------------
constexpr int16_t UNITS_KILOMETERS = 0;
constexpr int16_t UNITS_MILES = 1;
constexpr int16_t UNITS_NAUTICAL_MILES = 2;

// The view and query settings of the Style, Find and Color menus. Saved whole in views as
// 40 bytes (view_options_write).
struct ViewOptions {
    int16_t map_style;             // 0 physical, 1 political, 2 political plus
    int16_t season_index;          // solar day of the year / 3
    int16_t political_rotation;    // 1..5 ("A".."E"), 0 until chosen
    int16_t detail_factor;         // detail of the areas drawn
    int16_t units;                 // UNITS_*
    int16_t split_country;         // 0 none, 1 one, 2 all
    int16_t find_scope;            // 0 local, 1 global
    uint8_t find_kinds;            // kind flags mask: 0x20, 0x60, 0x10, 0x70
    int16_t ident_mode;            // 0 lat lon .. 4 anything
    int16_t unit_index;            // political unit of the last selection, -1 none
    int16_t unit_is_country;       // 1 when that unit is a country (kinds 2..6)
    int16_t shown_unit;            // unit last highlighted, -1 none
    int16_t shown_unit_is_country; //
    char unit_name[10];            // name of the political unit
    int16_t show_arrows;           // "Show Arrow Icons"
};

constexpr size_t VIEW_OPTIONS_FILE_SIZE = 40;

constexpr ViewOptions view_options_defaults() {
    ViewOptions vo{};
    vo.map_style = 1;
    vo.season_index = 61;
    vo.political_rotation = 0;
    vo.detail_factor = 4;
    vo.units = UNITS_KILOMETERS;
    vo.split_country = 0;
    vo.find_scope = 1;
    vo.find_kinds = 0x70;
    vo.ident_mode = 4;
    vo.unit_index = -1;
    vo.unit_is_country = 0;
    vo.shown_unit = -1;
    vo.shown_unit_is_country = 0;
    vo.show_arrows = 1;
    return vo;
}
extern ViewOptions g_view_options;
void view_options_write(const ViewOptions& vo, uint8_t out[VIEW_OPTIONS_FILE_SIZE]);
void view_options_read(ViewOptions& vo, const uint8_t in[VIEW_OPTIONS_FILE_SIZE]);

// Q14 factors, three rows by units: to km, from km, feet to the elevation unit.
extern const Q14 UNIT_FACTORS[9];
extern const char UNIT_SUFFIXES[];        // packed: " Km", " Mi", " Nm"
extern const char ELEVATION_UNIT_NAMES[]; // packed: "Meters", "Feet"

int16_t political_colouring_on(const ViewOptions& vo);
int16_t unit_is_split(const ViewOptions& vo, int16_t unit);
int16_t units_from_km(const ViewOptions& vo, int16_t km);
int16_t units_to_km(const ViewOptions& vo, int16_t value);
int16_t elevation_in_units(const ViewOptions& vo, int16_t feet);
const char* unit_suffix(const ViewOptions& vo);
const char* elevation_unit_name(const ViewOptions& vo);

// The same on the program's one record.
inline int16_t political_colouring_on() {
    return political_colouring_on(g_view_options);
}
inline int16_t unit_is_split(int16_t unit) {
    return unit_is_split(g_view_options, unit);
}
inline int16_t units_from_km(int16_t km) {
    return units_from_km(g_view_options, km);
}
inline int16_t units_to_km(int16_t value) {
    return units_to_km(g_view_options, value);
}
inline int16_t elevation_in_units(int16_t feet) {
    return elevation_in_units(g_view_options, feet);
}

// ==== Identification, output lines, distance and route ======================================
// The click handler and the selection shared with Find fill g_identification; the feature and
// status lines are composed into g_output_lines, which the bottom panel and the menu bar show.

struct IndexedTextFile;
struct TableHeader;
struct SimClock;

constexpr size_t FEATURE_LINE_MAX = 75;  // characters the feature line holds
constexpr size_t DISTANCE_TEXT_MAX = 11; // characters of the distance text
constexpr size_t LAT_LON_TEXT_MAX = 21;  // "90^00'N, 180^00'W" and room to spare
constexpr size_t STATUS_LINE_MAX = 79;

// The texts of the two output lines. A *_changed flag is set each time its line is composed;
// whoever draws the line clears it.
struct OutputLines {
    char feature_line[FEATURE_LINE_MAX + 1];
    char status_line[STATUS_LINE_MAX + 1];
    char lat_lon_text[LAT_LON_TEXT_MAX + 1];
    char distance_text[DISTANCE_TEXT_MAX + 1];
    int16_t feature_line_changed;
    int16_t status_line_changed;
    int16_t errors_shown; // error-log records already shown in the feature line
};
extern OutputLines g_output_lines;

// Seams filled by other parts at start-up; until then there is no quiz and no information file.
// quiz_phase: 0 dialog closed, 1 waiting for a click, 2 question waiting for its answer,
// 3 answered.
using QuizPhaseFn = int16_t (*)();
using QuizBuildFn = void (*)();
void ident_set_quiz_hooks(QuizPhaseFn phase, QuizBuildFn build_question);
int16_t ident_quiz_phase(); // 0 without a quiz
// The information file (belvu.inf) when it could be opened, else null.
void ident_set_info_file(const IndexedTextFile* file);

// The click handler: c's pick fields hold the point picked on the globe (screen_to_globe),
// its pick_range and focal give the tolerance. Runs the point query over g_region.
void identify_point(const Camera& c);
// Copies the picked point (pick_lat, pick_lon, pick_valid) into the record.
void ident_take_point(Identification& id, const Camera& c);
// Makes feature i of the table (regional or world feature table) the identified feature;
// i = -1 (or any index outside the table) leaves a bare point. Also used by Find.
void ident_select_feature(const TableHeader& table, int16_t i, int16_t from_find);
// "%d^%02d'%c, %d^%02d'%c" of the record's point into buffer.
void format_lat_lon(const Identification& id, char* buffer, size_t size);
// The point text and the distance text (g_output_lines.distance_text); the Distance menu asks
// with force_distance = 1 to show the distance even when show_mode is 0.
void ident_point_texts(Identification& id, int16_t force_distance);
// Composes g_output_lines.feature_line from g_identification.
void ident_build_feature_line();
// What the feature line shows next: the newest unshown error-log record, else the
// identification.
void feature_line_refresh();
// Composes g_output_lines.status_line: clock mode, local time and zone, date, eye altitude.
// Sets the Eye zone from the camera and runs zone_local_time on the clock.
void status_line_build(const Camera& c, const SimClock& clock);

// ---- Distance and route ----------------------------------------------------------------------
constexpr uint16_t DISTANCE_OPPOSITE_POLES_KM = 20004;

// The current point becomes the origin (nothing without a point unless forced).
void origin_set_from_point(Identification& id, int16_t force);
// Before each click or first search: the point becomes the origin when origin_mode is
// "Previous" or no origin exists.
void origin_auto(Identification& id);
// Copies the origin into the region's reserved origin slot (first point record), if loaded.
void origin_marker_update();
// Great-circle kilometres from the origin to the point, 16-bit fixed point.
uint16_t distance_km(const Identification& id);

// The route's vertices from origin to point (geographic); at most ROUTE_VERTEX_MAX. Returns 0
// when no route is drawn (no point, no origin, identical or opposite points).
constexpr int ROUTE_VERTEX_MAX = 92;
struct RouteVertex {
    Angle lat;
    Angle lon;
};
int route_vertices(const Identification& id, RouteVertex* out);
// The screen points of the first visible stretch of the route as route_draw feeds them.
int route_screen_points(const Camera& c, const Identification& id, ScreenPoint* out);
// Adds the route to the frame being drawn, when show_mode is 2 (render_frame's route step).
void route_draw();

// ==== Find and the quiz ======================================================================

// ---- Find ------------------------------------------------------------------------------------
// Index of the first feature at or after start whose kind meets g_view_options.find_kinds and
// whose name, or a word after one of its blanks, starts with text (case ignored); -1 for none,
// for a text shorter than 2 characters, and for names holding a '#'. No wrap-around.
int16_t find_feature(const TableHeader& table, const char* text, int16_t start);
// Index of the first country (kinds 2..6) whose name matches name in its first 8 characters,
// case ignored; -1 for none.
int16_t find_unit_by_name(const TableHeader& table, const char* name);
// Searches the scope g_view_options.find_scope (0 the loaded region, 1 the world file, which
// the caller loads) from the start (restart) or after the identified feature, and selects the
// result as Find does: the point moves to the feature; no match leaves no point.
void find_and_select(const char* text, int16_t restart);

// ---- Quiz --------------------------------------------------------------------------------------
constexpr int QUIZ_ANSWER_COUNT = 4;
constexpr int QUIZ_ANSWER_CHARS = 20;
constexpr int QUIZ_CANDIDATE_COUNT = 7; // the right feature and six neighbours
constexpr int16_t QUIZ_FAR = 8192;      // 45 degrees: no neighbour is farther
constexpr int16_t QUIZ_NEAR = 50;       // neighbours closer than this are not offered

enum : int16_t {
    QUIZ_CLOSED = 0,   // dialog closed
    QUIZ_WAITING = 1,  // waiting for a click on the globe
    QUIZ_ASKING = 2,   // question shown, waiting for the answer
    QUIZ_ANSWERED = 3, // answered
};

struct QuizCandidate {
    const char* name; // into the region's name pool; null for none
    int16_t distance; // larger of |dlat| and |dlon| to the clicked point, binary angle
};

struct QuizState {
    int16_t phase;
    int16_t right;
    int16_t wrong;
    int16_t correct_slot; // answer position 1..4 of the right name
    int16_t question_count;
    char answers[QUIZ_ANSWER_COUNT][QUIZ_ANSWER_CHARS + 1];
    // "%d / %d" of right and right + wrong, or empty; the Score field shows 9 characters, the
    // buffer holds the widest pair of 16-bit counts.
    char score_text[16];
    QuizCandidate candidates[QUIZ_CANDIDATE_COUNT];
    int16_t candidate_count;
    int16_t threshold; // a newcomer must be nearer than this: the farthest kept once full
};
extern QuizState g_quiz;

// Which candidate stands at answer positions 1..4, by row r = 0..7: the right one (0) sits at
// r / 2 + 1.
extern const int8_t QUIZ_ANSWER_LAYOUT[8][QUIZ_ANSWER_COUNT];
// The class of a kind: features are offered together only when their classes are equal.
int16_t quiz_class(uint8_t kind);

// What the quiz needs of its dialog: whether it is open, and redrawing the answers or the
// score after they changed. Unset functions are skipped (no dialog: the quiz stays closed).
struct QuizDialog {
    int16_t (*is_open)() = nullptr;
    void (*answers_changed)() = nullptr;
    void (*score_changed)() = nullptr;
};
// Installs the dialog and the identification's quiz hooks (quiz_phase, quiz_build_question).
void quiz_setup(const QuizDialog& dialog);
// The phase while the dialog is open, else 0.
int16_t quiz_phase();
// The dialog's open callback: waiting for a click, no answers, the score as it stands.
void quiz_open();
// After a click selected the identified feature: four names when six neighbours of its class
// lie within 45 degrees of the point (phase 2), else no question (phase 1).
void quiz_build_question();
// key: the code of the event ('1'..'4' answer while no field is current); field: the dialog's
// field the click hit (1..4 the answers, 5 the score), else 0. Returns 1 when the question
// was answered (chime or buzz, score and lines updated), 2 when a click on the score cleared
// it, 0 otherwise.
int16_t quiz_answer(int16_t key, int16_t field);
// The two sounds: 500, 600, 700 Hz for 50 ms each; 120 then 90 Hz for 150 ms each.
void quiz_sound_right();
void quiz_sound_wrong();
