// Map data: the table-file container shared by every map file, the world file, the region
// registry and the region files, Feature and arc records, the kind table and the point query.
//
// Loaded tables keep their records as the file's bytes, in far-heap blocks of at most 65,535
// bytes each (the engine sizes its own buffers from what is left). Records are read and
// written through the little-endian accessors below, never by casting to a C++ struct:
//   const uint8_t* f = table_element(g_region.features, i);
//   Angle lat = feature_lat(f);
// Every accessor is inline and reads two bytes, so walking features and arcs per frame is as
// cheap as reading a struct. feature_decode gives a plain Feature record when that is handier.
//
// Loaders validate what they read, so that callers may trust it: a loaded feature table has
// area records of at least 26 bytes and point records of at least 14, every parent is -1 or an
// area feature, every arc side is -1 or an area feature, and every arc's points lie inside its
// point group. A name offset outside the name pool reads as "" (feature_name).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/core.h"
#include "fixmath/fixmath.h"

// ---- Little-endian fields ------------------------------------------------------------------

// The map files' names for the core's field accessors, used by every record below.
inline int16_t map_i16(const uint8_t* p) {
    return le_get_i16(p);
}
inline uint16_t map_u16(const uint8_t* p) {
    return le_get_u16(p);
}
inline void map_put_i16(uint8_t* p, int16_t v) {
    le_put_i16(p, v);
}
inline void map_put_u16(uint8_t* p, uint16_t v) {
    le_put_u16(p, v);
}

// ---- Byte sources --------------------------------------------------------------------------
// The loaders read through one of these, so tests and fuzz targets can feed bytes directly.

class MapSource {
  public:
    virtual ~MapSource() = default;
    // Reads up to n bytes; returns how many were read (short at the end of the data).
    virtual size_t read(void* dst, size_t n) = 0;
};

class MapFileSource final : public MapSource {
  public:
    explicit MapFileSource(std::FILE* file) : file_(file) {}
    size_t read(void* dst, size_t n) override;

  private:
    std::FILE* file_;
};

