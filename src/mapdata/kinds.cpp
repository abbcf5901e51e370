// The kind table: for each of the 213 kind codes its flag byte (drawing styles, what Find
// and identification take it for) and the number of its name in the kind-name list.
#include <array>

#include "mapdata/mapdata.h"

namespace {

// Codes first..last share their flags and name number.
struct KindRow {
    uint8_t first;
    uint8_t last;
    // An OR of the KIND_FLAG_ bits: 0x12, for instance, is KIND_FLAG_POINT with
    // KIND_FLAG_POLITICAL, and 0xC7 is parent colour, area and all three style bits.
    uint8_t flags;
    // Position in KIND_NAMES; 0 selects the empty string there, so a row with 0 has no kind name.
    uint8_t name;
};

// Rows must stay in ascending order without gaps or overlaps, or the build stops at the
// static_assert below. To give one code inside a range its own values, split the range into
// adjoining rows.
constexpr KindRow KIND_ROWS[] = {
    {0, 1, 0x00, 0},      {2, 5, 0x20, 1},      {6, 6, 0x00, 1},      {7, 7, 0x40, 2},
    {8, 8, 0x40, 3},      {9, 9, 0x40, 29},     {10, 13, 0x12, 36},   {14, 14, 0x12, 37},
    {15, 15, 0x12, 38},   {16, 16, 0x12, 39},   {17, 17, 0x12, 36},   {18, 18, 0x12, 37},
    {19, 19, 0x12, 38},   {20, 20, 0x12, 39},   {21, 21, 0x12, 40},   {22, 22, 0x02, 41},
    {23, 23, 0x12, 42},   {24, 24, 0x12, 43},   {25, 25, 0x12, 44},   {26, 26, 0x12, 45},
    {27, 27, 0x17, 46},   {28, 28, 0x17, 47},   {29, 29, 0x17, 0},    {30, 30, 0x17, 17},
    {31, 31, 0x07, 49},   {32, 32, 0x07, 50},   {33, 33, 0x17, 0},    {34, 34, 0x10, 36},
    {35, 35, 0x10, 37},   {36, 36, 0x10, 38},   {37, 37, 0x10, 46},   {38, 38, 0x10, 17},
    {39, 39, 0x10, 0},    {40, 40, 0x40, 29},   {41, 41, 0x40, 3},    {42, 42, 0x40, 30},
    {43, 43, 0x40, 32},   {44, 44, 0x40, 51},   {45, 45, 0x40, 52},   {46, 46, 0x40, 53},
    {47, 47, 0x40, 5},    {48, 48, 0x40, 54},   {49, 49, 0x40, 55},   {50, 51, 0x40, 0},
    {52, 52, 0x45, 0},    {53, 53, 0x47, 5},    {54, 54, 0x07, 5},    {55, 55, 0x41, 6},
    {56, 56, 0x41, 7},    {57, 57, 0xC7, 17},   {58, 58, 0x45, 8},    {59, 59, 0x45, 9},
    {60, 63, 0x07, 5},    {64, 64, 0x42, 10},   {65, 65, 0x42, 11},   {66, 66, 0x42, 12},
    {67, 67, 0x42, 13},   {68, 68, 0x07, 0},    {69, 69, 0x47, 5},    {70, 70, 0x45, 5},
    {71, 71, 0x41, 6},    {72, 72, 0x41, 7},    {73, 73, 0xC7, 17},   {74, 74, 0x42, 10},
    {75, 75, 0x20, 5},    {76, 77, 0x20, 0},    {78, 80, 0x20, 14},   {81, 81, 0x27, 14},
    {82, 102, 0x07, 14},  {103, 103, 0x00, 1},  {104, 106, 0x20, 1},  {107, 107, 0x27, 1},
    {108, 128, 0x07, 1},  {129, 129, 0x41, 0},  {130, 130, 0xC7, 17}, {131, 132, 0x40, 17},
    {133, 133, 0xC7, 17}, {134, 137, 0x87, 17}, {138, 138, 0xC7, 22}, {139, 139, 0x40, 27},
    {140, 140, 0x47, 27}, {141, 144, 0x07, 27}, {145, 145, 0x47, 27}, {146, 146, 0x40, 27},
    {147, 147, 0x47, 27}, {148, 148, 0x47, 28}, {149, 149, 0x47, 5},  {150, 150, 0x47, 31},
    {151, 151, 0x47, 3},  {152, 152, 0x47, 30}, {153, 153, 0x47, 29}, {154, 154, 0x47, 32},
    {155, 155, 0x45, 23}, {156, 156, 0x40, 24}, {157, 157, 0x47, 24}, {158, 169, 0x07, 24},
    {170, 170, 0x40, 34}, {171, 171, 0x45, 34}, {172, 179, 0x05, 34}, {180, 180, 0x45, 26},
    {181, 181, 0x45, 33}, {182, 182, 0x45, 25}, {183, 184, 0x07, 19}, {185, 185, 0x45, 20},
    {186, 186, 0x42, 4},  {187, 187, 0x45, 7},  {188, 188, 0x40, 21}, {189, 189, 0x45, 21},
    {190, 197, 0x05, 21}, {198, 198, 0x41, 0},  {199, 199, 0xC7, 35}, {200, 200, 0x47, 27},
    {201, 201, 0x47, 5},  {202, 202, 0x45, 23}, {203, 203, 0x47, 24}, {204, 204, 0x45, 34},
    {205, 205, 0x45, 26}, {206, 206, 0x45, 33}, {207, 207, 0x45, 25}, {208, 209, 0x07, 19},
    {210, 210, 0x45, 20}, {211, 211, 0x45, 7},  {212, 212, 0x00, 0},
};

// The rows expanded to one entry per code, so that a lookup is an index instead of a search. The
// initialisers zero both arrays, which also lets make_kind_table run at compile time.
struct KindTable {
    std::array<uint8_t, KIND_CODE_COUNT> flags{};
    std::array<uint8_t, KIND_CODE_COUNT> name{};
};

constexpr KindTable make_kind_table() {
    KindTable t;
    for (const KindRow& row : KIND_ROWS) {
        // The bounds are inclusive: row {2, 5, 0x20, 1} fills entries 2, 3, 4 and 5.
        for (int code = row.first; code <= row.last; ++code) {
            t.flags[static_cast<size_t>(code)] = row.flags;
            t.name[static_cast<size_t>(code)] = row.name;
        }
    }
    return t;
}

constexpr KindTable KIND_TABLE = make_kind_table();

// The rows cover every code once, in order.
constexpr bool rows_cover_all_codes() {
    int next = 0;
    for (const KindRow& row : KIND_ROWS) {
        // next is the code the row has to start at. After {2, 5} it is 6, which {6, 6} meets; a
        // gap, an overlap or a reversed range fails here.
        if (row.first != next || row.last < row.first) return false;
        next = row.last + 1;
    }
    // The last row ends at 212, leaving next at 213; a table that stops short or runs on is
    // refused.
    return next == KIND_CODE_COUNT;
}
static_assert(rows_cover_all_codes());

} // namespace

