// The default window scale: the largest whole factor whose window and title bar fit the
// display's usable area, never below 1.
#include <gtest/gtest.h>

#include "host/host_internal.h"

using host_detail::window_scale_to_fit;

TEST(WindowFit, LargestWholeScaleThatFitsTheUsableArea) {
    struct Case {
        int w, h, scale;
    } cases[] = {
        {1366, 738, 1},   // a laptop with a panel: 1280x960 would not fit
        {1920, 1050, 2},  // full HD less a panel
        {1920, 1000, 2},  // exactly 960 rows and the title bar
        {1920, 999, 1},   // one row short of that
        {2560, 1400, 2},  // wide, but not tall enough for 3
        {3840, 2110, 4},  // 4K less a panel
        {1280, 2000, 2},  // portrait: the width decides
        {640, 520, 1},    // just the picture and its title bar
        {600, 400, 1},    // smaller than the picture: still 1
        {0, 0, 1},        // the display said nothing useful
        {20000, 20000, 8} // no larger than --scale allows
    };
    for (const Case& c : cases)
        EXPECT_EQ(window_scale_to_fit(c.w, c.h), c.scale) << c.w << "x" << c.h;
}
