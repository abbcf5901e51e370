// Areas over the countries (lakes, states, lights) and the point features in the files.
#include "mapc/layers.h"
#include "mapc/light_union.h"
#include "mapc/planar.h"
#include "mapc/regions.h"
#include "mapc/simplify.h"
#include "mapc/states_layer.h"
#include "mapdata/mapdata.h"
#include "mapwrite/mapwrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace {

// One country, a 20-degree square, as the planar map would have it.
PlanarMap square_country(std::vector<AreaAttributes>* attrs) {
    PlanarMap m;
    MapArea a;
    a.country = 0;
    a.half_w = a.half_h = static_cast<int32_t>(10 * BAM_PER_DEG);
    m.areas.push_back(a);
    MapArc arc;
    const int32_t s = static_cast<int32_t>(10 * BAM_PER_DEG);
    // Four open arcs, counter-clockwise: the country on their left, the sea on the right.
    IPoint c[5] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}, {-s, -s}};
    for (int k = 0; k < 4; ++k) {
        arc.pts = {c[k], c[k + 1]};
        arc.left = 0;
        arc.right = -1;
        arc.kind = EDGE_COAST;
        // This fills in the levels of the arc's vertices, so it has to run after the points are
        // set and before region_build uses the arc.
        simplify_arc(arc);
        m.arcs.push_back(arc);
    }
    AreaAttributes at;
    at.name = "Squareland";
    at.kind = 107;
    at.size = 255;
    at.political = 1;
    at.colour = at.season_colour = 0xFF06;
    // attrs runs parallel to m.areas, so the caller passes an empty vector: this entry must land
    // at index 0 to describe area 0.
    attrs->push_back(at);
    return m;
}

// Corners run south-west, south-east, north-east, north-west and back, which is counter-clockwise.
// Reversing keeps the ring closed, since its first and last points are equal. lon1 may pass 180
// for a ring across the antimeridian.
std::vector<GeoPoint> ring_deg(double lon0, double lat0, double lon1, double lat1, bool ccw) {
    std::vector<GeoPoint> r = {
        {lon0, lat0}, {lon1, lat0}, {lon1, lat1}, {lon0, lat1}, {lon0, lat0}};
    if (!ccw) std::reverse(r.begin(), r.end());
    return r;
}

// contents is what the builder made, and region is the same data read back from bytes. Each test
// releases region with region_free when it is done.
struct Built {
    Region region;
    RegionContents contents;
    RegionStats stats;
};

void build(const PlanarMap& m, const std::vector<AreaAttributes>& attrs,
           const std::vector<MapPoint>& points, int alt_low, Built* b, bool globe = true) {
    RegionPlan plan;
    plan.name = "t";
    plan.globe = globe;
    plan.west = plan.south = -20;
    plan.east = plan.north = 20;
    plan.bounds.alt_low = static_cast<int16_t>(alt_low);
    plan.bounds.alt_high = 32767;
    ASSERT_EQ(region_build(m, attrs, plan, &b->contents, &b->stats, points), "");
    std::vector<uint8_t> bytes;
    ASSERT_EQ(mapwrite_region(b->contents, &bytes), "");
    MapMemorySource src(bytes.data(), bytes.size());
    ASSERT_TRUE(region_read(src, b->region));
}

// Sets every area to level 9, the finest, before asking, and so changes the region it is given. A
// negative result means nothing was hit and becomes "-".
std::string query(Region& r, double lat, double lon, int mode) {
    for (int i = 0; i < r.features.count1; ++i)
        feature_set_level(table_element(r.features, static_cast<uint16_t>(i)), 9);
    int16_t f = point_query(r, static_cast<Angle>(std::lround(lat * BAM_PER_DEG)),
                            static_cast<Angle>(std::lround(lon * BAM_PER_DEG)),
                            static_cast<uint8_t>(mode), 4);
    return f < 0 ? "-" : feature_name(r.features, static_cast<uint16_t>(f));
}

