#include "mapc/layers.h"

#include "mapc/light_union.h"
#include "mapc/simplify.h"
#include "places/places.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double DEG = std::numbers::pi / 180;
constexpr double KM_PER_DEG = 40030.0 / 360.0;
// The point query passes over arcs whose first point lies 45 degrees or more away, and skips
// arcs starting beyond 85 degrees: arcs here span at most about 16 degrees.
constexpr int32_t MAX_SPAN = 2900;
constexpr int32_t POLAR_START = 15400;
// State rings only repeat the country beneath until it is split, so their points come in a
// pixel and a half later than a country's; the country's own coast keeps the outline.
constexpr double STATE_PIXEL_SHARE = 1.5;
// Lakes keep their points two pixels late: the busiest frames (Europe from 3000 km) are near
// the engine's point store, and at 0.75 pixel the lakes would push them a level coarser.
constexpr double LAKE_PIXEL_SHARE = 2;
// Lights are a blur of pattern on the night side: an octagon shows them as well as a circle.
constexpr int METRO_CORNERS = 8;
// Lights smaller than this many pixels are left to the city's own spark of light.
constexpr double METRO_MIN_PIXELS = 1.5;
// Overlapping lights are traced on a grid this fine (km): a pixel from 250 km is about 1.4 km.
constexpr double LIGHT_GRID_KM = 0.5;

// Degrees to binary angles, x unwrapped along the line from the previous point.
std::vector<IPoint> unwrap(const std::vector<GeoPoint>& line) {
    std::vector<IPoint> out;
    for (const GeoPoint& g : line) {
        auto x = static_cast<int32_t>(std::lround(g.lon * BAM_PER_DEG));
        auto y = static_cast<int32_t>(std::lround(std::clamp(g.lat, -89.9, 89.9) * BAM_PER_DEG));
        if (!out.empty()) {
            while (x - out.back().x > 32768) x -= 65536;
            while (out.back().x - x > 32768) x += 65536;
            if (out.back() == IPoint{x, y}) continue;
        }
        out.push_back({x, y});
    }
    return out;
}

// Cuts a line into arcs of bounded span; consecutive arcs share their end points. Steps
// longer than an arc may span get points between their ends first.
std::vector<std::vector<IPoint>> cut_line(const std::vector<IPoint>& line) {
    std::vector<IPoint> pts;
    for (const IPoint& p : line) {
        if (!pts.empty()) {
            const IPoint q = pts.back();
            int32_t n = std::abs(p.x - q.x) / (MAX_SPAN / 2) + 1;
            for (int32_t k = 1; k < n; ++k)
                pts.push_back(
                    {q.x + static_cast<int32_t>(static_cast<int64_t>(p.x - q.x) * k / n),
                     q.y + static_cast<int32_t>(static_cast<int64_t>(p.y - q.y) * k / n)});
        }
        pts.push_back(p);
    }
    std::vector<std::vector<IPoint>> arcs;
    std::vector<IPoint> cur;
    int32_t lo = 0, hi = 0;
    for (const IPoint& p : pts) {
        if (cur.empty()) {
            cur.push_back(p);
            lo = hi = p.x;
            continue;
        }
        int32_t nlo = std::min(lo, p.x), nhi = std::max(hi, p.x);
        if (nhi - nlo > MAX_SPAN && cur.size() > 1) {
            arcs.push_back(cur);
            cur = {cur.back()};
            lo = hi = cur.back().x;
            nlo = std::min(lo, p.x), nhi = std::max(hi, p.x);
        }
        cur.push_back(p);
        lo = nlo, hi = nhi;
    }
    if (cur.size() > 1) arcs.push_back(cur);
    for (auto& a : arcs) {
        // The query skips arcs that start near a pole: start from the other end.
        if (std::abs(a.front().y) > POLAR_START && std::abs(a.back().y) <= POLAR_START)
            std::reverse(a.begin(), a.end());
        int32_t shift = 0;
        while (a.front().x + shift > 32767) shift -= 65536;
        while (a.front().x + shift < -32768) shift += 65536;
        for (IPoint& p : a) p.x += shift;
    }
    return arcs;
}

void frame_area(MapArea* m, const std::vector<IPoint>& pts) {
    int32_t x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const IPoint& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    int32_t cx = (x0 + x1) / 2;
    while (cx > 32767) cx -= 65536;
    while (cx < -32768) cx += 65536;
    m->centre_x = cx;
    m->centre_y = (y0 + y1) / 2;
    m->half_w = std::max(1, (x1 - x0) / 2);
    m->half_h = std::max(1, (y1 - y0) / 2);
}

