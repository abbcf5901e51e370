// Identification: the click handler and the selection of a feature, shared with Find. The
// selection walks the parent chain for the time zone and the political unit, lets a state
// stand for its country, and looks up the feature's information text.
#include <cstring>

#include "features/features.h"
#include "features/ident_internal.h"
#include "mapdata/mapdata.h"
#include "texts/texts.h"
#include "timekeeping/timekeeping.h"

namespace {

// Turns a click or a Find result into the identified feature. A click passes through
// identify_point, which settles zone, origin and point before handing the query's index to
// ident_select_feature; Find enters at the selection directly. The selection fills
// g_identification and the political-unit fields of g_view_options, which later selections compare
// against. The hooks and the information file stay null until set, and are tested before use.
QuizPhaseFn g_quiz_phase = nullptr;
QuizBuildFn g_quiz_build = nullptr;
const IndexedTextFile* g_info_file = nullptr;

constexpr uint16_t ZONE_WORD_CODE_BITS = 0xFFF0;

bool valid_index(const TableHeader& t, int16_t i) {
    return i >= 0 && i < t.total;
}

// Does no range check: an index of -1 would be cast to 65535, so callers test with valid_index or
// parent_of first.
const uint8_t* record(const TableHeader& t, int16_t i) {
    return table_element(t, static_cast<uint16_t>(i));
}

// The parent of feature i, or -1 (also for a parent index the table does not hold).
int16_t parent_of(const TableHeader& t, int16_t i) {
    const int16_t p = feature_parent(record(t, i));
    return valid_index(t, p) ? p : -1;
}

uint8_t kind_of(const TableHeader& t, int16_t i) {
    return feature_kind(record(t, i));
}

bool is_state(uint8_t kind) {
    return kind >= 79 && kind <= 102;
}
bool is_point_kind(uint8_t kind) {
    return kind >= 10 && kind <= 33;
}
bool has_elevation(uint8_t kind) {
    return kind >= 21 && kind <= 28;
}
bool is_political_unit(uint8_t kind) {
    return kind_is_country(kind) || (kind >= 103 && kind <= 128);
}

// dst needs max + 1 bytes. strncpy fills the rest with zeros, so no tail of an earlier, longer
// text stays in the field.
void copy_cut(char* dst, const char* src, size_t max) {
    std::strncpy(dst, src, max);
    dst[max] = '\0';
}

int16_t info_lookup(const char* name, const char* second) {
    return text_file_find(*g_info_file, text_key(name, second));
}

// The time zone of the nearest record up the chain from i that has one; false when none does.
bool take_zone_up_the_chain(const TableHeader& table, int16_t i) {
    for (int16_t j = i, n = 0; j >= 0 && n < FEATURE_PARENT_STEPS_MAX;
         j = parent_of(table, j), ++n) {
        const uint16_t word = feature_zone_word(record(table, j));
        if (word & ZONE_WORD_CODE_BITS) {
            g_zone_codes[ZONE_LOCAL] = static_cast<uint16_t>(word & ZONE_WORD_CODE_BITS);
            event_raise(EV_STATUS_LINE);
            return true;
        }
    }
    return false;
}

// The political unit of feature i; a clicked state stands for its country (which becomes the
// identified feature) unless countries are split. A change of the unit shown split redraws.
// True when the state stood for its parent.
bool select_political_unit(const TableHeader& table, int16_t i, int16_t from_find,
                           Identification& id, ViewOptions& vo) {
    const int16_t parent = parent_of(table, i);
    bool stood_for_parent = false;
    int16_t unit = -1;
    if (is_state(kind_of(table, i)) && parent >= 0 && !from_find && vo.split_country == 0) {
        id.feature = parent;
        unit = parent;
        stood_for_parent = true;
    } else {
        for (int16_t j = i, n = 0; j >= 0 && n < FEATURE_PARENT_STEPS_MAX;
             j = parent_of(table, j), ++n) {
            if (is_political_unit(kind_of(table, j))) {
                unit = j;
                break;
            }
        }
    }
    vo.unit_index = unit;
    vo.unit_is_country = unit >= 0 && kind_is_country(kind_of(table, unit));
    if (stood_for_parent) vo.unit_is_country = 1;
    if (unit >= 0)
        copy_cut(vo.unit_name, feature_name(table, static_cast<uint16_t>(unit)),
                 sizeof vo.unit_name - 1);
    else
        vo.unit_name[0] = '\0';

    if (vo.map_style > 0 && vo.split_country == 1 && vo.unit_index != vo.shown_unit &&
        (vo.unit_is_country || vo.shown_unit_is_country))
        event_raise(EV_REDRAW);
    vo.shown_unit = vo.unit_index;
    vo.shown_unit_is_country = vo.unit_is_country;
    return stood_for_parent;
}

// A point feature's (or a found feature's) position, with the nominal zone there when the
// chain had none; a point feature's elevation or population.
void take_feature_values(const uint8_t* rec, int16_t from_find, bool zone_found,
                         Identification& id) {
    const uint8_t kind = feature_kind(rec);
    if (from_find || is_point_kind(kind)) {
        id.point_lon = feature_lon(rec);
        id.point_lat = feature_lat(rec);
        id.point_valid = 1;
        if (!zone_found) zone_set_nominal(ZONE_LOCAL, id.point_lat, id.point_lon);
    }
    id.elevation = 0;
    id.population = 0;
    if (is_point_kind(kind)) {
        const uint16_t value = feature_magnitude(rec);
        if (has_elevation(kind))
            id.elevation = static_cast<int16_t>(value);
        else
            id.population = value;
    }
}

// The name and kind texts: the feature's name, then ", " and its parent's name when both fit;
// a state's own parent is skipped for its country. Joined, the text stops one short of its
// field.
void compose_name_texts(const TableHeader& table, bool stood_for_parent, const ViewOptions& vo,
                        Identification& id) {
    constexpr size_t JOINED_LENGTH = NAME_TEXT_LENGTH - 1;
    constexpr size_t SEPARATOR_LENGTH = 2; // ", "
    const int16_t f = id.feature;
    const uint8_t* rec = record(table, f);
    const uint8_t kind = feature_kind(rec);
    const size_t l1 = visible_name_copy(id.name_text, feature_name(table, static_cast<uint16_t>(f)),
                                        NAME_TEXT_LENGTH);
    copy_cut(id.kind_text, kind_name(rec), KIND_TEXT_LENGTH);

    const int16_t own_parent = parent_of(table, f);
    if (own_parent < 0) return;
    int16_t shown = own_parent;
    if (is_state(kind_of(table, own_parent)) && vo.split_country == 0 &&
        parent_of(table, own_parent) >= 0)
        shown = parent_of(table, own_parent);
    const char* pname = feature_name(table, static_cast<uint16_t>(shown));
    const size_t l2 = std::strlen(pname);
    if (l1 + l2 <= NAME_TEXT_LENGTH - SEPARATOR_LENGTH) {
        if (l1 > 0) {
            std::strcat(id.name_text, ", ");
            visible_name_copy(id.name_text + l1 + SEPARATOR_LENGTH, pname,
                              JOINED_LENGTH - SEPARATOR_LENGTH - l1);
        } else {
            visible_name_copy(id.name_text, pname, JOINED_LENGTH);
        }
    }
    if (is_state(kind) && !stood_for_parent)
        copy_cut(id.kind_text, kind_subdivision_name(kind_of(table, shown)), KIND_TEXT_LENGTH);
}

// The information text, under the feature's own name or else under its parent's; each name is
// keyed with its parent's unless it is a political unit.
void find_info_topic(const TableHeader& table, Identification& id) {
    id.info_topic = -1;
    id.info_from_parent = 0;
    if (g_info_file == nullptr) return;
    const int16_t f = id.feature;
    const uint8_t kind = kind_of(table, f);
    const int16_t own_parent = parent_of(table, f);
    const char* parent_name = "";
    if (own_parent >= 0 && !is_political_unit(kind))
        parent_name = feature_name(table, static_cast<uint16_t>(own_parent));
    id.info_topic = info_lookup(feature_name(table, static_cast<uint16_t>(f)), parent_name);
    if (id.info_topic < 0 && own_parent >= 0) {
        const int16_t grand = parent_of(table, own_parent);
        const char* grand_name = "";
        if (grand >= 0 && !is_political_unit(kind_of(table, own_parent)))
            grand_name = feature_name(table, static_cast<uint16_t>(grand));
        id.info_topic =
            info_lookup(feature_name(table, static_cast<uint16_t>(own_parent)), grand_name);
        id.info_from_parent = 1;
    }
}

} // namespace

