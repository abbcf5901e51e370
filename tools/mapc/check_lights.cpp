#include "mapc/check_lights.h"

#include "camera/camera.h"
#include "core/core.h"
#include "display/display.h"
#include "frame_setup.h"
#include "host/run.h"
#include "mapc/layers.h"
#include "mapc/light_union.h"
#include "mapdata/mapdata.h"
#include "render/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

namespace {

// A tier must hold lights for nearly every city of the list: files take them while their
// parts have room, and a few may lie out of a tier's reach nowhere.
constexpr double TIER_SHARE_MIN = 0.95;
// A frame must show nearly every city on its night side: the symbol queue keeps a quarter for
// the map's own symbols, and a neighbour's light mark may cover a city's pixel.
constexpr double SHOWN_SHARE_MIN = 0.97;
constexpr uint8_t LIGHTS_INDEX = 10; // orange

using Key = std::tuple<int, int>; // binary-angle latitude and longitude

Angle bam(double deg) {
    return static_cast<Angle>(static_cast<int16_t>(static_cast<uint16_t>(
        static_cast<unsigned long>(std::lround(deg * 65536.0 / 360)) & 0xFFFF)));
}

bool read_bytes(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Light records of one tier of files: light areas by the cities whose places they answer
// for, the other records by place (matched to the nearest city within 0.1 degree).
void count_tier(const std::string& dir, const std::string& tier, const std::vector<LitCity>& cities,
                LightCheckReport* rep) {
    namespace fs = std::filesystem;
    std::map<Key, size_t> city_at;
    for (size_t i = 0; i < cities.size(); ++i)
        city_at.emplace(Key{bam(cities[i].lat), bam(cities[i].lon)}, i);
    const auto city_near = [&](Angle lat, Angle lon) -> long {
        // 0.1 degree is about 18 binary-angle units.
        for (auto it = city_at.lower_bound(Key{lat - 18, -32768});
             it != city_at.end() && std::get<0>(it->first) <= lat + 18; ++it)
            if (std::abs(std::get<1>(it->first) - lon) <= 18) return static_cast<long>(it->second);
        return -1;
    };
    LightTierCount t;
    t.tier = tier;
    std::set<Key> areas, light_only;
    std::set<size_t> lit;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".geo") continue;
        const bool world = name == "world.geo";
        if (tier == "world" ? !world : (world || name.rfind(tier, 0) != 0)) continue;
        std::vector<uint8_t> bytes;
        Region r;
        if (!read_bytes(e.path().string(), &bytes)) {
            rep->errors.push_back("lights: cannot read " + name);
            continue;
        }
        MapMemorySource src(bytes.data(), bytes.size());
        if (!region_read(src, r)) {
            rep->errors.push_back("lights: cannot read " + name);
            region_free(r);
            continue;
        }
        ++t.files;
        // A light area lights every city of the list whose place it answers for: a city's
        // share of a region of lights, or the globe file's one area for the whole region.
        std::vector<int32_t> light_areas;
        for (int32_t i = 0; i < r.features.count1; ++i) {
            uint8_t* f = table_element(r.features, static_cast<uint16_t>(i));
            feature_set_level(f, 9);
            if (feature_kind(f) == 183) light_areas.push_back(i);
        }
        for (int32_t i : light_areas) {
            const uint8_t* f = table_element(r.features, static_cast<uint16_t>(i));
            const int lat = feature_lat(f), h = feature_half_height(f);
            for (auto it = city_at.lower_bound(Key{lat - h, -32768});
                 it != city_at.end() && std::get<0>(it->first) <= lat + h; ++it) {
                const auto [clat, clon] = it->first;
                if (lit.count(it->second) ||
                    std::abs(static_cast<int16_t>(clon - feature_lon(f))) > feature_half_width(f))
                    continue;
                const int16_t hit =
                    point_query(r, static_cast<Angle>(clat), static_cast<Angle>(clon), 2, 4);
                if (hit >= 0 && hit < r.features.count1 &&
                    feature_kind(table_element(r.features, static_cast<uint16_t>(hit))) == 183)
                    lit.insert(it->second);
            }
        }
        for (int32_t i = 0; i < r.features.total; ++i) {
            const uint8_t* f = table_element(r.features, static_cast<uint16_t>(i));
            const uint8_t kind = feature_kind(f);
            const Key key{feature_lat(f), feature_lon(f)};
            const bool area = i < r.features.count1;
            if (area && kind == 183) {
                areas.insert(key);
                continue;
            }
            if (!area && kind >= 34 && kind <= 36)
                light_only.insert(key);
            else if (area || kind < 10 || kind > 16)
                continue;
            const long c = city_at.count(key) ? static_cast<long>(city_at[key])
                                              : city_near(feature_lat(f), feature_lon(f));
            if (c >= 0) lit.insert(static_cast<size_t>(c));
        }
        region_free(r);
    }
    t.areas = static_cast<int>(areas.size());
    t.light_only = static_cast<int>(light_only.size());
    t.cities = static_cast<int>(lit.size());
    if (t.files == 0)
        rep->errors.push_back("lights: no " + tier + " files");
    else if (t.cities < TIER_SHARE_MIN * static_cast<double>(cities.size()))
        rep->errors.push_back("lights: the " + tier + " files light " + std::to_string(t.cities) +
                              " of " + std::to_string(cities.size()) + " cities");
    rep->tiers.push_back(t);
}

