// The table container and the world file: round trip, truncation and damage at every
// step, the empty name pool, the loaded flag, memory failures.
#include <cstring>

#include "fixtures.h"
#include "host/host.h"

namespace {

// A source that counts what was asked of it.
class CountingSource final : public MapSource {
  public:
    explicit CountingSource(const Bytes& b) : inner_(b.data(), b.size()) {}
    size_t read(void* dst, size_t n) override {
        // The call is counted before the read, so a read that yields nothing counts too, and zero
        // calls means that the source was never asked.
        ++calls;
        return inner_.read(dst, n);
    }
    int calls = 0;

  private:
    MapMemorySource inner_;
};

// Two areas and two points, the least that gives both parts of the feature table more than one
// record. Tests may change w before they call bytes(), which writes the file anew from it at each
// call.
struct WorldFixture {
    NamePoolBuilder names;
    WorldContents w;
    WorldFixture() {
        // The pool gives back the offset of the name, which the records store in 16 bits. Names
        // are therefore added before the records that use them.
        const uint16_t land = static_cast<uint16_t>(names.add("Land"));
        const uint16_t state = static_cast<uint16_t>(names.add("North State"));
        const uint16_t city = static_cast<uint16_t>(names.add("Big City#"));
        w.areas.push_back(make_area(land, 2, 1000, 2000, 3000, 2500, 0xFF05));
        w.areas.push_back(make_area(state, 82, 1100, 2600, 400, 300, 0x0307, 0));
        w.areas[1].zone = 0x0130;
        // The start lies after the end, so this season runs over the turn of the year.
        w.areas[1].season_start = 100;
        w.areas[1].season_end = 10;
        w.areas[1].political = 3;
        w.points.push_back(make_point(city, 14, 1150, 2650, 2001, 1));
        // The negative coordinates show whether signs survive the round trip. The value 12000 does
        // not fit in one byte.
        w.points.push_back(make_point(city, 27, -5, -7, 12000, 0));
        // The pool bytes are taken after the last add, so that they cover each offset handed out
        // above.
        w.names = names.bytes();
    }
    Bytes bytes() const {
        Bytes b;
        EXPECT_EQ(mapwrite_world(w, &b), "");
        return b;
    }
};

class WorldFile : public ::testing::Test {
  protected:
    void SetUp() override { error_log_init(g_error_log); }
    void TearDown() override { world_file_free(world); }
    bool load(const Bytes& b) {
        MapMemorySource src(b.data(), b.size());
        return world_file_read(src, world);
    }
    ::WorldFile world;
};

// The file starts with the 4 bytes of marker 0, then the 22-byte header of the names, then the
// header of the features. In a header, offset 8 holds the total, 10 and 12 the counts of the two
// parts, and 14 the record size of the first part.
constexpr size_t NAMES_HEADER = 4;
constexpr size_t FEATURES_HEADER = 4 + 22;

void expect_same(const Feature& a, const Feature& b, bool area) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.parent, b.parent);
    EXPECT_EQ(a.lon, b.lon);
    EXPECT_EQ(a.lat, b.lat);
    EXPECT_EQ(a.zone, b.zone);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.half_width, b.half_width);
    // For a point, the comparison stops at the fields that both kinds of record share.
    if (!area) return;
    EXPECT_EQ(a.half_height, b.half_height);
    EXPECT_EQ(a.season_start, b.season_start);
    EXPECT_EQ(a.season_end, b.season_end);
    EXPECT_EQ(a.season_colour, b.season_colour);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.political, b.political);
}

TEST_F(WorldFile, RoundTripKeepsEveryFieldAndLinksTheNames) {
    WorldFixture fx;
    ASSERT_TRUE(load(fx.bytes()));
    EXPECT_TRUE(world.loaded);
    EXPECT_EQ(g_error_log.count, 0);
    EXPECT_EQ(world.features.count1, 2);
    EXPECT_EQ(world.features.count2, 2);
    EXPECT_EQ(world.features.total, 4);
    // feature_name gets only the feature table, so it reaches the pool through this link.
    EXPECT_EQ(world.features.link, &world.names);
    EXPECT_STREQ(feature_name(world.features, 0), "Land");
    EXPECT_STREQ(feature_name(world.features, 1), "North State");
    EXPECT_STREQ(feature_name(world.features, 2), "Big City#");
    for (uint16_t i = 0; i < 2; ++i)
        expect_same(feature_decode(table_element(world.features, i), true), fx.w.areas[i], true);
    // Points follow the areas in one numbering, so point i is element 2 + i.
    for (uint16_t i = 0; i < 2; ++i)
        expect_same(
            feature_decode(table_element(world.features, static_cast<uint16_t>(2 + i)), false),
            fx.w.points[i], false);
    // Record count1 is the first second-part record.
    EXPECT_EQ(table_element(world.features, 2), world.features.block2);
    EXPECT_EQ(feature_kind(table_element(world.features, 2)), 14);
    EXPECT_EQ(feature_magnitude(table_element(world.features, 3)), 12000);
    // The stored zone is 0x0130, and the code is what remains without its low four bits: 0x13.
    EXPECT_EQ(feature_zone_code(table_element(world.features, 1)), 0x13);
}

