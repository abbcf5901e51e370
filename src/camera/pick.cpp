// Screen-to-globe picking: a bracketing secant search along the ray through the pixel for
// the first point at the globe's radius, in 16-bit arithmetic.
#include "camera/camera.h"

namespace {

Vec3 along_ray(const Camera& c, Vec3 r, int16_t t) {
    return vec_add(c.eye, vec_scale(r, t));
}

int16_t sum3(int16_t a, int16_t b, int16_t d) {
    return wrap_i16(int32_t{a} + b + d);
}

int16_t midpoint(int16_t a, int16_t b) {
    return wrap_i16((int32_t{a} + b + 1) >> 1);
}

} // namespace

void pick_clear(Camera& c) {
    c.pick_lat = c.pick_lon = c.pick_valid = 0;
    c.pick_range = 1000;
}

int16_t screen_to_globe(Camera& c, int16_t x, int16_t y) {
    c.pick_lat = c.pick_lon = c.pick_valid = 0;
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
    for (int k = 0; k < 20;) {
        pn = along_ray(c, r, wrap_i16(near));
        pf = along_ray(c, r, wrap_i16(far));
        const int32_t dn = int32_t{fx_hypot3(pn.x, pn.y, pn.z)} + 2;
        const int32_t df = fx_hypot3(pf.x, pf.y, pf.z);
        // Even at the horizon distance the ray is still outside the globe: a miss.
        if (radius > dn || radius < df) return 1;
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
    c.pick_lat = vec_latitude(m.y, c.radius);
    c.pick_valid = 1;
    return 0;
}
