// The Sun for the simulated time: declination from the mean longitude with one orbital-speed
// term, Greenwich hour angle from the equation of time. Integer table arithmetic.
#include "core/core.h"
#include "fixmath/fixmath.h"
#include "timekeeping/timekeeping.h"

// Minutes, one entry per 1/13 of the 65536-step phase (about 3.5 days), from early January.
const int8_t EQUATION_OF_TIME[105] = {
    -3,  -5,  -6,  -8, -9, -11, -12, -14, -14, -15, -15, -16, -16, -15, -14, -14, -14, -13,
    -12, -11, -10, -9, -8, -7,  -6,  -5,  -4,  -3,  -2,  -1,  -1,  0,   0,   1,   2,   3,
    3,   3,   3,   3,  3,  3,   3,   2,   1,   0,   0,   0,   0,   -2,  -3,  -4,  -4,  -4,
    -4,  -5,  -5,  -6, -6, -6,  -6,  -6,  -6,  -5,  -5,  -5,  -5,  -4,  -3,  -2,  -1,  0,
    2,   4,   6,   7,  8,  9,   10,  11,  12,  13,  14,  15,  15,  15,  15,  16,  16,  15,
    15,  15,  15,  13, 12, 11,  10,  9,   7,   6,   4,   2,   0,   -2,  -3,
};

namespace {
// Remainders in 0..m-1 also for counts before year 1.
int32_t positive_mod(int64_t a, int32_t m) {
    const int64_t r = a % m;
    return static_cast<int32_t>(r < 0 ? r + m : r);
}

// Phase of the tropical year from the reference near 1 January 11:30 UTC: 0..525,948.
int32_t solar_phase(int32_t sim_minutes) {
    return positive_mod(int64_t{sim_minutes} - SUN_PHASE_REFERENCE, TROPICAL_YEAR_MINUTES);
}
} // namespace

int16_t solar_day_of_year(const SimClock& clock) {
    return wrap_i16(wrap_i32((int64_t{solar_phase(clock.sim_minutes)} * 91) >> 17));
}

void sun_position_update(SimClock& clock) {
    // Mean longitude from the March equinox: one tropical year is one full turn.
    const int32_t since_equinox =
        positive_mod(int64_t{clock.sim_minutes} - SUN_EQUINOX_REFERENCE, TROPICAL_YEAR_MINUTES);
    int16_t a = wrap_i16(wrap_i32((int64_t{since_equinox} * 4083) >> 15));
    // The northern summer half-year is stretched over more days.
    const int16_t b = fx_mul(a, SUN_ORBIT_CORRECTION_Q14);
    a = a > 0 ? wrap_i16(a - b) : wrap_i16(a + b);
    clock.sun_declination = fx_mul(fx_sin(a), SUN_OBLIQUITY);

    const int32_t k = (solar_phase(clock.sim_minutes) * 13) >> 16;
    const int32_t m = positive_mod(int64_t{clock.sim_minutes} + EQUATION_OF_TIME[k] + 4, 1440);
    clock.sun_hour_angle = wrap_i16(wrap_i32(((int64_t{m} * 372827) >> 13) + 32767));
}
