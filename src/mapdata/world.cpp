// The world file world.glo: names and features of the whole world, without outlines, read
// only for a whole-world search and released before the next full redraw.
#include <cstdio>

#include "mapdata/mapdata.h"
#include "mapdata/mapdata_internal.h"

WorldFile g_world;

bool world_file_read(MapSource& src, WorldFile& world) {
    if (world.loaded) return false;
    table_free(world.names);
    table_free(world.features);
    const bool ok = section_marker_check(src, 0) && table_header_read(src, world.names) &&
                    table_header_read(src, world.features) && section_marker_check(src, 1) &&
                    table_load(src, world.names) && name_pool_check(world.names) &&
                    section_marker_check(src, 2) && table_load(src, world.features) &&
                    feature_table_check(world.features) && section_marker_check(src, 3);
    if (ok) {
        world.loaded = true;
    } else {
        table_disown(world.names);
        table_disown(world.features);
        error_add(MSG_COULD_NOT_READ, SEV_ERROR, SITE_WORLD_FILE_UNREADABLE);
    }
    world.features.link = &world.names;
    return ok;
}

bool world_file_load() {
    if (g_world.loaded) return false;
    std::FILE* file = std::fopen("world.glo", "rb");
    if (!file) {
        error_add(MSG_FILE_NOT_FOUND, SEV_ERROR, SITE_WORLD_FILE_MISSING);
        return false;
    }
    MapFileSource src(file);
    const bool ok = world_file_read(src, g_world);
    std::fclose(file);
    return ok;
}

void world_file_free(WorldFile& world) {
    table_free(world.names);
    table_free(world.features);
    world.loaded = false;
}
