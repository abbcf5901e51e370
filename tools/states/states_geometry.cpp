// Ring geometry for the state readers: nesting loose rings into polygons, orientation, the cut
// at the antimeridian and containment.
#include "states/states.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Turns loose rings into oriented polygons within -180..180. states_assemble sorts the rings by
// area, finds through RingIndex and mostly_inside how deeply they nest, groups holes with their
// outer rings and passes the polygons to states_cut_antimeridian. That function splits the rings
// crossing 180 into chains, links the chain ends along the cut line and walks the links to build
// the pieces. The ring helpers rely on closed rings, with the first point repeated at the end, and
// ring_box needs at least one point.
struct Box {
    double west, south, east, north;
    bool holds(const Box& o) const {
        return west <= o.west && east >= o.east && south <= o.south && north >= o.north;
    }
};

Box ring_box(const StateRing& r) {
    Box b{r[0].first, r[0].second, r[0].first, r[0].second};
    for (const StatePoint& p : r) {
        b.west = std::min(b.west, p.first);
        b.east = std::max(b.east, p.first);
        b.south = std::min(b.south, p.second);
        b.north = std::max(b.north, p.second);
    }
    return b;
}

// Casts a ray east from the point and flips at each edge it crosses. The strict > on both ends
// counts a vertex lying on the ray for one of its two edges where the ring passes through, and it
// skips level edges, so the division never meets a zero.
bool ring_contains(const StateRing& r, double x, double y) {
    bool in = false;
    for (size_t i = 1; i < r.size(); ++i) {
        const StatePoint& a = r[i - 1];
        const StatePoint& b = r[i];
        if ((a.second > y) != (b.second > y) &&
            x < a.first + (y - a.second) * (b.first - a.first) / (b.second - a.second))
            in = !in;
    }
    return in;
}

// Point-in-ring by rays, with the ring's edges sorted into latitude bands so that a ring of
// half a million points answers without walking them all.
class RingIndex {
  public:
    explicit RingIndex(const StateRing& r) : ring_(r) {
        box_ = ring_box(r);
        // Up to 256 points one band holds everything; beyond that a band comes per 16 points, at
        // most 4096. 16000 points give 1000 bands, half a million give 4096.
        bands_.resize(r.size() > 256 ? std::min<size_t>(4096, r.size() / 16) : 1);
        for (size_t i = 1; i < r.size(); ++i) {
            size_t lo = band(std::min(r[i - 1].second, r[i].second));
            size_t hi = band(std::max(r[i - 1].second, r[i].second));
            // An edge goes into every band it touches, so the single band holding y has all edges
            // that can cross that latitude, once each, and the parity comes out as in a full walk.
            for (size_t k = lo; k <= hi; ++k) bands_[k].push_back(static_cast<uint32_t>(i));
        }
    }
    const Box& box() const { return box_; }
    bool contains(double x, double y) const {
        if (y < box_.south || y > box_.north) return false;
        bool in = false;
        for (uint32_t i : bands_[band(y)]) {
            const StatePoint& a = ring_[i - 1];
            const StatePoint& b = ring_[i];
            if ((a.second > y) != (b.second > y) &&
                x < a.first + (y - a.second) * (b.first - a.first) / (b.second - a.second))
                in = !in;
        }
        return in;
    }

  private:
    size_t band(double y) const {
        double h = box_.north - box_.south;
        if (h <= 0) return 0;
        double f = (y - box_.south) / h * static_cast<double>(bands_.size());
        // The northern edge of the box gives f equal to the number of bands, one past the last,
        // hence the clamp.
        return std::min(bands_.size() - 1, static_cast<size_t>(std::max(0.0, f)));
    }
    // Held by reference: the ring must outlive the index and keep its points.
    const StateRing& ring_;
    Box box_;
    std::vector<std::vector<uint32_t>> bands_;
};

// A few vertices spread along the ring: a nested ring may touch its parent, so containment is
// decided by most of them rather than by one.
bool mostly_inside(const StateRing& inner, const RingIndex& outer) {
    size_t n = inner.size() - 1;
    size_t samples = std::min<size_t>(5, n), inside = 0;
    for (size_t k = 0; k < samples; ++k) {
        // With 100 distinct points the samples are 0, 20, 40, 60 and 80, and three of the five
        // must lie inside.
        const StatePoint& p = inner[k * n / samples];
        if (outer.contains(p.first, p.second)) ++inside;
    }
    return 2 * inside > samples;
}

void orient(StateRing* r, bool ccw) {
    if ((ring_area2(*r) > 0) != ccw) std::reverse(r->begin(), r->end());
}

void shift(StateRing* r, double dx) {
    for (StatePoint& p : *r) p.first += dx;
}

