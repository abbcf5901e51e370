// Fixed-point math: binary angles, Q14 fractions, table trigonometry, exact integer square
// roots, and three-component vectors in the Earth-centred render frame.
//
// Every rounding here is part of the behaviour: pixels, visibility tests and picked
// coordinates depend on it, so nothing in this module uses floating point.
#pragma once

#include <cassert>
#include <cstdint>
#include <utility>

#include "core/core.h"

// ---- Formats -----------------------------------------------------------------------------
// Binary angle: full circle 65536, 0x4000 = 90 degrees, 0x8000 = +-180; arithmetic wraps.
using Angle = int16_t;
// Q14 fraction: 16384 = 1.0, range -2.0 .. +1.99994.
using Q14 = int16_t;

constexpr Angle ANGLE_DEGREE = 182; // one whole degree, as the step constant
constexpr Angle ANGLE_90 = 16384;
constexpr Q14 Q14_ONE = 16384;

// Narrowing of a value that must fit by construction; a miss is a programming error.
template <typename To, typename From> constexpr To checked_narrow(From v) {
    assert(std::in_range<To>(v));
    return static_cast<To>(v);
}

// ---- Tables (exact floors of their rules; see make_tables.py) -----------------------------
extern const int16_t FX_SINE_TABLE[1026];        // floor(16384 sin(i * 90deg / 1024)), <= 16383
extern const int16_t FX_ASIN_COARSE_TABLE[1019]; // binary angle of asin(i / 1024)
extern const int16_t FX_ASIN_FINE_TABLE[97];     // binary angle of asin((16288 + j) / 16384)
extern const uint8_t FX_SQRT_TABLE[256];         // floor(sqrt(n))

// ---- Scalar operations --------------------------------------------------------------------
// Q14 sine and cosine, -16383..16383 (the table never holds 16384: sin 90deg = 16383).
// The rule: the quarter-wave table, linearly interpolated between its 1/1024 steps.
constexpr Q14 fx_sin_interpolated(Angle a) {
    const bool negative = a < 0;
    // |-32768| is 32768; clearing bit 15 makes it 0, so sin(-180deg) = 0.
    int32_t x = (negative ? -int32_t{a} : int32_t{a}) & 0x7FFF;
    if (x > 16384) x = 32768 - x;
    const int32_t i = x >> 4, w = x & 15;
    const int32_t s0 = FX_SINE_TABLE[i];
    const int32_t r = s0 + ((w * (FX_SINE_TABLE[i + 1] - s0)) >> 4);
    return checked_narrow<Q14>(negative ? -r : r);
}
// fx_sin_interpolated of all 65536 angles, worked out when the program is compiled (beside
// the quarter-wave table), so it is ready before any static initialiser runs.
struct SineByAngle {
    int16_t value[65536]{};
    // A quarter of the angles worked out, the rest by sin(180deg - a) = sin(a) and
    // sin(-a) = -sin(a), so the compiler's evaluation stays well within clang's step limit.
    constexpr SineByAngle() {
        for (int32_t a = 0; a <= 16384; ++a) {
            const Q14 s = fx_sin_interpolated(static_cast<Angle>(a));
            value[a] = value[32768 - a] = s;
            value[(65536 - a) & 0xFFFF] = value[32768 + a] = static_cast<Q14>(-s);
        }
    }
};
extern const SineByAngle FX_SINE_BY_ANGLE;
// One lookup: the projection of every map point takes four of these.
inline Q14 fx_sin(Angle a) {
    return FX_SINE_BY_ANGLE.value[static_cast<uint16_t>(a)];
}
inline Q14 fx_cos(Angle a) {
    return fx_sin(wrap_i16(int32_t{a} + 16384));
}
// Binary angle of the arcsine of a Q14 value; arguments beyond +-1.0 give +-16384.
Angle fx_asin(Q14 x);

// Q14 product (a * b + 8192) >> 14, low 16 bits (round half up; wraps when out of range).
constexpr int16_t fx_mul(int16_t a, int16_t b) {
    return wrap_i16((int32_t{a} * int32_t{b} + 8192) >> 14);
}

// Truncating 32-by-16 division with a 16-bit quotient. The callers guarantee the quotient
// fits; one that does not keeps its low 16 bits, and a zero divisor gives the largest
// value of the dividend's sign (0 for 0), so bad input can never trap.
constexpr int16_t fx_quotient(int32_t n, int32_t d) {
    if (d == 0) return n > 0 ? int16_t{32767} : n < 0 ? int16_t{-32767} : int16_t{0};
    return wrap_i16(wrap_i32(int64_t{n} / d));
}
// (a * 16384) / b; the quotient fits when |a| < 2 |b|.
constexpr int16_t fx_div(int16_t a, int16_t b) {
    return fx_quotient(int32_t{a} * 16384, b);
}
// (a * b) / c with a 32-bit product.
constexpr int16_t fx_muldiv(int16_t a, int16_t b, int16_t c) {
    return fx_quotient(int32_t{a} * int32_t{b}, c);
}
// n / d for a 32-bit n.
constexpr int16_t fx_div_long(int32_t n, int16_t d) {
    return fx_quotient(n, d);
}
// (n << k) / d, the shift within 32 bits (upper bits lost), k 0..15.
constexpr int16_t fx_shift_div(int32_t n, int k, int16_t d) {
    return fx_quotient(static_cast<int32_t>(static_cast<uint32_t>(n) << (k & 31)), d);
}

