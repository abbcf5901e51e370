// The Identification and ViewOptions records: defaults, file forms, unit conversions and
// the small queries on them.
#include <cstring>
#include <gtest/gtest.h>

#include "features/features.h"

namespace {

// Low byte first. The two bytes are joined as an int and then narrowed, so values above 32767 come
// out negative: 40001 reads as -25535.
int16_t le16(const uint8_t* b, size_t off) {
    return static_cast<int16_t>(b[off] | (b[off + 1] << 8));
}

TEST(FeatureRecords, IdentificationDefaults) {
    const Identification id = identification_defaults();
    EXPECT_EQ(id.feature, -1);
    EXPECT_EQ(id.show_mode, 1);
    EXPECT_EQ(id.origin_mode, 0);
    EXPECT_EQ(id.point_valid, 0);
    EXPECT_EQ(id.origin_set, 0);
    EXPECT_EQ(id.pole_region, 0);
    EXPECT_EQ(id.info_topic, -1);
    EXPECT_STREQ(id.name_text, "");
    // Looks at the program's own record as well, not just the function's result. There is no
    // fixture here, so this relies on other tests putting the global back, as FeatureTest does
    // when it ends.
    EXPECT_EQ(g_identification.info_topic, -1);
    // Without a valid point there is no place to aim the camera at, and the target must say so.
    const CameraTarget t = identified_target(id);
    EXPECT_EQ(t.valid, 0);
}

// The texts have fixed widths of 12, 40, 22 and 22 bytes, so they start at 2, 14, 54 and 76.
// Thirteen 16-bit values follow from 98 to 122. Nearly every field gets a value of its own, so
// that swapped offsets show up.
TEST(FeatureRecords, IdentificationFileFormAndRoundTrip) {
    Identification id = identification_defaults();
    id.feature = 321;
    std::strcpy(id.kind_text, "City");
    std::strcpy(id.name_text, "Lyon, France");
    std::strcpy(id.origin_text, "45N 4E");
    std::strcpy(id.point_text, "Lyon");
    id.elevation = 567;
    // Larger than a signed 16-bit field can hold, so the round trip also shows that the population
    // is read back unsigned.
    id.population = 40001; // known, 40,000 thousand
    id.show_mode = 2;
    id.origin_mode = 1;
    // Longitude precedes latitude in the file, at 106 and 108, for the point and likewise for the
    // origin.
    id.point_lon = 1000;
    id.point_lat = 8000;
    id.point_valid = 1;
    id.origin_lon = -200;
    id.origin_lat = -300;
    id.origin_set = 1;
    id.pole_region = 2;
    id.info_topic = 77;
    id.info_from_parent = 1;
    uint8_t bytes[IDENTIFICATION_FILE_SIZE];
    identification_write(id, bytes);
    EXPECT_EQ(le16(bytes, 0), 321);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 2), "City");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 14), "Lyon, France");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 54), "45N 4E");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 76), "Lyon");
    const struct {
        size_t off;
        int16_t v;
    } fields[] = {{98, 567},   {100, static_cast<int16_t>(40001)},
                  {102, 2},    {104, 1},
                  {106, 1000}, {108, 8000},
                  {110, 1},    {112, -200},
                  {114, -300}, {116, 1},
                  {118, 2},    {120, 77},
                  {122, 1}};
    for (const auto& f : fields) EXPECT_EQ(le16(bytes, f.off), f.v) << f.off;
    Identification back{};
    identification_read(back, bytes);
    uint8_t again[IDENTIFICATION_FILE_SIZE];
    identification_write(back, again);
    // Compares whole records, including the bytes behind each text's terminator. Neither buffer is
    // initialised, so the writer has to fill these bytes too for the result to be repeatable.
    EXPECT_EQ(0, std::memcmp(bytes, again, sizeof bytes));
    EXPECT_EQ(back.population, 40001);
    const CameraTarget t = identified_target(back);
    EXPECT_EQ(t.valid, 1);
    EXPECT_EQ(t.lat, 8000);
    EXPECT_EQ(t.lon, 1000);
}

