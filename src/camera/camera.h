// Camera and projection: the eye record and every way of moving it, the per-frame view
// transform, point projection, the 32 latitude bands, picking the globe point under the
// pointer, and orbit motion. All 16-bit fixed point (fixmath).
//
// Seams to other subsystems, so the camera depends only on core and fixmath:
// - the identified point (features' Identification) comes in as a CameraTarget;
// - the simulated clock's fields come in as an OrbitClock, the Sun as two angles;
// - show_arrows (features' ViewOptions) is a parameter; the icons are drawn through a
//   painter function that the user interface installs (arrow_icons_set_painter).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/core.h"
#include "fixmath/fixmath.h"

// ---- The eye record ------------------------------------------------------------------------
constexpr int16_t EARTH_RADIUS_KM = 6371;
constexpr int16_t SCREEN_CENTRE_X = 320; // projection centre: middle of the globe area
constexpr int16_t SCREEN_CENTRE_Y = 254;

// "Move With" modes.
constexpr int16_t MOVE_WITH_SUN = 0;
constexpr int16_t MOVE_WITH_EARTH = 1;
constexpr int16_t MOVE_WITH_ORBIT = 3;
// "Travel By".
constexpr int16_t TRAVEL_BY_LATLON = 0;
constexpr int16_t TRAVEL_BY_SIGHT = 1;

// The single eye-and-view record; saved in views as 98 bytes (camera_write). Fields marked
// derived are recomputed by camera_update.
struct Camera {
    Vec3 eye;            // eye position in the render frame, km; derived
    int16_t focal;       // focal length in pixels, 18 x lens mm; 504 (28 mm)
    Vec3 right;          // view matrix rows, Q14; derived
    Vec3 up;             //
    Vec3 forward;        // direction of view
    int16_t t_right;     // vec_dot(row, eye); derived
    int16_t t_up;        //
    int16_t t_forward;   //
    int16_t radius;      // 6371
    Angle sun_lat;       // sub-solar latitude (declination); set each frame
    Angle sun_lon;       // sub-solar render longitude
    int16_t move_with;   // MOVE_WITH_*; default Earth
    Angle earth_turn;    // render longitude minus geographic longitude
    Angle elevation;     // view raised from the nadir; never negative
    Angle azimuth;       // compass direction of the raise, 0 north, 16384 east
    Angle tilt;          // rotation of the picture about the direction of view
    int16_t dirty;       // 1: rebuild the view matrix at the next camera_update
    int32_t tangent_sq;  // distance^2 - radius^2; derived
    Angle horizon_angle; // angular radius of the globe seen from the eye; derived
    Q14 sun_tan;         // tan(sun_lat), 16384 beyond 45 degrees; derived
    Vec3 sun;            // sub-solar point on the surface; derived
    int16_t axis_dist;   // eye's distance from the polar axis; derived
    Angle earth_turn2;   // kept by the move-with rule
    Angle sun_back;      // Sun's Greenwich hour angle minus earth_turn
    int16_t tangent;     // eye-to-horizon distance, 0 when tangent_sq <= 4; derived
    int16_t distance;    // eye from the centre, km; 16371 (altitude 10000)
    Angle lat;           // eye latitude
    Angle lon;           // eye render longitude
    Angle pending_lon;   // geographic longitude for the next camera_update
    int16_t lon_pending; // 1 while pending_lon waits
    int16_t sun_height;  // distance x cos(eye, sub-solar point), km; derived
    Angle pick_lat;      // last picked point
    Angle pick_lon;      // geographic
    int16_t pick_valid;  // 1 when the last pick hit the globe
    int16_t pick_range;  // eye to picked point; 1000 after pick_clear
    int16_t scale;       // pixels per 256 km at the sub-eye point; derived
    int16_t travel_by;   // TRAVEL_BY_*
    int16_t reserved;    // 0
    // Run time only, not in the file: the pixel of the last pick that hit, -1 none. The
    // identification looks for a drawn symbol under it.
    int16_t pick_x;
    int16_t pick_y;
};

constexpr size_t CAMERA_FILE_SIZE = 98;

