// Orbit motion: a circular orbit at the eye's distance, its inclination the latitude where
// it started, Kepler's rate, and the Earth turning underneath at the sidereal rate.
#include "camera/camera.h"

namespace {

// Left by orbit_latitude for orbit_longitude: sine of the orbit angle, latitude magnitude.
Q14 g_last_sine = 0;
Angle g_last_lat = 0;

} // namespace

void orbit_start(OrbitRecord& o, const Camera& c, int32_t sim_minutes) {
    if (c.move_with != MOVE_WITH_ORBIT) return;
    o.inclination = c.lat;
    o.start_minutes = sim_minutes;
    const int16_t a = fx_mul(c.distance, c.distance);
    // Third law: angular rate proportional to distance^(-3/2).
    o.rate = fx_div_long(3104866, fx_isqrt(wrap_i32(int64_t{a} * c.distance)));
    o.rate_per_sec = static_cast<int16_t>(o.rate / 60);
    o.restart = 1;
}

void orbit_step(OrbitRecord& o, Camera& c, const OrbitClock& clock) {
    if (c.move_with != MOVE_WITH_ORBIT) return;
    // A stopped clock freezes the orbit until the time is set.
    if (clock.speed == 0 && !event_test(EV_TIME_SET)) return;
    // Seconds of the simulated time within its minute; the remainder keeps the sign.
    const int32_t s =
        (int32_t{clock.real_seconds} - clock.start_seconds) * int32_t{clock.speed} % 60;
    const int32_t m = wrap_i32(int64_t{clock.sim_minutes} - o.start_minutes);
    const uint32_t along = static_cast<uint32_t>(m) * static_cast<uint32_t>(int32_t{o.rate});
    int32_t u = wrap_i16(static_cast<int32_t>(along & 0xFFFF) + s * o.rate_per_sec);
    // At the start the eye is at the orbit's turning latitude.
    u = wrap_i16(o.inclination >= 0 ? u + 16384 : u - 16384);
    const Angle orbit_angle = wrap_i16(u);
    c.lat = orbit_latitude(orbit_angle, o.inclination);
    const Angle lon_on_orbit = orbit_longitude(orbit_angle, o.inclination);
    const int16_t turned = wrap_i16(wrap_i32(int64_t{m} * 365) >> 3); // Earth's turn
    if (o.restart) {
        o.restart = 0;
        const int32_t geo = c.lon_pending ? c.pending_lon : camera_geo_lon(c);
        o.node_lon = wrap_i16(geo + turned - lon_on_orbit);
    } else {
        camera_set_lon(c, wrap_i16(int32_t{lon_on_orbit} + o.node_lon - turned));
    }
    c.dirty = 1;
    event_raise(EV_EYE_MOVED);
    event_clear(static_cast<EventFlags>(EV_TIME_SET | EV_MARK));
}

int16_t orbit_frame_interval(const OrbitRecord& o, const Camera& c, int16_t speed) {
    int32_t a;
    if (c.move_with == MOVE_WITH_ORBIT)
        a = (o.rate / 45) * int32_t{speed};
    else if (c.move_with == MOVE_WITH_SUN)
        a = int32_t{speed} * 4;
    else
        a = speed;
    if (a > 300) return 1;
    if (a == 0) return 0; // the clock is stopped: no time-out
    int32_t r = (int32_t{camera_altitude(c)} >> 3) / a;
    if (c.elevation > 6400) r >>= 1;
    return static_cast<int16_t>(r < 1 ? 1 : r > 20 ? 20 : r);
}

Angle orbit_latitude(Angle u, Angle i) {
    g_last_sine = fx_sin(u);
    g_last_lat = fx_asin(fx_mul(g_last_sine, fx_sin(i)));
    return i >= 0 ? g_last_lat : wrap_i16(-int32_t{g_last_lat});
}

Angle orbit_longitude(Angle u, Angle i) {
    const int q = u >> 13; // octant, -4..3
    const Q14 cos_lat = fx_cos(g_last_lat);
    switch (q) {
    case -1:
    case 0:
        return fx_asin(fx_muldiv(g_last_sine, fx_cos(i), cos_lat));
    case 1:
    case 2:
        return wrap_i16(16384 - int32_t{fx_asin(fx_div(fx_cos(u), cos_lat))});
    case -3:
    case -2:
        return wrap_i16(int32_t{fx_asin(fx_div(fx_cos(u), cos_lat))} - 16384);
    default:
        return wrap_i16(32768 - int32_t{fx_asin(fx_muldiv(g_last_sine, fx_cos(i), cos_lat))});
    }
}
