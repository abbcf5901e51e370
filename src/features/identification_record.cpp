// The Identification record: defaults and its file form.
#include "features/features.h"

// Holds the one identification record and turns it into its 124-byte saved form and back. The
// bytes carry no field tags, so write and read must name the same fields in the same order and
// widths: 98 bytes for the feature index and four texts, then thirteen 16-bit values.
constinit Identification g_identification = identification_defaults();

void identification_write(const Identification& id, uint8_t out[IDENTIFICATION_FILE_SIZE]) {
    LeWriter w{out};
    w.i16(id.feature);
    w.text(id.kind_text, sizeof id.kind_text);
    w.text(id.name_text, sizeof id.name_text);
    w.text(id.origin_text, sizeof id.origin_text);
    w.text(id.point_text, sizeof id.point_text);
    w.i16(id.elevation);
    // The cast keeps all 16 bits and the reader casts back, so codes above 32767 survive the
    // signed field.
    w.i16(static_cast<int16_t>(id.population));
    w.i16(id.show_mode);
    w.i16(id.origin_mode);
    w.i16(id.point_lon);
    w.i16(id.point_lat);
    w.i16(id.point_valid);
    w.i16(id.origin_lon);
    w.i16(id.origin_lat);
    w.i16(id.origin_set);
    w.i16(id.pole_region);
    w.i16(id.info_topic);
    w.i16(id.info_from_parent);
}

void identification_read(Identification& id, const uint8_t in[IDENTIFICATION_FILE_SIZE]) {
    LeReader r{in};
    id.feature = r.i16();
    r.text(id.kind_text, sizeof id.kind_text);
    r.text(id.name_text, sizeof id.name_text);
    r.text(id.origin_text, sizeof id.origin_text);
    r.text(id.point_text, sizeof id.point_text);
    id.elevation = r.i16();
    id.population = static_cast<uint16_t>(r.i16());
    id.show_mode = r.i16();
    id.origin_mode = r.i16();
    id.point_lon = r.i16();
    id.point_lat = r.i16();
    id.point_valid = r.i16();
    id.origin_lon = r.i16();
    id.origin_lat = r.i16();
    id.origin_set = r.i16();
    id.pole_region = r.i16();
    id.info_topic = r.i16();
    id.info_from_parent = r.i16();
}

int32_t population_thousands(uint16_t code) {
    // An even code means unknown; 2501 gives 2500, that is 2.5 million.
    if ((code & 1) == 0) return -1;
    return int32_t{code} - 1;
}
