// Table trigonometry and the exact integer square root.
#include <bit>

#include "fixmath/fixmath.h"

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
    // Start above the root: with m = n >> s (s even, m 64..255), sqrt(n) < sqrt(m + 1) 2^(s/2)
    // <= (floor(sqrt(m)) + 1) 2^(s/2). From above, integer Newton steps fall to floor(sqrt(n))
    // and the first step that does not fall marks it; three or four steps from 8 bits.
    const int s = (static_cast<int>(std::bit_width(static_cast<uint32_t>(n))) - 7) & ~1;
    int32_t x = (int32_t{FX_SQRT_TABLE[n >> s]} + 1) << (s / 2);
    while (true) {
        const int32_t y = (x + n / x) >> 1;
        if (y >= x) return checked_narrow<int16_t>(x);
        x = y;
    }
}

int16_t fx_hypot2(int16_t a, int16_t b) {
    return fx_isqrt(wrap_i32(int64_t{a} * a + int64_t{b} * b));
}

int16_t fx_hypot3(int16_t a, int16_t b, int16_t c) {
    return fx_isqrt(wrap_i32(int64_t{a} * a + int64_t{b} * b + int64_t{c} * c));
}
