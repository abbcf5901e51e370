// A headless screen in graphics mode for the toolkit tests, and small helpers to read it.
#pragma once

#include "core/core.h"
#include "display/display.h"
#include "host/run.h"
#include "host/vga.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <vector>

// Base fixture for the toolkit tests. Screen, event flags, dispatch hooks and saved areas are
// globals that outlive a test, so SetUp puts each back to a known state.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HostConfig cfg;
        cfg.headless = true;
        host_open_headless(cfg);
        ASSERT_EQ(display_enter_graphics(), 480);
        palette_load(1);
        error_log_init(g_error_log);
        g_event_flags = 0;
        g_ui_screen = UiScreen{};
        for (int16_t h = 0; h < UI_HOOK_COUNT; ++h) ui_set_dispatch_hook(h, nullptr);
        // Freed before being set up again, so a block left by an earlier test is not lost.
        saved_area_free(g_saved_area_1);
        saved_area_free(g_saved_area_2);
        saved_area_init(g_saved_area_1, 0, 63, 271, 310);
        saved_area_init(g_saved_area_2, 0, 311, 375, 428);
    }
    void TearDown() override {
        saved_area_free(g_saved_area_1);
        saved_area_free(g_saved_area_2);
        host_close();
    }

    // Copies the whole 640 by 480 frame, one byte a pixel, so two moments can be compared with ==.
    static std::vector<uint8_t> screen() {
        std::vector<uint8_t> px(640 * 480);
        host_vga_snapshot(px.data());
        return px;
    }
    static uint8_t pixel(int x, int y) { return screen()[static_cast<size_t>(y) * 640 + x]; }
    // Colours present in a rectangle (inclusive), as a 16-bit set.
    static uint16_t colours_in(int x0, int y0, int x1, int y1) {
        const std::vector<uint8_t> px = screen();
        uint16_t set = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set |= static_cast<uint16_t>(1u << px[y * 640 + x]);
        return set;
    }
    // A busy backdrop standing in for the globe.
    static void draw_backdrop() {
        // Bands seven rows high: rows 0 to 6 get colour 3, rows 91 to 97 wrap round to 0.
        for (int16_t y = 0; y < 480; ++y)
            draw_hline(0, 639, y, static_cast<uint16_t>((y / 7 + 3) % 16));
    }
};

inline int16_t mid_y(const ScreenItem& item) {
    return static_cast<int16_t>((item.y1 + item.y2) / 2);
}
