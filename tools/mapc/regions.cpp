#include "mapc/regions.h"

#include "mapc/layers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>

namespace {
constexpr double EARTH_KM = 6371.0;
constexpr double DEG = std::numbers::pi / 180;
// Points on the screen lie within about 37 degrees of the view axis, so never nearer than
// this share of their distance.
constexpr double DEPTH_SHARE = 0.8;
// The renderer tests a centre against the view window of its 5.625-degree latitude band.
constexpr double BAND_MARGIN_DEG = 3.0;
// Point records are 14 bytes: a part holds 4,681 of them, the origin slot included. Names of
// areas come on top of the points' names, so these stop short of the pool's 65,534 bytes.
constexpr int POINT_PART_MAX = 65535 / FEATURE_POINT_MIN_SIZE;
constexpr size_t AREA_PART_MAX = 65535 / FEATURE_AREA_MIN_SIZE;
// Room kept in the area part for the parents the points below bring in.
constexpr size_t AREA_ROOM_KEPT = 120;
constexpr size_t POINT_NAME_BYTES = 52000;
// The lights' own records stop short of the pool's limit, with room for the origin's name.
constexpr size_t LIGHT_POOL_BYTES = 65000;

// The kind of a city's record kept only for its light (no symbol): City, Capital or Nat Cap
// without a symbol; 0 for a place that has no light.
uint8_t light_only_kind(uint8_t kind) {
    if (kind >= 10 && kind <= 13) return 34;
    if (kind == 14) return 35;
    if (kind == 15) return 36;
    return 0;
}

// Clamps rather than wraps: 180 degrees would be 32,768, which as a 16-bit value would jump to the
// opposite sign.
int16_t bam(double deg) {
    return static_cast<int16_t>(std::clamp<long>(std::lround(deg * BAM_PER_DEG), -32768, 32767));
}
// A full circle is 65,536 units, so 16,384 is 90 degrees.
double deg_of(int32_t b) {
    return b * 360.0 / 65536.0;
}

// Law of cosines in the triangle of earth's centre, eye and ground point, with gamma the angle at
// the centre. At gamma 0 the result is the altitude itself. The max keeps rounding from putting a
// negative number under the root.
double eye_distance_km(double altitude, double gamma_deg) {
    double e = EARTH_KM + altitude;
    return std::sqrt(
        std::max(0.0, e * e + EARTH_KM * EARTH_KM - 2 * e * EARTH_KM * std::cos(gamma_deg * DEG)));
}

// Deltas of one arc with only the points of level <= cap; long steps are cut to fit a byte,
// the cut points taking the finer level of the step's two ends.
std::vector<ArcDelta> encode_arc(const MapArc& arc, int cap) {
    std::vector<ArcDelta> out;
    IPoint prev = arc.pts[0];
    int prev_level = 1;
    for (size_t k = 1; k < arc.pts.size(); ++k) {
        int lv = arc.level[k];
        // Skipping leaves prev alone, so the next delta spans the gap. The last point is kept
        // whatever its level, so that the deltas add up to the arc's end and arcs meeting there
        // still join.
        if (lv > cap && k + 1 < arc.pts.size()) continue;
        if (k + 1 == arc.pts.size()) lv = 1;
        const IPoint& p = arc.pts[k];
        int32_t dx = p.x - prev.x, dy = p.y - prev.y;
        // Rounds up: a difference of 300 gives 426 / 127 = 3 steps of 100. Two equal points still
        // give one delta of zero.
        int32_t steps = std::max<int32_t>(1, (std::max(std::abs(dx), std::abs(dy)) + 126) / 127);
        int32_t done_x = 0, done_y = 0;
        for (int32_t s = 1; s <= steps; ++s) {
            // Each target is worked out from the whole difference, so rounding never builds up:
            // 301 in 3 steps has targets 100, 200 and 301, hence deltas 100, 100 and 101.
            int32_t tx = static_cast<int32_t>(static_cast<int64_t>(dx) * s / steps);
            int32_t ty = static_cast<int32_t>(static_cast<int64_t>(dy) * s / steps);
            ArcDelta d;
            d.dlon = static_cast<int8_t>(tx - done_x);
            d.dlat = static_cast<int8_t>(ty - done_y);
            d.level = static_cast<int8_t>(s == steps ? lv : std::max(lv, prev_level));
            out.push_back(d);
            done_x = tx;
            done_y = ty;
        }
        prev = p;
        prev_level = lv;
    }
    return out;
}

// The name offset and the parent are passed in because both belong to the file being built, not to
// the planar map.
Feature feature_of(const MapArea& m, const AreaAttributes& a, uint16_t name, int16_t parent) {
    Feature f;
    f.name = name;
    f.parent = parent;
    // The narrowing cast wraps a longitude past 180 degrees round to the negative side.
    f.lon = static_cast<Angle>(static_cast<int16_t>(m.centre_x));
    f.lat = static_cast<Angle>(m.centre_y);
    f.zone = a.zone;
    f.kind = a.kind;
    f.size = a.size;
    // Capped so that a very wide area does not turn negative in 16 bits.
    f.half_width = static_cast<int16_t>(std::min(m.half_w, 32767));
    f.half_height = static_cast<int16_t>(std::min(m.half_h, 32767));
    f.season_start = a.season_start;
    f.season_end = a.season_end;
    f.season_colour = a.season_colour;
    f.colour = a.colour;
    f.political = a.political;
    return f;
}

} // namespace

