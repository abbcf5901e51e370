// The region registry: reading it, the containment rule with wrapping ranges, and the
// choice of the region for an eye position.
#include "fixtures.h"

namespace {

// The four angles go south, west, north, east, after the low and high altitude. All the tables
// below pass bare numbers in that order, so a swap would still compile and give a different box.
RegionBounds bounds(int16_t low, int16_t high, Angle s, Angle w, Angle n, Angle e) {
    RegionBounds b;
    b.alt_low = low;
    b.alt_high = high;
    b.south = s;
    b.west = w;
    b.north = n;
    b.east = e;
    return b;
}

// An empty string from the writer means success. EXPECT_EQ does not stop a helper that returns a
// value, so after a refusal the caller still goes on with whatever b holds.
Bytes registry_bytes(const std::vector<RegistryEntry>& entries) {
    Bytes b;
    EXPECT_EQ(mapwrite_registry(entries, &b), "");
    return b;
}

// The log is reset before each test, so its count and entries belong to that test alone. TearDown
// frees the fixture's own reg and not g_registry.
class Registry : public ::testing::Test {
  protected:
    void SetUp() override { error_log_init(g_error_log); }
    void TearDown() override { registry_free(reg); }
    bool load(const Bytes& b) {
        MapMemorySource src(b.data(), b.size());
        return registry_read(src, reg);
    }
    TableHeader reg;
};

// The order is part of the data, since region_select answers with an index into it. The last name
// has 11 characters, the longest the writer accepts.
const std::vector<RegistryEntry> THREE = {
    {bounds(0, 32767, 0, 0, 0, 0), "world"},
    {bounds(2000, 8000, -5000, -8000, 9000, 3000), "europe"},
    {bounds(300, 2500, 7000, -2000, 9500, 1500), "north_sea-1"},
};

TEST_F(Registry, RoundTrip) {
    ASSERT_TRUE(load(registry_bytes(THREE)));
    ASSERT_EQ(reg.total, 3);
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(registry_name(reg, i), THREE[i].name.c_str());
        const RegionBounds b = registry_bounds(reg, i);
        EXPECT_EQ(b.alt_low, THREE[i].bounds.alt_low);
        EXPECT_EQ(b.alt_high, THREE[i].bounds.alt_high);
        EXPECT_EQ(b.south, THREE[i].bounds.south);
        EXPECT_EQ(b.west, THREE[i].bounds.west);
        EXPECT_EQ(b.north, THREE[i].bounds.north);
        EXPECT_EQ(b.east, THREE[i].bounds.east);
    }
    EXPECT_EQ(g_error_log.count, 0);
}

TEST(RegionContains, RangesAndWrapping) {
    // West is greater than east here, so the range runs from 30000 up to 32767, goes on at -32768
    // and ends at -30000. Longitude 32000 is inside and 0 is outside.
    const RegionBounds wrap = bounds(100, 500, -1000, 30000, 1000, -30000);
    const RegionBounds all = bounds(0, 100, 5, 7, 5, 7); // equal bounds hold everything
    // Latitude follows the same wrapping rule: south 10000 lies above north -10000, so 12000 and
    // -12000 are inside and 0 is not.
    const RegionBounds lat_wrap = bounds(0, 100, 10000, 0, -10000, 100);
    struct Case {
        const RegionBounds* b;
        int16_t alt;
        Angle lat, lon;
        bool in;
    } cases[] = {
        {&wrap, 200, 0, 32000, true},     {&wrap, 200, 0, -32000, true},
        {&wrap, 200, 0, 0, false},        {&wrap, 200, 0, 30000, true},
        {&wrap, 200, 0, -30000, true},    {&wrap, 200, 0, 29999, false},
        {&wrap, 100, 1000, 32767, true},  {&wrap, 500, -1000, -32768, true},
        {&wrap, 99, 0, 32000, false},     {&wrap, 501, 0, 32000, false},
        {&wrap, 200, 1001, 32000, false}, {&all, 50, -16384, -32768, true},
        {&all, 50, 16384, 32767, true},   {&lat_wrap, 0, 12000, 50, true},
        {&lat_wrap, 0, -12000, 50, true}, {&lat_wrap, 0, 0, 50, false},
    };
    // Both ends of a range belong to it: altitudes 100 and 500 are in while 99 and 501 are out,
    // and longitude 30000 is in while 29999 is out.
    for (const Case& c : cases)
        EXPECT_EQ(region_contains(*c.b, c.alt, c.lat, c.lon), c.in)
            << "alt " << c.alt << " lat " << c.lat << " lon " << c.lon;
}

