// The drawing steps of one frame, in the pipeline's order.
#include "camera/camera.h"
#include "core/core.h"
#include "render/render.h"

namespace {
constexpr int16_t SITE_ENGINE_BUFFERS = 922;
}

void render_frame(void (*route_draw)()) {
    if (!engine_begin_frame()) error_add(MSG_NO_MEMORY, SEV_ERROR, SITE_ENGINE_BUFFERS);
    if (error_ok()) bands_update(g_camera);
    if (error_ok()) grid_produce();
    if (error_ok() && route_draw != nullptr) route_draw();
    if (error_ok()) globe_shade_produce();
    if (error_ok()) map_overlay_produce();
    if (error_ok()) engine_render();
    engine_end_frame();
}
