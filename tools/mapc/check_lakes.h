// The lakes of the built map files: each answers as itself over its middle.
#pragma once

#include "mapc/check.h"
#include "mapdata/mapdata.h"

#include <functional>

// The region an eye straight above (lat, lon) at alt km reads, levelled as the renderer
// leaves it; false when none reads.
using RegionForEye = std::function<bool(double lat, double lon, int alt, Region* r)>;

// Adds an error to rep for each asked lake that does not answer as itself from 250 km
// straight above its middle, and when rep->lakes (already counted) has not risen with the
// smaller lakes.
void check_lakes(const RegionForEye& region_for_eye, CheckReport* rep);
