#include "mapc/light_union.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double DEG = std::numbers::pi / 180;
constexpr double KM_PER_DEG = 40030.0 / 360.0;
// The octagon's sides face 22.5 degrees off the axes: its inner radius is cos 22.5.
const double C1 = std::cos(std::numbers::pi / 8);
const double S1 = std::sin(std::numbers::pi / 8);

double dlat_of(const LightDisc& d) {
    return d.radius_km / KM_PER_DEG;
}
double dlon_of(const LightDisc& d) {
    return dlat_of(d) / std::max(0.1, std::cos(d.lat * DEG));
}

// How far a spot lies out from the light's centre, in the octagon's own measure: 1 on its
// sides, below 1 inside.
double octagon_measure(const LightDisc& d, double lat, double lon) {
    double dl = lon - d.lon;
    while (dl > 180) dl -= 360;
    while (dl < -180) dl += 360;
    const double u = std::abs(dl / dlon_of(d)), v = std::abs((lat - d.lat) / dlat_of(d));
    return std::max(u * C1 + v * S1, u * S1 + v * C1) / C1;
}

double distance_km(const LightDisc& a, const LightDisc& b) {
    const double la = a.lat * DEG, lb = b.lat * DEG;
    const double c =
        std::sin(la) * std::sin(lb) + std::cos(la) * std::cos(lb) * std::cos((a.lon - b.lon) * DEG);
    return std::acos(std::clamp(c, -1.0, 1.0)) / DEG * KM_PER_DEG;
}

int find_root(std::vector<int>& up, int i) {
    while (up[static_cast<size_t>(i)] != i) {
        up[static_cast<size_t>(i)] = up[static_cast<size_t>(up[static_cast<size_t>(i)])];
        i = up[static_cast<size_t>(i)];
    }
    return i;
}

struct Crack {
    int from, to;    // lattice vertices
    int left, right; // lights on either side going from -> to
    bool used = false;
};

double off_line(const std::vector<double>& x, const std::vector<double>& y, size_t a, size_t b,
                size_t k) {
    const double dx = x[b] - x[a], dy = y[b] - y[a];
    const double len = std::hypot(dx, dy);
    if (len == 0) return std::hypot(x[k] - x[a], y[k] - y[a]);
    return std::abs(dx * (y[k] - y[a]) - dy * (x[k] - x[a])) / len;
}

// Douglas-Peucker between kept ends a and b.
void keep_points(const std::vector<double>& x, const std::vector<double>& y, size_t a, size_t b,
                 double tol, std::vector<bool>* keep) {
    if (b <= a + 1) return;
    size_t far = a;
    double worst = -1;
    for (size_t k = a + 1; k < b; ++k) {
        const double o = off_line(x, y, a, b, k);
        if (o > worst) worst = o, far = k;
    }
    if (worst <= tol) return;
    (*keep)[far] = true;
    keep_points(x, y, a, far, tol, keep);
    keep_points(x, y, far, b, tol, keep);
}

} // namespace

bool light_octagon_holds(const LightDisc& d, double lat, double lon) {
    return octagon_measure(d, lat, lon) <= 1;
}

std::vector<std::vector<int>> light_groups(const std::vector<LightDisc>& discs) {
    const int n = static_cast<int>(discs.size());
    std::vector<int> up(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) up[static_cast<size_t>(i)] = i;
    // Sorted by latitude, only lights within the widest reach of each other are compared.
    std::vector<int> order(up);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return discs[static_cast<size_t>(a)].lat < discs[static_cast<size_t>(b)].lat;
    });
    double widest = 0;
    for (const LightDisc& d : discs) widest = std::max(widest, d.radius_km);
    for (size_t a = 0; a < order.size(); ++a) {
        const LightDisc& da = discs[static_cast<size_t>(order[a])];
        for (size_t b = a + 1; b < order.size(); ++b) {
            const LightDisc& db = discs[static_cast<size_t>(order[b])];
            if ((db.lat - da.lat) * KM_PER_DEG > da.radius_km + widest) break;
            if (distance_km(da, db) >= da.radius_km + db.radius_km) continue;
            up[static_cast<size_t>(find_root(up, order[a]))] = find_root(up, order[b]);
        }
    }
    std::vector<std::vector<int>> groups;
    std::vector<int> group_of(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const int r = find_root(up, i);
        if (group_of[static_cast<size_t>(r)] < 0) {
            group_of[static_cast<size_t>(r)] = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<size_t>(group_of[static_cast<size_t>(r)])].push_back(i);
    }
    return groups;
}

