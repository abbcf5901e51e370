// Small map files for the tests, made with the writer, and helpers to look at the error log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/run.h"
#include "mapdata/mapdata.h"
#include "mapwrite/mapwrite.h"

using Bytes = std::vector<uint8_t>;

// (message, site) of every record in the global log; every map-file failure is an Error.
inline std::vector<std::pair<int, int>> log_entries() {
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < g_error_log.count; ++i) {
        const ErrorRecord& r = g_error_log.records[i];
        EXPECT_EQ(r.severity, SEV_ERROR) << "record " << i << " site " << r.site;
        EXPECT_EQ(r.value, 0) << "record " << i << " site " << r.site;
        v.emplace_back(r.message, r.site);
    }
    return v;
}
using Log = std::vector<std::pair<int, int>>;

inline Feature make_area(uint16_t name, uint8_t kind, Angle lon, Angle lat, Angle half_w,
                         Angle half_h, uint16_t colour, int16_t parent = -1) {
    Feature f;
    f.name = name;
    f.kind = kind;
    f.lon = lon;
    f.lat = lat;
    f.half_width = half_w;
    f.half_height = half_h;
    f.colour = colour;
    f.season_colour = static_cast<uint16_t>(colour ^ 0x0100);
    f.parent = parent;
    f.size = 40;
    return f;
}

inline Feature make_point(uint16_t name, uint8_t kind, Angle lon, Angle lat, uint16_t magnitude = 0,
                          int16_t parent = -1) {
    Feature f;
    f.name = name;
    f.kind = kind;
    f.lon = lon;
    f.lat = lat;
    f.half_width = static_cast<int16_t>(magnitude);
    f.parent = parent;
    f.size = 20;
    return f;
}

// Offsets of the sections of a written file: where marker k starts.
inline size_t marker_at(const Bytes& b, int k, size_t from = 0) {
    for (size_t i = from; i + 4 <= b.size(); ++i)
        if (std::equal(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(i + 4),
                       SECTION_MARKERS[k]))
            return i;
    return b.size();
}

// Runs the test in a fresh folder, as the program runs in its data folder.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name) : old_(std::filesystem::current_path()) {
        dir_ = std::filesystem::path(BELVU_BINARY_DIR) / "tests" / "mapdata" / "scratch" / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    ~ScratchDir() { std::filesystem::current_path(old_); }
    void put(const std::string& file, const Bytes& bytes) const {
        EXPECT_EQ(mapwrite_save((dir_ / file).string(), bytes), "");
    }

  private:
    std::filesystem::path old_, dir_;
};

// A headless host with a far heap of the given size for one test; the default size is put
// back afterwards, so the tests that follow in the same process are not starved.
class HostHeap {
  public:
    explicit HostHeap(uint32_t kb) {
        HostConfig cfg;
        cfg.heap_kb = kb;
        host_open_headless(cfg);
    }
    ~HostHeap() {
        host_close();
        host_open_headless(HostConfig{});
        host_close();
    }
};

// One vertex of a hand-drawn arc and the detail level of its point.
struct Vertex {
    int lon, lat, level;
};

// An arc through the vertices; long steps are cut into deltas of at most 127. Points between
// two vertices take the higher level of the two, so a detail excursion vanishes whole.
inline ArcDraft path_arc(int16_t b, int16_t a, uint8_t kind, const std::vector<Vertex>& v,
                         uint8_t min_level = 0) {
    ArcDraft s;
    s.side_b = b;
    s.side_a = a;
    s.kind = kind;
    s.min_level = min_level;
    s.lon = static_cast<Angle>(v[0].lon);
    s.lat = static_cast<Angle>(v[0].lat);
    for (size_t i = 1; i < v.size(); ++i) {
        const int dx = v[i].lon - v[i - 1].lon, dy = v[i].lat - v[i - 1].lat;
        const int steps = std::max({1, (std::abs(dx) + 126) / 127, (std::abs(dy) + 126) / 127});
        const int between = std::max(v[i].level, v[i - 1].level);
        int x = 0, y = 0;
        for (int k = 1; k <= steps; ++k) {
            const int nx = dx * k / steps, ny = dy * k / steps;
            s.deltas.push_back({static_cast<int8_t>(nx - x), static_cast<int8_t>(ny - y),
                                static_cast<int8_t>(k == steps ? v[i].level : between)});
            x = nx;
            y = ny;
        }
    }
    return s;
}
