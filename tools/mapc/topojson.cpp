/*
 * Reads a whole file into a string and turns TopoJSON text into a Topology. The shared arcs are
 * decoded first, then each geometry of the named collection becomes a country whose rings refer to
 * those arcs by index, so the arc list must keep its order. An error found after the arcs were
 * stored leaves the output partly filled, so the result is usable only when topojson_read returns
 * true.
 */
#include "mapc/topojson.h"
#include "topojson/topojson.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using nlohmann::json;

bool read_text_file(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buf;
    buf << in.rdbuf();
    *text = buf.str();
    return static_cast<bool>(in) || in.eof();
}

bool topojson_read(const std::string& text, const std::string& object, Topology* out,
                   std::string* error) {
    // With exceptions switched off a syntax error gives a discarded value, which the next test
    // turns into an ordinary error text.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        *error = "not a JSON object";
        return false;
    }
    std::vector<std::vector<TopoPosition>> arcs;
    if (!topojson_decode_arcs(doc, &arcs, error)) return false;
    out->arcs.clear();
    out->countries.clear();
    for (const auto& arc : arcs) {
        std::vector<GeoPoint> pts;
        for (const auto& [lon, lat] : arc) pts.push_back({lon, lat});
        out->arcs.push_back(std::move(pts));
    }
    if (!doc.contains("objects") || !doc["objects"].contains(object)) {
        *error = "no object '" + object + "'";
        return false;
    }
    const json& coll = doc["objects"][object];
    if (!coll.contains("geometries") || !coll["geometries"].is_array()) {
        *error = "object '" + object + "' is not a geometry collection";
        return false;
    }
    for (const json& g : coll["geometries"]) {
        TopoCountry c;
        if (g.contains("id") && g["id"].is_string()) c.id = g["id"].get<std::string>();
        if (g.contains("properties") && g["properties"].contains("name") &&
            g["properties"]["name"].is_string())
            c.name = g["properties"]["name"].get<std::string>();
        std::string type = g.value("type", "");
        if (type == "Polygon") {
            std::vector<std::vector<int>> rings;
            if (!topojson_read_rings(g.at("arcs"), out->arcs.size(), &rings, error)) return false;
            c.polygons.push_back(std::move(rings));
        } else if (type == "MultiPolygon") {
            for (const json& poly : g.at("arcs")) {
                std::vector<std::vector<int>> rings;
                if (!topojson_read_rings(poly, out->arcs.size(), &rings, error)) return false;
                c.polygons.push_back(std::move(rings));
            }
        } else if (!type.empty() && type != "null") {
            *error = "unsupported geometry type " + type;
            return false;
        }
        // A geometry without a type is still added, with no polygons, so the countries keep the
        // order and count of the source's geometries.
        out->countries.push_back(std::move(c));
    }
    return true;
}
