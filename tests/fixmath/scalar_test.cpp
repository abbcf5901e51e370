// Scalar operations: the stated values, whole-domain sweeps and the defined answers for
// arguments outside the contracts.
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

#include "fixmath/fixmath.h"

namespace {

struct Case1 {
    int16_t in, out;
};

TEST(FixScalar, StatedSinCosAsinValues) {
    // Amplitudes are scaled by 16384, yet the peak is 16383. For 8192, an eighth of a turn, 16384
    // * 0.70711 = 11585.2 gives 11585.
    const Case1 sin_cases[] = {{0, 0},     {16384, 16383}, {-16384, -16383},
                               {32767, 1}, {-32768, 0},    {8192, 11585}};
    for (const auto& c : sin_cases) EXPECT_EQ(fx_sin(c.in), c.out) << "sin " << c.in;
    const Case1 cos_cases[] = {{0, 16383}, {16384, 0}, {-16384, 0}, {-32768, -16383}};
    for (const auto& c : cos_cases) EXPECT_EQ(fx_cos(c.in), c.out) << "cos " << c.in;
    // Inside the domain the answer stops at 16383; an argument beyond 16384 in size gives the full
    // quarter turn, 16384. An input of 8192 is one half, whose arcsine of 30 degrees is 5461.3
    // units.
    const Case1 asin_cases[] = {{0, 0},         {16288, 15254},   {16384, 16383},   {16385, 16384},
                                {20000, 16384}, {-16384, -16383}, {-32768, -16384}, {8192, 5461}};
    for (const auto& c : asin_cases) EXPECT_EQ(fx_asin(c.in), c.out) << "asin " << c.in;
}

TEST(FixScalar, SineSweepOverEveryAngle) {
    const double pi = 3.14159265358979323846;
    // The counter is wider than the angle because a 16-bit one could never exceed 32767 and the
    // loop would not end.
    for (int32_t a = -32768; a <= 32767; ++a) {
        const int16_t s = fx_sin(static_cast<int16_t>(a));
        ASSERT_LE(std::abs(s), 16383);
        // Table floor plus interpolation: never above the true value, at most 2 below.
        const double truth = 16384.0 * std::sin(a * pi / 32768.0);
        // The bound is two-sided because negative angles mirror positive ones: an answer slightly
        // below the true value becomes one slightly above it.
        ASSERT_NEAR(s, truth, 2.0) << "angle " << a;
        // -32768 has no negation in 16 bits.
        if (a != -32768) {
            ASSERT_EQ(fx_sin(static_cast<int16_t>(-a)), -s) << "odd at " << a;
        }
        const int16_t c = fx_cos(static_cast<int16_t>(a));
        // Cosine is sine a quarter turn ahead, and the sum must wrap round the circle: 32767 +
        // 16384 = 49151 becomes -16385.
        ASSERT_EQ(c, fx_sin(static_cast<int16_t>(static_cast<uint16_t>(a + 16384))));
    }
}

TEST(FixScalar, SineLookupIsTheInterpolationAtEveryAngle) {
    // Exact agreement means the error bounds of the sweep above hold for both functions.
    for (int32_t a = -32768; a <= 32767; ++a)
        ASSERT_EQ(fx_sin(static_cast<int16_t>(a)), fx_sin_interpolated(static_cast<int16_t>(a)))
            << "angle " << a;
}

TEST(FixScalar, ArcsineSweepInvertsSine) {
    const double pi = 3.14159265358979323846;
    // The lowest possible answer, so the first comparison holds.
    Angle previous = -16384;
    for (int32_t x = -32768; x <= 32767; ++x) {
        const Angle a = fx_asin(static_cast<int16_t>(x));
        ASSERT_GE(a, previous) << "monotone at " << x; // never decreases
        previous = a;
        if (x >= -16384 && x <= 16384) {
            const double truth = std::asin(x / 16384.0) * 32768.0 / pi;
            // Interpolation error grows near +-1 where the curve is steep; the fine table
            // takes over there.
            ASSERT_NEAR(a, truth, std::abs(x) < 16288 ? 3.0 : 1.0) << "asin " << x;
        } else {
            // Just past the domain the answer steps from 16383 to 16384, which still keeps the
            // sequence monotone.
            ASSERT_EQ(a, x > 0 ? 16384 : -16384);
        }
    }
}

TEST(FixScalar, ProductsAndQuotientsRoundAsStated) {
    EXPECT_EQ(fx_mul(16384, 16384), 16384);
    EXPECT_EQ(fx_mul(1, 8192), 1); // half rounds up
    EXPECT_EQ(fx_mul(-1, 8192), 0);
    // -1.5 becomes -1: (-24576 + 8192) >> 14. Halves go up, not away from zero.
    EXPECT_EQ(fx_mul(-3, 8192), -1);
    EXPECT_EQ(fx_mul(-32768, -32768), 0); // 65536 wraps to 0 in 16 bits
    EXPECT_EQ(fx_div(5, 10), 8192);
    EXPECT_EQ(fx_div(-5, 10), -8192);
    EXPECT_EQ(fx_div(1, 3), 5461);   // truncated
    EXPECT_EQ(fx_div(-1, 3), -5461); // toward zero
    // 129024 / 10000 = 12.9, truncated. The product needs more than 16 bits before it is divided.
    EXPECT_EQ(fx_muldiv(504, 256, 10000), 12);
    EXPECT_EQ(fx_muldiv(-7, 3, 2), -10);
    EXPECT_EQ(fx_div_long(1000000, 100), 10000);
    EXPECT_EQ(fx_div_long(-1000001, 100), -10000);
    // The shift comes first: 3 << 13 = 24576, then 24576 / 4.
    EXPECT_EQ(fx_shift_div(3, 13, 4), 6144);
    EXPECT_EQ(fx_shift_div(0x40000001, 2, 1), 4); // bits shifted out of 32 are lost
}

TEST(FixScalar, QuotientsOutsideTheContractNeverTrap) {
    // The quotient 38229 does not fit 16 bits and wraps to -27307.
    EXPECT_EQ(fx_div(7, 3), static_cast<int16_t>(7 * 16384 / 3)); // low 16 bits
    // Division by zero answers with the largest magnitude and the sign of the dividend, and zero
    // over zero gives 0.
    EXPECT_EQ(fx_div(5, 0), 32767);
    EXPECT_EQ(fx_div(-5, 0), -32767);
    EXPECT_EQ(fx_div(0, 0), 0);
    EXPECT_EQ(fx_muldiv(1, 1, 0), 32767);
    // 2^31 does not fit a signed 32-bit quotient, and a plain hardware division can trap on it.
    EXPECT_EQ(fx_div_long(INT32_MIN, -1), 0); // 2^31 keeps its low 16 bits
    EXPECT_EQ(fx_shift_div(-1, 15, 0), -32767);
}

// Every first argument against the values where rounding and wrapping show.
TEST(FixScalar, ProductAndQuotientSweepMatchesWideArithmetic) {
    const int16_t others[] = {-32768, -16384, -8193, -1, 1, 3, 8192, 11583, 16383, 16384, 32767};
    for (int32_t a = -32768; a <= 32767; ++a) {
        const int16_t a16 = static_cast<int16_t>(a);
        for (int16_t b : others) {
            const int64_t product = int64_t{a} * b;
            ASSERT_EQ(fx_mul(a16, b), static_cast<int16_t>((product + 8192) >> 14))
                << a << "*" << b;
            // In contract (|a| < 2|b|): the quotient truncated toward zero.
            if (std::abs(a) < 2 * std::abs(int32_t{b})) {
                // The contract keeps the ratio below 2, so the scaled quotient stays below 32768
                // in size and fits 16 bits without wrapping.
                const int64_t q = int64_t{a} * 16384 / b;
                ASSERT_EQ(fx_div(a16, b), q) << a << "/" << b;
            }
            // Large products over 181 exceed 16 bits, so this also checks that the low bits are
            // kept.
            ASSERT_EQ(fx_muldiv(a16, b, 181), static_cast<int16_t>(product / 181));
            const int64_t h = fx_hypot2(a16, b);
            const int64_t sum = int64_t{a} * a + int64_t{b} * b;
            // Below 2^30 the root is at most 32767 and fits the result; larger sums are left out.
            if (sum < (int64_t{1} << 30)) {
                ASSERT_TRUE(h * h <= sum && (h + 1) * (h + 1) > sum) << a << "," << b;
            }
        }
    }
}

TEST(FixScalar, IsqrtStatedValues) {
    const struct {
        int32_t n;
        int16_t r;
    } cases[] = {{0, 0},       {1, 1},          {255, 15},
                 {256, 16},    {32767, 181},    {32768, 181},
                 {65535, 255}, {65536, 256},    {(1 << 30) - 1, 32767},
                 {-5, 0},      {1 << 30, 32767}};
    for (const auto& c : cases) EXPECT_EQ(fx_isqrt(c.n), c.r) << "isqrt " << c.n;
}

TEST(FixScalar, IsqrtIsExactFloorEverywhereSampled) {
    // A failed ASSERT returns only from this lambda, so the sweeps carry on and report further
    // failures.
    auto check = [](int32_t n) {
        const int64_t r = fx_isqrt(n);
        ASSERT_TRUE(r * r <= n && (r + 1) * (r + 1) > n) << "isqrt " << n << " gave " << r;
    };
    for (int32_t n = 0; n <= 300000; ++n) check(n);
    // Every perfect square and its neighbours, where a bit-by-bit root goes wrong first.
    for (int64_t r = 1; r < 32768; ++r) {
        check(static_cast<int32_t>(r * r - 1));
        check(static_cast<int32_t>(r * r));
        if (r * r + 1 < (int64_t{1} << 30)) check(static_cast<int32_t>(r * r + 1));
    }
    for (int64_t n = 300000; n < (int64_t{1} << 30); n += 997) check(static_cast<int32_t>(n));
    // Both ends of every bit width, where the root's first estimate changes its shift.
    for (int b = 9; b <= 30; ++b)
        for (int64_t d = -3; d <= 3; ++d) {
            // Widths 9 to 30 start at 512 - 3 = 509; at the last width only the values below 2^30
            // are checked.
            const int64_t n = (int64_t{1} << b) + d;
            if (n < (int64_t{1} << 30)) check(static_cast<int32_t>(n));
        }
}

TEST(FixScalar, HypotSumsSquaresIn32Bits) {
    EXPECT_EQ(fx_hypot2(3, 4), 5);
    EXPECT_EQ(fx_hypot2(0, -16369), 16369);
    EXPECT_EQ(fx_hypot3(2, 3, 6), 7);
    EXPECT_EQ(fx_hypot3(-6371, 0, 0), 6371);
    EXPECT_EQ(fx_hypot3(16384, 16384, 16383), 28377); // 805,273,601 is still in domain
}

TEST(FixScalar, DegreeConversions) {
    EXPECT_EQ(angle_to_degrees(16384), 90);
    EXPECT_EQ(angle_to_degrees(-16384), -90);
    // 182 units are 0.9998 degrees, so the conversion rounds rather than truncates.
    EXPECT_EQ(angle_to_degrees(182), 1);
    EXPECT_EQ(angle_from_degrees(90), 16384);
    // -179 degrees is -32585.96 units, truncated toward zero.
    EXPECT_EQ(angle_from_degrees(-179), -32585);
    EXPECT_EQ(angle_from_degrees_full(270), -16384);
    // The full-circle form truncates before wrapping: 65353 - 65536 = -183, not the -182 that
    // truncating -1 degree would give.
    EXPECT_EQ(angle_from_degrees_full(359), -183); // 65353 truncated
}

} // namespace
