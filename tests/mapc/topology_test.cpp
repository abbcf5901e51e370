#include "mapc/planar.h"
#include "mapc/regions.h"
#include "mapc/simplify.h"
#include "mapc_fixture.h"
#include "mapdata/mapdata.h"
#include "mapwrite/mapwrite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace {

// Two 4-degree squares side by side, A (west) and B (east), sharing the meridian 4E.
// Arc 0 is the shared edge (north to south), arc 1 A's coast, arc 2 B's coast.
const std::string kTwoSquares =
    topo_json(R"([[[4,4],[4,0]], [[4,0],[0,0],[0,4],[4,4]], [[4,4],[8,4],[8,0],[4,0]]])",
              R"([{"type":"Polygon","id":"1","properties":{"name":"A"},"arcs":[[0,1]]},
        {"type":"Polygon","id":"2","properties":{"name":"B"},"arcs":[[2,-1]]}])");

TEST(TopoJson, DecodesQuantisedArcsAndRejectsBadIndexes) {
    std::string q = R"({"type":"Topology","transform":{"scale":[0.5,0.25],"translate":[-10,20]},
        "arcs":[[[0,0],[4,8],[2,-4]]],
        "objects":{"countries":{"type":"GeometryCollection","geometries":[
            {"type":"Polygon","id":"7","properties":{"name":"Q"},"arcs":[[0]]}]}}})";
    Topology t;
    std::string err;
    ASSERT_TRUE(topojson_read(q, "countries", &t, &err)) << err;
    ASSERT_EQ(t.arcs.size(), 1u);
    ASSERT_EQ(t.arcs[0].size(), 3u);
    EXPECT_DOUBLE_EQ(t.arcs[0][1].lon, -8.0); // deltas accumulate: 4 * 0.5 - 10
    EXPECT_DOUBLE_EQ(t.arcs[0][2].lat, 21.0); // (8 - 4) * 0.25 + 20
    EXPECT_EQ(t.countries[0].name, "Q");

    for (const char* bad : {R"([[~5]])", R"([[3]])", R"([["x"]])"}) {
        std::string j = topo_json(R"([[[0,0],[1,1]]])",
                                  std::string(R"([{"type":"Polygon","arcs":)") + bad + "}]");
        EXPECT_FALSE(topojson_read(j, "countries", &t, &err)) << bad;
    }
    EXPECT_FALSE(topojson_read("{not json", "countries", &t, &err));
    EXPECT_FALSE(topojson_read(kTwoSquares, "land", &t, &err));
}

TEST(Planar, SharedEdgeSeparatesTheTwoCountriesOnTheRightSides) {
    Topology t = topo_from(kTwoSquares);
    PlanarMap m = planar_build(t, {});
    ASSERT_EQ(m.areas.size(), 2u);
    int borders = 0, coasts = 0;
    for (const MapArc& a : m.arcs) {
        ASSERT_GE(a.pts.size(), 2u);
        if (a.kind == EDGE_BORDER) {
            ++borders;
            // Walking the arc, A (the west square) lies on the west side.
            bool northward = a.pts.back().y > a.pts.front().y;
            int west = northward ? a.left : a.right;
            EXPECT_EQ(m.areas[static_cast<size_t>(west)].country, 0);
        } else {
            ++coasts;
            EXPECT_EQ(a.kind, EDGE_COAST);
            EXPECT_TRUE(a.left < 0 || a.right < 0);
        }
    }
    EXPECT_EQ(borders, 1);
    EXPECT_EQ(coasts, 2);
    EXPECT_FALSE(m.extents[0].cut);
}

// Each area's outline closes: with the area kept on the left, every vertex is left as often
// as it is reached. Every longitude meets at a pole.
bool arcs_close_up(const PlanarMap& m) {
    std::map<std::tuple<int, int, int>, int> flow; // (area, x, y) -> leaving minus reaching
    auto key = [](int area, IPoint p) {
        int x = std::abs(p.y) == 16384 ? 0 : static_cast<int16_t>(p.x);
        return std::make_tuple(area, x, p.y);
    };
    for (const MapArc& a : m.arcs) {
        if (a.left >= 0) {
            ++flow[key(a.left, a.pts.front())];
            --flow[key(a.left, a.pts.back())];
        }
        if (a.right >= 0) {
            ++flow[key(a.right, a.pts.back())];
            --flow[key(a.right, a.pts.front())];
        }
    }
    for (auto& [k, n] : flow)
        if (n != 0) return false;
    return true;
}