// The record as camera_init leaves it.
constexpr Camera camera_defaults() {
    Camera c{};
    c.focal = 504;
    c.radius = EARTH_RADIUS_KM;
    c.move_with = MOVE_WITH_EARTH;
    c.dirty = 1;
    c.distance = EARTH_RADIUS_KM + 10000;
    c.travel_by = TRAVEL_BY_LATLON;
    c.pick_x = c.pick_y = -1;
    return c;
}
// The program's one camera; holds camera_defaults() before main.
extern Camera g_camera;
void camera_init(Camera& c);

// The 98-byte file form, field by field, little-endian.
void camera_write(const Camera& c, uint8_t out[CAMERA_FILE_SIZE]);
void camera_read(Camera& c, const uint8_t in[CAMERA_FILE_SIZE]);

// ---- Tables --------------------------------------------------------------------------------
extern const int16_t ALTITUDE_TABLE[16]; // km steps, 250 .. 15000, ends repeated
extern const int16_t DIRECTION_TABLE[8]; // entry k, k+1: lon and lat sign of direction k
extern const int16_t LON_SPEEDUP[11];    // by latitude / 2731, -5..5

// ---- Small queries and setters -------------------------------------------------------------
int16_t camera_altitude(const Camera& c);    // distance - radius
Angle camera_geo_lon(const Camera& c);       // lon - earth_turn
int16_t camera_zoom_factor(const Camera& c); // (focal + 64) >> 7: 3, 4, 5, 7
void camera_set_lon(Camera& c, Angle geo_lon);
void camera_reset_view(Camera& c);
void camera_stop_orbit(Camera& c); // Orbit becomes Earth
void camera_pole_wrap(Camera& c);  // across a pole: opposite meridian, facing back
void camera_clamp_altitude(Camera& c);
int16_t altitude_level(int16_t altitude); // 2..13

// ---- Actions -------------------------------------------------------------------------------
// Camera actions: the group in the high nibble (only bits 4 and 5 count), the code in the low
// nibble. The eye group moves the eye, the view group turns the view from it.
enum CameraAction : uint8_t {
    ACTION_NONE = 0x00,
    ACTION_EYE = 0x10,
    ACTION_VIEW = 0x20,
    ACTION_GROUP_BITS = 0x30,
    ACTION_CODE_BITS = 0x0F,

    EYE_NORTH = 0x11, // travel, relative to the azimuth
    EYE_EAST = 0x12,
    EYE_SOUTH = 0x13,
    EYE_WEST = 0x14,
    EYE_CLIMB = 0x15, // altitude steps
    EYE_DESCEND = 0x16,
    EYE_HIGH = 0x1A,          // altitude 10000 km
    EYE_LOW = 0x1B,           // altitude 400 km
    EYE_GO_TO_FEATURE = 0x1C, // and look straight down

    VIEW_RAISE = 0x21, // elevation
    VIEW_RIGHT = 0x22, // azimuth
    VIEW_LOWER = 0x23,
    VIEW_LEFT = 0x24,
    VIEW_STRAIGHT = 0x27, // elevation, azimuth and tilt 0
    VIEW_TILT_PLUS = 0x28,
    VIEW_TILT_MINUS = 0x29,
    VIEW_GO_TO_FEATURE = 0x2C, // keeping the view
};
// The low nibble, which eye_move, view_turn and camera_action switch on.
constexpr int action_code(uint8_t action) {
    return action & ACTION_CODE_BITS;
}

struct CameraCommand {
    uint8_t action;
    uint8_t amount;
};

// The identified point (Identification's point_valid, point_lat, point_lon; geographic).
struct CameraTarget {
    int16_t valid;
    Angle lat;
    Angle lon;
};

// 0 with no valid point; else moves the eye there (reset = 1 also straightens the view),
// ends an orbit and returns 1.
int16_t camera_go_to_feature(Camera& c, const CameraTarget& target, int16_t reset);
// Performs the command; raises EV_EYE_MOVED (eye group) or EV_REDRAW (view group).
void camera_action(Camera& c, CameraCommand command, const CameraTarget& target);

void eye_move(Camera& c, int code, int n);
void travel_latlon(Camera& c, int code, int n);
void travel_sight(Camera& c, int code, int n);
void view_turn(Camera& c, int code, int n);

