// Fuzz target: geofiles.reg as read by the product, with region choices over the result.
#include <cstring>

#include "mapdata/mapdata.h"

// Feeds the input to registry_read and, if that succeeds, measures every entry's name and runs
// region_select for three eye positions. The table is freed whether or not the read succeeded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    error_log_init(g_error_log);
    TableHeader registry;
    MapMemorySource src(data, size);
    if (registry_read(src, registry)) {
        size_t sum = 0;
        for (int32_t i = 0; i < registry.total; ++i)
            sum += std::strlen(registry_name(registry, static_cast<uint16_t>(i)));
        const int16_t eyes[][3] = {{0, 0, 0}, {400, 5000, -32000}, {32767, -16384, 32767}};
        for (const auto& e : eyes) {
            const int16_t i = region_select(e[0], e[1], e[2], registry);
            // A negative result must not reach the cast, which would turn -1 into index 65535.
            if (i >= 0) sum += std::strlen(registry_name(registry, static_cast<uint16_t>(i)));
        }
        if (sum == 1) error_log_count(g_error_log);
    }
    registry_free(registry);
    return 0;
}
