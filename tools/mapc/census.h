// What the built files hold, counted the way a user meets it: distinct places (a city kept in
// several tiles counts once), by kind, and whether every national capital made it in.
#pragma once

#include "mapdata/mapdata.h"
#include "places/places.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// A feature by name and position (binary angles): the same place in two files is one key.
using PlaceKey = std::tuple<std::string, int16_t, int16_t>;

struct PlaceCensus {
    std::map<int, std::set<PlaceKey>> points_by_kind; // distinct point features
    std::map<int, std::set<PlaceKey>> areas_by_kind;  // distinct area features
    std::set<PlaceKey> cities;                        // kinds 10..20
    std::set<PlaceKey> capitals_in_regions;           // kinds 15 and 19, any region file
    std::set<PlaceKey> capitals_in_world;             // kinds 15 and 19 in world.glo
    int files = 0;
};

// Adds one file's feature table; world: it is world.glo's (capitals are counted apart).
void census_add(const TableHeader& features, bool world, PlaceCensus* census);

// Reads geofiles.reg, every region file it names and world.glo in dir; errors name the file.
PlaceCensus census_of_dir(const std::string& dir, std::vector<std::string>* errors);

// The census as report lines: distinct cities, then one line per kind with its name.
std::vector<std::string> census_lines(const PlaceCensus& census);

// A national capital the files must hold, and how to name it in a report.
struct CapitalWanted {
    PlaceKey key;
    std::string label;
};
// The national capitals (kinds 15 and 19) among the source's cities.
std::vector<CapitalWanted> census_capitals_of(const std::vector<Place>& cities);

// Those missing from the region files or from world.glo, as "label: where".
std::vector<std::string> census_missing_capitals(const PlaceCensus& census,
                                                 const std::vector<CapitalWanted>& wanted);

// Fewest distinct cities the files must hold.
constexpr size_t CENSUS_CITIES_MIN = 5000;
