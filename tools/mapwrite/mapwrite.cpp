// Writer of world.glo, geofiles.reg and region files, field by field in little-endian order.
#include "mapwrite/mapwrite.h"
#include "host/safe_save.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits, so callers check their counts and totals against the format's limits
// before they get here.
void put_i16(Bytes& out, int32_t v) {
    uint8_t b[2];
    le_put_i16(b, wrap_i16(v));
    out.insert(out.end(), b, b + 2);
}
void put_zeros(Bytes& out, size_t n) {
    out.insert(out.end(), n, 0);
}
void put_marker(Bytes& out, int k) {
    out.insert(out.end(), SECTION_MARKERS[k], SECTION_MARKERS[k] + 4);
}

// A table's counts and sizes as written in its 22-byte header, and the body that follows.
struct TablePlan {
    // The body holds count1 records of size1 followed directly by count2 records of size2. A plan
    // left at its defaults writes a header of zeros and no body.
    int32_t count1 = 0, count2 = 0, size1 = 0, size2 = 0;
    Bytes body;
};

// 8 zero bytes, five 16-bit fields and 4 zero bytes make the 22. The total of both counts comes
// before the two counts themselves.
void put_header(Bytes& out, const TablePlan& t) {
    put_zeros(out, 8);
    put_i16(out, t.count1 + t.count2);
    put_i16(out, t.count1);
    put_i16(out, t.count2);
    put_i16(out, t.size1);
    put_i16(out, t.size2);
    put_zeros(out, 4);
}

// The product is taken in 64 bits so that it cannot overflow. With 26-byte records 2520 fit
// (65,520 bytes) and 2521 (65,546 bytes) are refused.
std::string check_part(const char* what, int32_t count, int32_t size) {
    if (int64_t{count} * size > TABLE_PART_MAX_BYTES)
        return std::string(what) + ": a table part holds at most 65,535 bytes";
    return "";
}

// Picks the record size by length, because a count is a signed 16-bit number. An empty pool is
// valid and leaves the plan at zero.
std::string plan_names(const std::vector<char>& names, TablePlan* t) {
    if (names.empty()) return "";
    if (names.back() != '\0') return "name pool: the last name has no NUL";
    t->body.assign(names.begin(), names.end());
    if (names.size() <= 32767) {
        t->count1 = static_cast<int32_t>(names.size());
        t->size1 = 1;
    } else if (names.size() <= 65534) {
        // The count is in 2-byte records, so an odd pool needs one more byte: 40,001 bytes become
        // 40,002 and are written as 20,001 records. The limit of 65,534 bytes gives 32,767
        // records, the largest count that fits.
        if (t->body.size() % 2) t->body.push_back(0);
        t->count1 = static_cast<int32_t>(t->body.size() / 2);
        t->size1 = 2;
    } else {
        return "name pool: more than 65,534 bytes";
    }
    return "";
}

// Checks and encodes the areas as the first part of the table and the points as the second.
// Parents and names are checked here because the file stores them as bare indexes and offsets.
std::string plan_features(const std::vector<char>& names, const std::vector<Feature>& areas,
                          const std::vector<Feature>& points, int16_t area_size, int16_t point_size,
                          TablePlan* t) {
    if (area_size < FEATURE_AREA_MIN_SIZE || point_size < FEATURE_POINT_MIN_SIZE)
        return "features: record sizes below 26 (areas) or 14 (points)";
    if (areas.empty() && !points.empty())
        return "features: point features need at least one area (a table without a first "
               "part is empty)";
    t->count1 = static_cast<int32_t>(areas.size());
    t->count2 = static_cast<int32_t>(points.size());
    t->size1 = area_size;
    t->size2 = point_size;
    std::string e = check_part("area features", t->count1, area_size);
    if (e.empty()) e = check_part("point features", t->count2, point_size);
    if (!e.empty()) return e;
    if (t->count1 + t->count2 > 32767) return "features: more than 32,767 records";
    for (int part = 0; part < 2; ++part) {
        const auto& list = part == 0 ? areas : points;
        const size_t size = static_cast<size_t>(part == 0 ? area_size : point_size);
        for (const Feature& f : list) {
            // A parent is an index into the areas, for points as well as for areas, and -1 means
            // none. With 10 areas the accepted values are -1 to 9.
            if (f.parent < -1 || f.parent >= t->count1)
                return "features: a parent that is not an area feature";
            if (!names.empty() && f.name >= names.size())
                return "features: a name offset outside the name pool";
            if (names.empty() && f.name != 0) return "features: a name offset without names";
            // The offset is taken before the resize, since growing the body may move it and would
            // leave an earlier pointer dangling.
            const size_t at = t->body.size();
            t->body.resize(at + size);
            feature_encode(f, part == 0, t->body.data() + at, size);
        }
    }
    return "";
}

} // namespace