double extent_km(const MapArea& m) {
    double lat = m.centre_y * 360.0 / 65536.0;
    return std::max(2.0 * m.half_w / BAM_PER_DEG * KM_PER_DEG * std::cos(lat * DEG),
                    2.0 * m.half_h / BAM_PER_DEG * KM_PER_DEG);
}

void add_arc(PlanarMap* map, std::vector<IPoint> pts, int left, int right, uint8_t edge) {
    MapArc a;
    a.pts = std::move(pts);
    a.left = left;
    a.right = right;
    a.kind = edge;
    simplify_arc(a, edge == EDGE_STATE  ? STATE_PIXEL_SHARE
                    : edge == EDGE_LAKE ? LAKE_PIXEL_SHARE
                                        : 0.75);
    map->arcs.push_back(std::move(a));
}

AreaAttributes solid_attr(const std::string& name, uint8_t kind, uint16_t colour) {
    AreaAttributes a;
    a.name = name;
    a.kind = kind;
    a.colour = a.season_colour = colour;
    return a;
}

std::vector<GeoPoint> circle(double lat, double lon, double radius_km) {
    std::vector<GeoPoint> ring;
    const int n = METRO_CORNERS;
    double dlat = radius_km / KM_PER_DEG;
    double dlon = dlat / std::max(0.1, std::cos(lat * DEG));
    for (int i = 0; i <= n; ++i) {
        double t = 2 * std::numbers::pi * (i % n) / n;
        ring.push_back({lon + dlon * std::cos(t), lat + dlat * std::sin(t)});
    }
    return ring;
}

} // namespace

double metro_radius_km(double population) {
    return 6 + 12 * std::sqrt(std::max(0.0, population) / 1e6);
}

int layer_add_ring(PlanarMap* map, std::vector<AreaAttributes>* attrs,
                   const std::vector<GeoPoint>& ring, const AreaAttributes& attr, int parent,
                   uint8_t edge) {
    std::vector<IPoint> pts = unwrap(ring);
    if (pts.size() < 4) return -1;
    if (!(pts.front() == pts.back())) pts.push_back(pts.front());
    double area2 = 0;
    for (size_t k = 0; k + 1 < pts.size(); ++k)
        area2 += static_cast<double>(pts[k].x) * pts[k + 1].y -
                 static_cast<double>(pts[k + 1].x) * pts[k].y;
    if (area2 == 0) return -1;
    const int index = static_cast<int>(map->areas.size());
    MapArea m;
    m.parent = parent;
    frame_area(&m, pts);
    map->areas.push_back(m);
    AreaAttributes a = attr;
    const double min_pixels = attr.kind == KIND_METRO ? METRO_MIN_PIXELS : 2;
    a.size = size_for_extent(extent_km(m) * 2 / min_pixels);
    attrs->push_back(a);
    // Counter-clockwise rings hold their area on the left (colour A).
    bool ccw = area2 > 0;
    for (auto& arc : cut_line(pts))
        add_arc(map, std::move(arc), ccw ? index : -1, ccw ? -1 : index, edge);
    return index;
}

void layer_add_ring_arcs(PlanarMap* map, const std::vector<GeoPoint>& ring, int area, bool hole,
                         uint8_t edge) {
    std::vector<IPoint> pts = unwrap(ring);
    if (pts.size() < 4) return;
    if (!(pts.front() == pts.back())) pts.push_back(pts.front());
    double area2 = 0;
    for (size_t k = 0; k + 1 < pts.size(); ++k)
        area2 += static_cast<double>(pts[k].x) * pts[k + 1].y -
                 static_cast<double>(pts[k + 1].x) * pts[k].y;
    if (area2 == 0) return;
    bool left = (area2 > 0) != hole;
    for (auto& arc : cut_line(pts))
        add_arc(map, std::move(arc), left ? area : -1, left ? -1 : area, edge);
}