// The loaded flag stops a second read before it touches the source. The result is false although a
// usable world is in memory and nothing is logged, so a caller can't take false to mean that there
// is no world.
TEST_F(WorldFile, SecondLoadWhileLoadedReadsNothing) {
    WorldFixture fx;
    const Bytes b = fx.bytes();
    ASSERT_TRUE(load(b));
    uint8_t* block = world.features.block1;
    CountingSource src(b);
    EXPECT_FALSE(world_file_read(src, world));
    EXPECT_EQ(src.calls, 0);
    EXPECT_TRUE(world.loaded);
    EXPECT_EQ(world.features.block1, block);
    EXPECT_EQ(g_error_log.count, 0);
}

TEST_F(WorldFile, EmptyNamePoolLoadsAndNamesReadEmpty) {
    WorldFixture fx;
    fx.w.names.clear();
    // The offsets made for the old pool would point past the empty one, so they are set to 0.
    for (Feature& f : fx.w.areas) f.name = 0;
    for (Feature& f : fx.w.points) f.name = 0;
    ASSERT_TRUE(load(fx.bytes()));
    EXPECT_EQ(world.names.count1, 0);
    // An empty part gets no block at all, so feature_name has to answer with an empty string
    // without reading through the pointer.
    EXPECT_EQ(world.names.block1, nullptr);
    EXPECT_STREQ(feature_name(world.features, 0), "");
    EXPECT_STREQ(feature_name(world.features, 3), "");
}

TEST_F(WorldFile, TruncationAnywhereFailsWithTheStepsEntries) {
    WorldFixture fx;
    const Bytes b = fx.bytes();
    const size_t names_body = marker_at(b, 1) + 4, features_body = marker_at(b, 2) + 4;
    // The two area records come first in the features body and the points follow without a marker
    // between them.
    const size_t points_body = features_body + 2 * FEATURE_AREA_MIN_SIZE;
    const size_t end3 = marker_at(b, 3);
    // Marker 3 has to be the last thing in the file, otherwise the ranges below would not account
    // for all cuts.
    ASSERT_EQ(end3 + 4, b.size());
    for (size_t cut = 0; cut < b.size(); ++cut) {
        error_log_init(g_error_log);
        Bytes t(b.begin(), b.begin() + static_cast<long>(cut));
        EXPECT_FALSE(load(t)) << cut;
        EXPECT_FALSE(world.loaded) << cut;
        Log want;
        // A short first part logs 269 and a short second part logs 279, so cuts in the names and
        // in the areas look alike. Cuts in headers or markers add nothing before the file's own
        // 239.
        if (cut >= names_body && cut < names_body + fx.w.names.size())
            want.push_back({MSG_GARBAGE_IN_FILE, 269});
        else if (cut >= features_body && cut < points_body)
            want.push_back({MSG_GARBAGE_IN_FILE, 269});
        else if (cut >= points_body && cut < end3)
            want.push_back({MSG_GARBAGE_IN_FILE, 279});
        want.push_back({MSG_COULD_NOT_READ, 239});
        EXPECT_EQ(log_entries(), want) << "cut at " << cut;
        EXPECT_EQ(g_error_log.records[g_error_log.count - 1].severity, SEV_ERROR);
        // This is checked before world_file_free, so the reader itself must have dropped what it
        // had read, such as the name pool when the cut falls among the points.
        EXPECT_EQ(world.names.total + world.features.total, 0) << cut;
        world_file_free(world);
    }
}

TEST_F(WorldFile, WrongMarkerLogsOnlyTheFilesEntry) {
    WorldFixture fx;
    for (int k : {0, 1, 2, 3}) {
        error_log_init(g_error_log);
        Bytes b = fx.bytes();
        // One bit changes in the last of the four bytes, so a check that stopped after three would
        // let it pass.
        b[marker_at(b, k) + 3] ^= 0x40;
        EXPECT_FALSE(load(b)) << k;
        EXPECT_EQ(log_entries(), (Log{{MSG_COULD_NOT_READ, 239}})) << k;
        world_file_free(world);
    }
}

