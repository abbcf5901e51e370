// Region files "<name>.geo": the names, features and arcs of one region with the six blocks
// of point deltas its arcs walk.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/host.h"
#include "mapdata/mapdata.h"
#include "mapdata/mapdata_internal.h"

namespace {

constexpr size_t POINT_GROUP_FILE_SIZE = 8;

// The bounds, the spare word, three headers and six groups: all must be read whole.
bool region_head_read(MapSource& src, Region& region) {
    uint8_t bounds[REGION_BOUNDS_SIZE];
    uint8_t spare[2];
    if (src.read(bounds, sizeof bounds) != sizeof bounds) return false;
    region_bounds_decode(bounds, region.bounds);
    if (src.read(spare, 2) != 2) return false;
    region.spare = map_i16(spare);
    if (!table_header_read(src, region.names) || !table_header_read(src, region.features) ||
        !table_header_read(src, region.arcs))
        return false;
    for (PointGroup& g : region.groups) {
        // Each group takes eight bytes in the file but only the first two words are kept. The
        // other four bytes must still be read, or the next group would start in the wrong place.
        uint8_t bytes[POINT_GROUP_FILE_SIZE];
        if (src.read(bytes, sizeof bytes) != sizeof bytes) return false;
        g.arcs = map_i16(bytes + 0);
        g.deltas = map_i16(bytes + 2);
    }
    return true;
}

// Arc records hold every field, their sides are -1 or areas, and no place is bound yet.
bool arc_table_check(const TableHeader& arcs, const TableHeader& features) {
    if (arcs.count1 > 0 && arcs.size1 < ARC_MIN_SIZE) {
        error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TABLE_FIRST_BLOCK_SHORT);
        return false;
    }
    if (arcs.count2 > 0 && arcs.size2 < ARC_MIN_SIZE) {
        error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TABLE_SECOND_BLOCK_SHORT);
        return false;
    }
    for (int32_t i = 0; i < arcs.total; ++i) {
        uint8_t* arc = table_element(arcs, static_cast<uint16_t>(i));
        std::memset(arc + ARC_PLACE, 0, 4); // the file's bytes here mean nothing
        const int16_t b = arc_side_b(arc), a = arc_side_a(arc);
        if (b < -1 || b >= features.count1 || a < -1 || a >= features.count1) {
            error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR,
                      i < arcs.count1 ? SITE_TABLE_FIRST_BLOCK_SHORT
                                      : SITE_TABLE_SECOND_BLOCK_SHORT);
            return false;
        }
    }
    return true;
}

bool point_blocks_read(MapSource& src, Region& region) {
    for (PointGroup& g : region.groups) {
        if (g.deltas < 0 || g.deltas > POINT_GROUP_MAX_DELTAS) return false;
        if (g.deltas == 0) continue;
        const uint32_t bytes = static_cast<uint32_t>(g.deltas) * ARC_DELTA_SIZE;
        g.block = static_cast<uint8_t*>(host_farheap_alloc(bytes));
        if (!g.block) {
            error_add(MSG_NO_MEMORY, SEV_ERROR, SITE_REGION_DETAIL);
            return false;
        }
        if (src.read(g.block, bytes) != bytes) return false;
    }
    return true;
}

// A base name that stays a plain file name in the current directory.
bool region_name_safe(const char* name) {
    const size_t n = std::strlen(name);
    if (n == 0 || n > REGION_NAME_MAX) return false;
    for (size_t i = 0; i < n; ++i) {
        const char c = name[i];
        // Dots, slashes, colons and spaces all fail, so a name that already has an extension is
        // refused; region_load adds ".geo" itself.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

} // namespace

Region g_region;

bool arcs_bind_points(Region& region) {
    TableHeader& arcs = region.arcs;
    int32_t i = 0;
    bool ok = true;
    for (int j = 0; j < POINT_GROUP_COUNT && ok; ++j) {
        const PointGroup& g = region.groups[j];
        if (g.arcs < 0) ok = false;
        const int32_t block_bytes = g.block ? int32_t{g.deltas} * int32_t{ARC_DELTA_SIZE} : 0;
        int32_t place = 0;
        for (int32_t k = 0; ok && k < g.arcs; ++k, ++i) {
            if (i >= arcs.total) {
                ok = false;
                break;
            }
            uint8_t* arc = table_element(arcs, static_cast<uint16_t>(i));
            const int32_t points = arc_points(arc);
            const int32_t need = (points - 1) * int32_t{ARC_DELTA_SIZE};
            // A query-only arc reads its points at the place of the arc after it.
            if (points < 1 || place + need > block_bytes) {
                ok = false;
                break;
            }
            map_put_u16(arc + ARC_PLACE, static_cast<uint16_t>(place));
            arc[ARC_PLACE + 2] = static_cast<uint8_t>(j);
            arc[ARC_PLACE + 3] = ARC_BOUND;
            if (arc_kind(arc) != ARC_KIND_QUERY_ONLY) place += need;
        }
    }
    if (ok && i != arcs.total) ok = false;
    if (!ok) {
        // No arc keeps a place from a binding that did not finish.
        for (int32_t k = 0; k < arcs.total; ++k)
            std::memset(table_element(arcs, static_cast<uint16_t>(k)) + ARC_PLACE, 0, 4);
        error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_MAP_FILE_DAMAGED);
    }
    return ok;
}

bool region_read(MapSource& src, Region& region) {
    region_free(region);
    bool ok = section_marker_check(src, 0) && region_head_read(src, region) &&
              section_marker_check(src, 1) && table_load(src, region.names) &&
              name_pool_check(region.names) && section_marker_check(src, 2) &&
              table_load(src, region.features) && feature_table_check(region.features) &&
              section_marker_check(src, 3) && table_load(src, region.arcs) &&
              arc_table_check(region.arcs, region.features) && section_marker_check(src, 4) &&
              point_blocks_read(src, region) && section_marker_check(src, 5);
    if (ok) ok = arcs_bind_points(region);
    region.features.link = &region.names;
    if (!ok) {
        // The blocks stay until region_free, but nothing may walk them.
        table_disown(region.names);
        table_disown(region.features);
        table_disown(region.arcs);
        for (PointGroup& g : region.groups) g.arcs = g.deltas = 0;
        error_add(MSG_COULD_NOT_READ, SEV_ERROR, SITE_MAP_FILE_DAMAGED);
    }
    return ok;
}

bool region_load(const char* base_name, Region& region) {
    if (!base_name || !region_name_safe(base_name)) {
        error_add(MSG_FILE_NOT_FOUND, SEV_ERROR, SITE_MAP_FILE_MISSING);
        return false;
    }
    const std::string path = std::string(base_name) + ".geo";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error_add(MSG_FILE_NOT_FOUND, SEV_ERROR, SITE_MAP_FILE_MISSING);
        return false;
    }
    MapFileSource src(file);
    const bool ok = region_read(src, region);
    std::fclose(file);
    return ok;
}

void region_free(Region& region) {
    for (PointGroup& g : region.groups) {
        if (g.block) host_farheap_free(g.block);
        // Clearing the pointer lets this run again on the same region, as region_read does on
        // entry, without freeing a block twice.
        g.block = nullptr;
    }
    table_free(region.names);
    table_free(region.features);
    table_free(region.arcs);
}
