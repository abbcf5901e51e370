// Writer of the map files: world.glo, geofiles.reg and the region files "<name>.geo", from
// plain records. It produces exactly the bytes the product's reader (mapdata) expects and
// refuses anything outside the format's limits with an error text; an empty text is success.
//
// Layout choices of this writer (all within the format):
// - area records are 26 bytes, point records 14, arcs 18, registry entries 26, unless the
//   *_size fields ask for more (extra bytes are zero);
// - a name pool of up to 32,767 bytes is written as bytes (size 1); a longer one, up to
//   65,534 bytes, as 2-byte records padded with a NUL;
// - arcs go into the first part of the arc table until it is full (65,535 bytes), then into
//   the second.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mapdata/mapdata.h"

// A name pool under construction: NUL-terminated names, each added once.
class NamePoolBuilder {
  public:
    // The byte offset of the name, adding it when new. Offsets beyond 65,535 are refused by
    // the file writers (the pool becomes too large).
    uint32_t add(const std::string& name);
    const std::vector<char>& bytes() const { return bytes_; }

  private:
    std::vector<char> bytes_;
    std::map<std::string, uint32_t> offsets_;
};

// One arc as the writer takes it. Its first point is (lon, lat); each delta leads to the next
// point. A query-only arc (kind 0x20) has no deltas of its own: it reads `points` points from
// the place of the arc that follows it in the same group.
struct ArcDraft {
    int16_t side_b = -1; // area on one side (its colour is the chain's colour B)
    int16_t side_a = -1; // area on the other side (colour A)
    Angle lon = 0;
    Angle lat = 0;
    uint8_t min_level = 0;
    uint8_t kind = 0;
    std::vector<ArcDelta> deltas;
    int16_t points = 0; // kind 0x20 only: the point count it reads (at least 1)
};

// An arc of the given sides and kind from the first corner (degrees east, north) through the
// others along straight steps of longitude and latitude, each delta within a signed byte: the
// hand-made arcs of test maps.
ArcDraft arc_draft_through(int16_t side_b, int16_t side_a, uint8_t kind,
                           const std::vector<std::pair<double, double>>& corners);

struct WorldContents {
    std::vector<char> names; // the name pool's bytes (NamePoolBuilder::bytes())
    std::vector<Feature> areas;
    std::vector<Feature> points;
    int16_t area_size = FEATURE_AREA_MIN_SIZE;
    int16_t point_size = FEATURE_POINT_MIN_SIZE;
};

struct RegionContents {
    RegionBounds bounds;
    int16_t spare = 0;
    std::vector<char> names;
    std::vector<Feature> areas;
    std::vector<Feature> points;                     // points[0] is the reserved origin slot
    std::vector<ArcDraft> groups[POINT_GROUP_COUNT]; // arcs in point-group order
    int16_t area_size = FEATURE_AREA_MIN_SIZE;
    int16_t point_size = FEATURE_POINT_MIN_SIZE;
    int16_t arc_size = ARC_MIN_SIZE;
};

struct RegistryEntry {
    RegionBounds bounds;
    std::string name; // base name: letters, digits, '_' and '-', at most 11 characters
};

// Each returns "" and fills *out on success, or a text saying what is outside the format.
std::string mapwrite_world(const WorldContents& world, std::vector<uint8_t>* out);
std::string mapwrite_region(const RegionContents& region, std::vector<uint8_t>* out);
std::string mapwrite_registry(const std::vector<RegistryEntry>& entries, std::vector<uint8_t>* out,
                              int16_t entry_size = 26);
// Writes bytes to a file, whole or not at all (a temporary file renamed into place).
std::string mapwrite_save(const std::string& path, const std::vector<uint8_t>& bytes);