TEST_F(WorldFile, FreeClearsCountsAndAllowsANewLoad) {
    WorldFixture fx;
    const Bytes b = fx.bytes();
    ASSERT_TRUE(load(b));
    world_file_free(world);
    for (const TableHeader* t : {&world.names, &world.features}) {
        EXPECT_EQ(t->total, 0);
        EXPECT_EQ(t->count1, 0);
        EXPECT_EQ(t->count2, 0);
        EXPECT_EQ(t->block1, nullptr);
        EXPECT_EQ(t->block2, nullptr);
    }
    EXPECT_FALSE(world.loaded);
    // The load succeeds only if the free has cleared the loaded flag, since a world marked as
    // loaded turns down a second read.
    EXPECT_TRUE(load(b));
    EXPECT_STREQ(feature_name(world.features, 2), "Big City#");
}

// Damage that a plain read would turn into a read outside the blocks.
TEST_F(WorldFile, DamagedContentIsGarbage) {
    WorldFixture fx;
    const Bytes good = fx.bytes();
    const size_t features_body = marker_at(good, 2) + 4;
    const size_t names_body = marker_at(good, 1) + 4;
    // Each patch breaks one rule in a fresh copy of the good file. The lambdas capture nothing, as
    // a plain function pointer requires, so the two body offsets are passed in.
    struct Case {
        const char* what;
        void (*patch)(Bytes&, size_t names_body, size_t features_body);
        Log want;
    } cases[] = {
        {"area part over 65,535 bytes",
         [](Bytes& b, size_t, size_t) { map_put_i16(&b[FEATURES_HEADER + 14], 32767); },
         {{MSG_GARBAGE_IN_FILE, 269}, {MSG_COULD_NOT_READ, 239}}},
        {"point part over 65,535 bytes",
         [](Bytes& b, size_t, size_t) {
             map_put_i16(&b[FEATURES_HEADER + 12], 30000);
             // The total is raised to 2 + 30000 to match the new count, so the size of the part is
             // at fault and not the sum.
             map_put_i16(&b[FEATURES_HEADER + 8], 30002);
         },
         {{MSG_GARBAGE_IN_FILE, 279}, {MSG_COULD_NOT_READ, 239}}},
        {"name pool over 65,535 bytes",
         [](Bytes& b, size_t, size_t) {
             // 30,000 records of 3 bytes make 90,000 bytes. The total is left as it was, yet 269
             // is expected, because the first part is judged before the sum is.
             map_put_i16(&b[NAMES_HEADER + 10], 30000);
             map_put_i16(&b[NAMES_HEADER + 14], 3);
         },
         {{MSG_GARBAGE_IN_FILE, 269}, {MSG_COULD_NOT_READ, 239}}},
        {"negative count",
         [](Bytes& b, size_t, size_t) { map_put_i16(&b[FEATURES_HEADER + 10], -2); },
         {{MSG_GARBAGE_IN_FILE, 269}, {MSG_COULD_NOT_READ, 239}}},
        {"total not the sum of the parts",
         [](Bytes& b, size_t, size_t) { map_put_i16(&b[FEATURES_HEADER + 8], 9); },
         {{MSG_GARBAGE_IN_FILE, 279}, {MSG_COULD_NOT_READ, 239}}},
        {"area records too short",
         [](Bytes& b, size_t, size_t) {
             // The same bytes seen as four 13-byte areas and no points.
             map_put_i16(&b[FEATURES_HEADER + 8], 4);
             map_put_i16(&b[FEATURES_HEADER + 10], 4);
             map_put_i16(&b[FEATURES_HEADER + 12], 0);
             // Four areas, no points and a total of 4 agree with each other, which leaves the
             // record length as the one thing wrong.
             map_put_i16(&b[FEATURES_HEADER + 14], 13);
         },
         {{MSG_GARBAGE_IN_FILE, 269}, {MSG_COULD_NOT_READ, 239}}},
        {"parent beyond the table",
         [](Bytes& b, size_t, size_t fb) { map_put_i16(&b[fb + 2], 7); },
         {{MSG_GARBAGE_IN_FILE, 269}, {MSG_COULD_NOT_READ, 239}}},
        {"parent that is a point feature",
         [](Bytes& b, size_t, size_t fb) {
             // This is the parent of the first point, 2 bytes into its record. Index 3 lies within
             // the table of four but is itself a point, and a parent has to be one of the areas, 0
             // or 1.
             map_put_i16(&b[fb + 2 * FEATURE_AREA_MIN_SIZE + 2], 3);
         },
         {{MSG_GARBAGE_IN_FILE, 279}, {MSG_COULD_NOT_READ, 239}}},
        {"last name without its NUL",
         [](Bytes& b, size_t nb, size_t fb) { b[fb - 5] = 'x', (void)nb; },
         {{MSG_GARBAGE_IN_FILE, 269}, {MSG_COULD_NOT_READ, 239}}},
    };
    ASSERT_EQ(good[features_body - 5], 0); // the pool's last byte, before marker 2
    for (const Case& c : cases) {
        error_log_init(g_error_log);
        Bytes b = good;
        c.patch(b, names_body, features_body);
        EXPECT_FALSE(load(b)) << c.what;
        EXPECT_EQ(log_entries(), c.want) << c.what;
        // Had a damaged file loaded after all, the flag would still be set and the cases after it
        // would be refused without being read.
        world_file_free(world);
    }
}

