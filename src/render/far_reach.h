// Far points: a sure bound on how far a globe position may move and still project well
// outside the screen, so that the arc walk can pass over fine points that could only have
// been projected to learn that they lie off the screen. Internal to render/.
#pragma once

#include <cstdint>

#include "camera/camera.h"

// Pixels outside the band within which arc_feed counts a point as near.
constexpr int16_t ARC_NEAR_MARGIN = 50;

// What far_reach needs of this frame's camera; usable is false when the view matrix or the
// lens leave the bound unproved, and then no point is ever taken as far.
struct FarFrame {
    bool usable = false;
    int32_t vector_error_km = 0; // largest error of vec_from_geo's rounding, with room
};
FarFrame far_frame(const Camera& c);

// The largest |dlat| + |dlon| (binary angle units, each difference wrapped) such that every
// globe position that close to (lat, render_lon) projects more than ARC_NEAR_MARGIN pixels
// outside the band (screen_near with that margin fails); -1 when that is not sure even for
// the position itself.
int32_t far_reach(const Camera& c, const FarFrame& frame, Angle lat, Angle render_lon);

// |dlat| + |dlon| between two positions, each difference wrapped to a half turn.
inline int32_t angle_distance(Angle lat0, Angle lon0, Angle lat1, Angle lon1) {
    const int32_t dlat = wrap_i16(int32_t{lat1} - lat0), dlon = wrap_i16(int32_t{lon1} - lon0);
    return (dlat < 0 ? -dlat : dlat) + (dlon < 0 ? -dlon : dlon);
}
