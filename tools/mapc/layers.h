// Areas drawn over the countries: lakes, the great rivers and the lights of large cities.
// Each is its own ring (or line) in a fill class above the countries' class 2, with nothing
// named on its outside, so it never has to share an outline with a country.
#pragma once

#include "mapc/attributes.h"
#include "mapc/planar.h"
#include "mapc/points.h"

#include <string>
#include <vector>

constexpr uint8_t KIND_LAKE = 140;   // drawn in every style, found as an area
constexpr uint8_t KIND_RIVER = 53;   // drawn in every style; pieces are named "#" + the river
constexpr uint8_t KIND_METRO = 183;  // city lights: a colour word with pattern 7
constexpr uint8_t EDGE_STATE = 0x13; // class 3, stroked in the border colour
constexpr uint8_t EDGE_METRO = 0x04; // class 4, never stroked
constexpr uint8_t EDGE_LAKE = 0x25;  // class 5, stroked dark blue like a coast
constexpr uint8_t EDGE_RIVER = 0x10; // a line arc, stroked in the river's colour

// The lights' colour by day and night: pattern 7 (the night side turns it into the orange
// lights of pattern 7); by day the same pattern in dark grey.
constexpr uint16_t METRO_COLOUR = 0x070D;
constexpr uint16_t LAKE_COLOUR = 0xFF02;
constexpr uint16_t RIVER_COLOUR = 0xFF01;

// Cities from this population get lights.
constexpr double METRO_POPULATION = 150000;

struct LayerReport {
    int lakes = 0, lakes_without_outline = 0, lake_islands = 0;
    std::vector<std::string> lakes_left_out; // names of the list with no ring of their own
    int rivers = 0, river_pieces = 0, rivers_without_line = 0;
    int metros = 0;
    int light_groups = 0; // groups of overlapping lights, each traced as one region
};

// Radius (km) of a city's lights.
double metro_radius_km(double population);

// Adds one area bounded by a closed ring (degrees, first point repeated last), cut into arcs
// of the edge kind with the area inside and nothing outside. Returns the area's index.
int layer_add_ring(PlanarMap* map, std::vector<AreaAttributes>* attrs,
                   const std::vector<GeoPoint>& ring, const AreaAttributes& attr, int parent,
                   uint8_t edge);

// Adds the arcs of one more ring to an existing area: the area lies inside the ring, or
// outside it when the ring is a hole.
void layer_add_ring_arcs(PlanarMap* map, const std::vector<GeoPoint>& ring, int area, bool hole,
                         uint8_t edge);

// Lights round the cities among `points` from METRO_POPULATION: an octagon each, or, where
// lights overlap, one region shared out among them (see light_union.h).
void layers_add_lights(const std::vector<MapPoint>& points, PlanarMap* map,
                       std::vector<AreaAttributes>* attrs, LayerReport* rep);

// Lakes and rivers from the lists in places_dir (lake outlines from lakes_path, river lines
// from mwdb_dir), lights around the large cities among `points`. A list or outline source
// that is missing or damaged adds a line to *errors.
LayerReport layers_add(const std::string& places_dir, const std::string& mwdb_dir,
                       const std::string& lakes_path, const std::vector<MapPoint>& points,
                       PlanarMap* map, std::vector<AreaAttributes>* attrs,
                       std::vector<std::string>* errors);
