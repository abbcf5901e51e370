// The per-frame view transform: move-with rule, eye vector, horizon, Sun, view matrix; and
// the visibility and daylight tests of latitude circles behind the 32 latitude bands.
#include "camera/camera.h"

void camera_update(Camera& c, Angle sun_declination, Angle sun_hour_angle) {
    c.sun_lat = sun_declination;
    const int32_t h_angle = sun_hour_angle;
    if (c.move_with != MOVE_WITH_SUN) {
        // The render frame stays with the Earth; the Sun moves through it.
        c.sun_lon = wrap_i16(int32_t{c.earth_turn2} - h_angle);
        c.sun_back = wrap_i16(h_angle - c.earth_turn);
    } else {
        // The Sun stays put in the render frame; the Earth turns under the eye.
        c.earth_turn = wrap_i16(h_angle - c.sun_back);
        c.earth_turn2 = wrap_i16(h_angle + c.sun_lon);
    }
    if (c.lon_pending) {
        c.lon = wrap_i16(int32_t{c.earth_turn} + c.pending_lon);
        c.lon_pending = 0;
    }
    c.eye = vec_from_geo(c.lat, c.lon, c.distance);

    c.axis_dist = fx_hypot2(c.eye.x, c.eye.z);
    c.tangent_sq = wrap_i32(int64_t{c.distance} * c.distance - int64_t{c.radius} * c.radius);
    if (c.tangent_sq > 4) {
        c.tangent = fx_isqrt(c.tangent_sq);
        c.horizon_angle = fx_asin(fx_div(c.radius, c.distance));
    } else {
        c.tangent = 0;
    }
    c.scale = fx_muldiv(c.focal, 256, camera_altitude(c));

    c.sun = vec_from_geo(c.sun_lat, c.sun_lon, c.radius);
    const int16_t h = fx_hypot2(c.sun.x, c.sun.z);
    c.sun_tan = (-h < c.sun.y && c.sun.y < h) ? fx_div(c.sun.y, h) : Q14{16384};
    c.sun_height = fx_div(vec_dot(c.eye, c.sun), c.radius);

    // Keep the view centre at least 7.5 degrees inside the globe's outline.
    const int32_t limit = int32_t{c.horizon_angle} - 1365;
    if (c.elevation > limit) {
        c.elevation = wrap_i16(limit);
        c.dirty = 1;
    }

    if (c.dirty) {
        const Q14 ct = fx_cos(c.tilt), st = fx_sin(c.tilt);
        c.right = vec_set(wrap_i16(-int32_t{ct}), wrap_i16(-int32_t{st}), 0);
        c.up = vec_set(wrap_i16(-int32_t{st}), ct, 0);
        c.forward = vec_set(0, 0, 16384);
        if (c.elevation != 0 || c.azimuth != 0) {
            const Angle alpha = wrap_i16(-int32_t{c.elevation});
            const Angle beta = wrap_i16(-int32_t{c.azimuth});
            vec_rotate_xz(c.right, alpha, beta);
            vec_rotate_xz(c.up, alpha, beta);
            vec_rotate_xz(c.forward, alpha, beta);
        }
        vec_rotate_geo(c.right, c.lat, c.lon);
        vec_rotate_geo(c.up, c.lat, c.lon);
        vec_rotate_geo(c.forward, c.lat, c.lon);
    }
    c.dirty = 0;

    c.t_right = vec_dot(c.right, c.eye);
    c.t_up = vec_dot(c.up, c.eye);
    c.t_forward = vec_dot(c.forward, c.eye);
}

int16_t eye_distance(const Camera& c, Vec3 p) {
    return fx_hypot3(wrap_i16(int32_t{c.eye.x} - p.x), wrap_i16(int32_t{c.eye.y} - p.y),
                     wrap_i16(int32_t{c.eye.z} - p.z));
}

int16_t sun_side(const Camera& c, Vec3 p) {
    return vec_dot(p, c.sun);
}

int16_t depth_index(const Camera& c, Vec3 p) {
    const int32_t altitude = camera_altitude(c);
    const int16_t near = wrap_i16((int32_t{eye_distance(c, p)} - altitude) * 4);
    const int16_t span = wrap_i16((int32_t{c.tangent} - altitude) >> 2);
    // A horizon closer than 4 km beyond the nadir only happens for an eye on the ground.
    if (span == 0) return 16;
    return wrap_i16(int32_t{near} / span);
}

Angle visible_halfwidth(const Camera& c, Angle lat) {
    if (c.lat > 16368) return c.horizon_angle > lat ? Angle{0} : Angle{32767};
    if (c.lat < -16368) return c.horizon_angle > -int32_t{lat} ? Angle{0} : Angle{32767};
    const int32_t height = fx_mul(c.radius, fx_sin(lat));
    const int32_t dy = int32_t{c.eye.y} - height;
    const int32_t e2 = wrap_i32(int64_t{c.tangent_sq} - int64_t{dy} * dy);
    if (e2 <= 3) return 0;
    // e: radius of the circle where the visible cap meets the plane of the latitude circle.
    const int32_t e = fx_isqrt(e2);
    const int32_t g = fx_mul(c.radius, fx_cos(lat));
    const int32_t h = c.axis_dist;
    if (h + g <= e) return 32767;
    if (h - g >= e || g - h >= e) return 0;
    // The arccosine of (g^2 + h^2 - e^2) / (2 g h).
    const int32_t x = wrap_i32(g + (int64_t{h} * h - e2) / g);
    return wrap_i16(16384 - int32_t{fx_asin(fx_shift_div(x, 13, wrap_i16(h)))});
}

Angle lit_halfwidth(const Camera& c, Angle lat) {
    const int32_t phi = lat, delta = c.sun_lat;
    if (phi == 0) return 16384;
    if (delta > 0) {
        if (phi >= 16384 - delta) return 32767; // polar day
        if (phi <= delta - 16384) return 0;     // polar night
    } else {
        if (phi <= -16384 - delta) return 32767;
        if (phi >= delta + 16384) return 0;
    }
    const int16_t e = fx_mul(fx_mul(c.radius, fx_sin(lat)), c.sun_tan);
    const int16_t f = fx_mul(c.radius, fx_cos(lat));
    if (f == 0) return 0;
    // The sunset hour angle: 90 degrees plus asin(tan(lat) tan(declination)).
    return wrap_i16(int32_t{fx_asin(fx_div(e, f))} + 16384);
}

LatitudeBand g_bands[LATITUDE_BAND_COUNT];

void bands_init() {
    for (int i = 0; i < LATITUDE_BAND_COUNT; ++i) {
        g_bands[i] = LatitudeBand{};
        g_bands[i].band_lat = checked_narrow<Angle>(-15872 + 1024 * i);
    }
}

void bands_update(const Camera& c) {
    for (LatitudeBand& band : g_bands) {
        window_set(band.view_window, c.lon, visible_halfwidth(c, band.band_lat));
        window_set(band.lit_window, c.sun_lon, lit_halfwidth(c, band.band_lat));
    }
}

void window_set(LongitudeWindow& w, Angle centre, Angle halfwidth) {
    w.some = halfwidth > 0;
    w.partial = halfwidth != 32767;
    if (halfwidth <= 0 || halfwidth == 32767) {
        w.lo = w.hi = 0;
    } else {
        w.lo = wrap_i16(int32_t{centre} - halfwidth);
        w.hi = wrap_i16(int32_t{centre} + halfwidth);
    }
}
