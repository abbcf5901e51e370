// The point query where its two rays used to disagree over land and the sea's circle won:
// a point on a cut between two pieces of one country, a coast notch whose tip the ray grazes,
// and a state ring drawn coarser than the border it follows.
#include "fixtures.h"

namespace {

struct Corner {
    int lon, lat;
};

// A ring or line through the corners, every point at level 1.
ArcDraft ring_arc(int16_t b, int16_t a, uint8_t kind, const std::vector<Corner>& corners) {
    std::vector<Vertex> v;
    for (const Corner& c : corners) v.push_back({c.lon, c.lat, 1});
    return path_arc(b, a, kind, v);
}

class QuerySeamsTest : public ::testing::Test {
  protected:
    void SetUp() override { error_log_init(g_error_log); }
    void TearDown() override {
        if (loaded) region_free(region);
    }

    // Writes and reads back the region; every area drawn at level 5. The last point is a
    // sea whose circle covers the whole test area, so a failed area search names it.
    void load(RegionContents& r, NamePoolBuilder& names, bool wide_sea = true) {
        r.points.insert(r.points.begin(),
                        make_point(static_cast<uint16_t>(names.add("Origin")), 31, 0, 0));
        if (wide_sea)
            r.points.push_back(
                make_point(static_cast<uint16_t>(names.add("Wide Sea")), 40, 0, 0, 6000));
        r.names = names.bytes();
        ASSERT_EQ(mapwrite_region(r, &bytes), "");
        MapMemorySource src(bytes.data(), bytes.size());
        ASSERT_TRUE(region_read(src, region));
        loaded = true;
        for (uint16_t i = 0; i < region.features.count1; ++i)
            feature_set_level(table_element(region.features, i), 5);
    }
    int16_t query(int lat, int lon) {
        return point_query(region, static_cast<Angle>(lat), static_cast<Angle>(lon),
                           QUERY_MODE_ANYTHING, pick_tolerance(1000, 504));
    }
    const char* name(int16_t i) {
        return i >= 0 ? feature_name(region.features, static_cast<uint16_t>(i)) : "(none)";
    }

