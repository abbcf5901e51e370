// The point query: which feature lies under a picked point. Drawn point features are taken
// when near enough; otherwise the containing area is found from the arcs alone by casting a
// meridian ray and a parallel ray from the point and keeping, per fill class, the nearest
// crossing of each, labelled with the area on the point's side.
#include <cstdlib>
#include <cstring>

#include "mapdata/mapdata.h"

namespace {

constexpr int32_t FIRST_POINT_LON_WINDOW = 8192; // 45 degrees either way
constexpr int QUERY_COUNTRY_CLASS = 2;           // the countries' outlines and borders
constexpr int64_t FINE = 256;                    // crossing distances in 1/256 units

int32_t abs32(int32_t v) {
    return v < 0 ? -v : v;
}
Angle diff(Angle a, Angle b) {
    return wrap_i16(int32_t{a} - b);
}

struct ArcSides {
    int16_t index_b, index_a;
    int32_t threshold_b, threshold_a;
};

// A crossing at fine distance d (1/256 units, signed: the point on side B when d >= 0) is
// offered to a slot when it clears the side's threshold and is nearer than the slot's.
struct Slot {
    int16_t& area;
    int16_t& dist;
    int32_t& fine;
    int16_t& coasts_near;
    QueryClass& c;
};
void offer(Slot slot, int64_t d_fine, const ArcSides& s) {
    const int64_t away = d_fine < 0 ? -d_fine : d_fine;
    const int64_t units = (away + FINE / 2) / FINE; // whole units, to nearest
    if (units < (d_fine >= 0 ? s.threshold_b : s.threshold_a)) {
        // Passed over: a coast within the tolerance, the point on its no-area side.
        ++slot.coasts_near;
        if (away < slot.c.coast_fine) {
            slot.c.coast_fine = static_cast<int32_t>(away);
            slot.c.coast_land = d_fine >= 0 ? s.index_a : s.index_b;
        }
        return;
    }
    if (away >= slot.fine) return;
    slot.fine = static_cast<int32_t>(away);
    slot.dist = static_cast<int16_t>(units < QUERY_NONE ? units : QUERY_NONE - 1);
    slot.area = d_fine >= 0 ? s.index_b : s.index_a;
}

// Both rays against the segment (lon1, lat1) -> (lon2, lat2). The crossings are taken half a
// unit east (meridian ray) or north (parallel ray) of the point, where the tests put the
// rays, and in 1/256 units: at the point itself, a vertex on the ray that is a turning point
// gave two crossings at one distance, one naming each side, and the first one read won (a
// coast's thin wedge named the land behind it as the sea).
void segment_cross(QueryClass& c, const PointQuery& q, Q14 cos_lat, const ArcSides& s, Angle lon1,
                   Angle lat1, Angle lon2, Angle lat2) {
    // Meridian ray: the segment crosses the point's longitude.
    const int32_t a = diff(lon2, q.lon), b = diff(lon1, q.lon);
    int32_t sign = (a > 0 && b <= 0) ? 1 : (b > 0 && a <= 0) ? -1 : 0;
    if (sign != 0) {
        const int64_t num = (2 * int64_t{diff(q.lon, lon1)} + 1) * diff(lat2, lat1) * FINE;
        const int64_t den = 2 * int64_t{diff(lon2, lon1)};
        if (den != 0) {
            const int64_t lat_c = int64_t{lat1} * FINE + num / den;
            offer(
                Slot{c.meridian_area, c.meridian_dist, c.meridian_fine, c.meridian_coasts_near, c},
                sign * (lat_c - int64_t{q.lat} * FINE), s);
        }
    }
    // Parallel ray: the segment crosses the point's latitude.
    sign = (lat2 > q.lat && q.lat >= lat1) ? -1 : (lat1 > q.lat && q.lat >= lat2) ? 1 : 0;
    if (sign != 0) {
        const int64_t num = (2 * int64_t{diff(q.lat, lat1)} + 1) * diff(lon2, lon1) * FINE;
        const int64_t den = 2 * (int64_t{lat2} - lat1); // non-zero: the latitudes straddle
        // The crossing's longitude from the point, wrapped round the circle.
        int64_t east = int64_t{diff(lon1, q.lon)} * FINE + num / den;
        const int64_t turn = int64_t{65536} * FINE;
        east = ((east + turn / 2) % turn + turn) % turn - turn / 2;
        offer(Slot{c.parallel_area, c.parallel_dist, c.parallel_fine, c.parallel_coasts_near, c},
              (sign * east * cos_lat) / 16384, s);
    }
}

// The detail level of an arc as its sides were drawn in the last frame.
int32_t arc_level(const TableHeader& features, int16_t side_b, int16_t side_a) {
    const int32_t level_a =
        side_a >= 0 ? feature_level(table_element(features, static_cast<uint16_t>(side_a))) : 0;
    if (side_b >= 0) {
        const int32_t level_b =
            feature_level(table_element(features, static_cast<uint16_t>(side_b)));
        if (level_b != 0)
            return (side_a >= 0 && level_a != 0) ? (level_b + level_a + 1) / 2 : level_b;
    }
    return side_a >= 0 ? level_a : 0;
}

void arc_pass(const Region& region, const uint8_t* arc, PointQuery& q, int16_t mode, Q14 cos_lat) {
    const uint8_t kind = arc_kind(arc);
    const int cls = kind & 15;
    if (mode == QUERY_MODE_POLITICAL && cls != 2) return;
    const int16_t side_b = arc_side_b(arc), side_a = arc_side_a(arc);
    const int32_t level = arc_level(region.features, side_b, side_a);
    if (arc_min_level(arc) > level) return;

    ArcSides s{side_b, side_a, 0, 0};
    if (kind == ARC_KIND_LINE || kind == ARC_KIND_QUERY_ONLY) {
        if (mode != QUERY_MODE_AREAS_LINES && mode != QUERY_MODE_ANYTHING) return;
        // A line feature usually fills both sides; one named side stands for both.
        if (side_b == -1) s.index_b = side_a;
        if (side_a == -1) s.index_a = side_b;
    } else {
        s.threshold_b = side_b == -1 ? q.tolerance : 0;
        s.threshold_a = side_a == -1 ? q.tolerance : 0;
    }
    if (abs32(arc_lat(arc)) > QUERY_POLE_LIMIT ||
        abs32(diff(arc_lon(arc), q.lon)) > FIRST_POINT_LON_WINDOW)
        return;

    QueryClass& c = q.classes[cls];
    ArcWalk w = arc_walk_begin(region, arc);
    bool have_start = false;
    Angle lon1 = 0, lat1 = 0;
    do {
        if (w.level > level) continue; // still moves the running position
        if (have_start) segment_cross(c, q, cos_lat, s, lon1, lat1, w.lon, w.lat);
        lon1 = w.lon;
        lat1 = w.lat;
        have_start = true;
    } while (arc_walk_next(w));
}

// Two answers of the rays that stand for one area: the same record, or two pieces of one
// country cut apart for drawing (the same name under the same parent). A point beside a cut
// saw one piece along one ray and its neighbour along the other, and fell through to the sea.
bool same_area(const TableHeader& features, int16_t a, int16_t b) {
    if (a == b) return true;
    if (a < 0 || b < 0) return false;
    const uint8_t* fa = table_element(features, static_cast<uint16_t>(a));
    const uint8_t* fb = table_element(features, static_cast<uint16_t>(b));
    const int16_t parent = feature_parent(fa);
    if (parent < 0 || parent != feature_parent(fb) || feature_kind(fa) != feature_kind(fb))
        return false;
    const char* na = feature_name(features, static_cast<uint16_t>(a));
    return na[0] == '#' && std::strcmp(na, feature_name(features, static_cast<uint16_t>(b))) == 0;
}

// The country record an answer of the countries' class stands for: a piece's parent, else
// the record itself.
int16_t country_record(const TableHeader& features, int16_t i) {
    const int16_t parent = feature_parent(table_element(features, static_cast<uint16_t>(i)));
    return parent >= 0 ? parent : i;
}

// A state found by the rays of the states' class while the countries' class agrees on
// another country: the states' rings are drawn coarser than the coasts and borders, and from
// high up a point of Mexico beside the border fell inside Texas's ring.
bool state_outside_country(const TableHeader& features, const PointQuery& q, int cls, int16_t i) {
    if (cls <= QUERY_COUNTRY_CLASS) return false;
    const uint8_t* f = table_element(features, static_cast<uint16_t>(i));
    const uint8_t kind = feature_kind(f);
    if (kind < 79 || kind > 102 || feature_parent(f) < 0) return false;
    const QueryClass& countries = q.classes[QUERY_COUNTRY_CLASS];
    if (countries.parallel_area < 0 ||
        !same_area(features, countries.parallel_area, countries.meridian_area))
        return false;
    return feature_parent(f) != country_record(features, countries.parallel_area);
}

// The area of a class whose rays disagree only because one of them passed one coast within
// the tolerance: that ray names the land behind the coast, while the other runs out along the
// water to a far coast and names no area. A point off the coast within the tolerance is the
// land's, as when both rays see it so; taken only when no class agrees, before any water
// body (a coastal town from high up named nothing, and a point of Quebec beside the St
// Lawrence named the Atlantic). Two coasts passed over put the point in a narrow water.
int16_t area_beside_coast(const QueryClass& k) {
    if (k.parallel_area >= 0 && k.meridian_area == -1 && k.parallel_coasts_near == 1)
        return k.parallel_area;
    if (k.meridian_area >= 0 && k.parallel_area == -1 && k.meridian_coasts_near == 1)
        return k.meridian_area;
    return -1;
}

int32_t class_nearest(const QueryClass& c) {
    return c.parallel_dist < c.meridian_dist ? c.parallel_dist : c.meridian_dist;
}

} // namespace