// Night eyes over the busiest lit lands and the emptier ones.
struct NightEye {
    double lat, lon;
    const char* utc;
};
constexpr NightEye NIGHT_EYES[] = {
    {50, 10, "1994-12-21T22:00"},   {25, 95, "1994-12-21T17:00"}, {38, -90, "1994-12-21T05:00"},
    {-15, -50, "1994-12-21T03:00"}, {5, 20, "1994-12-21T22:00"},  {35, 135, "1994-12-21T14:00"},
};
constexpr int NIGHT_ALTITUDES[] = {250, 1000, 3000, 5000, 7000, 10000, 15000};

// Draws the night view from alt km over (lat, lon) into pixels; false (an error added) when the map
// does not load. The map stays loaded for the caller, who unloads it.
bool night_frame_draw(const std::string& dir, double lat, double lon, int alt, const char* utc,
                      uint8_t* pixels, LightCheckReport* rep) {
    FrameRequest r;
    r.lat_deg = lat;
    r.lon_deg = lon;
    r.alt_km = alt;
    r.utc = utc;
    r.grid = -1;
    r.map_dir = dir;
    std::string err = frame_prepare(r);
    if (err.empty()) err = frame_load_map(r);
    if (!err.empty()) {
        rep->errors.push_back("lights: " + err);
        frame_unload_map();
        return false;
    }
    frame_draw();
    screen_read_pixels(pixels);
    return true;
}

bool lit_pixel_within(const uint8_t* pixels, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (pixels[(y + dy) * 640 + x + dx] == LIGHTS_INDEX) return true;
    return false;
}

void count_frames(const std::string& dir, const std::vector<LitCity>& cities,
                  LightCheckReport* rep) {
    std::vector<uint8_t> pixels(640 * 480);
    for (int alt : NIGHT_ALTITUDES) {
        LightFrameCount fc;
        fc.alt_km = alt;
        for (const NightEye& e : NIGHT_EYES) {
            if (!night_frame_draw(dir, e.lat, e.lon, alt, e.utc, pixels.data(), rep)) continue;
            const Camera& c = g_camera;
            // Clearly night: the Sun more than about 6 degrees below the horizon.
            const int16_t night = static_cast<int16_t>(-vec_dot(c.sun, c.sun) / 10);
            for (const LitCity& city : cities) {
                const Vec3 p = vec_from_geo(
                    bam(city.lat), wrap_i16(int32_t{bam(city.lon)} + c.earth_turn), c.radius);
                if (sun_side(c, p) > night) continue;
                // On the side facing the eye, and not at the very rim.
                if (eye_distance(c, p) >= c.tangent || depth_index(c, p) > 12) continue;
                ScreenPoint sp{};
                project_point(c, p, sp);
                if (sp.x < 8 || sp.x > 631 || sp.y < ENGINE_TOP + 8 || sp.y > ENGINE_BOTTOM - 8)
                    continue;
                ++fc.in_view;
                if (lit_pixel_within(pixels.data(), sp.x, sp.y, 1)) {
                    ++fc.shown;
                } else if (rep->dark.size() < 8) {
                    char buf[160];
                    std::snprintf(buf, sizeof buf, "%s from %d km over %.0f %.0f",
                                  city.name.c_str(), alt, e.lat, e.lon);
                    rep->dark.push_back(buf);
                }
            }
            frame_unload_map();
        }
        if (fc.in_view == 0)
            rep->errors.push_back("lights: no city on the night side from " + std::to_string(alt) +
                                  " km");
        else if (fc.shown < SHOWN_SHARE_MIN * fc.in_view)
            rep->errors.push_back("lights: from " + std::to_string(alt) + " km only " +
                                  std::to_string(fc.shown) + " of " + std::to_string(fc.in_view) +
                                  " cities on the night side show a light");
        rep->frames.push_back(fc);
    }
}

