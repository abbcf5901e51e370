#include "mapc/planar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <unordered_map>

namespace {

constexpr int32_t X_MAX = 32768;
constexpr int32_t Y_MAX = 16384;
constexpr int COLS = 32;

// A directed segment of the outline soup. Before labelling, left/right are country indexes
// (-1 the sea); afterwards area indexes.
struct Seg {
    IPoint a, b;
    int left, right;
    bool artificial; // on the antimeridian or a pole: a seam of the source, not a coast
};

int wrap_col(int c) {
    return ((c + 16) % COLS + COLS) % COLS - 16;
}
// Grid lines lie half a unit off the integer points, so no vertex is ever on one.
// The antimeridian itself parts the last column from the first, so no line lies next to it.
int col_of(double x) {
    return std::clamp(static_cast<int>(std::floor((x - 0.5) / GRID_STEP)), -16, 15);
}
int row_of(double y) {
    int r = static_cast<int>(std::floor((y - 0.5) / GRID_STEP));
    return std::clamp(r, -8, 7);
}
int cell_id(int col, int row) {
    return (row + 8) * COLS + (col + 16);
}

int32_t to_bam_x(double lon) {
    return std::clamp(static_cast<int32_t>(std::lround(lon * BAM_PER_DEG)), -X_MAX, X_MAX);
}
int32_t to_bam_y(double lat) {
    return std::clamp(static_cast<int32_t>(std::lround(lat * BAM_PER_DEG)), -Y_MAX, Y_MAX);
}
int32_t wrap16(int32_t v) {
    return static_cast<int16_t>(v);
}

double signed_area(const std::vector<IPoint>& ring) {
    double s = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        s += static_cast<double>(ring[i].x) * ring[i + 1].y -
             static_cast<double>(ring[i + 1].x) * ring[i].y;
    return s / 2;
}

// Smallest longitude interval holding every x: returns west and east (east >= west, may pass
// 32767 when the interval wraps through the antimeridian).
void circular_span(std::vector<int32_t> xs, int32_t* west, int32_t* east) {
    if (xs.empty()) {
        *west = *east = 0;
        return;
    }
    for (int32_t& x : xs) x = wrap16(x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    size_t n = xs.size();
    int64_t best_gap = static_cast<int64_t>(xs[0]) + 65536 - xs[n - 1];
    size_t after = 0; // index of the first x after the largest gap
    for (size_t i = 1; i < n; ++i) {
        int64_t gap = static_cast<int64_t>(xs[i]) - xs[i - 1];
        if (gap > best_gap) {
            best_gap = gap;
            after = i;
        }
    }
    *west = xs[after];
    *east = after == 0 ? xs[n - 1] : xs[after - 1] + 65536;
}

struct Crossing {
    double along; // coordinate along the grid line
    IPoint p;     // the rounded split point
};

uint32_t vertex_key(const IPoint& p) {
    return (static_cast<uint32_t>(p.x + X_MAX) << 16) | static_cast<uint32_t>(p.y + Y_MAX);
}

// Whether the outline soup of country c holds the point (x, y): parity of the segments
// crossed going north from it.
bool soup_holds(const std::vector<Seg>& soup, int c, double x, double y) {
    bool inside = false;
    for (const Seg& s : soup) {
        if (s.left != c && s.right != c) continue;
        if ((s.a.x < x) == (s.b.x < x)) continue;
        double yc = s.a.y + (x - s.a.x) * (s.b.y - s.a.y) / double(s.b.x - s.a.x);
        if (yc > y) inside = !inside;
    }
    return inside;
}

// Stretches of the antimeridian with country c on both sides and no source edge along them
// (Antarctica's ring steps over the line at its coast and never runs down to the pole): the
// pieces either side of the line need a cut there. Returned as latitude intervals.
std::vector<std::pair<int32_t, int32_t>> antimeridian_gaps(const std::vector<Seg>& all, int c) {
    std::vector<Seg> soup;
    for (const Seg& s : all)
        if (s.left == c || s.right == c) soup.push_back(s);
    std::vector<int32_t> ys{-Y_MAX, Y_MAX};
    for (const Seg& s : soup)
        for (const IPoint& p : {s.a, s.b})
            if (std::abs(p.x) == X_MAX) ys.push_back(p.y);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // Just off the line: vertices are integers, so no crossing lands between a vertex on the
    // line and the test point by more than a few hundredths of a unit.
    constexpr double EPS = 1e-6;
    std::vector<std::pair<int32_t, int32_t>> gaps;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        double mid = (ys[i] + ys[i + 1]) / 2.0;
        bool run = false;
        for (const Seg& s : soup) {
            if (!s.artificial || s.a.x != s.b.x) continue;
            if (std::min(s.a.y, s.b.y) < mid && mid < std::max(s.a.y, s.b.y)) run = true;
        }
        if (run || !soup_holds(soup, c, -X_MAX + EPS, mid) ||
            !soup_holds(soup, c, X_MAX - EPS, mid))
            continue;
        if (!gaps.empty() && gaps.back().second == ys[i])
            gaps.back().second = ys[i + 1];
        else
            gaps.push_back({ys[i], ys[i + 1]});
    }
    return gaps;
}

} // namespace

