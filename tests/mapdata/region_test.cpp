// Region files: round trip with arcs and point groups, the binding of arcs to their deltas
// (query-only arcs sharing the place of the next arc), damage and truncation, memory.
#include "fixtures.h"
#include "host/host.h"

namespace {

std::vector<ArcDelta> deltas(std::initializer_list<ArcDelta> d) {
    return d;
}

// The side arguments come B first, then A, as in the draft. The position is the first point and
// each delta leads to one more, so three deltas make an arc of four points. The points field keeps
// its default; a query-only arc must have it set by the caller.
ArcDraft arc(int16_t b, int16_t a, Angle lon, Angle lat, uint8_t kind, std::vector<ArcDelta> d,
             uint8_t min_level = 0) {
    ArcDraft s;
    s.side_b = b;
    s.side_a = a;
    s.lon = lon;
    s.lat = lat;
    s.kind = kind;
    s.deltas = std::move(d);
    s.min_level = min_level;
    return s;
}

// Six arcs spread over groups 0, 2 and 3, with the other groups left empty. In table order arcs 0
// to 3 belong to group 0, arc 4 to group 2 and arc 5 to group 3; the tests below use these indexes
// and the byte offsets that follow from them, so a change here must be carried over to them.
struct RegionFixture {
    RegionContents r;
    RegionFixture() {
        NamePoolBuilder names;
        r.bounds.alt_low = 300;
        r.bounds.alt_high = 4000;
        r.bounds.south = -2000;
        // West is greater than east: the box runs over the wrap of the 16-bit angle, from 30000
        // past 32767 to -30000.
        r.bounds.west = 30000;
        r.bounds.north = 9000;
        r.bounds.east = -30000;
        r.spare = 0x1234;
        const auto n = [&](const char* s) { return static_cast<uint16_t>(names.add(s)); };
        // Features are numbered with the areas first and the points after them: Landia 0, Lakeland
        // 1, Origin 2, Town 3, Big Lake 4. A parent or an arc side is such a number and must name
        // an area, or be -1 for none.
        r.areas.push_back(make_area(n("Landia"), 2, 100, 200, 500, 500, 0xFF05));
        r.areas.push_back(make_area(n("Lakeland"), 82, 120, 220, 50, 50, 0xFF06, 0));
        r.points.push_back(make_point(n("Origin"), 31, 0, 0));
        r.points.push_back(make_point(n("Town"), 10, 130, 230, 5001, 1));
        r.points.push_back(make_point(n("Big Lake"), 40, 300, 300, 120));
        r.names = names.bytes();
        r.groups[0].push_back(
            arc(0, -1, 100, 200, 0x03, deltas({{10, 0, 1}, {0, 10, 2}, {-10, 0, 3}})));
        // This arc has no deltas of its own and borrows those of the arc pushed right after it, so
        // the order of the two matters. Its 5 points need 4 deltas, just what the next arc has.
        ArcDraft shared = arc(1, 1, 100, 200, ARC_KIND_QUERY_ONLY, {});
        shared.points = 5;
        r.groups[0].push_back(shared);
        // The last delta uses both ends of the signed byte range, 127 and -128, so a reader that
        // took deltas as unsigned would go astray.
        r.groups[0].push_back(arc(1, 0, 100, 200, 0x02,
                                  deltas({{1, 2, 1}, {3, 4, 5}, {-5, -6, 1}, {127, -128, 9}}), 2));
        r.groups[0].push_back(arc(-1, 1, -500, 600, 0x12, deltas({{-1, -1, 4}})));
        // One point and no deltas, which leaves group 2 with an arc but nothing to store in a
        // point block.
        r.groups[2].push_back(arc(0, 1, 7, 8, 0x10, {}));
        // Starts just below the largest 16-bit angle, so the first step already wraps: 32760 + 10
        // = 32770 becomes -32766.
        r.groups[3].push_back(
            arc(1, -1, 32760, 0, 0x05, deltas({{10, 1, 1}, {10, 1, 1}, {10, 1, 2}})));
    }
    // The writer reports success as an empty string and a failure as a message, which the
    // expectation then prints.
    Bytes bytes() const {
        Bytes b;
        EXPECT_EQ(mapwrite_region(r, &b), "");
        return b;
    }
};

class RegionFile : public ::testing::Test {
  protected:
    void SetUp() override { error_log_init(g_error_log); }
    // Runs after the test body, also when an assertion has ended it early. Tests that free the
    // region themselves have it freed a second time here, so region_free has to accept a region
    // that is already freed.
    void TearDown() override { region_free(region); }
    // Callers pass temporaries, so the bytes are gone once the call's statement ends; nothing in
    // the region may still point into them afterwards.
    bool load(const Bytes& b) {
        MapMemorySource src(b.data(), b.size());
        return region_read(src, region);
    }
    Region region;
};

// The arcs of the fixture in table order, as the writer took them.
std::vector<ArcDraft> flat_arcs(const RegionContents& r) {
    std::vector<ArcDraft> v;
    for (const auto& g : r.groups) v.insert(v.end(), g.begin(), g.end());
    return v;
}

TEST_F(RegionFile, RoundTripWalksEveryArcAsWritten) {
    RegionFixture fx;
    ASSERT_TRUE(load(fx.bytes()));
    EXPECT_EQ(g_error_log.count, 0);
    EXPECT_EQ(region.bounds.alt_low, 300);
    EXPECT_EQ(region.bounds.east, -30000);
    EXPECT_EQ(region.spare, 0x1234);
    // The link to the name pool is what lets feature_name work from the feature table alone.
    EXPECT_EQ(region.features.link, &region.names);
    EXPECT_STREQ(feature_name(region.features, 4), "Big Lake");
    EXPECT_EQ(feature_parent(table_element(region.features, 3)), 1);
    // The query-only arc counts as an arc but adds no deltas: group 0 has 4 arcs and 3 + 0 + 4 + 1
    // = 8 deltas. Group 2 has an arc and still no block, since a block exists only where there are
    // deltas.
    const int16_t group_arcs[6] = {4, 0, 1, 1, 0, 0}, group_deltas[6] = {8, 0, 0, 3, 0, 0};
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(region.groups[j].arcs, group_arcs[j]) << j;
        EXPECT_EQ(region.groups[j].deltas, group_deltas[j]) << j;
        EXPECT_EQ(region.groups[j].block != nullptr, group_deltas[j] > 0) << j;
    }
    const std::vector<ArcDraft> arcs = flat_arcs(fx.r);
    ASSERT_EQ(region.arcs.total, static_cast<int16_t>(arcs.size()));
    for (size_t i = 0; i < arcs.size(); ++i) {
        const ArcDraft& want = arcs[i];
        const uint8_t* a = table_element(region.arcs, static_cast<uint16_t>(i));
        EXPECT_EQ(arc_side_b(a), want.side_b) << i;
        EXPECT_EQ(arc_side_a(a), want.side_a) << i;
        EXPECT_EQ(arc_kind(a), want.kind) << i;
        EXPECT_EQ(arc_min_level(a), want.min_level) << i;
        // Its draft holds no deltas to compare with; the next test walks it.
        if (want.kind == ARC_KIND_QUERY_ONLY) continue;
        EXPECT_EQ(arc_points(a), static_cast<int16_t>(want.deltas.size() + 1)) << i;
        ArcWalk w = arc_walk_begin(region, a);
        // The sums run in 32 bits and are wrapped only for the comparison, as arc 5 passes the
        // 16-bit limit.
        int32_t lon = want.lon, lat = want.lat;
        EXPECT_EQ(w.lon, want.lon);
        EXPECT_EQ(w.lat, want.lat);
        // The file gives levels with the deltas only, so the starting point counts as level 1.
        EXPECT_EQ(w.level, 1);
        for (const ArcDelta& d : want.deltas) {
            ASSERT_TRUE(arc_walk_next(w)) << i;
            lon += d.dlon;
            lat += d.dlat;
            EXPECT_EQ(w.lon, wrap_i16(lon)) << i;
            EXPECT_EQ(w.lat, wrap_i16(lat)) << i;
            EXPECT_EQ(w.level, d.level) << i;
        }
        EXPECT_FALSE(arc_walk_next(w)) << i;
    }
}

