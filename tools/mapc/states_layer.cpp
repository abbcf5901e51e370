#include "mapc/states_layer.h"

#include "mapc/layers.h"
#include "states/states.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// Points closer than this to the last one kept, and rings smaller than the other, add
// little a state needs: the country's own outline (beneath, in class 2) has the detail.
constexpr double THIN_DEG = 0.08;
constexpr double SMALL_RING_DEG = 0.3;
// A state smaller on screen than this adds only a few border pixels to its country, which
// is drawn beneath it anyway: the state is left out from the depths where it is smaller.
constexpr double STATE_MIN_PIXELS = 12;

std::vector<GeoPoint> thinned(const StateRing& r) {
    std::vector<GeoPoint> out;
    for (size_t k = 0; k < r.size(); ++k) {
        const auto& [lon, lat] = r[k];
        bool last = k + 1 == r.size();
        if (!out.empty() && !last && std::abs(lon - out.back().lon) < THIN_DEG &&
            std::abs(lat - out.back().lat) < THIN_DEG)
            continue;
        out.push_back({lon, lat});
    }
    return out;
}

// The word a country's states go by: the record's kind gives it (kind + 12 in the names).
uint8_t country_kind_for(const std::string& iso2) {
    if (iso2 == "CA" || iso2 == "AR" || iso2 == "CN") return 3; // Province
    if (iso2 == "RU") return 4;                                 // Region
    return 2;                                                   // State
}

} // namespace

StatesReport states_add(const std::string& dcw_file, const std::string& npm_root,
                        const Topology& topo, const CountryFacts& facts, PlanarMap* map,
                        std::vector<AreaAttributes>* attrs, std::vector<MapPoint>* points,
                        std::vector<std::string>* errors) {
    StatesReport rep;
    std::vector<StateShape> shapes, us;
    std::string err;
    if (!states_load(dcw_file, &shapes, &err)) {
        errors->push_back("states: " + err);
        shapes.clear();
    }
    // us-atlas has the US states with shared borders: it replaces the DCW's.
    if (states_load(states_us_atlas_file(npm_root), &us, &err)) {
        std::erase_if(shapes, [](const StateShape& s) { return s.country_iso2 == "US"; });
        shapes.insert(shapes.end(), us.begin(), us.end());
    } else {
        errors->push_back("states: " + err);
    }
    // The atlas has these as countries of their own.
    std::erase_if(shapes, [](const StateShape& s) {
        return s.country_iso2 == "CN" && (s.code == "TW" || s.code == "HK" || s.code == "MO");
    });
    std::map<std::string, int> record_of;
    for (auto& [a2, i] : country_records(*map, topo, facts)) record_of.emplace(a2, i);
    std::set<std::string> done;
    struct Placed {
        int area;
        const StateShape* shape;
        StateBox box;
    };
    std::vector<Placed> placed;
    for (const StateShape& s : shapes) {
        auto rec = record_of.find(s.country_iso2);
        if (rec == record_of.end() || s.polygons.empty()) continue;
        AreaAttributes& country = (*attrs)[static_cast<size_t>(rec->second)];
        // Only a country drawn through pieces can stop being drawn itself.
        if (country.kind == KIND_CUT_COUNTRY) country.kind = country_kind_for(s.country_iso2);
        done.insert(s.country_iso2);
        StateBox box = state_box(s);
        const int index = static_cast<int>(map->areas.size());
        MapArea m;
        m.parent = rec->second;
        double west = box.west, east = box.east;
        if (east - west > 180) std::swap(west, east), east += 360; // across the antimeridian
        double cx = (west + east) / 2;
        if (cx > 180) cx -= 360;
        m.centre_x = static_cast<int32_t>(std::lround(cx * BAM_PER_DEG));
        m.centre_y = static_cast<int32_t>(std::lround((box.south + box.north) / 2 * BAM_PER_DEG));
        m.half_w = std::max(1, static_cast<int32_t>(std::lround((east - west) / 2 * BAM_PER_DEG)));
        m.half_h = std::max(
            1, static_cast<int32_t>(std::lround((box.north - box.south) / 2 * BAM_PER_DEG)));
        map->areas.push_back(m);
        AreaAttributes a = country;
        a.name = s.name;
        a.kind = KIND_STATE;
        double lat = m.centre_y / BAM_PER_DEG;
        double ext_km = std::max(2.0 * m.half_w / BAM_PER_DEG * 111.2 * std::cos(lat * 0.01745),
                                 2.0 * m.half_h / BAM_PER_DEG * 111.2);
        a.size = size_for_extent(ext_km * 2 / STATE_MIN_PIXELS);
        attrs->push_back(a);
        for (const StatePolygon& poly : s.polygons)
            for (size_t r = 0; r < poly.size(); ++r) {
                std::vector<GeoPoint> ring = thinned(poly[r]);
                if (ring.size() < 4) continue;
                double w = 0, h = 0;
                for (const GeoPoint& g : ring)
                    w = std::max(w, std::abs(g.lon - ring[0].lon)),
                    h = std::max(h, std::abs(g.lat - ring[0].lat));
                if (w < SMALL_RING_DEG && h < SMALL_RING_DEG) continue;
                layer_add_ring_arcs(map, ring, index, r > 0, EDGE_STATE);
                ++rep.rings;
                rep.points += static_cast<int>(ring.size());
            }
        placed.push_back({index, &s, box});
        ++rep.states;
    }
    rep.countries = static_cast<int>(done.size());
    // Political numbers of their own, unlike every state whose box touches theirs, so that
    // a split country shows its states apart; the country's number while it is not split.
    for (size_t i = 0; i < placed.size(); ++i) {
        std::set<int> used;
        for (size_t j = 0; j < i; ++j) {
            const StateBox &a = placed[i].box, &b = placed[j].box;
            if (placed[i].shape->country_iso2 != placed[j].shape->country_iso2) continue;
            if (a.west > b.east + 0.1 || b.west > a.east + 0.1 || a.south > b.north + 0.1 ||
                b.south > a.north + 0.1)
                continue;
            used.insert((*attrs)[static_cast<size_t>(placed[j].area)].political);
        }
        uint8_t n = 1;
        while (used.count(n) && n < 5) ++n;
        (*attrs)[static_cast<size_t>(placed[i].area)].political = n;
    }
    // Places inside a state come under it.
    for (MapPoint& p : *points) {
        if (p.is_water()) continue;
        double lon = p.lon * 360.0 / 65536.0, lat = p.lat * 360.0 / 65536.0;
        for (const Placed& s : placed) {
            if (p.parent != map->areas[static_cast<size_t>(s.area)].parent) continue;
            if (lat < s.box.south || lat > s.box.north) continue;
            if (!state_contains(*s.shape, lon, lat)) continue;
            p.parent = s.area;
            ++rep.places_in_states;
            break;
        }
    }
    return rep;
}