int grid_cell(double x, double y) {
    return cell_id(col_of(x), row_of(y));
}

double geo_distance_deg(double lon1, double lat1, double lon2, double lat2) {
    constexpr double r = std::numbers::pi / 180;
    double p1 = lat1 * r, p2 = lat2 * r, dl = (lon2 - lon1) * r;
    double s = std::sin((p2 - p1) / 2), t = std::sin(dl / 2);
    double h = s * s + std::cos(p1) * std::cos(p2) * t * t;
    return 2 * std::asin(std::min(1.0, std::sqrt(h))) / r;
}

std::vector<std::pair<int, int>> topo_arc_sides(const Topology& topo) {
    std::vector<std::vector<IPoint>> arcs(topo.arcs.size());
    for (size_t i = 0; i < topo.arcs.size(); ++i)
        for (const GeoPoint& g : topo.arcs[i])
            arcs[i].push_back({to_bam_x(g.lon), to_bam_y(g.lat)});
    std::vector<std::pair<int, int>> sides(arcs.size(), {-1, -1});
    const int ncountries = static_cast<int>(topo.countries.size());
    for (int c = 0; c < ncountries; ++c) {
        for (const auto& poly : topo.countries[static_cast<size_t>(c)].polygons) {
            for (size_t r = 0; r < poly.size(); ++r) {
                std::vector<IPoint> ring;
                for (int ref : poly[r]) {
                    const auto& a = arcs[static_cast<size_t>(ref < 0 ? ~ref : ref)];
                    std::vector<IPoint> part(a);
                    if (ref < 0) std::reverse(part.begin(), part.end());
                    for (size_t k = ring.empty() ? 0 : 1; k < part.size(); ++k)
                        ring.push_back(part[k]);
                }
                double area = signed_area(ring);
                // The polygon's inside is on the left of a counter-clockwise exterior ring
                // and of a clockwise hole.
                bool inside_left = r == 0 ? area > 0 : area < 0;
                for (int ref : poly[r]) {
                    size_t i = static_cast<size_t>(ref < 0 ? ~ref : ref);
                    bool left = (ref >= 0) == inside_left;
                    (left ? sides[i].first : sides[i].second) = c;
                }
            }
        }
    }
    return sides;
}