// Where two lights overlap the region must stay lit: a spot in the middle of each overlap,
// deep inside both octagons, from 250 km over the busiest clusters at night.
constexpr NightEye OVERLAP_EYES[] = {{35.6, 139.6, "1994-12-21T14:00"},
                                     {51.5, -0.1, "1994-12-21T22:00"}};
constexpr double OVERLAP_REACH_KM = 150;
constexpr double OVERLAP_MARGIN_KM = 2;
// The lights' pattern leaves gaps of up to three pixels; an overlap toggled dark is wider.
constexpr int OVERLAP_WINDOW = 2;

void count_overlaps(const std::string& dir, const std::vector<LitCity>& cities,
                    LightCheckReport* rep) {
    std::vector<uint8_t> pixels(640 * 480);
    constexpr double KM_PER_DEG = 40030.0 / 360.0;
    for (const NightEye& e : OVERLAP_EYES) {
        if (!night_frame_draw(dir, e.lat, e.lon, 250, e.utc, pixels.data(), rep)) continue;
        const Camera& c = g_camera;
        const double coslat = std::cos(e.lat * 3.14159265358979 / 180);
        std::vector<LightDisc> near;
        for (const LitCity& city : cities) {
            const double dx = (city.lon - e.lon) * KM_PER_DEG * coslat;
            const double dy = (city.lat - e.lat) * KM_PER_DEG;
            if (std::hypot(dx, dy) < OVERLAP_REACH_KM)
                near.push_back({city.lat, city.lon, metro_radius_km(city.population)});
        }
        for (size_t a = 0; a < near.size(); ++a)
            for (size_t b = a + 1; b < near.size(); ++b) {
                const LightDisc &da = near[a], &db = near[b];
                const double dx = (db.lon - da.lon) * KM_PER_DEG * coslat;
                const double dy = (db.lat - da.lat) * KM_PER_DEG;
                const double d = std::hypot(dx, dy);
                if (d == 0 || d >= da.radius_km + db.radius_km) continue;
                // The middle of the overlap along the line between the two centres.
                const double t = std::clamp((d - db.radius_km + da.radius_km) / (2 * d), 0.0, 1.0);
                const double lat = da.lat + t * (db.lat - da.lat);
                const double lon = da.lon + t * (db.lon - da.lon);
                LightDisc ia = da, ib = db;
                ia.radius_km -= OVERLAP_MARGIN_KM, ib.radius_km -= OVERLAP_MARGIN_KM;
                if (!light_octagon_holds(ia, lat, lon) || !light_octagon_holds(ib, lat, lon))
                    continue;
                const Vec3 p =
                    vec_from_geo(bam(lat), wrap_i16(int32_t{bam(lon)} + c.earth_turn), c.radius);
                if (eye_distance(c, p) >= c.tangent) continue;
                ScreenPoint sp{};
                project_point(c, p, sp);
                if (sp.x < 8 || sp.x > 631 || sp.y < ENGINE_TOP + 8 || sp.y > ENGINE_BOTTOM - 8)
                    continue;
                ++rep->overlaps_seen;
                if (!lit_pixel_within(pixels.data(), sp.x, sp.y, OVERLAP_WINDOW)) {
                    ++rep->overlaps_dark;
                    if (rep->overlap_dark.size() < 8) {
                        char buf[160];
                        std::snprintf(buf, sizeof buf,
                                      "overlap at %.3f %.3f (pixel %d, %d) from 250 km over %.1f "
                                      "%.1f",
                                      lat, lon, sp.x, sp.y, e.lat, e.lon);
                        rep->overlap_dark.push_back(buf);
                    }
                }
            }
        frame_unload_map();
    }
    if (rep->overlaps_seen == 0)
        rep->errors.push_back("lights: no overlap of two lights in view over Tokyo or London");
    else if (rep->overlaps_dark > 0)
        rep->errors.push_back("lights: " + std::to_string(rep->overlaps_dark) + " of " +
                              std::to_string(rep->overlaps_seen) +
                              " spots inside two overlapping lights are dark");
}

} // namespace

LightCheckReport lights_check(const std::string& dir, const std::vector<LitCity>& cities) {
    LightCheckReport rep;
    for (const char* tier : {"world", "m", "f"}) count_tier(dir, tier, cities, &rep);
    error_log_init(g_error_log);
    host_open_headless(HostConfig{});
    display_enter_graphics();
    palette_load(1);
    count_frames(dir, cities, &rep);
    count_overlaps(dir, cities, &rep);
    host_close();
    return rep;
}
