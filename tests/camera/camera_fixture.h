// Shared set-up for the camera tests: cameras completed by camera_update.
#pragma once

#include "camera/camera.h"

// The default camera after its first frame, the Sun over (0, 0).
inline Camera updated_camera(Angle lat = 0, Angle geo_lon = 0, int16_t altitude = 10000) {
    Camera c = camera_defaults();
    c.lat = lat;
    camera_set_lon(c, geo_lon);
    c.distance = static_cast<int16_t>(c.radius + altitude);
    camera_update(c, 0, 0);
    return c;
}

// Whole degrees to a binary angle, as the menus convert them.
inline Angle deg(int d) {
    return angle_from_degrees_full(static_cast<int16_t>(d));
}

// Signed difference of two angles on the circle.
inline int angle_gap(Angle a, Angle b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}