// How many closed loops the edges between the lights and the unlit outside make.
int outside_loops(const std::vector<LightEdge>& edges) {
    std::map<std::pair<double, double>, int> up;
    const auto find = [&](std::pair<double, double> p) {
        if (!up.count(p)) up[p] = static_cast<int>(up.size());
        return up[p];
    };
    std::vector<int> parent;
    const auto root = [&](int i) {
        while (parent[static_cast<size_t>(i)] != i) i = parent[static_cast<size_t>(i)];
        return i;
    };
    std::vector<std::pair<int, int>> joins;
    for (const LightEdge& e : edges) {
        if (e.left >= 0 && e.right >= 0) continue;
        EXPECT_FALSE(e.left < 0 && e.right < 0) << "an edge with no light on either side";
        joins.push_back({find({e.pts.front().lon, e.pts.front().lat}),
                         find({e.pts.back().lon, e.pts.back().lat})});
    }
    parent.resize(up.size());
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    for (auto [a, b] : joins) parent[static_cast<size_t>(root(a))] = root(b);
    int loops = 0;
    for (size_t i = 0; i < parent.size(); ++i)
        loops += root(static_cast<int>(i)) == static_cast<int>(i);
    return loops;
}

MapPoint city_at(const char* name, double lat, double lon, double population) {
    MapPoint p;
    p.name = name;
    p.kind = 12;
    p.lat = static_cast<int16_t>(std::lround(lat * BAM_PER_DEG));
    p.lon = static_cast<int16_t>(std::lround(lon * BAM_PER_DEG));
    p.population = population;
    p.parent = 0;
    return p;
}

} // namespace

TEST(LightUnion, OverlappingLightsMakeOneRegionAndAGapBetweenThemAHole) {
    // A 1,000,000 city has lights of 18 km: 0.16 degrees of latitude.
    const double r = metro_radius_km(1e6);
    ASSERT_NEAR(r, 18, 1e-9);
    struct Case {
        const char* what;
        std::vector<LightDisc> discs;
        size_t groups;
        int loops; // the outline: one outer ring, plus one for each hole
    } cases[] = {
        {"two apart", {{0, 0, r}, {0, 1, r}}, 2, 0},
        {"two overlapping", {{0, 0, r}, {0, 0.2, r}}, 1, 1},
        {"one inside a larger one", {{0, 0, 3 * r}, {0, 0.1, r}}, 1, 1},
        {"a chain of three", {{0, 0, r}, {0, 0.25, r}, {0, 0.5, r}}, 1, 1},
        {"four round a gap", {{0, 0, r}, {0, 0.28, r}, {0.28, 0, r}, {0.28, 0.28, r}}, 1, 2},
    };
    for (const Case& c : cases) {
        const auto groups = light_groups(c.discs);
        EXPECT_EQ(groups.size(), c.groups) << c.what;
        if (groups.size() != 1) continue;
        const auto edges = light_union_edges(c.discs, groups[0], 0.5);
        EXPECT_EQ(outside_loops(edges), c.loops) << c.what;
        // Every light keeps a share of the region, bounded on some side.
        for (size_t i = 0; i < c.discs.size(); ++i)
            EXPECT_TRUE(std::any_of(edges.begin(), edges.end(),
                                    [&](const LightEdge& e) {
                                        return e.left == static_cast<int>(i) ||
                                               e.right == static_cast<int>(i);
                                    }))
                << c.what << " light " << i;
    }
}

