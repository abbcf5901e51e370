// What the outlines alone tell about a country: its area, where it lies and which countries
// share a border with it (an arc used by both).
#pragma once

#include "infoc/sources.h"

#include <vector>

// Area on a sphere of the Earth's mean radius, in km2 (holes subtracted).
double outline_area_km2(const Atlas& atlas, const AtlasCountry& country);

// Middle of the bounding box of the country's largest polygon.
GeoPoint outline_centre(const Atlas& atlas, const AtlasCountry& country);

// For each country of the atlas, the indexes of the countries sharing an arc with it, in
// ascending order.
std::vector<std::vector<int>> outline_neighbours(const Atlas& atlas);