namespace {

// The source's arcs in binary angles (repeated points dropped) and the countries either side.
struct SourceArcs {
    std::vector<std::vector<IPoint>> pts;
    std::vector<int> left, right;
    std::vector<int> uses;
};

SourceArcs source_arcs(const Topology& topo) {
    SourceArcs s;
    s.pts.resize(topo.arcs.size());
    for (size_t i = 0; i < topo.arcs.size(); ++i) {
        for (const GeoPoint& g : topo.arcs[i]) {
            IPoint p{to_bam_x(g.lon), to_bam_y(g.lat)};
            if (s.pts[i].empty() || !(s.pts[i].back() == p)) s.pts[i].push_back(p);
        }
    }
    s.left.assign(s.pts.size(), -1);
    s.right.assign(s.pts.size(), -1);
    s.uses.assign(s.pts.size(), 0);
    auto sides = topo_arc_sides(topo);
    for (size_t i = 0; i < s.pts.size(); ++i) {
        s.left[i] = sides[i].first;
        s.right[i] = sides[i].second;
        s.uses[i] = s.left[i] >= 0 || s.right[i] >= 0;
    }
    return s;
}

// The arcs that part two countries (or a country and the sea) as loose segments, those
// crossing the antimeridian split there.
std::vector<Seg> outline_soup(const SourceArcs& arcs) {
    std::vector<Seg> soup;
    for (size_t i = 0; i < arcs.pts.size(); ++i) {
        if (arcs.uses[i] == 0) continue;
        if (arcs.left[i] == arcs.right[i]) continue; // inside one country
        const auto& a = arcs.pts[i];
        auto add = [&](IPoint p, IPoint q) {
            if (p == q) return;
            Seg s{p, q, arcs.left[i], arcs.right[i], false};
            s.artificial = (s.a.x == s.b.x && std::abs(s.a.x) == X_MAX) ||
                           (s.a.y == s.b.y && std::abs(s.a.y) == Y_MAX);
            soup.push_back(s);
        };
        for (size_t k = 0; k + 1 < a.size(); ++k) {
            IPoint p = a[k], q = a[k + 1];
            if (std::abs(q.x - p.x) <= X_MAX) {
                add(p, q);
                continue;
            }
            if (std::abs(q.x - p.x) == 2 * X_MAX) {
                // From one side of the seam to the other: along the antimeridian, then over.
                add(p, {p.x, q.y});
                continue;
            }
            // The source's edges run the short way round: this one crosses the antimeridian.
            int32_t side = p.x > 0 ? X_MAX : -X_MAX;
            double qx = q.x + 2.0 * side;
            double t = (side - p.x) / (qx - p.x);
            double ys = p.y + t * (q.y - p.y);
            auto y = static_cast<int32_t>(std::lround(ys));
            add(p, {side, y});
            add({-side, y}, q);
        }
    }

    // The source writes some runs along the antimeridian at -180 although the country lies
    // west of it: the side the country lies on says which copy of the line the edge is.
    for (Seg& s : soup) {
        if (!s.artificial || s.a.x != -X_MAX || s.b.x != -X_MAX) continue;
        if ((s.left >= 0) == (s.right >= 0)) continue;
        bool west = (s.left >= 0) == (s.b.y > s.a.y); // left of a northward edge is west
        if (west) s.a.x = s.b.x = X_MAX;
    }
    return soup;
}

// Each country's box, centre and reach from it; those reaching too far are cut.
std::vector<CountryExtent> country_extents(const std::vector<Seg>& soup, int ncountries,
                                           double whole_radius_deg) {
    std::vector<CountryExtent> extents(static_cast<size_t>(ncountries));
    std::vector<std::vector<int32_t>> xs(static_cast<size_t>(ncountries));
    std::vector<int32_t> ymin(static_cast<size_t>(ncountries), Y_MAX),
        ymax(static_cast<size_t>(ncountries), -Y_MAX);
    for (const Seg& s : soup) {
        for (int c : {s.left, s.right}) {
            if (c < 0) continue;
            auto ci = static_cast<size_t>(c);
            xs[ci].push_back(s.a.x);
            ymin[ci] = std::min(ymin[ci], s.a.y);
            ymax[ci] = std::max(ymax[ci], s.a.y);
        }
    }
    for (int c = 0; c < ncountries; ++c) {
        auto ci = static_cast<size_t>(c);
        CountryExtent& e = extents[ci];
        if (xs[ci].empty()) continue;
        int32_t w, east;
        circular_span(xs[ci], &w, &east);
        e.west = w / BAM_PER_DEG;
        e.east = east / BAM_PER_DEG;
        e.south = ymin[ci] / BAM_PER_DEG;
        e.north = ymax[ci] / BAM_PER_DEG;
        e.centre_lon = (e.west + e.east) / 2;
        e.centre_lat = (e.south + e.north) / 2;
    }
    for (const Seg& s : soup) {
        for (int c : {s.left, s.right}) {
            if (c < 0) continue;
            CountryExtent& e = extents[static_cast<size_t>(c)];
            double d = geo_distance_deg(e.centre_lon, e.centre_lat, s.a.x / BAM_PER_DEG,
                                        s.a.y / BAM_PER_DEG);
            e.radius_deg = std::max(e.radius_deg, d);
        }
    }
    for (auto& e : extents) e.cut = e.radius_deg > whole_radius_deg;
    return extents;
}

// Areas made on demand: (country, cell) for pieces, (country, -1) for whole countries and
// the records of cut ones.
struct AreaMaker {
    PlanarMap& map;
    std::map<std::pair<int, int>, int> area_of;

