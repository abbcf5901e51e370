#include "infoc/sources.h"
#include "topojson/topojson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

using nlohmann::json;

// An empty file counts as read and gives an empty text. When the file can't be opened, text keeps
// its old content.
bool read_whole_file(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buf;
    buf << in.rdbuf();
    *text = buf.str();
    return !in.bad();
}

namespace {

// A missing key, a value of another type and an o that is no object all give the fallback, so
// callers needn't check first.
std::string str_or(const json& o, const char* key, const std::string& fallback = "") {
    if (!o.is_object()) return fallback;
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool bool_or(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

std::vector<std::string> strings_of(const json& o, const char* key) {
    std::vector<std::string> v;
    auto it = o.find(key);
    if (it == o.end() || !it->is_array()) return v;
    for (const json& s : *it)
        if (s.is_string()) v.push_back(s.get<std::string>());
    return v;
}

} // namespace

bool atlas_parse(const std::string& text, Atlas* out, std::string* error) {
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("arcs") || !doc["arcs"].is_array()) {
        *error = "not a TopoJSON topology";
        return false;
    }
    std::vector<std::vector<TopoPosition>> arcs;
    if (!topojson_decode_arcs(doc, &arcs, error)) return false;
    for (const auto& arc : arcs) {
        std::vector<GeoPoint> pts;
        for (const auto& [lon, lat] : arc) pts.push_back({lon, lat});
        out->arcs.push_back(std::move(pts));
    }
    const json* coll = nullptr;
    if (doc.contains("objects") && doc["objects"].contains("countries"))
        coll = &doc["objects"]["countries"];
    if (!coll || !coll->contains("geometries") || !(*coll)["geometries"].is_array()) {
        *error = "no countries collection";
        return false;
    }
    for (const json& g : (*coll)["geometries"]) {
        AtlasCountry c;
        if (g.contains("id")) {
            if (g["id"].is_string())
                c.id = g["id"].get<std::string>();
            else if (g["id"].is_number_integer())
                c.id = std::to_string(g["id"].get<int>());
        }
        if (g.contains("properties")) c.name = str_or(g["properties"], "name");
        const std::string type = str_or(g, "type");
        bool ok = true;
        std::string why;
        if (type == "Polygon") {
            c.polygons.emplace_back();
            ok = g.contains("arcs") &&
                 topojson_read_rings(g["arcs"], out->arcs.size(), &c.polygons[0], &why);
        } else if (type == "MultiPolygon") {
            ok = g.contains("arcs") && g["arcs"].is_array();
            for (size_t i = 0; ok && i < g["arcs"].size(); ++i) {
                c.polygons.emplace_back();
                ok = topojson_read_rings(g["arcs"][i], out->arcs.size(), &c.polygons.back(), &why);
            }
        }
        if (!ok) {
            *error =
                "geometry of " + c.name + " has a bad arc list" + (why.empty() ? "" : ": " + why);
            return false;
        }
        out->countries.push_back(std::move(c));
    }
    return true;
}

bool facts_parse(const std::string& text, std::vector<CountryFacts>* out, std::string* error) {
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        *error = "not a JSON array of countries";
        return false;
    }
    for (const json& c : doc) {
        if (!c.is_object()) continue;
        CountryFacts f;
        if (c.contains("name")) {
            f.common = str_or(c["name"], "common");
            f.official = str_or(c["name"], "official");
        }
        f.cca2 = str_or(c, "cca2"), f.cca3 = str_or(c, "cca3"), f.ccn3 = str_or(c, "ccn3");
        f.capitals = strings_of(c, "capital");
        f.region = str_or(c, "region"), f.subregion = str_or(c, "subregion");
        if (c.contains("area") && c["area"].is_number()) f.area_km2 = c["area"].get<double>();
        // The library keeps object members sorted by key, so languages and currencies come out in
        // the order of their codes, not of the file.
        if (c.contains("languages") && c["languages"].is_object())
            for (auto it = c["languages"].begin(); it != c["languages"].end(); ++it)
                if (it->is_string()) f.languages.push_back(it->get<std::string>());
        if (c.contains("currencies") && c["currencies"].is_object())
            for (auto it = c["currencies"].begin(); it != c["currencies"].end(); ++it)
                f.currencies.emplace_back(it.key(), str_or(it.value(), "name"));
        f.borders = strings_of(c, "borders");
        for (const std::string& t : strings_of(c, "tld")) // the font shows ASCII domains only
            if (std::all_of(t.begin(), t.end(), [](char ch) { return ch > 0x20 && ch < 0x7F; }))
                f.tlds.push_back(t);
        if (c.contains("idd") && c["idd"].is_object()) {
            const std::string root = str_or(c["idd"], "root");
            const std::vector<std::string> suffixes = strings_of(c["idd"], "suffixes");
            // Under the single-digit codes +1 and +7 the suffixes are area codes; elsewhere
            // each suffix completes a code of its own.
            if (root == "+1" || root == "+7" || suffixes.empty()) {
                f.calling_code = root;
            } else {
                // Root "+3" with suffixes "5" and "6" gives "+35 or +36".
                for (const std::string& s : suffixes)
                    f.calling_code += (f.calling_code.empty() ? "" : " or ") + root + s;
            }
        }
        if (c.contains("demonyms") && c["demonyms"].contains("eng"))
            f.demonym = str_or(c["demonyms"]["eng"], "m");
        f.independent = bool_or(c, "independent");
        f.un_member = bool_or(c, "unMember");
        f.landlocked = bool_or(c, "landlocked");
        // Both coordinates have to be numbers before either is taken, so has_position isn't set
        // for half a pair.
        if (c.contains("latlng") && c["latlng"].is_array() && c["latlng"].size() == 2 &&
            c["latlng"][0].is_number() && c["latlng"][1].is_number()) {
            f.has_position = true;
            f.lat = c["latlng"][0].get<double>();
            f.lon = c["latlng"][1].get<double>();
        }
        out->push_back(std::move(f));
    }
    return true;
}

