#include "mapc/attributes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>

using nlohmann::json;

namespace {
// Kilometres in one step of a circle cut into 65536 parts, about 0.61 for a circumference of 40030
// km.
constexpr double KM_PER_BAM = 40030.0 / 65536.0;
constexpr uint16_t solid(int index) {
    return static_cast<uint16_t>(0xFF00 | index);
}
// Season values are solar days / 3 from early January: 1 April to 1 October is 30..91.
constexpr int8_t NORTH_SUMMER_START = 30;
constexpr int8_t NORTH_SUMMER_END = 91;
} // namespace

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

namespace {

// Countries whose coasts come this close across water are told apart by colour too (Russia
// and Alaska over the Bering Strait, Greenland and Canada over Nares Strait).
constexpr double WATER_NEIGHBOUR_KM = 100;
// Coast points closer than this to the last one kept add nothing to the search.
constexpr double COAST_SAMPLE_KM = 8;
// A colouring search that goes on longer than this gives up and tries fewer water pairs.
constexpr long COLOURING_STEPS = 200000;

struct CoastPoint {
    double x_km, y_km; // x along the parallel at the point's latitude
    int32_t bam_x, bam_y;
    int country;
};

// Pairs of countries, not already sharing a border, whose coasts come within `limit_km`,
// each with the distance: the nearest pairs are kept first when five colours are not enough.
std::map<std::pair<int, int>, double> water_neighbours(const PlanarMap& map, double limit_km) {
    std::vector<CoastPoint> pts;
    for (const MapArc& a : map.arcs) {
        if ((a.left < 0) == (a.right < 0)) continue; // coasts only: one side is the sea
        const int c = map.areas[static_cast<size_t>(a.left >= 0 ? a.left : a.right)].country;
        if (c < 0) continue;
        const CoastPoint* last = nullptr;
        size_t first = pts.size();
        for (const IPoint& p : a.pts) {
            int32_t x = ((p.x % 65536) + 65536 + 32768) % 65536 - 32768;
            const double lat = p.y * 360.0 / 65536.0;
            const CoastPoint q{x * KM_PER_BAM * std::cos(lat * std::numbers::pi / 180),
                               p.y * KM_PER_BAM, x, p.y, c};
            if (last && std::hypot(q.x_km - last->x_km, q.y_km - last->y_km) < COAST_SAMPLE_KM)
                continue;
            pts.push_back(q);
            last = &pts.back();
        }
        (void)first;
    }
    // One-degree cells; a pair is looked for in the cell and its eight neighbours.
    const auto cell_of = [](int32_t bx, int32_t by) {
        const int gx = static_cast<int>((bx + 32768) * 360 / 65536) % 360;
        const int gy = std::clamp(static_cast<int>((by + 16384) * 180 / 32768), 0, 179);
        return std::pair<int, int>{gx, gy};
    };
    std::map<std::pair<int, int>, std::vector<size_t>> cells;
    for (size_t i = 0; i < pts.size(); ++i) cells[cell_of(pts[i].bam_x, pts[i].bam_y)].push_back(i);
    std::map<std::pair<int, int>, double> out;
    for (size_t i = 0; i < pts.size(); ++i) {
        const CoastPoint& p = pts[i];
        const auto [gx, gy] = cell_of(p.bam_x, p.bam_y);
        const double cos_lat = std::cos(p.bam_y * 360.0 / 65536.0 * std::numbers::pi / 180);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const auto it = cells.find({(gx + dx + 360) % 360, gy + dy});
                if (it == cells.end()) continue;
                for (size_t j : it->second) {
                    const CoastPoint& q = pts[j];
                    if (q.country <= p.country) continue;
                    int32_t ddx = q.bam_x - p.bam_x;
                    if (ddx > 32768) ddx -= 65536;
                    if (ddx < -32768) ddx += 65536;
                    const double km =
                        std::hypot(ddx * KM_PER_BAM * cos_lat, (q.bam_y - p.bam_y) * KM_PER_BAM);
                    if (km >= limit_km) continue;
                    auto [slot, fresh] = out.try_emplace({p.country, q.country}, km);
                    if (!fresh) slot->second = std::min(slot->second, km);
                }
            }
        }
    }
    return out;
}

