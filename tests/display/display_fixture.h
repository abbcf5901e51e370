// A headless screen in mode 12h with the program's palette, read back pixel by pixel.
#pragma once

#include "display/display.h"
#include "host/run.h"
#include "host/vga.h"

#include <gtest/gtest.h>

#include <vector>

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override { open(HostConfig{}); }
    void TearDown() override { host_close(); }

    void open(const HostConfig& cfg) {
        host_open_headless(cfg);
        ASSERT_EQ(display_enter_graphics(), 480);
        palette_load(1);
    }

    std::vector<uint8_t> screen() const {
        std::vector<uint8_t> s(640 * 480);
        host_vga_snapshot(s.data());
        return s;
    }
    static uint8_t at(const std::vector<uint8_t>& s, int x, int y) { return s[y * 640 + x]; }
    uint8_t pixel(int x, int y) const { return at(screen(), x, y); }

    // Pixels of a screen that differ from colour `blank`, counted.
    static int count_not(const std::vector<uint8_t>& s, uint8_t blank) {
        int n = 0;
        for (uint8_t p : s) n += p != blank;
        return n;
    }
};