// A first pass files the current zones under their countries; a second looks up the deprecated
// names and adds them to those entries, so it has to come after.
bool zones_parse(const std::string& script, std::map<std::string, std::vector<TimeZone>>* out,
                 std::string* error) {
    const std::string lead = "timezones: /* @__PURE__ */ JSON.parse(\"";
    const size_t at = script.find(lead);
    if (at == std::string::npos) {
        *error = "no zone table found";
        return false;
    }
    // The table is a JSON text inside a JavaScript string literal: undo its escapes.
    std::string lit;
    size_t i = at + lead.size();
    for (; i < script.size() && script[i] != '"'; ++i) {
        // The backslash is dropped and the character after it kept, so an escaped quote doesn't
        // end the literal and the loop stops at the closing one.
        if (script[i] == '\\' && i + 1 < script.size()) ++i;
        lit += script[i];
    }
    if (i >= script.size()) {
        *error = "zone table literal does not end";
        return false;
    }
    json zones = json::parse(lit, nullptr, false);
    if (!zones.is_object()) {
        *error = "zone table is not JSON";
        return false;
    }
    for (auto it = zones.begin(); it != zones.end(); ++it) {
        const json& z = it.value();
        if (!z.is_object() || z.contains("r")) continue; // deprecated names
        const json* alias = nullptr;
        // The contains test comes first because operator[] would add a missing name to the table
        // being walked.
        if (z.contains("a") && z["a"].is_string() && zones.contains(z["a"].get<std::string>()))
            alias = &zones[z["a"].get<std::string>()];
        // A zone's own entry wins, and what it lacks is taken from the zone it points to; null
        // means neither has it.
        auto field = [&](const char* k) -> const json* {
            if (z.contains(k)) return &z[k];
            if (alias && alias->contains(k)) return &(*alias)[k];
            return nullptr;
        };
        const json* u = field("u");
        const json* d = field("d");
        const json* c = field("c");
        if (!u || !u->is_number_integer() || !c || !c->is_array()) continue;
        TimeZone tz;
        tz.id = it.key();
        tz.utc_minutes = u->get<int>();
        // Without a summer offset the standard one is repeated, which zone_lines reads as no
        // summer time.
        tz.summer_minutes = d && d->is_number_integer() ? d->get<int>() : tz.utc_minutes;
        // Each country gets a copy of its own, so the second pass can give it a local_id that the
        // others don't share.
        for (const json& cc : *c)
            if (cc.is_string()) (*out)[cc.get<std::string>()].push_back(tz);
    }
    // A zone shared by several countries keeps, per country, the older name it had there
    // (Antarctica/Syowa rather than Asia/Riyadh for Antarctica).
    for (auto it = zones.begin(); it != zones.end(); ++it) {
        const json& z = it.value();
        if (!z.is_object() || !z.contains("r") || !z.contains("a") || !z["a"].is_string() ||
            !z.contains("c") || !z["c"].is_array())
            continue;
        for (const json& cc : z["c"]) {
            if (!cc.is_string()) continue;
            // Looked up with find, since operator[] would create an empty entry for a country
            // without current zones.
            auto country = out->find(cc.get<std::string>());
            if (country == out->end()) continue;
            // The first older name in key order stays, as a local_id already set isn't replaced.
            for (TimeZone& tz : country->second)
                if (tz.id == z["a"].get<std::string>() && tz.local_id.empty())
                    tz.local_id = it.key();
        }
    }
    return true;
}

bool sources_load(const std::string& dir, Sources* out, std::string* error) {
    std::string text;
    for (const char* res : {"10m", "50m", "110m"}) {
        const std::string path = dir + "/world-atlas/countries-" + res + ".json";
        // A fresh Atlas for each resolution: arc indexes count from 0 in each file, and
        // atlas_parse appends.
        Atlas a;
        if (!read_whole_file(path, &text)) {
            *error = path + ": cannot be read";
            return false;
        }
        if (!atlas_parse(text, &a, error)) {
            *error = path + ": " + *error;
            return false;
        }
        out->atlases.push_back(std::move(a));
    }
    std::string path = dir + "/world-countries/countries.json";
    // read_whole_file sets no message while the parser does, so an empty error means the file
    // couldn't be read. This needs error to be empty on entry, as it is when run calls.
    if (!read_whole_file(path, &text) || !facts_parse(text, &out->facts, error)) {
        *error = path + ": " + (error->empty() ? "cannot be read" : *error);
        return false;
    }
    path = dir + "/countries-and-timezones/dist/index.js";
    if (!read_whole_file(path, &text) || !zones_parse(text, &out->zones, error)) {
        *error = path + ": " + (error->empty() ? "cannot be read" : *error);
        return false;
    }
    return true;
}
