#include "render/lights.h"

#include "fixmath/fixmath.h"
#include "render/render.h"

LightFrame light_frame_of(const Camera& c) {
    LightFrame f;
    // The whole visible cap is lit when the Sun stands within the horizon's angle of the eye:
    // distance x cos(eye, Sun) >= distance x cos(horizon) = tangent. The drawn terminator
    // lies 124 km further out, which covers the rounding.
    f.on = c.sun_height < c.tangent;
    f.day_margin = static_cast<int16_t>(vec_dot(c.sun, c.sun) / 16); // about 3.6 degrees in
    return f;
}

uint8_t light_code(uint16_t population_code, int16_t depth, int16_t focal, bool with_dot) {
    // The light's diameter as the map compiler draws its light area: 12 km and 24 km for
    // each square root of a million people.
    const int32_t thousands = population_code > 0 ? int32_t{population_code} - 1 : 0;
    const int32_t diameter_km = 12 + 24 * int32_t{fx_isqrt(thousands * 1000)} / 1000;
    // The mark covers about two thirds of the light's width on the screen (focal / depth
    // pixels a kilometre), at least one pixel.
    int32_t size = LIGHT_MARK_SIZES;
    if (depth > 0) size = (4 * diameter_km * focal + 3 * int32_t{depth}) / (6 * int32_t{depth});
    if (size < 1) size = 1;
    if (size > LIGHT_MARK_SIZES) size = LIGHT_MARK_SIZES;
    return static_cast<uint8_t>(LIGHT_CODE_FIRST + 4 * (size - 1) + (with_dot ? 2 : 0));
}

void light_mark_add(const LightFrame& f, const Camera& c, Vec3 p, const ScreenPoint& sp,
                    uint8_t code) {
    if (sun_side(c, p) > f.day_margin) return;
    if (!screen_near(sp, -4)) return;
    symbol_add_light(sp.x, sp.y, code);
}
