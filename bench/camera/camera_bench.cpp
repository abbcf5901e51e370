// Per-call cost of projecting globe points and of picking the point under a pixel.
#include <benchmark/benchmark.h>
#include <vector>

#include "camera/camera.h"

namespace {

Camera bench_camera() {
    Camera c = camera_defaults();
    c.lat = 8000;
    // The longitude, like the other fields set here, has to be in place before camera_update,
    // which works out the eye and view rows that projection reads.
    camera_set_lon(c, 2000);
    c.distance = static_cast<int16_t>(c.radius + 5000);
    c.elevation = 1000;
    c.azimuth = 3000;
    camera_update(c, 4000, 1000);
    return c;
}

// A grid of points over the whole globe, as the overlays feed them.
std::vector<Vec3> globe_points() {
    std::vector<Vec3> points;
    // 65 latitudes by 128 longitudes give 8,320 points. The counters are 32-bit because the bound
    // 32768 does not fit in an Angle.
    for (int32_t lat = -16000; lat <= 16000; lat += 500)
        for (int32_t lon = -32768; lon < 32768; lon += 512)
            points.push_back(
                vec_from_geo(static_cast<Angle>(lat), static_cast<Angle>(lon), EARTH_RADIUS_KM));
    return points;
}

void project_point(benchmark::State& state) {
    const Camera c = bench_camera();
    const std::vector<Vec3> points = globe_points();
    std::vector<ScreenPoint> out(points.size());
    for (auto _ : state) {
        for (size_t i = 0; i < points.size(); ++i) ::project_point(c, points[i], out[i]);
        // Together with the clobber this makes the writes to out count as used, so the projection
        // loop cannot be dropped.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(points.size()));
}
BENCHMARK(project_point);

void screen_to_globe(benchmark::State& state) {
    // Not const, since each pick stores its result in the camera.
    Camera c = bench_camera();
    int16_t x = 200, y = 150;
    for (auto _ : state) {
        benchmark::DoNotOptimize(::screen_to_globe(c, x, y));
        // x cycles through 35 values and y through 71, so 2,485 different pixels come up before
        // the sequence repeats.
        x = static_cast<int16_t>(x + 7 > 440 ? 200 : x + 7);
        y = static_cast<int16_t>(y + 3 > 360 ? 150 : y + 3);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(screen_to_globe);

} // namespace

BENCHMARK_MAIN();