    Bytes bytes;
    Region region;
    bool loaded = false;
};

// "Land" (kind 4, not drawn) cut along the equator into a northern and a southern piece.
// The cut runs east, so its right-hand side B is the southern piece: a point on the cut sees
// it at distance 0 along the meridian and the northern piece along the parallel.
TEST_F(QuerySeamsTest, APointOnACutNamesItsCountryNotTheSea) {
    NamePoolBuilder names;
    RegionContents r;
    const auto n = [&](const char* s) { return static_cast<uint16_t>(names.add(s)); };
    r.areas.push_back(make_area(n("Land"), 4, 0, 0, 2000, 1000, 0xFF05));
    r.areas.push_back(make_area(n("#Land"), 82, 0, 500, 2000, 500, 0xFF05, 0));
    r.areas.push_back(make_area(n("#Land"), 82, 0, -500, 2000, 500, 0xFF05, 0));
    r.groups[0].push_back(
        ring_arc(1, -1, 0x22, {{-2000, 0}, {-2000, 1000}, {2000, 1000}, {2000, 0}}));
    r.groups[0].push_back(
        ring_arc(2, -1, 0x22, {{2000, 0}, {2000, -1000}, {-2000, -1000}, {-2000, 0}}));
    r.groups[0].push_back(ring_arc(2, 1, 0x02, {{-2000, 0}, {2000, 0}}));
    load(r, names);
    for (int lon : {-1500, -300, 0, 500, 1700}) {
        const int16_t got = query(0, lon);
        EXPECT_TRUE(got == 1 || got == 2) << lon << ": " << name(got);
    }
    EXPECT_EQ(query(400, 500), 1);
    EXPECT_EQ(query(-400, 500), 2);
}

// "Coast" with a notch of sea cut down from its north coast to a tip on the equator. A point
// east of the tip: the parallel ray grazes the tip, where both sides of the notch meet it.
TEST_F(QuerySeamsTest, ARayGrazingANotchTipStillSeesTheLand) {
    NamePoolBuilder names;
    RegionContents r;
    r.areas.push_back(
        make_area(static_cast<uint16_t>(names.add("Coast")), 107, 0, 0, 2000, 2000, 0xFF05));
    // Clockwise, the land on side B, down the notch's west side and up its east side.
    r.groups[0].push_back(ring_arc(0, -1, 0x22,
                                   {{-2000, -2000},
                                    {-2000, 2000},
                                    {-1000, 2000},
                                    {-990, 0},
                                    {-980, 2000},
                                    {2000, 2000},
                                    {2000, -2000},
                                    {-2000, -2000}}));
    load(r, names);
    for (int lon : {-900, -500, 0, 500, 1500}) EXPECT_EQ(query(0, lon), 0) << lon;
    EXPECT_EQ(query(1500, -990), 2) << "inside the notch: the sea";
}

// "Shore": land north of the equator, its coast running east along it, cut into a western
// and an eastern piece at longitude 0. A point just south of the coast: the meridian ray
// passes over the coast within the tolerance (32) and finds the cut's land beyond, while the
// parallel ray runs along the water and meets nothing.
TEST_F(QuerySeamsTest, APointJustOffACoastIsTheLandBehindIt) {
    for (const bool wide_sea : {true, false}) {
        NamePoolBuilder names;
        RegionContents r;
        const auto n = [&](const char* s) { return static_cast<uint16_t>(names.add(s)); };
        r.areas.push_back(make_area(n("Shore"), 4, 0, 1000, 2000, 1000, 0xFF05));
        r.areas.push_back(make_area(n("#Shore"), 82, -1000, 1000, 1000, 1000, 0xFF05, 0));
        r.areas.push_back(make_area(n("#Shore"), 82, 1000, 1000, 1000, 1000, 0xFF05, 0));
        // Clockwise, each piece on side B.
        r.groups[0].push_back(
            ring_arc(1, -1, 0x22, {{0, 0}, {-2000, 0}, {-2000, 2000}, {0, 2000}}));
        r.groups[0].push_back(ring_arc(2, -1, 0x22, {{0, 2000}, {2000, 2000}, {2000, 0}, {0, 0}}));
        r.groups[0].push_back(ring_arc(2, 1, 0x02, {{0, 0}, {0, 2000}}));
        load(r, names, wide_sea);
        const int16_t sea = wide_sea ? static_cast<int16_t>(region.features.total - 1) : -1;
        for (int lon : {-1500, -10, 10, 700}) {
            const int16_t got = query(-10, lon);
            EXPECT_TRUE(got == 1 || got == 2) << lon << ": " << name(got);
        }
        // Beyond the tolerance the water is the sea's, or nothing.
        EXPECT_EQ(query(-40, -1500), sea) << name(query(-40, -1500));
        EXPECT_EQ(query(-300, 700), sea);
        if (loaded) region_free(region);
        loaded = false;
    }
}

// "South" and "North" share a border along the equator; "Rim", a state of North, is a ring
// that reaches 100 units over the border, as a state drawn coarser than the border may.
TEST_F(QuerySeamsTest, AStateRingOverTheBorderDoesNotTakeTheNeighbour) {
    NamePoolBuilder names;
    RegionContents r;
    const auto n = [&](const char* s) { return static_cast<uint16_t>(names.add(s)); };
    r.areas.push_back(make_area(n("South"), 107, 0, -1000, 2000, 1000, 0xFF05));
    r.areas.push_back(make_area(n("North"), 2, 0, 1000, 2000, 1000, 0xFF05));
    r.areas.push_back(make_area(n("Rim"), 81, 0, 500, 1000, 600, 0xFF06, 1));
    r.groups[0].push_back(
        ring_arc(0, -1, 0x22, {{2000, 0}, {2000, -2000}, {-2000, -2000}, {-2000, 0}}));
    r.groups[0].push_back(
        ring_arc(1, -1, 0x22, {{-2000, 0}, {-2000, 2000}, {2000, 2000}, {2000, 0}}));
    r.groups[0].push_back(ring_arc(0, 1, 0x12, {{-2000, 0}, {2000, 0}}));
    r.groups[0].push_back(ring_arc(
        2, -1, 0x13, {{-1000, -100}, {-1000, 1100}, {1000, 1100}, {1000, -100}, {-1000, -100}}));
    load(r, names);
    EXPECT_STREQ(name(query(-50, 0)), "South");
    EXPECT_STREQ(name(query(-50, 1500)), "South");
    EXPECT_STREQ(name(query(500, 0)), "Rim");
    EXPECT_STREQ(name(query(500, 1500)), "North");
}

} // namespace
