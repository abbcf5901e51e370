// The origin and the great-circle distance from it to the identified point: a flat
// approximation within 10 degrees (also across a pole for near-opposite meridians), the
// spherical law of cosines beyond.
#include <cstdlib>
#include <cstring>

#include "features/features.h"
#include "mapdata/mapdata.h"

namespace {

constexpr int32_t FLAT_LIMIT = 1820;           // 10 degrees
constexpr int32_t ACROSS_POLE_DLON = 30948;    // 170 degrees
constexpr int32_t OPPOSITE_POLES_DLAT = 32677; // 179.5 degrees
constexpr int32_t KM_PER_QUADRANT_EQUATOR = 10018;
constexpr int32_t KM_PER_QUADRANT_POLAR = 10002;

bool inside_flat(int32_t v) {
    return v > -FLAT_LIMIT && v < FLAT_LIMIT;
}

} // namespace

void origin_marker_update() {
    TableHeader& t = g_region.features;
    if (t.count1 < 0 || t.total <= t.count1) return;
    uint8_t* slot = table_element(t, static_cast<uint16_t>(t.count1));
    const Identification& id = g_identification;
    feature_set_position(slot, id.origin_lon, id.origin_lat);
    map_put_i16(slot + 8, id.origin_set);
}

void origin_set_from_point(Identification& id, int16_t force) {
    if (!id.point_valid && !force) return;
    id.origin_lon = id.point_lon;
    id.origin_lat = id.point_lat;
    id.origin_set = 1;
    std::memcpy(id.origin_text, id.point_text, sizeof id.origin_text - 1);
    id.origin_text[sizeof id.origin_text - 1] = '\0';
    origin_marker_update();
}

void origin_auto(Identification& id) {
    if (id.origin_mode == 0 || !id.origin_set) origin_set_from_point(id, 0);
}

uint16_t distance_km(const Identification& id) {
    const Angle lat_p = id.origin_lat, lat_q = id.point_lat;
    const Angle dlat = wrap_i16(int32_t{lat_p} - lat_q);
    const Angle slat = wrap_i16(int32_t{lat_p} + lat_q);
    Angle dlon = wrap_i16(int32_t{id.origin_lon} - id.point_lon);
    bool across = false;
    Angle d;
    bool flat;
    if ((dlon > ACROSS_POLE_DLON || dlon < -ACROSS_POLE_DLON) && slat < FLAT_LIMIT) {
        // Measured from the opposite meridian, the result taken from the half circumference.
        dlon = wrap_i16(int32_t{dlon} + 32768);
        d = slat;
        across = true;
        flat = true;
    } else {
        if (dlat > OPPOSITE_POLES_DLAT || dlat < -OPPOSITE_POLES_DLAT)
            return DISTANCE_OPPOSITE_POLES_KM;
        d = dlat;
        flat = inside_flat(dlon) && inside_flat(d);
    }
    if (flat) {
        const Q14 m = static_cast<Q14>((int32_t{fx_cos(lat_p)} + fx_cos(lat_q)) / 2);
        const int32_t e = fx_mul(dlon, m);
        const int32_t s = e * e + int32_t{d} * d;
        const auto f =
            static_cast<int16_t>(KM_PER_QUADRANT_EQUATOR - (std::abs(int32_t{lat_p}) >> 10));
        const int32_t g = fx_mul(fx_isqrt(s), f);
        return static_cast<uint16_t>(across ? 2 * int32_t{f} - g : g);
    }
    const Q14 k = fx_mul(fx_cos(lat_q), fx_cos(lat_p));
    const int32_t x = int32_t{fx_mul(fx_sin(lat_p), fx_sin(lat_q))} + fx_mul(k, fx_cos(dlon));
    // The arc reaches 32768 (180 degrees) only for opposite points; kept in 32 bits.
    const int32_t angle = 16384 - int32_t{fx_asin(wrap_i16(x))};
    const int32_t factor = KM_PER_QUADRANT_POLAR + (k >> 10);
    return static_cast<uint16_t>((angle * factor + 8192) >> 14);
}