// floor(sqrt(n)) for 0 <= n < 2^30 (0..32767). Negative n gives 0, n >= 2^30 gives 32767.
int16_t fx_isqrt(int32_t n);
// fx_isqrt of the sum of squares formed as a signed 32-bit value.
int16_t fx_hypot2(int16_t a, int16_t b);
int16_t fx_hypot3(int16_t a, int16_t b, int16_t c);

// Whole degrees and angles as the menus convert them.
inline int16_t angle_to_degrees(Angle a) {
    return fx_mul(90, a);
} // rounded
inline Angle angle_from_degrees(int16_t deg) {
    return fx_div(deg, 90);
} // |deg| <= 179
// deg * 16384 / 90 in 32 bits, low 16 bits: the full 0..359 range.
inline Angle angle_from_degrees_full(int16_t deg) {
    return wrap_i16(int32_t{deg} * 16384 / 90);
}

// ---- Vectors -----------------------------------------------------------------------------
// Render frame: +y the North Pole, +x latitude 0 longitude +90, -z latitude 0 longitude 0.
// Components are kilometres (globe radius 6371) or Q14 directions.
struct Vec3 {
    int16_t x, y, z;
    friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
};

constexpr Vec3 vec_set(int16_t x, int16_t y, int16_t z) {
    return Vec3{x, y, z};
}
constexpr Vec3 vec_add(Vec3 a, Vec3 b) {
    return Vec3{wrap_i16(int32_t{a.x} + b.x), wrap_i16(int32_t{a.y} + b.y),
                wrap_i16(int32_t{a.z} + b.z)};
}
constexpr Vec3 vec_scale(Vec3 v, Q14 s) {
    return Vec3{fx_mul(v.x, s), fx_mul(v.y, s), fx_mul(v.z, s)};
}

// Sum of the three products / 16384, rounded, with the two lowest bits of each product
// dropped first: high halves summed times 4, plus the rounded sum of the low halves >> 2.
// Computed as one sum of the products >> 2 (each is 16384 times its high half plus its low
// half >> 2); the sum stays below 2^30, so one rounding shift gives the same value.
constexpr int16_t vec_dot(Vec3 a, Vec3 b) {
    const int32_t q =
        ((int32_t{a.x} * b.x) >> 2) + ((int32_t{a.y} * b.y) >> 2) + ((int32_t{a.z} * b.z) >> 2);
    return wrap_i16((q + 2048) >> 12);
}

// Each product by fx_mul, rounded on its own before the difference.
Vec3 vec_cross(Vec3 a, Vec3 b);
// 0 and v unchanged when its length is below 4; else 1 and v is its Q14 unit vector.
int16_t vec_normalize(Vec3& v);
// The point (lat, lon) on the sphere of radius r.
// Inline: called once per map point.
inline Vec3 vec_from_geo(Angle lat, Angle lon, int16_t r) {
    const int16_t y = fx_mul(fx_sin(lat), r);
    const int16_t h = fx_mul(fx_cos(lat), r);
    return Vec3{fx_mul(fx_sin(lon), h), y, fx_mul(fx_cos(lon), wrap_i16(-int32_t{h}))};
}
// Rotation about the x axis by alpha, then about the z axis by beta.
void vec_rotate_xz(Vec3& v, Angle alpha, Angle beta);
// Carries the frame of the point (0, 0) to the frame of (lat, lon): (0, 0, 16384) becomes
// the direction down to the centre, (0, 16384, 0) local north, (-16384, 0, 0) local west.
void vec_rotate_geo(Vec3& v, Angle lat, Angle lon);

// Longitude of the direction (x, ., z); records the horizontal length for the latitude
// calls that follow (one module-level word: call it first, not re-entrant).
Angle vec_longitude(int16_t x, int16_t z);
// Latitude of a Q14 unit vector / of a vector of length r, after vec_longitude.
Angle vec_latitude_unit(int16_t y);
Angle vec_latitude(int16_t y, int16_t r);
// The horizontal length recorded by the last vec_longitude.
int16_t vec_recorded_horizontal();
// The angle whose sine is y and cosine is x (Q14, a pair of unit length).
Angle angle_from_unit(Q14 y, Q14 x);