namespace {

// Lights that overlap are one lit region shared out among their cities: each city keeps its
// own area (its name and parent answer a click there), and the borders between them cancel in
// the fill, as their colours are equal, so no overlap is left dark.
void add_light_group(const std::vector<const MapPoint*>& cities,
                     const std::vector<LightDisc>& discs, const std::vector<int>& group,
                     PlanarMap* map, std::vector<AreaAttributes>* attrs, LayerReport* rep) {
    const std::vector<LightEdge> edges = light_union_edges(discs, group, LIGHT_GRID_KM);
    std::vector<std::vector<IPoint>> own(discs.size());
    std::vector<IPoint> all;
    std::vector<std::vector<IPoint>> lines;
    for (const LightEdge& e : edges) {
        lines.push_back(unwrap(e.pts));
        // Longitudes near the first light's, so that the frames below agree.
        for (IPoint& p : lines.back()) {
            while (p.x - lines[0][0].x > 32768) p.x -= 65536;
            while (lines[0][0].x - p.x > 32768) p.x += 65536;
        }
        for (int side : {e.left, e.right})
            if (side >= 0)
                own[static_cast<size_t>(side)].insert(own[static_cast<size_t>(side)].end(),
                                                      lines.back().begin(), lines.back().end());
        all.insert(all.end(), lines.back().begin(), lines.back().end());
    }
    if (all.empty()) return;
    // The whole region comes and goes at one size, so no city's share drops out of it alone.
    MapArea whole;
    frame_area(&whole, all);
    const uint8_t size = size_for_extent(extent_km(whole) * 2 / METRO_MIN_PIXELS);
    // The globe file's one area for the region, named after its largest city.
    int lead = group[0];
    for (int i : group)
        if (cities[static_cast<size_t>(i)]->population >
            cities[static_cast<size_t>(lead)]->population)
            lead = i;
    const int whole_index = static_cast<int>(map->areas.size());
    whole.parent = cities[static_cast<size_t>(lead)]->parent;
    map->areas.push_back(whole);
    AreaAttributes wa =
        solid_attr(cities[static_cast<size_t>(lead)]->name, KIND_METRO, METRO_COLOUR);
    wa.size = size;
    wa.globe_only = true;
    attrs->push_back(wa);
    std::vector<int> area_of(discs.size(), -1);
    for (int i : group) {
        const auto& pts = own[static_cast<size_t>(i)];
        if (pts.empty()) continue; // wholly under a light of the same place
        const MapPoint& p = *cities[static_cast<size_t>(i)];
        area_of[static_cast<size_t>(i)] = static_cast<int>(map->areas.size());
        MapArea m;
        m.parent = p.parent;
        frame_area(&m, pts);
        map->areas.push_back(m);
        AreaAttributes a = solid_attr(p.name, KIND_METRO, METRO_COLOUR);
        a.size = size;
        a.light_whole = whole_index;
        attrs->push_back(a);
        ++rep->metros;
    }
    // The globe file's area has its own outline, joined round the whole region: its arcs
    // and the cities' never meet in one file.
    for (const LightEdge& e : light_union_edges(discs, group, LIGHT_GRID_KM, false)) {
        std::vector<IPoint> line = unwrap(e.pts);
        if (line.size() < 2) continue;
        for (auto& arc : cut_line(line))
            add_arc(map, std::move(arc), e.left < 0 ? -1 : whole_index,
                    e.right < 0 ? -1 : whole_index, EDGE_METRO);
    }
    for (size_t k = 0; k < edges.size(); ++k) {
        const auto side = [&](int d) { return d < 0 ? -1 : area_of[static_cast<size_t>(d)]; };
        if (lines[k].size() < 2) continue;
        for (auto& arc : cut_line(lines[k]))
            add_arc(map, std::move(arc), side(edges[k].left), side(edges[k].right), EDGE_METRO);
    }
}

} // namespace

void layers_add_lights(const std::vector<MapPoint>& points, PlanarMap* map,
                       std::vector<AreaAttributes>* attrs, LayerReport* rep) {
    std::vector<const MapPoint*> cities;
    std::vector<LightDisc> discs;
    for (const MapPoint& p : points) {
        if (!p.is_city() || p.population < METRO_POPULATION) continue;
        cities.push_back(&p);
        discs.push_back(
            {p.lat * 360.0 / 65536.0, p.lon * 360.0 / 65536.0, metro_radius_km(p.population)});
    }
    for (const std::vector<int>& group : light_groups(discs)) {
        if (group.size() > 1) {
            ++rep->light_groups;
            add_light_group(cities, discs, group, map, attrs, rep);
            continue;
        }
        const MapPoint& p = *cities[static_cast<size_t>(group[0])];
        const LightDisc& d = discs[static_cast<size_t>(group[0])];
        AreaAttributes a = solid_attr(p.name, KIND_METRO, METRO_COLOUR);
        if (layer_add_ring(map, attrs, circle(d.lat, d.lon, d.radius_km), a, p.parent,
                           EDGE_METRO) >= 0)
            ++rep->metros;
    }
}

