#include "mapc/check_frames.h"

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
#include <random>

namespace {

// Eyes known to ask a lot: the high Arctic's islands and fjords, the coasts of Norway and
// Chile, the islands of South-East Asia.
struct Eye {
    double lat, lon;
    int alt;
};
constexpr Eye HARD_EYES[] = {{80, 0, 3000},   {75, 0, 3000},    {72, -70, 10000}, {76, -90, 1500},
                             {66, 12, 1000},  {-45, -73, 1000}, {2, 118, 3000},   {12, 123, 1000},
                             {65, -40, 5000}, {90, 0, 15000}};

// Places under city lights by day, where the lights' pattern lets the ground show through:
// the sea must stay sea and the land land. Once the colour beneath a pattern was not worked
// out again at a coast inside the lights: a rectangle of land lay on the Black Sea by the
// Bosporus and a slab of water on the land east of St Petersburg.
struct FillProbe {
    Eye eye;
    double lat, lon;
    bool sea;
    const char* what;
};
constexpr FillProbe FILL_PROBES[] = {
    {{41, 29, 250}, 41.30, 29.20, true, "the Black Sea by the Bosporus"},
    {{41, 29, 400}, 41.30, 29.20, true, "the Black Sea by the Bosporus"},
    {{41, 29, 250}, 41.10, 28.80, false, "Istanbul's European side"},
    {{60, 30, 250}, 59.95, 30.05, true, "the Neva Bay off St Petersburg"},
    {{60, 30, 400}, 60.00, 30.55, false, "the land east of St Petersburg"},
    {{60, 30, 750}, 60.00, 30.55, false, "the land east of St Petersburg"},
};
constexpr uint8_t SEA_INDEX = COLOUR_LIT & 0x0F;

// Share of sea-coloured pixels in the 7x7 square round the place as the frame shows it; -1
// when the place is not on the screen.
double sea_share_at(const uint8_t* pixels, double lat, double lon) {
    const Camera& c = g_camera;
    const auto bam = [](double d) { return static_cast<Angle>(std::lround(d * 65536.0 / 360)); };
    ScreenPoint sp{};
    project_point(c, vec_from_geo(bam(lat), static_cast<Angle>(bam(lon) + c.earth_turn), c.radius),
                  sp);
    if (sp.x < 3 || sp.x > 636 || sp.y < 19 || sp.y > 476) return -1;
    int sea = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) sea += pixels[(sp.y + dy) * 640 + sp.x + dx] == SEA_INDEX;
    return sea / 49.0;
}

void check_fill_probes(FrameSweepReport* rep) {
    std::vector<uint8_t> pixels(640 * 480);
    for (const FillProbe& p : FILL_PROBES) {
        FrameRequest r;
        r.lat_deg = p.eye.lat;
        r.lon_deg = p.eye.lon;
        r.alt_km = p.eye.alt;
        r.map_dir = rep->map_dir;
        r.utc = "1994-06-21T12:00";
        std::string err = frame_prepare(r);
        if (err.empty()) err = frame_load_map(r);
        if (err.empty()) {
            frame_draw();
            screen_read_pixels(pixels.data());
            const double share = sea_share_at(pixels.data(), p.lat, p.lon);
            char buf[200];
            if (share < 0 || (p.sea ? share < 0.5 : share > 0.2)) {
                std::snprintf(buf, sizeof buf, "%s from %d km shows %.0f %% sea", p.what, p.eye.alt,
                              share * 100);
                rep->fill_faults.push_back(buf);
            }
        } else {
            rep->fill_faults.push_back(p.what + std::string(": ") + err);
        }
        frame_unload_map();
    }
}

} // namespace

FrameSweepReport frame_sweep(const std::string& dir, const FrameSweepOptions& options) {
    FrameSweepReport rep;
    rep.map_dir = dir;
    std::vector<FrameRequest> views;
    for (const Eye& e : HARD_EYES) {
        FrameRequest r;
        r.lat_deg = e.lat;
        r.lon_deg = e.lon;
        r.alt_km = e.alt;
        views.push_back(r);
    }
    std::mt19937 rng(options.seed);
    auto unit = [&] { return (rng() + 0.5) / 4294967296.0; };
    for (int i = 0; i < options.views; ++i) {
        FrameRequest r;
        r.lat_deg = std::asin(2 * unit() - 1) * 180 / std::numbers::pi;
        r.lon_deg = 360 * unit() - 180;
        r.alt_km = static_cast<int>(std::lround(250 * std::pow(60.0, unit())));
        r.style = i % 3;
        // Raised views see far over the horizon: many more coasts in one frame.
        r.elev_deg = (i % 4) * 20;
        r.azim_deg = (i * 37) % 360;
        r.split = i % 5 == 0 ? 2 : 0;
        views.push_back(r);
    }

    error_log_init(g_error_log);
    host_open_headless(HostConfig{});
    display_enter_graphics();
    palette_load(1);
    for (FrameRequest& r : views) {
        r.map_dir = dir;
        r.utc = "1994-06-21T12:00";
        std::string err = frame_prepare(r);
        if (err.empty()) err = frame_load_map(r);
        if (!err.empty()) {
            rep.error = err;
            frame_unload_map();
            break;
        }
        engine_stats_reset();
        frame_draw();
        const EngineStats s = engine_stats();
        ++rep.views;
        rep.capacity = s.point_capacity;
        rep.largest_points = std::max(rep.largest_points, int{s.points});
        rep.largest_active_edges = std::max(rep.largest_active_edges, int{s.max_active_edges});
        // Points or edges the engine still had no room for, after any coarser feeds.
        const bool filled = s.points + 2 >= s.point_capacity || s.edges_dropped;
        if (render_frame_coarser_feeds() > 0 && !filled) ++rep.coarser;
        if (filled) {
            ++rep.full;
            if (rep.worst.size() < 12) {
                char buf[120];
                std::snprintf(buf, sizeof buf, "%.2f %.2f at %d km", r.lat_deg, r.lon_deg,
                              r.alt_km);
                rep.worst.push_back(buf);
            }
        }
        frame_unload_map();
    }
    if (rep.error.empty()) check_fill_probes(&rep);
    host_close();
    return rep;
}