int level_for_depth(double depth_km) {
    // s = focal x 256 / depth x detail factor 4, halved until it is 8 or less.
    int32_t d = static_cast<int32_t>(std::max(1.0, depth_km));
    int32_t s = d <= 200 ? 504 * 4 : 504 * 256 / d * 4;
    int level = 1;
    // Each halving is one level finer. A depth of 4,080 km gives 129,024 / 4,080 = 31, times 4 =
    // 124, then 62, 31, 15, 7: level 5. Very near depths stop at level 9.
    while (s > 8 && level < 9) {
        s /= 2;
        ++level;
    }
    return level;
}

// The line of sight touches the globe at a right angle, so the cosine is radius over eye distance:
// 1,300 km up gives about 34 degrees, and the ground gives 0.
double horizon_deg(double altitude_km) {
    return std::acos(EARTH_KM / (EARTH_KM + std::max(0.0, altitude_km))) / DEG;
}

double box_distance_deg(const RegionPlan& plan, double lon, double lat) {
    // The globe has no box, so everything is at distance 0 and passes the reach tests.
    if (plan.globe) return 0;
    double clat = std::clamp(lat, plan.south, plan.north);
    // Nearest longitude of the box, going either way round.
    double l = lon;
    while (l < plan.west) l += 360;
    while (l >= plan.west + 360) l -= 360;
    // For a box from 135 to 180, a point at -170 becomes 190. It is 10 degrees past the east edge
    // and 305 short of the west edge coming round, so the east edge is used.
    double clon =
        l <= plan.east ? l : (l - plan.east < plan.west + 360 - l ? plan.east : plan.west);
    if (l <= plan.east && lat >= plan.south && lat <= plan.north) return 0;
    return geo_distance_deg(l, lat, clon, clat);
}