TEST_F(WorldFile, NameOffsetOutsideThePoolReadsEmpty) {
    WorldFixture fx;
    Bytes b = fx.bytes();
    // The name offset is the first field of a record. 0xFFF0 is far past the 27-byte pool, yet the
    // load accepts it: feature_name checks the offset when the name is asked for.
    map_put_u16(&b[marker_at(b, 2) + 4], 0xFFF0);
    ASSERT_TRUE(load(b));
    EXPECT_STREQ(feature_name(world.features, 0), "");
    EXPECT_STREQ(feature_name(world.features, 1), "North State");
    EXPECT_STREQ(feature_name(world.features, 99), "");
}

TEST_F(WorldFile, NoMemoryForEitherBlock) {
    WorldFixture fx;
    const Bytes b = fx.bytes();
    // With 32 bytes free, the names' 48 do not fit. With 144, the names and areas take 48 + 80 =
    // 128, and the 16 left are too few for the points' 48. The filler's size allows 16 more for
    // its own extra paragraph.
    for (const auto& [leave, site] : {std::pair<uint32_t, int>{32, 268}, {144, 278}}) {
        HostHeap heap(1);
        error_log_init(g_error_log);
        // Blocks cost their size in paragraphs plus one: the names 48 bytes, the areas 80, the
        // points 48. The first round leaves too little for the names, the second for the points.
        void* filler = host_farheap_alloc(host_farheap_free_bytes() - leave - 16);
        ASSERT_NE(filler, nullptr);
        EXPECT_FALSE(load(b));
        EXPECT_EQ(log_entries(), (Log{{MSG_NO_MEMORY, site}, {MSG_COULD_NOT_READ, 239}})) << site;
        // The blocks come from this round's heap, so they are given back before it goes out of
        // scope.
        world_file_free(world);
        host_farheap_free(filler);
    }
}

TEST_F(WorldFile, LoadsFromTheCurrentFolder) {
    ScratchDir dir("world");
    EXPECT_FALSE(world_file_load());
    EXPECT_EQ(log_entries(), (Log{{MSG_FILE_NOT_FOUND, 238}}));
    error_log_init(g_error_log);
    WorldFixture fx;
    dir.put("world.glo", fx.bytes());
    ASSERT_TRUE(world_file_load());
    EXPECT_TRUE(g_world.loaded);
    EXPECT_STREQ(feature_name(g_world.features, 1), "North State");
    // The refusal logs nothing, which the count of 0 at the end confirms.
    EXPECT_FALSE(world_file_load());
    world_file_free();
    EXPECT_FALSE(g_world.loaded);
    EXPECT_EQ(g_error_log.count, 0);
}

// The start belongs to the season and the end does not. A start after the end wraps, so 100 to 10
// holds 100, 121, 0 and 9 but not 10. Equal ends hold nothing, the opposite of RegionBounds, where
// equal bounds hold everything.
TEST(SeasonRange, PlainAndWrapping) {
    struct Case {
        int8_t start, end;
        int16_t v;
        bool in;
    } cases[] = {
        {10, 20, 10, true},   {10, 20, 19, true},   {10, 20, 20, false}, {10, 20, 9, false},
        {100, 10, 100, true}, {100, 10, 121, true}, {100, 10, 0, true},  {100, 10, 9, true},
        {100, 10, 10, false}, {100, 10, 99, false}, {5, 5, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(season_in_range(c.start, c.end, c.v), c.in)
            << int{c.start} << ".." << int{c.end} << " v " << c.v;
}

TEST(SectionMarker, ChecksAllFourBytesAndTakesKModSix) {
    const Bytes m4(SECTION_MARKERS[4], SECTION_MARKERS[4] + 4);
    {
        MapMemorySource s(m4.data(), 4);
        // 10 mod 6 is 4, so marker 4 matches.
        EXPECT_TRUE(section_marker_check(s, 10));
    }
    {
        MapMemorySource s(m4.data(), 3);
        EXPECT_FALSE(section_marker_check(s, 4));
    }
    for (int k = 0; k < 6; ++k) {
        // A check uses up the bytes it reads, so each k gets a new source.
        MapMemorySource s(m4.data(), 4);
        EXPECT_EQ(section_marker_check(s, k), k == 4) << k;
    }
}

} // namespace
