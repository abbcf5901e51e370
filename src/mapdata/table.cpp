// The table-file container: section markers, 22-byte table headers, two-part tables held in
// far-heap blocks, name pools and the Feature record.
#include "mapdata/mapdata.h"

#include <cstring>

#include "host/host.h"
#include "mapdata/mapdata_internal.h"

namespace {

// A part's byte count, or -1 when its count or size is outside the format.
int32_t part_bytes(int16_t count, int16_t size) {
    // The count is tested before the size, so an empty part gives 0 whatever its size field holds.
    if (count < 0) return -1;
    if (count == 0) return 0;
    if (size <= 0) return -1;
    // Formed in 32 bits: 300 records of 200 bytes make 60000, which an int16_t could not hold.
    const int32_t bytes = int32_t{count} * size;
    return bytes > TABLE_PART_MAX_BYTES ? -1 : bytes;
}

// Reads one part into a new block; logs its own entry on failure.
bool part_load(MapSource& src, int32_t bytes, uint8_t** block, int16_t site_memory,
               int16_t site_garbage) {
    *block = static_cast<uint8_t*>(host_farheap_alloc(static_cast<uint32_t>(bytes)));
    if (!*block) {
        error_add(MSG_NO_MEMORY, SEV_ERROR, site_memory);
        return false;
    }
    // On a short read the block is already stored in the caller's header, so it is not freed here;
    // table_free or the next table_load releases it.
    if (src.read(*block, static_cast<size_t>(bytes)) != static_cast<size_t>(bytes)) {
        error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, site_garbage);
        return false;
    }
    return true;
}

} // namespace

size_t MapFileSource::read(void* dst, size_t n) {
    // Without a file this gives 0 bytes, which callers treat as a short read.
    return file_ ? std::fread(dst, 1, n, file_) : 0;
}

size_t MapMemorySource::read(void* dst, size_t n) {
    const size_t left = size_ - pos_;
    // Near the end the copy is cut short: with 10 bytes and pos_ at 8, a request for 4 returns 2
    // and the next returns 0.
    const size_t take = n < left ? n : left;
    if (take > 0) std::memcpy(dst, data_ + pos_, take);
    pos_ += take;
    return take;
}

const uint8_t SECTION_MARKERS[SECTION_MARKER_COUNT][4] = {
    {0x11, 0x19, 0x03, 0x02}, {0x21, 0x19, 0x27, 0x11}, {0x52, 0x19, 0x25, 0x01},
    {0x54, 0x19, 0x19, 0x05}, {0x83, 0x19, 0x26, 0x06}, {0x86, 0x19, 0x17, 0x06},
};

// The four bytes are consumed even when they do not match; nothing rewinds the source.
bool section_marker_check(MapSource& src, int k) {
    uint8_t bytes[4];
    if (src.read(bytes, 4) != 4) return false;
    // The remainder of a negative k is negative in C++, so the count is added before the second
    // remainder: with six markers, -1 selects 5 and 7 selects 1.
    const int m = ((k % SECTION_MARKER_COUNT) + SECTION_MARKER_COUNT) % SECTION_MARKER_COUNT;
    return std::memcmp(bytes, SECTION_MARKERS[m], 4) == 0;
}

// Sets only the counts and sizes; the block pointers and the link keep their values, which lets
// table_load free old blocks afterwards.
void table_header_decode(const uint8_t bytes[TABLE_HEADER_SIZE], TableHeader& t) {
    t.total = map_i16(bytes + 8);
    t.count1 = map_i16(bytes + 10);
    t.count2 = map_i16(bytes + 12);
    t.size1 = map_i16(bytes + 14);
    t.size2 = map_i16(bytes + 16);
}

bool table_header_read(MapSource& src, TableHeader& t) {
    uint8_t bytes[TABLE_HEADER_SIZE];
    // A short read returns before decoding and leaves t as it was.
    if (src.read(bytes, TABLE_HEADER_SIZE) != TABLE_HEADER_SIZE) return false;
    table_header_decode(bytes, t);
    return true;
}

bool table_load(MapSource& src, TableHeader& t) {
    // A reload must not strand the blocks of an earlier, failed read.
    if (t.block1) host_farheap_free(t.block1);
    if (t.block2) host_farheap_free(t.block2);
    t.block1 = t.block2 = nullptr;

    if (t.count1 == 0) {
        // Empty: nothing follows in the file, so nothing of the second part may be used.
        t.total = 0;
        t.count2 = 0;
        return true;
    }
    const int32_t bytes1 = part_bytes(t.count1, t.size1);
    if (bytes1 < 0) {
        error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TABLE_FIRST_BLOCK_SHORT);
        table_disown(t);
        return false;
    }
    const int32_t bytes2 = part_bytes(t.count2, t.size2);
    if (bytes2 < 0 || int32_t{t.total} != int32_t{t.count1} + t.count2) {
        error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TABLE_SECOND_BLOCK_SHORT);
        table_disown(t);
        return false;
    }
    const bool ok =
        part_load(src, bytes1, &t.block1, SITE_TABLE_FIRST_BLOCK_MEMORY,
                  SITE_TABLE_FIRST_BLOCK_SHORT) &&
        (t.count2 == 0 || part_load(src, bytes2, &t.block2, SITE_TABLE_SECOND_BLOCK_MEMORY,
                                    SITE_TABLE_SECOND_BLOCK_SHORT));
    if (!ok) table_disown(t);
    return ok;
}

void table_disown(TableHeader& t) {
    t.total = t.count1 = t.count2 = 0;
}

