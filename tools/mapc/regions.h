// Cutting the world into the files the product loads: a whole-globe file for high eyes and
// tiles for lower ones, each holding every area whose centre an eye it serves can see.
#pragma once

#include "mapc/attributes.h"
#include "mapc/planar.h"
#include "mapc/points.h"
#include "mapwrite/mapwrite.h"

#include <string>
#include <vector>

struct RegionPlan {
    std::string name; // base name, at most 11 characters
    RegionBounds bounds;
    bool globe = false;
    // Box in degrees (west < east, east may pass 180 for no tile here); unused for the globe.
    double west = 0, east = 0, south = 0, north = 0;
};

struct RegionStats {
    int areas = 0, arcs = 0, deltas = 0, points = 0;
    bool points_full = false;      // a table part or the name pool stopped the points
    int largest_part = 0;          // bytes of the largest table part
    int largest_group = 0;         // deltas of the largest point group
    int lights_left_out = 0;       // city lights the area part had no room for
    int light_points = 0;          // cities kept only for their lights (kinds 34 to 36)
    int light_points_left_out = 0; // such cities the point part or name pool had no room for
};

// Detail level the renderer gives an area whose centre lies at this depth (km).
int level_for_depth(double depth_km);
// Horizon radius (degrees of arc) seen from this altitude.
double horizon_deg(double altitude_km);
// Great-circle degrees from a point to a box (0 inside).
double box_distance_deg(const RegionPlan& plan, double lon, double lat);

// Contents of one region file; "" when it fits the format, else why not. Points (in the order
// given) are taken while an eye the region serves can see their symbol, or, for water, while
// their circle lies within reach, until a table part or the name pool is full.
std::string region_build(const PlanarMap& map, const std::vector<AreaAttributes>& attrs,
                         const RegionPlan& plan, RegionContents* out, RegionStats* stats,
                         const std::vector<MapPoint>& points = {});

// The world file: every political record (countries and states, never the pieces), then the
// points in the order given until the point part or the name pool is full.
WorldContents world_build(const PlanarMap& map, const std::vector<AreaAttributes>& attrs,
                          const std::vector<MapPoint>& points = {}, int* points_taken = nullptr);

struct BuiltRegion {
    RegionPlan plan;
    RegionContents contents;
    RegionStats stats;
};

// The whole scheme: the globe and the tiles of each lower tier, tiles halved until they fit.
// Errors (a tile that cannot be made to fit) go to *errors.
std::vector<BuiltRegion> regions_plan(const PlanarMap& map,
                                      const std::vector<AreaAttributes>& attrs,
                                      const std::vector<MapPoint>& points,
                                      std::vector<std::string>* errors);
