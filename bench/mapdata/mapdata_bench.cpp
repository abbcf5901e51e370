// The point query's cost per click, on the largest region file in the share folder, with
// every area at detail level 9 and every point drawn (the most the query can have to walk).
// Without shipped map data it runs on a synthetic region: 1,600 square areas of 41 points.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/run.h"
#include "mapdata/mapdata.h"
#include "mapwrite/mapwrite.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> synthetic_region() {
    RegionContents r;
    constexpr int CELLS = 40, CELL = 400, STEP = 40;
    for (int y = 0; y < CELLS; ++y) {
        for (int x = 0; x < CELLS; ++x) {
            // Taken before the push, so i is the index this area is about to get; side_b of its
            // arc refers to it.
            const auto i = static_cast<int16_t>(r.areas.size());
            // The last cell starts at -8000 + 39 * 400 = 7600, so the grid covers -8000 to 8000
            // both ways.
            const int west = -8000 + x * CELL, south = -8000 + y * CELL;
            r.areas.push_back(Feature{});
            Feature& f = r.areas.back();
            f.kind = 82;
            f.lon = static_cast<Angle>(west + CELL / 2);
            f.lat = static_cast<Angle>(south + CELL / 2);
            f.half_width = f.half_height = CELL / 2;
            f.colour = 0xFF05;
            ArcDraft a;
            a.side_b = i;
            a.kind = 0x03;
            a.lon = static_cast<Angle>(west);
            a.lat = static_cast<Angle>(south);
            // Clockwise: north, east, south, west, one step of 40 at a time.
            const int dirs[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
            // A side of 400 does not fit in an int8_t delta, hence ten steps of 40. The four sides
            // make 40 deltas that sum to zero, so the outline ends on its starting point.
            for (const auto& d : dirs)
                for (int k = 0; k < CELL / STEP; ++k)
                    a.deltas.push_back({static_cast<int8_t>(d[0] * STEP),
                                        static_cast<int8_t>(d[1] * STEP),
                                        static_cast<int8_t>(1 + k % 3)});
            // Spreads the arcs over the groups in area order. The largest i, 1599, still gives an
            // index below POINT_GROUP_COUNT.
            r.groups[static_cast<size_t>(i) * POINT_GROUP_COUNT / (CELLS * CELLS)].push_back(a);
        }
    }
    for (int k = 0; k < 300; ++k) {
        Feature p;
        p.kind = 10;
        // The remainder keeps the points within -7900 to 7899, inside the grid. Longitude wraps
        // only at k = 299 (15847 becomes 47), latitude first at k = 163 (15811 becomes 11).
        p.lon = static_cast<Angle>(-7900 + (k * 53) % 15800);
        p.lat = static_cast<Angle>(-7900 + (k * 97) % 15800);
        r.points.push_back(p);
    }
    std::vector<uint8_t> b;
    const std::string e = mapwrite_region(r, &b);
    // A write error is only printed here; whether the bytes can be used is decided by region_read
    // in the benchmark.
    if (!e.empty()) std::fprintf(stderr, "synthetic region: %s\n", e.c_str());
    return b;
}

// The largest *.geo in the share folder, or the synthetic region.
std::vector<uint8_t> region_bytes(std::string* label) {
    fs::path best;
    uintmax_t best_size = 0;
    std::error_code ec;
    // With the error code, a missing folder gives an empty range instead of an exception, which
    // leads to the synthetic region.
    for (const auto& entry : fs::directory_iterator(BELVU_SHARE_DIR, ec)) {
        // Strictly greater, so an empty file is never chosen and the first of two equally large
        // ones stays.
        if (entry.path().extension() == ".geo" && entry.file_size() > best_size) {
            best = entry.path();
            best_size = entry.file_size();
        }
    }
    if (best.empty()) {
        *label = "synthetic";
        return synthetic_region();
    }
    *label = best.filename().string();
    std::ifstream in(best, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_PointQuery(benchmark::State& state) {
    HostConfig cfg;
    cfg.heap_kb = 4096;
    host_open_headless(cfg);
    std::string label;
    const std::vector<uint8_t> bytes = region_bytes(&label);
    Region region;
    MapMemorySource src(bytes.data(), bytes.size());
    if (!region_read(src, region)) {
        state.SkipWithError("the region file does not load");
        host_close();
        return;
    }
    for (int32_t i = 0; i < region.features.total; ++i) {
        uint8_t* f = table_element(region.features, static_cast<uint16_t>(i));
        // The table holds its count1 areas first and the points after them; areas take a detail
        // level, points an on-screen flag.
        if (i < region.features.count1)
            feature_set_level(f, 9);
        else
            feature_set_on_screen(f, true);
    }
    const auto mode = static_cast<int16_t>(state.range(0));
    // Worked out once before the loop, so the timing covers the query and not the tolerance.
    const int16_t t = pick_tolerance(5000, 504);
    // Clicks spread over the region's box (the synthetic grid's when it has none).
    const RegionBounds& b = region.bounds;
    // Both comparisons are strict, so the spans used as divisors below are never zero. A box whose
    // west is not below its east also falls back to the grid's range.
    const bool box = b.south < b.north && b.west < b.east;
    const int32_t lat0 = box ? b.south : -8000, lat_span = box ? b.north - b.south : 16000;
    const int32_t lon0 = box ? b.west : -8000, lon_span = box ? b.east - b.west : 16000;
    int32_t k = 0;
    for (auto _ : state) {
        // The large multipliers throw successive clicks far apart. With the fallback range, k = 1
        // gives latitude -81 and longitude 729, k = 2 gives 7838 and -6542.
        const auto lat = static_cast<Angle>(lat0 + (k * 7919) % lat_span);
        const auto lon = static_cast<Angle>(lon0 + (k * 104729) % lon_span);
        benchmark::DoNotOptimize(point_query(region, lat, lon, mode, t));
        ++k;
    }
    state.SetLabel(label + ", " + std::to_string(region.arcs.total) + " arcs");
    // The region is released while the host is still open, and its arc total is read for the label
    // before that.
    region_free(region);
    host_close();
}
// Each Arg is a separate run and reaches the function as state.range(0), the query mode.
BENCHMARK(BM_PointQuery)
    ->Arg(QUERY_MODE_AREAS)
    ->Arg(QUERY_MODE_ANYTHING)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
