// City lights that overlap drawn as one lit region. The fill toggles a colour at every edge,
// so two octagons of the same colour laid over each other would leave their overlap dark;
// instead a group of overlapping lights is shared out among its cities (each spot of the
// union goes to the light whose centre is nearest for its size) and traced as edges with a
// city on either side, or the unlit outside on one.
#pragma once

#include "mapc/planar.h"

#include <vector>

struct LightDisc {
    double lat = 0, lon = 0; // degrees
    double radius_km = 0;    // of the octagon's corners
};

// One traced edge: points in degrees (longitude unwrapped along the edge), with the index of
// the light on its left and on its right, or -1 for outside every light.
struct LightEdge {
    std::vector<GeoPoint> pts;
    int left = -1, right = -1;
};

// The octagon round a light, as its ring is drawn: corners east, north-east, north... on a
// circle of the radius, longitudes widened by the latitude.
bool light_octagon_holds(const LightDisc& d, double lat, double lon);

// Groups of lights whose octagons may overlap (directly or through others), each in the
// order of `discs`; a light alone is a group of one.
std::vector<std::vector<int>> light_groups(const std::vector<LightDisc>& discs);

// The outline of a group's union and the borders between its lights, on a grid of step_km,
// simplified to within about half a step. Indices are into `discs`; with shared_out false
// only the union's outline is traced, the lights inside it all counted as group[0].
std::vector<LightEdge> light_union_edges(const std::vector<LightDisc>& discs,
                                         const std::vector<int>& group, double step_km,
                                         bool shared_out = true);
