// The status line: whether the clock runs true or simulated, the local time and zone, the
// date, and the eye's altitude in the chosen units.
#include <cstdio>

#include "features/features.h"
#include "timekeeping/timekeeping.h"

void status_line_build(const Camera& c, const SimClock& clock) {
    zone_set_nominal(ZONE_EYE, c.lat, camera_geo_lon(c));
    zone_local_time(clock);
    char time_text[TIME_TEXT_SIZE] = "";
    char date_text[DATE_TEXT_SIZE] = "";
    format_clock_time(clock, time_text, sizeof time_text);
    format_calendar_date(date_text, sizeof date_text);
    const char* label = g_zone_state.label != nullptr ? g_zone_state.label : "";
    OutputLines& out = g_output_lines;
    std::snprintf(out.status_line, sizeof out.status_line, "%s Time %s%s   %s     Altitude %d%s",
                  clock.in_sync == 1 ? "True" : "Sim", time_text, label, date_text,
                  static_cast<int>(units_from_km(camera_altitude(c))), unit_suffix(g_view_options));
    out.status_line_changed = 1;
}
