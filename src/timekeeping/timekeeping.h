// Time and calendar: minute counts and calendar dates, the summer-time rules, the PC's
// real-time clock, the simulated clock and the Sun, time zones, the time settings file
// custime.dat, and the time and date texts. Shared by belvu and setup.
//
// All time is a signed 32-bit count of UTC minutes: minute 0 is 00:00 of day 0, and day n
// is Julian Day Number n + 1,721,045 (1 January 1990 00:00 is minute 1,046,661,120). Dates
// before 15 October 1582 are Julian, from that day on Gregorian. Integer arithmetic only.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Calendar ---------------------------------------------------------------------------

// A broken-down date; thirteen 16-bit fields in this order.
struct CalendarDate {
    int16_t second;          // 0..59 (0 when derived from a minute count)
    int16_t minute;          // 0..59
    int16_t hour;            // 0..23
    int16_t day;             // day of the month, from 1
    int16_t month;           // 0..11, 0 = January
    int16_t year_since_1900; // year - 1900
    int16_t weekday;         // 0..6, 0 = Sunday
    int16_t day_of_year;     // from 0 = 1 January
    int16_t source;          // -1 filled from the hardware clock, 0 derived from minutes
    int16_t offset;          // minutes added to UTC to form this local date
    int16_t year;            // full year; YEAR_NO_READING when no clock reading exists
    int16_t cycle_base_year; // year rounded down to a multiple of 4
    int16_t cycle_day;       // day within the four-year cycle from 1 January of the base year
};

constexpr int16_t YEAR_NO_READING = -32768;
constexpr int32_t MINUTES_PER_FOUR_THOUSAND_YEARS = 2103840000; // 4000 x 525,960

// Summer-time rules (SummerRule); 0 and 1 both mean none.
constexpr int16_t SUMMER_NONE = 1;
constexpr int16_t SUMMER_AMERICAN = 2;
constexpr int16_t SUMMER_BRITISH = 3;
constexpr int16_t SUMMER_EUROPEAN = 4;

// Month lengths: one leap year, four common years, a final 31 (61 entries).
extern const int8_t CALENDAR_MONTH_LENGTHS[61];
// Days by which the Gregorian calendar runs ahead of the Julian, century index 15..40.
extern const int8_t GREGORIAN_CORRECTIONS[26];

// Fills every field for the local time minutes + offset; returns 1.
// Times before year 0 (even the most negative count) still give a valid date and weekday.
int16_t calendar_from_minutes(CalendarDate& date, int32_t minutes, int16_t offset);
// The UTC minute count of the date (its offset taken off); 0 for YEAR_NO_READING.
int32_t calendar_to_minutes(const CalendarDate& date);
// "YYYY-MM-DDTHH:MM" (a UTC moment of the command line) as its UTC minute count: false for
// any other text, a year outside 1900..2100 or a day the month does not have.
bool utc_text_to_minutes(const char* text, int32_t* minutes);
// Clamps y to 1..4000 and sets year, year_since_1900, cycle_base_year (not cycle_day).
void calendar_set_year(CalendarDate& date, int16_t year);
// Recomputes cycle_day and day_of_year from day, month and year; returns day_of_year.
// Day is not checked against the month (31 April counts as 1 May); a month outside 0..11
// is taken as 0 or 11 so the month table is never read past its end.
int16_t calendar_compute_cycle_day(CalendarDate& date);
// Derives day, month, year, year_since_1900 and day_of_year from the cycle fields.
void calendar_split_cycle_day(CalendarDate& date);
// Gregorian-minus-Julian days for the date's cycle (0 before the 1582 switch).
int16_t gregorian_correction(const CalendarDate& date);
// 1 when the local date lies in summer time under the rule (2..4), else 0. The change
// happens at 02:00 local time on the rule's Sundays.
int16_t summer_time_in_effect(const CalendarDate& date, int16_t rule);