// Names are numbered by position, so inserting or removing one shifts every later number used in
// KIND_ROWS and the +12 in kind_subdivision_name. The leading NUL makes number 0 empty.
// KIND_NAME_COUNT has to follow the number of strings. A name starting with an octal digit would
// be swallowed by the \0 escape before it.
const char KIND_NAMES[] =
    "\0Country\0Continent\0Ocean\0Park\0River\0Ridge\0Canyon\0Reef\0Canal\0Road\0Rail Line\0"
    "Air Route\0Ship Route\0State\0Province\0Region\0Island\0Terr\0Metro\0Forest\0Desert\0"
    "Peninsula\0Wetland\0Ice Sheet\0Glacier\0Mtn Top\0Lake\0Reserv\0Sea\0Bay\0Harbor\0Gulf\0"
    "Hills\0Mtn Range\0Islands\0City\0Capital\0Nat Cap\0Nation\0Airport\0Port\0Dam\0"
    "Mil Base\0Air Base\0Sci Base\0Mtn Peak\0Volcano\0Feature\0Origin\0Destin\0Sound\0"
    "Strait\0Basin\0Inlet\0Channel";

namespace {
// Every byte value: codes beyond 212 have no flags.
constexpr std::array<uint8_t, 256> flags_by_code() {
    // The zero fill is what gives codes 213 to 255 their empty flags, so kind_flags can index with
    // any byte and needs no range check.
    std::array<uint8_t, 256> t{};
    for (size_t k = 0; k < KIND_CODE_COUNT; ++k) t[k] = KIND_TABLE.flags[k];
    return t;
}
} // namespace

// A constant expression, so the table is in place before any code can ask it.
extern const std::array<uint8_t, 256> KIND_FLAGS_BY_CODE = flags_by_code();

uint8_t kind_name_number(uint8_t kind) {
    // Unlike the flags, the names have entries for the 213 codes alone, so the code is checked
    // before indexing.
    return kind < KIND_CODE_COUNT ? KIND_TABLE.name[kind] : 0;
}

const char* kind_name_text(int n) {
    if (n < 0 || n >= KIND_NAME_COUNT) return "";
    return packed_string_at(KIND_NAMES, n);
}

const char* kind_name(const uint8_t* feature) {
    // Kind 10, for example, has name number 36, which is "City".
    return kind_name_text(kind_name_number(feature_kind(feature)));
}

const char* kind_subdivision_name(uint8_t kind) {
    // Kind 2 gives 14, "State", where kind_name would say "Country". The kind is not checked
    // against 2..6: 7 would give 19, "Metro", and from 44 up the sum passes 55 and the answer is
    // "".
    return kind_name_text(int{kind} + 12);
}