// Among the entries that hold the eye in altitude and position, the greatest alt_low wins and a
// tie keeps the earlier one. If none wins, altitude is ignored and the last matching box is taken:
// at altitude 5000 and position 10, 10, boxes "a" and "b" match and "c" does not, so the answer is
// 1.
TEST_F(Registry, SelectionPrefersTheGreatestLowestAltitude) {
    struct Case {
        const char* what;
        std::vector<RegistryEntry> entries;
        int16_t alt;
        Angle lat, lon;
        int16_t want;
    } cases[] = {
        // Lowest altitude 0 never wins the first pass; the second pass takes it by its box.
        {"only entry at altitude 0, inside",
         {{bounds(0, 9000, -100, -100, 100, 100), "a"}},
         500,
         0,
         0,
         0},
        {"only entry at altitude 0, outside",
         {{bounds(0, 9000, -100, -100, 100, 100), "a"}},
         500,
         200,
         0,
         -1},
        {"100 and 300 both contain the eye",
         {{bounds(100, 9000, 0, 0, 0, 0), "low"}, {bounds(300, 9000, 0, 0, 0, 0), "high"}},
         400,
         0,
         0,
         1},
        {"300 listed first still wins",
         {{bounds(300, 9000, 0, 0, 0, 0), "high"}, {bounds(100, 9000, 0, 0, 0, 0), "low"}},
         400,
         0,
         0,
         0},
        {"equal lowest altitudes: the first",
         {{bounds(100, 9000, 0, 0, 0, 0), "a"}, {bounds(100, 9000, 0, 0, 0, 0), "b"}},
         400,
         0,
         0,
         0},
        {"altitude outside every range: the last box holding the position",
         {{bounds(100, 200, 0, 0, 0, 0), "a"},
          {bounds(100, 200, -50, -50, 50, 50), "b"},
          {bounds(100, 200, 60, 60, 70, 70), "c"}},
         5000,
         10,
         10,
         1},
        {"a wrapping box across 180 degrees",
         {{bounds(0, 9000, 0, 0, 0, 0), "world"},
          {bounds(100, 9000, -900, 30000, 900, -30000), "pac"}},
         400,
         0,
         -32000,
         1},
        {"empty registry", {}, 400, 0, 0, -1},
    };
    for (const Case& c : cases) {
        // The cases share one header, so the table of the case before is released before the next
        // load fills it.
        registry_free(reg);
        ASSERT_TRUE(load(registry_bytes(c.entries))) << c.what;
        // No case expects 42, so the check below shows that region_select stores its answer in the
        // global as well, even when that answer is -1.
        g_registry_index = 42;
        EXPECT_EQ(region_select(c.alt, c.lat, c.lon, reg), c.want) << c.what;
        EXPECT_EQ(g_registry_index, c.want) << c.what;
    }
}

