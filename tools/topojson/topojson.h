// TopoJSON's shared parts: the arcs of a topology (quantised and delta-coded, or plain) and the
// rings of a polygon as arc references. Both readers check what they take from the file.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

using TopoPosition = std::pair<double, double>; // longitude, latitude in degrees

// Decodes doc["arcs"], through doc["transform"] when there is one; false with a reason on a
// malformed transform, arc or position.
bool topojson_decode_arcs(const nlohmann::json& doc, std::vector<std::vector<TopoPosition>>* arcs,
                          std::string* error);

// Appends a polygon's rings: lists of arc references (~i for arc i walked backwards), every
// one below arc_count; false with a reason otherwise.
bool topojson_read_rings(const nlohmann::json& rings, size_t arc_count,
                         std::vector<std::vector<int>>* out, std::string* error);
