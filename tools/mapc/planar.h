// The planar map: country outlines turned into arcs that each run between exactly two areas
// (or an area and the sea), in binary-angle coordinates. Countries too large to be drawn as
// one area are cut along a fixed grid into pieces.
#pragma once

#include "mapc/topojson.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Binary-angle units: the full turn is 65536. x (longitude) runs -32768..32768 while the map
// is built and is wrapped into -32768..32767 at the end; y (latitude) runs -16384..16384.
struct IPoint {
    int32_t x;
    int32_t y;
    bool operator==(const IPoint& o) const { return x == o.x && y == o.y; }
};

// Edge kinds the map uses: fill class 2 everywhere, so the political query sees every arc.
constexpr uint8_t EDGE_BORDER = 0x12; // between two countries, stroked in the border colour
constexpr uint8_t EDGE_COAST = 0x22;  // between a country and the sea, stroked dark blue
constexpr uint8_t EDGE_CUT = 0x02;    // between two pieces of one country, never stroked

constexpr int32_t GRID_STEP = 2048; // cells of 11.25 degrees

struct MapArea {
    int country = -1;  // index into the source's countries
    int cell = -1;     // grid cell of a piece; -1 for a whole country or a country record
    bool drawn = true; // false for the record of a country drawn in pieces
    int parent = -1;   // for pieces: the area index of the country record
    // Extent, binary angles: centre of the bounding box and half its width and height.
    int32_t centre_x = 0, centre_y = 0, half_w = 0, half_h = 0;
};

struct MapArc {
    std::vector<IPoint> pts; // x unwrapped along the arc; first point's x in -32768..32767
    int left = -1;           // area on the left of the arc's direction: colour A (offset 2)
    int right = -1;          // area on the right: colour B (offset 0)
    uint8_t kind = EDGE_COAST;
    std::vector<uint8_t> level; // detail level of each point, 1..9; both ends are 1
    uint8_t min_level = 1;      // above 1 only for arcs that close on themselves
    bool closed() const { return pts.size() > 2 && pts.front() == pts.back(); }
};

struct CountryExtent {
    double centre_lon = 0, centre_lat = 0;
    double radius_deg = 0; // largest great-circle distance from the centre to the outline
    double west = 0, east = 0, south = 0, north = 0; // east may exceed 180 when it wraps
    bool cut = false;
};

struct PlanarOptions {
    double whole_radius_deg = 9.0; // countries reaching farther from their centre are cut
    int32_t max_arc_span = 2912;   // an arc spans at most 16 degrees of longitude
};

struct PlanarMap {
    std::vector<MapArea> areas;
    std::vector<MapArc> arcs;
    std::vector<CountryExtent> extents; // per source country
    std::vector<std::string> warnings;
};

// The countries on the left and right of each source arc (-1 none), from ring orientation.
std::vector<std::pair<int, int>> topo_arc_sides(const Topology& topo);

// Builds the map; the arcs' levels are left for the simplifier.
PlanarMap planar_build(const Topology& topo, const PlanarOptions& options);

// Grid cell of a point given in binary angles (exact, for points off the grid lines).
int grid_cell(double x, double y);

// Great-circle distance in degrees.
double geo_distance_deg(double lon1, double lat1, double lon2, double lat2);

constexpr double BAM_PER_DEG = 65536.0 / 360.0;