// ---- The PC's real-time clock -------------------------------------------------------------

// The last reading of the real-time clock, decoded from BCD.
struct HardwareClockReading {
    uint8_t seconds, minutes, hours, day, month /* 1..12 */, year /* two digits */, century;
    uint8_t valid; // 0 until the first reading
};
extern HardwareClockReading g_hardware_clock;

// Reads the host's real-time clock (time then date) into g_hardware_clock.
void read_hardware_clock();
// Fills date from the last reading, taken as local time at offset minutes east of UTC;
// returns day_of_year, or 0 (and year = YEAR_NO_READING) when nothing was read yet.
int16_t calendar_from_hardware_clock(CalendarDate& date, int16_t offset);

// ---- Time settings: custime.dat -----------------------------------------------------------

// The 11-byte record of custime.dat, read and written field by field, little-endian.
struct TimeSettings {
    uint8_t hour_style;  // 12 = 12-hour clock with AM/PM, else 24-hour
    uint8_t date_style;  // 0 month-day-year, 1 day-month-year, 2 year-month-day
    uint8_t summer_rule; // 0/1 none, 2 American, 3 British, 4 European
    uint8_t reserved;    // kept and written back unchanged
    int16_t std_offset;  // standard offset of the home zone, minutes east of UTC
    uint8_t zone;        // home zone, index into the zone table
    uint8_t abbrev_1;    // letters of the "Other" zone's abbreviation
    uint8_t abbrev_2;
    int16_t idle_timeout; // seconds without input before "demotmo" is shown; 0 = never
};

constexpr size_t TIME_SETTINGS_FILE_SIZE = 11;
constexpr const char* TIME_SETTINGS_FILE = "custime.dat";

// The program's one record; holds the defaults from static initialisation on.
extern TimeSettings g_time_settings;

// 12-hour clock, month-day-year, American rule, UTC-5, zone 8 (EST), no time-out.
void settings_defaults(TimeSettings& record);
// Whole record from bytes / to bytes (11 each).
void settings_decode(TimeSettings& record, const uint8_t bytes[TIME_SETTINGS_FILE_SIZE]);
void settings_encode(const TimeSettings& record, uint8_t bytes[TIME_SETTINGS_FILE_SIZE]);
// Replaces values that neither program can use by safe ones, so nothing downstream indexes
// or encodes out of range:
//   zone outside 0..14            -> 8 (Eastern, the default home zone)
//   hour_style other than 12      -> 24 (the same 24-hour clock, named as setup names it)
//   date_style outside 0..2       -> 0 (month-day-year)
//   summer_rule outside 0..4      -> 1 (none; such a rule never gives summer time anyway)
//   std_offset outside -1440..1440 -> -300 (the default; a day or more is no zone)
//   idle_timeout below 0          -> 0 (never)
// reserved and the abbreviation letters are kept as they are.
void settings_sanitise(TimeSettings& record);
// Reads custime.dat (the user's own, else one shipped in the run folder) into
// g_time_settings; returns 1 when a whole record was read (then sanitised). Missing file: 0
// and the home zone follows the host's (settings_follow_host_zone). Short file: 0, defaults.
// Either way the PC clock keeps the home zone from then on (pc_clock_zone_offset).
int16_t settings_load();
int16_t settings_load_file(const char* path, TimeSettings& record);
// setup only. Writes the record to a temporary file beside custime.dat and renames it over
// the old one; returns 1 on success. Any short write, failed flush, close or rename returns
// 0, removes the temporary file and leaves an existing custime.dat as it was.
int16_t settings_save();
int16_t settings_save_file(const char* path, const TimeSettings& record);

