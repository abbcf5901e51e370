#include "mapc/topojson.h"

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

namespace {

bool read_rings(const json& rings, size_t arc_count, std::vector<std::vector<int>>* out,
                std::string* error) {
    if (!rings.is_array()) {
        *error = "polygon is not an array of rings";
        return false;
    }
    for (const json& ring : rings) {
        if (!ring.is_array()) {
            *error = "ring is not an array of arc indexes";
            return false;
        }
        std::vector<int> refs;
        for (const json& r : ring) {
            if (!r.is_number_integer()) {
                *error = "arc index is not an integer";
                return false;
            }
            long long v = r.get<long long>();
            long long index = v < 0 ? ~v : v;
            if (index >= static_cast<long long>(arc_count)) {
                *error = "arc index out of range";
                return false;
            }
            refs.push_back(static_cast<int>(v));
        }
        out->push_back(std::move(refs));
    }
    return true;
}

} // namespace

bool topojson_read(const std::string& text, const std::string& object, Topology* out,
                   std::string* error) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        *error = "not a JSON object";
        return false;
    }
    double sx = 1, sy = 1, tx = 0, ty = 0;
    bool quantised = doc.contains("transform");
    if (quantised) {
        const json& t = doc["transform"];
        sx = t.at("scale").at(0).get<double>();
        sy = t.at("scale").at(1).get<double>();
        tx = t.at("translate").at(0).get<double>();
        ty = t.at("translate").at(1).get<double>();
    }
    if (!doc.contains("arcs") || !doc["arcs"].is_array()) {
        *error = "no arcs";
        return false;
    }
    out->arcs.clear();
    out->countries.clear();
    for (const json& arc : doc["arcs"]) {
        std::vector<GeoPoint> pts;
        double x = 0, y = 0;
        for (const json& p : arc) {
            if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) {
                *error = "bad arc position";
                return false;
            }
            if (quantised) {
                x += p[0].get<double>();
                y += p[1].get<double>();
                pts.push_back({x * sx + tx, y * sy + ty});
            } else {
                pts.push_back({p[0].get<double>(), p[1].get<double>()});
            }
        }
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
            if (!read_rings(g.at("arcs"), out->arcs.size(), &rings, error)) return false;
            c.polygons.push_back(std::move(rings));
        } else if (type == "MultiPolygon") {
            for (const json& poly : g.at("arcs")) {
                std::vector<std::vector<int>> rings;
                if (!read_rings(poly, out->arcs.size(), &rings, error)) return false;
                c.polygons.push_back(std::move(rings));
            }
        } else if (!type.empty() && type != "null") {
            *error = "unsupported geometry type " + type;
            return false;
        }
        out->countries.push_back(std::move(c));
    }
    return true;
}