    bool is_cut(int c) const { return c >= 0 && map.extents[static_cast<size_t>(c)].cut; }
    int operator()(int country, int cell) {
        if (country < 0) return -1;
        auto key = std::make_pair(country, cell);
        auto it = area_of.find(key);
        if (it != area_of.end()) return it->second;
        MapArea a;
        a.country = country;
        a.cell = cell;
        int index = static_cast<int>(map.areas.size());
        map.areas.push_back(a);
        area_of[key] = index;
        return index;
    }
};

// Where the outlines of cut countries meet each grid line; key: country * 64 + line.
using GridCrossings = std::unordered_map<int64_t, std::vector<Crossing>>;

// The soup with every segment labelled by area, those of cut countries split at the grid
// lines (the crossings gathered on the way).
std::vector<Seg> split_at_grid(const std::vector<Seg>& soup, AreaMaker& area_for,
                               GridCrossings& crossings) {
    std::vector<Seg> out;
    out.reserve(soup.size());
    for (const Seg& s : soup) {
        bool cl = area_for.is_cut(s.left), cr = area_for.is_cut(s.right);
        if (!cl && !cr) {
            if (!s.artificial || s.a.y != s.b.y)
                out.push_back({s.a, s.b, area_for(s.left, -1), area_for(s.right, -1), false});
            continue;
        }
        struct Split {
            double t;
            IPoint p;
        };
        std::vector<Split> splits;
        auto add_crossing = [&](int line, double t, double along, IPoint p) {
            splits.push_back({t, p});
            for (int c : {s.left, s.right})
                if (area_for.is_cut(c))
                    crossings[static_cast<int64_t>(c) * 64 + line].push_back({along, p});
        };
        double ax = s.a.x, ay = s.a.y, bx = s.b.x, by = s.b.y;
        if (s.a.x != s.b.x) {
            for (int k = -15; k <= 15; ++k) {
                double l = k * GRID_STEP + 0.5;
                if ((ax < l) == (bx < l)) continue;
                double t = (l - ax) / (bx - ax);
                double y = ay + t * (by - ay);
                add_crossing(k + 16, t, y, {k * GRID_STEP, static_cast<int32_t>(std::lround(y))});
            }
        }
        if (s.a.y != s.b.y) {
            for (int m = -7; m <= 7; ++m) {
                double l = m * GRID_STEP + 0.5;
                if ((ay < l) == (by < l)) continue;
                double t = (l - ay) / (by - ay);
                double x = ax + t * (bx - ax);
                add_crossing(32 + m + 7, t, x,
                             {static_cast<int32_t>(std::lround(x)), m * GRID_STEP});
            }
        }
        // A pole edge counts for inside/outside, then goes; edges along the antimeridian stay:
        // those of the two sides overlap once wrapped and close each outline exactly.
        if (s.artificial && s.a.y == s.b.y) continue;
        std::sort(splits.begin(), splits.end(),
                  [](const Split& p, const Split& q) { return p.t < q.t; });
        double t0 = 0;
        IPoint p0 = s.a;
        for (size_t k = 0; k <= splits.size(); ++k) {
            double t1 = k < splits.size() ? splits[k].t : 1.0;
            IPoint p1 = k < splits.size() ? splits[k].p : s.b;
            double tm = (t0 + t1) / 2;
            int cell = grid_cell(ax + tm * (bx - ax), ay + tm * (by - ay));
            int l = cl ? area_for(s.left, cell) : area_for(s.left, -1);
            int r = cr ? area_for(s.right, cell) : area_for(s.right, -1);
            out.push_back({p0, p1, l, r, false});
            t0 = t1;
            p0 = p1;
        }
    }
    return out;
}

// Cut edges along the grid lines inside each cut country, appended to out. Meridians cross
// every outline an even number of times; a parallel is a circle, so its walk starts from
// whether the country holds its point at the antimeridian.
void add_grid_cuts(const Topology& topo, const std::vector<Seg>& soup,
                   const GridCrossings& crossings, AreaMaker& area_for, std::vector<Seg>& out,
                   std::vector<std::string>& warnings) {
    auto emit_interval = [&](int c, bool vertical, int k, int m, Crossing from, Crossing to) {
        std::vector<std::pair<double, IPoint>> v;
        v.push_back({from.along, from.p});
        double lo = from.along, hi = to.along;
        if (vertical) {
            for (int mm = -7; mm <= 7; ++mm) {
                double l = mm * GRID_STEP + 0.5;
                if (l > lo && l < hi) v.push_back({l, {k * GRID_STEP, mm * GRID_STEP}});
            }
        } else {
            for (int kk = -15; kk <= 15; ++kk) {
                double l = kk * GRID_STEP + 0.5;
                if (l > lo && l < hi) v.push_back({l, {kk * GRID_STEP, m * GRID_STEP}});
            }
        }
        v.push_back({hi, to.p});
        for (size_t j = 0; j + 1 < v.size(); ++j) {
            double mid = (v[j].first + v[j + 1].first) / 2;
            int left, right;
            if (vertical) { // runs north: west on the left
                int row = row_of(mid);
                left = area_for(c, cell_id(wrap_col(k - 1), row));
                right = area_for(c, cell_id(wrap_col(k), row));
            } else { // runs east: north on the left
                int col = col_of(mid);
                left = area_for(c, cell_id(col, std::min(m, 7)));
                right = area_for(c, cell_id(col, std::max(m - 1, -8)));
            }
            out.push_back({v[j].second, v[j + 1].second, left, right, false});
        }
    };
    auto sorted_crossings = [&](int c, int line) {
        std::vector<Crossing> list;
        auto it = crossings.find(static_cast<int64_t>(c) * 64 + line);
        if (it != crossings.end()) list = it->second;
        std::sort(list.begin(), list.end(),
                  [](const Crossing& p, const Crossing& q) { return p.along < q.along; });
        return list;
    };
    auto odd = [&](int c, int line) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s: odd number of crossings with grid line %d",
                      topo.countries[static_cast<size_t>(c)].name.c_str(), line);
        warnings.push_back(buf);
    };
    const int ncountries = static_cast<int>(topo.countries.size());
    for (int c = 0; c < ncountries; ++c) {
        if (!area_for.is_cut(c)) continue;
        // Meridians; the antimeridian is closed by the source's own edges along it.
        for (int k = -15; k <= 15; ++k) {
            std::vector<Crossing> list = sorted_crossings(c, k + 16);
            if (list.size() % 2 != 0) {
                if (!soup_holds(soup, c, k * GRID_STEP + 0.5, -Y_MAX + 0.5)) {
                    odd(c, k + 16);
                    continue;
                }
                // The country holds the South Pole: the meridian starts inside it.
                list.insert(list.begin(), Crossing{-double(Y_MAX), {k * GRID_STEP, -Y_MAX}});
            }
            for (size_t i = 0; i + 1 < list.size(); i += 2)
                emit_interval(c, true, k, 0, list[i], list[i + 1]);
        }
        // A parallel starts at the antimeridian inside or not as the seam crossings say.
        for (int m = -7; m <= 7; ++m) {
            auto list = sorted_crossings(c, 32 + m + 7);
            double at = m * GRID_STEP + 0.5;
            // Just east of the antimeridian (no country holds the North Pole).
            const bool inside = soup_holds(soup, c, -X_MAX + 0.5, at);
            std::vector<Crossing> ends;
            if (inside) ends.push_back({-double(X_MAX), {-X_MAX, m * GRID_STEP}});
            // Edges along the antimeridian itself lie at the walk's two ends, not across it.
            for (const Crossing& x : list)
                if (std::abs(x.along) < X_MAX) ends.push_back(x);
            if (ends.size() % 2 != 0) ends.push_back({double(X_MAX), {X_MAX, m * GRID_STEP}});
            for (size_t i = 0; i + 1 < ends.size(); i += 2)
                emit_interval(c, false, 0, m, ends[i], ends[i + 1]);
        }
        // The antimeridian where the source has no edge along it.
        for (auto [lo, hi] : antimeridian_gaps(soup, c))
            emit_interval(c, true, 16, 0, Crossing{double(lo), {X_MAX, lo}},
                          Crossing{double(hi), {X_MAX, hi}});
    }
}

