#include "asciiname/asciiname.h"
#include "states/states.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Corners run south-west, south-east, north-east, north-west and back, so with w < e and s < n the
// ring is closed and counter-clockwise. Longitudes may pass 180, as the cutting cases need.
StateRing box_ring(double w, double s, double e, double n) {
    return {{w, s}, {e, s}, {e, n}, {w, n}, {w, s}};
}

// "XX" is the country that the sharing test passes to the measuring and snapping calls.
StateShape shape_of(std::vector<StatePolygon> polys) {
    StateShape s;
    s.country_iso2 = "XX";
    s.polygons = std::move(polys);
    return s;
}

// Every piece as the map compiler wants it: closed, in -180..180, outer counter-clockwise.
void expect_well_formed(const std::vector<StatePolygon>& polys) {
    // A failed ASSERT leaves this helper alone; the calling test carries on with its own checks.
    for (const StatePolygon& p : polys) {
        ASSERT_FALSE(p.empty());
        EXPECT_GT(ring_area2(p[0]), 0);
        for (size_t i = 0; i < p.size(); ++i) {
            const StateRing& r = p[i];
            // Four points make the smallest closed ring, a triangle with its first point repeated.
            ASSERT_GE(r.size(), 4u);
            EXPECT_EQ(r.front(), r.back());
            if (i > 0) {
                EXPECT_LT(ring_area2(r), 0);
            }
            for (const StatePoint& q : r) {
                EXPECT_GE(q.first, -180.0);
                EXPECT_LE(q.first, 180.0);
            }
        }
    }
}

// Holes are clockwise and count as negative, so a plain sum subtracts them: a 10 by 10 square with
// a 2 by 2 hole gives 100 - 4 = 96.
double total_area(const std::vector<StatePolygon>& polys) {
    double a = 0;
    for (const StatePolygon& p : polys)
        for (const StateRing& r : p) a += ring_area2(r) / 2;
    return a;
}

TEST(StatesAssemble, NestedRingsBecomeHolesAndIslandsWhateverTheirOrientation) {
    // All rings clockwise, as the DCW stores a state's enclave: only nesting tells a hole.
    std::vector<StateRing> rings = {box_ring(20, 0, 22, 2), box_ring(2.5, 2.5, 3.5, 3.5),
                                    box_ring(2, 2, 4, 4), box_ring(0, 0, 10, 10)};
    // box_ring makes counter-clockwise rings; reversing them all leaves no hint in the
    // orientation.
    for (StateRing& r : rings) std::reverse(r.begin(), r.end());
    rings.push_back({{30, 0}, {31, 0}, {30, 0}}); // degenerate: dropped
    std::vector<StatePolygon> polys = states_assemble(rings);
    // The big square, the island inside its hole, and the separate square at 20..22.
    ASSERT_EQ(polys.size(), 3u);
    expect_well_formed(polys);
    // The big square was fed after the other boxes, so the result does not keep the input order.
    EXPECT_EQ(polys[0].size(), 2u); // the big square with its hole
    // In order: big square, its hole, the island in the hole, the separate square; 101 in all.
    EXPECT_DOUBLE_EQ(total_area(polys), 100 - 4 + 1 + 4);
    StateShape s = shape_of(polys);
    struct Case {
        double lon, lat;
        bool inside;
    } cases[] = {{1, 1, true}, {2.2, 2.2, false}, {3, 3, true}, {21, 1, true}, {15, 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(state_contains(s, c.lon, c.lat), c.inside) << c.lon << "," << c.lat;
}

TEST(StatesAssemble, RingTouchingItsParentIsStillAHole) {
    // The inner ring shares two corners with the outer one's edge.
    StateRing inner = {{0, 2}, {3, 2}, {3, 4}, {0, 4}, {0, 2}};
    // The inner ring's first vertex (0, 2) lies on the outer edge, where an inside test on that
    // point alone could go either way.
    std::vector<StatePolygon> polys = states_assemble({box_ring(0, 0, 10, 10), inner});
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].size(), 2u);
}

// Ring 0 of poly is the outline and later rings are holes. The probes use longitudes after the
// cut, so 185 is written -175.
struct CutCase {
    const char* what;
    StatePolygon poly;
    size_t pieces;
    std::vector<std::pair<StatePoint, bool>> probes;
};