std::string region_build(const PlanarMap& map, const std::vector<AreaAttributes>& attrs,
                         const RegionPlan& plan, RegionContents* out, RegionStats* stats,
                         const std::vector<MapPoint>& points) {
    *out = RegionContents{};
    *stats = RegionStats{};
    const double alt_low = std::max<double>(plan.bounds.alt_low, 250);
    const double reach = horizon_deg(plan.bounds.alt_high) + BAND_MARGIN_DEG;
    const size_t na = map.areas.size();
    std::vector<int> index(na, -1);
    std::vector<bool> take(na, false);
    // City lights fill what room the area part has left, the largest first.
    std::vector<size_t> lights;
    for (size_t i = 0; i < na; ++i) {
        const MapArea& m = map.areas[i];
        if (!m.drawn) continue;
        // The globe file draws a region of overlapping lights as one area, the tiles each
        // city's share of it.
        if (plan.globe ? attrs[i].light_whole >= 0 : attrs[i].globe_only) continue;
        double g = box_distance_deg(plan, deg_of(m.centre_x), deg_of(m.centre_y));
        if (g > reach) continue;
        double depth = DEPTH_SHARE * eye_distance_km(alt_low, g);
        double size2 = static_cast<double>(attrs[i].size) * attrs[i].size;
        if (size2 <= depth) continue; // too small to be drawn from any eye served here
        if (attrs[i].kind == KIND_METRO) {
            lights.push_back(i);
            continue;
        }
        take[i] = true;
        if (m.parent >= 0) take[static_cast<size_t>(m.parent)] = true;
    }
    std::stable_sort(lights.begin(), lights.end(),
                     [&](size_t a, size_t b) { return attrs[a].size > attrs[b].size; });
    size_t taken = static_cast<size_t>(std::count(take.begin(), take.end(), true));
    for (size_t i : lights) {
        if (taken + AREA_ROOM_KEPT >= AREA_PART_MAX) {
            stats->lights_left_out = static_cast<int>(lights.size() - (&i - lights.data()));
            break;
        }
        take[i] = true;
        const int parent = map.areas[i].parent;
        taken += 1 + (parent >= 0 && !take[static_cast<size_t>(parent)]);
        if (parent >= 0) take[static_cast<size_t>(parent)] = true;
    }
    // Areas taken only as a point's parent bring no outline: nothing here could draw them.
    std::vector<bool> outlined = take;
    std::vector<const MapPoint*> shown;
    size_t name_bytes = 0;
    for (const MapPoint& p : points) {
        double g = box_distance_deg(plan, p.lon * 360.0 / 65536.0, p.lat * 360.0 / 65536.0);
        if (p.is_water()) {
            if (g > reach + p.value * 360.0 / 65536.0) continue;
        } else {
            if (g > reach) continue;
            double depth = DEPTH_SHARE * eye_distance_km(alt_low, g);
            if (2.0 * p.size * p.size <= depth) continue;
        }
        if (static_cast<int>(shown.size()) + 1 >= POINT_PART_MAX || name_bytes > POINT_NAME_BYTES) {
            stats->points_full = true;
            break;
        }
        shown.push_back(&p);
        name_bytes += p.name.size() + 1;
        for (int a = p.parent, step = 0; a >= 0 && step < 5; ++step) {
            take[static_cast<size_t>(a)] = true;
            a = map.areas[static_cast<size_t>(a)].parent;
        }
    }
    // Every city with a light area that no eye of this file would see as a symbol still
    // shows its light at night: it comes as a record of its own kind without a symbol (34 to
    // 36), while the point part and the name pool have room. It takes no further areas: its
    // parent is the nearest one the file already holds.
    std::vector<const MapPoint*> lit_only;
    {
        std::set<std::string> pooled;
        size_t pool_bytes = 0;
        const auto pool = [&](const std::string& n) {
            if (pooled.insert(n).second) pool_bytes += n.size() + 1;
        };
        for (size_t i = 0; i < na; ++i)
            if (take[i]) pool(attrs[i].name);
        for (const MapPoint* p : shown) pool(p->name);
        std::set<const MapPoint*> in_file(shown.begin(), shown.end());
        for (const MapPoint& p : points) {
            if (light_only_kind(p.kind) == 0 || p.population < METRO_POPULATION) continue;
            if (in_file.count(&p)) continue;
            if (box_distance_deg(plan, p.lon * 360.0 / 65536.0, p.lat * 360.0 / 65536.0) > reach)
                continue;
            if (static_cast<int>(shown.size() + lit_only.size()) + 1 >= POINT_PART_MAX ||
                pool_bytes + p.name.size() + 1 > LIGHT_POOL_BYTES) {
                ++stats->light_points_left_out;
                continue;
            }
            pool(p.name);
            lit_only.push_back(&p);
        }
    }
    NamePoolBuilder names;
    for (size_t i = 0; i < na; ++i) {
        if (!take[i]) continue;
        index[i] = static_cast<int>(out->areas.size());
        out->areas.push_back(Feature{});
    }
    for (size_t i = 0; i < na; ++i) {
        if (!take[i]) continue;
        const MapArea& m = map.areas[i];
        int16_t parent =
            m.parent >= 0 ? static_cast<int16_t>(index[static_cast<size_t>(m.parent)]) : -1;
        uint32_t name = names.add(attrs[i].name);
        if (name > 65535) return "name pool over 65,535 bytes";
        out->areas[static_cast<size_t>(index[i])] =
            feature_of(m, attrs[i], static_cast<uint16_t>(name), parent);
    }
    // The reserved origin slot opens the point part.
    Feature origin;
    origin.name = static_cast<uint16_t>(names.add(""));
    origin.kind = 31;
    out->points.push_back(origin);
    for (const MapPoint* p : shown) {
        Feature f;
        uint32_t name = names.add(p->name);
        if (name > 65535) return "name pool over 65,535 bytes";
        f.name = static_cast<uint16_t>(name);
        f.parent =
            p->parent >= 0 ? static_cast<int16_t>(index[static_cast<size_t>(p->parent)]) : -1;
        f.lon = static_cast<Angle>(p->lon);
        f.lat = static_cast<Angle>(p->lat);
        f.kind = p->kind;
        f.size = p->size;
        f.half_width = static_cast<int16_t>(p->value);
        out->points.push_back(f);
    }
    for (const MapPoint* p : lit_only) {
        Feature f;
        uint32_t name = names.add(p->name);
        if (name > 65535) return "name pool over 65,535 bytes";
        f.name = static_cast<uint16_t>(name);
        int a = p->parent;
        while (a >= 0 && index[static_cast<size_t>(a)] < 0)
            a = map.areas[static_cast<size_t>(a)].parent;
        f.parent = a >= 0 ? static_cast<int16_t>(index[static_cast<size_t>(a)]) : -1;
        f.lon = static_cast<Angle>(p->lon);
        f.lat = static_cast<Angle>(p->lat);
        f.kind = light_only_kind(p->kind);
        f.size = p->size;
        f.half_width = static_cast<int16_t>(p->value);
        out->points.push_back(f);
    }
    stats->points = static_cast<int>(shown.size());
    stats->light_points = static_cast<int>(lit_only.size());

    int group = 0, in_group = 0;
    for (const MapArc& arc : map.arcs) {
        bool drawn_side = (arc.left >= 0 && outlined[static_cast<size_t>(arc.left)]) ||
                          (arc.right >= 0 && outlined[static_cast<size_t>(arc.right)]);
        if (!drawn_side) continue;
        // An area here only as a point's parent has no outline of its own: naming it on a
        // neighbour's arc would leave its ring open, so that side reads as outside.
        auto side = [&](int a) {
            return a >= 0 && outlined[static_cast<size_t>(a)] ? index[static_cast<size_t>(a)] : -1;
        };
        int l = side(arc.left);
        int r = side(arc.right);
        int cap = 9;
        if (plan.globe) {
            cap = level_for_depth(DEPTH_SHARE * alt_low);
        } else {
            double g = 180;
            for (const IPoint& p : arc.pts)
                g = std::min(g, box_distance_deg(plan, deg_of(p.x), deg_of(p.y)));
            cap = level_for_depth(DEPTH_SHARE * eye_distance_km(alt_low, g));
        }
        if (arc.min_level > cap) continue;
        ArcDraft a;
        a.side_a = static_cast<int16_t>(l);
        a.side_b = static_cast<int16_t>(r);
        a.lon = static_cast<Angle>(static_cast<int16_t>(arc.pts[0].x));
        a.lat = static_cast<Angle>(arc.pts[0].y);
        a.min_level = arc.min_level;
        a.kind = arc.kind;
        a.deltas = encode_arc(arc, cap);
        int n = static_cast<int>(a.deltas.size());
        if (n > POINT_GROUP_MAX_DELTAS) return "an arc with more deltas than a point group holds";
        if (in_group + n > POINT_GROUP_MAX_DELTAS) {
            ++group;
            in_group = 0;
            if (group >= POINT_GROUP_COUNT) return "more deltas than six point groups hold";
        }
        in_group += n;
        stats->deltas += n;
        stats->largest_group = std::max(stats->largest_group, in_group);
        out->groups[group].push_back(std::move(a));
        ++stats->arcs;
    }
    out->names = names.bytes();
    out->bounds = plan.bounds;
    stats->areas = static_cast<int>(out->areas.size());
    int arc_bytes = stats->arcs * ARC_MIN_SIZE;
    stats->largest_part =
        std::max({static_cast<int>(out->names.size()), stats->areas * FEATURE_AREA_MIN_SIZE,
                  std::min(arc_bytes, 65535 / ARC_MIN_SIZE * ARC_MIN_SIZE),
                  arc_bytes - 65535 / ARC_MIN_SIZE * ARC_MIN_SIZE});
    if (stats->areas * FEATURE_AREA_MIN_SIZE > 65535) return "area part over 65,535 bytes";
    if (out->names.size() > 65534) return "name pool over 65,534 bytes";
    if (arc_bytes > 2 * (65535 / ARC_MIN_SIZE * ARC_MIN_SIZE)) return "arc table over two parts";
    return "";
}