class MapMemorySource final : public MapSource {
  public:
    MapMemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t read(void* dst, size_t n) override;

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// ---- Table files ---------------------------------------------------------------------------

constexpr int SECTION_MARKER_COUNT = 6;
// Marker k as its four bytes in file order.
extern const uint8_t SECTION_MARKERS[SECTION_MARKER_COUNT][4];
// Reads 4 bytes; true only if all 4 were read and they equal marker k mod 6.
bool section_marker_check(MapSource& src, int k);

constexpr size_t TABLE_HEADER_SIZE = 22;
constexpr int32_t TABLE_PART_MAX_BYTES = 65535;

// A table: its header with the two blocks it holds in memory. A table with count1 == 0 is
// empty: no blocks, and total and count2 read 0 after table_load.
struct TableHeader {
    uint8_t* block1 = nullptr; // count1 records of size1 bytes (far heap)
    uint8_t* block2 = nullptr; // count2 records of size2 bytes
    int16_t total = 0;         // count1 + count2
    int16_t count1 = 0;
    int16_t count2 = 0;
    int16_t size1 = 0;
    int16_t size2 = 0;
    const TableHeader* link = nullptr; // a feature table's name pool
};

// The five counts and sizes of a 22-byte file header; the blocks and link are left alone.
void table_header_decode(const uint8_t bytes[TABLE_HEADER_SIZE], TableHeader& t);
// Reads 22 bytes into the counts and sizes; false when fewer were read.
bool table_header_read(MapSource& src, TableHeader& t);
// Reads both bodies into new far-heap blocks (any blocks the table held are released first).
// Logs "No Memory Left" 268/278, "Garbage In File" 269/279 (short read, a part over 65,535
// bytes, negative counts or sizes, total != count1 + count2, a zero record size).
bool table_load(MapSource& src, TableHeader& t);
// Releases both blocks; blocks, total, count1 and count2 become zero.
void table_free(TableHeader& t);
// Makes a table that failed to load read as empty (total, count1, count2 zero) while it keeps
// its blocks for table_free: nothing can then walk records that were never read or checked.
// table_load does this itself on failure; the file loaders do it to every table of a file
// that failed.
void table_disown(TableHeader& t);
// Record i: first block for i < count1, else the second. Callers keep i below total.
inline uint8_t* table_element(const TableHeader& t, uint16_t i) {
    const auto c1 = static_cast<uint16_t>(t.count1);
    if (i < c1) return t.block1 + static_cast<size_t>(i) * static_cast<uint16_t>(t.size1);
    return t.block2 + static_cast<size_t>(i - c1) * static_cast<uint16_t>(t.size2);
}

// Bytes of a table's first part (a name pool's names).
inline uint16_t table_part1_bytes(const TableHeader& t) {
    if (t.count1 <= 0 || t.size1 <= 0) return 0;
    return static_cast<uint16_t>(int32_t{t.count1} * t.size1);
}
// The name at a byte offset of a name pool; "" for an offset outside the pool. Offsets are
// taken as unsigned 16-bit, so a pool may use all 65,535 bytes. Loaded pools end in a NUL.
const char* name_pool_at(const TableHeader& pool, uint16_t offset);

// ---- Feature records -----------------------------------------------------------------------
// Area features: indexes 0..count1-1 of a feature table; point features: count1..total-1.
// Index count1 of a region's table is the reserved origin slot.

constexpr int16_t FEATURE_AREA_MIN_SIZE = 26;
constexpr int16_t FEATURE_POINT_MIN_SIZE = 14;
constexpr int FEATURE_PARENT_STEPS_MAX = 5; // parent walks stop after this many steps

// Byte offsets of a feature record's fields, shared by the readers here and the map writer.
constexpr size_t FEATURE_AT_NAME = 0;
constexpr size_t FEATURE_AT_PARENT = 2;
constexpr size_t FEATURE_AT_LON = 4;
constexpr size_t FEATURE_AT_LAT = 6;
constexpr size_t FEATURE_AT_ZONE = 8;
constexpr size_t FEATURE_AT_KIND = 10;
constexpr size_t FEATURE_AT_SIZE = 11;
constexpr size_t FEATURE_AT_HALF_WIDTH = 12; // areas
constexpr size_t FEATURE_AT_MAGNITUDE = 12;  // points
constexpr size_t FEATURE_AT_HALF_HEIGHT = 14;
constexpr size_t FEATURE_AT_SEASON_START = 16;
constexpr size_t FEATURE_AT_SEASON_END = 17;
constexpr size_t FEATURE_AT_SEASON_COLOUR = 18;
constexpr size_t FEATURE_AT_COLOUR = 20;
constexpr size_t FEATURE_AT_POLITICAL = 22;
constexpr size_t FEATURE_AT_LEVEL = 23;
constexpr size_t FEATURE_AT_FRAME_COLOUR = 24;

inline uint16_t feature_name_offset(const uint8_t* f) {
    return map_u16(f + FEATURE_AT_NAME);
}
inline int16_t feature_parent(const uint8_t* f) {
    return map_i16(f + FEATURE_AT_PARENT);
}
inline Angle feature_lon(const uint8_t* f) {
    return map_i16(f + FEATURE_AT_LON);
}
inline Angle feature_lat(const uint8_t* f) {
    return map_i16(f + FEATURE_AT_LAT);
}
// Zone word: bits 4-15 the time-zone code; bit 0 of a point: its symbol is on the screen.
inline uint16_t feature_zone_word(const uint8_t* f) {
    return map_u16(f + FEATURE_AT_ZONE);
}
inline uint16_t feature_zone_code(const uint8_t* f) {
    return map_u16(f + FEATURE_AT_ZONE) >> 4;
}
inline bool feature_on_screen(const uint8_t* f) {
    return (f[FEATURE_AT_ZONE] & 1) != 0;
}
inline void feature_set_on_screen(uint8_t* f, bool on) {
    f[FEATURE_AT_ZONE] =
        static_cast<uint8_t>(on ? (f[FEATURE_AT_ZONE] | 1) : (f[FEATURE_AT_ZONE] & ~1));
}
inline uint8_t feature_kind(const uint8_t* f) {
    return f[FEATURE_AT_KIND];
}
inline uint8_t feature_size(const uint8_t* f) {
    return f[FEATURE_AT_SIZE];
}
// Areas: half the longitude / latitude extent.
inline Angle feature_half_width(const uint8_t* f) {
    return map_i16(f + FEATURE_AT_HALF_WIDTH);
}
inline Angle feature_half_height(const uint8_t* f) {
    return map_i16(f + FEATURE_AT_HALF_HEIGHT);
}
// Points: the magnitude (population code, elevation, unsigned length) or, for kinds 40..50,
// the radius within which the point query finds the water body.
inline uint16_t feature_magnitude(const uint8_t* f) {
    return map_u16(f + FEATURE_AT_MAGNITUDE);
}
// Areas only from here on.
inline int8_t feature_season_start(const uint8_t* f) {
    return static_cast<int8_t>(f[FEATURE_AT_SEASON_START]);
}
inline int8_t feature_season_end(const uint8_t* f) {
    return static_cast<int8_t>(f[FEATURE_AT_SEASON_END]);
}
inline uint16_t feature_season_colour(const uint8_t* f) {
    return map_u16(f + FEATURE_AT_SEASON_COLOUR);
}
inline uint16_t feature_colour(const uint8_t* f) {
    return map_u16(f + FEATURE_AT_COLOUR);
}
inline uint8_t feature_political(const uint8_t* f) {
    return f[FEATURE_AT_POLITICAL];
}
// Run-time fields, rewritten every frame by the renderer.
inline uint8_t feature_level(const uint8_t* f) {
    return f[FEATURE_AT_LEVEL];
}
inline void feature_set_level(uint8_t* f, uint8_t level) {
    f[FEATURE_AT_LEVEL] = level;
}
inline uint16_t feature_frame_colour(const uint8_t* f) {
    return map_u16(f + FEATURE_AT_FRAME_COLOUR);
}
inline void feature_set_frame_colour(uint8_t* f, uint16_t w) {
    map_put_u16(f + FEATURE_AT_FRAME_COLOUR, w);
}
// The origin slot's position, written by identification and the distance function.
inline void feature_set_position(uint8_t* f, Angle lon, Angle lat) {
    map_put_i16(f + FEATURE_AT_LON, lon);
    map_put_i16(f + FEATURE_AT_LAT, lat);
}

// True when the season value v (solar day / 3) lies in [start, end), wrapping when end < start.
bool season_in_range(int8_t start, int8_t end, int16_t v);

// One feature as a plain record (the writer's input; a copy for readers that prefer it).
// Colour words keep their 16-bit pattern: high byte 0x00/0xFF solid, else a pattern.
struct Feature {
    uint16_t name = 0;   // byte offset into the name pool
    int16_t parent = -1; // enclosing area feature, -1 none
    Angle lon = 0;       // centre or position
    Angle lat = 0;
    uint16_t zone = 0; // zone code << 4 (bit 0 run time, points)
    uint8_t kind = 0;
    uint8_t size = 0;
    int16_t half_width = 0;  // areas; points: magnitude or radius (bit pattern)
    int16_t half_height = 0; // areas
    int8_t season_start = 0; // areas from here on
    int8_t season_end = 0;
    uint16_t season_colour = 0;
    uint16_t colour = 0;
    uint8_t political = 0;
    uint8_t level = 0;         // run time
    uint16_t frame_colour = 0; // run time
};
// Reads the fields of an area record (all) or a point record (offsets 0..13).
Feature feature_decode(const uint8_t* f, bool area);
// Writes the fields into a record of `size` bytes (the rest is zeroed).
void feature_encode(const Feature& feature, bool area, uint8_t* f, size_t size);

// The name of feature i of a feature table (through its linked name pool); "" when none.
const char* feature_name(const TableHeader& features, uint16_t i);

// ---- World file ----------------------------------------------------------------------------

struct WorldFile {
    TableHeader names;
    TableHeader features;
    bool loaded = false; // world_loaded
};
extern WorldFile g_world;

// Reads world.glo from the current directory into g_world unless it is loaded already (then
// false at once). Logs "File Not Found" 238 or, after any failed step, "Could Not Read File"
// 239. The feature table is linked to the name pool in every case where the file was opened.
bool world_file_load();
// The same over an open source (steps after opening the file), for tests and fuzzing.
bool world_file_read(MapSource& src, WorldFile& world = g_world);
void world_file_free(WorldFile& world = g_world);

// ---- Region registry and region files ------------------------------------------------------

struct RegionBounds {
    int16_t alt_low = 0;  // lowest eye altitude, km
    int16_t alt_high = 0; // highest eye altitude
    Angle south = 0;
    Angle west = 0; // geographic longitude
    Angle north = 0;
    Angle east = 0;
    int16_t unused = 0;
};
constexpr size_t REGION_BOUNDS_SIZE = 14;
void region_bounds_decode(const uint8_t bytes[REGION_BOUNDS_SIZE], RegionBounds& b);
void region_bounds_encode(const RegionBounds& b, uint8_t bytes[REGION_BOUNDS_SIZE]);

// Altitude within [low, high]; latitude and longitude within their ranges, a range with
// s >= n wrapping (equal bounds hold every value).
bool region_contains(const RegionBounds& b, int16_t altitude, Angle lat, Angle lon);

// Registry entries: RegionBounds, then at offset 14 the base name (at most 11 characters).
constexpr size_t REGION_NAME_OFFSET = 14;
constexpr size_t REGION_NAME_MAX = 11;
constexpr int16_t REGION_ENTRY_MIN_SIZE = 15;

extern TableHeader g_registry;
// The registry index chosen by the last region_select, -1 for none.
extern int16_t g_registry_index;

// Reads geofiles.reg into g_registry. Logs "File Not Found" 237, "Garbage In File" 235.
// Entries whose name has no NUL within 12 bytes of the record are rejected as garbage.
bool registry_load();
bool registry_read(MapSource& src, TableHeader& registry = g_registry);
void registry_free(TableHeader& registry = g_registry);
// Entry i's bounds and base name (the name points into the registry table).
RegionBounds registry_bounds(const TableHeader& registry, uint16_t i);
const char* registry_name(const TableHeader& registry, uint16_t i);
// The best entry for the eye position: the greatest lowest altitude above 0 among entries
// containing it, else the last entry containing the latitude and longitude, else -1.
// Sets g_registry_index to the answer.
int16_t region_select(int16_t altitude, Angle lat, Angle lon,
                      const TableHeader& registry = g_registry);

// Arc records (arc table of a region).
constexpr int16_t ARC_MIN_SIZE = 18;
constexpr uint8_t ARC_KIND_LINE = 0x10;
constexpr uint8_t ARC_KIND_QUERY_ONLY = 0x20; // never drawn, owns no points
// Byte offsets of an arc record's fields (bytes 10..13 are the delta place, ARC_PLACE).
constexpr size_t ARC_AT_SIDE_B = 0;
constexpr size_t ARC_AT_SIDE_A = 2;
constexpr size_t ARC_AT_LON = 4;
constexpr size_t ARC_AT_LAT = 6;
constexpr size_t ARC_AT_POINTS = 14;
constexpr size_t ARC_AT_MIN_LEVEL = 16;
constexpr size_t ARC_AT_KIND = 17;
inline int16_t arc_side_b(const uint8_t* a) {
    return map_i16(a + ARC_AT_SIDE_B);
}
inline int16_t arc_side_a(const uint8_t* a) {
    return map_i16(a + ARC_AT_SIDE_A);
}
inline Angle arc_lon(const uint8_t* a) {
    return map_i16(a + ARC_AT_LON);
}
inline Angle arc_lat(const uint8_t* a) {
    return map_i16(a + ARC_AT_LAT);
}
inline int16_t arc_points(const uint8_t* a) {
    return map_i16(a + ARC_AT_POINTS);
}
inline uint8_t arc_min_level(const uint8_t* a) {
    return a[ARC_AT_MIN_LEVEL];
}
inline uint8_t arc_kind(const uint8_t* a) {
    return a[ARC_AT_KIND];
}

// Writes an arc record's stored fields into `size` zeroed bytes (the writer's side of the
// accessors above); the delta place is left for arcs_bind_points.
void arc_encode(int16_t side_b, int16_t side_a, Angle lon, Angle lat, int16_t points,
                uint8_t min_level, uint8_t kind, uint8_t* a, size_t size);

// ArcDelta: steps to the next point and that point's detail level.
struct ArcDelta {
    int8_t dlon = 0;
    int8_t dlat = 0;
    int8_t level = 0;
};
constexpr size_t ARC_DELTA_SIZE = 3;

constexpr int POINT_GROUP_COUNT = 6;
constexpr int16_t POINT_GROUP_MAX_DELTAS = 21845; // 65,535 bytes of deltas
struct PointGroup {
    int16_t arcs = 0;
    int16_t deltas = 0;
    uint8_t* block = nullptr; // deltas x 3 bytes (far heap), null when deltas == 0
};

// The region in memory: one at a time, g_region.
struct Region {
    RegionBounds bounds;
    int16_t spare = 0; // the 16-bit value after the bounds, read and not used
    TableHeader names;
    TableHeader features;
    TableHeader arcs;
    PointGroup groups[POINT_GROUP_COUNT];
    // Registry index of the region held; the caller sets it after region_load (-1 none).
    int16_t entry = -1;
};
extern Region g_region;

// Reads "<base_name>.geo" from the current directory. Logs "File Not Found" 237 (also for a
// name that is not a plain file name: letters, digits, '_' and '-' only), "No Memory Left"
// 221 for a point block, table entries 268..279, and "Could Not Read File" 235 after any
// failed step. Binds the arcs' points only when every step succeeded.
bool region_load(const char* base_name, Region& region = g_region);
bool region_read(MapSource& src, Region& region = g_region);
// Releases the six point blocks and the three tables.
void region_free(Region& region = g_region);
// Gives every arc its delta place (stored in the arc record's bytes 10..13: offset in the
// group block and the group number). False, with "Garbage In File" 235, when the groups'
// arc counts do not add up to the arc table or an arc's points run past its group.
bool arcs_bind_points(Region& region);
// Bytes 10..13 of an arc in memory: delta offset in its group's block, group, bound flag.
constexpr size_t ARC_PLACE = 10;
constexpr uint8_t ARC_BOUND = 1;
// The arc's first delta (null when it has none). Inline with arc_walk_begin: every arc the
// overlays draw starts a walk.
inline const uint8_t* arc_deltas(const Region& region, const uint8_t* arc) {
    if (arc[ARC_PLACE + 3] != ARC_BOUND || arc[ARC_PLACE + 2] >= POINT_GROUP_COUNT) return nullptr;
    const uint8_t* block = region.groups[arc[ARC_PLACE + 2]].block;
    return block ? block + map_u16(arc + ARC_PLACE) : nullptr;
}

// Walks an arc's points: the first point (level 1), then one point per delta.
//   ArcWalk w = arc_walk_begin(region, arc);
//   do { use w.lon, w.lat, w.level } while (arc_walk_next(w));
struct ArcWalk {
    Angle lon = 0;
    Angle lat = 0;
    int8_t level = 1;
    const uint8_t* delta = nullptr; // next delta
    int16_t left = 0;               // deltas still to walk
};
inline ArcWalk arc_walk_begin(const Region& region, const uint8_t* arc) {
    ArcWalk w;
    w.lon = arc_lon(arc);
    w.lat = arc_lat(arc);
    w.level = 1;
    w.delta = arc_deltas(region, arc);
    const int16_t points = arc_points(arc);
    w.left = (w.delta && points > 1) ? static_cast<int16_t>(points - 1) : int16_t{0};
    return w;
}
inline bool arc_walk_next(ArcWalk& w) {
    if (w.left <= 0) return false;
    w.lon = wrap_i16(int32_t{w.lon} + static_cast<int8_t>(w.delta[0]));
    w.lat = wrap_i16(int32_t{w.lat} + static_cast<int8_t>(w.delta[1]));
    w.level = static_cast<int8_t>(w.delta[2]);
    w.delta += ARC_DELTA_SIZE;
    --w.left;
    return true;
}

// ---- Kinds ---------------------------------------------------------------------------------

constexpr int KIND_CODE_COUNT = 213;
constexpr int KIND_NAME_COUNT = 56;
// The 56 kind names, packed (packed_string_at).
extern const char KIND_NAMES[];

constexpr uint8_t KIND_FLAG_PHYSICAL = 0x01;
constexpr uint8_t KIND_FLAG_POLITICAL = 0x02;
constexpr uint8_t KIND_FLAG_POLIT_PLUS = 0x04;
constexpr uint8_t KIND_FLAG_STYLES = 0x07; // a point with any of these has a symbol
constexpr uint8_t KIND_FLAG_POINT = 0x10;  // Find "Points", ident "Anything"
constexpr uint8_t KIND_FLAG_UNIT = 0x20;   // political unit
constexpr uint8_t KIND_FLAG_AREA = 0x40;   // other named area
constexpr uint8_t KIND_FLAG_PARENT_COLOUR = 0x80;
// Find's kind masks.
constexpr uint8_t FIND_POLITICAL = 0x20;
constexpr uint8_t FIND_AREAS = 0x60;
constexpr uint8_t FIND_POINTS = 0x10;
constexpr uint8_t FIND_ANYTHING = 0x70;

// Flag byte of every byte value as a kind code (0 for codes beyond 212).
extern const std::array<uint8_t, 256> KIND_FLAGS_BY_CODE;
// Flag byte of a kind code (0 for codes beyond 212); inline, as the overlays ask it of every
// feature of a frame.
inline uint8_t kind_flags(uint8_t kind) {
    return KIND_FLAGS_BY_CODE[kind];
}
// Kind-name number of a kind code (0 beyond 212).
uint8_t kind_name_number(uint8_t kind);
// Kind-name n ("" beyond 55).
const char* kind_name_text(int n);
// The kind name of a feature record.
const char* kind_name(const uint8_t* feature);
// Kind-name (kind + 12): "State", "Province", "Region", "Island", "Terr" for kinds 2..6.
const char* kind_subdivision_name(uint8_t kind);

inline bool kind_is_country(uint8_t kind) {
    return kind >= 2 && kind <= 6;
}
inline bool kind_is_water_point(uint8_t kind) {
    return kind >= 40 && kind <= 50;
}

// ---- Point query ---------------------------------------------------------------------------

// Identification modes (ViewOptions ident_mode): 0 "Lat Lon" never calls the query.
constexpr int16_t QUERY_MODE_POLITICAL = 1;
constexpr int16_t QUERY_MODE_AREAS = 2;
constexpr int16_t QUERY_MODE_AREAS_LINES = 3;
constexpr int16_t QUERY_MODE_ANYTHING = 4;

constexpr int QUERY_CLASS_COUNT = 16;
constexpr int16_t QUERY_NONE = 32767;
constexpr Angle QUERY_POLE_LIMIT = 15474; // 85 degrees

// Nearest crossings of the rays from the picked point, per fill class.
struct QueryClass {
    int16_t parallel_area = -1;
    int16_t parallel_dist = QUERY_NONE;
    int16_t meridian_area = -1;
    int16_t meridian_dist = QUERY_NONE;
    // The same distances in 1/256 units: two crossings within one unit of each other (a
    // thin wedge of coast) are told apart by these.
    int32_t parallel_fine = INT32_MAX;
    int32_t meridian_fine = INT32_MAX;
    // Crossings to the no-area side nearer than the tolerance passed over on each ray: one
    // puts the point within the tolerance off a coast, two in a narrow water between coasts.
    int16_t parallel_coasts_near = 0;
    int16_t meridian_coasts_near = 0;
    // The area behind the nearest of those coasts on either ray, and its fine distance.
    int16_t coast_land = -1;
    int32_t coast_fine = INT32_MAX;
};
// The query header and its classes, as the last point_query left them.
struct PointQuery {
    int16_t best = QUERY_NONE; // best point distance
    int16_t result = -1;
    int16_t tolerance = 0;   // t
    Angle lat = 0;           // picked point
    Angle lon = 0;           // geographic
    int16_t pole_region = 0; // 0, 1 north or 2 south beyond 85 degrees
    QueryClass classes[QUERY_CLASS_COUNT];
};
extern PointQuery g_point_query;

// t = pick_range / ((focal + 16) >> 4) + 1, in binary-angle units (camera's pick_range and
// focal). A divisor below 1 is taken as 1.
int16_t pick_tolerance(int16_t pick_range, int16_t focal);

// The feature under the picked point (latitude, geographic longitude) in the region's
// tables, or -1; fills g_point_query (pole_region among it). ident_mode 1..4 as above;
// tolerance from pick_tolerance. Reads the run-time fields the last frame left: the points'
// on-screen flags and the areas' detail levels. The region must come from region_load or
// region_read (their checks are what keep its reads inside the tables).
int16_t point_query(const Region& region, Angle lat, Angle lon, int16_t ident_mode,
                    int16_t tolerance);