// With no custime.dat the home zone follows the host's: one of the named zones 2..14 when
// its standard offset matches and both have summer time or neither has, else zone 3
// ("Other") with the host's standard offset, the closest summer rule and two letters from
// the host's abbreviation. The clock and date styles and the time-out are left alone.
struct HostZone;
void settings_follow_host_zone(TimeSettings& record, const HostZone& host);
// The two letters of the "Other" zone's names from a host abbreviation: "NZST" N Z, "IST"
// blank I, "CET" C E; 0 0 when it holds anything but letters.
void home_zone_letters(const char* name, uint8_t* first, uint8_t* second);
// Minutes east of UTC that the PC clock keeps at a UTC moment (seconds from 1970) under the
// home zone of g_time_settings: its standard offset, plus 60 while its rule has summer time.
int16_t pc_clock_zone_offset(int64_t utc_seconds);

// ---- Time zones -----------------------------------------------------------------------------

constexpr int ZONE_COUNT = 15;
constexpr int ZONE_ABBREV_SIZE = 6; // five characters and a terminator
constexpr int16_t ZONE_EYE = 0;     // nominal zone of the eye point
constexpr int16_t ZONE_LOCAL = 1;   // nominal zone of the point last identified or found
constexpr int16_t ZONE_UNIVERSAL = 2;
constexpr int16_t ZONE_OTHER = 3;   // the settings' own zone
constexpr int16_t ZONE_DEFAULT = 8; // Eastern

// Zone code: high byte the standard offset in quarter hours (signed), bits 4..7 the rule.
extern uint16_t g_zone_codes[ZONE_COUNT];
// Abbreviation rows: [0] standard, [1] summer; each 15 slots of 6 bytes, as a choice list
// reads them.
extern char g_zone_abbrevs[2][ZONE_COUNT][ZONE_ABBREV_SIZE];
// setup's standard offsets by zone index (entry 3 follows the typed offset).
extern int16_t g_zone_std_offsets[ZONE_COUNT];
// setup's names for zones 2..14 as a packed string sequence (entry 0 is zone 2).
extern const char ZONE_SETUP_NAMES[];

// What the status line shows for the clock's zone.
struct ZoneState {
    int16_t summer_flag;     // 1 while the chosen zone is on summer time
    CalendarDate local_date; // the simulated time in the chosen zone
    const char* label;       // an abbreviation slot, "UTC" or label_buffer
    char label_buffer[10];   // "UTC+10", "UTC-3:30"
    int16_t abbrev_row;      // 0 standard, 1 summer: which row the zone list shows
};
extern ZoneState g_zone_state;

// Copies abbrev_1, abbrev_2 of g_time_settings into the "XX" of zone 3's names.
void zone_apply_abbreviation();
// code = (offset / 15) * 256 + rule * 16 for entry index (ignored outside 0..14).
void zone_set_custom(int16_t index, int16_t offset, int16_t rule);
// The nominal zone of a point (binary angles): whole hours from the longitude, no summer
// time; UTC beyond 75 degrees of latitude.
void zone_set_nominal(int16_t index, int16_t latitude, int16_t longitude);
// The signed standard offset in minutes of a zone code.
int16_t zone_code_offset(uint16_t code);
// The abbreviation row the Time menu's zone list shows now (15 slots of 6 bytes).
const char* zone_abbreviation_row();

struct SimClock;
// Fills g_zone_state for the clock's zone, summer_mode and sim_minutes. In Auto, summer time
// begins at 02:00 standard and ends at 02:00 summer time; the repeated hour reads as standard
// time at every call. A clock zone outside 0..14 (a damaged saved view) is read as zone 8.
void zone_local_time(const SimClock& clock);

// ---- Simulated clock and the Sun ------------------------------------------------------------

