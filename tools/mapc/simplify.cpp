#include "mapc/simplify.h"

#include <cmath>
#include <numbers>
#include <queue>

namespace {
constexpr double KM_PER_BAM = 40030.0 / 65536.0;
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
    double mid_lat = 0;
    for (const IPoint& p : arc.pts) mid_lat += p.y;
    mid_lat = mid_lat / static_cast<double>(n) * 360.0 / 65536.0;
    double sx = std::cos(mid_lat * std::numbers::pi / 180) * KM_PER_BAM;
    std::vector<double> x(n), y(n);
    for (size_t i = 0; i < n; ++i) {
        x[i] = arc.pts[i].x * sx;
        y[i] = arc.pts[i].y * KM_PER_BAM;
    }
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = i == 0 ? 0 : i - 1;
        next[i] = i + 1 < n ? i + 1 : n - 1;
    }
    auto tri = [&](size_t i) {
        size_t a = prev[i], b = next[i];
        return std::abs((x[a] - x[i]) * (y[b] - y[i]) - (x[b] - x[i]) * (y[a] - y[i])) / 2;
    };
    // How far the point stands off the line between its neighbours: what removing it moves.
    auto height = [&](size_t i, double area) {
        size_t a = prev[i], b = next[i];
        double base = std::hypot(x[b] - x[a], y[b] - y[a]);
        return base > 1e-9 ? 2 * area / base : std::hypot(x[i] - x[a], y[i] - y[a]);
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