TEST(LightUnion, OverlapsAnswerForACityAndTheGapForTheCountry) {
    std::vector<AreaAttributes> attrs;
    PlanarMap m = square_country(&attrs);
    // Four cities round a square gap 0.28 degrees a side (lights of 18 km reach 0.16 degrees),
    // and one alone.
    std::vector<MapPoint> points = {
        city_at("Southwest", 0, 0, 1e6),    city_at("Southeast", 0, 0.28, 1e6),
        city_at("Northwest", 0.28, 0, 1e6), city_at("Northeast", 0.28, 0.28, 1e6),
        city_at("Lonely", -5, -5, 1e6),     city_at("Hamlet", 5, 5, 1000),
    };
    LayerReport rep;
    layers_add_lights(points, &m, &attrs, &rep);
    EXPECT_EQ(rep.metros, 5);
    EXPECT_EQ(rep.light_groups, 1);
    // Inside the group no edge has the same city on both sides, and the borders between cities
    // have a city on each side (their fills cancel there, the colours being equal).
    int borders = 0;
    for (const MapArc& a : m.arcs) {
        if (a.kind != EDGE_METRO) continue;
        EXPECT_NE(a.left, a.right);
        borders += a.left > 0 && a.right > 0;
    }
    EXPECT_GE(borders, 4);
    struct Case {
        double lat, lon;
        const char *tile, *globe; // the globe file names the whole region after one city
    } cases[] = {
        {0, 0, "Southwest", "Southwest"},       {0.28, 0.28, "Northeast", "Southwest"},
        {0, 0.13, "Southwest", "Southwest"},    {0.01, 0.15, "Southeast", "Southwest"},
        {0.15, 0.01, "Northwest", "Southwest"}, {0.14, 0.14, "Squareland", "Squareland"},
        {-5, -5, "Lonely", "Lonely"},           {-5, -4.7, "Squareland", "Squareland"},
        {0, -0.3, "Squareland", "Squareland"},
    };
    for (bool globe : {false, true}) {
        Built b;
        build(m, attrs, points, 250, &b, globe);
        for (const Case& c : cases)
            EXPECT_EQ(query(b.region, c.lat, c.lon, 2), globe ? c.globe : c.tile)
                << c.lat << " " << c.lon << (globe ? " globe" : " tile");
        region_free(b.region);
    }
}

TEST(Layers, RingsHoldTheirAreaInsideWhicheverWayTheyRun) {
    for (bool ccw : {true, false}) {
        PlanarMap m;
        std::vector<AreaAttributes> attrs;
        AreaAttributes a;
        a.name = "Lake";
        a.kind = KIND_LAKE;
        int i = layer_add_ring(&m, &attrs, ring_deg(-40, 0, 40, 5, ccw), a, -1, EDGE_LAKE);
        ASSERT_EQ(i, 0);
        ASSERT_GE(m.arcs.size(), 6u) << "80 degrees of longitude are cut into arcs of 16";
        for (const MapArc& arc : m.arcs) {
            // The inside is left of a counter-clockwise ring and right of a clockwise one.
            EXPECT_EQ(arc.left, ccw ? 0 : -1);
            EXPECT_EQ(arc.right, ccw ? -1 : 0);
            int32_t lo = arc.pts[0].x, hi = lo;
            for (const IPoint& p : arc.pts) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
            // 2912 units are 16 degrees. Only an arc's first point must fit the signed 16-bit
            // range; later ones may run on past the antimeridian.
            EXPECT_LE(hi - lo, 2912);
            EXPECT_GE(arc.pts[0].x, -32768);
            EXPECT_LE(arc.pts[0].x, 32767);
        }
        // Consecutive arcs join, and the last closes on the first.
        for (size_t k = 0; k < m.arcs.size(); ++k) {
            const MapArc& next = m.arcs[(k + 1) % m.arcs.size()];
            EXPECT_EQ(m.arcs[k].pts.back().y, next.pts.front().y);
            // Longitudes are compared by whole turns, because an arc's start is wrapped onto the
            // globe while the arc before it may end unwrapped. A difference of 0 or 65536 passes.
            EXPECT_EQ((m.arcs[k].pts.back().x - next.pts.front().x) % 65536, 0);
        }
    }
}

TEST(Layers, RingAcrossTheAntimeridianStartsEveryArcOnTheGlobe) {
    PlanarMap m;
    std::vector<AreaAttributes> attrs;
    AreaAttributes a;
    a.kind = KIND_STATE;
    // 190 degrees is 34588 units, above 32767, so an arc starting there has to be moved back a
    // full turn, to -30948.
    ASSERT_EQ(layer_add_ring(&m, &attrs, ring_deg(170, 60, 190, 65, true), a, -1, EDGE_STATE), 0);
    for (const MapArc& arc : m.arcs) {
        EXPECT_GE(arc.pts[0].x, -32768);
        EXPECT_LE(arc.pts[0].x, 32767);
    }
    // The centre is wrapped onto the globe: 180 degrees, not 180 plus a turn.
    EXPECT_LE(std::abs(std::abs(m.areas[0].centre_x) - 32768), 1);
}

