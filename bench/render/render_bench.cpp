// render_frame at fixed views, on the shipped map data when it has been built into the share
// folder (or the folder BELVU_BENCH_SHARE names), otherwise on the hand-made fixture region.
// Reports the points stored and the most edges active on one row as counters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/core.h"
#include "display/display.h"
#include "frame_setup.h"
#include "host/run.h"
#include "render/render.h"

namespace {

namespace fs = std::filesystem;

std::string map_folder() {
    static std::string folder = [] {
        // A frozen copy of the data can be named, so figures stay comparable while the shipped
        // data is being rebuilt.
        const char* chosen = std::getenv("BELVU_BENCH_SHARE");
        const fs::path shipped =
            fs::path(chosen != nullptr && *chosen != '\0' ? chosen : BELVU_SHARE_DIR);
        if (fs::exists(shipped / "geofiles.reg")) return shipped.string();
        const fs::path fixture = fs::temp_directory_path() / "belvu-render-bench";
        fs::create_directories(fixture);
        const std::string err = frame_fixture_write(fixture.string());
        if (!err.empty()) std::fprintf(stderr, "bench-render: fixture: %s\n", err.c_str());
        std::fprintf(stderr, "bench-render: no shipped map data in %s; using the fixture map\n",
                     shipped.string().c_str());
        return fixture.string();
    }();
    return folder;
}

void run(benchmark::State& state, FrameRequest r) {
    r.map_dir = map_folder();
    error_log_init(g_error_log);
    host_open_headless(HostConfig{});
    display_enter_graphics();
    palette_load(1);
    std::string err = frame_prepare(r);
    if (err.empty()) err = frame_load_map(r);
    if (!err.empty()) {
        state.SkipWithError(err.c_str());
        frame_unload_map();
        host_close();
        return;
    }
    engine_stats_reset();
    for (auto _ : state) frame_draw();
    const EngineStats s = engine_stats();
    state.counters["max_points"] = s.max_points;
    state.counters["max_active_edges"] = s.max_active_edges;
    state.counters["budget_row"] = s.budget_row;
    if (!error_ok()) state.SkipWithError("the error log is not OK after the frame");
    frame_unload_map();
    host_close();
}

FrameRequest view(double lat, double lon, int alt, const char* utc) {
    FrameRequest r;
    r.lat_deg = lat;
    r.lon_deg = lon;
    r.alt_km = alt;
    r.utc = utc;
    return r;
}

void default_view(benchmark::State& s) {
    run(s, view(0, 0, 10000, "1994-03-21T12:00"));
}
void night_side(benchmark::State& s) {
    run(s, view(0, 180, 10000, "1994-03-21T12:00"));
}
void europe_400km(benchmark::State& s) {
    run(s, view(48, 10, 400, "1994-06-21T12:00"));
}
// Political plus, every country split into its states, over North America.
void split_all_over_america(benchmark::State& s, int alt_km) {
    FrameRequest r = view(40, -95, alt_km, "1994-06-21T18:00");
    r.style = 2;
    r.split = 2;
    run(s, r);
}
void polit_plus_split_all(benchmark::State& s) {
    split_all_over_america(s, 3000);
}
// The same view from further out, as the benchmark was first set up.
void polit_plus_split_all_5000km(benchmark::State& s) {
    split_all_over_america(s, 5000);
}

} // namespace

BENCHMARK(default_view)->Name("render_frame/default_view")->Unit(benchmark::kMicrosecond);
BENCHMARK(night_side)->Name("render_frame/night_side")->Unit(benchmark::kMicrosecond);
BENCHMARK(europe_400km)->Name("render_frame/europe_400km")->Unit(benchmark::kMicrosecond);
BENCHMARK(polit_plus_split_all)
    ->Name("render_frame/polit_plus_split_all")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(polit_plus_split_all_5000km)
    ->Name("render_frame/polit_plus_split_all_5000km")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