TEST(FeatureRecords, IdentificationTextsStayTerminatedWhateverTheFileHolds) {
    uint8_t bytes[IDENTIFICATION_FILE_SIZE];
    // No field contains a zero byte, so the reader must end each text itself, giving up the last
    // byte: 12 bytes leave 11 characters and 40 leave 39.
    std::memset(bytes, 'A', sizeof bytes);
    Identification id{};
    identification_read(id, bytes);
    EXPECT_EQ(std::strlen(id.kind_text), 11u);
    EXPECT_EQ(std::strlen(id.name_text), 39u);
    EXPECT_EQ(std::strlen(id.origin_text), 21u);
    EXPECT_EQ(std::strlen(id.point_text), 21u);
}

// Odd codes hold a known population, the code less one, in thousands; even codes mean unknown and
// give -1. Code 1 is therefore a known zero, and the top code needs a result wider than a signed
// 16-bit value.
TEST(FeatureRecords, PopulationCode) {
    EXPECT_EQ(population_thousands(0), -1);
    EXPECT_EQ(population_thousands(2), -1);
    EXPECT_EQ(population_thousands(1), 0);
    EXPECT_EQ(population_thousands(2001), 2000);
    EXPECT_EQ(population_thousands(65535), 65534);
}

TEST(FeatureRecords, ViewOptionsDefaults) {
    const ViewOptions vo = view_options_defaults();
    EXPECT_EQ(vo.map_style, 1);
    EXPECT_EQ(vo.season_index, 61);
    EXPECT_EQ(vo.political_rotation, 0);
    EXPECT_EQ(vo.detail_factor, 4);
    EXPECT_EQ(vo.units, UNITS_KILOMETERS);
    EXPECT_EQ(vo.split_country, 0);
    EXPECT_EQ(vo.find_scope, 1);
    EXPECT_EQ(vo.find_kinds, 0x70);
    EXPECT_EQ(vo.ident_mode, 4);
    EXPECT_EQ(vo.unit_index, -1);
    EXPECT_EQ(vo.unit_is_country, 0);
    EXPECT_EQ(vo.shown_unit, -1);
    EXPECT_EQ(vo.shown_unit_is_country, 0);
    EXPECT_STREQ(vo.unit_name, "");
    EXPECT_EQ(vo.show_arrows, 1);
    // The global record must start with the same defaults before any code resets it; one field
    // stands for the rest.
    EXPECT_EQ(g_view_options.show_arrows, 1);
}

TEST(FeatureRecords, ViewOptionsFileFormAndRoundTrip) {
    ViewOptions vo = view_options_defaults();
    vo.map_style = 2;
    vo.political_rotation = 3;
    vo.units = UNITS_NAUTICAL_MILES;
    vo.split_country = 1;
    vo.find_kinds = 0x20;
    vo.ident_mode = 2;
    vo.unit_index = 14;
    vo.unit_is_country = 1;
    vo.shown_unit = 9;
    vo.shown_unit_is_country = 1;
    std::strcpy(vo.unit_name, "Brazil");
    vo.show_arrows = 0;
    uint8_t bytes[VIEW_OPTIONS_FILE_SIZE];
    // A filler that is no expected value exposes bytes the writer skips. Offset 38, behind the
    // last option, must be written as 0 and would otherwise read as 0xEEEE.
    std::memset(bytes, 0xEE, sizeof bytes);
    view_options_write(vo, bytes);
    const struct {
        size_t off;
        int16_t v;
    } fields[] = {{0, 2},  {2, 61},  {4, 3},  {6, 4},  {8, 2},  {10, 1}, {12, 1}, {14, 0x20},
                  {16, 2}, {18, 14}, {20, 1}, {22, 9}, {24, 1}, {36, 0}, {38, 0}};
    for (const auto& f : fields) EXPECT_EQ(le16(bytes, f.off), f.v) << f.off;
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 26), "Brazil");
    ViewOptions back{};
    view_options_read(back, bytes);
    uint8_t again[VIEW_OPTIONS_FILE_SIZE];
    view_options_write(back, again);
    EXPECT_EQ(0, std::memcmp(bytes, again, sizeof bytes));
    EXPECT_STREQ(back.unit_name, "Brazil");
    // A unit name without its terminator in the file still ends inside the field.
    std::memset(bytes + 26, 'Z', 10);
    view_options_read(back, bytes);
    EXPECT_EQ(std::strlen(back.unit_name), 9u);
}

