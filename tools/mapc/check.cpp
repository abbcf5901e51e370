#include "mapc/check.h"

#include "mapc/regions.h"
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

bool read_bytes(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The source outlines, indexed for point-in-country and distance-to-outline tests.
class SourceIndex {
  public:
    SourceIndex(const Topology& topo) {
        auto sides = topo_arc_sides(topo);
        for (size_t i = 0; i < topo.arcs.size(); ++i) {
            if (sides[i].first == sides[i].second) continue;
            const auto& a = topo.arcs[i];
            for (size_t k = 0; k + 1 < a.size(); ++k) {
                double x0 = a[k].lon, y0 = a[k].lat, x1 = a[k + 1].lon, y1 = a[k + 1].lat;
                if (std::abs(x1 - x0) > 180) { // the short way round, across the antimeridian
                    double side = x0 > 0 ? 180 : -180;
                    double t = (side - x0) / (x1 + 2 * side - x0);
                    double y = y0 + t * (y1 - y0);
                    add({x0, y0, side, y, sides[i].first, sides[i].second});
                    add({-side, y, x1, y1, sides[i].first, sides[i].second});
                } else {
                    add({x0, y0, x1, y1, sides[i].first, sides[i].second});
                }
            }
        }
    }
    // The country holding the point, -1 for the sea: parity of the outlines crossed going
    // north (no country holds the North Pole).
    int country_at(double lon, double lat) const {
        std::map<int, int> parity;
        for (size_t id : cols_[static_cast<size_t>(col(lon))]) {
            const Seg& s = segs_[id];
            if ((s.x0 > lon) == (s.x1 > lon)) continue;
            double y = s.y0 + (lon - s.x0) * (s.y1 - s.y0) / (s.x1 - s.x0);
            if (y <= lat) continue;
            for (int c : {s.l, s.r})
                if (c >= 0) parity[c] ^= 1;
        }
        for (auto [c, p] : parity)
            if (p) return c;
        return -1;
    }
    // True when no outline comes within margin degrees of arc.
    bool clear_of_outlines(double lon, double lat, double margin) const {
        double cl = std::max(0.05, std::cos(lat * DEG));
        int reach_x = static_cast<int>(std::ceil(margin / cl)) + 1;
        int reach_y = static_cast<int>(std::ceil(margin)) + 1;
        int cx = col(lon), cy = grow(lat);
        std::set<size_t> seen;
        for (int gy = cy - reach_y; gy <= cy + reach_y; ++gy) {
            if (gy < 0 || gy >= 180) continue;
            for (int gx = cx - reach_x; gx <= cx + reach_x; ++gx) {
                int wx = ((gx % 360) + 360) % 360;
                for (size_t id : grid_.count(cell(wx, gy)) ? grid_.at(cell(wx, gy)) : empty_) {
                    const Seg& s = segs_[id];
                    if (distance(s, lon, lat, cl) < margin) return false;
                }
            }
        }
        return true;
    }

  private:
    struct Seg {
        double x0, y0, x1, y1;
        int l, r;
    };
    void add(const Seg& s) {
        size_t id = segs_.size();
        segs_.push_back(s);
        int c0 = col(std::min(s.x0, s.x1)), c1 = col(std::max(s.x0, s.x1));
        for (int c = c0; c <= c1; ++c) cols_[static_cast<size_t>(c)].push_back(id);
        // Seams of the source (the antimeridian, the South Pole) are not outlines.
        bool seam = (s.x0 == s.x1 && std::abs(s.x0) >= 179.9999) ||
                    (s.y0 == s.y1 && std::abs(s.y0) >= 89.99);
        if (seam) return;
        int g0 = grow(std::min(s.y0, s.y1)), g1 = grow(std::max(s.y0, s.y1));
        for (int gy = g0; gy <= g1; ++gy)
            for (int gx = c0; gx <= c1; ++gx) grid_[cell(gx, gy)].push_back(id);
    }
    static int grow(double lat) { return std::clamp(static_cast<int>(lat + 90), 0, 179); }
    static int col(double lon) { return std::clamp(static_cast<int>(lon + 180), 0, 359); }
    static int cell(int gx, int gy) { return gy * 360 + gx; }
    static double distance(const Seg& s, double lon, double lat, double cl) {
        auto wrap = [](double d) { return d > 180 ? d - 360 : (d < -180 ? d + 360 : d); };
        double ax = wrap(s.x0 - lon) * cl, ay = s.y0 - lat;
        double bx = wrap(s.x1 - lon) * cl, by = s.y1 - lat;
        double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
        double t = len > 0 ? std::clamp(-(ax * dx + ay * dy) / len, 0.0, 1.0) : 0;
        double px = ax + t * dx, py = ay + t * dy;
        return std::sqrt(px * px + py * py);
    }
    std::vector<Seg> segs_;
    std::vector<std::vector<size_t>> cols_ = std::vector<std::vector<size_t>>(360);
    std::map<int, std::vector<size_t>> grid_;
    std::vector<size_t> empty_;
};

struct Sample {
    double lon, lat;
    int country;
};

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
        if (!(k >= 10 && k <= 33) && !(k >= 40 && k <= 50))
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
        double depth = EARTH_KM + alt - EARTH_KM * std::cos(g * DEG);
        double size2 = static_cast<double>(feature_size(a)) * feature_size(a);
        if ((kind_flags(feature_kind(a)) & KIND_FLAG_STYLES) && g < horizon && size2 > depth)
            level = static_cast<uint8_t>(level_for_depth(depth));
        feature_set_level(a, level);
    }
}

// The country an answer stands for: pieces, states and city lights lead up to it. Lakes and
// rivers answer for themselves: WATER.
constexpr const char* WATER = "(water)";
std::string unit_name(const Region& r, int16_t i) {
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
                    char buf[200];
                    std::snprintf(buf, sizeof buf, "%d km, %.3f %.3f in %s: %s answered %s", alt,
                                  s.lat, s.lon, expect[static_cast<size_t>(s.country)].c_str(),
                                  name.c_str(), gname.c_str());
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
