#include "mapc/check_islands.h"

#include "camera/camera.h"
#include "core/core.h"
#include "display/display.h"
#include "frame_setup.h"
#include "host/run.h"
#include "render/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

struct GeoBox {
    double south, north, west, east; // degrees
};

// A group's boxes hold its islands and none of its neighbours' land; the area is the group's
// real land area.
struct IslandGroup {
    const char* name;
    double lat, lon; // the eye's place, over the group's middle
    double area_km2;
    GeoBox boxes[3];
    int box_count;
};

const IslandGroup GROUPS[] = {
    // Clear of Florida (east of 79.6 W), of Cuba (north of 21.3 N, or 20.8 N east of 74.6 W)
    // and of the Turks and Caicos (west of 72.7 W).
    {"Bahamas",
     24.5,
     -76.5,
     10010,
     {{23.3, 27.4, -79.6, -74.0}, {21.3, 23.3, -76.0, -74.6}, {20.8, 23.3, -74.6, -72.7}},
     3},
    {"Franz Josef Land", 80.8, 55.0, 16134, {{79.7, 81.95, 44.0, 65.5}}, 1},
    // South of Bougainville, with Choiseul's north end and the Santa Cruz Islands.
    {"Solomon Islands",
     -9.0,
     160.5,
     27986,
     {{-12.0, -6.9, 155.4, 162.6}, {-6.9, -6.4, 156.3, 157.7}, {-12.5, -9.7, 165.5, 170.0}},
     3},
    // North of New Caledonia's Loyalty Islands.
    {"Vanuatu", -16.5, 168.0, 12189, {{-20.35, -13.0, 166.3, 170.3}}, 1},
    {"Azores", 38.4, -28.2, 2351, {{36.9, 39.8, -31.4, -24.9}}, 1},
    {"Cape Verde", 16.0, -24.0, 4033, {{14.7, 17.3, -25.5, -22.5}}, 1},
    {"Galapagos Islands", -0.5, -90.6, 7880, {{-1.5, 0.7, -92.1, -89.1}}, 1},
};

constexpr int ALTITUDES[] = {3000, 5000};
constexpr double KM_PER_DEGREE = 111.195; // on a sphere of 6371 km
// By day an island at most five pixels across is drawn whole in its land colour, and on a
// larger one the outline (a pixel at each row's land edge, and the top and bottom rows) takes
// less than half, so a group shows at least half its real area as land; less means islands are
// lost under their coast strokes. (Groups a capital's symbol nearly covers from 5000 km, such as
// the Faroes, say nothing about coasts and are not among them.)
constexpr double LEAST_SHARE = 0.5;
constexpr uint8_t COAST_INDEX = 1;
constexpr uint8_t SEA_INDEX = COLOUR_LIT & 0x0F;

Angle bam(double deg) {
    return static_cast<Angle>(std::lround(deg * 65536.0 / 360));
}

bool screen_of(double lat, double lon, ScreenPoint* sp) {
    const Camera& c = g_camera;
    project_point(c, vec_from_geo(bam(lat), static_cast<Angle>(bam(lon) + c.earth_turn), c.radius),
                  *sp);
    return sp->x >= 0 && sp->x <= ENGINE_RIGHT && sp->y >= ENGINE_TOP && sp->y <= ENGINE_BOTTOM;
}

// The square kilometres one pixel covers straight below the eye, from the screen lengths of
// two degrees north-south and east-west.
double pixel_area_km2(double lat, double lon) {
    ScreenPoint n{}, s{}, e{}, w{};
    const double dlon = 1 / std::cos(lat * std::numbers::pi / 180);
    if (!screen_of(lat + 1, lon, &n) || !screen_of(lat - 1, lon, &s) ||
        !screen_of(lat, lon + dlon, &e) || !screen_of(lat, lon - dlon, &w))
        return 0;
    const double ns = std::hypot(n.x - s.x, n.y - s.y), ew = std::hypot(e.x - w.x, e.y - w.y);
    if (ns <= 0 || ew <= 0) return 0;
    return (2 * KM_PER_DEGREE / ns) * (2 * KM_PER_DEGREE / ew);
}

