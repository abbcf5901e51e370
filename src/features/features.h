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
struct Identification {
    int16_t feature;      // index in the regional feature table, -1 for a bare point
    char kind_text[12];   // kind name, at most 11 characters
    char name_text[40];   // name, possibly ", " and the parent's name
    char origin_text[22]; // point text of the origin
    char point_text[22];  // feature name (21 characters) or latitude/longitude text
    int16_t elevation;    // feet, point features only
    uint16_t population;  // population code (bit 0: known; then code - 1 thousand)
    int16_t show_mode;    // Distance "Show": 0 nothing, 1 distance, 2 distance and route
    int16_t origin_mode;  // Distance "Origin": 0 previous, 1 fixed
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

Identification identification_defaults();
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

ViewOptions view_options_defaults();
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
