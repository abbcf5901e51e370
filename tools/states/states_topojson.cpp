// us-atlas: the Census state outlines as a TopoJSON topology, quantised and delta-coded.
#include "states/states_readers.h"
#include "topojson/topojson.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {

struct Fips {
    const char* id;
    const char* postal;
};

// The 50 states and DC by FIPS code; the codes the map uses are the postal ones, as the DCW has.
constexpr Fips FIPS[] = {
    {"01", "AL"}, {"02", "AK"}, {"04", "AZ"}, {"05", "AR"}, {"06", "CA"}, {"08", "CO"},
    {"09", "CT"}, {"10", "DE"}, {"11", "DC"}, {"12", "FL"}, {"13", "GA"}, {"15", "HI"},
    {"16", "ID"}, {"17", "IL"}, {"18", "IN"}, {"19", "IA"}, {"20", "KS"}, {"21", "KY"},
    {"22", "LA"}, {"23", "ME"}, {"24", "MD"}, {"25", "MA"}, {"26", "MI"}, {"27", "MN"},
    {"28", "MS"}, {"29", "MO"}, {"30", "MT"}, {"31", "NE"}, {"32", "NV"}, {"33", "NH"},
    {"34", "NJ"}, {"35", "NM"}, {"36", "NY"}, {"37", "NC"}, {"38", "ND"}, {"39", "OH"},
    {"40", "OK"}, {"41", "OR"}, {"42", "PA"}, {"44", "RI"}, {"45", "SC"}, {"46", "SD"},
    {"47", "TN"}, {"48", "TX"}, {"49", "UT"}, {"50", "VT"}, {"51", "VA"}, {"53", "WA"},
    {"54", "WV"}, {"55", "WI"}, {"56", "WY"},
};
// American Samoa, Guam, the Northern Marianas, Puerto Rico, the Virgin Islands.
constexpr const char* INSULAR[] = {"60", "66", "69", "72", "78"};

// Compares the ids as text, so the leading zero counts: "06" gives "CA", but "6" finds no row and
// gives a null pointer, which read_states tests before it uses the code.
const char* postal_of(const std::string& id) {
    for (const Fips& f : FIPS)
        if (id == f.id) return f.postal;
    return nullptr;
}

bool insular(const std::string& id) {
    for (const char* i : INSULAR)
        if (id == i) return true;
    return false;
}

bool read_states(const json& doc, StateTopology* out, std::string* why) {
    if (!doc.contains("objects") || !doc["objects"].is_object() ||
        !doc["objects"].contains("states")) {
        *why = "no object 'states'";
        return false;
    }
    const json& coll = doc["objects"]["states"];
    if (!coll.is_object() || !coll.contains("geometries") || !coll["geometries"].is_array()) {
        *why = "'states' is not a geometry collection";
        return false;
    }
    for (const json& g : coll["geometries"]) {
        if (!g.is_object() || !g.contains("id") || !g["id"].is_string()) {
            *why = "a state without a FIPS id";
            return false;
        }
        std::string id = g["id"].get<std::string>();
        if (insular(id)) continue;
        const char* postal = postal_of(id);
        if (!postal) {
            *why = "unknown state id " + id;
            return false;
        }
        StateTopology::State s;
        s.country_iso2 = "US";
        s.code = postal;
        if (g.contains("properties") && g["properties"].is_object() &&
            g["properties"].contains("name") && g["properties"]["name"].is_string())
            s.name = ascii_name(g["properties"]["name"].get<std::string>());
        if (s.name.empty()) s.name = s.code;
        std::string type =
            g.contains("type") && g["type"].is_string() ? g["type"].get<std::string>() : "";
        if (!g.contains("arcs") || (type != "Polygon" && type != "MultiPolygon")) {
            *why = "state " + id + " is not a polygon";
            return false;
        }
        const json& arcs = g["arcs"];
        if (type == "Polygon") {
            s.polygons.emplace_back();
            if (!topojson_read_rings(arcs, out->arcs.size(), &s.polygons.back(), why)) return false;
        } else {
            if (!arcs.is_array()) {
                *why = "state " + id + ": a multipolygon is not a list";
                return false;
            }
            for (const json& poly : arcs) {
                s.polygons.emplace_back();
                if (!topojson_read_rings(poly, out->arcs.size(), &s.polygons.back(), why))
                    return false;
            }
        }
        out->states.push_back(std::move(s));
    }
    return true;
}

} // namespace

bool states_read_topojson(const std::string& path, StateTopology* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text yields a discarded value, tested below, instead
    // of a throw. The arcs are then decoded before the states, which need the arc count.
    json doc = json::parse(text.str(), nullptr, false);
    std::string why;
    if (doc.is_discarded() || !doc.is_object())
        why = "not a JSON object";
    else if (topojson_decode_arcs(doc, &out->arcs, &why) && read_states(doc, out, &why))
        return true;
    *error = path + ": " + why;
    return false;
}

std::vector<StateShape> states_from_topology(const StateTopology& topo) {
    std::vector<StateShape> out;
    for (const StateTopology::State& t : topo.states) {
        StateShape s;
        s.country_iso2 = t.country_iso2;
        s.name = t.name;
        s.alt_name = t.alt_name;
        s.code = t.code;
        for (const auto& poly : t.polygons) {
            StatePolygon rings;
            for (const auto& refs : poly) {
                StateRing ring;
                for (int ref : refs) {
                    // A negative reference is the complement of an arc number and is walked
                    // backwards: -1 is arc 0 and -3 is arc 2.
                    const std::vector<StatePoint>& arc =
                        topo.arcs[static_cast<size_t>(ref < 0 ? ~ref : ref)];
                    size_t n = arc.size();
                    // Neighbouring arcs share an end point, so arcs A B C and C D A give A B C D
                    // A: the second C is left out.
                    for (size_t k = 0; k < n; ++k) {
                        const StatePoint& p = ref < 0 ? arc[n - 1 - k] : arc[k];
                        if (k == 0 && !ring.empty()) continue; // the previous arc ended here
                        ring.push_back(p);
                    }
                }
                if (!ring.empty() && ring.front() != ring.back()) ring.push_back(ring.front());
                // Four points are the least for a closed ring: three corners and the first one
                // repeated. A hole that is too short is dropped alone; a short outer ring,
                // recognised by rings still being empty, ends the polygon.
                if (ring.size() >= 4)
                    rings.push_back(std::move(ring));
                else if (rings.empty())
                    break; // without its outer ring the holes mean nothing
            }
            // One polygon can come back as several pieces, so s.polygons need not match t.polygons
            // in number.
            for (StatePolygon& piece : states_cut_antimeridian(std::move(rings)))
                s.polygons.push_back(std::move(piece));
        }
        out.push_back(std::move(s));
    }
    return out;
}
