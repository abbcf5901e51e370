// The pinned sources of the information texts: the world atlas's country outlines, the
// country facts and the time-zone table, read from the npm modules folder.
#pragma once

#include <map>
#include <string>
#include <vector>

struct GeoPoint {
    double lon = 0;
    double lat = 0;
};

// One geometry of the atlas's countries collection.
struct AtlasCountry {
    std::string id;   // ISO 3166 numeric code, empty when the atlas gives none
    std::string name; // the atlas's short English name (UTF-8)
    // polygon -> rings (exterior first) -> arc references; ~i is arc i reversed
    std::vector<std::vector<std::vector<int>>> polygons;
};

struct Atlas {
    std::vector<std::vector<GeoPoint>> arcs; // decoded to degrees
    std::vector<AtlasCountry> countries;
};

struct CountryFacts {
    std::string common, official; // English names
    std::string cca2, cca3, ccn3;
    std::vector<std::string> capitals;
    std::string region, subregion;
    double area_km2 = -1; // negative: not known
    std::vector<std::string> languages;
    std::vector<std::pair<std::string, std::string>> currencies; // code, name
    std::vector<std::string> borders;                            // alpha-3 codes
    std::vector<std::string> tlds;
    std::string calling_code; // "+33", empty when none
    std::string demonym;      // English, masculine form
    bool independent = false;
    bool un_member = false;
    bool landlocked = false;
    bool has_position = false;
    double lat = 0, lon = 0;
};

struct TimeZone {
    std::string id;         // IANA name, "Europe/Paris"
    std::string local_id;   // an older name of the zone that belongs to the country, or empty
    int utc_minutes = 0;    // standard offset
    int summer_minutes = 0; // offset in summer time; equal to utc_minutes when none
};

struct Sources {
    std::vector<Atlas> atlases;                         // one per resolution, 10m first
    std::vector<CountryFacts> facts;                    // in the facts file's order
    std::map<std::string, std::vector<TimeZone>> zones; // alpha-2 -> current zones
};

// Reads a whole file; false when it cannot be read.
bool read_whole_file(const std::string& path, std::string* text);

// Parses a TopoJSON topology and takes its "countries" collection.
bool atlas_parse(const std::string& text, Atlas* out, std::string* error);
// Parses world-countries' countries.json.
bool facts_parse(const std::string& text, std::vector<CountryFacts>* out, std::string* error);
// Finds the zone table (a JSON literal) inside countries-and-timezones' dist/index.js and
// lists each country's current zones; the script itself is never run.
bool zones_parse(const std::string& script, std::map<std::string, std::vector<TimeZone>>* out,
                 std::string* error);

// All of the above from the npm modules folder; false with a message naming the file.
bool sources_load(const std::string& modules_dir, Sources* out, std::string* error);
