// The kind table and the kind-name list, checked against rows of the table at their ends.
#include "fixtures.h"

namespace {

// Each row is looked up three ways: flags by code, text through the name number, and text from a
// feature record. Many rows sit on the two sides of a change, so a table shifted by one code shows
// up there: code 5 has flags 0x20 and code 6 has 0x00.
TEST(KindTable, RowsAtTheirEnds) {
    struct Case {
        // An int, so that a failure message prints the code as a number; a uint8_t would be
        // streamed as a character.
        int code;
        uint8_t flags;
        const char* name;
    } cases[] = {
        {0, 0x00, ""},
        {1, 0x00, ""},
        {2, 0x20, "Country"},
        {5, 0x20, "Country"},
        {6, 0x00, "Country"},
        {7, 0x40, "Continent"},
        {9, 0x40, "Sea"},
        {10, 0x12, "City"},
        {13, 0x12, "City"},
        {14, 0x12, "Capital"},
        {16, 0x12, "Nation"},
        {20, 0x12, "Nation"},
        {21, 0x12, "Airport"},
        {22, 0x02, "Port"},
        {26, 0x12, "Sci Base"},
        {27, 0x17, "Mtn Peak"},
        {28, 0x17, "Volcano"},
        {29, 0x17, ""},
        {30, 0x17, "Island"},
        {31, 0x07, "Origin"},
        {32, 0x07, "Destin"},
        {33, 0x17, ""},
        {34, 0x10, "City"},
        {38, 0x10, "Island"},
        {39, 0x10, ""},
        {40, 0x40, "Sea"},
        {44, 0x40, "Sound"},
        {49, 0x40, "Channel"},
        {50, 0x40, ""},
        {51, 0x40, ""},
        {52, 0x45, ""},
        {53, 0x47, "River"},
        {57, 0xC7, "Island"},
        {59, 0x45, "Canal"},
        {60, 0x07, "River"},
        {63, 0x07, "River"},
        {64, 0x42, "Road"},
        {67, 0x42, "Ship Route"},
        {68, 0x07, ""},
        {75, 0x20, "River"},
        {76, 0x20, ""},
        {77, 0x20, ""},
        {78, 0x20, "State"},
        {80, 0x20, "State"},
        {81, 0x27, "State"},
        {82, 0x07, "State"},
        {102, 0x07, "State"},
        {103, 0x00, "Country"},
        {104, 0x20, "Country"},
        {106, 0x20, "Country"},
        {107, 0x27, "Country"},
        {108, 0x07, "Country"},
        {128, 0x07, "Country"},
        {129, 0x41, ""},
        {130, 0xC7, "Island"},
        {131, 0x40, "Island"},
        {134, 0x87, "Island"},
        {137, 0x87, "Island"},
        {138, 0xC7, "Peninsula"},
        {141, 0x07, "Lake"},
        {144, 0x07, "Lake"},
        {148, 0x47, "Reserv"},
        {150, 0x47, "Harbor"},
        {155, 0x45, "Wetland"},
        {156, 0x40, "Ice Sheet"},
        {158, 0x07, "Ice Sheet"},
        {169, 0x07, "Ice Sheet"},
        {170, 0x40, "Mtn Range"},
        {172, 0x05, "Mtn Range"},
        {179, 0x05, "Mtn Range"},
        {180, 0x45, "Mtn Top"},
        {181, 0x45, "Hills"},
        {182, 0x45, "Glacier"},
        {183, 0x07, "Metro"},
        {184, 0x07, "Metro"},
        {186, 0x42, "Park"},
        {188, 0x40, "Desert"},
        {190, 0x05, "Desert"},
        {197, 0x05, "Desert"},
        {198, 0x41, ""},
        {199, 0xC7, "Islands"},
        {208, 0x07, "Metro"},
        {209, 0x07, "Metro"},
        {210, 0x45, "Forest"},
        {211, 0x45, "Canyon"},
        {212, 0x00, ""},
        {213, 0x00, ""},
        {255, 0x00, ""},
    };
    for (const Case& c : cases) {
        const auto kind = static_cast<uint8_t>(c.code);
        EXPECT_EQ(kind_flags(kind), c.flags) << c.code;
        EXPECT_STREQ(kind_name_text(kind_name_number(kind)), c.name) << c.code;
        // The record form takes the kind from byte 10, so a zeroed record of the smallest point
        // size with that one byte set is enough, even for area kinds.
        uint8_t record[FEATURE_POINT_MIN_SIZE] = {};
        record[10] = kind;
        EXPECT_STREQ(kind_name(record), c.name) << c.code;
    }
}

TEST(KindTable, NameListAndSubdivisions) {
    EXPECT_STREQ(kind_name_text(0), "");
    EXPECT_STREQ(kind_name_text(1), "Country");
    EXPECT_STREQ(kind_name_text(18), "Terr");
    EXPECT_STREQ(kind_name_text(48), "Feature");
    EXPECT_STREQ(kind_name_text(55), "Channel");
    // Numbers outside the list, 56 just after the end and -1 before the start, must give an empty
    // string and not null, which EXPECT_STREQ tells apart.
    EXPECT_STREQ(kind_name_text(56), "");
    EXPECT_STREQ(kind_name_text(-1), "");
    const char* subdivisions[] = {"State", "Province", "Region", "Island", "Terr"};
    // Subtracting 2 turns the kind into an index: kind 2 gives "State", kind 6 gives "Terr".
    for (uint8_t k = 2; k <= 6; ++k) EXPECT_STREQ(kind_subdivision_name(k), subdivisions[k - 2]);
    EXPECT_STREQ(kind_subdivision_name(250), "");
}

// The counts cover codes that the row test does not list, but a failure tells only that the total
// is off, not which code is wrong.
TEST(KindTable, FlagTestsOverWholeRanges) {
    int styled_points = 0, units = 0;
    for (int k = 0; k < KIND_CODE_COUNT; ++k) {
        const uint8_t f = kind_flags(static_cast<uint8_t>(k));
        if (k >= 10 && k <= 33 && (f & KIND_FLAG_STYLES)) ++styled_points;
        if (f & KIND_FLAG_UNIT) ++units;
    }
    // Codes 10 to 33 are 24 codes, so the count is reached only if none of them lacks the flag.
    EXPECT_EQ(styled_points, 24); // every magnitude point kind has a symbol
    // 2-5, 75-81, 104-107.
    EXPECT_EQ(units, 4 + 7 + 4);
    // The mask drops flag bits outside FIND_ANYTHING; of those inside it, only the area flag may
    // be set.
    for (int k = 40; k <= 50; ++k)
        EXPECT_EQ(kind_flags(static_cast<uint8_t>(k)) & FIND_ANYTHING, KIND_FLAG_AREA) << k;
}

} // namespace
