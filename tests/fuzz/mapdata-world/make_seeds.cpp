// Writes small seed files for the three map-file fuzz targets: well-formed files made with
// the map writer and a few damaged copies of them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "mapwrite/mapwrite.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Builds a world, a registry and a region in memory, has the map writer encode each into a byte
// buffer, and saves the results in the corpus folder of the matching fuzz target. Damaged seeds
// are copies of a good buffer with the tail cut off or single bytes overwritten. An encoding error
// ends the program through check, while a failed save is only printed and the run goes on. One
// buffer serves all the encodings, so its copies have to be saved or taken before the next one.
void save(const fs::path& dir, const std::string& name, const Bytes& b) {
    fs::create_directories(dir);
    const std::string e = mapwrite_save((dir / name).string(), b);
    if (!e.empty()) std::fprintf(stderr, "%s\n", e.c_str());
}

void check(const std::string& error) {
    if (error.empty()) return;
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
}

// Takes the bytes by value, so the caller's buffer keeps its full length. The clamp means n can
// shorten the copy but never extend it.
Bytes cut(Bytes b, size_t n) {
    b.resize(n < b.size() ? n : b.size());
    return b;
}

// The size w is used for both half width and half height. parent is the index of another feature,
// or -1 for none: State gives 0 for Land, and City# gives 1 for State.
Feature feature(uint16_t name, uint8_t kind, Angle lon, Angle lat, int16_t parent, int16_t w) {
    Feature f;
    f.name = name;
    f.kind = kind;
    f.lon = lon;
    f.lat = lat;
    f.parent = parent;
    f.half_width = w;
    f.half_height = w;
    f.colour = 0xFF05;
    f.size = 30;
    return f;
}

// The arguments are narrowed to signed bytes, so a step has to lie within -128 to 127.
ArcDelta step(int dlon, int dlat, int level) {
    return {static_cast<int8_t>(dlon), static_cast<int8_t>(dlat), static_cast<int8_t>(level)};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-mapdata-seeds <tests/fuzz folder>\n");
        return 2;
    }
    const fs::path root(argv[1]);
    Bytes b;

    NamePoolBuilder names;
    const auto land = static_cast<uint16_t>(names.add("Land"));
    const auto state = static_cast<uint16_t>(names.add("State"));
    const auto city = static_cast<uint16_t>(names.add("City#"));
    WorldContents world;
    world.names = names.bytes();
    world.areas = {feature(land, 2, 0, 0, -1, 2000), feature(state, 82, 10, 10, 0, 300)};
    world.points = {feature(city, 14, 20, 20, 1, 501), feature(0, 40, 3000, 3000, -1, 300)};
    check(mapwrite_world(world, &b));
    const fs::path w = root / "mapdata-world" / "corpus";
    save(w, "world.glo", b);
    save(w, "cut-points.glo", cut(b, b.size() - 10));
    Bytes damaged = b;
    damaged[4 + 22 + 14] = 0xFF; // area record size 255: a part over 65,535 bytes
    damaged[4 + 22 + 15] = 0x7F;
    save(w, "huge-part.glo", damaged);
    WorldContents empty = world;
    // Once the name pool is empty no feature may still refer into it, so every name becomes 0, the
    // value the unnamed point already has.
    empty.names.clear();
    for (Feature& f : empty.areas) f.name = 0;
    for (Feature& f : empty.points) f.name = 0;
    check(mapwrite_world(empty, &b));
    save(w, "no-names.glo", b);

    const fs::path g = root / "mapdata-registry" / "corpus";
    RegionBounds all, europe, pacific;
    all.alt_high = 32767;
    europe = {2000, 8000, -5000, -8000, 9000, 3000, 0};
    // This range starts at 30000 and ends at -30000, so its start is above its end, unlike
    // europe's -8000 to 3000.
    pacific = {100, 9000, -900, 30000, 900, -30000, 0};
    check(mapwrite_registry({{all, "world"}, {europe, "europe"}, {pacific, "pacific"}}, &b));
    save(g, "three.reg", b);
    save(g, "cut.reg", cut(b, b.size() - 30));
    check(mapwrite_registry({{all, "w"}}, &b, 16));
    save(g, "short-entries.reg", b);

    const fs::path r = root / "mapdata-region" / "corpus";
    RegionContents region;
    region.bounds = europe;
    NamePoolBuilder rn;
    region.areas = {feature(static_cast<uint16_t>(rn.add("Outer")), 2, 0, 0, -1, 2000),
                    feature(static_cast<uint16_t>(rn.add("Inner")), 82, 0, 0, 0, 500)};
    region.points = {feature(0, 31, 0, 0, -1, 0),
                     feature(static_cast<uint16_t>(rn.add("Town")), 10, 300, 300, 0, 501),
                     feature(static_cast<uint16_t>(rn.add("Sea")), 40, 3000, 3000, -1, 300)};
    region.names = rn.bytes();
    ArcDraft outer;
    outer.side_b = 0;
    outer.kind = 0x02;
    outer.lon = 0;
    outer.lat = 100;
    // The steps add up to zero both ways, so the ring closes: from 0, 100 through 100, 0 then 0,
    // -100 and -100, 0 back to the start.
    outer.deltas = {step(100, -100, 1), step(-100, -100, 1), step(-100, 100, 2), step(100, 100, 1)};
    ArcDraft shared;
    shared.side_b = 1;
    shared.kind = ARC_KIND_QUERY_ONLY;
    // This arc has no deltas of its own and states its point count directly.
    shared.points = 3;
    // The copy keeps the start at 0, 100, so the smaller steps give a ring through 10, 90 then 0,
    // 80 and -10, 90.
    ArcDraft inner = outer;
    inner.side_b = 1;
    inner.side_a = 0;
    inner.kind = 0x03;
    inner.deltas = {step(10, -10, 1), step(-10, -10, 1), step(-10, 10, 1), step(10, 10, 1)};
    ArcDraft river;
    river.side_b = 0;
    river.kind = ARC_KIND_LINE;
    river.deltas = {step(0, 50, 1), step(5, 50, 3)};
    region.groups[0] = {outer, shared, inner};
    region.groups[3] = {river};
    check(mapwrite_region(region, &b));
    save(r, "region.geo", b);
    save(r, "cut-before-5.geo", cut(b, b.size() - 2));
    Bytes overflow = b;
    // The inner arc claims more points than its group holds.
    const size_t arcs_body = b.size() - 4 - 3 * 10 - 4 - 4 * 18;
    // The offset counts back from the end over 4 bytes, ten deltas of 3 bytes (4 + 4 + 2), 4 more
    // bytes and four arc records of 18. Record 2 is inner, which really has four deltas.
    overflow[arcs_body + 2 * 18 + 14] = 40;
    save(r, "overflow.geo", overflow);
    return 0;
}