LayerReport layers_add(const std::string& places_dir, const std::string& mwdb_dir,
                       const std::string& lakes_path, const std::vector<MapPoint>& points,
                       PlanarMap* map, std::vector<AreaAttributes>* attrs,
                       std::vector<std::string>* errors) {
    LayerReport rep;
    // City lights, under the lakes (a lower class), so a lake shore city keeps its water.
    layers_add_lights(points, map, attrs, &rep);
    auto lakes = places_load_lakes(places_dir + "/lakes.csv", lakes_path);
    if (!lakes.ok()) errors->push_back("lakes: " + lakes.error);
    // A lake the first source has no ring for (it leaves out lakes under its size) takes the
    // GSHHG lake level's ring; failing that (Lake Chad) mwdbii's ring.
    auto fuller = places_load_lakes(places_dir + "/lakes.csv", PLACES_LAKES_GSHHG);
    if (!fuller.ok()) errors->push_back("lakes: " + fuller.error);
    for (size_t i = 0; i < lakes.items.size() && fuller.ok(); ++i)
        if (lakes.items[i].outline_is_circle && lakes.items[i].shares_outline_with.empty() &&
            i < fuller.items.size() && !fuller.items[i].outline_is_circle)
            lakes.items[i] = fuller.items[i];
    auto older = places_load_lakes(places_dir + "/lakes.csv", mwdb_dir + "/PLAKE.PNT");
    if (!older.ok()) errors->push_back("lakes: " + older.error);
    for (size_t i = 0; i < lakes.items.size() && older.ok(); ++i)
        if (lakes.items[i].outline_is_circle && lakes.items[i].shares_outline_with.empty() &&
            i < older.items.size() && !older.items[i].outline_is_circle)
            lakes.items[i] = older.items[i];
    for (const Lake& l : lakes.items) {
        // A lake the source has no ring of its own for is left out rather than drawn round.
        if (l.outline_is_circle || l.outline.size() < 4) {
            ++rep.lakes_without_outline;
            rep.lakes_left_out.push_back(l.name);
            continue;
        }
        std::vector<GeoPoint> ring;
        for (const GeoPt& g : l.outline) ring.push_back({g.lon, g.lat});
        const int lake = layer_add_ring(map, attrs, ring,
                                        solid_attr(l.name, KIND_LAKE, LAKE_COLOUR), -1, EDGE_LAKE);
        if (lake < 0) continue;
        ++rep.lakes;
        // An island leaves a hole in the lake's fill, so the country beneath shows there.
        for (const auto& island : l.islands) {
            std::vector<GeoPoint> hole;
            for (const GeoPt& g : island) hole.push_back({g.lon, g.lat});
            layer_add_ring_arcs(map, hole, lake, true, EDGE_LAKE);
            ++rep.lake_islands;
        }
    }
    auto rivers = places_load_rivers(places_dir + "/rivers.csv", mwdb_dir + "/RIVER.PNT");
    if (!rivers.ok()) errors->push_back("rivers: " + rivers.error);
    for (const River& r : rivers.items) {
        if (r.lines.empty()) {
            ++rep.rivers_without_line;
            continue;
        }
        // The river's record names it for Find and for its pieces; it is never drawn
        // (size 0): each piece is drawn while its own centre is in view.
        const int record = static_cast<int>(map->areas.size());
        MapArea rec;
        std::vector<IPoint> all;
        for (const auto& line : r.lines) {
            std::vector<GeoPoint> g;
            for (const GeoPt& p : line) g.push_back({p.lon, p.lat});
            auto pts = unwrap(g);
            all.insert(all.end(), pts.begin(), pts.end());
        }
        if (all.empty()) continue;
        frame_area(&rec, all);
        rec.drawn = false;
        map->areas.push_back(rec);
        AreaAttributes ra = solid_attr(r.name, KIND_RIVER, RIVER_COLOUR);
        ra.size = 0;
        attrs->push_back(ra);
        const uint8_t size = size_for_extent(std::max(r.length_km, r.mapped_km) / 2);
        ++rep.rivers;
        for (const auto& line : r.lines) {
            std::vector<GeoPoint> g;
            for (const GeoPt& p : line) g.push_back({p.lon, p.lat});
            for (auto& arc : cut_line(unwrap(g))) {
                const int piece = static_cast<int>(map->areas.size());
                MapArea m;
                m.parent = record;
                frame_area(&m, arc);
                map->areas.push_back(m);
                AreaAttributes pa = solid_attr("#" + r.name, KIND_RIVER, RIVER_COLOUR);
                pa.size = size;
                attrs->push_back(pa);
                add_arc(map, std::move(arc), piece, piece, EDGE_RIVER);
                ++rep.river_pieces;
            }
        }
    }
    return rep;
}
