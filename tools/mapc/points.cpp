#include "mapc/points.h"

#include "mapc/source_index.h"
#include "places/places.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace {

// Order in which the files take points: capitals of nations, then water, then the rest by
// size (how far away they show) and, within one size, by the source's own ranking.
struct Rank {
    int tier;
    int size;
    double importance;
    bool operator>(const Rank& o) const {
        if (tier != o.tier) return tier > o.tier;
        if (size != o.size) return size > o.size;
        return importance > o.importance;
    }
};

MapPoint point_of(const Place& p) {
    MapPoint m;
    m.name = p.name;
    m.kind = static_cast<uint8_t>(p.kind);
    // A symbol shows while the depth is below 2 * size * size km: size 0 would never show, and 181
    // gives 65,522, the last limit below 65,536.
    m.size = static_cast<uint8_t>(std::clamp(p.size, 1, 181));
    m.lon = places_bam(p.lon);
    m.lat = places_bam(p.lat);
    m.value = static_cast<uint16_t>(std::clamp<int32_t>(p.value, 0, 65535));
    m.population = static_cast<double>(p.population);
    m.elevation_ft = p.elevation_ft;
    m.national_capital =
        p.kind == PLACE_KIND_NATIONAL_CAPITAL || p.kind == PLACE_KIND_TOWN_NATIONAL_CAPITAL;
    return m;
}

} // namespace

std::vector<std::pair<std::string, int>> country_records(const PlanarMap& map, const Topology& topo,
                                                         const CountryFacts& facts) {
    std::vector<std::pair<std::string, int>> out;
    for (size_t i = 0; i < map.areas.size(); ++i) {
        const MapArea& m = map.areas[i];
        // Skips pieces (cell 0 or more) and areas without a country, so a code leads to the
        // country's record.
        if (m.cell >= 0 || m.country < 0) continue;
        auto f = facts.alpha2.find(topo.countries[static_cast<size_t>(m.country)].id);
        if (f == facts.alpha2.end()) continue;
        out.push_back({f->second, static_cast<int>(i)});
    }
    return out;
}

std::vector<MapPoint> points_load(const PointSources& src, const PlanarMap& map,
                                  const Topology& topo, const CountryFacts& facts,
                                  std::vector<std::string>* warnings,
                                  std::vector<std::string>* errors) {
    std::map<std::string, int> record_of;
    for (auto& [a2, i] : country_records(map, topo, facts)) record_of.emplace(a2, i);
    // A place whose country code names no country of the map (an overseas territory drawn
    // as part of its country, Kosovo) goes under the country whose outline holds it.
    std::map<int, int> record_of_country;
    for (size_t i = 0; i < map.areas.size(); ++i)
        if (map.areas[i].cell < 0 && map.areas[i].country >= 0)
            record_of_country.emplace(map.areas[i].country, static_cast<int>(i));
    const SourceIndex outlines(topo);
    // Records of countries with a code of their own: a capital found in one of these under
    // another code is a territory's seat (Kosovo's record has none, so Pristina stays).
    std::set<int> coded_records;
    for (const auto& [a2, i] : record_of) coded_records.insert(i);
    // A harbour town may lie just off its outline: then the nearest outline within about
    // 10 km, looked for on rings of growing size.
    const auto record_holding = [&](const Place& p) {
        for (double reach : {0.0, 0.02, 0.05, 0.1}) {
            for (int k = 0; k < (reach > 0 ? 8 : 1); ++k) {
                const double t = k * std::numbers::pi / 4;
                const double lat = p.lat + reach * std::sin(t);
                const double lon =
                    p.lon +
                    reach * std::cos(t) / std::max(0.1, std::cos(p.lat * std::numbers::pi / 180));
                const auto r = record_of_country.find(outlines.country_at(lon, lat));
                if (r != record_of_country.end()) return r->second;
            }
        }
        return -1;
    };
    struct Ranked {
        Rank rank;
        MapPoint point;
    };
    std::vector<Ranked> all;
    int orphans = 0;
    std::string orphan_names; // the first few, so that the warning says which
    auto take = [&](const Loaded<Place>& loaded, const char* what) {
        if (!loaded.ok()) {
            errors->push_back(std::string(what) + ": " + loaded.error);
            return;
        }
        for (const auto& w : loaded.warnings) warnings->push_back(w);
        for (const Place& p : loaded.items) {
            MapPoint m = point_of(p);
            auto r = record_of.find(p.country_iso2);
            if (r != record_of.end())
                m.parent = r->second;
            else if (!p.country_iso2.empty() && (m.parent = record_holding(p)) < 0 &&
                     ++orphans <= 5)
                orphan_names += (orphans > 1 ? ", " : " (") + p.name + " " + p.country_iso2;
            // The seat of a territory the map draws as part of its country (Cayenne,
            // Fort-de-France, Kralendijk) is a state capital there, not a nation's.
            if (r == record_of.end() && coded_records.count(m.parent) && m.national_capital) {
                m.kind = static_cast<uint8_t>(m.kind == PLACE_KIND_NATIONAL_CAPITAL
                                                  ? PLACE_KIND_STATE_CAPITAL
                                                  : PLACE_KIND_TOWN_STATE_CAPITAL);
                m.national_capital = false;
            }
            bool capital = m.national_capital && m.parent >= 0;
            all.push_back({{capital ? 3 : 1, m.size, p.importance}, std::move(m)});
        }
    };
    take(places_load_cities(src.node_modules, src.city_limit), "cities");
    take(places_load_airports(src.node_modules, "large"), "airports");
    take(places_load_peaks(src.places_dir + "/peaks.csv"), "peaks");
    take(places_load_islands(src.places_dir + "/islands.csv"), "islands");
    auto water = places_load_water(src.places_dir + "/water-bodies.csv");
    if (!water.ok()) errors->push_back("water bodies: " + water.error);
    for (const WaterBody& w : water.items) {
        MapPoint m;
        m.name = w.name;
        m.kind = static_cast<uint8_t>(w.kind);
        m.lon = places_bam(w.lon);
        m.lat = places_bam(w.lat);
        m.value = static_cast<uint16_t>(w.value);
        // Water answers a click only through its radius: it needs no symbol size, and
        // every circle of an ocean must be in the file for the ocean to be whole.
        all.push_back({{2, 0, w.radius_km}, std::move(m)});
    }
    if (orphans > 0)
        warnings->push_back(std::to_string(orphans) +
                            (orphans == 1 ? " place lies" : " places lie") +
                            " in countries the map does not have" + orphan_names +
                            (orphans > 5 ? ", ...)" : ")") + "; kept without parent");
    std::stable_sort(all.begin(), all.end(),
                     [](const Ranked& a, const Ranked& b) { return a.rank > b.rank; });
    std::vector<MapPoint> out;
    out.reserve(all.size());
    for (auto& r : all) out.push_back(std::move(r.point));
    return out;
}