// Wraps the segments, drops what no longer separates two areas and cancels doubled ones.
std::vector<Seg> wrap_and_cancel(const std::vector<Seg>& out) {
    std::vector<Seg> segs;
    segs.reserve(out.size());
    for (Seg s : out) {
        s.a.x = wrap16(s.a.x);
        s.b.x = wrap16(s.b.x);
        if (s.a == s.b || s.left == s.right) continue;
        segs.push_back(s);
    }
    std::unordered_map<uint64_t, std::vector<size_t>> by_key;
    for (size_t i = 0; i < segs.size(); ++i) {
        uint32_t ka = vertex_key(segs[i].a), kb = vertex_key(segs[i].b);
        uint64_t key = ka < kb ? (static_cast<uint64_t>(ka) << 32 | kb)
                               : (static_cast<uint64_t>(kb) << 32 | ka);
        by_key[key].push_back(i);
    }
    std::vector<bool> gone(segs.size(), false);
    for (auto& [key, ids] : by_key) {
        while (ids.size() >= 2) {
            Seg& s1 = segs[ids[0]];
            Seg s2 = segs[ids[1]];
            if (!(s2.a == s1.a)) {
                std::swap(s2.a, s2.b);
                std::swap(s2.left, s2.right);
            }
            // Two copies of one place: what lies outside both is what remains.
            int l, r;
            if (s1.left == s2.right && s1.right == s2.left) {
                l = r = -2;
            } else if (s1.right == s2.left) {
                l = s1.left, r = s2.right;
            } else if (s2.right == s1.left) {
                l = s2.left, r = s1.right;
            } else {
                break;
            }
            gone[ids[1]] = true;
            if (l == r) {
                gone[ids[0]] = true;
                ids.erase(ids.begin(), ids.begin() + 2);
            } else {
                s1.left = l;
                s1.right = r;
                ids.erase(ids.begin() + 1);
            }
        }
    }
    std::vector<Seg> kept;
    for (size_t i = 0; i < segs.size(); ++i)
        if (!gone[i]) kept.push_back(segs[i]);
    return kept;
}

