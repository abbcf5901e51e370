// The region check of each frame: regional detail follows the eye.
#include "app/app.h"

#include <cctype>

#include "camera/camera.h"
#include "features/features.h"
#include "mapdata/mapdata.h"

namespace {

constexpr int UNIT_NAME_COMPARED = 8;

bool names_match(const char* a, const char* b) {
    for (int i = 0; i < UNIT_NAME_COMPARED; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
    return true;
}

// The first country of the new region named as the unit last identified, or -1.
int16_t shown_unit_in_region() {
    const char* unit = g_view_options.unit_name;
    if (unit[0] == 0) return -1;
    const TableHeader& features = g_region.features;
    for (int32_t i = 0; i < features.total; ++i) {
        const uint8_t kind = feature_kind(table_element(features, static_cast<uint16_t>(i)));
        if (kind >= 2 && kind <= 6 &&
            names_match(feature_name(features, static_cast<uint16_t>(i)), unit))
            return static_cast<int16_t>(i);
    }
    return -1;
}

} // namespace

void region_check() {
    const int16_t altitude = camera_altitude(g_camera);
    const Angle lat = g_camera.lat;
    const Angle lon = camera_geo_lon(g_camera);
    if (g_startup_stage > 1 && g_current_region != 0 &&
        region_contains(g_region.bounds, altitude, lat, lon)) {
        return;
    }
    const int16_t entry = region_select(altitude, lat, lon);
    const int32_t region = entry >= 0 ? int32_t{entry} + 1 : 0;
    if (region != 0 && region != g_current_region) {
        if (g_startup_stage > 1) region_free();
        region_load(registry_name(g_registry, static_cast<uint16_t>(entry)));
        g_region.entry = entry;
        g_view_options.shown_unit = shown_unit_in_region();
        origin_marker_update();
        g_current_region = region;
    }
    g_startup_stage = 2;
}
