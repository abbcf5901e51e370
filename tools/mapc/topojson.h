// Reading a TopoJSON topology: quantised, delta-coded arcs shared by the polygons of one
// geometry collection (the countries of the world atlas).
#pragma once

#include <string>
#include <vector>

struct GeoPoint {
    double lon;
    double lat;
};

struct TopoCountry {
    std::string id;   // ISO 3166 numeric code, empty when the source has none
    std::string name; // the source's short English name
    // polygon -> rings (exterior first, then holes) -> arc references; ~i means arc i reversed
    std::vector<std::vector<std::vector<int>>> polygons;
};

struct Topology {
    std::vector<std::vector<GeoPoint>> arcs; // decoded to degrees
    std::vector<TopoCountry> countries;
};

// Parses `text` and takes the geometry collection `object`; false with a message on error.
bool topojson_read(const std::string& text, const std::string& object, Topology* out,
                   std::string* error);

// Reads a whole file into `text`; false when it cannot be read.
bool read_text_file(const std::string& path, std::string* text);
