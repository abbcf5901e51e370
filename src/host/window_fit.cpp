// The window's default size: the largest whole scale of the 640x480 picture that fits the
// part of the display not taken by panels, with room left for the window's title bar.
#include "host/host_internal.h"

namespace host_detail {

int window_scale_to_fit(int usable_width, int usable_height) {
    // Window managers draw the title bar outside the size asked for; about this much.
    constexpr int TITLE_BAR_ALLOWANCE = 40;
    const int by_width = usable_width / 640;
    const int by_height = (usable_height - TITLE_BAR_ALLOWANCE) / 480;
    const int scale = by_width < by_height ? by_width : by_height;
    if (scale < 1) return 1;
    return scale > 8 ? 8 : scale;
}

} // namespace host_detail