WorldContents world_build(const PlanarMap& map, const std::vector<AreaAttributes>& attrs,
                          const std::vector<MapPoint>& points, int* points_taken) {
    WorldContents w;
    NamePoolBuilder names;
    std::vector<int> index(map.areas.size(), -1);
    auto searched = [&](size_t i) {
        // Pieces are never searched for; countries, states, lakes and rivers (by their
        // records: the pieces' names are hidden) are.
        const uint8_t k = attrs[i].kind;
        if (map.areas[i].cell >= 0) return false;
        if (k == KIND_WHOLE_COUNTRY || (k >= 2 && k <= 6) || (k >= 79 && k <= 102)) return true;
        return k == 140 || (k == 53 && map.areas[i].parent < 0);
    };
    // The index is read before the new record is added, so it is that record's position. As in
    // region_build, numbering comes first so that parents can be looked up in any order.
    for (size_t i = 0; i < map.areas.size(); ++i)
        if (searched(i)) index[i] = static_cast<int>(w.areas.size()), w.areas.emplace_back();
    for (size_t i = 0; i < map.areas.size(); ++i) {
        if (index[i] < 0) continue;
        const MapArea& m = map.areas[i];
        int16_t parent =
            m.parent >= 0 ? static_cast<int16_t>(index[static_cast<size_t>(m.parent)]) : -1;
        uint32_t name = names.add(attrs[i].name);
        w.areas[static_cast<size_t>(index[i])] =
            feature_of(m, attrs[i], static_cast<uint16_t>(name), parent);
    }
    int taken = 0;
    for (const MapPoint& p : points) {
        if (static_cast<int>(w.points.size()) >= POINT_PART_MAX) break;
        // Tested before the name is added, so the point's offset fits 16 bits. With 65,530 bytes
        // in the pool, a name of 3 bytes still goes in and one of 4 ends the loop.
        if (names.bytes().size() + p.name.size() + 1 > 65534) break;
        Feature f;
        f.name = static_cast<uint16_t>(names.add(p.name));
        // Climbs from a piece to the nearest ancestor that has a record here; with none, the point
        // has no parent.
        int a = p.parent;
        // A point under an area the world file leaves out (a piece) names the area's record.
        while (a >= 0 && index[static_cast<size_t>(a)] < 0)
            a = map.areas[static_cast<size_t>(a)].parent;
        f.parent = a >= 0 ? static_cast<int16_t>(index[static_cast<size_t>(a)]) : -1;
        f.lon = static_cast<Angle>(p.lon);
        f.lat = static_cast<Angle>(p.lat);
        f.kind = p.kind;
        f.size = p.size;
        f.half_width = static_cast<int16_t>(p.value);
        w.points.push_back(f);
        ++taken;
    }
    // The loop stops rather than skips, so this is also the length of the leading run of points
    // that went in.
    if (points_taken) *points_taken = taken;
    w.names = names.bytes();
    return w;
}

