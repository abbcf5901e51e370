/*
 * Turns two parts of a parsed TopoJSON document into plain data: the shared arcs as absolute
 * positions, and a polygon's rings as lists of arc numbers. The arcs are decoded first, since
 * their count is the bound that ring references are checked against. Joining arcs into rings is
 * left to the caller, who must read a negative reference as a reversed arc. JSON types are checked
 * before values are converted, and a failure returns false with a reason, though entries already
 * added to the output stay there.
 */
#include "topojson/topojson.h"

using nlohmann::json;

bool topojson_decode_arcs(const json& doc, std::vector<std::vector<TopoPosition>>* arcs,
                          std::string* error) {
    double sx = 1, sy = 1, tx = 0, ty = 0;
    const bool quantised = doc.contains("transform");
    if (quantised) {
        const json& t = doc["transform"];
        auto pair = [&](const char* key, double* a, double* b) {
            if (!t.is_object() || !t.contains(key) || !t[key].is_array() || t[key].size() != 2 ||
                !t[key][0].is_number() || !t[key][1].is_number())
                return false;
            *a = t[key][0].get<double>();
            *b = t[key][1].get<double>();
            return true;
        };
        if (!pair("scale", &sx, &sy) || !pair("translate", &tx, &ty)) {
            *error = "bad transform";
            return false;
        }
    }
    if (!doc.contains("arcs") || !doc["arcs"].is_array()) {
        *error = "no arcs";
        return false;
    }
    arcs->clear();
    for (const json& arc : doc["arcs"]) {
        if (!arc.is_array() || arc.size() < 2) {
            *error = "an arc has fewer than two positions";
            return false;
        }
        std::vector<TopoPosition> pts;
        double x = 0, y = 0;
        for (const json& p : arc) {
            if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) {
                *error = "bad arc position";
                return false;
            }
            // Steps are summed before scaling, from zero for each arc. With scale 0.5 and
            // translate 10, steps 4 and 2 give 4 * 0.5 + 10 = 12 and 6 * 0.5 + 10 = 13.
            if (quantised) {
                x += p[0].get<double>();
                y += p[1].get<double>();
                pts.push_back({x * sx + tx, y * sy + ty});
            } else {
                pts.push_back({p[0].get<double>(), p[1].get<double>()});
            }
        }
        arcs->push_back(std::move(pts));
    }
    return true;
}

bool topojson_read_rings(const json& rings, size_t arc_count, std::vector<std::vector<int>>* out,
                         std::string* error) {
    if (!rings.is_array()) {
        *error = "a polygon is not a list of rings";
        return false;
    }
    for (const json& ring : rings) {
        if (!ring.is_array() || ring.empty()) {
            *error = "a ring is not a list of arcs";
            return false;
        }
        std::vector<int> refs;
        for (const json& r : ring) {
            if (!r.is_number_integer()) {
                *error = "an arc reference is not an integer";
                return false;
            }
            const long long v = r.get<long long>();
            // The complement maps -1 to arc 0, so no negative value gives a negative index and one
            // upper bound covers both directions. The signed form is what gets stored.
            const long long index = v < 0 ? ~v : v;
            if (index >= static_cast<long long>(arc_count)) {
                *error = "an arc reference is out of range";
                return false;
            }
            refs.push_back(static_cast<int>(v));
        }
        out->push_back(std::move(refs));
    }
    return true;
}
