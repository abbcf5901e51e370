// Every table entry recomputed from its rule with the host's long double, independently of
// the generator that wrote the tables.
#include <cmath>
#include <gtest/gtest.h>

#include "fixmath/fixmath.h"

namespace {

const long double PI = 3.141592653589793238462643383279502884L;

// floor(v), and a guard that v is not so close to an integer that long double could misjudge.
long double exact_floor(long double v) {
    const long double f = std::floor(v);
    EXPECT_TRUE(v - f > 1e-9L || v == f) << "ambiguous value " << static_cast<double>(v);
    return f;
}

TEST(FixTables, SineEntriesAreFlooredAndCapped) {
    for (int i = 0; i <= 1024; ++i) {
        long double v =
            exact_floor(16384.0L * std::sin(static_cast<long double>(i) * PI / 2048.0L));
        if (v > 16383) v = 16383;
        ASSERT_EQ(FX_SINE_TABLE[i], static_cast<int>(v)) << "entry " << i;
    }
    EXPECT_EQ(FX_SINE_TABLE[1025], 16383);
    EXPECT_EQ(FX_SINE_TABLE[1024], 16383); // never 16384
}

TEST(FixTables, CoarseArcsineIsBinaryAngleOfAsinOfI_Over1024) {
    for (int i = 0; i <= 1018; ++i) {
        const long double a = std::asin(16.0L * i / 16384.0L) * 32768.0L / PI;
        ASSERT_EQ(FX_ASIN_COARSE_TABLE[i], static_cast<int>(exact_floor(a))) << "entry " << i;
    }
}

TEST(FixTables, FineArcsineCoversTheSteepEnd) {
    for (int j = 0; j < 96; ++j) {
        const long double a = std::asin((16288.0L + j) / 16384.0L) * 32768.0L / PI;
        ASSERT_EQ(FX_ASIN_FINE_TABLE[j], static_cast<int>(exact_floor(a))) << "entry " << j;
    }
    EXPECT_EQ(FX_ASIN_FINE_TABLE[0], 15254);
    EXPECT_EQ(FX_ASIN_FINE_TABLE[96], 16383); // asin(1.0) capped, not 16384
}

TEST(FixTables, SquareRootTableIsIntegerFloor) {
    for (int n = 0; n < 256; ++n) {
        const int r = FX_SQRT_TABLE[n];
        ASSERT_TRUE(r * r <= n && (r + 1) * (r + 1) > n) << "entry " << n;
    }
}

} // namespace