TEST_F(RegionFile, QueryOnlyArcSharesThePlaceOfTheNextArc) {
    RegionFixture fx;
    ASSERT_TRUE(load(fx.bytes()));
    const uint8_t* first = table_element(region.arcs, 0);
    const uint8_t* shared = table_element(region.arcs, 1);
    const uint8_t* five = table_element(region.arcs, 2);
    const uint8_t* after = table_element(region.arcs, 3);
    EXPECT_EQ(arc_deltas(region, first), region.groups[0].block);
    EXPECT_EQ(arc_deltas(region, shared), arc_deltas(region, five));
    // A delta takes 3 bytes: arc 0 fills bytes 0 to 8 of the block, this arc's 4 deltas fill bytes
    // 9 to 20, and arc 3 starts at 21.
    EXPECT_EQ(arc_deltas(region, five), region.groups[0].block + 9);
    EXPECT_EQ(arc_deltas(region, after), arc_deltas(region, five) + 12);
    // It walks the next arc's points, as many as its own count says.
    ArcWalk w = arc_walk_begin(region, shared);
    // Starts at 1 because the first point is there before any step is taken.
    int n = 1;
    while (arc_walk_next(w)) ++n;
    EXPECT_EQ(n, 5);
    EXPECT_EQ(w.lon, 100 + 1 + 3 - 5 + 127);
    // An arc of one point has no deltas, in a group with no block at all.
    EXPECT_EQ(arc_deltas(region, table_element(region.arcs, 4)), nullptr);
    EXPECT_EQ(arc_deltas(region, table_element(region.arcs, 5)), region.groups[3].block);
}