std::vector<LightEdge> light_union_edges(const std::vector<LightDisc>& discs,
                                         const std::vector<int>& group, double step_km,
                                         bool shared_out) {
    if (group.empty()) return {};
    // Longitudes unwrapped round the group's first light; the grid spans every octagon.
    const LightDisc& first = discs[static_cast<size_t>(group[0])];
    std::vector<LightDisc> g;
    double lat0 = 90, lat1 = -90, lon0 = 1e9, lon1 = -1e9;
    for (int i : group) {
        LightDisc d = discs[static_cast<size_t>(i)];
        while (d.lon - first.lon > 180) d.lon -= 360;
        while (first.lon - d.lon > 180) d.lon += 360;
        lat0 = std::min(lat0, d.lat - dlat_of(d)), lat1 = std::max(lat1, d.lat + dlat_of(d));
        lon0 = std::min(lon0, d.lon - dlon_of(d)), lon1 = std::max(lon1, d.lon + dlon_of(d));
        g.push_back(d);
    }
    const double sy = step_km / KM_PER_DEG;
    const double sx = sy / std::max(0.1, std::cos((lat0 + lat1) / 2 * DEG));
    lat0 -= 2 * sy, lon0 -= 2 * sx;
    const int w = static_cast<int>(std::ceil((lon1 - lon0) / sx)) + 2;
    const int h = static_cast<int>(std::ceil((lat1 - lat0) / sy)) + 2;
    // Each cell goes to the light that holds its centre most deeply.
    std::vector<int> label(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
    std::vector<double> best(label.size(), 1.0);
    for (size_t k = 0; k < g.size(); ++k) {
        const LightDisc& d = g[k];
        const int i0 = std::max(0, static_cast<int>((d.lon - dlon_of(d) - lon0) / sx) - 1);
        const int i1 = std::min(w - 1, static_cast<int>((d.lon + dlon_of(d) - lon0) / sx) + 1);
        const int j0 = std::max(0, static_cast<int>((d.lat - dlat_of(d) - lat0) / sy) - 1);
        const int j1 = std::min(h - 1, static_cast<int>((d.lat + dlat_of(d) - lat0) / sy) + 1);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const double m = octagon_measure(d, lat0 + (j + 0.5) * sy, lon0 + (i + 0.5) * sx);
                const size_t c =
                    static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i);
                if (m <= best[c]) best[c] = m, label[c] = shared_out ? group[k] : group[0];
            }
    }
    const auto cell = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= w || j >= h) return -1;
        return label[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)];
    };
    const auto vertex = [&](int i, int j) { return j * (w + 1) + i; };
    // The cracks between cells of different lights, each going with its left side north or
    // west of it.
    std::vector<Crack> cracks;
    for (int j = 0; j <= h; ++j)
        for (int i = 0; i < w; ++i)
            if (int above = cell(i, j), below = cell(i, j - 1); above != below)
                cracks.push_back({vertex(i, j), vertex(i + 1, j), above, below});
    for (int i = 0; i <= w; ++i)
        for (int j = 0; j < h; ++j)
            if (int west = cell(i - 1, j), east = cell(i, j); west != east)
                cracks.push_back({vertex(i, j), vertex(i, j + 1), west, east});
    std::vector<std::vector<int>> at(static_cast<size_t>((w + 1) * (h + 1)));
    for (size_t c = 0; c < cracks.size(); ++c) {
        at[static_cast<size_t>(cracks[c].from)].push_back(static_cast<int>(c));
        at[static_cast<size_t>(cracks[c].to)].push_back(static_cast<int>(c));
    }
    // Sides of crack c going away from vertex v.
    const auto sides = [&](int c, int v) {
        const Crack& k = cracks[static_cast<size_t>(c)];
        return k.from == v ? std::pair{k.left, k.right} : std::pair{k.right, k.left};
    };
    // An edge ends where three or more cracks meet or its sides change.
    const auto is_node = [&](int v) {
        const auto& cs = at[static_cast<size_t>(v)];
        if (cs.size() != 2) return true;
        const auto a = sides(cs[0], v), b = sides(cs[1], v);
        return !(a.first == b.second && a.second == b.first);
    };
    std::vector<LightEdge> edges;
    const auto trace = [&](int start, int c) {
        std::vector<int> verts{start};
        const auto s = sides(c, start);
        int v = start;
        while (true) {
            Crack& k = cracks[static_cast<size_t>(c)];
            k.used = true;
            v = k.from == v ? k.to : k.from;
            verts.push_back(v);
            if (v == start || is_node(v)) break;
            const auto& cs = at[static_cast<size_t>(v)];
            c = cs[0] == c ? cs[1] : cs[0];
        }
        std::vector<double> x, y;
        for (int p : verts) {
            x.push_back(p % (w + 1));
            y.push_back(p / (w + 1));
        }
        const size_t last = verts.size() - 1;
        std::vector<bool> keep(verts.size(), false);
        keep[0] = keep[last] = true;
        if (verts.front() == verts.back()) {
            // A closed loop: its far point splits it in two.
            size_t far = 0;
            double worst = -1;
            for (size_t k2 = 1; k2 < last; ++k2) {
                const double d = std::hypot(x[k2] - x[0], y[k2] - y[0]);
                if (d > worst) worst = d, far = k2;
            }
            keep[far] = true;
            keep_points(x, y, 0, far, 0.5, &keep);
            keep_points(x, y, far, last, 0.5, &keep);
        } else {
            keep_points(x, y, 0, last, 0.5, &keep);
        }
        LightEdge e;
        e.left = s.first, e.right = s.second;
        for (size_t k2 = 0; k2 < verts.size(); ++k2)
            if (keep[k2]) e.pts.push_back({lon0 + x[k2] * sx, lat0 + y[k2] * sy});
        edges.push_back(std::move(e));
    };
    for (int v = 0; v < (w + 1) * (h + 1); ++v) {
        if (at[static_cast<size_t>(v)].empty() || !is_node(v)) continue;
        for (int c : at[static_cast<size_t>(v)])
            if (!cracks[static_cast<size_t>(c)].used) trace(v, c);
    }
    // What is left are loops with no junction on them.
    for (size_t c = 0; c < cracks.size(); ++c)
        if (!cracks[c].used) trace(cracks[c].from, static_cast<int>(c));
    return edges;
}