struct NavKey {
    int16_t code; // key code as the input subsystem reports it (input/keys.h)
    uint8_t action;
    uint8_t amount;
};
constexpr int NAV_KEY_ROWS = 62;                     // keys listed
constexpr int16_t NAV_KEY_END = -1;                  // the code 0xFFFF ending the table
extern const NavKey NAV_KEY_TABLE[NAV_KEY_ROWS + 1]; // then NAV_KEY_END, action 0
// The command of the first row with this code; action 0 for keys that are not navigation.
CameraCommand nav_key_lookup(int16_t code);

// ---- Arrow icons ---------------------------------------------------------------------------
struct ArrowIcon {
    int16_t x, y; // top-left corner of the 16 x 16 button
    uint8_t glyph;
    uint8_t colour;
    uint8_t action;
};
constexpr int ARROW_ICON_COUNT = 12;
extern const ArrowIcon ARROW_ICONS[ARROW_ICON_COUNT]; // icons 1..12; used from 12 down

// Draws one icon button; installed by the user interface. Without one nothing is drawn and
// no icon answers clicks.
using ArrowIconPainter = void (*)(const ArrowIcon& icon);
void arrow_icons_set_painter(ArrowIconPainter painter);
// Draws every icon (12 down to 1) when show_arrows is set; marks each as drawn.
void arrow_icons_draw(int16_t show_arrows);
// Forgets that the icons were drawn (a new screen).
void arrow_icons_reset();
// Action of the first drawn icon strictly containing (x, y); 0 for none or show_arrows clear.
uint8_t arrow_icon_hit(int16_t x, int16_t y, int16_t show_arrows);
// The amount an icon click carries: 12 for view actions, 1 for eye actions.
inline uint8_t arrow_icon_amount(uint8_t action) {
    return (action & ACTION_VIEW) ? 12 : 1;
}

// ---- View transform and projection ---------------------------------------------------------
struct ScreenPoint {
    int16_t x, y;  // pixels; x grows to the east side of the view, y downwards
    int16_t depth; // km in front of the eye; 0 when less than 150 km in front
};

// Once per frame before drawing: move-with rule with the Sun's declination and Greenwich
// hour angle, eye vector, horizon, Sun geometry, elevation limit, view matrix, translation.
void camera_update(Camera& c, Angle sun_declination, Angle sun_hour_angle);

