// What each area is, besides its outline: name, kind, size, political number, the physical
// colours and season, and its time zone.
#pragma once

#include "asciiname/asciiname.h"
#include "mapc/planar.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint8_t KIND_WHOLE_COUNTRY = 107; // a drawn political unit
constexpr uint8_t KIND_CUT_COUNTRY = 4;     // a political unit drawn only through its pieces
constexpr uint8_t KIND_PIECE = 82;          // a drawn piece, named and coloured as its country

struct AreaAttributes {
    std::string name;
    uint8_t kind = 0;
    uint8_t size = 0;
    uint8_t political = 0; // 1..5
    uint16_t zone = 0;     // zone code: offset in quarter hours in the high byte, rule << 4
    int8_t season_start = 0;
    int8_t season_end = 0;
    uint16_t season_colour = 0; // used while the season value is in [start, end)
    uint16_t colour = 0;        // otherwise; the ordinary colour
    // City lights that overlap: each city's share of the lit region names the area that
    // stands for the whole region in the globe file, where that one area is drawn instead.
    int light_whole = -1;
    bool globe_only = false;
};

// Facts about the countries from the other pinned sources, keyed by ISO numeric code.
struct CountryFacts {
    std::map<std::string, std::string> name;             // common English name
    std::map<std::string, std::string> alpha2;           // ISO alpha-2
    std::map<std::string, std::vector<int>> std_offsets; // alpha-2 -> standard offsets, minutes
    std::map<std::string, std::vector<bool>> has_summer; // parallel to std_offsets
};

// Reads world-countries' countries.json and the zone table inside countries-and-timezones'
// dist/index.js (a JSON literal; the script itself is never run). A file that is missing or
// damaged adds a line to *errors: the map needs both.
CountryFacts country_facts_load(const std::string& countries_json, const std::string& zones_js,
                                std::vector<std::string>* errors);

// Political numbers 1..5, no two countries that share an arc alike. Returns one per country.
std::vector<uint8_t> political_colouring(const PlanarMap& map, int country_count);

// Size byte: the area is drawn while the depth of its centre (km) is below size * size;
// an area stays until it would be about two pixels across.
uint8_t size_for_extent(double extent_km);

// Physical colours for an area centred at (lon, lat) of the given country.
void physical_colours(const std::string& alpha2, double lon, double lat, AreaAttributes* a);

// Zone code for a point of a country: the country's standard offset nearest to the solar
// offset there, with a summer rule where the country keeps summer time.
uint16_t zone_code_for(const CountryFacts& facts, const std::string& alpha2, double lon,
                       double lat);

// All attributes, one per area of the map.
std::vector<AreaAttributes> area_attributes(const PlanarMap& map, const Topology& topo,
                                            const CountryFacts& facts);
