// Far points (far_reach.h). The bound, for a position P near the anchor A:
// - the true points on the sphere lie at most radius x angle apart, and the angle is at most
//   |dlat| + |dlon| (radius / 10430 km per binary angle unit, rounded up);
// - vec_from_geo misses each true point by at most vector_error_km;
// - a view matrix row n of length at most 65/64 of Q14 changes vec_dot(n, p) by at most
//   65/64 of the distance moved, plus 2 for the two roundings;
// so P's g (depth), v (up) and u (right) lie within K of A's. project_point then puts P
// beyond an edge by more than the margin when, for all values within K, g >= 150 (no depth
// clamp), the edge's linear test holds and the coordinate stays inside its +-16384 clamp
// (a clamp only ever pushes the point further out when f > g, and cannot happen otherwise).
#include "render/far_reach.h"

#include "render/render.h"

namespace {

constexpr int64_t ROW_LENGTH_LIMIT = 16640;             // 65/64 of 16384
constexpr int32_t ANGLE_UNITS_PER_RADIAN_FLOOR = 10430; // 65536 / 2 pi = 10430.38

int64_t length_sq(Vec3 v) {
    return int64_t{v.x} * v.x + int64_t{v.y} * v.y + int64_t{v.z} * v.z;
}

// Largest K for which a - b K >= 0 and K <= clamp; -1 when none.
int64_t edge_slack(int64_t a, int64_t b, int64_t clamp) {
    if (a < 0 || clamp < 0) return -1;
    const int64_t k = a / b;
    return k < clamp ? k : clamp;
}

} // namespace

FarFrame far_frame(const Camera& c) {
    FarFrame f;
    constexpr int64_t limit_sq = ROW_LENGTH_LIMIT * ROW_LENGTH_LIMIT;
    f.usable = c.focal > 0 && c.radius > 0 && c.radius <= 8000 &&
               length_sq(c.forward) <= limit_sq && length_sq(c.up) <= limit_sq &&
               length_sq(c.right) <= limit_sq;
    // The table sine is within 2 of 16384 sin; through vec_from_geo's three roundings that
    // is under 1.74 + 10.4 radius / 16384 km in all.
    f.vector_error_km = 3 + 11 * int32_t{c.radius} / 16384;
    return f;
}

int32_t far_reach(const Camera& c, const FarFrame& frame, Angle lat, Angle render_lon) {
    if (!frame.usable) return -1;
    const Vec3 p = vec_from_geo(lat, render_lon, c.radius);
    const int64_t g = int64_t{vec_dot(c.forward, p)} - c.t_forward;
    const int64_t v = int64_t{vec_dot(c.up, p)} - c.t_up;
    const int64_t u = int64_t{c.t_right} - vec_dot(c.right, p);
    const int64_t f = c.focal;
    const int64_t depth_slack = g - 150;
    if (depth_slack < 0) return -1;
    // Screen offsets from the projection centre that lie beyond each edge by the margin.
    const int64_t below = int64_t{ENGINE_BOTTOM} + ARC_NEAR_MARGIN + 1 - SCREEN_CENTRE_Y;
    const int64_t above = SCREEN_CENTRE_Y - (int64_t{ENGINE_TOP} - ARC_NEAR_MARGIN - 1);
    const int64_t right = int64_t{ENGINE_RIGHT} + ARC_NEAR_MARGIN + 1 - SCREEN_CENTRE_X;
    const int64_t left = SCREEN_CENTRE_X + ARC_NEAR_MARGIN + 1;
    // y = centre - f v / g and x = centre + f u / g, truncated.
    int64_t k = edge_slack(-(f * v + below * g), f + below, v + 16383);
    const int64_t top = edge_slack(f * v - above * g, f + above, 16383 - v);
    const int64_t east = edge_slack(f * u - right * g, f + right, 16383 - u);
    const int64_t west = edge_slack(-(f * u + left * g), f + left, u + 16383);
    if (top > k) k = top;
    if (east > k) k = east;
    if (west > k) k = west;
    if (depth_slack < k) k = depth_slack;
    const int64_t moved_km = (k - 2) * 64 / 65 - 1 - 2 * int64_t{frame.vector_error_km};
    if (k < 2 || moved_km < 0) return -1;
    const int64_t reach = moved_km * ANGLE_UNITS_PER_RADIAN_FLOOR / c.radius;
    return static_cast<int32_t>(reach > 65536 ? 65536 : reach);
}
