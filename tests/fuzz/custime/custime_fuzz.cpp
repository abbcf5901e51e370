// custime.dat of any length and content: the reader either keeps the record, loads the
// defaults, or loads values every user can take; a saved record reads back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "timekeeping/timekeeping.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool usable(const TimeSettings& s) {
    return s.zone < ZONE_COUNT && (s.hour_style == 12 || s.hour_style == 24) && s.date_style <= 2 &&
           s.summer_rule <= SUMMER_EUROPEAN && s.std_offset >= -1440 && s.std_offset <= 1440 &&
           s.idle_timeout >= 0;
}

bool same(const TimeSettings& a, const TimeSettings& b) {
    uint8_t x[TIME_SETTINGS_FILE_SIZE], y[TIME_SETTINGS_FILE_SIZE];
    settings_encode(a, x);
    settings_encode(b, y);
    for (size_t i = 0; i < TIME_SETTINGS_FILE_SIZE; ++i) {
        if (x[i] != y[i]) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "belvu-custime-fuzz";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "custime.dat").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    TimeSettings record{};
    settings_defaults(record);
    record.zone = 200; // a marker that only a whole record may replace
    const int16_t whole = settings_load_file(path.c_str(), record);
    check(whole == (size >= TIME_SETTINGS_FILE_SIZE ? 1 : 0));
    if (whole == 1) {
        check(usable(record));
        // Sanitising is idempotent and a saved record reads back unchanged.
        TimeSettings again = record;
        settings_sanitise(again);
        check(same(again, record));
        check(settings_save_file(path.c_str(), record) == 1);
        TimeSettings back{};
        check(settings_load_file(path.c_str(), back) == 1);
        check(same(back, record));
    } else {
        TimeSettings defaults{};
        settings_defaults(defaults);
        check(same(record, defaults));
    }

    // The whole chain downstream of the file: the zone and the texts of its settings.
    g_time_settings = record;
    zone_apply_abbreviation();
    if (record.zone == ZONE_OTHER)
        zone_set_custom(ZONE_OTHER, record.std_offset, record.summer_rule);
    SimClock clock{};
    clock.zone = record.zone;
    clock.sim_minutes = 1046661120;
    zone_local_time(clock);
    char text[DATE_TEXT_SIZE];
    format_clock_time(clock, text, sizeof text);
    format_calendar_date(text, sizeof text);
    return 0;
}
