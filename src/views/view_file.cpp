// View files: the ten sections in order, saved through a temporary file and restored only
// from a whole, checked file.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "camera/camera.h"
#include "core/core.h"
#include "features/features.h"
#include "host/host.h"
#include "host/safe_save.h"
#include "render/render.h"
#include "timekeeping/timekeeping.h"
#include "views/views.h"

namespace {

// Turns the live view records into one fixed block of bytes and back, and keeps such blocks as
// files. Saving runs the globals through view_encode into a local buffer and writes that out;
// restoring reads a buffer, lets view_decode check and copy it over the globals, then brings the
// clock and overlay colours up to date. Both directions share the offsets below, each the previous
// offset plus that section's size, so resizing a section moves all that follow it.
constexpr size_t CAMERA_AT = 4;
constexpr size_t GRID_AT = CAMERA_AT + CAMERA_FILE_SIZE;              // 102
constexpr size_t CLOCK_AT = GRID_AT + 2;                              // 104
constexpr size_t ZONES_AT = CLOCK_AT + SIMCLOCK_FILE_SIZE;            // 154
constexpr size_t COLOURS_AT = ZONES_AT + 4;                           // 158
constexpr size_t OPTIONS_AT = COLOURS_AT + COLOUR_SETTINGS_FILE_SIZE; // 176
constexpr size_t IDENT_AT = OPTIONS_AT + VIEW_OPTIONS_FILE_SIZE;      // 216
constexpr size_t ORBIT_AT = IDENT_AT + IDENTIFICATION_FILE_SIZE;      // 340
constexpr size_t END_MAGIC_AT = ORBIT_AT + ORBIT_FILE_SIZE;           // 354
static_assert(END_MAGIC_AT + 4 == VIEW_FILE_SIZE);

bool magic_at(const uint8_t* p) {
    return le_get_u32(p) == VIEW_MAGIC;
}

// A name is used as a file name in the current folder only: no folder parts, nothing hidden.
bool plain_name(const char* name) {
    if (name == nullptr || name[0] == '\0' || name[0] == '.') return false;
    for (const char* p = name; *p; ++p) {
        // As a signed char, a byte above 0x7F would be negative and fail the control character
        // test; unsigned, it is accepted.
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

// Only what the Save Name field can produce (1 to 8 letters, digits, + and -) is listed, so
// every listed name restores and deletes the very file it came from; other files are left be.
bool saveable_name(const std::string& base) {
    if (base.empty() || base.size() > VIEW_NAME_MAX) return false;
    return std::all_of(base.begin(), base.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '+' || ch == '-';
    });
}

std::string file_name(const char* name) {
    return std::string(name) + ".stt";
}

} // namespace

void view_encode(uint8_t out[VIEW_FILE_SIZE]) {
    le_put_u32(out, VIEW_MAGIC);
    camera_write(g_camera, out + CAMERA_AT);
    // The only field of g_render_settings that a view carries.
    le_put_i16(out + GRID_AT, g_render_settings.grid_increment);
    simclock_write(g_sim_clock, out + CLOCK_AT);
    LeWriter zones{out + ZONES_AT};
    // Eye first, at 154, then Local at 156; view_decode reads them in the same order.
    zones.u16(g_zone_codes[ZONE_EYE]);
    zones.u16(g_zone_codes[ZONE_LOCAL]);
    colour_settings_write(g_colour_settings, out + COLOURS_AT);
    view_options_write(g_view_options, out + OPTIONS_AT);
    identification_write(g_identification, out + IDENT_AT);
    orbit_write(g_orbit, out + ORBIT_AT);
    le_put_u32(out + END_MAGIC_AT, VIEW_MAGIC);
}

bool view_decode(const uint8_t in[VIEW_FILE_SIZE]) {
    if (!magic_at(in) || !magic_at(in + END_MAGIC_AT)) return false;
    // Start from the live records so fields that no section carries stay as they are.
    Camera camera = g_camera;
    SimClock clock = g_sim_clock;
    ColourSettings colours = g_colour_settings;
    ViewOptions options = g_view_options;
    Identification ident = g_identification;
    OrbitRecord orbit = g_orbit;
    camera_read(camera, in + CAMERA_AT);
    const int16_t grid = le_get_i16(in + GRID_AT);
    simclock_read(clock, in + CLOCK_AT);
    LeReader zones{in + ZONES_AT};
    const uint16_t eye_zone = zones.u16();
    const uint16_t local_zone = zones.u16();
    colour_settings_read(colours, in + COLOURS_AT);
    view_options_read(options, in + OPTIONS_AT);
    identification_read(ident, in + IDENT_AT);
    orbit_read(orbit, in + ORBIT_AT);

    // The globals change only from here on, after the last section is read. Values derived from
    // them are not refreshed here; view_restore does that.
    g_camera = camera;
    g_render_settings.grid_increment = grid;
    g_sim_clock = clock;
    g_zone_codes[ZONE_EYE] = eye_zone;
    g_zone_codes[ZONE_LOCAL] = local_zone;
    g_colour_settings = colours;
    g_view_options = options;
    g_identification = ident;
    g_orbit = orbit;
    return true;
}

int16_t view_save(const char* name) {
    if (!plain_name(name)) return 0;
    uint8_t bytes[VIEW_FILE_SIZE];
    view_encode(bytes);
    return safe_save(host_user_path(file_name(name)), bytes, VIEW_FILE_SIZE) ? 1 : 0;
}

int16_t view_save_reported(const char* name, int16_t site) {
    if (view_save(name) == 1) return 1;
    error_add(MSG_COULD_NOT_WRITE, SEV_WARN, site);
    return 0;
}

int16_t view_restore(const char* name) {
    if (!plain_name(name)) return 0;
    std::FILE* file = std::fopen(host_read_path(file_name(name)).c_str(), "rb");
    if (file == nullptr) return 0;
    uint8_t bytes[VIEW_FILE_SIZE];
    const size_t got = std::fread(bytes, 1, VIEW_FILE_SIZE, file);
    std::fclose(file);
    if (got < 4 || !magic_at(bytes)) return -1;
    if (got < VIEW_FILE_SIZE || !view_decode(bytes)) return -1;
    if (g_sim_clock.in_sync == 1)
        simclock_reset_to_now(g_sim_clock);
    else
        simclock_rebase(g_sim_clock);
    colour_settings_apply(g_colour_settings);
    return 1;
}

int16_t view_delete(const char* name) {
    if (!plain_name(name)) return 0;
    char lower[6] = "";
    if (std::strlen(name) == 5) {
        for (int i = 0; i < 5; ++i)
            lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
        if (std::strcmp(lower, "start") == 0) return 0;
    }
    // Only the user's own copy can go; a shipped view stays (its folder is only read).
    return std::remove(host_user_path(file_name(name)).c_str()) == 0 ? 1 : 0;
}

int view_list(char names[VIEW_LIST_MAX][VIEW_NAME_MAX + 1]) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code ec;
    // The shipped views and the user's own, each name once.
    std::vector<std::string> folders{"."};
    if (!host_user_folder().empty()) folders.push_back(host_user_folder());
    for (const std::string& folder : folders) {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::string file = it->path().filename().string();
            if (file.size() < 4 || file.compare(file.size() - 4, 4, ".stt") != 0) continue;
            const std::string base = file.substr(0, file.size() - 4);
            if (saveable_name(base)) found.push_back(base);
        }
        ec.clear();
    }
    // Directory order is the host's whim; name order keeps headless runs repeatable.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    int n = 0;
    for (const std::string& f : found) {
        if (n == VIEW_LIST_MAX) break;
        std::snprintf(names[n], VIEW_NAME_MAX + 1, "%s", f.c_str());
        ++n;
    }
    return n;
}
