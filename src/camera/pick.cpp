// Screen-to-globe picking: a bracketing secant search along the ray through the pixel for
// the first point at the globe's radius, in 16-bit arithmetic.
#include <algorithm>

#include "camera/camera.h"

namespace {

Vec3 along_ray(const Camera& c, Vec3 r, int16_t t) {
    return vec_add(c.eye, vec_scale(r, t));
}

// Unsigned 64-bit integer square root, rounded down.
uint64_t isqrt64(uint64_t n) {
    uint64_t root = 0;
    for (uint64_t bit = uint64_t{1} << 62; bit != 0; bit >>= 2) {
        if (n >= root + bit) {
            n -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return root;
}

int16_t sum3(int16_t a, int16_t b, int16_t d) {
    return wrap_i16(int32_t{a} + b + d);
}

// n / d rounded to nearest, d > 0.
int64_t rounded_div(int64_t n, int64_t d) {
    return (n >= 0 ? n + d / 2 : n - d / 2) / d;
}

// Latitude of the hit, as vec_latitude takes it (vec_longitude has recorded the horizontal
// length) except above 45 degrees: there it came from the horizontal length rounded down
// against the globe's radius, though the hit lies a kilometre or two off the sphere, and every
// latitude moved towards the pole by a kilometre or more (a city's symbol missed its click in
// Europe). Both lengths are now the hit's own, rounded to nearest.
Angle latitude_of(Vec3 m, int16_t radius) {
    const uint64_t h2 = static_cast<uint64_t>(int64_t{m.x} * m.x + int64_t{m.z} * m.z);
    const uint64_t n2 = h2 + static_cast<uint64_t>(int64_t{m.y} * m.y);
    if (vec_recorded_horizontal() < 16 || 2 * h2 >= n2) return vec_latitude(m.y, radius);
    const auto rounded_root = [](uint64_t n) {
        const uint64_t r = isqrt64(n);
        return static_cast<int64_t>(n - r * r > r ? r + 1 : r);
    };
    const int64_t len = rounded_root(n2), h = rounded_root(h2);
    const int32_t a =
        16384 - int32_t{fx_asin(wrap_i16(static_cast<int32_t>(rounded_div(h * 16384, len))))};
    return wrap_i16(m.y >= 0 ? a : -a);
}

// The hit between the search's two ends. Halves go to the even neighbour: rounded up, every
// odd sum moved the hit half a kilometre towards +y, and on average the picked point lay a
// quarter of a kilometre north of the place under the pointer.
int16_t midpoint(int16_t a, int16_t b) {
    const int32_t s = int32_t{a} + b;
    return wrap_i16((s + ((s >> 1) & 1)) >> 1); // halves to even
}

} // namespace

void pick_clear(Camera& c) {
    c.pick_lat = c.pick_lon = c.pick_valid = 0;
    c.pick_x = c.pick_y = -1;
    c.pick_range = 1000;
}

int16_t screen_to_globe(Camera& c, int16_t x, int16_t y) {
    c.pick_lat = c.pick_lon = c.pick_valid = 0;
    c.pick_x = c.pick_y = -1;
    // Offsets from the projection centre; sx is positive to the left, along the right row.
    const int16_t sx = wrap_i16(SCREEN_CENTRE_X - int32_t{x});
    const int16_t sy = wrap_i16(SCREEN_CENTRE_Y - int32_t{y});
    Vec3 r{sum3(fx_mul(c.forward.x, c.focal), fx_mul(c.up.x, sy), fx_mul(c.right.x, sx)),
           sum3(fx_mul(c.forward.y, c.focal), fx_mul(c.up.y, sy), fx_mul(c.right.y, sx)),
           sum3(fx_mul(c.forward.z, c.focal), fx_mul(c.up.z, sy), fx_mul(c.right.z, sx))};
    vec_normalize(r);

    const int32_t radius = c.radius;
    int32_t near = int32_t{camera_altitude(c)} - 16;
    int32_t far = c.tangent;
    Vec3 pn{}, pf{};
    int pulls = 0;
    for (int k = 0; k < 20;) {
        pn = along_ray(c, r, wrap_i16(near));
        pf = along_ray(c, r, wrap_i16(far));
        const int32_t dn = int32_t{fx_hypot3(pn.x, pn.y, pn.z)} + 2;
        const int32_t df = fx_hypot3(pf.x, pf.y, pf.z);
        // Even at the horizon distance the ray is still outside the globe: a miss.
        if (radius < df) return 1;
        // The near end inside the globe: the ray's direction is rounded from a few hundred
        // pixels and may come out 0.3 % long, so from high up the altitude less 16 km
        // already lies past the surface. Pull it back towards the eye and search on
        // (taken as a miss, every click near the screen centre failed from 10000 km).
        if (radius > dn) {
            if (near <= 0 || ++pulls > 8) return 1;
            near = std::max(int32_t{0}, near - 2 * (radius - dn) - 16);
            continue;
        }
        // A zero divisor means both ends already sit on the radius: converged.
        if (dn == df) break;
        // Where the chord between the two distances crosses the radius.
        const int32_t t =
            near + fx_muldiv(wrap_i16(far - near), wrap_i16(dn - radius), wrap_i16(dn - df));
        near = near + ((t - near) >> 1);
        far = far + ((t + 1 - far) >> 1);
        ++k;
        if (dn - df <= 3) break;
    }
    const Vec3 m{midpoint(pn.x, pf.x), midpoint(pn.y, pf.y), midpoint(pn.z, pf.z)};
    c.pick_range = wrap_i16((far + 1) >> 1);
    c.pick_lon = wrap_i16(int32_t{vec_longitude(m.x, m.z)} - c.earth_turn);
    c.pick_lat = latitude_of(m, c.radius);
    c.pick_valid = 1;
    c.pick_x = x;
    c.pick_y = y;
    return 0;
}
