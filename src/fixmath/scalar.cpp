// Table trigonometry and the exact integer square root.
#include "fixmath/fixmath.h"

SineByAngle::SineByAngle() {
    for (int32_t a = -32768; a < 32768; ++a)
        value[static_cast<uint16_t>(a)] = fx_sin_interpolated(static_cast<Angle>(a));
}
// First of the dynamic initialisers, so a table of another file may use fx_sin.
const SineByAngle FX_SINE_BY_ANGLE __attribute__((init_priority(101)));

Angle fx_asin(Q14 x) {
    const bool negative = x < 0;
    const int32_t v = negative ? -int32_t{x} : int32_t{x};
    int32_t r;
    if (v < 16288) {
        const int32_t i = v >> 4, w = v & 15;
        const int32_t a0 = FX_ASIN_COARSE_TABLE[i];
        r = a0 + ((w * (FX_ASIN_COARSE_TABLE[i + 1] - a0)) >> 4);
    } else if (v <= 16384) {
        // The steep end near +-90deg, where 1/1024 steps would be too coarse.
        r = FX_ASIN_FINE_TABLE[v - 16288];
    } else {
        r = 16384; // just outside +-1.0, produced by rounding elsewhere
    }
    return checked_narrow<Angle>(negative ? -r : r);
}

int16_t fx_isqrt(int32_t n) {
    if (n <= 0) return 0;
    if (n <= 255) return FX_SQRT_TABLE[n];
    if (n >= (int32_t{1} << 30)) return 32767;
    // Restoring bit-by-bit method: root = 2^k for the largest 4^k <= n, then one bit at a time.
    int k = 0;
    for (int32_t m = n >> 2; m != 0; m >>= 2) ++k;
    int32_t root = int32_t{1} << k;
    int32_t remainder = n - (int32_t{1} << (2 * k));
    int32_t twice = 2 * root;
    for (int32_t bit = root >> 1; bit != 0; bit >>= 1) {
        const int32_t trial = twice + bit;
        if (remainder >= trial * bit) {
            remainder -= trial * bit;
            twice = trial + bit;
            root += bit;
        }
    }
    return checked_narrow<int16_t>(root);
}

int16_t fx_hypot2(int16_t a, int16_t b) {
    return fx_isqrt(wrap_i32(int64_t{a} * a + int64_t{b} * b));
}

int16_t fx_hypot3(int16_t a, int16_t b, int16_t c) {
    return fx_isqrt(wrap_i32(int64_t{a} * a + int64_t{b} * b + int64_t{c} * c));
}
