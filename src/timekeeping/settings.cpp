// The time settings record and its file custime.dat: 11 bytes, little-endian, no header.
#include <cstdio>
#include <string>

#include "core/core.h"
#include "host/host.h"
#include "host/safe_save.h"
#include "timekeeping/timekeeping.h"

// Holds the settings in memory and moves them to and from disk through a fixed byte layout.
// Loading decodes the bytes and then sanitises the record, so out-of-range values are replaced
// before the caller sees them; saving encodes the record as it stands. The initial values here
// repeat those of settings_defaults, so a change to one belongs in the other too.
TimeSettings g_time_settings = {12, 0, SUMMER_AMERICAN, 0, -300, ZONE_DEFAULT, 0, 0, 0};

void settings_defaults(TimeSettings& record) {
    record.hour_style = 12;
    record.date_style = 0;
    record.summer_rule = SUMMER_AMERICAN;
    record.reserved = 0;
    record.std_offset = -300;
    record.zone = ZONE_DEFAULT;
    record.abbrev_1 = 0;
    record.abbrev_2 = 0;
    record.idle_timeout = 0;
}

// Fields are picked out one by one because idle_timeout starts at the odd offset 9, which a plain
// copy of the struct could not be relied on to match. settings_encode has to mirror each offset.
void settings_decode(TimeSettings& record, const uint8_t bytes[TIME_SETTINGS_FILE_SIZE]) {
    record.hour_style = bytes[0];
    record.date_style = bytes[1];
    record.summer_rule = bytes[2];
    record.reserved = bytes[3];
    record.std_offset = le_get_i16(bytes + 4);
    record.zone = bytes[6];
    record.abbrev_1 = bytes[7];
    record.abbrev_2 = bytes[8];
    record.idle_timeout = le_get_i16(bytes + 9);
}

void settings_encode(const TimeSettings& record, uint8_t bytes[TIME_SETTINGS_FILE_SIZE]) {
    bytes[0] = record.hour_style;
    bytes[1] = record.date_style;
    bytes[2] = record.summer_rule;
    bytes[3] = record.reserved;
    le_put_i16(bytes + 4, record.std_offset);
    bytes[6] = record.zone;
    bytes[7] = record.abbrev_1;
    bytes[8] = record.abbrev_2;
    le_put_i16(bytes + 9, record.idle_timeout);
}

// Each field is repaired on its own, so one bad byte does not cost the user the other settings.
void settings_sanitise(TimeSettings& record) {
    if (record.zone >= ZONE_COUNT) record.zone = ZONE_DEFAULT;
    if (record.hour_style != 12) record.hour_style = 24;
    if (record.date_style > 2) record.date_style = 0;
    if (record.summer_rule > SUMMER_EUROPEAN) record.summer_rule = SUMMER_NONE;
    // The zone code keeps the offset in a signed byte of quarter hours.
    if (record.std_offset < -1440 || record.std_offset > 1440) record.std_offset = -300;
    if (record.idle_timeout < 0) record.idle_timeout = 0;
}

// A file that cannot be opened leaves the record untouched, while a short one resets it to the
// defaults; both return 0. Bytes after the eleventh are ignored.
int16_t settings_load_file(const char* path, TimeSettings& record) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return 0;
    uint8_t bytes[TIME_SETTINGS_FILE_SIZE];
    const bool whole = std::fread(bytes, TIME_SETTINGS_FILE_SIZE, 1, file) == 1;
    std::fclose(file);
    if (!whole) {
        settings_defaults(record);
        return 0;
    }
    settings_decode(record, bytes);
    settings_sanitise(record);
    return 1;
}

int16_t settings_load() {
    const std::string path = host_read_path(TIME_SETTINGS_FILE);
    int16_t whole = 0;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
        whole = settings_load_file(path.c_str(), g_time_settings);
    } else {
        // The host's zone as it stands in the PC clock's year (the --clock year headless).
        RtcDate today{};
        host_rtc_read_date(&today);
        auto bcd = [](uint8_t b) { return 10 * (b >> 4) + (b & 0x0F); };
        const int year = bcd(today.century_bcd) * 100 + bcd(today.year_bcd);
        settings_follow_host_zone(g_time_settings, host_time_zone(year));
    }
    host_rtc_keep_zone(pc_clock_zone_offset);
    return whole;
}

// Through the safe save, so a failed save leaves the old settings whole.
int16_t settings_save_file(const char* path, const TimeSettings& record) {
    uint8_t bytes[TIME_SETTINGS_FILE_SIZE];
    settings_encode(record, bytes);
    return safe_save(path, bytes, TIME_SETTINGS_FILE_SIZE) ? 1 : 0;
}

int16_t settings_save() {
    return settings_save_file(host_user_path(TIME_SETTINGS_FILE).c_str(), g_time_settings);
}
