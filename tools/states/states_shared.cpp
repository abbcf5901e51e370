// Border vertices between neighbouring states: how closely they coincide, and moving the
// near ones together so that the compiler sees one shared border.
#include "states/states.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// Vertices bucketed by cells of the tolerance, so a neighbour search looks at 3 x 3 cells.
class Grid {
  public:
    // cell divides every coordinate, so it must be above zero, and at least as large as the tol
    // given to nearest; both callers pass one value for both.
    explicit Grid(double cell) : cell_(cell) {}
    void add(double x, double y, uint32_t state) {
        cells_[key(ix(x), ix(y))].push_back({x, y, state});
    }
    // Nearest vertex of another state within tol (Chebyshev distance); false if none.
    bool nearest(double x, double y, uint32_t state, double tol, StatePoint* found,
                 bool* exact) const {
        // Starting at tol with <= below lets a vertex at exactly tol count; among equal distances
        // the last one visited wins.
        double best = tol;
        bool any = false;
        *exact = false;
        // Points within one cell width differ by at most one cell number per axis. With cells of
        // 0.01, 1.0099 falls in cell 100 and 1.0101 in 101, close together but in different
        // buckets.
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                auto it = cells_.find(key(ix(x) + dx, ix(y) + dy));
                if (it == cells_.end()) continue;
                for (const V& w : it->second) {
                    // Own vertices are passed over, else each would find itself at distance 0.
                    if (w.state == state) continue;
                    if (w.x == x && w.y == y) *exact = true;
                    double d = std::max(std::fabs(w.x - x), std::fabs(w.y - y));
                    if (d <= best) {
                        best = d;
                        *found = {w.x, w.y};
                        any = true;
                    }
                }
            }
        return any;
    }

  private:
    struct V {
        double x, y;
        uint32_t state;
    };
    // floor, not truncation, which would put -0.3 and 0.3 of a cell together in a double-width
    // cell 0.
    int64_t ix(double v) const { return static_cast<int64_t>(std::floor(v / cell_)); }
    // The mask stops a negative cy from spilling its sign bits into the half that holds cx.
    static int64_t key(int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xffffffff); }
    double cell_;
    std::unordered_map<int64_t, std::vector<V>> cells_;
};

} // namespace

StateSharing states_measure_sharing(const std::vector<StateShape>& states,
                                    const std::string& country_iso2, double near_deg) {
    // All states of the country go into the grid before the first search, so a vertex is compared
    // with later states as well as earlier ones, unlike in states_snap_shared.
    Grid grid(near_deg);
    StateSharing out;
    for (size_t s = 0; s < states.size(); ++s) {
        if (states[s].country_iso2 != country_iso2) continue;
        for (const StatePolygon& p : states[s].polygons)
            for (const StateRing& r : p)
                for (size_t i = 1; i < r.size(); ++i)
                    grid.add(r[i].first, r[i].second, static_cast<uint32_t>(s));
    }
    for (size_t s = 0; s < states.size(); ++s) {
        if (states[s].country_iso2 != country_iso2) continue;
        for (const StatePolygon& p : states[s].polygons)
            for (const StateRing& r : p)
                for (size_t i = 1; i < r.size(); ++i) {
                    ++out.vertices;
                    StatePoint q;
                    bool exact = false;
                    if (!grid.nearest(r[i].first, r[i].second, static_cast<uint32_t>(s), near_deg,
                                      &q, &exact))
                        continue;
                    double d = std::max(std::fabs(q.first - r[i].first),
                                        std::fabs(q.second - r[i].second));
                    ++out.border_vertices;
                    if (exact) ++out.exact;
                    // The counts nest: a distance of 5e-5 adds to within_1e4 and within_1e3 but
                    // not to within_1e5.
                    if (d <= 1e-5) ++out.within_1e5;
                    if (d <= 1e-4) ++out.within_1e4;
                    if (d <= 1e-3) ++out.within_1e3;
                }
    }
    return out;
}

size_t states_snap_shared(std::vector<StateShape>* states, const std::string& country_iso2,
                          double tolerance_deg) {
    // The grid starts empty and gains a state after that state is done, so the first one sets the
    // border and the order of *states decides who moves.
    Grid grid(tolerance_deg);
    size_t moved = 0;
    for (size_t s = 0; s < states->size(); ++s) {
        StateShape& st = (*states)[s];
        if (st.country_iso2 != country_iso2) continue;
        std::vector<StatePolygon> kept;
        for (StatePolygon& p : st.polygons) {
            StatePolygon rings;
            for (StateRing& r : p) {
                StateRing out;
                for (const StatePoint& v : r) {
                    StatePoint q = v;
                    bool exact = false;
                    if (grid.nearest(v.first, v.second, static_cast<uint32_t>(s), tolerance_deg, &q,
                                     &exact) &&
                        !exact)
                        ++moved;
                    if (out.empty() || out.back() != q) out.push_back(q);
                }
                // Two vertices moved onto one point can leave a ring too small to keep.
                if (out.size() >= 4 && out.front() == out.back() && ring_area2(out) != 0)
                    rings.push_back(std::move(out));
                else if (rings.empty())
                    break;
            }
            // A collapsed outer ring takes its holes with it through the break above; a collapsed
            // hole goes alone.
            if (!rings.empty()) kept.push_back(std::move(rings));
        }
        st.polygons = std::move(kept);
        // The moved positions go in, not the old ones. At tolerance 0.0005, take longitudes
        // 10.0000, 10.0004 and 10.0008 in three states: the second moves to 10.0000, and the
        // third, now 0.0008 away, stays.
        for (const StatePolygon& p : st.polygons)
            for (const StateRing& r : p)
                for (size_t i = 1; i < r.size(); ++i)
                    grid.add(r[i].first, r[i].second, static_cast<uint32_t>(s));
    }
    return moved;
}
