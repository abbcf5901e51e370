// Find: features whose name, or a word of it, starts with the typed text, among the kinds the
// Find menu chose, in the loaded region or in the whole world file; each match is selected as
// if it had been clicked.
#include <cstring>

#include "features/features.h"
#include "mapdata/mapdata.h"

namespace {

constexpr size_t FIND_TEXT_MIN = 2;
constexpr size_t UNIT_NAME_COMPARED = 8;

// ASCII case folding only: names and typed texts are plain ASCII, and the result must not
// depend on the machine's locale.
char fold(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The first n characters of s equal text, case ignored (a shorter s differs at its NUL).
bool starts_with_folded(const char* s, const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (s[i] == '\0' || fold(s[i]) != fold(text[i])) return false;
    return true;
}

// The name or one of the words after its blanks starts with text.
bool name_matches(const char* name, const char* text, size_t n) {
    if (starts_with_folded(name, text, n)) return true;
    for (const char* p = std::strchr(name, ' '); p; p = std::strchr(p + 1, ' '))
        if (starts_with_folded(p + 1, text, n)) return true;
    return false;
}

} // namespace

int16_t find_feature(const TableHeader& table, const char* text, int16_t start) {
    const size_t n = std::strlen(text);
    if (n < FIND_TEXT_MIN) return -1;
    const uint8_t kinds = g_view_options.find_kinds;
    for (int32_t i = start < 0 ? 0 : start; i < table.total; ++i) {
        const auto index = static_cast<uint16_t>(i);
        if ((kind_flags(feature_kind(table_element(table, index))) & kinds) == 0) continue;
        const char* name = feature_name(table, index);
        // A name with a '#' carries a hidden part and is never offered.
        if (name_matches(name, text, n) && std::strchr(name, '#') == nullptr)
            return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t find_unit_by_name(const TableHeader& table, const char* name) {
    for (int32_t i = 0; i < table.total; ++i) {
        const auto index = static_cast<uint16_t>(i);
        if (!kind_is_country(feature_kind(table_element(table, index)))) continue;
        const char* own = feature_name(table, index);
        size_t k = 0;
        while (k < UNIT_NAME_COMPARED && fold(own[k]) == fold(name[k]) && name[k] != '\0') ++k;
        if (k == UNIT_NAME_COMPARED || (own[k] == '\0' && name[k] == '\0'))
            return static_cast<int16_t>(i);
    }
    return -1;
}

void find_and_select(const char* text, int16_t restart) {
    Identification& id = g_identification;
    ViewOptions& vo = g_view_options;
    id.point_valid = 0;
    const int16_t position = restart ? int16_t{-1} : id.feature;
    const int16_t start = wrap_i16(int32_t{position} + 1);
    if (vo.find_scope == 1) {
        const int16_t i = find_feature(g_world.features, text, start);
        ident_select_feature(g_world.features, i, 1);
        // The highlight follows the unit of that name in the loaded region.
        vo.shown_unit =
            vo.unit_name[0] != '\0' ? find_unit_by_name(g_region.features, vo.unit_name) : -1;
    } else {
        const int16_t i = find_feature(g_region.features, text, start);
        ident_select_feature(g_region.features, i, 1);
    }
}