namespace {

// Altitudes are in km and tiles in degrees. The ranges must meet without a gap (1,300 here, 5,100
// at the globe file), or some eye heights would have no file.
struct Tier {
    const char* prefix;
    int16_t alt_low, alt_high;
    double tile_lat, tile_lon;
};
// Eyes above 5,100 km see the globe file; lower ones a tile of their tier.
constexpr Tier TIERS[] = {{"m", 1300, 5100, 45, 90}, {"f", 1, 1300, 45, 45}};

// Tries the tile whole and, if it fails, builds its four quarters in its place. Tiles that fit are
// appended to *out, so a single call may add many or none.
void place_tile(const PlanarMap& map, const std::vector<AreaAttributes>& attrs,
                const std::vector<MapPoint>& points, const Tier& t, double west, double south,
                double wlon, double hlat, int depth, std::vector<BuiltRegion>* out,
                std::vector<std::string>* errors) {
    BuiltRegion r;
    r.plan.west = west;
    r.plan.east = west + wlon;
    r.plan.south = south;
    r.plan.north = south + hlat;
    r.plan.bounds.alt_low = t.alt_low;
    r.plan.bounds.alt_high = t.alt_high;
    r.plan.bounds.south = bam(south);
    r.plan.bounds.north = bam(south + hlat);
    r.plan.bounds.west = bam(west);
    r.plan.bounds.east = west + wlon >= 180 ? int16_t{32767} : bam(west + wlon);
    char name[16];
    // Numbered by the tiles already placed in this tier, so the first is 000. A tile that is split
    // uses up no number.
    std::snprintf(name, sizeof name, "%s%03zu", t.prefix, out->size());
    r.plan.name = name;
    std::string why = region_build(map, attrs, r.plan, &r.contents, &r.stats, points);
    if (why.empty()) {
        out->push_back(std::move(r));
        return;
    }
    // Four halvings take a 45-degree side down to 2.8125 degrees. A tile still too full then is
    // reported and left out, while its neighbours go on.
    if (depth >= 4) {
        errors->push_back(std::string("tile ") + name + " does not fit: " + why);
        return;
    }
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            place_tile(map, attrs, points, t, west + i * wlon / 2, south + j * hlat / 2, wlon / 2,
                       hlat / 2, depth + 1, out, errors);
}

} // namespace

