// The numbers a point feature carries: population code, size byte, kind, binary angles.
#include "places/places.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double EARTH_RADIUS_KM = 6371.0;
constexpr double TOP_ALTITUDE_KM = 15000.0; // the highest eye
constexpr double LOW_ALTITUDE_KM = 250.0;   // the lowest eye
} // namespace

int32_t places_population_code(int64_t population) {
    if (population < 1000) return 0;
    // Nearest even number of thousands: the code's low bit is the "known" flag.
    const int64_t pairs = (population + 1000) / 2000;
    return static_cast<int32_t>(std::min<int64_t>(pairs * 2 + 1, 65535));
}

int places_size_for_altitude(double altitude_km) {
    // The symbol shows (as a dot at least) while depth < 2 * size * size; 181 keeps the
    // signed 16-bit square positive.
    const double s = std::ceil(std::sqrt(std::max(altitude_km, 2.0) / 2.0));
    return static_cast<int>(std::clamp(s, 1.0, 181.0));
}

double places_city_altitude_km(int64_t population, bool national_capital, bool state_capital) {
    if (national_capital) return TOP_ALTITUDE_KM;
    // Ten million people show from the top; every halving of the population brings the
    // place about a third closer.
    double a = TOP_ALTITUDE_KM * std::pow(std::max<double>(population, 1.0) / 1e7, 0.6);
    if (state_capital) a *= 1.5;
    return std::clamp(a, LOW_ALTITUDE_KM, TOP_ALTITUDE_KM);
}

int places_city_kind(int64_t population, bool national_capital, bool state_capital) {
    const bool lit = population >= PLACE_LIT_POPULATION;
    if (national_capital)
        return lit ? PLACE_KIND_NATIONAL_CAPITAL : PLACE_KIND_TOWN_NATIONAL_CAPITAL;
    if (state_capital) return lit ? PLACE_KIND_STATE_CAPITAL : PLACE_KIND_TOWN_STATE_CAPITAL;
    if (population >= 5000000) return PLACE_KIND_CITY_HUGE;
    if (population >= 1000000) return PLACE_KIND_CITY_LARGE;
    if (population >= 300000) return PLACE_KIND_CITY_MEDIUM;
    if (lit) return PLACE_KIND_CITY_LIT;
    return PLACE_KIND_TOWN;
}

int16_t places_bam(double degrees) {
    const long v = std::lround(degrees * 65536.0 / 360.0);
    // Modular narrowing: 180 degrees east and west are the same binary angle.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(v) & 0xFFFF));
}

int32_t places_radius_bam(double km) {
    const double bam = km / EARTH_RADIUS_KM * 32768.0 / std::numbers::pi;
    return static_cast<int32_t>(std::clamp(std::round(bam), 0.0, 65535.0));
}

double places_distance_km(double lat1, double lon1, double lat2, double lon2) {
    const double r = std::numbers::pi / 180.0;
    const double a = std::sin((lat2 - lat1) * r / 2), b = std::sin((lon2 - lon1) * r / 2);
    const double h = a * a + std::cos(lat1 * r) * std::cos(lat2 * r) * b * b;
    return 2 * EARTH_RADIUS_KM * std::asin(std::min(1.0, std::sqrt(h)));
}
