#include "mapc/attributes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

using nlohmann::json;

namespace {
constexpr double KM_PER_BAM = 40030.0 / 65536.0;
constexpr uint16_t solid(int index) {
    return static_cast<uint16_t>(0xFF00 | index);
}
// Season values are solar days / 3 from early January: 1 April to 1 October is 30..91.
constexpr int8_t NORTH_SUMMER_START = 30;
constexpr int8_t NORTH_SUMMER_END = 91;
} // namespace

std::string ascii_name(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        if (c == 0xC3 && i + 1 < s.size()) {
            auto d = static_cast<unsigned char>(s[++i]);
            static const char* upper = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"; // C3 80..9F
            static const char* lower = "aaaaaaaceeeeiiiidnooooo/ouuuuyty"; // C3 A0..BF
            if (d >= 0x80 && d <= 0x9F)
                out += upper[d - 0x80];
            else if (d >= 0xA0 && d <= 0xBF)
                out += lower[d - 0xA0];
            continue;
        }
        // Other letters: skip the continuation bytes, keep nothing.
        while (i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) ++i;
    }
    return out;
}

CountryFacts country_facts_load(const std::string& countries_json, const std::string& zones_js,
                                std::vector<std::string>* errors) {
    CountryFacts facts;
    std::string text;
    if (read_text_file(countries_json, &text)) {
        json doc = json::parse(text, nullptr, false);
        if (doc.is_array()) {
            for (const json& c : doc) {
                std::string n = c.value("ccn3", "");
                if (n.empty()) continue;
                facts.alpha2[n] = c.value("cca2", "");
                if (c.contains("name") && c["name"].contains("common"))
                    facts.name[n] = c["name"]["common"].get<std::string>();
            }
        } else {
            errors->push_back(countries_json + ": not a JSON array");
        }
    } else {
        errors->push_back(countries_json + ": cannot be read");
    }
    if (read_text_file(zones_js, &text)) {
        const std::string lead = "timezones: /* @__PURE__ */ JSON.parse(\"";
        size_t at = text.find(lead);
        if (at != std::string::npos) {
            std::string lit;
            for (size_t i = at + lead.size(); i < text.size(); ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    lit += text[++i];
                } else if (text[i] == '"') {
                    break;
                } else {
                    lit += text[i];
                }
            }
            json zones = json::parse(lit, nullptr, false);
            if (zones.is_object()) {
                for (auto it = zones.begin(); it != zones.end(); ++it) {
                    const json& z = it.value();
                    if (!z.contains("c")) continue;
                    const json* base = &z;
                    if (z.contains("a") && zones.contains(z["a"].get<std::string>()))
                        base = &zones[z["a"].get<std::string>()];
                    if (!base->contains("u")) continue;
                    int u = (*base)["u"].get<int>();
                    bool summer = base->contains("d");
                    for (const json& cc : z["c"]) {
                        std::string a2 = cc.get<std::string>();
                        auto& offs = facts.std_offsets[a2];
                        auto& sums = facts.has_summer[a2];
                        auto f = std::find(offs.begin(), offs.end(), u);
                        if (f == offs.end()) {
                            offs.push_back(u);
                            sums.push_back(summer);
                        } else if (summer) {
                            sums[static_cast<size_t>(f - offs.begin())] = true;
                        }
                    }
                }
            } else {
                errors->push_back(zones_js + ": zone table is not JSON");
            }
        } else {
            errors->push_back(zones_js + ": no zone table found");
        }
    } else {
        errors->push_back(zones_js + ": cannot be read");
    }
    return facts;
}

std::vector<uint8_t> political_colouring(const PlanarMap& map, int country_count) {
    auto n = static_cast<size_t>(country_count);
    std::vector<std::set<int>> nb(n);
    for (const MapArc& a : map.arcs) {
        if (a.left < 0 || a.right < 0) continue;
        int c1 = map.areas[static_cast<size_t>(a.left)].country;
        int c2 = map.areas[static_cast<size_t>(a.right)].country;
        if (c1 == c2) continue;
        nb[static_cast<size_t>(c1)].insert(c2);
        nb[static_cast<size_t>(c2)].insert(c1);
    }
    std::vector<uint8_t> colour(n, 0);
    // DSatur order with backtracking: maps drawn on a sphere always take five colours.
    std::vector<int> order;
    std::function<bool(size_t)> place = [&](size_t done) -> bool {
        if (done == n) return true;
        int best = -1, best_sat = -1, best_deg = -1;
        for (size_t c = 0; c < n; ++c) {
            if (colour[c]) continue;
            std::set<int> used;
            for (int o : nb[c])
                if (colour[static_cast<size_t>(o)]) used.insert(colour[static_cast<size_t>(o)]);
            int sat = static_cast<int>(used.size()), deg = static_cast<int>(nb[c].size());
            if (sat > best_sat || (sat == best_sat && deg > best_deg)) {
                best = static_cast<int>(c);
                best_sat = sat;
                best_deg = deg;
            }
        }
        auto b = static_cast<size_t>(best);
        for (uint8_t k = 1; k <= 5; ++k) {
            bool ok = true;
            for (int o : nb[b])
                if (colour[static_cast<size_t>(o)] == k) ok = false;
            if (!ok) continue;
            colour[b] = k;
            if (place(done + 1)) return true;
        }
        colour[b] = 0;
        return false;
    };
    place(0);
    return colour;
}