size_t visible_name_copy(char* dst, const char* src, size_t max) {
    size_t n = 0;
    while (n < max) {
        const auto c = static_cast<unsigned char>(src[n]);
        // The unsigned value makes the test for 128 work whatever the sign of char. The
        // terminating NUL is below '&' too, so it also ends the loop.
        if (c >= 128 || (c < '&' && c != ' ')) break;
        dst[n] = static_cast<char>(c);
        ++n;
    }
    dst[n] = '\0';
    return n;
}

void ident_set_quiz_hooks(QuizPhaseFn phase, QuizBuildFn build_question) {
    g_quiz_phase = phase;
    g_quiz_build = build_question;
}

int16_t ident_quiz_phase() {
    return g_quiz_phase != nullptr ? g_quiz_phase() : 0;
}

void ident_set_info_file(const IndexedTextFile* file) {
    g_info_file = file;
}

void ident_take_point(Identification& id, const Camera& c) {
    id.point_lat = c.pick_lat;
    id.point_lon = c.pick_lon;
    id.point_valid = c.pick_valid;
}

void identify_point(const Camera& c) {
    Identification& id = g_identification;
    if (!c.pick_valid) return;
    zone_set_nominal(ZONE_LOCAL, c.pick_lat, c.pick_lon);
    event_raise(EV_STATUS_LINE);
    origin_auto(id);
    id.pole_region = 0;
    int16_t result = -1;
    if (g_view_options.ident_mode != 0) {
        result = point_query(g_region, c.pick_lat, c.pick_lon, g_view_options.ident_mode,
                             pick_tolerance(c.pick_range, c.focal));
        id.pole_region = g_point_query.pole_region;
        // A symbol drawn under the pointer names its feature, whatever the whole-km pick says.
        if (g_view_options.ident_mode == QUERY_MODE_ANYTHING) {
            const int16_t symbol = drawn_symbol_at(c, g_region.features);
            if (symbol >= 0) {
                result = symbol;
                id.pole_region = 0;
            }
        }
    }
    ident_take_point(id, c);
    ident_select_feature(g_region.features, result, 0);
    if (g_view_options.ident_mode != 0 && ident_quiz_phase() != 0 && g_quiz_build != nullptr)
        g_quiz_build();
}

void ident_select_feature(const TableHeader& table, int16_t i, int16_t from_find) {
    Identification& id = g_identification;
    ViewOptions& vo = g_view_options;
    if (!valid_index(table, i)) {
        id.feature = -1;
        id.info_topic = wrap_i16(int32_t{id.pole_region} - 1);
        return;
    }
    id.feature = i;
    const bool zone_found = take_zone_up_the_chain(table, i);
    const bool stood_for_parent = select_political_unit(table, i, from_find, id, vo);
    take_feature_values(record(table, id.feature), from_find, zone_found, id);
    compose_name_texts(table, stood_for_parent, vo, id);
    find_info_topic(table, id);
}