TEST(Planar, LargeCountryIsCutIntoPiecesAlongTheGrid) {
    // 40 x 20 degrees: too far from its centre to be drawn as one area.
    Topology t = topo_from(topo_json(R"([[[-20,10],[-20,30],[20,30],[20,10],[-20,10]]])",
                                     R"([{"type":"Polygon","id":"9","arcs":[[0]]}])"));
    PlanarMap m = planar_build(t, {});
    ASSERT_TRUE(m.extents[0].cut);
    int record = -1, pieces = 0;
    for (size_t i = 0; i < m.areas.size(); ++i) {
        if (m.areas[i].cell < 0) {
            record = static_cast<int>(i);
            EXPECT_FALSE(m.areas[i].drawn);
        } else {
            ++pieces;
        }
    }
    ASSERT_GE(record, 0);
    EXPECT_GE(pieces, 4 * 2); // at least four columns and two rows of 11.25-degree cells
    for (const MapArea& a : m.areas)
        if (a.cell >= 0) {
            EXPECT_EQ(a.parent, record);
            EXPECT_LE(a.half_w, GRID_STEP / 2 + 1);
            EXPECT_LE(a.half_h, GRID_STEP / 2 + 1);
        }
    for (const MapArc& a : m.arcs) {
        bool both = a.left >= 0 && a.right >= 0;
        EXPECT_EQ(a.kind, both ? EDGE_CUT : EDGE_COAST);
        EXPECT_NE(a.left, record);
        EXPECT_NE(a.right, record);
    }
    EXPECT_TRUE(arcs_close_up(m));
    EXPECT_TRUE(m.warnings.empty());
}

TEST(Planar, IslandAcrossTheAntimeridianIsOneAreaWithoutASeam) {
    // Edges run the short way round: from 178E to 178W crosses 180.
    Topology t = topo_from(topo_json(R"([[[178,-2],[-178,-2],[-178,2],[178,2],[178,-2]]])",
                                     R"([{"type":"Polygon","arcs":[[0]]}])"));
    PlanarMap m = planar_build(t, {});
    ASSERT_EQ(m.areas.size(), 1u);
    EXPECT_FALSE(m.extents[0].cut);
    EXPECT_NEAR(m.extents[0].east - m.extents[0].west, 4.0, 0.01);
    for (const MapArc& a : m.arcs)
        for (size_t k = 1; k < a.pts.size(); ++k)
            EXPECT_LT(std::abs(a.pts[k].x - a.pts[k - 1].x), 2000); // unwrapped, no jump
    EXPECT_TRUE(arcs_close_up(m));
    const MapArea& a = m.areas[0];
    EXPECT_NEAR(std::abs(a.centre_x), 32768, 2); // centred on the antimeridian
}

TEST(Planar, PoleCountryStepsOverTheAntimeridianAndItsPiecesStillClose) {
    // A polar cap like the source's Antarctica: the coast runs west all round the globe and
    // the ring steps from 180W back to 180E at 80S, never running down to the pole.
    Topology t = topo_from(
        topo_json(R"([[[180,-80],[90,-65],[0,-70],[-90,-65],[-180,-80],[180,-80]]])",
                  R"([{"type":"Polygon","id":"10","properties":{"name":"Cap"},"arcs":[[0]]}])"));
    PlanarMap m = planar_build(t, {});
    ASSERT_TRUE(m.extents[0].cut);
    EXPECT_TRUE(m.warnings.empty());
    EXPECT_TRUE(arcs_close_up(m));
    // The pieces either side of the antimeridian are parted by a cut from the pole to 80S.
    int32_t seam_cut = 0;
    for (const MapArc& a : m.arcs)
        for (size_t k = 1; k < a.pts.size(); ++k)
            if (a.kind == EDGE_CUT && static_cast<int16_t>(a.pts[k].x) == -32768 &&
                static_cast<int16_t>(a.pts[k - 1].x) == -32768)
                seam_cut += std::abs(a.pts[k].y - a.pts[k - 1].y);
    EXPECT_EQ(seam_cut, 16384 - static_cast<int32_t>(std::lround(80 * BAM_PER_DEG)));
}

TEST(Simplify, LevelsNestAndKeepTheShape) {
    MapArc arc;
    // A straight run of 1.3 degrees (short enough that the globe's curve under it stays below
    // the finest level) with a 100 km spike in the middle and a 1 km wiggle near the end.
    for (int i = 0; i <= 40; ++i) arc.pts.push_back({i * 6, 0});
    arc.pts[20].y = 160;
    arc.pts[35].y = 2;
    simplify_arc(arc);
    ASSERT_EQ(arc.level.size(), arc.pts.size());
    EXPECT_EQ(arc.level.front(), 1);
    EXPECT_EQ(arc.level.back(), 1);
    EXPECT_EQ(arc.min_level, 1);
    EXPECT_LE(arc.level[20], 3); // the spike shows from far away
    EXPECT_GE(arc.level[35], 8); // the wiggle only close up
    EXPECT_EQ(arc.level[5], 9);  // points on the straight line add nothing
    for (uint8_t l : arc.level) EXPECT_TRUE(l >= 1 && l <= 9);

    MapArc ring; // a small closed square: shown only once it is a triangle
    ring.pts = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    simplify_arc(ring);
    EXPECT_GE(ring.min_level, 2);
}