// DSatur order with backtracking, colours 1..5; false when no colouring was found within
// the step budget.
bool dsatur_colouring(const std::vector<std::set<int>>& nb, std::vector<uint8_t>* colour) {
    const size_t n = nb.size();
    colour->assign(n, 0);
    long steps = 0;
    std::function<bool(size_t)> place = [&](size_t done) -> bool {
        if (done == n) return true;
        if (++steps > COLOURING_STEPS) return false;
        int best = -1, best_sat = -1, best_deg = -1;
        for (size_t c = 0; c < n; ++c) {
            if ((*colour)[c]) continue;
            std::set<int> used;
            for (int o : nb[c])
                if ((*colour)[static_cast<size_t>(o)])
                    used.insert((*colour)[static_cast<size_t>(o)]);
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
                if ((*colour)[static_cast<size_t>(o)] == k) ok = false;
            if (!ok) continue;
            (*colour)[b] = k;
            if (place(done + 1)) return true;
            if (steps > COLOURING_STEPS) break;
        }
        (*colour)[b] = 0;
        return false;
    };
    return place(0);
}

} // namespace

std::vector<uint8_t> political_colouring(const PlanarMap& map, int country_count) {
    auto n = static_cast<size_t>(country_count);
    std::vector<std::set<int>> borders(n);
    for (const MapArc& a : map.arcs) {
        if (a.left < 0 || a.right < 0) continue;
        int c1 = map.areas[static_cast<size_t>(a.left)].country;
        int c2 = map.areas[static_cast<size_t>(a.right)].country;
        if (c1 == c2) continue;
        borders[static_cast<size_t>(c1)].insert(c2);
        borders[static_cast<size_t>(c2)].insert(c1);
    }
    // Neighbours over narrow water too; where five colours cannot tell every such pair
    // apart, the widest crossings are let go first.
    const auto water = water_neighbours(map, WATER_NEIGHBOUR_KM);
    std::vector<uint8_t> colour;
    for (double limit = WATER_NEIGHBOUR_KM; limit >= 0; limit -= 10) {
        std::vector<std::set<int>> nb = borders;
        for (const auto& [pair, km] : water) {
            if (km >= limit) continue;
            nb[static_cast<size_t>(pair.first)].insert(pair.second);
            nb[static_cast<size_t>(pair.second)].insert(pair.first);
        }
        if (dsatur_colouring(nb, &colour)) return colour;
    }
    dsatur_colouring(borders, &colour);
    return colour;
}

// Stores the square root of the depth, rounded up, so that one byte is enough. An extent of 100 km
// gives a depth of 25200, whose root 158.7 becomes 159; from a little above 256 km the result
// stays at 255.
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
    // Beyond 35 degrees these countries fall through to the latitude bands below, as northern Iraq
    // does at 36.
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
        // A start above the end makes the range run over the new year: at 40 degrees south it goes
        // from 91 to 30, with colour 6 inside it and 9 outside.
        a->season_start = NORTH_SUMMER_END;
        a->season_end = NORTH_SUMMER_START;
    }
}

// Picks the country's offset nearest to solar time. Longitude -75 gives -300, so of -480, -360 and
// -300 it takes the last; on a tie the earlier entry stays. Without offsets solar time itself is
// used.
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
    // Rule 1 also stays for zones with summer time on or south of the equator, and for those from
    // longitude 60 eastwards unless their country is named here.
    if (summer && lat > 0) {
        if (a2 == "GB" || a2 == "IE" || a2 == "PT" || a2 == "FO")
            rule = 3;
        else if (lon > -30 && lon < 60)
            rule = 4;
        else if (lon <= -30)
            rule = 2;
    }
    // The high byte holds signed quarter hours and the rule sits from bit 4 up. An offset of -300
    // is -20 quarters, stored as EC, so with rule 2 the code is EC20.
    auto quarters = static_cast<int8_t>(offset / 15);
    return static_cast<uint16_t>((static_cast<uint8_t>(quarters) << 8) | (rule << 4));
}

std::vector<AreaAttributes> area_attributes(const PlanarMap& map, const Topology& topo,
                                            const CountryFacts& facts) {
    int nc = static_cast<int>(topo.countries.size());
    std::vector<uint8_t> pol = political_colouring(map, nc);
    // Filled before the main loop because a cut affects the areas on both its sides, wherever they
    // stand in the list. A cut arc must have an area on each side, as both numbers are used as
    // indexes.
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
        // physical_colours goes by the alpha-2 code, so this gives Antarctica its ice even when
        // the facts have no entry for it.
        if (c.name == "Antarctica") a2 = "AQ";
        double lon = m.centre_x * 360.0 / 65536.0, lat = m.centre_y * 360.0 / 65536.0;
        // The width shrinks with the cosine of the latitude while the height does not: a half_w of
        // 100 is about 122 km across at the equator and 61 km at 60 degrees.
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
