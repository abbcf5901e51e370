// The region registry geofiles.reg: the list of region files with their altitude ranges and
// latitude/longitude boxes, read once at start-up, and the choice of the region for an eye.
#include <cstdio>
#include <cstring>

#include "mapdata/mapdata.h"

namespace {

// s..n inclusive; a range with s >= n wraps round, equal bounds hold everything.
bool range_contains(int16_t s, int16_t n, int16_t v) {
    if (s < n) return s <= v && v <= n;
    // Used when a box crosses the point where angles wrap. With s = 30000 and n = -30000, the
    // values 31000 and -31000 are inside and 0 is outside. When s equals n, one of the two tests
    // holds for any v.
    return v >= s || v <= n;
}

bool area_contains(const RegionBounds& b, Angle lat, Angle lon) {
    return range_contains(b.south, b.north, lat) && range_contains(b.west, b.east, lon);
}

// Every entry holds its bounds and a NUL-terminated name of at most 11 characters.
bool registry_entries_check(const TableHeader& registry) {
    if (registry.count1 > 0 && registry.size1 < REGION_ENTRY_MIN_SIZE) return false;
    if (registry.count2 > 0 && registry.size2 < REGION_ENTRY_MIN_SIZE) return false;
    for (int32_t i = 0; i < registry.total; ++i) {
        const auto index = static_cast<uint16_t>(i);
        const size_t size =
            static_cast<size_t>(index < registry.count1 ? registry.size1 : registry.size2);
        // The subtraction is unsigned and relies on the size checks above, so
        // REGION_ENTRY_MIN_SIZE must not fall below REGION_NAME_OFFSET.
        size_t room = size - REGION_NAME_OFFSET;
        // The search stops at the longest allowed name, so a longer one is refused even if its
        // record has room for it and a NUL.
        if (room > REGION_NAME_MAX + 1) room = REGION_NAME_MAX + 1;
        const uint8_t* name = table_element(registry, index) + REGION_NAME_OFFSET;
        if (!std::memchr(name, 0, room)) return false;
    }
    return true;
}

} // namespace

TableHeader g_registry;
// Holds the last result of region_select, with -1 for no region.
int16_t g_registry_index = -1;

// The file order is south, west, north, east, not pairs of limits. region_bounds_encode must keep
// the same offsets.
void region_bounds_decode(const uint8_t bytes[REGION_BOUNDS_SIZE], RegionBounds& b) {
    b.alt_low = map_i16(bytes + 0);
    b.alt_high = map_i16(bytes + 2);
    b.south = map_i16(bytes + 4);
    b.west = map_i16(bytes + 6);
    b.north = map_i16(bytes + 8);
    b.east = map_i16(bytes + 10);
    b.unused = map_i16(bytes + 12);
}

void region_bounds_encode(const RegionBounds& b, uint8_t bytes[REGION_BOUNDS_SIZE]) {
    map_put_i16(bytes + 0, b.alt_low);
    map_put_i16(bytes + 2, b.alt_high);
    map_put_i16(bytes + 4, b.south);
    map_put_i16(bytes + 6, b.west);
    map_put_i16(bytes + 8, b.north);
    map_put_i16(bytes + 10, b.east);
    map_put_i16(bytes + 12, b.unused);
}

bool region_contains(const RegionBounds& b, int16_t altitude, Angle lat, Angle lon) {
    // Altitude limits are inclusive and do not wrap, unlike latitude and longitude.
    return b.alt_low <= altitude && altitude <= b.alt_high && area_contains(b, lat, lon);
}

bool registry_read(MapSource& src, TableHeader& registry) {
    table_free(registry);
    const bool ok = section_marker_check(src, 2) && table_header_read(src, registry) &&
                    section_marker_check(src, 3) && table_load(src, registry) &&
                    registry_entries_check(registry) && section_marker_check(src, 4);
    if (!ok) {
        table_disown(registry);
        error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_MAP_FILE_DAMAGED);
    }
    return ok;
}

bool registry_load() {
    std::FILE* file = std::fopen("geofiles.reg", "rb");
    if (!file) {
        error_add(MSG_FILE_NOT_FOUND, SEV_ERROR, SITE_MAP_FILE_MISSING);
        return false;
    }
    MapFileSource src(file);
    const bool ok = registry_read(src, g_registry);
    std::fclose(file);
    return ok;
}

void registry_free(TableHeader& registry) {
    table_free(registry);
}

RegionBounds registry_bounds(const TableHeader& registry, uint16_t i) {
    RegionBounds b;
    region_bounds_decode(table_element(registry, i), b);
    return b;
}

const char* registry_name(const TableHeader& registry, uint16_t i) {
    // The pointer leads into the table's own record and must not outlive the table. The NUL was
    // confirmed by registry_entries_check.
    return reinterpret_cast<const char*>(table_element(registry, i) + REGION_NAME_OFFSET);
}

// Picks the matching entry with the highest lower altitude limit. At altitude 500, entries
// starting at 100 and 300 both match if their upper limits allow, and the one at 300 wins. On a
// tie the earlier entry stays.
int16_t region_select(int16_t altitude, Angle lat, Angle lon, const TableHeader& registry) {
    int16_t found = -1;
    // Starting from 0 means an entry whose lower limit is 0 or less can be found only by the
    // second pass.
    int16_t best_low = 0;
    for (int32_t i = 0; i < registry.total; ++i) {
        const RegionBounds b = registry_bounds(registry, static_cast<uint16_t>(i));
        if (region_contains(b, altitude, lat, lon) && b.alt_low > best_low) {
            best_low = b.alt_low;
            found = static_cast<int16_t>(i);
        }
    }
    // With no match so far, altitude is ignored and only the box counts. There is no early exit,
    // so the last matching entry wins.
    if (found < 0) {
        for (int32_t i = 0; i < registry.total; ++i) {
            if (area_contains(registry_bounds(registry, static_cast<uint16_t>(i)), lat, lon))
                found = static_cast<int16_t>(i);
        }
    }
    // Stored on failure too, so -1 replaces an earlier choice.
    g_registry_index = found;
    return found;
}