TEST(Layers, ALakeAndLightsInsideACountryAnswerForThemselvesAndLeaveTheRestToIt) {
    std::vector<AreaAttributes> attrs;
    PlanarMap m = square_country(&attrs);
    AreaAttributes lake;
    lake.name = "Round Lake";
    lake.kind = KIND_LAKE;
    lake.colour = lake.season_colour = LAKE_COLOUR;
    // The lake runs clockwise and the lights counter-clockwise, so both directions go through the
    // writer and the query. The country comes first because the lights refer to it as area 0.
    layer_add_ring(&m, &attrs, ring_deg(-5, -5, 0, 0, false), lake, -1, EDGE_LAKE);
    AreaAttributes lights;
    lights.name = "Bright City";
    lights.kind = KIND_METRO;
    lights.colour = lights.season_colour = METRO_COLOUR;
    layer_add_ring(&m, &attrs, ring_deg(3, 3, 4, 4, true), lights, 0, EDGE_METRO);
    EXPECT_EQ(attrs.back().colour >> 8, 0x07) << "lights show at night through pattern 7";
    Built b;
    build(m, attrs, {}, 250, &b);
    // The first two points also lie within the country's square, so the inner area has to win over
    // the one round it.
    struct Case {
        double lat, lon;
        const char* want;
    } cases[] = {
        {-2.5, -2.5, "Round Lake"},
        {3.5, 3.5, "Bright City"},
        {-8, 8, "Squareland"},
        {2, -2.5, "Squareland"}, // just north of the lake
        {-2.5, 1, "Squareland"}, // just east of it
        {15, 15, "-"},           // the sea
    };
    for (const Case& c : cases)
        EXPECT_EQ(query(b.region, c.lat, c.lon, 2), c.want) << c.lat << " " << c.lon;
    region_free(b.region);
}

TEST(Layers, PointsComeInTheirOrderUnderTheirCountryWhileAnEyeCanSeeThem) {
    std::vector<AreaAttributes> attrs;
    PlanarMap m = square_country(&attrs);
    auto pt = [](const char* name, uint8_t kind, uint8_t size, uint16_t value, int parent) {
        MapPoint p;
        p.name = name;
        p.kind = kind;
        p.size = size;
        p.value = value;
        p.parent = parent;
        return p;
    };
    std::vector<MapPoint> points = {
        pt("Capital", 15, 87, 2153, 0),
        pt("Open Sea", 41, 0, 900, -1), // water needs no symbol size: 5 degrees round 15 N, 15 E
        pt("Hamlet", 17, 12, 3, 0),     // seen from 288 km: not from 5,100 km up
    };
    // 15 degrees are 2730.7 units, rounded to 2731. The country ends at 10 degrees, so this centre
    // is out at sea.
    points[1].lon = points[1].lat = 2731;
    Built b;
    build(m, attrs, points, 5100, &b);
    const TableHeader& f = b.region.features;
    ASSERT_EQ(f.count2, 3) << "the origin slot, the capital and the sea";
    // Points are numbered after the areas in one table. With one area, element 1 is the origin's
    // slot, 2 the capital and 3 the sea.
    const uint8_t* cap = table_element(f, static_cast<uint16_t>(f.count1 + 1));
    EXPECT_STREQ(feature_name(f, static_cast<uint16_t>(f.count1 + 1)), "Capital");
    EXPECT_EQ(feature_parent(cap), 0);
    EXPECT_EQ(feature_kind(cap), 15);
    EXPECT_EQ(static_cast<uint16_t>(feature_magnitude(cap)), 2153);
    EXPECT_STREQ(feature_name(f, static_cast<uint16_t>(f.count1 + 2)), "Open Sea");
    // Out at sea, with no land under the click, the water body's circle names it.
    EXPECT_EQ(query(b.region, 16, 14, 4), "Open Sea");
    EXPECT_EQ(query(b.region, 0.5, 0.5, 4), "Squareland");
    EXPECT_EQ(query(b.region, -40, 15, 4), "-");
    region_free(b.region);

    // Only alt_low differs from the first build: 250 is below the hamlet's 288, so it joins the
    // three earlier entries to make 4.
    Built low;
    build(m, attrs, points, 250, &low);
    EXPECT_EQ(low.region.features.count2, 4) << "close up the hamlet shows too";
    region_free(low.region);
}