// The offset is the pool's length before the name is appended. "Rome" goes in at 0 and takes 5
// bytes with its NUL, "Oslo" follows at 5, and adding "Rome" again returns 0 without growing the
// pool.
uint32_t NamePoolBuilder::add(const std::string& name) {
    auto it = offsets_.find(name);
    if (it != offsets_.end()) return it->second;
    const auto offset = static_cast<uint32_t>(bytes_.size());
    bytes_.insert(bytes_.end(), name.begin(), name.end());
    bytes_.push_back('\0');
    offsets_.emplace(name, offset);
    return offset;
}

// Plans both tables before writing a byte, since the two headers stand ahead of both bodies. On an
// error *out keeps what it held.
std::string mapwrite_world(const WorldContents& world, std::vector<uint8_t>* out) {
    TablePlan names, features;
    std::string e = plan_names(world.names, &names);
    if (e.empty())
        e = plan_features(world.names, world.areas, world.points, world.area_size, world.point_size,
                          &features);
    if (!e.empty()) return e;
    Bytes b;
    put_marker(b, 0);
    put_header(b, names);
    put_header(b, features);
    put_marker(b, 1);
    b.insert(b.end(), names.body.begin(), names.body.end());
    put_marker(b, 2);
    b.insert(b.end(), features.body.begin(), features.body.end());
    put_marker(b, 3);
    *out = std::move(b);
    return "";
}

std::string mapwrite_region(const RegionContents& region, std::vector<uint8_t>* out) {
    TablePlan names, features, arcs;
    std::string e = plan_names(region.names, &names);
    if (e.empty())
        e = plan_features(region.names, region.areas, region.points, region.area_size,
                          region.point_size, &features);
    if (!e.empty()) return e;
    if (region.arc_size < ARC_MIN_SIZE) return "arcs: record size below 18";

    const auto area_count = static_cast<int32_t>(region.areas.size());
    Bytes deltas[POINT_GROUP_COUNT];
    int32_t arc_total = 0;
    Bytes arc_bytes;
    for (int j = 0; j < POINT_GROUP_COUNT; ++j) {
        const auto& group = region.groups[j];
        if (group.size() > 32767) return "point group: more than 32,767 arcs";
        // Where each arc's deltas begin, counted in deltas.
        std::vector<int32_t> place(group.size() + 1, 0);
        int32_t total = 0;
        for (size_t k = 0; k < group.size(); ++k) {
            place[k] = total;
            const ArcDraft& a = group[k];
            if (a.kind == ARC_KIND_QUERY_ONLY) {
                if (!a.deltas.empty()) return "arcs: a query-only arc owns no deltas";
            } else {
                total += static_cast<int32_t>(a.deltas.size());
            }
        }
        if (total > POINT_GROUP_MAX_DELTAS) return "point group: more than 21,845 deltas";
        for (size_t k = 0; k < group.size(); ++k) {
            const ArcDraft& a = group[k];
            int32_t points = static_cast<int32_t>(a.deltas.size()) + 1;
            if (a.kind == ARC_KIND_QUERY_ONLY) {
                points = a.points;
                if (points < 1) return "arcs: a query-only arc needs a point count";
                if (place[k] + points - 1 > total)
                    return "arcs: a query-only arc reads past its point group";
            }
            if (a.side_b < -1 || a.side_b >= area_count || a.side_a < -1 || a.side_a >= area_count)
                return "arcs: a side that is not an area feature";
            const size_t at = arc_bytes.size();
            arc_bytes.resize(at + static_cast<size_t>(region.arc_size), 0);
            arc_encode(a.side_b, a.side_a, a.lon, a.lat, wrap_i16(points), a.min_level, a.kind,
                       arc_bytes.data() + at, static_cast<size_t>(region.arc_size));
            for (const ArcDelta& d : a.deltas) {
                deltas[j].push_back(static_cast<uint8_t>(d.dlon));
                deltas[j].push_back(static_cast<uint8_t>(d.dlat));
                deltas[j].push_back(static_cast<uint8_t>(d.level));
            }
        }
        arc_total += static_cast<int32_t>(group.size());
    }
    const int32_t per_part = TABLE_PART_MAX_BYTES / region.arc_size;
    if (arc_total > 2 * per_part || arc_total > 32767) return "arcs: too many for the arc table";
    arcs.size1 = arcs.size2 = region.arc_size;
    arcs.count1 = arc_total < per_part ? arc_total : per_part;
    arcs.count2 = arc_total - arcs.count1;
    arcs.body = std::move(arc_bytes);

    Bytes b;
    put_marker(b, 0);
    uint8_t bounds[REGION_BOUNDS_SIZE];
    region_bounds_encode(region.bounds, bounds);
    b.insert(b.end(), bounds, bounds + REGION_BOUNDS_SIZE);
    put_i16(b, region.spare);
    put_header(b, names);
    put_header(b, features);
    put_header(b, arcs);
    for (int j = 0; j < POINT_GROUP_COUNT; ++j) {
        put_i16(b, static_cast<int32_t>(region.groups[j].size()));
        put_i16(b, static_cast<int32_t>(deltas[j].size() / ARC_DELTA_SIZE));
        put_zeros(b, 4);
    }
    put_marker(b, 1);
    b.insert(b.end(), names.body.begin(), names.body.end());
    put_marker(b, 2);
    b.insert(b.end(), features.body.begin(), features.body.end());
    put_marker(b, 3);
    b.insert(b.end(), arcs.body.begin(), arcs.body.end());
    put_marker(b, 4);
    for (const Bytes& d : deltas) b.insert(b.end(), d.begin(), d.end());
    put_marker(b, 5);
    *out = std::move(b);
    return "";
}