PointQuery g_point_query;

int16_t pick_tolerance(int16_t pick_range, int16_t focal) {
    int32_t divisor = (int32_t{focal} + 16) >> 4;
    if (divisor < 1) divisor = 1;
    return wrap_i16(int32_t{pick_range} / divisor + 1);
}

int16_t point_query(const Region& region, Angle lat, Angle lon, int16_t ident_mode,
                    int16_t tolerance) {
    PointQuery& q = g_point_query;
    q = PointQuery{};
    q.tolerance = tolerance;
    q.lat = lat;
    q.lon = lon;
    const Q14 cos_lat = fx_cos(lat);
    const TableHeader& features = region.features;
    const int32_t t = tolerance;

    if (ident_mode == QUERY_MODE_ANYTHING) {
        for (int32_t i = features.count1; i < features.total; ++i) {
            const uint8_t* f = table_element(features, static_cast<uint16_t>(i));
            if (!feature_on_screen(f) || !(kind_flags(feature_kind(f)) & KIND_FLAG_POINT)) continue;
            const int32_t dx = abs32(fx_mul(diff(lon, feature_lon(f)), cos_lat));
            const int32_t dy = abs32(diff(lat, feature_lat(f)));
            const int32_t d = dx > dy ? dx : dy;
            if (d < q.best) {
                q.best = static_cast<int16_t>(d);
                q.result = static_cast<int16_t>(i);
            }
        }
    }
    if (4 * t < q.best) q.result = -1;
    if (q.best <= t) return q.result;

    if (lat <= -QUERY_POLE_LIMIT || lat >= QUERY_POLE_LIMIT) {
        q.pole_region = lat > 0 ? 1 : 2;
        return q.result;
    }

    for (int32_t i = 0; i < region.arcs.total; ++i)
        arc_pass(region, table_element(region.arcs, static_cast<uint16_t>(i)), q, ident_mode,
                 cos_lat);

    const QueryClass& lines = q.classes[0];
    if (class_nearest(lines) <= t) {
        q.result =
            lines.meridian_dist < lines.parallel_dist ? lines.meridian_area : lines.parallel_area;
        return q.result;
    }
    for (int c = QUERY_CLASS_COUNT - 1; c >= 0; --c) {
        const QueryClass& k = q.classes[c];
        // Lines seen only from afar name nothing, even when both rays agree on one.
        if (c == 0 && class_nearest(k) > 2 * t) {
            q.result = -1;
            break;
        }
        if (k.parallel_area != -1 && same_area(features, k.parallel_area, k.meridian_area) &&
            !state_outside_country(features, q, c, k.parallel_area)) {
            q.result = k.parallel_area;
            break;
        }
    }

    for (int c = QUERY_CLASS_COUNT - 1; c > 0 && q.result == -1; --c) {
        const int16_t a = area_beside_coast(q.classes[c]);
        if (a >= 0 && !state_outside_country(features, q, c, a)) q.result = a;
    }

    if (q.result == -1) {
        int32_t best_water = INT32_MAX;
        for (int32_t i = features.count1; i < features.total; ++i) {
            const uint8_t* f = table_element(features, static_cast<uint16_t>(i));
            if (!kind_is_water_point(feature_kind(f))) continue;
            const int32_t radius = feature_magnitude(f);
            const Angle d_lat = diff(lat, feature_lat(f));
            if (abs32(d_lat) > radius) continue;
            const int32_t d = fx_hypot2(fx_mul(diff(lon, feature_lon(f)), cos_lat), d_lat);
            if (d <= radius && d < best_water) {
                best_water = d;
                q.result = static_cast<int16_t>(i);
            }
        }
    }
    // Still nothing, not even a water body: every crossing the rays met was a coast within the
    // tolerance, the point just off it in water no circle names (a town on a bay seen from
    // high up). The land behind the nearest of those coasts is what lies under the pointer.
    for (int c = QUERY_CLASS_COUNT - 1; c > 0 && q.result == -1; --c) {
        const int16_t a = q.classes[c].coast_land;
        if (a >= 0 && !state_outside_country(features, q, c, a)) q.result = a;
    }
    return q.result;
}
