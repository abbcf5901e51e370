// The camera record: defaults, its file form, the step tables and the small setters.
#include "camera/camera.h"

namespace {

void put_vec(LeWriter& w, Vec3 v) {
    w.i16(v.x);
    w.i16(v.y);
    w.i16(v.z);
}

Vec3 get_vec(LeReader& r) {
    // Each declarator is a full expression, so the reads run strictly in x, y, z order, matching
    // put_vec.
    const int16_t x = r.i16(), y = r.i16(), z = r.i16();
    return Vec3{x, y, z};
}

} // namespace

// Steps never decrease. altitude_level returns 2 to 13, so two entries remain on either side of a
// level, and the repeated end values hold the step at 250 or 15000.
const int16_t ALTITUDE_TABLE[16] = {250,  250,  250,  400,  500,   750,   1000,  1500,
                                    2000, 3000, 5000, 7500, 10000, 15000, 15000, 15000};
// A cycle of four stored twice: entry k is the sine of k quarter turns and entry k + 1 the cosine.
const int16_t DIRECTION_TABLE[8] = {0, 1, 0, -1, 0, 1, 0, -1};
const int16_t LON_SPEEDUP[11] = {4, 2, 2, 1, 1, 1, 1, 1, 2, 2, 4};

// constinit demands constant initialisation, so the record is ready before any dynamic initialiser
// runs.
constinit Camera g_camera = camera_defaults();

void camera_init(Camera& c) {
    c = camera_defaults();
}

// The statement order is the file format, with no tags or padding, so camera_read must change in
// step. The record takes 98 bytes, with the one 32-bit field, tangent_sq, at offset 50; LeWriter
// does no bounds check.
void camera_write(const Camera& c, uint8_t out[CAMERA_FILE_SIZE]) {
    LeWriter w{out};
    put_vec(w, c.eye);
    w.i16(c.focal);
    put_vec(w, c.right);
    put_vec(w, c.up);
    put_vec(w, c.forward);
    w.i16(c.t_right);
    w.i16(c.t_up);
    w.i16(c.t_forward);
    w.i16(c.radius);
    w.i16(c.sun_lat);
    w.i16(c.sun_lon);
    w.i16(c.move_with);
    w.i16(c.earth_turn);
    w.i16(c.elevation);
    w.i16(c.azimuth);
    w.i16(c.tilt);
    w.i16(c.dirty);
    w.i32(c.tangent_sq);
    w.i16(c.horizon_angle);
    w.i16(c.sun_tan);
    put_vec(w, c.sun);
    w.i16(c.axis_dist);
    w.i16(c.earth_turn2);
    w.i16(c.sun_back);
    w.i16(c.tangent);
    w.i16(c.distance);
    w.i16(c.lat);
    w.i16(c.lon);
    w.i16(c.pending_lon);
    w.i16(c.lon_pending);
    w.i16(c.sun_height);
    w.i16(c.pick_lat);
    w.i16(c.pick_lon);
    w.i16(c.pick_valid);
    w.i16(c.pick_range);
    w.i16(c.scale);
    w.i16(c.travel_by);
    w.i16(c.reserved);
}

void camera_read(Camera& c, const uint8_t in[CAMERA_FILE_SIZE]) {
    LeReader r{in};
    c.eye = get_vec(r);
    c.focal = r.i16();
    c.right = get_vec(r);
    c.up = get_vec(r);
    c.forward = get_vec(r);
    c.t_right = r.i16();
    c.t_up = r.i16();
    c.t_forward = r.i16();
    c.radius = r.i16();
    c.sun_lat = r.i16();
    c.sun_lon = r.i16();
    c.move_with = r.i16();
    c.earth_turn = r.i16();
    c.elevation = r.i16();
    c.azimuth = r.i16();
    c.tilt = r.i16();
    c.dirty = r.i16();
    c.tangent_sq = r.i32();
    c.horizon_angle = r.i16();
    c.sun_tan = r.i16();
    c.sun = get_vec(r);
    c.axis_dist = r.i16();
    c.earth_turn2 = r.i16();
    c.sun_back = r.i16();
    c.tangent = r.i16();
    c.distance = r.i16();
    c.lat = r.i16();
    c.lon = r.i16();
    c.pending_lon = r.i16();
    c.lon_pending = r.i16();
    c.sun_height = r.i16();
    c.pick_lat = r.i16();
    c.pick_lon = r.i16();
    c.pick_valid = r.i16();
    c.pick_range = r.i16();
    c.scale = r.i16();
    c.travel_by = r.i16();
    c.reserved = r.i16();
    c.pick_x = c.pick_y = -1; // a restored pick has no pixel of this screen
}