// Chains segments into arcs: a chain runs through a vertex that only it touches.
std::vector<MapArc> chain_segments(const std::vector<Seg>& segs) {
    std::unordered_map<uint32_t, std::vector<std::pair<size_t, bool>>> at; // (seg, is start)
    for (size_t i = 0; i < segs.size(); ++i) {
        at[vertex_key(segs[i].a)].push_back({i, true});
        at[vertex_key(segs[i].b)].push_back({i, false});
    }
    struct Dir {
        size_t seg;
        bool fwd;
    };
    auto tail = [&](const Dir& d) { return d.fwd ? segs[d.seg].a : segs[d.seg].b; };
    auto head = [&](const Dir& d) { return d.fwd ? segs[d.seg].b : segs[d.seg].a; };
    auto labels = [&](const Dir& d) {
        const Seg& s = segs[d.seg];
        return d.fwd ? std::make_pair(s.left, s.right) : std::make_pair(s.right, s.left);
    };
    // The oriented segment that continues d through its head vertex, if the chain goes on.
    auto next_of = [&](const Dir& d, Dir* n) {
        const auto& inc = at[vertex_key(head(d))];
        if (inc.size() != 2) return false;
        const auto& o = inc[0].first == d.seg ? inc[1] : inc[0];
        if (o.first == d.seg) return false;
        Dir cand{o.first, o.second};
        if (labels(cand) != labels(d)) return false;
        *n = cand;
        return true;
    };
    auto prev_of = [&](const Dir& d, Dir* p) {
        Dir rev{d.seg, !d.fwd};
        Dir n;
        if (!next_of(rev, &n)) return false;
        *p = {n.seg, !n.fwd};
        return true;
    };
    std::vector<bool> used(segs.size(), false);
    std::vector<MapArc> chains;
    for (size_t i = 0; i < segs.size(); ++i) {
        if (used[i]) continue;
        Dir start{i, true};
        Dir p;
        size_t guard = 0;
        while (prev_of(start, &p) && p.seg != i && guard++ < segs.size()) start = p;
        MapArc arc;
        std::tie(arc.left, arc.right) = labels(start);
        arc.pts.push_back(tail(start));
        Dir d = start;
        while (true) {
            used[d.seg] = true;
            arc.pts.push_back(head(d));
            Dir n;
            if (!next_of(d, &n) || used[n.seg]) break;
            d = n;
        }
        chains.push_back(std::move(arc));
    }
    return chains;
}

