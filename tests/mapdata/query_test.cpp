// The point query over a hand-built region:
//   0 "Outer"  a country, a diamond of class-2 arcs, |lon| + |lat| <= 2000, the sea outside;
//              its north-east edge carries a bump out to (1200, 1200) in points of level 8;
//   1 "Inner"  a state, a diamond of class-3 arcs, |lon| + |lat| <= 500, inside Outer;
//   2 "Blue"   a river: a line arc (0x10) at lon -1000 from lat 600 to -600;
//   3 "Edge"   a river along Inner's west corner: a query-only arc (0x20) on Inner's points;
//   points: 4 the origin slot, 5 a city at (300, 300), 6 a city at (300, 15600),
//           7 and 8 seas (kind 40) at (3000, 3000) radius 300 and (3400, 3000) radius 500.
#include "fixtures.h"

namespace {

class PointQueryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        error_log_init(g_error_log);
        NamePoolBuilder names;
        RegionContents r;
        const auto n = [&](const char* s) { return static_cast<uint16_t>(names.add(s)); };
        r.areas.push_back(make_area(n("Outer"), 2, 0, 0, 2000, 2000, 0xFF05));
        r.areas.push_back(make_area(n("Inner"), 82, 0, 0, 500, 500, 0xFF06, 0));
        r.areas.push_back(make_area(n("Blue"), 53, -1000, 0, 10, 600, 0xFF01, 0));
        r.areas.push_back(make_area(n("Edge"), 53, -250, 0, 250, 250, 0xFF01, 1));
        r.points.push_back(make_point(n("Origin"), 31, 0, 0));
        r.points.push_back(make_point(n("Town"), 10, 300, 300, 501, 0));
        r.points.push_back(make_point(n("Polar Town"), 10, 300, 15600, 11));
        r.points.push_back(make_point(n("Sea One"), 40, 3000, 3000, 300));
        r.points.push_back(make_point(n("Sea Two"), 40, 3400, 3000, 500));
        r.names = names.bytes();
        // Clockwise, so the area inside lies on side B (the right-hand side).
        r.groups[0].push_back(path_arc(0, -1, 0x02,
                                       {{0, 2000, 1},
                                        {1200, 1200, 8},
                                        {2000, 0, 1},
                                        {0, -2000, 1},
                                        {-2000, 0, 1},
                                        {0, 2000, 1}}));
        ArcDraft edge;
        edge.side_b = 3;
        edge.kind = ARC_KIND_QUERY_ONLY;
        edge.lon = 0;
        edge.lat = -500;
        r.groups[0].push_back(edge);
        // Inner from its south corner, so the query-only arc takes the west corner's points.
        ArcDraft inner = path_arc(
            1, 0, 0x03, {{0, -500, 1}, {-500, 0, 1}, {0, 500, 1}, {500, 0, 1}, {0, -500, 1}});
        r.groups[0].back().points = 9; // from the south corner half way up to the north
        r.groups[0].push_back(inner);
        r.groups[1].push_back(path_arc(2, -1, ARC_KIND_LINE, {{-1000, 600, 1}, {-1000, -600, 1}}));
        ASSERT_EQ(mapwrite_region(r, &bytes), "");
        MapMemorySource src(bytes.data(), bytes.size());
        ASSERT_TRUE(region_read(src, region));
        for (uint16_t i = 0; i < 4; ++i) set_level(i, 5);
    }
    void TearDown() override { region_free(region); }

    void set_level(uint16_t area, uint8_t level) {
        feature_set_level(table_element(region.features, area), level);
    }
    void draw(uint16_t point, bool on = true) {
        feature_set_on_screen(table_element(region.features, point), on);
    }
    int16_t query(int lat, int lon, int16_t mode) {
        return point_query(region, static_cast<Angle>(lat), static_cast<Angle>(lon), mode, t);
    }

    Bytes bytes;
    Region region;
    const int16_t t = pick_tolerance(5000, 504); // 5000 / 32 + 1
};

