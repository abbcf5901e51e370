#include "frame_setup.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "mapwrite/mapwrite.h"

namespace {

namespace fs = std::filesystem;

Angle deg(double d) {
    return static_cast<Angle>(std::lround(d * 65536.0 / 360.0));
}

Feature area(NamePoolBuilder& names, const char* name, uint8_t kind, double lon, double lat,
             double hw, double hh, uint16_t colour, uint8_t political, int16_t parent = -1) {
    Feature f;
    f.name = static_cast<uint16_t>(names.add(name));
    f.parent = parent;
    f.lon = deg(lon);
    f.lat = deg(lat);
    f.kind = kind;
    f.size = 250;
    f.half_width = deg(hw);
    f.half_height = deg(hh);
    f.season_start = 0;
    f.season_end = 0; // empty season: the ordinary colour all year
    f.season_colour = colour;
    f.colour = colour;
    f.political = political;
    return f;
}

Feature point(NamePoolBuilder& names, const char* name, uint8_t kind, double lon, double lat,
              uint8_t size) {
    Feature f;
    f.name = static_cast<uint16_t>(names.add(name));
    f.lon = deg(lon);
    f.lat = deg(lat);
    f.kind = kind;
    f.size = size;
    return f;
}

} // namespace

// Two countries side by side (Westland 0..20E, Eastland 20..40E, 0..20N), Westland's two
// states, a metro area of Eastland, a river, and a few cities and symbols.
std::string frame_fixture_write(const std::string& folder) {
    const fs::path dir(folder);
    NamePoolBuilder names;
    RegionContents r;
    r.bounds.alt_low = 0;
    r.bounds.alt_high = 32767; // equal latitude and longitude bounds: the whole globe
    r.areas.push_back(area(names, "Westland", 107, 10, 10, 10, 10, 0xFF06, 1));
    r.areas.push_back(area(names, "Eastland", 107, 30, 10, 10, 10, 0xFF09, 2));
    r.areas.push_back(area(names, "Northstate", 81, 10, 15, 10, 5, 0xFF0E, 3, 0));
    r.areas.push_back(area(names, "Big City", 183, 30, 12.5, 3, 2.5, 0x070F, 0, 1));
    r.areas.push_back(area(names, "Long River", 53, 30, 5, 10, 1, 0xFF01, 0, 1));
    r.areas.push_back(area(names, "Southstate", 81, 10, 5, 10, 5, 0xFF0E, 4, 0));
    r.points.push_back(point(names, "", 0, 0, 0, 0)); // the reserved origin slot
    r.points.push_back(point(names, "Westport", 14, 4, 16, 120));
    r.points.push_back(point(names, "Big City", 10, 30, 12.5, 160));
    r.points.push_back(point(names, "Far Field", 21, 35, 3, 90));
    r.points.push_back(point(names, "Summit", 27, 15, 2, 160));
    r.points.push_back(point(names, "Eastcap", 15, 36, 17, 160));
    auto& g = r.groups[0];
    // Coasts: the countries on side A, the sea (none) on side B; walked with the land on the left.
    g.push_back(arc_draft_through(-1, 0, 0x12, {{20, 20}, {0, 20}, {0, 0}, {20, 0}}));
    g.push_back(arc_draft_through(-1, 1, 0x12, {{20, 0}, {40, 0}, {40, 20}, {20, 20}}));
    // The shared border northwards: Westland on the left (A), Eastland on the right (B).
    g.push_back(arc_draft_through(1, 0, 0x12, {{20, 0}, {20, 20}}));
    // Westland's two states tile it in class 3: their outer arcs (no stroke, the coast
    // strokes) and the stroked border between them, drawn only while their colours differ.
    g.push_back(arc_draft_through(-1, 2, 0x03, {{20, 10}, {20, 20}, {0, 20}, {0, 10}}));
    g.push_back(arc_draft_through(-1, 5, 0x03, {{0, 10}, {0, 0}, {20, 0}, {20, 10}}));
    g.push_back(arc_draft_through(5, 2, 0x13, {{0, 10}, {20, 10}}));
    // The metro area inside Eastland.
    g.push_back(arc_draft_through(-1, 3, 0x04, {{27, 10}, {33, 10}, {33, 15}, {27, 15}, {27, 10}}));
    // A river: a line feature with its own colour on both sides.
    g.push_back(arc_draft_through(4, 4, 0x10, {{21, 4}, {26, 6}, {32, 4}, {39, 6}}));
    r.names = names.bytes();
    std::vector<uint8_t> bytes;
    if (std::string e = mapwrite_region(r, &bytes); !e.empty()) return e;
    if (std::string e = mapwrite_save((dir / "fixture.geo").string(), bytes); !e.empty()) return e;
    RegistryEntry e;
    e.bounds = r.bounds;
    e.name = "fixture";
    if (std::string err = mapwrite_registry({e}, &bytes); !err.empty()) return err;
    return mapwrite_save((dir / "geofiles.reg").string(), bytes);
}
