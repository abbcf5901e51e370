#include "mapc/check_frames.h"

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

} // namespace

FrameSweepReport frame_sweep(const std::string& dir, const FrameSweepOptions& options) {
    FrameSweepReport rep;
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
    host_close();
    return rep;
}