TEST(StatesCut, PolygonsAcrossTheAntimeridianAreCutIntoPiecesOnEitherSide) {
    // A spine at 175..178 with two arms reaching 185. Cutting at 180 leaves the spine and arm
    // stubs in one piece and two loose arm tips, hence three pieces.
    StateRing c_shape = {{175, 0}, {185, 0},  {185, 2},  {178, 2}, {178, 8},
                         {185, 8}, {185, 10}, {175, 10}, {175, 0}};
    const CutCase cases[] = {
        {"square", {box_ring(170, 0, 190, 10)}, 2, {{{175, 5}, true}, {{-175, 5}, true}}},
        {"C open to the east",
         {c_shape},
         3,
         {{{176, 5}, true}, {{-177, 1}, true}, {{-177, 9}, true}, {{-177, 5}, false}}},
        {"hole across the cut",
         {box_ring(170, 0, 190, 10), box_ring(178, 4, 182, 6)},
         2,
         {{{175, 5}, true}, {{179, 5}, false}, {{-179, 5}, false}, {{-179, 1}, true}}},
        {"hole on one side",
         {box_ring(170, 0, 190, 10), box_ring(183, 4, 185, 6)},
         2,
         {{{-176, 5}, false}, {{-178, 5}, true}}},
        {"wholly east, 0..360", {box_ring(200, 0, 210, 5)}, 1, {{{-155, 2}, true}}},
        {"unwrapped west of -180",
         {box_ring(-190, 0, -170, 5)},
         2,
         {{{-175, 2}, true}, {{175, 2}, true}}},
        {"no crossing", {box_ring(10, 0, 20, 5)}, 1, {{{15, 2}, true}}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Input rings may turn either way, so sizes are taken absolute and holes subtracted by
        // hand: the hole across the cut gives 200 - 8 = 192.
        double area = std::fabs(ring_area2(c.poly[0])) / 2;
        for (size_t i = 1; i < c.poly.size(); ++i) area -= std::fabs(ring_area2(c.poly[i])) / 2;
        std::vector<StatePolygon> out = states_cut_antimeridian(c.poly);
        EXPECT_EQ(out.size(), c.pieces);
        expect_well_formed(out);
        EXPECT_NEAR(total_area(out), area, 1e-9);
        StateShape s = shape_of(out);
        for (const auto& [p, inside] : c.probes)
            EXPECT_EQ(state_contains(s, p.first, p.second), inside) << p.first << "," << p.second;
    }
}

TEST(StatesShared, SnapMakesNearBordersExactAndLeavesFarVerticesAlone) {
    // Two squares along x = 1; the second's border is quantised 0.0004 off.
    StateShape a = shape_of({{box_ring(0, 0, 1, 1)}});
    StateShape b =
        shape_of({{{{1.0004, 0}, {2, 0}, {2, 1}, {1.0004, 1}, {1.0004, 0.5}, {1.0004, 0}}}});
    // Adds a vertex at (1, 0.5) opposite b's (1.0004, 0.5), so the border vertices on both sides
    // have a partner 0.0004 away.
    a.polygons[0][0] = {{0, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0, 1}, {0, 0}};
    std::vector<StateShape> states = {a, b};
    StateSharing before = states_measure_sharing(states, "XX", 0.01);
    EXPECT_EQ(before.border_vertices, 6u); // 3 of each square's distinct vertices on x = 1
    EXPECT_EQ(before.exact, 0u);
    // The gap of 0.0004 is under 1e-3 but over 1e-4, hence six here and none below.
    EXPECT_EQ(before.within_1e3, 6u);
    EXPECT_EQ(before.within_1e4, 0u);

    // Both copies of b's first vertex must move, or its ring would no longer be closed.
    EXPECT_EQ(states_snap_shared(&states, "XX", 0.001), 4u); // b's three, one of them twice
    StateSharing after = states_measure_sharing(states, "XX", 0.01);
    EXPECT_EQ(after.border_vertices, 6u);
    EXPECT_EQ(after.exact, 6u);
    EXPECT_EQ(states[0].polygons, a.polygons); // the first state keeps its coordinates
    EXPECT_EQ(states[1].polygons[0][0][1], (StatePoint{2, 0}));
    EXPECT_TRUE(state_contains(states[1], 1.0002, 0.5)); // b now reaches the shared border

    // Another country's states are not touched.
    std::vector<StateShape> other = {a, b};
    // Both shapes are "XX", so "YY" selects nothing although the gap is within tolerance.
    EXPECT_EQ(states_snap_shared(&other, "YY", 0.001), 0u);
    EXPECT_EQ(other[1].polygons, b.polygons);
}

TEST(StatesText, AccentsAreDroppedAndOtherCharactersRemoved) {
    const std::pair<const char*, const char*> cases[] = {
        {"S\xC3\xA3o Paulo", "Sao Paulo"},
        {"\xC3\x8Ele-du-Prince-\xC3\x89"
         "douard",
         "Ile-du-Prince-Edouard"},
        {"Cear\xC3\xA1", "Ceara"},
        {"Arkhangel'skaya Oblast", "Arkhangel'skaya Oblast"},
        {"Han \xE6\xB1\x89 zi", "Han  zi"}, // no Latin form: dropped
        {"bad \xC3", "bad "},               // cut-off sequence at the end
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(ascii_name(in), want) << in;
}

} // namespace