// Uses the first part of a single table, and its sections begin at marker 2. An empty list gives a
// valid file with a count of zero.
std::string mapwrite_registry(const std::vector<RegistryEntry>& entries, std::vector<uint8_t>* out,
                              int16_t entry_size) {
    if (entry_size < REGION_ENTRY_MIN_SIZE) return "registry: entries below 15 bytes";
    TablePlan t;
    t.count1 = static_cast<int32_t>(entries.size());
    t.size1 = entry_size;
    std::string e = check_part("registry", t.count1, entry_size);
    if (!e.empty()) return e;
    const size_t room = static_cast<size_t>(entry_size) - REGION_NAME_OFFSET;
    for (const RegistryEntry& entry : entries) {
        const std::string& n = entry.name;
        // The room is what an entry has left after the name's offset. The name must leave at least
        // one byte of it free for the NUL, which comes from the zero fill below rather than from
        // the copy.
        if (n.empty() || n.size() > REGION_NAME_MAX || n.size() + 1 > room)
            return "registry: a base name of 1 to 11 characters (and its NUL) must fit";
        for (char c : n) {
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '_' || c == '-';
            if (!ok) return "registry: base names are letters, digits, '_' and '-'";
        }
        const size_t at = t.body.size();
        t.body.resize(at + static_cast<size_t>(entry_size), 0);
        region_bounds_encode(entry.bounds, t.body.data() + at);
        std::copy(n.begin(), n.end(), t.body.begin() + static_cast<long>(at + REGION_NAME_OFFSET));
    }
    Bytes b;
    put_marker(b, 2);
    put_header(b, t);
    put_marker(b, 3);
    b.insert(b.end(), t.body.begin(), t.body.end());
    put_marker(b, 4);
    *out = std::move(b);
    return "";
}

std::string mapwrite_save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string why;
    if (!safe_save(path, bytes, &why)) return why;
    return "";
}

ArcDraft arc_draft_through(int16_t side_b, int16_t side_a, uint8_t kind,
                           const std::vector<std::pair<double, double>>& corners) {
    auto angle = [](double deg) { return static_cast<Angle>(std::lround(deg * 65536.0 / 360.0)); };
    ArcDraft a;
    a.side_b = side_b;
    a.side_a = side_a;
    a.kind = kind;
    a.min_level = 1;
    a.lon = angle(corners[0].first);
    a.lat = angle(corners[0].second);
    int32_t lon = a.lon, lat = a.lat;
    for (size_t i = 1; i < corners.size(); ++i) {
        const int32_t tlon = angle(corners[i].first), tlat = angle(corners[i].second);
        while (lon != tlon || lat != tlat) {
            const int32_t dl = std::clamp<int32_t>(tlon - lon, -120, 120);
            const int32_t dp = std::clamp<int32_t>(tlat - lat, -120, 120);
            a.deltas.push_back(ArcDelta{static_cast<int8_t>(dl), static_cast<int8_t>(dp), 1});
            lon += dl;
            lat += dp;
        }
    }
    return a;
}
