// The point query: which feature lies under a picked point. Drawn point features are taken
// when near enough; otherwise the containing area is found from the arcs alone by casting a
// meridian ray and a parallel ray from the point and keeping, per fill class, the nearest
// crossing of each, labelled with the area on the point's side.
#include <cstdlib>

#include "mapdata/mapdata.h"

namespace {

constexpr int32_t FIRST_POINT_LON_WINDOW = 8192; // 45 degrees either way

int32_t abs32(int32_t v) {
    return v < 0 ? -v : v;
}
Angle diff(Angle a, Angle b) {
    return wrap_i16(int32_t{a} - b);
}

void offer(int16_t& slot_area, int16_t& slot_dist, int32_t d, int16_t area) {
    if (d < slot_dist) {
        slot_dist = static_cast<int16_t>(d);
        slot_area = area;
    }
}

struct ArcSides {
    int16_t index_b, index_a;
    int32_t threshold_b, threshold_a;
};

// Both rays against the segment (lon1, lat1) -> (lon2, lat2).
void segment_cross(QueryClass& c, const PointQuery& q, Q14 cos_lat, const ArcSides& s, Angle lon1,
                   Angle lat1, Angle lon2, Angle lat2) {
    // Meridian ray: the segment crosses the point's longitude.
    const int32_t a = diff(lon2, q.lon), b = diff(lon1, q.lon);
    int32_t sign = (a > 0 && b <= 0) ? 1 : (b > 0 && a <= 0) ? -1 : 0;
    if (sign != 0) {
        const int32_t num = int32_t{diff(q.lon, lon1)} * diff(lat2, lat1);
        const int32_t den = diff(lon2, lon1);
        if (den != 0) {
            const Angle lat_c = wrap_i16(int32_t{lat1} + wrap_i32(int64_t{num} / den));
            const int32_t d = sign * int32_t{diff(lat_c, q.lat)};
            if (d >= 0 && d >= s.threshold_b) offer(c.meridian_area, c.meridian_dist, d, s.index_b);
            if (d < 0 && -d >= s.threshold_a)
                offer(c.meridian_area, c.meridian_dist, -d, s.index_a);
        }
    }
    // Parallel ray: the segment crosses the point's latitude.
    sign = (lat2 > q.lat && q.lat >= lat1) ? -1 : (lat1 > q.lat && q.lat >= lat2) ? 1 : 0;
    if (sign != 0) {
        const int32_t num = int32_t{diff(q.lat, lat1)} * diff(lon2, lon1);
        const int32_t den = int32_t{lat2} - lat1; // non-zero: the latitudes straddle
        const Angle lon_c = wrap_i16(int32_t{lon1} + wrap_i32(int64_t{num} / den));
        const int32_t d = fx_mul(wrap_i16(sign * int32_t{diff(lon_c, q.lon)}), cos_lat);
        if (d >= 0 && d >= s.threshold_b) offer(c.parallel_area, c.parallel_dist, d, s.index_b);
        if (d < 0 && -d >= s.threshold_a) offer(c.parallel_area, c.parallel_dist, -d, s.index_a);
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
        if (k.parallel_area == k.meridian_area && k.parallel_area != -1) {
            q.result = k.parallel_area;
            break;
        }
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
    return q.result;
}