TEST(PickTolerance, RangeOverFocalSteps) {
    EXPECT_EQ(pick_tolerance(5000, 504), 157);
    EXPECT_EQ(pick_tolerance(1000, 504), 32);
    EXPECT_EQ(pick_tolerance(7072, 1008), 7072 / 64 + 1);
    EXPECT_EQ(pick_tolerance(100, 0), 101);
    EXPECT_EQ(pick_tolerance(100, -40), 101); // no division by zero or a negative step
}

TEST_F(PointQueryTest, NestedClassesTheInnerAreaWins) {
    struct Case {
        const char* what;
        int lat, lon;
        int16_t mode, want;
    } cases[] = {
        {"inside Inner", 20, 10, QUERY_MODE_AREAS, 1},
        {"inside Inner, Anything", 20, 10, QUERY_MODE_ANYTHING, 1},
        {"inside Outer only", 900, -700, QUERY_MODE_AREAS, 0},
        {"Outer, south-east", -800, 900, QUERY_MODE_AREAS, 0},
        {"in the sea far away", 5000, 5000, QUERY_MODE_AREAS, -1},
        // Political: only class-2 arcs count, so the state cannot be the answer.
        {"inside Inner, Political", 20, 10, QUERY_MODE_POLITICAL, 0},
        {"inside Outer, Political", 900, -700, QUERY_MODE_POLITICAL, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(query(c.lat, c.lon, c.mode), c.want) << c.what;
        EXPECT_EQ(g_point_query.pole_region, 0) << c.what;
    }
    query(20, 10, QUERY_MODE_AREAS);
    EXPECT_EQ(g_point_query.classes[3].meridian_area, 1);
    EXPECT_EQ(g_point_query.classes[3].parallel_area, 1);
    EXPECT_EQ(g_point_query.classes[3].meridian_dist, 500 - 10 - 20);
    EXPECT_EQ(g_point_query.classes[2].meridian_area, 0);
}

TEST_F(PointQueryTest, JustOffTheCoastWithinTheToleranceIsStillLand) {
    // Off the south-west edge (|lon| + |lat| = 2000), where the sea side names no area.
    const int inside_t = t / 3, beyond_t = t; // the rays meet the edge 2x that far away
    EXPECT_EQ(query(-1000 - inside_t, -1000 - inside_t, QUERY_MODE_AREAS), 0);
    EXPECT_EQ(query(-1000 - beyond_t, -1000 - beyond_t, QUERY_MODE_AREAS), -1);
    // The same in Political mode, where the coast is a class-2 arc too.
    EXPECT_EQ(query(-1000 - inside_t, -1000 - inside_t, QUERY_MODE_POLITICAL), 0);
}

TEST_F(PointQueryTest, DetailLevelsDecideWhichArcsAndPointsCount) {
    // (1100, 1100) lies inside the bump, which only areas drawn at level 8 or more have.
    EXPECT_EQ(query(1100, 1100, QUERY_MODE_AREAS), -1);
    set_level(0, 8);
    EXPECT_EQ(query(1100, 1100, QUERY_MODE_AREAS), 0);
    // An arc above its sides' level is skipped: Inner's arc needs 7, its sides give
    // (5 + 5 + 1) / 2 = 5, so the point falls to Outer; Inner at 9 gives (9 + 5 + 1) / 2 = 7.
    set_level(0, 5);
    // Arc 2 is Inner's; its minimum level is byte 16 of the record.
    table_element(region.arcs, 2)[16] = 7;
    EXPECT_EQ(query(20, 10, QUERY_MODE_AREAS), 0);
    set_level(1, 9);
    EXPECT_EQ(query(20, 10, QUERY_MODE_AREAS), 1);
}

TEST_F(PointQueryTest, LineArcsCountInModesThreeAndFour) {
    const int near = t / 2;
    struct Case {
        const char* what;
        int lat, lon;
        int16_t mode, want;
    } cases[] = {
        {"near the river, Areas+Lines", 100, -1000 + near, QUERY_MODE_AREAS_LINES, 2},
        {"near the river, Anything", 100, -1000 - near, QUERY_MODE_ANYTHING, 2},
        {"near the river, Areas", 100, -1000 + near, QUERY_MODE_AREAS, 0},
        {"near the river, Political", 100, -1000 + near, QUERY_MODE_POLITICAL, 0},
        {"far from the river", 100, -1000 - 4 * t, QUERY_MODE_AREAS_LINES, 0},
        // The query-only arc on Inner's west corner names its own river.
        {"near the shared border, inside", 10, -490 + near, QUERY_MODE_AREAS_LINES, 3},
        {"near the shared border, outside", 10, -490 - near, QUERY_MODE_AREAS_LINES, 3},
        {"near the shared border, Areas", 10, -490 + near, QUERY_MODE_AREAS, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(query(c.lat, c.lon, c.mode), c.want) << c.what;
}

TEST_F(PointQueryTest, BeyondEightyFiveDegreesThereIsNoAreaSearch) {
    EXPECT_EQ(query(15655, 0, QUERY_MODE_ANYTHING), -1); // 86 degrees north
    EXPECT_EQ(g_point_query.pole_region, 1);
    EXPECT_EQ(query(-15655, 0, QUERY_MODE_AREAS), -1);
    EXPECT_EQ(g_point_query.pole_region, 2);
    EXPECT_EQ(query(15474, 0, QUERY_MODE_AREAS), -1);
    EXPECT_EQ(g_point_query.pole_region, 1);
    EXPECT_EQ(query(15473, 0, QUERY_MODE_AREAS), -1);
    EXPECT_EQ(g_point_query.pole_region, 0);
}

TEST_F(PointQueryTest, DrawnPointsAndTheirDistances) {
    draw(5);
    draw(6);
    struct Case {
        const char* what;
        int lat, lon;
        int16_t mode, want;
    } cases[] = {
        {"city within t", 300 + t / 2, 300, QUERY_MODE_ANYTHING, 5},
        {"city within t, Areas mode", 300 + t / 2, 300, QUERY_MODE_AREAS, 0},
        // At 2t the city is kept past step 3 but the area search replaces it.
        {"city at 2t", 300 + 2 * t, 300, QUERY_MODE_ANYTHING, 0},
        // Beyond 85 degrees there is no area search: the city at 2t stands, at 5t it is
        // dropped.
        {"polar city at 2t", 15600 + 2 * t, 300, QUERY_MODE_ANYTHING, 6},
        {"polar city at 5t", 15600 + 5 * t, 300, QUERY_MODE_ANYTHING, -1},
        {"polar city, Areas mode", 15600 + 2 * t, 300, QUERY_MODE_AREAS, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(query(c.lat, c.lon, c.mode), c.want) << c.what;
    query(15600 + 2 * t, 300, QUERY_MODE_ANYTHING);
    EXPECT_EQ(g_point_query.best, 2 * t);
    EXPECT_EQ(g_point_query.pole_region, 1);
    draw(5, false);
    EXPECT_EQ(query(300 + t / 2, 300, QUERY_MODE_ANYTHING), 0); // not drawn: not a candidate
}

TEST_F(PointQueryTest, WaterBodiesByRadius) {
    struct Case {
        const char* what;
        int lat, lon;
        int16_t want;
    } cases[] = {
        {"inside Sea One only", 3000, 2800, 7},
        {"nearer Sea Two's centre", 3000, 3300, 8},
        {"beyond Sea One's radius in latitude, outside Sea Two", 3301, 2900, -1},
        {"inside Sea Two's radius", 3000, 3850, 8},
        {"beyond both", 3000, 3950, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(query(c.lat, c.lon, QUERY_MODE_AREAS), c.want) << c.what;
    // A water point found by the areas is not overridden.
    EXPECT_EQ(query(20, 10, QUERY_MODE_AREAS), 1);
}

} // namespace