// The screen pixels of the group's boxes, from points about a kilometre apart (a pixel is
// several kilometres wide from these heights).
std::vector<uint8_t> group_mask(const IslandGroup& g) {
    std::vector<uint8_t> mask(640 * 480, 0);
    constexpr double step = 0.01;
    for (int b = 0; b < g.box_count; ++b) {
        const GeoBox& box = g.boxes[b];
        for (double lat = box.south; lat <= box.north; lat += step) {
            const double lon_step = step / std::max(0.05, std::cos(lat * std::numbers::pi / 180));
            for (double lon = box.west; lon <= box.east; lon += lon_step) {
                ScreenPoint sp{};
                if (screen_of(lat, lon, &sp)) mask[static_cast<size_t>(sp.y) * 640 + sp.x] = 1;
            }
        }
    }
    return mask;
}

// Local noon at the group on the longest day of the northern summer.
std::string noon_utc(double lon) {
    const long minutes = ((std::lround(720 - 4 * lon) % 1440) + 1440) % 1440;
    char buf[32];
    std::snprintf(buf, sizeof buf, "1994-06-21T%02ld:%02ld", minutes / 60, minutes % 60);
    return buf;
}

} // namespace

IslandReport island_check(const std::string& dir) {
    IslandReport rep;
    error_log_init(g_error_log);
    host_open_headless(HostConfig{});
    display_enter_graphics();
    palette_load(1);
    std::vector<uint8_t> pixels(640 * 480);
    for (const IslandGroup& g : GROUPS) {
        for (int alt : ALTITUDES) {
            FrameRequest r;
            r.lat_deg = g.lat;
            r.lon_deg = g.lon;
            r.alt_km = alt;
            r.grid = -1;
            r.map_dir = dir;
            r.utc = noon_utc(g.lon);
            std::string err = frame_prepare(r);
            if (err.empty()) err = frame_load_map(r);
            if (!err.empty()) {
                rep.errors.push_back(std::string(g.name) + ": " + err);
                frame_unload_map();
                continue;
            }
            frame_draw();
            screen_read_pixels(pixels.data());
            IslandCount c;
            c.group = g.name;
            c.alt_km = alt;
            const double pixel_km2 = pixel_area_km2(g.lat, g.lon);
            c.real_pixels = pixel_km2 > 0 ? g.area_km2 / pixel_km2 : 0;
            c.least = static_cast<int>(std::ceil(LEAST_SHARE * c.real_pixels));
            const std::vector<uint8_t> mask = group_mask(g);
            int in_mask = 0;
            for (size_t i = 0; i < pixels.size(); ++i) {
                if (mask[i] == 0) continue;
                ++in_mask;
                const uint8_t p = pixels[i];
                c.land_pixels += p != 0 && p != COAST_INDEX && p != SEA_INDEX;
            }
            char buf[200];
            if (c.real_pixels <= 0 || in_mask == 0) {
                std::snprintf(buf, sizeof buf, "%s from %d km: not on the screen", g.name, alt);
                rep.errors.push_back(buf);
            } else if (c.land_pixels < c.least) {
                std::snprintf(buf, sizeof buf,
                              "%s from %d km shows %d land pixels, fewer than %d (half of %.0f)",
                              g.name, alt, c.land_pixels, c.least, c.real_pixels);
                rep.errors.push_back(buf);
            }
            rep.counts.push_back(c);
            frame_unload_map();
        }
    }
    host_close();
    return rep;
}

bool island_check_print(const IslandReport& report) {
    for (const IslandCount& c : report.counts)
        std::printf("  islands: %-18s from %d km: %4d land pixels, real area %6.1f pixels, "
                    "at least %d\n",
                    c.group.c_str(), c.alt_km, c.land_pixels, c.real_pixels, c.least);
    for (const std::string& e : report.errors) std::printf("  error: islands: %s\n", e.c_str());
    return report.errors.empty();
}