OrbitRecord g_orbit{};

// Fourteen bytes in all, with the 32-bit start_minutes at offset 4.
void orbit_write(const OrbitRecord& o, uint8_t out[ORBIT_FILE_SIZE]) {
    LeWriter w{out};
    w.i16(o.node_lon);
    w.i16(o.inclination);
    w.i32(o.start_minutes);
    w.i16(o.rate);
    w.i16(o.restart);
    w.i16(o.rate_per_sec);
}

void orbit_read(OrbitRecord& o, const uint8_t in[ORBIT_FILE_SIZE]) {
    LeReader r{in};
    o.node_lon = r.i16();
    o.inclination = r.i16();
    o.start_minutes = r.i32();
    o.rate = r.i16();
    o.restart = r.i16();
    o.rate_per_sec = r.i16();
}

int16_t camera_altitude(const Camera& c) {
    return wrap_i16(int32_t{c.distance} - c.radius);
}

Angle camera_geo_lon(const Camera& c) {
    // Wrapping keeps the difference on the circle of 65536 units: -30000 less 10000 becomes 25536.
    return wrap_i16(int32_t{c.lon} - c.earth_turn);
}

int16_t camera_zoom_factor(const Camera& c) {
    // Adding half of 128 rounds to nearest: a focal of 960 gives 1024 >> 7 = 8.
    return checked_narrow<int16_t>((int32_t{c.focal} + 64) >> 7);
}

// c.lon keeps its old value until camera_update adds the Earth's turn and clears the flag;
// orbit_step reads the pending value meanwhile.
void camera_set_lon(Camera& c, Angle geo_lon) {
    c.pending_lon = geo_lon;
    c.lon_pending = 1;
}

void camera_reset_view(Camera& c) {
    c.elevation = c.azimuth = c.tilt = 0;
}

void camera_stop_orbit(Camera& c) {
    // Keeps bit 0 alone: 0 and 1 stay as they are, 2 becomes 0.
    c.move_with = static_cast<int16_t>(c.move_with & 1);
}

// Reflects a latitude that has passed a pole (16384 is 90 degrees): 17000 becomes 15768, and
// -17000 becomes -15768.
void camera_pole_wrap(Camera& c) {
    if (c.lat > 16384) {
        c.lat = wrap_i16(32768 - int32_t{c.lat});
    } else if (c.lat < -16384) {
        c.lat = wrap_i16(-(int32_t{c.lat} + 32768));
    } else {
        return;
    }
    // Beyond the pole the eye is on the opposite meridian, so longitude and azimuth both make a
    // half turn.
    c.lon = wrap_i16(int32_t{c.lon} + 32768);
    c.azimuth = wrap_i16(int32_t{c.azimuth} + 32768);
}

void camera_clamp_altitude(Camera& c) {
    // Sums are 32-bit for the comparison; storing top unchanged needs a radius of at most 17767.
    const int32_t top = int32_t{c.radius} + 15000, bottom = int32_t{c.radius} + 250;
    if (c.distance > top)
        c.distance = wrap_i16(top);
    else if (c.distance < bottom)
        c.distance = wrap_i16(bottom);
}

// Finds the highest level whose step does not exceed the altitude: 1200 gives level 6 (1000).
// Anything under 400, even below 250, gives 2.
int16_t altitude_level(int16_t altitude) {
    int16_t level = 13;
    while (level > 2 && ALTITUDE_TABLE[level] > altitude) --level;
    return level;
}
