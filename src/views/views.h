// Saved views: everything that makes up what the user sees, one 358-byte file per view named
// "<name>.stt" in the current folder, and the Color menu's swatches that travel with them.
//
// Reserved names: "start" (restored at start-up and by F5, never deleted), "last" (saved at a
// normal end), "demotmo" (restored at the idle time-out), "unnamed" (the menu's default).
#pragma once

#include <cstddef>
#include <cstdint>

struct SimClock;

// ---- Colour settings -------------------------------------------------------------------------
// The Color menu's swatches: nine words, four of them reserved (kept, saved, not used).
struct ColourSettings {
    int16_t border_swatch;
    int16_t reserved_1;
    int16_t grid_swatch;
    int16_t tropics_swatch;
    int16_t city_swatch;
    int16_t reserved_2[4];
};
constexpr size_t COLOUR_SETTINGS_FILE_SIZE = 18;
constexpr int COLOUR_SWATCH_COUNT = 8;
// Swatch -> colour word: G for the grid and the tropics, B for borders and cities.
extern const uint16_t COLOUR_TABLE_G[COLOUR_SWATCH_COUNT];
extern const uint16_t COLOUR_TABLE_B[COLOUR_SWATCH_COUNT];

extern ColourSettings g_colour_settings;
// Border 1, grid 2, tropics 2, city 1; reserved words 0.
void colour_settings_defaults(ColourSettings& s = g_colour_settings);
// Derives the four overlay colour words (render's g_overlay_colours) from the swatches. A
// swatch outside 0..7 (a damaged view) gives 0: the item is not drawn.
void colour_settings_apply(const ColourSettings& s = g_colour_settings);
void colour_settings_write(const ColourSettings& s, uint8_t out[COLOUR_SETTINGS_FILE_SIZE]);
void colour_settings_read(ColourSettings& s, const uint8_t in[COLOUR_SETTINGS_FILE_SIZE]);

// ---- The simulated clock's file form ---------------------------------------------------------
// Its fifteen fields in order (42 bytes), then 8 reserved bytes written as 0 and ignored.
constexpr size_t SIMCLOCK_FILE_SIZE = 50;
void simclock_write(const SimClock& clock, uint8_t out[SIMCLOCK_FILE_SIZE]);
void simclock_read(SimClock& clock, const uint8_t in[SIMCLOCK_FILE_SIZE]);

// ---- View files ------------------------------------------------------------------------------
constexpr size_t VIEW_FILE_SIZE = 358;
constexpr uint32_t VIEW_MAGIC = 0x1033C4D6; // at both ends, bytes D6 C4 33 10
constexpr int VIEW_LIST_MAX = 16;
constexpr size_t VIEW_NAME_MAX = 8;

// The file bytes of the live records: camera, grid increment, clock, Eye and Local zone
// codes, colour settings, view options, identification, orbit.
void view_encode(uint8_t out[VIEW_FILE_SIZE]);
// Checks both magic numbers and, only then, overwrites the live records; false (nothing
// changed) for bytes that are not a saved view.
bool view_decode(const uint8_t in[VIEW_FILE_SIZE]);

// 1 on success; 0 when the name is empty or not a plain file name, or the file cannot be
// written whole. Goes through the safe save, so a failed save leaves the old view as it was.
int16_t view_save(const char* name);
// view_save, and when it fails a Warn record "Could Not Write File" with the caller's site,
// which the feature line shows while the screen is up and the sign-off prints at the end.
int16_t view_save_reported(const char* name, int16_t site);
// 1 on success; 0 when the name is empty or the file cannot be opened; -1 when the file is not
// a saved view (a magic number missing, or shorter than 358 bytes); then nothing changes. On
// success the clock goes to real time when it was saved in sync, else continues the saved
// simulated time from now; the colour settings are applied.
int16_t view_restore(const char* name);
// 1 when the file was removed; 0 for an empty name, "start" in any letter case, or a failure.
int16_t view_delete(const char* name);
// The base names of at most 16 files "NAME.stt" of the current folder whose NAME the Save
// Name field could have produced (1 to 8 letters, digits, + or -), in name order; returns
// how many. Other files are not listed, so no entry restores or deletes another file.
int view_list(char names[VIEW_LIST_MAX][VIEW_NAME_MAX + 1]);
