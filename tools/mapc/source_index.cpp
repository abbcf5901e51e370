#include "mapc/source_index.h"

#include "mapc/planar.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace {
constexpr double DEG = std::numbers::pi / 180;
} // namespace

SourceIndex::SourceIndex(const Topology& topo) {
    auto sides = topo_arc_sides(topo);
    for (size_t i = 0; i < topo.arcs.size(); ++i) {
        if (sides[i].first == sides[i].second) continue;
        const auto& a = topo.arcs[i];
        for (size_t k = 0; k + 1 < a.size(); ++k) {
            double x0 = a[k].lon, y0 = a[k].lat, x1 = a[k + 1].lon, y1 = a[k + 1].lat;
            if (std::abs(x1 - x0) > 180) { // the short way round, across the antimeridian
                double side = x0 > 0 ? 180 : -180;
                double t = (side - x0) / (x1 + 2 * side - x0);
                double y = y0 + t * (y1 - y0);
                add({x0, y0, side, y, sides[i].first, sides[i].second});
                add({-side, y, x1, y1, sides[i].first, sides[i].second});
            } else {
                add({x0, y0, x1, y1, sides[i].first, sides[i].second});
            }
        }
    }
}

int SourceIndex::country_at(double lon, double lat) const {
    std::map<int, int> parity;
    for (size_t id : cols_[static_cast<size_t>(col(lon))]) {
        const Seg& s = segs_[id];
        if ((s.x0 > lon) == (s.x1 > lon)) continue;
        double y = s.y0 + (lon - s.x0) * (s.y1 - s.y0) / (s.x1 - s.x0);
        if (y <= lat) continue;
        for (int c : {s.l, s.r})
            if (c >= 0) parity[c] ^= 1;
    }
    for (auto [c, p] : parity)
        if (p) return c;
    return -1;
}

bool SourceIndex::clear_of_outlines(double lon, double lat, double margin) const {
    double cl = std::max(0.05, std::cos(lat * DEG));
    int reach_x = static_cast<int>(std::ceil(margin / cl)) + 1;
    int reach_y = static_cast<int>(std::ceil(margin)) + 1;
    int cx = col(lon), cy = grow(lat);
    std::set<size_t> seen;
    for (int gy = cy - reach_y; gy <= cy + reach_y; ++gy) {
        if (gy < 0 || gy >= 180) continue;
        for (int gx = cx - reach_x; gx <= cx + reach_x; ++gx) {
            int wx = ((gx % 360) + 360) % 360;
            for (size_t id : grid_.count(cell(wx, gy)) ? grid_.at(cell(wx, gy)) : empty_) {
                const Seg& s = segs_[id];
                if (distance(s, lon, lat, cl) < margin) return false;
            }
        }
    }
    return true;
}
