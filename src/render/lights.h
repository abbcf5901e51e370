// City lights seen from afar: on the night side, a lit city whose own symbol shows nothing at
// this depth gets a mark of orange pixels, larger for larger cities and nearer eyes.
#pragma once

#include <cstdint>

#include "camera/camera.h"

struct LightFrame {
    bool on = false;        // some of the visible globe lies on the night side
    int16_t day_margin = 0; // sun_side above this: surely inside the lit region
};

// Worked out once a frame, from the eye and the Sun.
LightFrame light_frame_of(const Camera& c);

// Kinds 10..16: cities that light up at night (they have symbols).
inline bool kind_is_lit_city(uint8_t kind) {
    return kind >= 10 && kind <= 16;
}
// Kinds 34..36: a city, capital or national capital kept in a file only for its light: no
// symbol from that file's eyes.
inline bool kind_is_light_only(uint8_t kind) {
    return kind >= 34 && kind <= 36;
}

// The symbol code of the light of a city with this population code (the record's magnitude)
// at this depth; with_dot: over the distant dot, which still shows by day.
uint8_t light_code(uint16_t population_code, int16_t depth, int16_t focal, bool with_dot);

// Queues a light's mark unless the point lies surely in the lit region (it would draw nothing
// there) or the symbol queue is three quarters full (the lights leave room for the symbols).
void light_mark_add(const LightFrame& f, const Camera& c, Vec3 p, const ScreenPoint& sp,
                    uint8_t code);
