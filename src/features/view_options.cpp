// The ViewOptions record: defaults, its file form, and the unit conversions.
#include "features/features.h"

constinit ViewOptions g_view_options = view_options_defaults();

// File form: the fields in order, each 16-bit field on an even offset (find_kinds takes a
// byte and a pad byte), and two reserved bytes at the end: 40 bytes.
void view_options_write(const ViewOptions& vo, uint8_t out[VIEW_OPTIONS_FILE_SIZE]) {
    LeWriter w{out};
    w.i16(vo.map_style);
    w.i16(vo.season_index);
    w.i16(vo.political_rotation);
    w.i16(vo.detail_factor);
    w.i16(vo.units);
    w.i16(vo.split_country);
    w.i16(vo.find_scope);
    w.u8(vo.find_kinds);
    w.u8(0);
    w.i16(vo.ident_mode);
    w.i16(vo.unit_index);
    w.i16(vo.unit_is_country);
    w.i16(vo.shown_unit);
    w.i16(vo.shown_unit_is_country);
    w.text(vo.unit_name, sizeof vo.unit_name);
    w.i16(vo.show_arrows);
    w.i16(0);
}

void view_options_read(ViewOptions& vo, const uint8_t in[VIEW_OPTIONS_FILE_SIZE]) {
    LeReader r{in};
    vo.map_style = r.i16();
    vo.season_index = r.i16();
    vo.political_rotation = r.i16();
    vo.detail_factor = r.i16();
    vo.units = r.i16();
    vo.split_country = r.i16();
    vo.find_scope = r.i16();
    vo.find_kinds = r.u8();
    r.u8();
    vo.ident_mode = r.i16();
    vo.unit_index = r.i16();
    vo.unit_is_country = r.i16();
    vo.shown_unit = r.i16();
    vo.shown_unit_is_country = r.i16();
    r.text(vo.unit_name, sizeof vo.unit_name);
    vo.show_arrows = r.i16();
}

const Q14 UNIT_FACTORS[9] = {16384, 26367, 30341,  // to kilometres
                             16384, 10181, 8847,   // from kilometres
                             4994,  16384, 16384}; // feet to metres only for kilometres
const char UNIT_SUFFIXES[] = " Km\0 Mi\0 Nm";
const char ELEVATION_UNIT_NAMES[] = "Meters\0Feet";

namespace {

// A units value from a damaged view counts as kilometres rather than reading past the table.
int units_column(const ViewOptions& vo) {
    return (vo.units >= 0 && vo.units <= 2) ? vo.units : UNITS_KILOMETERS;
}

} // namespace

int16_t political_colouring_on(const ViewOptions& vo) {
    return vo.map_style > 0;
}

int16_t unit_is_split(const ViewOptions& vo, int16_t unit) {
    return vo.split_country == 2 || (vo.split_country == 1 && unit == vo.shown_unit);
}

int16_t units_to_km(const ViewOptions& vo, int16_t value) {
    return fx_mul(UNIT_FACTORS[0 + units_column(vo)], value);
}

int16_t units_from_km(const ViewOptions& vo, int16_t km) {
    return fx_mul(UNIT_FACTORS[3 + units_column(vo)], km);
}

int16_t elevation_in_units(const ViewOptions& vo, int16_t feet) {
    return fx_mul(UNIT_FACTORS[6 + units_column(vo)], feet);
}

const char* unit_suffix(const ViewOptions& vo) {
    return packed_string_at(UNIT_SUFFIXES, units_column(vo));
}

const char* elevation_unit_name(const ViewOptions& vo) {
    return packed_string_at(ELEVATION_UNIT_NAMES, units_column(vo) == 0 ? 0 : 1);
}