TEST(Simplify, LongStraightRunsOnTheMapKeepPointsForTheirCurveOnTheGlobe) {
    // 16 degrees along a meridian and along the parallel 60N, a point every 50 units: straight
    // in longitude and latitude, but the chord between the ends cuts under the globe by tens
    // of kilometres, which shows on the screen from a few thousand kilometres.
    struct Case {
        const char* what;
        IPoint step, start;
        int coarsest;
    };
    const Case cases[] = {{"meridian", {0, 50}, {0, 0}, 3},
                          {"parallel 60N", {50, 0}, {0, 10923}, 4}};
    for (const Case& c : cases) {
        MapArc arc;
        for (int i = 0; i * 50 <= 2912; ++i)
            arc.pts.push_back({c.start.x + i * c.step.x, c.start.y + i * c.step.y});
        simplify_arc(arc);
        int coarsest = 9;
        for (size_t i = 1; i + 1 < arc.pts.size(); ++i)
            coarsest = std::min(coarsest, int{arc.level[i]});
        EXPECT_EQ(coarsest, c.coarsest) << c.what;
    }
}

TEST(Region, RoundTripThroughTheWriterAndThePointQuery) {
    Topology t = topo_from(kTwoSquares);
    PlanarMap m = planar_build(t, {});
    for (MapArc& a : m.arcs) simplify_arc(a);
    std::vector<AreaAttributes> attrs(m.areas.size());
    for (size_t i = 0; i < attrs.size(); ++i) {
        attrs[i].name = i == 0 ? "A" : "B";
        attrs[i].kind = 107;
        attrs[i].size = 255;
        attrs[i].political = static_cast<uint8_t>(i + 1);
        attrs[i].colour = attrs[i].season_colour = 0xFF06;
    }
    RegionPlan plan;
    plan.name = "t";
    plan.globe = true;
    plan.bounds.alt_low = 250;
    plan.bounds.alt_high = 32767;
    RegionContents rc;
    RegionStats st;
    ASSERT_EQ(region_build(m, attrs, plan, &rc, &st), "");
    EXPECT_EQ(st.areas, 2);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(mapwrite_region(rc, &bytes), "");
    Region r;
    MapMemorySource src(bytes.data(), bytes.size());
    ASSERT_TRUE(region_read(src, r));
    for (int i = 0; i < r.features.count1; ++i)
        feature_set_level(table_element(r.features, static_cast<uint16_t>(i)), 9);
    auto q = [&](double lat, double lon) {
        int16_t f = point_query(r, static_cast<Angle>(std::lround(lat * BAM_PER_DEG)),
                                static_cast<Angle>(std::lround(lon * BAM_PER_DEG)), 2, 4);
        return f < 0 ? std::string("-")
                     : std::string(feature_name(r.features, static_cast<uint16_t>(f)));
    };
    struct Case {
        double lat, lon;
        const char* want;
    } cases[] = {{2, 2, "A"},     {2, 6, "B"},  {3.5, 3.5, "A"},
                 {0.5, 4.5, "B"}, {2, 12, "-"}, {-3, 2, "-"}};
    for (const Case& c : cases) EXPECT_EQ(q(c.lat, c.lon), c.want) << c.lat << " " << c.lon;
    region_free(r);
}

TEST(Region, LongStepsAreCutToFitASignedByte) {
    MapArc arc;
    arc.pts = {{0, 0}, {1000, -300}, {1000, 0}};
    arc.level = {1, 5, 1};
    arc.min_level = 1;
    arc.left = 0;
    PlanarMap m;
    m.areas.resize(1);
    m.areas[0].centre_x = 500;
    m.arcs.push_back(arc);
    std::vector<AreaAttributes> attrs(1);
    attrs[0].name = "L";
    attrs[0].size = 255;
    attrs[0].kind = 107;
    RegionPlan plan;
    plan.globe = true;
    plan.bounds.alt_low = 250;
    plan.bounds.alt_high = 300;
    RegionContents rc;
    RegionStats st;
    ASSERT_EQ(region_build(m, attrs, plan, &rc, &st), "");
    const auto& d = rc.groups[0].at(0).deltas;
    int32_t x = 0, y = 0;
    for (const ArcDelta& s : d) {
        x += s.dlon;
        y += s.dlat;
        EXPECT_GE(s.level, 1);
    }
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(d.size(), 8u + 3u); // 1000 units take 8 steps of at most 127, 300 take 3
    EXPECT_EQ(d.back().level, 1);
}

} // namespace
