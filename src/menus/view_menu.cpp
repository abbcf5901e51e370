// The View menu: the direction of view (elevation, azimuth, tilt) and the lens.
#include "menus/menus_internal.h"

#include <new>

#include "core/core.h"

#include "camera/camera.h"
#include "fixmath/fixmath.h"

int16_t g_view_elevation = 0;
int16_t g_view_azimuth = 0;
int16_t g_view_tilt = 0;
int16_t g_view_zoom = 28;

namespace {

enum : int16_t { ID_ELEVATION = 1, ID_AZIMUTH = 2, ID_TILT = 3, ID_ZOOM = 4 };

// The focal length holds 18 x the lens in millimetres.
constexpr int16_t FOCAL_PER_MM = 18;

const int16_t ZOOM_VALUES[4] = {21, 28, 35, 50};
const char ZOOM_TEXTS[] = "21 mm\0"
                          "28 mm\0"
                          "35 mm\0"
                          "50 mm";

constexpr bool has(uint16_t mask, int16_t id) {
    return (mask & (1u << id)) != 0;
}

int16_t clamp(int16_t v, int16_t lo, int16_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

NumberField* degree_field(const char* label, int16_t id, int16_t* var) {
    auto* f = new (std::nothrow) NumberField(label, id, var, 4, 0x02);
    if (f) number_field_set_suffix(*f, "^");
    return f;
}

} // namespace

void view_menu_on_open() {
    g_view_zoom = wrap_i16((int32_t{g_camera.focal} + 9) / FOCAL_PER_MM);
    g_view_elevation = fx_mul(90, g_camera.elevation);
    g_view_azimuth = fx_mul(90, g_camera.azimuth);
    if (g_view_azimuth < 0) g_view_azimuth = wrap_i16(g_view_azimuth + 360);
    g_view_tilt = fx_mul(90, g_camera.tilt);
}

void view_menu_on_change(uint16_t mask) {
    if (mask == 0) return;
    Camera& c = g_camera;
    if (has(mask, ID_ZOOM)) c.focal = wrap_i16(int32_t{g_view_zoom} * FOCAL_PER_MM);
    if (has(mask, ID_ELEVATION)) {
        g_view_elevation = clamp(g_view_elevation, 0, 90);
        c.elevation = fx_div(g_view_elevation, 90);
    }
    // Whole turns wrap: 360 degrees is 0, -90 is 270.
    if (has(mask, ID_AZIMUTH)) c.azimuth = wrap_i16(int32_t{g_view_azimuth} * 16384 / 90);
    if (has(mask, ID_TILT)) {
        g_view_tilt = clamp(g_view_tilt, -180, 179);
        c.tilt = fx_div(g_view_tilt, 90);
    }
    c.dirty = 1;
    event_raise(EV_REDRAW);
}

void view_menu_fill() {
    Menu& m = g_view_menu;
    menu_add(m, degree_field("Elevation", ID_ELEVATION, &g_view_elevation));
    menu_add(m, degree_field("Azimuth  ", ID_AZIMUTH, &g_view_azimuth));
    menu_add(m, degree_field("Tilt     ", ID_TILT, &g_view_tilt));
    menu_add(m, new (std::nothrow) ChoiceField("Zoom   ", ID_ZOOM, &g_view_zoom, ZOOM_VALUES,
                                               ZOOM_TEXTS, 4, 5, 0));
    menu_set_on_open(m, view_menu_on_open);
    menu_set_on_change(m, view_menu_on_change);
    add_ok_clear_cancel_help(m);
}
