#include "mapc/check.h"

#include "mapc/check_lakes.h"
#include "mapc/layers.h"
#include "mapc/regions.h"
#include "mapc/source_index.h"
#include "mapdata/mapdata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <tuple>

namespace {

constexpr double DEG = std::numbers::pi / 180;
constexpr double EARTH_KM = 6371.0;
constexpr int LAKES_MIN = 90; // the list names about a hundred, each with its own ring

// Returns false only when the file cannot be opened. An empty file gives true and an empty vector,
// which is then left to the map reader to judge.
bool read_bytes(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A test point in degrees; country indexes topo.countries and so the expect list in map_check.
struct Sample {
    double lon, lat;
    int country;
};

// 65536 units make a full turn, so 16384 gives 90 degrees.
double deg_of(int32_t b) {
    return b * 360.0 / 65536.0;
}

// Areas the map adds over the countries: states, lakes, rivers and city lights.
bool is_layer_area_kind(uint8_t k) {
    return (k >= 79 && k <= 102) || (k >= 139 && k <= 148) || k == 53 || k == 183 || k == 184;
}

void check_region_structure(const std::string& name, const Region& r, CheckReport* rep) {
    auto err = [&](const std::string& m) { rep->errors.push_back(name + ".geo: " + m); };
    const TableHeader& f = r.features;
    if (f.count2 < 1) err("no reserved origin slot");
    for (int i = f.count1 + 1; i < f.total; ++i) {
        const uint8_t* p = table_element(f, static_cast<uint16_t>(i));
        uint8_t k = feature_kind(p);
        // 34..36: cities kept only for their lights.
        if (!(k >= 10 && k <= 36) && !(k >= 40 && k <= 50))
            err("point " + std::to_string(i) + " has kind " + std::to_string(k));
        int16_t parent = feature_parent(p);
        if (parent >= f.count1) err("point " + std::to_string(i) + " has a point as parent");
    }
    for (int i = 0; i < f.count1; ++i) {
        const uint8_t* a = table_element(f, static_cast<uint16_t>(i));
        uint8_t k = feature_kind(a);
        if (k != KIND_WHOLE_COUNTRY && !(k >= 2 && k <= 6) && k != KIND_PIECE &&
            !is_layer_area_kind(k))
            err("area " + std::to_string(i) + " has kind " + std::to_string(k));
        if (is_layer_area_kind(k)) continue; // states, lakes, rivers, lights: checked below
        if (k == KIND_PIECE) {
            int16_t p = feature_parent(a);
            if (p < 0) {
                err("piece " + std::to_string(i) + " has no country");
                continue;
            }
            const uint8_t* pa = table_element(f, static_cast<uint16_t>(p));
            if (feature_kind(pa) != KIND_CUT_COUNTRY &&
                !(feature_kind(pa) >= 2 && feature_kind(pa) <= 6))
                err("piece under a non-country");
            if (feature_political(pa) != feature_political(a))
                err("piece " + std::to_string(i) + " coloured unlike its country");
        }
        if (feature_political(a) < 1 || feature_political(a) > 5) err("political number");
        if ((feature_colour(a) >> 8) != 0xFF) err("area colour is not solid");
    }
    int total_deltas = 0;
    for (int g = 0; g < POINT_GROUP_COUNT; ++g) {
        if (r.groups[g].deltas > POINT_GROUP_MAX_DELTAS) err("point group over 21,845 deltas");
        total_deltas += r.groups[g].deltas;
        rep->largest_group = std::max<int>(rep->largest_group, r.groups[g].deltas);
    }
    for (const TableHeader* t : {&r.names, &r.features, &r.arcs}) {
        rep->largest_part = std::max(rep->largest_part, int{t->count1} * t->size1);
        rep->largest_part = std::max(rep->largest_part, int{t->count2} * t->size2);
    }
    int walked = 0;
    for (int i = 0; i < r.arcs.total; ++i) {
        const uint8_t* a = table_element(r.arcs, static_cast<uint16_t>(i));
        int16_t sa = arc_side_a(a), sb = arc_side_b(a);
        if (sa < 0 && sb < 0) err("arc " + std::to_string(i) + " bounds nothing");
        if (arc_min_level(a) < 1 || arc_min_level(a) > 9) err("arc minimum level");
        ArcWalk w = arc_walk_begin(r, a);
        int32_t lat = w.lat;
        int n = 1;
        while (arc_walk_next(w)) {
            // The running latitude must stay on the globe: no wrap through a pole.
            lat += static_cast<int16_t>(w.lat - lat);
            if (lat < -16384 || lat > 16384) {
                err("arc " + std::to_string(i) + " runs off the pole");
                break;
            }
            if (w.level < 1 || w.level > 9) {
                err("arc " + std::to_string(i) + " has a point of level " +
                    std::to_string(w.level));
                break;
            }
            ++n;
        }
        if (n != arc_points(a)) err("arc " + std::to_string(i) + " point count");
        walked += n - 1;
    }
    if (walked != total_deltas) err("deltas not all owned by arcs");
    rep->areas += f.count1;
    rep->arcs += r.arcs.total;
    rep->deltas += total_deltas;
}

// Every area must be closed in each fill class at every level: an arc end that no other arc
// of the area's class meets leaves the renderer's toggle open along the rest of the row.
void check_region_rings(const std::string& name, const Region& r, CheckReport* rep) {
    struct End {
        int32_t lon, lat;
        int level;
        int16_t a, b;
        uint8_t cls;
    };
    std::vector<End> starts, ends;
    for (int i = 0; i < r.arcs.total; ++i) {
        const uint8_t* a = table_element(r.arcs, static_cast<uint16_t>(i));
        uint8_t cls = arc_kind(a) & 0x0F;
        if (cls == 0) continue; // line arcs bound nothing
        ArcWalk w = arc_walk_begin(r, a);
        End s{w.lon, w.lat, arc_min_level(a), arc_side_a(a), arc_side_b(a), cls};
        while (arc_walk_next(w)) {
        }
        End e = s;
        e.lon = w.lon;
        e.lat = w.lat;
        for (End* p : {&s, &e})
            if (std::abs(p->lat) >= 16384) p->lon = 0; // every longitude meets at a pole
        starts.push_back(s);
        ends.push_back(e);
    }
    int reported = 0;
    for (int level = 1; level <= 9; ++level) {
        // (area, class, vertex) -> arcs leaving minus arcs arriving, with the area on the left
        std::map<std::tuple<int, int, int32_t, int32_t>, int> net;
        for (size_t k = 0; k < starts.size(); ++k) {
            if (starts[k].level > level) continue;
            for (int side = 0; side < 2; ++side) {
                int area = side == 0 ? starts[k].a : starts[k].b;
                if (area < 0) continue;
                int sign = side == 0 ? 1 : -1; // side A lies left of the arc's direction
                net[{area, starts[k].cls, starts[k].lon, starts[k].lat}] += sign;
                net[{area, starts[k].cls, ends[k].lon, ends[k].lat}] -= sign;
            }
        }
        for (const auto& [key, n] : net) {
            if (n == 0) continue;
            if (reported++ < 20) {
                auto [area, cls, lon, lat] = key;
                char buf[240];
                std::snprintf(buf, sizeof buf,
                              "%s.geo: area %d (%s) class %d open at %.4f %.4f, level %d (%+d)",
                              name.c_str(), area,
                              feature_name(r.features, static_cast<uint16_t>(area)), cls,
                              deg_of(lat), deg_of(lon), level, n);
                rep->open_rings.push_back(buf);
            }
        }
    }
    if (reported > 20)
        rep->open_rings.push_back(name + ".geo: " + std::to_string(reported - 20) +
                                  " more open ring ends");
}

// Detail levels as the renderer leaves them with the eye straight above (lon, lat).
void set_levels_for_eye(Region& r, double lon, double lat, double alt) {
    double horizon = horizon_deg(alt);
    for (int i = 0; i < r.features.count1; ++i) {
        uint8_t* a = table_element(r.features, static_cast<uint16_t>(i));
        uint8_t level = 0;
        double g = geo_distance_deg(lon, lat, deg_of(feature_lon(a)), deg_of(feature_lat(a)));
        // Depth is measured along the eye's vertical axis, so it equals alt straight below and
        // grows with the angle. At alt 1000 and 10 degrees away it is 1000 + 6371 * 0.0152, about
        // 1097 km: an area of size 34 (1156) is drawn, one of size 33 (1089) is not.
        double depth = EARTH_KM + alt - EARTH_KM * std::cos(g * DEG);
        double size2 = static_cast<double>(feature_size(a)) * feature_size(a);
        if ((kind_flags(feature_kind(a)) & KIND_FLAG_STYLES) && g < horizon && size2 > depth)
            level = static_cast<uint8_t>(level_for_depth(depth));
        // Written for every area, including the zeros, because the region still carries the levels
        // of the previous eye. This has to run before each point_query.
        feature_set_level(a, level);
    }
}

// The country an answer stands for: pieces, states and city lights lead up to it. Lakes and
// rivers answer for themselves: WATER.
constexpr const char* WATER = "(water)";
std::string unit_name(const Region& r, int16_t i) {
    // Climbs the parent links until a country or water turns up. The step limit ends the climb
    // even if parents form a loop, and a chain without a country gives an empty name.
    for (int step = 0; i >= 0 && step < FEATURE_PARENT_STEPS_MAX; ++step) {
        const uint8_t* f = table_element(r.features, static_cast<uint16_t>(i));
        uint8_t k = feature_kind(f);
        if ((k >= 139 && k <= 148) || k == 53) return WATER;
        if (k == KIND_WHOLE_COUNTRY || (k >= 2 && k <= 6))
            return feature_name(r.features, static_cast<uint16_t>(i));
        i = feature_parent(f);
    }
    return "";
}

// Region of the eye straight above (lat, lon) at alt, read and levelled as the renderer
// would leave it; false when none reads.
bool region_for_eye(const std::string& dir, const TableHeader& registry, double lat, double lon,
                    int alt, Region* r) {
    const int16_t e =
        region_select(static_cast<int16_t>(alt), static_cast<Angle>(std::lround(lat * BAM_PER_DEG)),
                      wrap_i16(std::lround(lon * BAM_PER_DEG)), registry);
    if (e < 0) return false;
    std::vector<uint8_t> rb;
    if (!read_bytes(dir + "/" + registry_name(registry, static_cast<uint16_t>(e)) + ".geo", &rb))
        return false;
    MapMemorySource src(rb.data(), rb.size());
    if (!region_read(src, *r)) {
        region_free(*r);
        return false;
    }
    set_levels_for_eye(*r, lon, lat, alt);
    return true;
}

// Inland places that once answered as the sea (a water body's circle won when the area
// search found no area): from every altitude each must name its country.
struct InlandPoint {
    double lat, lon;
    const char* country;
};
constexpr InlandPoint INLAND_POINTS[] = {
    {-6.3617, -45.389, "Brazil"},
    {9.0431, -69.7421, "Venezuela"},
    {-15.79, -47.88, "Brazil"},
    {-3.10, -60.02, "Brazil"},
    {17.25, -88.77, "Belize"},
    {-5.30, 38.80, "Tanzania"},
    {-12.70, 13.80, "Angola"},
    {-12.78, 15.74, "Angola"},
    {4.85, 31.60, "South Sudan"},
    {47.0, 2.0, "France"},
    {52.0, 20.0, "Poland"},
    {60.0, 90.0, "Russia"},
    {40.0, -100.0, "United States"},
    {-25.0, 134.0, "Australia"},
    {23.0, 79.0, "India"},
    {33.748, 3.460, "Algeria"},
    {14.042, 75.396, "India"},
    {-8.766, -77.203, "Peru"},
    {44.365, -74.820, "United States"},
    {4.056, -73.643, "Colombia"},
};
constexpr int INLAND_ALTITUDES[] = {250, 1000, 2000, 3000, 4000, 5000, 7000, 10000, 15000};

void check_inland_points(const std::string& dir, const TableHeader& registry, CheckReport* rep) {
    for (const InlandPoint& p : INLAND_POINTS) {
        for (int alt : INLAND_ALTITUDES) {
            Region r;
            if (!region_for_eye(dir, registry, p.lat, p.lon, alt, &r)) {
                rep->errors.push_back("no region reads for an eye over " + std::string(p.country));
                continue;
            }
            const int16_t t = pick_tolerance(static_cast<int16_t>(alt), 504);
            const int16_t got =
                point_query(r, static_cast<Angle>(std::lround(p.lat * BAM_PER_DEG)),
                            wrap_i16(std::lround(p.lon * BAM_PER_DEG)), QUERY_MODE_ANYTHING, t);
            const std::string name = got >= 0 ? unit_name(r, got) : "(none)";
            if (name != p.country && name != WATER) {
                const std::string said =
                    got >= 0 ? feature_name(r.features, static_cast<uint16_t>(got)) : "(none)";
                char buf[240];
                std::snprintf(buf, sizeof buf, "%.4f %.4f in %s, from %d km: answered %s (%s)",
                              p.lat, p.lon, p.country, alt, name.c_str(), said.c_str());
                rep->errors.push_back(std::string("inland point ") + buf);
                if (std::getenv("MAPC_DEBUG")) {
                    for (int c = 0; c < QUERY_CLASS_COUNT; ++c) {
                        const QueryClass& q = g_point_query.classes[c];
                        if (q.parallel_area < 0 && q.meridian_area < 0) continue;
                        const auto nm = [&](int16_t i) {
                            return i >= 0 ? feature_name(r.features, static_cast<uint16_t>(i))
                                          : "-";
                        };
                        std::fprintf(stderr, "  class %d: parallel %s (%d) meridian %s (%d)\n", c,
                                     nm(q.parallel_area), q.parallel_dist, nm(q.meridian_area),
                                     q.meridian_dist);
                    }
                }
            }
            region_free(r);
        }
    }
}

} // namespace

CheckReport map_check(const std::string& dir, const Topology& topo, const CountryFacts& facts,
                      const CheckOptions& options) {
    CheckReport rep;
    std::vector<uint8_t> bytes;
    TableHeader registry;
    if (!read_bytes(dir + "/geofiles.reg", &bytes)) {
        rep.errors.push_back("geofiles.reg cannot be read");
        return rep;
    }
    {
        MapMemorySource src(bytes.data(), bytes.size());
        if (!registry_read(src, registry)) {
            rep.errors.push_back("geofiles.reg does not read back");
            registry_free(registry); // a table that failed keeps its blocks until freed
            return rep;
        }
    }
    std::vector<uint8_t> wbytes;
    if (!read_bytes(dir + "/world.glo", &wbytes)) {
        rep.errors.push_back("world.glo cannot be read");
    } else {
        WorldFile world;
        MapMemorySource src(wbytes.data(), wbytes.size());
        if (!world_file_read(src, world)) rep.errors.push_back("world.glo does not read back");
        world_file_free(world);
    }
    const int entries = registry.total;
    rep.files = entries;
    std::set<std::string> lakes; // distinct lake names over every file
    for (int e = 0; e < entries; ++e) {
        std::string name = registry_name(registry, static_cast<uint16_t>(e));
        std::vector<uint8_t> rb;
        if (!read_bytes(dir + "/" + name + ".geo", &rb)) {
            rep.errors.push_back(name + ".geo cannot be read");
            continue;
        }
        Region r;
        MapMemorySource src(rb.data(), rb.size());
        if (!region_read(src, r)) {
            rep.errors.push_back(name + ".geo does not read back");
        } else {
            RegionBounds want = registry_bounds(registry, static_cast<uint16_t>(e));
            if (want.alt_low != r.bounds.alt_low || want.alt_high != r.bounds.alt_high ||
                want.south != r.bounds.south || want.north != r.bounds.north ||
                want.west != r.bounds.west || want.east != r.bounds.east)
                rep.errors.push_back(name + ".geo: bounds differ from the registry");
            check_region_structure(name, r, &rep);
            check_region_rings(name, r, &rep);
            for (int i = 0; i < r.features.count1; ++i) {
                const uint8_t* a = table_element(r.features, static_cast<uint16_t>(i));
                if (feature_kind(a) == KIND_LAKE)
                    lakes.insert(feature_name(r.features, static_cast<uint16_t>(i)));
            }
        }
        region_free(r);
    }
    // Every eye position finds a file.
    for (int alt : {0, 250, 1299, 1300, 1301, 5100, 15000, 32767})
        for (int lat = -16384; lat <= 16384; lat += 512)
            for (int lon = -32768; lon <= 32767; lon += 512)
                if (region_select(static_cast<int16_t>(alt), static_cast<Angle>(lat),
                                  static_cast<Angle>(lon), registry) < 0) {
                    rep.errors.push_back("no region for altitude " + std::to_string(alt));
                    goto covered;
                }
covered:
    rep.lakes = static_cast<int>(lakes.size());
    if (rep.lakes < LAKES_MIN)
        rep.errors.push_back("only " + std::to_string(rep.lakes) + " lakes in the files, not " +
                             std::to_string(LAKES_MIN));
    check_lakes([&](double lat, double lon, int alt,
                    Region* r) { return region_for_eye(dir, registry, lat, lon, alt, r); },
                &rep);
    check_inland_points(dir, registry, &rep);

    // Accuracy: random land points well inside a country.
    SourceIndex index(topo);
    std::mt19937 rng(options.seed);
    std::vector<Sample> samples;
    int draws = 0;
    while (static_cast<int>(samples.size()) < options.samples && draws < options.samples * 200) {
        ++draws;
        double u = (rng() + 0.5) / 4294967296.0, v = (rng() + 0.5) / 4294967296.0;
        double lat = std::asin(2 * u - 1) / DEG, lon = 360 * v - 180;
        if (std::abs(lat) > 84) continue; // no area is searched beyond 85 degrees
        int c = index.country_at(lon, lat);
        if (c < 0 || !index.clear_of_outlines(lon, lat, options.margin_deg)) continue;
        samples.push_back({lon, lat, c});
    }
    std::vector<std::string> expect(topo.countries.size());
    for (size_t c = 0; c < topo.countries.size(); ++c) {
        auto f = facts.name.find(topo.countries[c].id);
        expect[c] = ascii_name(f != facts.name.end() ? f->second : topo.countries[c].name);
    }
    for (int alt : options.altitudes) {
        std::map<int, std::vector<size_t>> by_region;
        for (size_t i = 0; i < samples.size(); ++i) {
            int16_t e =
                region_select(static_cast<int16_t>(alt),
                              static_cast<Angle>(std::lround(samples[i].lat * BAM_PER_DEG)),
                              wrap_i16(std::lround(samples[i].lon * BAM_PER_DEG)), registry);
            by_region[e].push_back(i);
        }
        int ok = 0, n = 0;
        for (auto& [e, ids] : by_region) {
            if (e < 0) continue;
            std::string name = registry_name(registry, static_cast<uint16_t>(e));
            std::vector<uint8_t> rb;
            if (!read_bytes(dir + "/" + name + ".geo", &rb)) continue;
            Region r;
            MapMemorySource src(rb.data(), rb.size());
            if (!region_read(src, r)) {
                region_free(r);
                continue;
            }
            int16_t t = pick_tolerance(static_cast<int16_t>(alt), 504);
            for (size_t i : ids) {
                const Sample& s = samples[i];
                set_levels_for_eye(r, s.lon, s.lat, alt);
                Angle lat = static_cast<Angle>(std::lround(s.lat * BAM_PER_DEG));
                Angle lon = wrap_i16(std::lround(s.lon * BAM_PER_DEG));
                int16_t got = point_query(r, lat, lon, QUERY_MODE_ANYTHING, t);
                std::string gname = got >= 0 ? unit_name(r, got) : "(none)";
                // The country outlines hold their lakes and rivers: a lake or river answer
                // is not a country answer and is counted apart.
                if (gname == WATER) {
                    ++rep.water_answers;
                    continue;
                }
                ++n;
                if (gname == expect[static_cast<size_t>(s.country)]) {
                    ++ok;
                } else if (rep.misses.size() < 400) {
                    if (std::getenv("MAPC_DEBUG")) {
                        const QueryClass& q = g_point_query.classes[2];
                        std::fprintf(stderr, "miss %.3f %.3f: parallel %d (%d) meridian %d (%d)\n",
                                     s.lat, s.lon, q.parallel_area, q.parallel_dist,
                                     q.meridian_area, q.meridian_dist);
                    }
                    const std::string said =
                        got >= 0 ? feature_name(r.features, static_cast<uint16_t>(got)) : "";
                    char buf[300];
                    std::snprintf(buf, sizeof buf, "%d km, %.3f %.3f in %s: %s answered %s (%s)",
                                  alt, s.lat, s.lon, expect[static_cast<size_t>(s.country)].c_str(),
                                  name.c_str(), gname.c_str(), said.c_str());
                    rep.misses.push_back(buf);
                }
            }
            region_free(r);
        }
        rep.per_altitude.push_back({alt, n ? double(ok) / n : 0.0});
        rep.tested += n;
        rep.correct += ok;
    }
    registry_free(registry);
    return rep;
}
