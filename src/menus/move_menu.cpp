// The Move menu: the eye's place, altitude and way of moving.
#include "menus/menus_internal.h"

#include <cstdio>
#include <new>

#include "core/core.h"

#include "camera/camera.h"
#include "features/features.h"
#include "fixmath/fixmath.h"
#include "timekeeping/timekeeping.h"

int16_t g_move_lat = 0;
int16_t g_move_lon = 0;
int16_t g_move_alt = 0;
int16_t g_move_go_to = 0;

namespace {

enum : int16_t {
    ID_LAT = 1,
    ID_LON = 2,
    ID_ALT = 3,
    ID_MOVE_WITH = 4,
    ID_GO_TO = 5,
    ID_TRAVEL = 6
};

const int16_t MOVE_WITH_VALUES[3] = {MOVE_WITH_SUN, MOVE_WITH_EARTH, MOVE_WITH_ORBIT};
const char MOVE_WITH_TEXTS[] = "Sun  \0"
                               "Earth\0"
                               "Orbit";
const char TRAVEL_BY_WORDS[] = "Lat Lon\0Sight";
const char NO_YES[] = "No\0Yes";

// The altitude field, whose suffix follows the chosen units at each opening.
NumberField* g_altitude_field = nullptr;

constexpr bool has(uint16_t mask, int16_t id) {
    return (mask & (1u << id)) != 0;
}

int16_t clamp(int16_t v, int16_t lo, int16_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

} // namespace

void move_menu_on_open() {
    g_move_go_to = 0;
    g_move_lon = fx_mul(90, camera_geo_lon(g_camera));
    g_move_lat = fx_mul(90, g_camera.lat);
    g_move_alt = units_from_km(camera_altitude(g_camera));
    // The unit suffix has three characters (" Km"), one more than number_field_set_suffix
    // keeps, and the field has room for three.
    if (g_altitude_field)
        std::snprintf(g_altitude_field->suffix, sizeof g_altitude_field->suffix, "%s",
                      unit_suffix(g_view_options));
}

void move_menu_on_change(uint16_t mask) {
    if (mask == 0) return;
    Camera& c = g_camera;
    if (has(mask, ID_LON)) {
        // 180 degrees and beyond, either way, is the antimeridian (fx_div would overflow).
        if (g_move_lon <= -180 || g_move_lon >= 180)
            camera_set_lon(c, wrap_i16(0x8000));
        else
            camera_set_lon(c, fx_div(g_move_lon, 90));
        c.dirty = 1;
    }
    if (has(mask, ID_LAT)) {
        g_move_lat = clamp(g_move_lat, -90, 90);
        c.lat = fx_div(g_move_lat, 90);
        camera_pole_wrap(c);
        c.dirty = 1;
    }
    if (g_move_go_to) {
        camera_go_to_feature(c, identified_target(g_identification), 0);
        g_move_go_to = 0;
    }
    if (has(mask, ID_ALT)) {
        g_move_alt = clamp(g_move_alt, 100, 15000);
        // Summed in 32 bits: 15000 nautical miles and the radius pass 32767 km, which must
        // read as "too high", not wrap round to a negative distance.
        const int32_t distance = int32_t{units_to_km(g_move_alt)} + c.radius;
        c.distance = wrap_i16(distance > 32767 ? 32767 : distance);
        camera_clamp_altitude(c);
    }
    orbit_start(g_orbit, c, g_sim_clock.sim_minutes);
    event_raise(EV_EYE_MOVED);
}

void move_menu_fill() {
    Menu& m = g_move_menu;
    auto* lat = new (std::nothrow) NumberField("Latitude  ", ID_LAT, &g_move_lat, 6, 0x22);
    if (lat) number_field_set_suffix(*lat, "^");
    menu_add(m, lat);
    auto* lon = new (std::nothrow) NumberField("Longitude ", ID_LON, &g_move_lon, 6, 0x42);
    if (lon) number_field_set_suffix(*lon, "^");
    menu_add(m, lon);
    g_altitude_field = new (std::nothrow) NumberField("Altitude  ", ID_ALT, &g_move_alt, 8, 0x02);
    menu_add(m, g_altitude_field);
    menu_add(m, new (std::nothrow) ChoiceField("Move With", ID_MOVE_WITH, &g_camera.move_with,
                                               MOVE_WITH_VALUES, MOVE_WITH_TEXTS, 3, 5, 0));
    menu_add(m, new (std::nothrow) YesNoField("Travel By", ID_TRAVEL, &g_camera.travel_by,
                                              TRAVEL_BY_WORDS, 12, 0));
    menu_add(m, new (std::nothrow)
                    YesNoField("Go To Feature ", ID_GO_TO, &g_move_go_to, NO_YES, 5, 0));
    menu_set_on_open(m, move_menu_on_open);
    menu_set_on_change(m, move_menu_on_change);
    add_ok_clear_cancel_help(m);
}