// Cuts the file at each possible length, from empty to one byte short. A cut inside table records
// logs the table's own failure first and then the failed read; a cut in a header, a marker or a
// point block logs the failed read alone.
TEST_F(RegionFile, TruncationFailsAndLeavesNothingToWalk) {
    RegionFixture fx;
    const Bytes b = fx.bytes();
    const size_t names = marker_at(b, 1) + 4, features = marker_at(b, 2) + 4;
    const size_t arcs = marker_at(b, 3) + 4, blocks = marker_at(b, 4);
    // The feature table is stored in two parts, areas before points. This is where the point
    // records begin, and from here on a cut is logged at site 279 instead of 269.
    const size_t points = features + 2 * FEATURE_AREA_MIN_SIZE;
    for (size_t cut = 0; cut < b.size(); ++cut) {
        error_log_init(g_error_log);
        EXPECT_FALSE(load(Bytes(b.begin(), b.begin() + static_cast<long>(cut)))) << cut;
        Log want;
        if ((cut >= names && cut < features - 4) || (cut >= features && cut < points) ||
            (cut >= arcs && cut < blocks))
            want.push_back({MSG_GARBAGE_IN_FILE, 269});
        else if (cut >= points && cut < arcs - 4)
            want.push_back({MSG_GARBAGE_IN_FILE, 279});
        want.push_back({MSG_COULD_NOT_READ, 235});
        EXPECT_EQ(log_entries(), want) << "cut at " << cut;
        // Whatever was read stays allocated, but reads as empty: nothing walks it.
        EXPECT_EQ(region.names.total + region.features.total + region.arcs.total, 0) << cut;
        for (const PointGroup& g : region.groups) EXPECT_EQ(g.arcs + g.deltas, 0) << cut;
        region_free(region);
    }
}