// Unwraps each chain and cuts it so no arc spans more than the query's reach (one long step
// stays whole: the encoder splits long steps).
void cut_chains(const std::vector<MapArc>& chains, int32_t max_arc_span,
                std::vector<MapArc>& arcs) {
    for (const MapArc& c : chains) {
        std::vector<IPoint> u;
        u.push_back(c.pts[0]);
        for (size_t k = 1; k < c.pts.size(); ++k)
            u.push_back({u.back().x + wrap16(c.pts[k].x - c.pts[k - 1].x), c.pts[k].y});
        size_t begin = 0;
        while (begin + 1 < u.size()) {
            size_t end = begin + 1;
            while (end + 1 < u.size() && std::abs(u[end + 1].x - u[begin].x) <= max_arc_span &&
                   end + 1 - begin < 4000)
                ++end;
            MapArc a;
            a.left = c.left;
            a.right = c.right;
            int32_t shift = wrap16(u[begin].x) - u[begin].x;
            for (size_t k = begin; k <= end; ++k) a.pts.push_back({u[k].x + shift, u[k].y});
            arcs.push_back(std::move(a));
            begin = end;
        }
    }
    // The point query passes over arcs that start beyond 85 degrees: start them outside.
    for (MapArc& a : arcs) {
        if (std::abs(a.pts.front().y) > 15474 && std::abs(a.pts.back().y) <= 15474) {
            std::reverse(a.pts.begin(), a.pts.end());
            std::swap(a.left, a.right);
            int32_t shift = wrap16(a.pts[0].x) - a.pts[0].x;
            for (IPoint& p : a.pts) p.x += shift;
        }
    }
}

void set_edge_kinds(PlanarMap& map) {
    for (MapArc& a : map.arcs) {
        if (a.left < 0 || a.right < 0) {
            a.kind = EDGE_COAST;
        } else {
            const MapArea& l = map.areas[static_cast<size_t>(a.left)];
            const MapArea& r = map.areas[static_cast<size_t>(a.right)];
            a.kind = l.country == r.country ? EDGE_CUT : EDGE_BORDER;
        }
    }
}

// Each area's box from its arcs (a country record's from its pieces'); an area without arcs
// sits at its country's centre.
void set_area_extents(PlanarMap& map) {
    std::vector<std::vector<int32_t>> axs(map.areas.size());
    std::vector<int32_t> aymin(map.areas.size(), Y_MAX), aymax(map.areas.size(), -Y_MAX);
    for (const MapArc& a : map.arcs) {
        for (int side : {a.left, a.right}) {
            if (side < 0) continue;
            std::vector<int> owners{side};
            int parent = map.areas[static_cast<size_t>(side)].parent;
            if (parent >= 0) owners.push_back(parent);
            for (int o : owners) {
                auto oi = static_cast<size_t>(o);
                for (const IPoint& p : a.pts) {
                    axs[oi].push_back(p.x);
                    aymin[oi] = std::min(aymin[oi], p.y);
                    aymax[oi] = std::max(aymax[oi], p.y);
                }
            }
        }
    }
    for (size_t i = 0; i < map.areas.size(); ++i) {
        MapArea& a = map.areas[i];
        if (axs[i].empty()) {
            const CountryExtent& e = map.extents[static_cast<size_t>(a.country)];
            a.centre_x = wrap16(to_bam_x(e.centre_lon));
            a.centre_y = to_bam_y(e.centre_lat);
            continue;
        }
        int32_t w, e;
        circular_span(axs[i], &w, &e);
        a.centre_x = wrap16((w + e) / 2);
        a.half_w = std::min<int32_t>((e - w + 1) / 2, 32767);
        a.centre_y = (aymin[i] + aymax[i]) / 2;
        a.half_h = (aymax[i] - aymin[i] + 1) / 2;
    }
}

} // namespace

PlanarMap planar_build(const Topology& topo, const PlanarOptions& options) {
    PlanarMap map;
    const int ncountries = static_cast<int>(topo.countries.size());
    const std::vector<Seg> soup = outline_soup(source_arcs(topo));
    map.extents = country_extents(soup, ncountries, options.whole_radius_deg);

    // Country records first, in source order: whole countries and the records of cut ones.
    AreaMaker area_for{map, {}};
    for (int c = 0; c < ncountries; ++c) {
        int i = area_for(c, -1);
        map.areas[static_cast<size_t>(i)].drawn = !area_for.is_cut(c);
    }
    GridCrossings crossings;
    std::vector<Seg> out = split_at_grid(soup, area_for, crossings);
    add_grid_cuts(topo, soup, crossings, area_for, out, map.warnings);
    // Pieces hang under their country's record.
    for (auto& a : map.areas)
        if (a.cell >= 0) a.parent = area_for.area_of[{a.country, -1}];

    cut_chains(chain_segments(wrap_and_cancel(out)), options.max_arc_span, map.arcs);
    set_edge_kinds(map);
    set_area_extents(map);
    return map;
}
