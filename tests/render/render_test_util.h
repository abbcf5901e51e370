// Shared helpers for the render tests: a headless screen, frames fed by hand, and pixels
// read back from the emulated adapter.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "display/display.h"
#include "host/host.h"
#include "host/run.h"
#include "host/vga.h"
#include "render/engine_internal.h"
#include "render/render.h"

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HostConfig cfg;
        cfg.heap_kb = 1024;
        host_open_headless(cfg);
        host_video_set_mode(0x12);
        g_overlay_colours = OverlayColours{};
        pixels_.assign(640 * 480, 0);
    }
    void TearDown() override {
        engine_end_frame();
        host_close();
    }
    void snap() { host_vga_snapshot(pixels_.data()); }
    int at(int x, int y) const { return pixels_[static_cast<size_t>(y) * 640 + x]; }

    // Feeds a closed outline (first point again at the end).
    static void feed_closed(const std::vector<std::pair<int, int>>& pts, uint8_t kind, uint16_t a,
                            uint16_t b) {
        ChainBuilder c;
        chain_begin(c, kind, a, b);
        for (auto [x, y] : pts)
            chain_add_point(c, static_cast<int16_t>(x), static_cast<int16_t>(y));
        chain_add_point(c, static_cast<int16_t>(pts[0].first), static_cast<int16_t>(pts[0].second));
    }
    // The whole band lit (class 1), so filled colours keep their day form.
    static void feed_daylight() {
        feed_closed({{-10, 50}, {700, 50}, {700, 460}, {-10, 460}}, KIND_LIT, 0, COLOUR_LIT);
    }
    static void feed_open(const std::vector<std::pair<int, int>>& pts, uint8_t kind, uint16_t a,
                          uint16_t b) {
        ChainBuilder c;
        chain_begin(c, kind, a, b);
        for (auto [x, y] : pts)
            chain_add_point(c, static_cast<int16_t>(x), static_cast<int16_t>(y));
    }

    std::vector<uint8_t> pixels_;
};

// Even-odd inside test at the pixel's corner point, and the distance from it to the outline:
// pixels within two of an edge may fall either way, any other must match.
struct PolygonReference {
    std::vector<std::pair<int, int>> pts;

    bool inside(double px, double py) const {
        bool in = false;
        const size_t n = pts.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const double xi = pts[i].first, yi = pts[i].second;
            const double xj = pts[j].first, yj = pts[j].second;
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    }
    double distance(double px, double py) const {
        double best = 1e9;
        const size_t n = pts.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const double ax = pts[j].first, ay = pts[j].second;
            const double bx = pts[i].first, by = pts[i].second;
            const double dx = bx - ax, dy = by - ay;
            const double len2 = dx * dx + dy * dy;
            double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            const double ex = ax + t * dx - px, ey = ay + t * dy - py;
            best = std::min(best, std::sqrt(ex * ex + ey * ey));
        }
        return best;
    }
};

// Leaves exactly `free_bytes` free on the far heap by holding filler blocks. The heap counts
// each block as its size in whole 16-byte paragraphs plus one, so targets are multiples of 16.
class HeapFiller {
  public:
    explicit HeapFiller(uint32_t free_bytes) {
        while (host_farheap_free_bytes() > free_bytes) {
            const uint32_t d = host_farheap_free_bytes() - free_bytes;
            uint32_t cost = d < 65536 ? d : 65536;
            if (d - cost == 16) cost -= 32;
            if (cost < 32) break;
            void* p = host_farheap_alloc(cost - 16);
            if (p == nullptr) break;
            blocks_.push_back(p);
        }
    }
    ~HeapFiller() {
        for (void* p : blocks_) host_farheap_free(p);
    }

  private:
    std::vector<void*> blocks_;
};
