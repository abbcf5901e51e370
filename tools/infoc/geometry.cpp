#include "infoc/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace {

constexpr double EARTH_RADIUS_KM = 6371.0088;

double rad(double deg) {
    return deg * std::numbers::pi / 180.0;
}

// The points of a ring in order, each arc walked forwards or backwards.
std::vector<GeoPoint> ring_points(const Atlas& atlas, const std::vector<int>& ring) {
    std::vector<GeoPoint> pts;
    for (int ref : ring) {
        const auto& arc = atlas.arcs[static_cast<size_t>(ref < 0 ? ~ref : ref)];
        if (ref >= 0)
            pts.insert(pts.end(), arc.begin(), arc.end());
        else
            pts.insert(pts.end(), arc.rbegin(), arc.rend());
    }
    return pts;
}

// Signed area of a closed ring: the sum of (lon2 - lon1) * (2 + sin lat1 + sin lat2) / 2,
// exact for rings whose edges are short, which the atlas's are.
double ring_area(const std::vector<GeoPoint>& pts) {
    double sum = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        double dlon = pts[i + 1].lon - pts[i].lon;
        if (dlon > 180) dlon -= 360; // an edge across the date line
        if (dlon < -180) dlon += 360;
        sum += rad(dlon) * (2 + std::sin(rad(pts[i].lat)) + std::sin(rad(pts[i + 1].lat)));
    }
    return sum / 2 * EARTH_RADIUS_KM * EARTH_RADIUS_KM;
}

} // namespace

double outline_area_km2(const Atlas& atlas, const AtlasCountry& country) {
    double total = 0;
    for (const auto& poly : country.polygons) {
        double a = 0;
        // Holes run the other way round from their exterior, so the signed sum subtracts them.
        for (const auto& ring : poly) a += ring_area(ring_points(atlas, ring));
        total += std::abs(a);
    }
    return total;
}

GeoPoint outline_centre(const Atlas& atlas, const AtlasCountry& country) {
    double best = -1;
    GeoPoint centre;
    for (const auto& poly : country.polygons) {
        if (poly.empty()) continue;
        const std::vector<GeoPoint> pts = ring_points(atlas, poly[0]);
        if (pts.empty()) continue;
        const double a = std::abs(ring_area(pts));
        if (a <= best) continue;
        best = a;
        double w = 180, e = -180, s = 90, n = -90;
        for (const GeoPoint& p : pts) {
            w = std::min(w, p.lon), e = std::max(e, p.lon);
            s = std::min(s, p.lat), n = std::max(n, p.lat);
        }
        centre = {(w + e) / 2, (s + n) / 2};
    }
    return centre;
}

std::vector<std::vector<int>> outline_neighbours(const Atlas& atlas) {
    std::vector<std::set<int>> users(atlas.arcs.size());
    for (size_t c = 0; c < atlas.countries.size(); ++c)
        for (const auto& poly : atlas.countries[c].polygons)
            for (const auto& ring : poly)
                for (int ref : ring)
                    users[static_cast<size_t>(ref < 0 ? ~ref : ref)].insert(static_cast<int>(c));
    std::vector<std::set<int>> nb(atlas.countries.size());
    for (const auto& u : users)
        for (int a : u)
            for (int b : u)
                if (a != b) nb[static_cast<size_t>(a)].insert(b);
    std::vector<std::vector<int>> out;
    for (const auto& s : nb) out.emplace_back(s.begin(), s.end());
    return out;
}