// One stretch of a ring on one side of the cut, from crossing to crossing.
struct Chain {
    std::vector<StatePoint> pts;
    // True for the side past 180, which is shifted by -360 once the piece is closed.
    bool east = false;
    // The chain that continues this one's end along the cut line, or -1; it may be the chain
    // itself.
    int next = -1;
};

constexpr double CUT = 180.0;

void push_unique(std::vector<StatePoint>* v, StatePoint p) {
    if (v->empty() || v->back() != p) v->push_back(p);
}

// Splits a ring that crosses the cut into chains; each chain starts and ends on the cut line.
void split_ring(const StateRing& r, std::vector<Chain>* chains) {
    // A point at exactly 180 counts as west, so a ring that only touches the line from the west is
    // not split.
    auto east = [](const StatePoint& p) { return p.first > CUT; };
    size_t n = r.size() - 1; // distinct points; r[n] == r[0]
    size_t start = 0;
    while (start < n && east(r[start]) == east(r[(start + n - 1) % n])) ++start;
    if (start == n) return;
    Chain cur;
    // k runs to n inclusive to see the first crossing again, which closes the last chain; the
    // chain opened there is discarded.
    for (size_t k = 0; k <= n; ++k) {
        const StatePoint& a = r[(start + k + n - 1) % n];
        const StatePoint& b = r[(start + k) % n];
        if (east(a) != east(b)) {
            double t = (CUT - a.first) / (b.first - a.first);
            StatePoint x{CUT, a.second + t * (b.second - a.second)};
            if (!cur.pts.empty()) {
                push_unique(&cur.pts, x);
                chains->push_back(std::move(cur));
            }
            cur = Chain{};
            cur.east = east(b);
            cur.pts.push_back(x);
        }
        if (k < n) push_unique(&cur.pts, b);
    }
}

} // namespace

double ring_area2(const StateRing& r) {
    double a = 0;
    for (size_t i = 1; i < r.size(); ++i)
        a += r[i - 1].first * r[i].second - r[i].first * r[i - 1].second;
    return a;
}

