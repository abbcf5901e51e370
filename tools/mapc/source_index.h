// The source's country outlines indexed by degree cells: which country holds a point, and
// whether a point keeps clear of every outline. For the checks and for placing points whose
// country code names no country of the map (overseas territories, Kosovo).
#pragma once

#include "mapc/topojson.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

class SourceIndex {
  public:
    explicit SourceIndex(const Topology& topo);
    // The country holding the point, -1 for the sea: parity of the outlines crossed going
    // north (no country holds the North Pole).
    int country_at(double lon, double lat) const;
    // True when no outline comes within margin degrees of arc.
    bool clear_of_outlines(double lon, double lat, double margin) const;

  private:
    struct Seg {
        double x0, y0, x1, y1;
        int l, r;
    };
    void add(const Seg& s) {
        size_t id = segs_.size();
        segs_.push_back(s);
        int c0 = col(std::min(s.x0, s.x1)), c1 = col(std::max(s.x0, s.x1));
        for (int c = c0; c <= c1; ++c) cols_[static_cast<size_t>(c)].push_back(id);
        // Seams of the source (the antimeridian, the South Pole) are not outlines.
        bool seam = (s.x0 == s.x1 && std::abs(s.x0) >= 179.9999) ||
                    (s.y0 == s.y1 && std::abs(s.y0) >= 89.99);
        if (seam) return;
        int g0 = grow(std::min(s.y0, s.y1)), g1 = grow(std::max(s.y0, s.y1));
        for (int gy = g0; gy <= g1; ++gy)
            for (int gx = c0; gx <= c1; ++gx) grid_[cell(gx, gy)].push_back(id);
    }
    static int grow(double lat) { return std::clamp(static_cast<int>(lat + 90), 0, 179); }
    static int col(double lon) { return std::clamp(static_cast<int>(lon + 180), 0, 359); }
    static int cell(int gx, int gy) { return gy * 360 + gx; }
    static double distance(const Seg& s, double lon, double lat, double cl) {
        auto wrap = [](double d) { return d > 180 ? d - 360 : (d < -180 ? d + 360 : d); };
        double ax = wrap(s.x0 - lon) * cl, ay = s.y0 - lat;
        double bx = wrap(s.x1 - lon) * cl, by = s.y1 - lat;
        double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
        double t = len > 0 ? std::clamp(-(ax * dx + ay * dy) / len, 0.0, 1.0) : 0;
        double px = ax + t * dx, py = ay + t * dy;
        return std::sqrt(px * px + py * py);
    }
    std::vector<Seg> segs_;
    std::vector<std::vector<size_t>> cols_ = std::vector<std::vector<size_t>>(360);
    std::map<int, std::vector<size_t>> grid_;
    std::vector<size_t> empty_;
};