// Nulling the pointers makes a second call free nothing. The sizes and the link are left alone.
void table_free(TableHeader& t) {
    if (t.block1) host_farheap_free(t.block1);
    if (t.block2) host_farheap_free(t.block2);
    t.block1 = t.block2 = nullptr;
    t.total = t.count1 = t.count2 = 0;
}

// The result points into the pool's block and lasts only as long as that block. The string ends
// inside it because name_pool_check requires a NUL in the last byte.
const char* name_pool_at(const TableHeader& pool, uint16_t offset) {
    const uint16_t bytes = table_part1_bytes(pool);
    if (!pool.block1 || offset >= bytes) return "";
    return reinterpret_cast<const char*>(pool.block1) + offset;
}

const char* feature_name(const TableHeader& features, uint16_t i) {
    if (!features.link || i >= static_cast<uint16_t>(features.total)) return "";
    return name_pool_at(*features.link, feature_name_offset(table_element(features, i)));
}

// The end is exclusive: 3 to 6 covers 3, 4 and 5. A start above the end wraps round, so 10 to 2
// covers 10 and up, and everything below 2. Equal bounds cover nothing.
bool season_in_range(int8_t start, int8_t end, int16_t v) {
    if (start <= end) return start <= v && v < end;
    return v >= start || v < end;
}

Feature feature_decode(const uint8_t* f, bool area) {
    Feature r;
    r.name = feature_name_offset(f);
    r.parent = feature_parent(f);
    r.lon = feature_lon(f);
    r.lat = feature_lat(f);
    r.zone = feature_zone_word(f);
    r.kind = feature_kind(f);
    r.size = feature_size(f);
    r.half_width = feature_half_width(f);
    // A point record may be too short to hold the area fields, so they are not read from it.
    if (!area) return r;
    r.half_height = feature_half_height(f);
    r.season_start = feature_season_start(f);
    r.season_end = feature_season_end(f);
    r.season_colour = feature_season_colour(f);
    r.colour = feature_colour(f);
    r.political = feature_political(f);
    r.level = feature_level(f);
    r.frame_colour = feature_frame_colour(f);
    return r;
}

void feature_encode(const Feature& feature, bool area, uint8_t* f, size_t size) {
    std::memset(f, 0, size);
    map_put_u16(f + FEATURE_AT_NAME, feature.name);
    map_put_i16(f + FEATURE_AT_PARENT, feature.parent);
    map_put_i16(f + FEATURE_AT_LON, feature.lon);
    map_put_i16(f + FEATURE_AT_LAT, feature.lat);
    map_put_u16(f + FEATURE_AT_ZONE, feature.zone);
    f[FEATURE_AT_KIND] = feature.kind;
    f[FEATURE_AT_SIZE] = feature.size;
    map_put_i16(f + FEATURE_AT_HALF_WIDTH, feature.half_width);
    if (!area) return;
    map_put_i16(f + FEATURE_AT_HALF_HEIGHT, feature.half_height);
    f[FEATURE_AT_SEASON_START] = static_cast<uint8_t>(feature.season_start);
    f[FEATURE_AT_SEASON_END] = static_cast<uint8_t>(feature.season_end);
    map_put_u16(f + FEATURE_AT_SEASON_COLOUR, feature.season_colour);
    map_put_u16(f + FEATURE_AT_COLOUR, feature.colour);
    f[FEATURE_AT_POLITICAL] = feature.political;
    f[FEATURE_AT_LEVEL] = feature.level;
    map_put_u16(f + FEATURE_AT_FRAME_COLOUR, feature.frame_colour);
}

void arc_encode(int16_t side_b, int16_t side_a, Angle lon, Angle lat, int16_t points,
                uint8_t min_level, uint8_t kind, uint8_t* a, size_t size) {
    std::memset(a, 0, size);
    map_put_i16(a + ARC_AT_SIDE_B, side_b);
    map_put_i16(a + ARC_AT_SIDE_A, side_a);
    map_put_i16(a + ARC_AT_LON, lon);
    map_put_i16(a + ARC_AT_LAT, lat);
    map_put_i16(a + ARC_AT_POINTS, points);
    a[ARC_AT_MIN_LEVEL] = min_level;
    a[ARC_AT_KIND] = kind;
}

bool name_pool_check(const TableHeader& pool) {
    const uint16_t bytes = table_part1_bytes(pool);
    if (bytes == 0 || pool.block1[bytes - 1] == 0) return true;
    // A last name without its NUL would run past the block.
    error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TABLE_FIRST_BLOCK_SHORT);
    return false;
}

bool feature_table_check(const TableHeader& features) {
    if (features.count1 > 0 && features.size1 < FEATURE_AREA_MIN_SIZE) {
        error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TABLE_FIRST_BLOCK_SHORT);
        return false;
    }
    if (features.count2 > 0 && features.size2 < FEATURE_POINT_MIN_SIZE) {
        error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TABLE_SECOND_BLOCK_SHORT);
        return false;
    }
    // Parent walks read area fields, so a parent must be an area of this table.
    for (int32_t i = 0; i < features.total; ++i) {
        const int16_t parent = feature_parent(table_element(features, static_cast<uint16_t>(i)));
        if (parent < -1 || parent >= features.count1) {
            error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR,
                      i < features.count1 ? SITE_TABLE_FIRST_BLOCK_SHORT
                                          : SITE_TABLE_SECOND_BLOCK_SHORT);
            return false;
        }
    }
    return true;
}