// This frame's view rows, translations and lens widened to 32 bits once, for the loops that
// project many points (the map overlays): projector_project gives what project_point gives.
struct Projector {
    int32_t forward_x, forward_y, forward_z;
    int32_t up_x, up_y, up_z;
    int32_t right_x, right_y, right_z;
    int32_t t_forward, t_up, t_right;
    int32_t focal;
    // 2048 - 4096 t of each row: its rounding and translation as one term (projector_fits).
    int32_t lead_forward, lead_up, lead_right;
};
inline Projector projector_of(const Camera& c) {
    const auto lead = [](int16_t t) { return 2048 - 4096 * int32_t{t}; };
    return Projector{
        c.forward.x, c.forward.y,       c.forward.z,  c.up.x,         c.up.y, c.up.z,
        c.right.x,   c.right.y,         c.right.z,    c.t_forward,    c.t_up, c.t_right,
        c.focal,     lead(c.t_forward), lead(c.t_up), lead(c.t_right)};
}
// vec_dot with a row already widened: the same three shifted products and one rounding.
inline int32_t projector_dot(int32_t ax, int32_t ay, int32_t az, Vec3 p) {
    const int32_t q = ((ax * p.x) >> 2) + ((ay * p.y) >> 2) + ((az * p.z) >> 2);
    return wrap_i16((q + 2048) >> 12);
}
// Whether no dot product of a row with a point of components at most |radius| can wrap:
// |q| <= (|ax| + |ay| + |az|) |radius| / 4 + 3, so (q + 2048) >> 12 stays under 32001.
inline bool projector_fits(const Projector& k, int16_t radius) {
    const int64_t r = radius < 0 ? -int64_t{radius} : int64_t{radius};
    const auto fits = [r](int64_t x, int64_t y, int64_t z) {
        const int64_t sum = (x < 0 ? -x : x) + (y < 0 ? -y : y) + (z < 0 ? -z : z);
        return sum * r < int64_t{32000} * 16384;
    };
    return fits(k.forward_x, k.forward_y, k.forward_z) && fits(k.up_x, k.up_y, k.up_z) &&
           fits(k.right_x, k.right_y, k.right_z);
}
// projector_dot(row, p) - t where that dot cannot wrap: floor((q + 2048) / 4096) - t is
// floor((q + 2048 - 4096 t) / 4096), one shift.
inline int32_t projector_dot_less(int32_t ax, int32_t ay, int32_t az, int32_t lead, Vec3 p) {
    const int32_t q = ((ax * p.x) >> 2) + ((ay * p.y) >> 2) + ((az * p.z) >> 2);
    return (q + lead) >> 12;
}
// The screen place of a point whose depth g, up v and west u (before the depth clamp) are
// known.
inline void projector_place(int32_t f, int32_t g, int32_t v, int32_t u, ScreenPoint& out) {
    if (g >= 150) {
        out.depth = wrap_i16(g);
    } else {
        out.depth = 0;
        g = 150;
    }
    // Clamped to 16384 pixels from the centre so later 16-bit sums cannot overflow. With
    // f <= g the clamp distance f 16384 / g is only worked out for a point that needs it.
    const int32_t lim = f > g ? g * 16384 / f : 16384;
    // -lim < v < lim as one unsigned test: lim is at least 75 (g >= 150, f < 32768).
    const auto within = [lim](int32_t w) {
        return static_cast<uint32_t>(w + lim - 1) <= static_cast<uint32_t>(2 * lim - 2);
    };
    int32_t y, x;
    if (within(v) && within(u)) {
        y = SCREEN_CENTRE_Y - f * v / g;
        x = SCREEN_CENTRE_X + f * u / g;
    } else {
        const int32_t big = f > g ? 16384 : f * 16384 / g;
        y = v <= -lim  ? SCREEN_CENTRE_Y + big
            : v >= lim ? SCREEN_CENTRE_Y - big
                       : SCREEN_CENTRE_Y - f * v / g;
        x = u <= -lim  ? SCREEN_CENTRE_X - big
            : u >= lim ? SCREEN_CENTRE_X + big
                       : SCREEN_CENTRE_X + f * u / g;
    }
    out.x = wrap_i16(x);
    out.y = wrap_i16(y);
}
inline void projector_project(const Projector& k, Vec3 p, ScreenPoint& out) {
    const int32_t g = projector_dot(k.forward_x, k.forward_y, k.forward_z, p) - k.t_forward;
    const int32_t v = projector_dot(k.up_x, k.up_y, k.up_z, p) - k.t_up;
    const int32_t u = k.t_right - projector_dot(k.right_x, k.right_y, k.right_z, p); // west
    projector_place(k.focal, g, v, u, out);
}
// projector_project of a point with components at most |radius| when
// projector_fits(k, radius).
inline void projector_project_fitting(const Projector& k, Vec3 p, ScreenPoint& out) {
    const int32_t g = projector_dot_less(k.forward_x, k.forward_y, k.forward_z, k.lead_forward, p);
    const int32_t v = projector_dot_less(k.up_x, k.up_y, k.up_z, k.lead_up, p);
    const int32_t u = -projector_dot_less(k.right_x, k.right_y, k.right_z, k.lead_right, p);
    projector_place(k.focal, g, v, u, out);
}

// Projects a render-frame position in km; returns 1 always.
inline int16_t project_point(const Camera& c, Vec3 p, ScreenPoint& out) {
    projector_project(projector_of(c), p, out);
    return 1;
}

int16_t eye_distance(const Camera& c, Vec3 p); // fx_hypot3(eye - p)
int16_t sun_side(const Camera& c, Vec3 p);     // vec_dot(p, sun): positive on the day side
int16_t depth_index(const Camera& c, Vec3 p);  // 0 below the eye .. 16 at the horizon

// Half the range of render longitudes of the latitude circle that faces the eye (centred on
// lon) / that is lit (centred on sun_lon); 0 none, 32767 all.
Angle visible_halfwidth(const Camera& c, Angle lat);
Angle lit_halfwidth(const Camera& c, Angle lat);