TEST(FeatureRecords, UnitConversions) {
    ViewOptions vo = view_options_defaults();
    // Products are rounded to the nearest whole number: 10000 x 10181 / 16384 = 6213.99 gives
    // 6214, and 100 nautical miles are 185.2 km, giving 185. Elevations are stored in feet and
    // converted only for kilometres; both kinds of miles keep feet.
    const struct {
        int16_t units;
        int16_t km, from_km;  // units_from_km(km)
        int16_t value, to_km; // units_to_km(value)
        int16_t feet, elev;   // elevation_in_units(feet)
        const char *suffix, *elev_name;
    } cases[] = {
        {UNITS_KILOMETERS, 10000, 10000, 400, 400, 29029, 8848, " Km", "Meters"},
        {UNITS_MILES, 10000, 6214, 100, 161, 29029, 29029, " Mi", "Feet"},
        {UNITS_NAUTICAL_MILES, 10000, 5400, 100, 185, 1000, 1000, " Nm", "Feet"},
    };
    for (const auto& k : cases) {
        vo.units = k.units;
        EXPECT_EQ(units_from_km(vo, k.km), k.from_km) << k.units;
        EXPECT_EQ(units_to_km(vo, k.value), k.to_km) << k.units;
        EXPECT_EQ(elevation_in_units(vo, k.feet), k.elev) << k.units;
        EXPECT_STREQ(unit_suffix(vo), k.suffix);
        EXPECT_STREQ(elevation_unit_name(vo), k.elev_name);
    }
    // Rounded Q14 products: 1 km is 0.6214 miles, which rounds to 1.
    vo.units = UNITS_MILES;
    EXPECT_EQ(units_from_km(vo, 1), 1);
    // Negative distances round to the nearest as well; cutting off the fraction would give -6213.
    EXPECT_EQ(units_from_km(vo, -10000), -6214);
    // A units value from a damaged view is taken as kilometres.
    vo.units = 7;
    EXPECT_EQ(units_from_km(vo, 500), 500);
    EXPECT_STREQ(unit_suffix(vo), " Km");
    // A negative value falls outside the range on the other side and must not be used as an index
    // either.
    vo.units = -1;
    EXPECT_EQ(units_to_km(vo, 500), 500);
    // The global shorthands read the program's record.
    g_view_options = view_options_defaults();
    EXPECT_EQ(units_from_km(250), 250);
    EXPECT_EQ(elevation_in_units(1000), 305);
}

TEST(FeatureRecords, ColouringAndSplitQueries) {
    ViewOptions vo = view_options_defaults();
    const struct { int16_t style, on; } styles[] = {{0, 0}, {1, 1}, {2, 1}};
    for (const auto& s : styles) {
        vo.map_style = s.style;
        EXPECT_EQ(political_colouring_on(vo), s.on) << s.style;
    }
    vo.shown_unit = 5;
    // With unit 5 shown, split_country 0 splits no unit, 1 splits only the shown one, and 2 splits
    // unit 6 as well.
    const struct {
        int16_t split, unit, result;
    } splits[] = {{0, 5, 0}, {0, 6, 0}, {1, 5, 1}, {1, 6, 0}, {2, 5, 1}, {2, 6, 1}};
    for (const auto& s : splits) {
        vo.split_country = s.split;
        EXPECT_EQ(unit_is_split(vo, s.unit), s.result) << s.split << " " << s.unit;
    }
}

} // namespace
