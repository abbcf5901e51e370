// Detail levels for the points of an arc, from Visvalingam's effective-area ranking: the level
// of a point is the coarsest drawing scale at which removing it would show.
#pragma once

#include "mapc/planar.h"

// Kilometres per pixel at detail level L (1..9), as the renderer picks levels by depth.
double level_km_per_pixel(int level);

// Fills arc.level (both ends 1) and arc.min_level. A point shows once removing it would move
// the line by pixel_share of a pixel at the level's scale.
void simplify_arc(MapArc& arc, double pixel_share = 0.75);