std::vector<StatePolygon> states_cut_antimeridian(StatePolygon poly) {
    std::vector<StatePolygon> out;
    if (poly.empty() || poly[0].size() < 4) return out;
    // With the outer ring counter-clockwise and holes clockwise the interior lies left of every
    // ring, so along the cut the end of one chain pairs with the start of another or its own.
    orient(&poly[0], true);
    for (size_t i = 1; i < poly.size(); ++i) orient(&poly[i], false);
    Box b = ring_box(poly[0]);
    // -190..-170 becomes 170..190, so only the crossing at +180 needs handling.
    if (b.west < -CUT) {
        for (StateRing& r : poly) shift(&r, 360);
        b.west += 360, b.east += 360;
    }
    if (b.east <= CUT || b.west >= CUT) {
        if (b.west >= CUT)
            for (StateRing& r : poly) shift(&r, -360);
        out.push_back(std::move(poly));
        return out;
    }
    // The outer ring crosses 180: every crossing of every ring, sorted along the line, pairs
    // off into the stretches of the line inside the polygon, which join the chains into pieces.
    std::vector<Chain> chains;
    std::vector<StateRing> whole_holes;
    for (size_t i = 0; i < poly.size(); ++i) {
        Box rb = ring_box(poly[i]);
        if (i > 0 && (rb.east <= CUT || rb.west > CUT))
            whole_holes.push_back(std::move(poly[i]));
        else
            split_ring(poly[i], &chains);
    }
    struct End {
        double lat;
        int chain;
        bool exit;
    };
    // The two sides are paired separately. A box from 170 to 190 and latitude 0 to 10 gives a west
    // chain from (180, 10) round to (180, 0) and an east chain from (180, 0) round to (180, 10);
    // both pair with themselves, and the east piece ends up at -180..-170.
    for (int side = 0; side < 2; ++side) {
        std::vector<End> ends;
        for (size_t c = 0; c < chains.size(); ++c) {
            if (chains[c].east != (side == 1)) continue;
            ends.push_back({chains[c].pts.front().second, static_cast<int>(c), false});
            ends.push_back({chains[c].pts.back().second, static_cast<int>(c), true});
        }
        std::sort(ends.begin(), ends.end(), [](const End& x, const End& y) {
            return x.lat != y.lat ? x.lat < y.lat : x.exit < y.exit;
        });
        for (size_t k = 0; k + 1 < ends.size(); k += 2) {
            const End& lo = ends[k];
            const End& hi = ends[k + 1];
            if (lo.exit && !hi.exit) chains[static_cast<size_t>(lo.chain)].next = hi.chain;
            if (hi.exit && !lo.exit) chains[static_cast<size_t>(hi.chain)].next = lo.chain;
        }
    }
    std::vector<bool> used(chains.size(), false);
    std::vector<StatePolygon> pieces;
    for (size_t c = 0; c < chains.size(); ++c) {
        if (used[c]) continue;
        StateRing ring;
        bool east = chains[c].east;
        int cur = static_cast<int>(c);
        // A pairing broken by a degenerate crossing closes the chain on itself.
        while (cur >= 0 && !used[static_cast<size_t>(cur)]) {
            used[static_cast<size_t>(cur)] = true;
            for (const StatePoint& p : chains[static_cast<size_t>(cur)].pts) push_unique(&ring, p);
            cur = chains[static_cast<size_t>(cur)].next;
        }
        if (ring.size() < 3) continue;
        ring.push_back(ring.front());
        if (east) shift(&ring, -360);
        pieces.push_back({std::move(ring)});
    }
    for (StateRing& h : whole_holes) {
        bool east = ring_box(h).west > CUT;
        if (east) shift(&h, -360);
        for (StatePolygon& p : pieces) {
            // One vertex decides, as a hole that does not cross the line belongs to one piece; the
            // break keeps the moved hole from being read again.
            if (ring_contains(p[0], h[0].first, h[0].second)) {
                p.push_back(std::move(h));
                break;
            }
        }
    }
    for (StatePolygon& p : pieces) {
        orient(&p[0], true);
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<StatePolygon> states_assemble(std::vector<StateRing> rings) {
    std::vector<StateRing> kept;
    for (StateRing& r : rings) {
        // Quantised sources repeat a point where the digitised line moved less than a step.
        r.erase(std::unique(r.begin(), r.end()), r.end());
        if (!r.empty() && r.front() != r.back()) r.push_back(r.front());
        if (r.size() >= 4 && ring_area2(r) != 0) kept.push_back(std::move(r));
    }
    std::vector<double> area(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) area[i] = std::fabs(ring_area2(kept[i]));
    std::vector<size_t> order(kept.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Largest first: a container stands before what it holds, so the search below looks only at
    // earlier rings.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return area[a] > area[b]; });
    std::vector<RingIndex> index;
    index.reserve(kept.size());
    for (size_t i : order) index.emplace_back(kept[i]);
    // depth and parent, by position in `order`
    std::vector<int> depth(kept.size(), 0), parent(kept.size(), -1);
    for (size_t i = 1; i < order.size(); ++i) {
        const StateRing& r = kept[order[i]];
        for (size_t j = 0; j < i; ++j) {
            if (!index[j].box().holds(index[i].box()) || !mostly_inside(r, index[j])) continue;
            ++depth[i];
            parent[i] = static_cast<int>(j); // the last container found is the smallest
        }
    }
    std::vector<StatePolygon> polys;
    std::vector<int> poly_of(kept.size(), -1);
    // Even depth starts a polygon: a state is 0, its lake 1, an island in the lake 2 and so a
    // polygon of its own. Moving the rings out ends the use of index, which refers to them.
    for (size_t i = 0; i < order.size(); ++i) {
        if (depth[i] % 2 == 0) {
            poly_of[i] = static_cast<int>(polys.size());
            polys.push_back({std::move(kept[order[i]])});
        } else if (parent[i] >= 0 && poly_of[static_cast<size_t>(parent[i])] >= 0) {
            polys[static_cast<size_t>(poly_of[static_cast<size_t>(parent[i])])].push_back(
                std::move(kept[order[i]]));
        }
    }
    std::vector<StatePolygon> out;
    for (StatePolygon& p : polys)
        for (StatePolygon& piece : states_cut_antimeridian(std::move(p)))
            out.push_back(std::move(piece));
    return out;
}

StateBox state_box(const StateShape& s) {
    // Without polygons the box stays inverted, with west 1e9 and east -1e9. Holes lie inside outer
    // rings and cannot widen it.
    StateBox b{1e9, 1e9, -1e9, -1e9};
    for (const StatePolygon& p : s.polygons) {
        if (p.empty() || p[0].empty()) continue;
        Box r = ring_box(p[0]);
        b.west = std::min(b.west, r.west);
        b.south = std::min(b.south, r.south);
        b.east = std::max(b.east, r.east);
        b.north = std::max(b.north, r.north);
    }
    return b;
}

size_t state_point_count(const StateShape& s) {
    // Closing points count: a square ring gives 5.
    size_t n = 0;
    for (const StatePolygon& p : s.polygons)
        for (const StateRing& r : p) n += r.size();
    return n;
}

bool state_contains(const StateShape& s, double lon, double lat) {
    bool in = false;
    for (const StatePolygon& p : s.polygons)
        for (const StateRing& r : p)
            if (ring_contains(r, lon, lat)) in = !in;
    return in;
}