TEST_F(RegionFile, DamagedHeadersAndArcsAreRejected) {
    RegionFixture fx;
    const Bytes good = fx.bytes();
    // The group headers follow three table headers of 22 bytes each. A group header takes 8 bytes,
    // with the arc count at 0 and the delta count at 2; an arc record takes 18, with side B at 0,
    // side A at 2 and the point count at 14.
    const size_t groups = 4 + 14 + 2 + 3 * 22;
    const size_t arcs = marker_at(good, 3) + 4;
    const Log bad_read = {{MSG_COULD_NOT_READ, 235}};
    // Counts that disagree with each other are logged at 235, while a bad side or record size is
    // logged at 269, as for a table cut short. Group 0 holds 8 deltas: arc 3 with 3 points would
    // need 3 + 4 + 2 = 9, and the query-only arc with 7 points would need 3 + 6 = 9.
    const Log garbage = {{MSG_GARBAGE_IN_FILE, 235}, {MSG_COULD_NOT_READ, 235}};
    const Log bad_arc = {{MSG_GARBAGE_IN_FILE, 269}, {MSG_COULD_NOT_READ, 235}};
    struct Case {
        const char* what;
        size_t at;
        int16_t value;
        Log want;
    } cases[] = {
        {"a group of 21,846 deltas", groups + 2, 21846, bad_read},
        {"a negative delta count", groups + 8 * 3 + 2, -1, bad_read},
        {"more points than the group holds", arcs + 18 * 3 + 14, 3, garbage},
        {"a query-only arc reading past its group", arcs + 18 * 1 + 14, 7, garbage},
        {"an arc of no points", arcs + 14, 0, garbage},
        {"groups count more arcs than the table", groups + 8 * 4, 1, garbage},
        {"groups count fewer arcs than the table", groups + 8 * 3, 0, garbage},
        {"a negative arc count", groups + 8 * 5, -1, garbage},
        {"a side beyond the areas", arcs + 0, 2, bad_arc},
        {"a side below -1", arcs + 18 + 2, -2, bad_arc},
        {"arc records too short", 4 + 14 + 2 + 2 * 22 + 14, 17, bad_arc},
        {"wrong marker 5", good.size() - 4, 0, bad_read},
    };
    for (const Case& c : cases) {
        error_log_init(g_error_log);
        Bytes b = good;
        // Overwrites two bytes in a fresh copy, so each case carries one fault only.
        map_put_i16(&b[c.at], c.value);
        EXPECT_FALSE(load(b)) << c.what;
        EXPECT_EQ(log_entries(), c.want) << c.what;
        region_free(region);
    }
}

TEST_F(RegionFile, NoMemoryForAPointBlockAndFreeGivesEverythingBack) {
    RegionFixture fx;
    const Bytes b = fx.bytes();
    HostHeap heap(4);
    const uint32_t free_before = host_farheap_free_bytes();
    ASSERT_TRUE(load(b));
    region_free(region);
    EXPECT_EQ(host_farheap_free_bytes(), free_before);

    // Tables cost names 64, areas 80, points 64, arcs 128; the first point block needs 48.
    void* filler = host_farheap_alloc(free_before - (48 + 80 + 64 + 128 + 32) - 16);
    ASSERT_NE(filler, nullptr);
    EXPECT_FALSE(load(b));
    EXPECT_EQ(log_entries(), (Log{{MSG_NO_MEMORY, 221}, {MSG_COULD_NOT_READ, 235}}));
    // The region must be freed here and not left to TearDown: the heap object is destroyed at the
    // end of this body, before TearDown runs.
    region_free(region);
    host_farheap_free(filler);
    EXPECT_EQ(host_farheap_free_bytes(), free_before);
}

TEST_F(RegionFile, LoadsByBaseNameAndRefusesPaths) {
    ScratchDir dir("region");
    RegionFixture fx;
    dir.put("alpha.geo", fx.bytes());
    // This file really exists one folder up, so "../outside" below can only fail because the path
    // is refused.
    dir.put("../outside.geo", fx.bytes());
    ASSERT_TRUE(region_load("alpha", region));
    EXPECT_EQ(region.arcs.total, 6);
    region_free(region);
    EXPECT_EQ(g_error_log.count, 0);
    for (const char* name : {"missing", "../outside", "/tmp/x", "", "alpha.geo", "twelve_chars"}) {
        error_log_init(g_error_log);
        EXPECT_FALSE(region_load(name, region)) << name;
        EXPECT_EQ(log_entries(), (Log{{MSG_FILE_NOT_FOUND, 237}})) << name;
    }
}