TEST(Layers, WorldFileHoldsRecordsAndPointsButNoPieces) {
    std::vector<AreaAttributes> attrs;
    PlanarMap m = square_country(&attrs);
    // A cell of 0 or more marks a piece, and its parent is the country's record. It needs its own
    // entry in attrs to keep the indexes in step.
    MapArea piece;
    piece.cell = 3;
    piece.parent = 0;
    m.areas.push_back(piece);
    AreaAttributes pa = attrs[0];
    pa.kind = 82;
    pa.name = "#Squareland";
    attrs.push_back(pa);
    attrs[0].kind = 2; // a country whose states (or pieces) draw it
    MapPoint city;
    city.name = "Town";
    city.kind = 12;
    city.parent = 1; // under the piece: the world file names the country instead
    int taken = 0;
    WorldContents w = world_build(m, attrs, {city}, &taken);
    EXPECT_EQ(taken, 1);
    // Of the two areas only the country is written, so the city's parent moves from the piece, 1,
    // to the piece's own parent, 0. Otherwise it would name an area the file does not hold. Unlike
    // a region, this list has no slot for the origin.
    ASSERT_EQ(w.areas.size(), 1u);
    ASSERT_EQ(w.points.size(), 1u);
    EXPECT_EQ(w.points[0].parent, 0);
}

TEST(Layers, AnAreaKeptOnlyForItsPointsLeavesNoNeighbourRingOpen) {
    // A large country and a tiny one on its east side, sharing one border arc; from high up
    // the tiny one is too small to outline but stays as its capital's parent.
    const int32_t s = static_cast<int32_t>(10 * BAM_PER_DEG), t = 40;
    PlanarMap m;
    MapArea big, tiny;
    big.country = 0;
    big.half_w = big.half_h = s;
    tiny.country = 1;
    tiny.centre_x = s + t / 2;
    tiny.centre_y = t / 2;
    tiny.half_w = tiny.half_h = t / 2;
    m.areas = {big, tiny};
    auto arc = [&](std::vector<IPoint> pts, int left, int right, uint8_t kind) {
        MapArc a;
        a.pts = std::move(pts);
        a.left = left;
        a.right = right;
        a.kind = kind;
        simplify_arc(a);
        m.arcs.push_back(a);
    };
    arc({{s, t}, {s, s}, {-s, s}, {-s, -s}, {s, -s}, {s, 0}}, 0, -1, EDGE_COAST);
    arc({{s, 0}, {s, t}}, 0, 1, EDGE_BORDER);
    arc({{s, 0}, {s + t, 0}, {s + t, t}, {s, t}}, 1, -1, EDGE_COAST);
    std::vector<AreaAttributes> attrs(2);
    attrs[0].name = "Bigland";
    attrs[0].size = 255;
    attrs[1].name = "Tinyland";
    attrs[1].size = 2;
    for (auto& a : attrs) {
        a.kind = 107;
        a.political = 1;
        a.colour = a.season_colour = 0xFF06;
    }
    MapPoint cap;
    cap.name = "Tiny Capital";
    cap.kind = 15;
    cap.size = 87;
    cap.value = 2153;
    cap.parent = 1;
    cap.lon = s + t / 2;
    cap.lat = t / 2;
    Built b;
    build(m, attrs, {cap}, 5100, &b);
    ASSERT_EQ(b.region.features.count1, 2) << "the tiny country stays as the capital's parent";
    // Per area, arcs leaving each vertex minus arcs arriving, with the area on the left.
    std::map<std::tuple<int, int32_t, int32_t>, int> net;
    for (int i = 0; i < b.region.arcs.total; ++i) {
        const uint8_t* a = table_element(b.region.arcs, static_cast<uint16_t>(i));
        ArcWalk w = arc_walk_begin(b.region, a);
        int32_t lon0 = w.lon, lat0 = w.lat;
        while (arc_walk_next(w)) {
        }
        for (int side = 0; side < 2; ++side) {
            int area = side == 0 ? arc_side_a(a) : arc_side_b(a);
            if (area < 0) continue;
            int sign = side == 0 ? 1 : -1;
            net[{area, lon0, lat0}] += sign;
            net[{area, w.lon, w.lat}] -= sign;
        }
    }
    for (const auto& [key, n] : net)
        EXPECT_EQ(n, 0) << "area " << std::get<0>(key) << " open at " << std::get<1>(key) << " "
                        << std::get<2>(key);
    region_free(b.region);
}