TEST_F(Registry, DamageIsGarbageAtEveryStep) {
    const Bytes good = registry_bytes(THREE);
    // A marker is 4 bytes long, so body is the first byte after marker 3 and end is where marker 4
    // starts. The entries lie between the two.
    const size_t body = marker_at(good, 3) + 4, end = marker_at(good, 4);
    for (size_t cut = 0; cut < good.size(); ++cut) {
        error_log_init(g_error_log);
        EXPECT_FALSE(load(Bytes(good.begin(), good.begin() + static_cast<long>(cut)))) << cut;
        Log want;
        // A cut among the entries is logged twice, first by the block read and then by the
        // registry reader. A cut in the header or in a marker gives the reader's entry alone.
        if (cut >= body && cut < end) want.push_back({MSG_GARBAGE_IN_FILE, 269});
        want.push_back({MSG_GARBAGE_IN_FILE, 235});
        EXPECT_EQ(log_entries(), want) << "cut at " << cut;
    }
    // The offset 4 + 14 skips the first marker and goes 14 bytes into the table header, to the
    // record size of the first part.
    struct Case {
        const char* what;
        size_t at;
        int16_t value;
    } cases[] = {
        {"wrong marker 3", body - 4, 0x7777},
        {"entries too short for a name", 4 + 14, 14},
    };
    for (const Case& c : cases) {
        error_log_init(g_error_log);
        Bytes b = good;
        map_put_i16(&b[c.at], c.value);
        EXPECT_FALSE(load(b)) << c.what;
        // The last entry alone is compared, because an inner step may have logged its own entry
        // before it.
        EXPECT_EQ(log_entries().back(), (std::pair<int, int>{MSG_GARBAGE_IN_FILE, 235})) << c.what;
    }
    // A name that fills all 12 bytes would run on into the next entry.
    error_log_init(g_error_log);
    Bytes b = good;
    // Entries are 26 bytes apart, so this overwrites the name of the second one and leaves it no
    // NUL. The block still reads in full, which is why no 269 entry is expected.
    std::fill_n(b.begin() + static_cast<long>(body + 26 + REGION_NAME_OFFSET), 12, 'A');
    EXPECT_FALSE(load(b));
    EXPECT_EQ(log_entries(), (Log{{MSG_GARBAGE_IN_FILE, 235}}));
}

TEST_F(Registry, LoadsFromTheCurrentFolder) {
    ScratchDir dir("registry");
    EXPECT_FALSE(registry_load());
    EXPECT_EQ(log_entries(), (Log{{MSG_FILE_NOT_FOUND, 237}}));
    error_log_init(g_error_log);
    dir.put("geofiles.reg", registry_bytes(THREE));
    ASSERT_TRUE(registry_load());
    EXPECT_EQ(g_registry.total, 3);
    // "world" has lowest altitude 0 and "europe" starts at 2000, above the eye at 1000.
    // "north_sea-1" covers altitudes 300 to 2500, latitudes 7000 to 9500 and longitudes -2000 to
    // 1500, so index 2 wins.
    EXPECT_EQ(region_select(1000, 8000, 0), 2);
    // This load filled the global table, which TearDown does not release.
    registry_free();
    EXPECT_EQ(g_registry.total, 0);
}

TEST(MapWriter, RegistryRefusesNamesOutsideTheFormat) {
    Bytes b;
    // Twelve characters would fill the 12-byte field and leave no room for the NUL. The other
    // names are empty or hold a dot, a slash or a space.
    for (const char* name : {"", "twelve_chars", "../etc", "a/b", "a.b", "with space"})
        EXPECT_NE(mapwrite_registry({{bounds(0, 1, 0, 0, 0, 0), name}}, &b), "") << name;
    EXPECT_EQ(mapwrite_registry({{bounds(0, 1, 0, 0, 0, 0), "eleven_char"}}, &b), "");
    // The name is fine here, but an entry size of 14 has no room for it. The reader turns down the
    // same size.
    EXPECT_NE(mapwrite_registry({{bounds(0, 1, 0, 0, 0, 0), "abc"}}, &b, 14), "");
    // At 26 bytes an entry, 2600 entries make 67,600 bytes, more than the 65,535 a block may have.
    EXPECT_NE(
        mapwrite_registry(std::vector<RegistryEntry>(2600, {bounds(0, 1, 0, 0, 0, 0), "a"}), &b),
        "");
}

} // namespace