std::vector<BuiltRegion> regions_plan(const PlanarMap& map,
                                      const std::vector<AreaAttributes>& attrs,
                                      const std::vector<MapPoint>& points,
                                      std::vector<std::string>* errors) {
    std::vector<BuiltRegion> out;
    BuiltRegion g;
    g.plan.name = "world";
    g.plan.globe = true;
    g.plan.bounds.alt_low = 5100;
    g.plan.bounds.alt_high = 32767;
    // The globe cannot be split, so a failure is only reported and the tiles are still built.
    std::string why = region_build(map, attrs, g.plan, &g.contents, &g.stats, points);
    if (!why.empty())
        errors->push_back("globe file does not fit: " + why);
    else
        out.push_back(std::move(g));
    for (const Tier& t : TIERS) {
        // A fresh list for each tier restarts the numbering at 000.
        std::vector<BuiltRegion> tiles;
        // Before any splitting this gives 4 x 4 = 16 tiles for the upper tier and 4 x 8 = 32 for
        // the lower.
        for (double s = -90; s < 90; s += t.tile_lat)
            for (double w = -180; w < 180; w += t.tile_lon)
                place_tile(map, attrs, points, t, w, s, t.tile_lon, t.tile_lat, 0, &tiles, errors);
        for (auto& r : tiles) {
            char name[16];
            std::snprintf(name, sizeof name, "%s%03zu", t.prefix, &r - tiles.data());
            r.plan.name = name;
            out.push_back(std::move(r));
        }
    }
    return out;
}