// The simulated clock; fields in this order (saved with views).
struct SimClock {
    int32_t start_minutes;   // real UTC minutes at the base point
    int32_t shown_minutes;   // simulated time last shown on the status line
    int32_t lit_minutes;     // simulated time last used to light the globe
    int32_t adjust_minutes;  // simulated minus real time at the base point
    int32_t real_minutes;    // real UTC minutes at the last update
    int32_t sim_minutes;     // simulated UTC minutes
    int16_t real_seconds;    // seconds of the real-time clock at the last update
    int16_t start_seconds;   // seconds of the real-time clock at the base point
    int16_t speed;           // 0 or less stopped, 1 real time
    int16_t in_sync;         // 1 when sim_minutes equals real_minutes
    int16_t zone;            // chosen zone 0..14
    int16_t summer_mode;     // 0 Auto, 1 DST forced, 2 Std forced
    int16_t pc_clock_offset; // minutes east of UTC that the PC clock keeps
    int16_t sun_declination; // binary angle, positive north
    int16_t sun_hour_angle;  // Greenwich hour angle, binary angle, positive west
};

constexpr int16_t SUMMER_MODE_AUTO = 0;
constexpr int16_t SUMMER_MODE_DST = 1;
constexpr int16_t SUMMER_MODE_STD = 2;

// The program's one clock.
extern SimClock g_sim_clock;

// The Time menu's speed factors and their labels (packed, 13 entries).
constexpr int SPEED_COUNT = 13;
extern const int16_t SIMCLOCK_SPEEDS[SPEED_COUNT];
extern const char SIMCLOCK_SPEED_LABELS[];

// Sun constants.
constexpr int32_t TROPICAL_YEAR_MINUTES = 525949;
constexpr int32_t SUN_PHASE_REFERENCE = 23303;
constexpr int32_t SUN_EQUINOX_REFERENCE = 136204;
constexpr int16_t SUN_OBLIQUITY = 4269; // 23.45 degrees
constexpr int16_t SUN_ORBIT_CORRECTION_Q14 = 338;
extern const int8_t EQUATION_OF_TIME[105];

// Start-up: loads the settings, speed 1, reset to now, home zone from the settings.
void simclock_init(SimClock& clock);
// Simulated time := real time (speed unchanged); takes the PC clock as keeping summer time
// when the home rule says so.
void simclock_reset_to_now(SimClock& clock);
// Brings the clock up to date; raises EV_REDRAW when the simulated time moved 2 or more
// minutes from lit_minutes, and EV_TIME_JUMP too at 5 or more.
void simclock_update(SimClock& clock);
// The current simulated time becomes the new base point, unchanged.
void simclock_rebase(SimClock& clock);
// Changes the speed without a jump; returns 1 if it changed, 0 if already in force.
int16_t simclock_set_speed(SimClock& clock, int16_t factor);
// Shifts the simulated time by n minutes.
void simclock_adjust(SimClock& clock, int32_t minutes);
// 0..365 from the solar phase of sim_minutes.
int16_t solar_day_of_year(const SimClock& clock);
// sun_declination and sun_hour_angle from sim_minutes.
void sun_position_update(SimClock& clock);

// ---- Time and date texts --------------------------------------------------------------------

extern const char MONTH_ABBREVS[];   // "Jan".."Dec", four-byte slots
extern const char WEEKDAY_ABBREVS[]; // "Sun".."Sat", four-byte slots

constexpr size_t TIME_TEXT_SIZE = 16; // "12:05 AM " and room for an unchecked minute
constexpr size_t DATE_TEXT_SIZE = 24; // "Mon, Jan  1, 1990"

// The time of g_zone_state.local_date: "%2d:%02d %s", AM/PM when hour_style is 12 and the
// clock's zone is not Univ.
void format_clock_time(const SimClock& clock, char* buffer, size_t size);
// The date of g_zone_state.local_date in the date_style of g_time_settings; nothing is
// written for a style outside 0..2.
void format_calendar_date(char* buffer, size_t size);
// Parses "7:30 pm", "12 a", "9" into the hour and minute of g_zone_state.local_date;
// returns 1 if either changed. An hour of 24 or more becomes 0; the minute is not limited
// (it is held to the 16-bit range).
int16_t parse_clock_time(const char* text);
