// The drawing steps of one frame, in the pipeline's order.
#include "camera/camera.h"
#include "core/core.h"
#include "render/render.h"

namespace {
constexpr int16_t SITE_ENGINE_BUFFERS = 922;

// Points that do not fit are dropped, and a chain cut short leaves its outline open: every
// row below would toggle a colour on and never off. So a frame whose points fill the store
// is fed again, one detail level coarser each time, before anything is drawn.
constexpr int COARSER_FEEDS = 2;
int g_coarser_feeds = 0;

bool point_store_full() {
    const EngineStats s = engine_stats();
    return s.points + 2 >= s.point_capacity;
}

void feed_frame(void (*route_draw)()) {
    if (!engine_begin_frame()) error_add(MSG_NO_MEMORY, SEV_ERROR, SITE_ENGINE_BUFFERS);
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
    // Halving the detail factor makes every area one level coarser.
    for (int k = 0; k < COARSER_FEEDS && error_ok() && point_store_full() &&
                    g_render_settings.detail_factor > 1;
         ++k) {
        g_render_settings.detail_factor = static_cast<int16_t>(g_render_settings.detail_factor / 2);
        feed_frame(route_draw); // a second begin without an end starts the frame afresh
        ++g_coarser_feeds;
    }
    g_render_settings.detail_factor = detail;
    if (error_ok()) engine_render();
    engine_end_frame();
}

int render_frame_coarser_feeds() {
    return g_coarser_feeds;
}
