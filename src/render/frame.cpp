// The drawing steps of one frame, in the pipeline's order.
#include "camera/camera.h"
#include "core/core.h"
#include "render/render.h"

namespace {

// Points that do not fit are dropped, and a chain cut short leaves its outline open: every
// row below would toggle a colour on and never off. Edges beyond the table's slots on a row
// are left out the same way. So a frame that meets either limit is fed again, one detail
// level coarser each time (halving the detail factor), and drawn from that.
constexpr int COARSER_FEEDS = 2;
int g_coarser_feeds = 0;

bool coarsen() {
    RenderSettings& s = g_render_settings;
    if (g_coarser_feeds >= COARSER_FEEDS || s.detail_factor <= 1) return false;
    s.detail_factor = static_cast<int16_t>(s.detail_factor / 2);
    ++g_coarser_feeds;
    return true;
}

bool point_store_full() {
    const EngineStats s = engine_stats();
    return s.points + 2 >= s.point_capacity;
}

void feed_frame(void (*route_draw)()) {
    if (!engine_begin_frame()) error_add(MSG_NO_MEMORY, SEV_ERROR, SITE_FRAME_BUFFERS);
    if (error_ok()) bands_update(g_camera);
    if (error_ok()) grid_produce();
    if (error_ok() && route_draw != nullptr) route_draw();
    if (error_ok()) globe_shade_produce();
    if (error_ok()) map_overlay_produce();
}

} // namespace

void render_frame(void (*route_draw)()) {
    const int16_t detail = g_render_settings.detail_factor;
    g_coarser_feeds = 0;
    feed_frame(route_draw);
    while (true) {
        // A second begin without an end starts the frame afresh.
        if (error_ok() && point_store_full() && coarsen()) {
            feed_frame(route_draw);
            continue;
        }
        if (error_ok()) engine_render();
        // Drawn over again: every row of the globe window is written anew.
        if (error_ok() && engine_stats().edges_dropped && coarsen()) {
            feed_frame(route_draw);
            continue;
        }
        break;
    }
    g_render_settings.detail_factor = detail;
    engine_end_frame();
}

int render_frame_coarser_feeds() {
    return g_coarser_feeds;
}
