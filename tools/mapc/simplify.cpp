#include "mapc/simplify.h"

#include <cmath>
#include <numbers>
#include <queue>

namespace {
struct Vec {
    double x, y, z;
    Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
};
Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double norm(const Vec& a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
} // namespace

double level_km_per_pixel(int level) {
    // The renderer goes one level finer each time the depth halves; level 1 is about 181 km
    // a pixel at the default lens and detail factor.
    return 181.0 / std::pow(2.0, level - 1);
}

void simplify_arc(MapArc& arc, double pixel_share) {
    const size_t n = arc.pts.size();
    arc.level.assign(n, 9);
    arc.level[0] = 1;
    arc.level[n - 1] = 1;
    arc.min_level = 1;
    if (n < 3) return;
    // On the globe, not in the lon/lat plane: a run of points along a meridian or a parallel
    // is straight on the map but curves on the screen, and the chord between its ends misses it.
    constexpr double EARTH_KM = 6371.0;
    constexpr double RAD_PER_BAM = 2 * std::numbers::pi / 65536.0;
    std::vector<Vec> v(n);
    for (size_t i = 0; i < n; ++i) {
        double lon = arc.pts[i].x * RAD_PER_BAM, lat = arc.pts[i].y * RAD_PER_BAM;
        v[i] = {EARTH_KM * std::cos(lat) * std::cos(lon), EARTH_KM * std::cos(lat) * std::sin(lon),
                EARTH_KM * std::sin(lat)};
    }
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = i == 0 ? 0 : i - 1;
        next[i] = i + 1 < n ? i + 1 : n - 1;
    }
    auto tri = [&](size_t i) { return norm(cross(v[prev[i]] - v[i], v[next[i]] - v[i])) / 2; };
    // How far the point stands off the chord between its neighbours: what removing it moves.
    auto height = [&](size_t i, double area) {
        double base = norm(v[next[i]] - v[prev[i]]);
        return base > 1e-9 ? 2 * area / base : norm(v[i] - v[prev[i]]);
    };
    using Item = std::pair<double, size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> heap;
    std::vector<double> area(n, 0);
    std::vector<bool> gone(n, false);
    for (size_t i = 1; i + 1 < n; ++i) {
        area[i] = tri(i);
        heap.push({area[i], i});
    }
    double last = 0;
    std::vector<double> effective(n, 0);
    while (!heap.empty()) {
        auto [a, i] = heap.top();
        heap.pop();
        if (gone[i] || a != area[i]) continue;
        // A point never ranks below one removed before it, so the levels nest.
        last = std::max(last, height(i, a));
        effective[i] = last;
        gone[i] = true;
        size_t p = prev[i], q = next[i];
        next[p] = q;
        prev[q] = p;
        for (size_t j : {p, q}) {
            if (j == 0 || j == n - 1 || gone[j]) continue;
            area[j] = tri(j);
            heap.push({area[j], j});
        }
    }
    for (size_t i = 1; i + 1 < n; ++i) {
        int level = 9;
        for (int l = 2; l <= 9; ++l) {
            if (effective[i] >= pixel_share * level_km_per_pixel(l)) {
                level = l;
                break;
            }
        }
        arc.level[i] = static_cast<uint8_t>(level);
    }
    if (arc.closed()) {
        // A ring shows once it has two points besides its start: a triangle.
        int first = 10, second = 10;
        for (size_t i = 1; i + 1 < n; ++i) {
            int l = arc.level[i];
            if (l < first) {
                second = first;
                first = l;
            } else if (l < second) {
                second = l;
            }
        }
        arc.min_level = static_cast<uint8_t>(second > 9 ? 9 : second);
    }
}
