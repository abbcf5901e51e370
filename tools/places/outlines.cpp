// Lake outlines (Natural Earth, or Micro World Data Bank II) and river lines (the latter),
// named from the lists.
#include "places/places.h"

#include "places/source_text.h"

#include "gshhg/gshhg.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace {

// About 111.19 km. The radius is the one places_distance_km uses, so change both together or the
// flat and great-circle lengths will disagree.
constexpr double KM_PER_DEG = 6371.0 * std::numbers::pi / 180.0;

template <class T> Loaded<T> fail(const std::string& error) {
    Loaded<T> out;
    out.error = error;
    return out;
}

// Even-odd test: each edge crossed by a ray of constant latitude from the point flips the answer.
// The ring may be closed or open, since j starts at the last point. Comparing with > on both ends
// counts a shared vertex once and skips level edges, so the division never meets a zero.
bool inside(const std::vector<GeoPt>& ring, double lat, double lon) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const GeoPt &a = ring[i], &b = ring[j];
        if ((a.lat > lat) != (b.lat > lat) &&
            lon < (b.lon - a.lon) * (lat - a.lat) / (b.lat - a.lat) + a.lon)
            in = !in;
    }
    return in;
}

double ring_area(const std::vector<GeoPt>& ring) { // square degrees, for choosing the smallest
    double s = 0;
    // Shoelace sum, whose sign depends on the ring's direction; hence the absolute value below. A
    // repeated closing point adds nothing.
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        s += (ring[j].lon - ring[i].lon) * (ring[j].lat + ring[i].lat);
    return std::abs(s) / 2;
}

std::vector<GeoPt> circle(double lat, double lon, double radius_km) {
    std::vector<GeoPt> ring;
    // Longitude degrees shrink towards the poles. The floor of 0.05, reached beyond about 87
    // degrees, keeps the division from blowing up there.
    const double c = std::max(std::cos(lat * std::numbers::pi / 180), 0.05);
    // Makes 25 points; i % 24 gives the last one the very same angle as the first, so the ring
    // closes exactly rather than within rounding.
    for (int i = 0; i <= 24; ++i) {
        const double t = 2 * std::numbers::pi * (i % 24) / 24;
        ring.push_back({lat + radius_km / KM_PER_DEG * std::sin(t),
                        lon + radius_km / (KM_PER_DEG * c) * std::cos(t)});
    }
    return ring;
}

