// Vector products, normalisation, rotations and the way back from a vector to longitude
// and latitude. Every product is fx_mul, rounded on its own; sums wrap in 16 bits.
#include "fixmath/fixmath.h"

namespace {

// Horizontal length left by vec_longitude for the two latitude functions.
int16_t g_recorded_horizontal = 0;

// 16-bit wrapping sum of products already rounded.
constexpr int16_t sum16(int32_t v) {
    return wrap_i16(v);
}

// Within 45deg of an axis the arcsine tables lose precision; switch functions there.
constexpr int16_t SIN_45_BELOW = 11583;

} // namespace

Vec3 vec_cross(Vec3 a, Vec3 b) {
    return Vec3{sum16(int32_t{fx_mul(a.y, b.z)} - fx_mul(a.z, b.y)),
                sum16(int32_t{fx_mul(a.z, b.x)} - fx_mul(a.x, b.z)),
                sum16(int32_t{fx_mul(a.x, b.y)} - fx_mul(a.y, b.x))};
}

int16_t vec_normalize(Vec3& v) {
    const int16_t len = fx_hypot3(v.x, v.y, v.z);
    if (len < 4) return 0;
    v = Vec3{fx_div(v.x, len), fx_div(v.y, len), fx_div(v.z, len)};
    return 1;
}

void vec_rotate_xz(Vec3& v, Angle alpha, Angle beta) {
    const Q14 ca = fx_cos(alpha), sa = fx_sin(alpha), cb = fx_cos(beta), sb = fx_sin(beta);
    const int16_t d = fx_mul(v.y, ca), e = fx_mul(v.z, sa), f = fx_mul(v.y, sa);
    const int16_t g = fx_mul(v.x, sb);
    const int16_t x = sum16(int32_t{fx_mul(v.x, cb)} + fx_mul(e, sb) - fx_mul(d, sb));
    const int16_t y = sum16(int32_t{g} + fx_mul(d, cb) - fx_mul(e, cb));
    const int16_t z = sum16(int32_t{f} + fx_mul(v.z, ca));
    v = Vec3{x, y, z};
}

void vec_rotate_geo(Vec3& v, Angle lat, Angle lon) {
    const Q14 sl = fx_sin(lon), cl = fx_cos(lon), sp = fx_sin(lat), cp = fx_cos(lat);
    const int16_t a = fx_mul(v.x, sl), b = fx_mul(v.y, sp), c = fx_mul(v.z, cp);
    const int16_t x = sum16(int32_t{fx_mul(v.x, cl)} - (int32_t{fx_mul(b, sl)} + fx_mul(c, sl)));
    const int16_t y = sum16(int32_t{fx_mul(v.y, cp)} - fx_mul(v.z, sp));
    const int16_t z = sum16(int32_t{a} + fx_mul(b, cl) + fx_mul(c, cl));
    v = Vec3{x, y, z};
}

Angle vec_longitude(int16_t x, int16_t z) {
    const int16_t h = fx_hypot2(x, z);
    g_recorded_horizontal = h;
    if (h < 16) return 0;
    const int16_t d = fx_div(x, h);
    if (d > -SIN_45_BELOW && d < SIN_45_BELOW) {
        // Within 45deg of the 0 or 180 meridian.
        const Angle a = fx_asin(d);
        return z <= 0 ? a : wrap_i16(32768 - int32_t{a});
    }
    const int32_t e = int32_t{fx_asin(fx_div(z, h))} + 16384;
    return wrap_i16(x >= 0 ? e : -e);
}

Angle vec_latitude_unit(int16_t y) {
    const int16_t h = g_recorded_horizontal;
    if (h < 16) return y > 0 ? Angle{16384} : Angle{-16384};
    if (h < SIN_45_BELOW) {
        const int32_t a = 16384 - int32_t{fx_asin(h)};
        return wrap_i16(y >= 0 ? a : -a);
    }
    return fx_asin(y);
}

Angle vec_latitude(int16_t y, int16_t r) {
    const int16_t h = g_recorded_horizontal;
    if (h < 16) return y > 0 ? Angle{16384} : Angle{-16384};
    if (fx_mul(r, SIN_45_BELOW) > h) {
        const int32_t a = 16384 - int32_t{fx_asin(fx_div(h, r))};
        return wrap_i16(y >= 0 ? a : -a);
    }
    return fx_asin(fx_div(y, r));
}

int16_t vec_recorded_horizontal() {
    return g_recorded_horizontal;
}

Angle angle_from_unit(Q14 y, Q14 x) {
    if (x < -SIN_45_BELOW) return wrap_i16(32768 - int32_t{fx_asin(y)});
    if (x >= SIN_45_BELOW) return fx_asin(y);
    if (y > 0) return wrap_i16(16384 - int32_t{fx_asin(x)});
    return wrap_i16(int32_t{fx_asin(x)} - 16384);
}
