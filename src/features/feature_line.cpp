// The feature line: the identified feature or point, its population or elevation, its
// latitude and longitude and the distance from the origin; error-log records come first.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "features/features.h"

OutputLines g_output_lines{};

namespace {

// Binary angle to minutes of arc, rounded.
int32_t minutes_of_arc(Angle a) {
    return fx_mul(5400, a);
}

// At most max characters of src and a terminator.
void copy_cut(char* dst, const char* src, size_t max) {
    size_t n = 0;
    while (n < max && src[n] != '\0') ++n;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

} // namespace

void format_lat_lon(const Identification& id, char* buffer, size_t size) {
    const int32_t m_lat = minutes_of_arc(id.point_lat);
    const int32_t m_lon = minutes_of_arc(id.point_lon);
    const int32_t a_lat = std::abs(m_lat), a_lon = std::abs(m_lon);
    std::snprintf(buffer, size, "%d^%02d'%c, %d^%02d'%c", static_cast<int>(a_lat / 60),
                  static_cast<int>(a_lat % 60), m_lat < 0 ? 'S' : 'N', static_cast<int>(a_lon / 60),
                  static_cast<int>(a_lon % 60), m_lon < 0 ? 'W' : 'E');
}

void ident_point_texts(Identification& id, int16_t force_distance) {
    char* distance = g_output_lines.distance_text;
    if (!id.point_valid) {
        id.point_text[0] = '\0';
        distance[0] = '\0';
        return;
    }
    if (id.feature >= 0) {
        copy_cut(id.point_text, id.name_text, sizeof id.point_text - 1);
    } else {
        format_lat_lon(id, g_output_lines.lat_lon_text, sizeof g_output_lines.lat_lon_text);
        copy_cut(id.point_text, g_output_lines.lat_lon_text, sizeof id.point_text - 1);
    }
    if (id.origin_set && (id.show_mode >= 1 || force_distance)) {
        // Distances reach 20004 km and stay positive in 16 bits through every unit factor.
        const auto km = static_cast<int16_t>(distance_km(id));
        std::snprintf(distance, DISTANCE_TEXT_MAX + 1, "%d%s", static_cast<int>(units_from_km(km)),
                      unit_suffix(g_view_options));
    } else {
        distance[0] = '\0';
        if (!id.origin_set) id.origin_text[0] = '\0';
    }
}

void ident_build_feature_line() {
    Identification& id = g_identification;
    OutputLines& out = g_output_lines;
    out.feature_line_changed = 1;
    out.feature_line[0] = '\0';
    if (!id.point_valid) return;
    // Composed at full length, then cut to what the line holds.
    char line[320]; // room for every field whole; the feature line keeps its first 75
    const size_t size = sizeof line;
    format_lat_lon(id, out.lat_lon_text, sizeof out.lat_lon_text);
    ident_point_texts(id, 0);
    if (id.feature < 0) {
        if (id.pole_region > 0)
            std::snprintf(line, size, "%s Pole Region %s  %s",
                          id.pole_region == 1 ? "North" : "South", out.lat_lon_text,
                          out.distance_text);
        else
            std::snprintf(line, size, "Latitude, Longitude %s  %s", out.lat_lon_text,
                          out.distance_text);
        copy_cut(out.feature_line, line, FEATURE_LINE_MAX);
        return;
    }
    char extra[24] = "";
    const uint16_t code = id.population;
    if (id.elevation != 0) {
        // Signed: an airport below sea level reads as a small negative height.
        std::snprintf(extra, sizeof extra, "(%d %s)",
                      static_cast<int>(elevation_in_units(id.elevation)),
                      elevation_unit_name(g_view_options));
    } else if ((code & 1) && code < 1000) {
        std::snprintf(extra, sizeof extra, "(Pop %d,000)", code - 1);
    } else if (code & 1) {
        std::snprintf(extra, sizeof extra, "(Pop %d,%03d,000)", (code - 1) / 1000,
                      (code - 1) % 1000);
    }
    const char* name = ident_quiz_phase() == 2 ? "Answer The Quiz" : id.name_text;
    std::snprintf(line, size, "%s%c %s %s %s %s", id.kind_text, id.kind_text[0] != '\0' ? ':' : ' ',
                  name, extra, out.lat_lon_text, out.distance_text);
    copy_cut(out.feature_line, line, FEATURE_LINE_MAX);
}

void feature_line_refresh() {
    OutputLines& out = g_output_lines;
    const int16_t count = error_log_count(g_error_log);
    if (out.errors_shown < count) {
        char text[ERROR_LINE_SIZE];
        error_log_format(g_error_log, text, sizeof text, count - 1);
        copy_cut(out.feature_line, text, FEATURE_LINE_MAX);
        out.feature_line_changed = 1;
        ++out.errors_shown;
        return;
    }
    ident_build_feature_line();
}