// Distance (km) from p to the segment a-b, in a plane tangent at p.
double segment_km(const GeoPt& p, const GeoPt& a, const GeoPt& b) {
    const double c = std::cos(p.lat * std::numbers::pi / 180);
    const double ax = (a.lon - p.lon) * c * KM_PER_DEG, ay = (a.lat - p.lat) * KM_PER_DEG;
    const double bx = (b.lon - p.lon) * c * KM_PER_DEG, by = (b.lat - p.lat) * KM_PER_DEG;
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    // With p at the origin, t is the place of the nearest point along a-b, held to the segment's
    // ends. For a = (-3, 4) and b = (5, 4), t = 24 / 64 = 0.375, the nearest point is (0, 4) and
    // the distance 4 km. When a equals b, t stays 0 and the distance is that to a.
    const double t = len2 > 0 ? std::clamp(-(ax * dx + ay * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(ax + t * dx, ay + t * dy);
}

double line_km(const std::vector<GeoPt>& line) {
    double km = 0;
    for (size_t i = 1; i < line.size(); ++i)
        km += places_distance_km(line[i - 1].lat, line[i - 1].lon, line[i].lat, line[i].lon);
    return km;
}

// Share of the line's points within corridor_km of the waypoint chain.
double share_along(const std::vector<GeoPt>& line, const std::vector<GeoPt>& way,
                   double corridor_km) {
    // Points count equally, however far apart they lie: 6 of 8 points inside the corridor give
    // 0.75.
    int near = 0;
    for (const GeoPt& p : line) {
        double best = 1e9;
        for (size_t i = 1; i < way.size(); ++i)
            best = std::min(best, segment_km(p, way[i - 1], way[i]));
        if (best <= corridor_km) ++near;
    }
    return line.empty() ? 0 : static_cast<double>(near) / static_cast<double>(line.size());
}

Loaded<std::vector<GeoPt>> read_pnt_file(const std::string& path) {
    std::string bytes;
    if (!places_read_file(path, &bytes)) return fail<std::vector<GeoPt>>(path + ": cannot be read");
    auto lines = places_read_pnt(bytes);
    if (!lines.ok()) lines.error = path + ": " + lines.error;
    return lines;
}

Loaded<PolygonRing> read_pn2_file(const std::string& path) {
    std::string bytes;
    if (!places_read_file(path, &bytes)) return fail<PolygonRing>(path + ": cannot be read");
    auto rings = places_read_pn2(bytes);
    if (!rings.ok()) rings.error = path + ": " + rings.error;
    return rings;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The lakes of a GSHHG shore file as candidate rings, each with the islands it holds.
bool read_gshhg_lakes(const std::string& path, std::vector<std::vector<GeoPt>>* rings,
                      std::vector<std::vector<std::vector<GeoPt>>>* islands, std::string* error) {
    std::vector<GshhgRing> all;
    if (!gshhg_load_rings(path, GSHHG_LAKE, GSHHG_ISLAND_IN_LAKE, &all, error)) return false;
    auto points = [](const GshhgRing& r) {
        std::vector<GeoPt> pts;
        for (const GshhgPoint& p : r.pts) pts.push_back({p.lat, p.lon});
        return pts;
    };
    std::vector<int> slot(all.empty() ? 0 : static_cast<size_t>(all.back().id) + 1, -1);
    for (const GshhgRing& r : all)
        if (r.level == GSHHG_LAKE) {
            slot[static_cast<size_t>(r.id)] = static_cast<int>(rings->size());
            rings->push_back(points(r));
            islands->emplace_back();
        }
    for (const GshhgRing& r : all)
        if (r.level == GSHHG_ISLAND_IN_LAKE && r.parent >= 0 &&
            static_cast<size_t>(r.parent) < slot.size() && slot[static_cast<size_t>(r.parent)] >= 0)
            (*islands)[static_cast<size_t>(slot[static_cast<size_t>(r.parent)])].push_back(
                points(r));
    return true;
}

struct Box {
    double lat0 = 0, lat1 = 0, lon0 = 0, lon1 = 0;
    bool holds(double lat, double lon) const {
        return lat >= lat0 && lat <= lat1 && lon >= lon0 && lon <= lon1;
    }
};

Box box_of(const std::vector<GeoPt>& ring) {
    Box b{1e9, -1e9, 1e9, -1e9};
    for (const GeoPt& p : ring) {
        b.lat0 = std::min(b.lat0, p.lat);
        b.lat1 = std::max(b.lat1, p.lat);
        b.lon0 = std::min(b.lon0, p.lon);
        b.lon1 = std::max(b.lon1, p.lon);
    }
    return b;
}

// Big-endian fields of a .pn2 file, read with a bounds check.
struct Pn2Reader {
    const std::string& b;
    size_t at = 0;
    bool ok = true;
    uint32_t u(int n) {
        if (b.size() - at < static_cast<size_t>(n)) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int k = 0; k < n; ++k) v = v << 8 | static_cast<unsigned char>(b[at++]);
        return v;
    }
    int s16() { return static_cast<int16_t>(static_cast<uint16_t>(u(2))); }
    int s8() { return static_cast<int8_t>(static_cast<uint8_t>(u(1))); }
};

} // namespace

Loaded<PolygonRing> places_read_pn2(const std::string& bytes) {
    constexpr uint32_t LINE = 0, INNER = 3, GROUP = 4; // 1 and 2: a ring, an outer ring
    Pn2Reader in{bytes};
    const uint32_t version = in.u(1), count = in.u(4);
    const bool colour = in.u(1) != 0;
    if (!in.ok || version < 1 || version > 3) return fail<PolygonRing>("not a packed polygon file");
    Loaded<PolygonRing> out;
    uint32_t grouped = 0; // members of a group still to come: they carry no colour
    while (in.ok && in.at < bytes.size()) {
        const uint32_t flag = in.u(1), record = in.u(4);
        if (flag > GROUP)
            return fail<PolygonRing>("ring " + std::to_string(out.items.size()) +
                                     " has an unknown flag");
        const bool member = grouped > 0;
        if (member) --grouped;
        if (colour && !member && flag != INNER) in.u(1);
        if (flag == GROUP) {
            if (member) return fail<PolygonRing>("a group inside a group");
            grouped = in.u(1);
            continue;
        }
        PolygonRing r;
        r.record = record;
        r.hole = flag == INNER;
        r.closed = flag != LINE;
        if (flag == INNER && (out.items.empty() || out.items.back().record != record))
            return fail<PolygonRing>("an inner ring of record " + std::to_string(record) +
                                     " follows no ring of its own");
        const uint32_t absolute = in.u(4);
        for (uint32_t i = 0; i < absolute && in.ok; ++i) {
            const int lat = in.s16(), lon = in.s16(), relative = in.s16();
            if (std::abs(lat) > 90 * 120 || std::abs(lon) > 180 * 120 || relative < 0)
                in.ok = false;
            r.pts.push_back({lat / 120.0, lon / 120.0});
            for (int k = 0; k < relative && in.ok; ++k) {
                const int dlat = in.s8(), dlon = in.s8();
                r.pts.push_back({(lat + dlat) / 120.0, (lon + dlon) / 120.0});
            }
        }
        if (!in.ok) break;
        out.items.push_back(std::move(r));
    }
    if (!in.ok || grouped > 0)
        return fail<PolygonRing>("ring " + std::to_string(out.items.size()) +
                                 " is cut short or lies outside the globe");
    if (out.items.size() != count)
        return fail<PolygonRing>("holds " + std::to_string(out.items.size()) + " rings, not " +
                                 std::to_string(count));
    return out;
}

Loaded<std::vector<GeoPt>> places_read_pnt(const std::string& bytes) {
    Loaded<std::vector<GeoPt>> out;
    if (bytes.size() % 6 != 0) return fail<std::vector<GeoPt>>("not a whole number of records");
    for (size_t i = 0; i < bytes.size(); i += 6) {
        // The value is put together byte by byte, so the host's byte order does not matter; going
        // through unsigned char stops a high low byte from spreading its sign. Bytes 0x18 0x15
        // give 0x1518 = 5400, the north pole.
        int16_t v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = static_cast<int16_t>(
                static_cast<uint16_t>(static_cast<unsigned char>(bytes[i + 2 * k]) |
                                      static_cast<unsigned char>(bytes[i + 2 * k + 1]) << 8));
        if (v[1] < -5400 || v[1] > 5400 || v[2] < -10800 || v[2] > 10800)
            return fail<std::vector<GeoPt>>("record " + std::to_string(i / 6) +
                                            " lies outside the globe");
        // The record that starts a line also carries its first point, so it goes on to the push
        // below. A file must therefore begin with a header above 5.
        if (v[0] > 5)
            out.items.emplace_back();
        else if (v[0] < 1 || out.items.empty())
            return fail<std::vector<GeoPt>>("record " + std::to_string(i / 6) + " has no line");
        out.items.back().push_back({v[1] / 60.0, v[2] / 60.0});
    }
    return out;
}

Loaded<Lake> places_load_lakes(const std::string& csv_path, const std::string& outline_path) {
    std::string text, error;
    if (!places_read_file(csv_path, &text)) return fail<Lake>(csv_path + ": cannot be read");
    std::vector<std::string> header;
    std::vector<CsvLine> rows;
    if (!places_csv(text, &header, &rows, &error)) return fail<Lake>(csv_path + ": " + error);
    if (header != std::vector<std::string>{"name", "lat", "lon", "radius_km", "area_km2"})
        return fail<Lake>(csv_path + ": the header line must read name,lat,lon,radius_km,area_km2");
    // Candidate rings (outer rings only) and, for .pn2, the islands of each.
    Loaded<std::vector<GeoPt>> rings;
    std::vector<std::vector<std::vector<GeoPt>>> islands;
    if (ends_with(outline_path, ".pn2")) {
        auto all = read_pn2_file(outline_path);
        if (!all.ok()) return fail<Lake>(all.error);
        for (PolygonRing& r : all.items) {
            if (!r.closed || r.pts.empty()) continue;
            if (!(r.pts.front().lat == r.pts.back().lat && r.pts.front().lon == r.pts.back().lon))
                r.pts.push_back(r.pts.front());
            if (r.hole) {
                if (!islands.empty()) islands.back().push_back(std::move(r.pts));
            } else {
                rings.items.push_back(std::move(r.pts));
                islands.emplace_back();
            }
        }
    } else if (ends_with(outline_path, ".nc")) {
        std::string why;
        if (!read_gshhg_lakes(outline_path, &rings.items, &islands, &why)) return fail<Lake>(why);
    } else if (!outline_path.empty()) {
        rings = read_pnt_file(outline_path);
        if (!rings.ok()) return fail<Lake>(rings.error);
        islands.resize(rings.items.size());
    }
    std::vector<std::string> owner(rings.items.size());
    std::vector<Box> boxes;
    for (const auto& ring : rings.items) boxes.push_back(box_of(ring));
    Loaded<Lake> out;
    for (const CsvLine& r : rows) {
        Lake k;
        const std::string where = csv_path + ":" + std::to_string(r.number) + ": ";
        if (r.fields.size() != 5 || !places_ascii_name(r.fields[0], &k.name) ||
            !places_number(r.fields[1], &k.lat) || !places_number(r.fields[2], &k.lon) ||
            !places_number(r.fields[3], &k.radius_km) || !places_number(r.fields[4], &k.area_km2) ||
            std::abs(k.lat) > 90 || std::abs(k.lon) > 180 || k.radius_km <= 0 || k.area_km2 <= 0)
            return fail<Lake>(where + "want a name, a position, a radius and an area");
        int best = -1;
        for (size_t i = 0; i < rings.items.size(); ++i)
            if (rings.items[i].size() >= 4 && boxes[i].holds(k.lat, k.lon) &&
                inside(rings.items[i], k.lat, k.lon) &&
                (best < 0 ||
                 ring_area(rings.items[i]) < ring_area(rings.items[static_cast<size_t>(best)])))
                best = static_cast<int>(i);
        if (best >= 0 && owner[static_cast<size_t>(best)].empty()) {
            owner[static_cast<size_t>(best)] = k.name;
            k.outline = rings.items[static_cast<size_t>(best)];
            k.islands = islands[static_cast<size_t>(best)];
            if (!(k.outline.front().lat == k.outline.back().lat &&
                  k.outline.front().lon == k.outline.back().lon))
                k.outline.push_back(k.outline.front());
            k.outline_is_circle = false;
        } else {
            if (best >= 0) k.shares_outline_with = owner[static_cast<size_t>(best)];
            k.outline = circle(k.lat, k.lon, k.radius_km);
            k.kind = PLACE_KIND_LAKE_QUERY_ONLY;
            if (!outline_path.empty())
                out.warnings.push_back(k.name +
                                       (best >= 0
                                            ? ": inside the outline of " + k.shares_outline_with
                                            : ": no outline holds its centre") +
                                       "; a circle stands for it");
        }
        k.size = places_size_for_altitude(std::clamp(std::sqrt(k.area_km2) * 4.0, 300.0, 12000.0));
        out.items.push_back(std::move(k));
    }
    return out;
}

Loaded<River> places_load_rivers(const std::string& csv_path, const std::string& pnt_path) {
    // A source line belongs to a river when at least 75 percent of its points lie within 60 km of
    // the waypoint chain.
    constexpr double CORRIDOR_KM = 60, SHARE = 0.75;
    std::string text, error;
    if (!places_read_file(csv_path, &text)) return fail<River>(csv_path + ": cannot be read");
    std::vector<std::string> header;
    std::vector<CsvLine> rows;
    if (!places_csv(text, &header, &rows, &error)) return fail<River>(csv_path + ": " + error);
    if (header != std::vector<std::string>{"name", "length_km", "waypoints"})
        return fail<River>(csv_path + ": the header line must read name,length_km,waypoints");
    auto lines = read_pnt_file(pnt_path);
    if (!lines.ok()) return fail<River>(lines.error);

    Loaded<River> out;
    std::vector<std::vector<GeoPt>> ways;
    for (const CsvLine& r : rows) {
        River v;
        const std::string where = csv_path + ":" + std::to_string(r.number) + ": ";
        if (r.fields.size() != 3 || !places_ascii_name(r.fields[0], &v.name) ||
            !places_number(r.fields[1], &v.length_km) || v.length_km <= 0)
            return fail<River>(where + "want a name, a length and waypoints");
        std::vector<GeoPt> way;
        std::istringstream in(r.fields[2]);
        std::string pair;
        // Waypoints are split at semicolons. A trailing semicolon does no harm, but an empty entry
        // between two of them is refused.
        while (std::getline(in, pair, ';')) {
            std::istringstream p(pair);
            GeoPt g;
            std::string extra;
            // The read into extra must fail; if it succeeds, the entry holds more than two
            // numbers.
            if (!(p >> g.lat >> g.lon) || (p >> extra) || std::abs(g.lat) > 90 ||
                std::abs(g.lon) > 180)
                return fail<River>(where + "waypoint \"" + pair + "\" is not \"lat lon\"");
            way.push_back(g);
        }
        if (way.size() < 2) return fail<River>(where + "a river needs two waypoints at least");
        v.size = places_size_for_altitude(std::clamp(v.length_km * 1.5, 300.0, 8000.0));
        // Both vectors grow together, so index i means the same river in out.items and ways.
        out.items.push_back(std::move(v));
        ways.push_back(std::move(way));
    }
    // Each source line goes to the river it follows best, if it follows one closely enough.
    for (const auto& line : lines.items) {
        int best = -1;
        // Starting at SHARE and comparing with >= lets a share of exactly 0.75 qualify; on a tie
        // the later river of the list takes the line.
        double best_share = SHARE;
        for (size_t i = 0; i < ways.size(); ++i) {
            const double s = share_along(line, ways[i], CORRIDOR_KM);
            if (s >= best_share) best_share = s, best = static_cast<int>(i);
        }
        if (best < 0) continue;
        River& v = out.items[static_cast<size_t>(best)];
        v.lines.push_back(line);
        v.mapped_km += line_km(line);
    }
    // Poor coverage is only a warning: the river stays in the result, even with no lines at all.
    for (const River& v : out.items)
        if (v.mapped_km < 0.5 * v.length_km)
            out.warnings.push_back(
                v.name + ": only " + std::to_string(static_cast<int>(v.mapped_km)) + " km of " +
                std::to_string(static_cast<int>(v.length_km)) + " km found in the source");
    return out;
}