TEST(MapWriter, RegionRefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and work only on the contents
        // handed to them.
        void (*change)(RegionContents&);
    } cases[] = {
        {"a group over 21,845 deltas",
         [](RegionContents& r) {
             // At 3 bytes a delta, 21,846 deltas take 65,538 bytes, just over the 65,535 of a
             // 16-bit size; 21,845 fit exactly.
             r.groups[1].push_back(arc(0, 0, 0, 0, 3, std::vector<ArcDelta>(21846)));
         }},
        {"deltas of a query-only arc",
         [](RegionContents& r) { r.groups[0][1].deltas.push_back({}); }},
        {"a query-only arc past its group", [](RegionContents& r) { r.groups[0][1].points = 7; }},
        {"a query-only arc without a count", [](RegionContents& r) { r.groups[0][1].points = 0; }},
        {"a side that is a point feature", [](RegionContents& r) { r.groups[0][0].side_a = 2; }},
        {"a parent that is a point", [](RegionContents& r) { r.points[1].parent = 3; }},
        {"a name offset outside the pool", [](RegionContents& r) { r.areas[0].name = 999; }},
        {"points without areas",
         [](RegionContents& r) {
             // Arcs and parents refer to areas, so they are cleared as well; otherwise they would
             // be faults of their own and the case could pass for the wrong reason.
             r.areas.clear();
             for (auto& g : r.groups) g.clear();
             for (auto& p : r.points) p.parent = -1;
         }},
        {"an area part over 65,535 bytes",
         [](RegionContents& r) { r.areas.resize(2521, r.areas[0]); }},
        {"arc records below 18 bytes", [](RegionContents& r) { r.arc_size = 17; }},
        {"a name pool without its last NUL", [](RegionContents& r) { r.names.push_back('x'); }},
    };
    for (const Case& c : cases) {
        RegionFixture fx;
        c.change(fx.r);
        Bytes b;
        EXPECT_NE(mapwrite_region(fx.r, &b), "") << c.what;
    }
    // At the limits themselves the writer succeeds and the reader agrees.
    RegionFixture fx;
    fx.r.groups[4].push_back(arc(0, 1, 0, 0, 3, std::vector<ArcDelta>(21845, {1, 0, 1})));
    fx.r.areas.resize(2520, fx.r.areas[0]);
    Bytes b;
    ASSERT_EQ(mapwrite_region(fx.r, &b), "");
    Region r;
    MapMemorySource src(b.data(), b.size());
    error_log_init(g_error_log);
    ASSERT_TRUE(region_read(src, r));
    EXPECT_EQ(r.groups[4].deltas, 21845);
    EXPECT_EQ(r.features.count1, 2520);
    // Index 6, as the new arc in group 4 comes after the six arcs of the fixture.
    ArcWalk w = arc_walk_begin(r, table_element(r.arcs, 6));
    while (arc_walk_next(w)) {
    }
    EXPECT_EQ(w.lon, wrap_i16(21845));
    region_free(r);
}

TEST(MapWriter, LongNamePoolUsesTwoByteRecordsAndUnsignedOffsets) {
    RegionFixture fx;
    NamePoolBuilder names;
    for (int i = 0; i < 3000; ++i) names.add("Place number " + std::to_string(i));
    const uint32_t far_name = names.add("The last one");
    // Guards the premise of the test: the offset must lie beyond 32,767, where a signed 16-bit
    // reading would turn negative. The 3,000 names with their NULs come to about 52,890 bytes, so
    // it still fits the uint16_t below.
    ASSERT_GT(far_name, 40000u);
    fx.r.names = names.bytes();
    fx.r.areas[0].name = static_cast<uint16_t>(far_name);
    // The other features still hold offsets into the replaced pool; 0 is the start of its first
    // name, "Place number 0".
    for (size_t i = 1; i < fx.r.areas.size(); ++i) fx.r.areas[i].name = 0;
    for (auto& p : fx.r.points) p.name = 0;
    Bytes b;
    ASSERT_EQ(mapwrite_region(fx.r, &b), "");
    Region r;
    MapMemorySource src(b.data(), b.size());
    error_log_init(g_error_log);
    ASSERT_TRUE(region_read(src, r));
    EXPECT_EQ(r.names.size1, 2);
    EXPECT_STREQ(feature_name(r.features, 0), "The last one");
    EXPECT_STREQ(feature_name(r.features, 1), "Place number 0");
    region_free(r);
}

} // namespace