// ---- Latitude bands ------------------------------------------------------------------------
struct LongitudeWindow {
    Angle lo, hi;
    int16_t some;    // 1 when any longitude is inside
    int16_t partial; // 1 when not every longitude is inside
};

struct LatitudeBand {
    Angle band_lat;
    LongitudeWindow view_window; // longitudes facing the eye
    LongitudeWindow lit_window;  // longitudes in daylight
};

constexpr int LATITUDE_BAND_COUNT = 32;
extern LatitudeBand g_bands[LATITUDE_BAND_COUNT];

void bands_init();                  // band_lat = -15872 + 1024 i
void bands_update(const Camera& c); // both windows of every band
void window_set(LongitudeWindow& w, Angle centre, Angle halfwidth);
// Inline, as the map overlays and the grid ask these for every feature and grid point.
// (lat + 16384) / 1024, limited to 0..31.
inline int band_index(Angle lat) {
    // A shift, not a division: the two differ only below -16384, which both limit to 0.
    const int i = (int32_t{lat} + 16384) >> 10;
    return i < 0 ? 0 : i > 31 ? 31 : i;
}
inline int16_t window_contains(const LongitudeWindow& w, Angle lon) {
    if (!w.some) return 0;
    if (!w.partial) return 1;
    if (w.hi > w.lo) return lon > w.lo && lon < w.hi;
    return lon > w.lo || lon < w.hi; // the window wraps through 180 degrees
}
// Whether the point (geographic longitude, latitude) lies in its band's view window.
inline int16_t point_in_view(const Camera& c, Angle geo_lon, Angle lat) {
    const Angle render_lon = wrap_i16(int32_t{geo_lon} + c.earth_turn);
    return window_contains(g_bands[band_index(lat)].view_window, render_lon);
}

// ---- Picking -------------------------------------------------------------------------------
// 0 when the ray through the pixel hits the globe (pick fields set, pick_valid 1, the pixel
// in pick_x, pick_y); 1 when it misses (pick_lat, pick_lon, pick_valid 0, pick_x and pick_y
// -1; pick_range unchanged).
int16_t screen_to_globe(Camera& c, int16_t x, int16_t y);
void pick_clear(Camera& c);

// ---- Orbit ---------------------------------------------------------------------------------
struct OrbitRecord {
    Angle node_lon;        // geographic longitude of the reference meridian at the start
    Angle inclination;     // eye latitude at the start; its sign gives the sense
    int32_t start_minutes; // simulated minute count at the start
    int16_t rate;          // binary-angle units per minute along the orbit
    int16_t restart;       // 1 until the first step has fixed node_lon
    int16_t rate_per_sec;  // rate / 60
};

constexpr size_t ORBIT_FILE_SIZE = 14;
extern OrbitRecord g_orbit;
void orbit_write(const OrbitRecord& o, uint8_t out[ORBIT_FILE_SIZE]);
void orbit_read(OrbitRecord& o, const uint8_t in[ORBIT_FILE_SIZE]);

// What the orbit reads of the simulated clock (its fields of the same names).
struct OrbitClock {
    int32_t sim_minutes;
    int16_t real_seconds;
    int16_t start_seconds;
    int16_t speed; // 0 or less: stopped
};

// Starts an orbit from the eye's place (only when move_with is Orbit).
void orbit_start(OrbitRecord& o, const Camera& c, int32_t sim_minutes);
// Advances the eye along the orbit; uses and clears EV_TIME_SET, clears EV_MARK, raises
// EV_EYE_MOVED.
void orbit_step(OrbitRecord& o, Camera& c, const OrbitClock& clock);
// Seconds (0..20) the main loop may wait for input before drawing again; 0 = no time-out.
int16_t orbit_frame_interval(const OrbitRecord& o, const Camera& c, int16_t speed);
// Position on the orbit for orbit angle u and inclination i; orbit_longitude uses what the
// orbit_latitude call just before it (same u and i) left behind.
Angle orbit_latitude(Angle u, Angle i);
Angle orbit_longitude(Angle u, Angle i);