uint8_t size_for_extent(double extent_km) {
    // Depth (km) at which the area is two pixels across with the 28 mm lens (504 pixels).
    double depth = extent_km * 504.0 / 2.0;
    double s = std::ceil(std::sqrt(std::max(depth, 1.0)));
    return static_cast<uint8_t>(std::clamp(s, 1.0, 255.0));
}

void physical_colours(const std::string& a2, double lon, double lat, AreaAttributes* a) {
    (void)lon;
    static const std::set<std::string> desert = {"EG", "LY", "DZ", "EH", "MR", "ML", "NE",
                                                 "TD", "SD", "SA", "YE", "OM", "AE", "QA",
                                                 "KW", "BH", "JO", "IQ", "TM"};
    auto all_year = [&](int c) {
        a->season_start = a->season_end = 0; // an empty range: always the ordinary colour
        a->season_colour = a->colour = solid(c);
    };
    double alat = std::abs(lat);
    if (a2 == "AQ" || a2 == "GL") return all_year(15); // ice
    if (desert.count(a2) && alat < 35) return all_year(11);
    int summer, winter;
    if (alat >= 66) {
        summer = 9, winter = 15; // tundra under snow
    } else if (alat >= 50) {
        summer = 6, winter = 15; // forest under snow
    } else if (alat >= 35) {
        summer = 6, winter = 9; // green fields, bare in winter
    } else if (alat >= 23.5) {
        summer = 9, winter = 6; // dry summer, green rainy season
    } else {
        return all_year(6); // tropics
    }
    a->season_colour = solid(summer);
    a->colour = solid(winter);
    if (lat >= 0) {
        a->season_start = NORTH_SUMMER_START;
        a->season_end = NORTH_SUMMER_END;
    } else { // the southern summer is the northern winter
        a->season_start = NORTH_SUMMER_END;
        a->season_end = NORTH_SUMMER_START;
    }
}

uint16_t zone_code_for(const CountryFacts& facts, const std::string& a2, double lon, double lat) {
    int solar = static_cast<int>(std::lround(lon / 15.0)) * 60;
    int offset = solar;
    bool summer = false;
    auto it = facts.std_offsets.find(a2);
    if (it != facts.std_offsets.end() && !it->second.empty()) {
        const auto& offs = it->second;
        size_t best = 0;
        for (size_t i = 1; i < offs.size(); ++i)
            if (std::abs(offs[i] - solar) < std::abs(offs[best] - solar)) best = i;
        offset = offs[best];
        summer = facts.has_summer.at(a2)[best];
    }
    int rule = 1; // none
    if (summer && lat > 0) {
        if (a2 == "GB" || a2 == "IE" || a2 == "PT" || a2 == "FO")
            rule = 3;
        else if (lon > -30 && lon < 60)
            rule = 4;
        else if (lon <= -30)
            rule = 2;
    }
    auto quarters = static_cast<int8_t>(offset / 15);
    return static_cast<uint16_t>((static_cast<uint8_t>(quarters) << 8) | (rule << 4));
}

std::vector<AreaAttributes> area_attributes(const PlanarMap& map, const Topology& topo,
                                            const CountryFacts& facts) {
    int nc = static_cast<int>(topo.countries.size());
    std::vector<uint8_t> pol = political_colouring(map, nc);
    std::vector<bool> joined(map.areas.size(), false);
    for (const MapArc& a : map.arcs) {
        if (a.kind != EDGE_CUT) continue;
        joined[static_cast<size_t>(a.left)] = joined[static_cast<size_t>(a.right)] = true;
    }
    std::vector<AreaAttributes> out(map.areas.size());
    for (size_t i = 0; i < map.areas.size(); ++i) {
        const MapArea& m = map.areas[i];
        const TopoCountry& c = topo.countries[static_cast<size_t>(m.country)];
        AreaAttributes& a = out[i];
        auto fn = facts.name.find(c.id);
        std::string name = ascii_name(fn != facts.name.end() ? fn->second : c.name);
        auto fa = facts.alpha2.find(c.id);
        std::string a2 = fa != facts.alpha2.end() ? fa->second : "";
        if (c.name == "Antarctica") a2 = "AQ";
        double lon = m.centre_x * 360.0 / 65536.0, lat = m.centre_y * 360.0 / 65536.0;
        double ext = std::max(2.0 * m.half_w * KM_PER_BAM * std::cos(lat * std::numbers::pi / 180),
                              2.0 * m.half_h * KM_PER_BAM);
        a.political = pol[static_cast<size_t>(m.country)];
        a.zone = zone_code_for(facts, a2, lon, lat);
        physical_colours(a2, lon, lat, &a);
        if (m.cell >= 0) {
            a.kind = KIND_PIECE;
            a.name = "#" + name; // the visible name is empty: it reads as its country
            // Pieces joined by cuts vanish together, as their country would.
            a.size = joined[i] ? 255 : size_for_extent(ext);
        } else {
            a.kind = m.drawn ? KIND_WHOLE_COUNTRY : KIND_CUT_COUNTRY;
            a.name = name;
            a.size = m.drawn ? size_for_extent(ext) : 255;
        }
    }
    return out;
}
