// The camera actions of the navigation keys and arrow icons: travel, climb and descend,
// turning and tilting the view, going to the identified feature.
#include <algorithm>

#include "camera/camera.h"

namespace {

// Zoom factor as a divisor: a focal length read from a damaged view could make it 0.
int32_t zoom_divisor(const Camera& c) {
    return std::max<int32_t>(1, camera_zoom_factor(c));
}

int16_t altitude_step(int level) {
    return ALTITUDE_TABLE[std::clamp(level, 0, 15)];
}

} // namespace

int16_t camera_go_to_feature(Camera& c, const CameraTarget& target, int16_t reset) {
    if (!target.valid) return 0;
    c.lat = target.lat;
    camera_set_lon(c, target.lon);
    camera_pole_wrap(c);
    c.dirty = 1;
    if (reset == 1) camera_reset_view(c);
    camera_stop_orbit(c);
    return 1;
}

void camera_action(Camera& c, CameraCommand command, const CameraTarget& target) {
    const int code = action_code(command.action);
    const int n = command.amount;
    c.dirty = 1;
    if ((command.action & ACTION_GROUP_BITS) == ACTION_EYE) {
        if (code == action_code(EYE_GO_TO_FEATURE))
            camera_go_to_feature(c, target, 1);
        else
            eye_move(c, code, n);
        camera_pole_wrap(c);
        event_raise(EV_EYE_MOVED);
        // Climbing and descending clear dirty, so they keep an orbit going.
        if (c.dirty == 1) camera_stop_orbit(c);
        return;
    }
    switch (code) {
    case action_code(VIEW_TILT_PLUS):
        c.tilt = wrap_i16(int32_t{c.tilt} + n * ANGLE_DEGREE);
        break;
    case action_code(VIEW_TILT_MINUS):
        c.tilt = wrap_i16(int32_t{c.tilt} - n * ANGLE_DEGREE);
        break;
    case action_code(VIEW_STRAIGHT):
        camera_pole_wrap(c);
        camera_reset_view(c);
        break;
    case action_code(VIEW_GO_TO_FEATURE):
        camera_go_to_feature(c, target, 0);
        break;
    default:
        view_turn(c, code, n);
        break;
    }
    event_raise(EV_REDRAW);
}

void eye_move(Camera& c, int code, int n) {
    const int32_t radius = c.radius;
    switch (code) {
    case action_code(EYE_CLIMB): {
        const int level = altitude_level(camera_altitude(c));
        c.distance = wrap_i16(radius + altitude_step(level + n));
        c.dirty = 0;
        break;
    }
    case action_code(EYE_DESCEND): {
        int level = altitude_level(camera_altitude(c));
        // An altitude between two steps first counts as the step above.
        if (radius + ALTITUDE_TABLE[level] < c.distance) ++level;
        c.distance = wrap_i16(radius + altitude_step(level - n));
        c.dirty = 0;
        break;
    }
    case action_code(EYE_HIGH):
        c.distance = wrap_i16(radius + 10000);
        c.dirty = 0;
        break;
    case action_code(EYE_LOW):
        c.distance = wrap_i16(radius + 400);
        c.dirty = 0;
        break;
    case action_code(EYE_NORTH):
    case action_code(EYE_EAST):
    case action_code(EYE_SOUTH):
    case action_code(EYE_WEST):
        if (c.travel_by == TRAVEL_BY_SIGHT)
            travel_sight(c, code, n);
        else
            travel_latlon(c, code, n);
        break;
    default:
        break; // no such move
    }
}

void travel_latlon(Camera& c, int code, int n) {
    if (code < action_code(EYE_NORTH) || code > action_code(EYE_WEST)) return;
    int32_t s = std::min<int32_t>((int32_t{camera_altitude(c)} + 256) >> 7, 40);
    s = std::max<int32_t>((s * 3) / zoom_divisor(c), 1);
    const int32_t quarter = static_cast<uint16_t>(c.azimuth + 0x2000) >> 14; // view's quarter
    const int32_t k = code + quarter - 1;
    c.lat = wrap_i16(int32_t{c.lat} + wrap_i16(DIRECTION_TABLE[k + 1] * n * s * 91));
    // Beyond a pole (folded later by the caller) the latitude still speeds up by 4, not
    // past the end of the table.
    const int32_t band = std::clamp<int32_t>(c.lat / 2731, -5, 5);
    const int32_t m = LON_SPEEDUP[band + 5];
    c.lon = wrap_i16(int32_t{c.lon} + wrap_i16(DIRECTION_TABLE[k] * n * m * s * 91));
}

void travel_sight(Camera& c, int code, int n) {
    if (code < action_code(EYE_NORTH) || code > action_code(EYE_WEST)) return;
    const Angle l0 = c.lon;
    const int16_t d = wrap_i16(n * ((int32_t{camera_altitude(c)} + 200) / 3));
    const int16_t minus_d = wrap_i16(-int32_t{d});
    Vec3 a = vec_set(-16384, 0, 0), b = vec_set(0, 0, 16384);
    const Angle minus_azimuth = wrap_i16(-int32_t{c.azimuth});
    vec_rotate_xz(a, -16384, minus_azimuth);
    vec_rotate_geo(a, c.lat, c.lon);
    vec_rotate_xz(b, -16384, minus_azimuth);
    vec_rotate_geo(b, c.lat, c.lon);
    // b points along the azimuth, a to the left of it.
    Vec3 m;
    switch (code) {
    case action_code(EYE_NORTH):
        m = vec_scale(b, d);
        break;
    case action_code(EYE_EAST):
        m = vec_scale(a, minus_d);
        break;
    case action_code(EYE_SOUTH):
        m = vec_scale(b, minus_d);
        break;
    default:
        m = vec_scale(a, d);
        break;
    }
    Vec3 p = vec_add(c.eye, m);
    vec_normalize(p);
    c.lon = vec_longitude(p.x, p.z);
    c.lat = vec_latitude_unit(p.y);
    if (c.lat > 16293 || c.lat < -16293) {
        // Within half a degree of a pole: come out on the other side, facing back.
        c.lon = wrap_i16(int32_t{l0} + 32768);
        c.azimuth = wrap_i16(int32_t{c.azimuth} + 32768);
        return;
    }
    // Keep following the great circle. a x P points back along it, so the new azimuth is
    // that of -C in the local east (E) and north (F) directions.
    Vec3 cc = vec_cross(a, p);
    if (!vec_normalize(cc)) return;
    Vec3 e = vec_cross(p, vec_set(0, 16384, 0));
    if (!vec_normalize(e)) return;
    const Vec3 f = vec_cross(e, p);
    c.azimuth =
        angle_from_unit(wrap_i16(-int32_t{vec_dot(e, cc)}), wrap_i16(-int32_t{vec_dot(f, cc)}));
}

void view_turn(Camera& c, int code, int n) {
    if (code < 1 || code > 7) return; // the direction table has entries code-1 and code
    const int32_t raise = DIRECTION_TABLE[code] * n * (728 / zoom_divisor(c));
    c.elevation = wrap_i16(int32_t{c.elevation} + wrap_i16(raise));
    c.azimuth =
        wrap_i16(int32_t{c.azimuth} + wrap_i16(DIRECTION_TABLE[code - 1] * n * ANGLE_DEGREE));
    if (c.elevation < 0) c.elevation = 0;
}
