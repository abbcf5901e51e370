// The readers behind states_load, one per kind of source.
#pragma once

#include "asciiname/asciiname.h"
#include "states/states.h"

#include <string>
#include <vector>

// DCW netCDF: per state two unsigned 16-bit variables CCSS_lon and CCSS_lat (country and state
// code), each value min + v / scale degrees, 65535 in the longitude starting a new ring.
bool states_read_dcw(const std::string& path, std::vector<StateShape>* out, std::string* error);

// us-atlas TopoJSON: the geometry collection "states", ids the two-digit FIPS codes.
bool states_read_topojson(const std::string& path, StateTopology* out, std::string* error);
