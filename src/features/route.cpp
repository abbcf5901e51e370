// The route: the shorter great-circle arc from the origin to the identified point, cut into
// 2-degree segments and fed to the scanline engine as one stroked chain, up to the horizon.
#include <utility>

#include "features/features.h"
#include "render/render.h"

namespace {

constexpr int32_t SEGMENT = 364; // 2 degrees
constexpr int32_t SEGMENT_HALF = 182;
constexpr int32_t ONE_SEGMENT_MAX = 1092; // 6 degrees: shorter routes are one segment
constexpr Angle MERIDIAN_INCLINATION = 16203;
constexpr uint8_t ROUTE_EDGE_KIND = 16;
constexpr uint16_t ROUTE_COLOUR = 15;

ChainBuilder g_route_chain;

} // namespace

int route_vertices(const Identification& id, RouteVertex* out) {
    if (!id.point_valid || !id.origin_set) return 0;
    const Vec3 p = vec_from_geo(id.origin_lat, id.origin_lon, Q14_ONE);
    const Vec3 q = vec_from_geo(id.point_lat, id.point_lon, Q14_ONE);
    Vec3 pole = vec_cross(p, q);
    if (!vec_normalize(pole)) return 0;

    // The circle as an orbit: ascending node and inclination from its pole.
    const Angle a = vec_longitude(pole.x, pole.z);
    const Angle b = vec_latitude_unit(pole.y);
    Angle node, inclination;
    if (b < 0) {
        node = wrap_i16(int32_t{a} - 16384);
        inclination = wrap_i16(int32_t{b} + 16384);
    } else {
        node = wrap_i16(int32_t{a} + 16384);
        inclination = wrap_i16(16384 - int32_t{b});
    }

    // Arc angles from the node: along the node's direction and the circle's point 90 degrees on.
    const Vec3 axis1 = vec_from_geo(0, node, Q14_ONE);
    const Vec3 axis2 = vec_from_geo(inclination, wrap_i16(int32_t{node} + 16384), Q14_ONE);
    const Angle u_p = angle_from_unit(vec_dot(p, axis2), vec_dot(p, axis1));
    const Angle u_q = angle_from_unit(vec_dot(q, axis2), vec_dot(q, axis1));
    const Angle difference = wrap_i16(int32_t{u_q} - u_p);

    RouteVertex first{id.origin_lat, id.origin_lon}, last{id.point_lat, id.point_lon};
    Angle start = u_p;
    int32_t span = difference;
    if (difference < 0) {
        std::swap(first, last);
        start = u_q;
        span = -span;
    }
    const int32_t n = span > ONE_SEGMENT_MAX ? (span + SEGMENT_HALF) / SEGMENT : 1;

    for (int32_t i = 0; i <= n; ++i) {
        const Angle f = wrap_i16(int32_t{start} + i * span / n);
        RouteVertex& v = out[i];
        if (inclination < MERIDIAN_INCLINATION) {
            v.lat = orbit_latitude(f, inclination);
            v.lon = wrap_i16(int32_t{orbit_longitude(f, inclination)} + node);
        } else if (f >= -16384 && f <= 16384) {
            v.lat = f;
            v.lon = node;
        } else {
            v.lat = wrap_i16(-int32_t{f} - 32768);
            v.lon = wrap_i16(int32_t{node} - 32768);
        }
    }
    out[0] = first;
    out[n] = last;
    return static_cast<int>(n + 1);
}

int route_screen_points(const Camera& c, const Identification& id, ScreenPoint* out) {
    RouteVertex vertices[ROUTE_VERTEX_MAX];
    const int count = route_vertices(id, vertices);
    int shown = 0;
    for (int i = 0; i < count; ++i) {
        const RouteVertex& v = vertices[i];
        if (!point_in_view(c, v.lon, v.lat)) {
            if (shown > 0) break; // only the first visible stretch
            continue;
        }
        const Vec3 at = vec_from_geo(v.lat, wrap_i16(int32_t{v.lon} + c.earth_turn), c.radius);
        if (project_point(c, at, out[shown])) ++shown;
    }
    return shown;
}

void route_draw() {
    if (g_identification.show_mode != 2) return;
    ScreenPoint points[ROUTE_VERTEX_MAX];
    const int count = route_screen_points(g_camera, g_identification, points);
    chain_begin(g_route_chain, ROUTE_EDGE_KIND, ROUTE_COLOUR, ROUTE_COLOUR);
    // Over the grid and the borders: a route along the equator or a meridian stays in sight.
    chain_stroke_on_top(g_route_chain);
    for (int i = 0; i < count; ++i) chain_add_point(g_route_chain, points[i].x, points[i].y);
}
