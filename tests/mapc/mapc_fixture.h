// Small hand-made topologies in TopoJSON, for the map compiler's tests.
#pragma once

#include "mapc/topojson.h"

#include <string>

// Builds a topology from unquantised arcs (degrees) and polygons of arc references.
inline std::string topo_json(const std::string& arcs, const std::string& geometries) {
    return R"({"type":"Topology","arcs":)" + arcs +
           R"(,"objects":{"countries":{"type":"GeometryCollection","geometries":)" + geometries +
           "}}}";
}

inline Topology topo_from(const std::string& json) {
    Topology t;
    std::string err;
    if (!topojson_read(json, "countries", &t, &err)) t.countries.clear();
    return t;
}
