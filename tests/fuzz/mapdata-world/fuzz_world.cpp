// Fuzz target: world.glo as read by the product. Every record of a loaded file is read back
// with its name, so a check the loader misses shows up as a read outside the blocks.
#include <cstring>

#include "mapdata/mapdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    error_log_init(g_error_log);
    WorldFile world;
    MapMemorySource src(data, size);
    if (world_file_read(src, world)) {
        size_t sum = 0;
        for (int32_t i = 0; i < world.features.total; ++i) {
            const auto index = static_cast<uint16_t>(i);
            sum += std::strlen(feature_name(world.features, index));
            const Feature f =
                feature_decode(table_element(world.features, index), i < world.features.count1);
            sum +=
                static_cast<size_t>(f.kind) + std::strlen(kind_name_text(kind_name_number(f.kind)));
            int16_t p = f.parent;
            for (int step = 0; step < FEATURE_PARENT_STEPS_MAX && p >= 0; ++step)
                p = feature_parent(table_element(world.features, static_cast<uint16_t>(p)));
        }
        if (sum == 1) error_log_count(g_error_log); // keeps the reads observable
    }
    world_file_free(world);
    return 0;
}
