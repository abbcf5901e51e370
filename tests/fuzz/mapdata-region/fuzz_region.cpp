// Fuzz target: a region file as read by the product. A loaded region has every arc walked
// and the point query run over it at all detail levels, as the renderer and identification
// would.
#include <cstring>

#include "mapdata/mapdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    error_log_init(g_error_log);
    Region region;
    MapMemorySource src(data, size);
    if (region_read(src, region)) {
        int32_t sum = 0;
        for (int32_t i = 0; i < region.arcs.total; ++i) {
            ArcWalk w =
                arc_walk_begin(region, table_element(region.arcs, static_cast<uint16_t>(i)));
            do sum += w.lon + w.lat + w.level;
            while (arc_walk_next(w));
        }
        for (int32_t i = 0; i < region.features.total; ++i) {
            uint8_t* f = table_element(region.features, static_cast<uint16_t>(i));
            sum += static_cast<int32_t>(
                std::strlen(feature_name(region.features, static_cast<uint16_t>(i))));
            if (i < region.features.count1)
                feature_set_level(f, static_cast<uint8_t>(i % 10));
            else
                feature_set_on_screen(f, true);
        }
        const Angle points[][2] = {{0, 0}, {100, -200}, {15500, 10}, {-3000, 32000}};
        for (const auto& p : points)
            for (int16_t mode = 1; mode <= 4; ++mode)
                sum += point_query(region, p[0], p[1], mode, 157);
        if (sum == 1) error_log_count(g_error_log);
    }
    region_free(region);
    return 0;
}
