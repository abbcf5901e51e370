// The PC clock between runs: the offset of the emulated PC clock from the host clock, kept in
// a small text file of the run folder, and the DOS services that set that clock. The
// machine's own clock is never set; a desk-top program has no business changing it.
//
// The file holds one line a front end, "window MS" and "headless MS", with the offset in
// milliseconds; lines that start with '#' are comments.
#include "host/host_internal.h"
#include "host/safe_save.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host_detail {

namespace {

constexpr const char* WINDOW_KEY = "window";
constexpr const char* HEADLESS_KEY = "headless";
// An offset beyond two centuries is no setting anyone made: the file is damaged.
constexpr int64_t OFFSET_LIMIT_MS = 200LL * 366 * 86400000;

struct Offsets {
    int64_t window = 0, headless = 0;
};

enum class Read { Missing, Whole, Damaged };

// Reads the file; on Damaged, *why names the first fault.
Read read_offsets(const std::string& path, Offsets* out, std::string* why) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return Read::Missing;
    Offsets o;
    char line[128];
    int number = 0;
    Read result = Read::Whole;
    while (std::fgets(line, sizeof line, f)) {
        ++number;
        const size_t n = std::strlen(line);
        if (n == sizeof line - 1 && line[n - 1] != '\n') {
            *why = "line " + std::to_string(number) + " is too long";
            result = Read::Damaged;
            break;
        }
        if (line[0] == '#' || line[0] == '\n') continue;
        char key[16] = {0};
        char value[32] = {0};
        char rest = 0;
        if (std::sscanf(line, "%15s %31s %c", key, value, &rest) != 2) {
            *why = "line " + std::to_string(number) + " is not \"NAME MILLISECONDS\"";
            result = Read::Damaged;
            break;
        }
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(value, &end, 10);
        if (errno != 0 || *end != 0 || v > OFFSET_LIMIT_MS || v < -OFFSET_LIMIT_MS) {
            *why = "line " + std::to_string(number) + " has no offset in range";
            result = Read::Damaged;
            break;
        }
        if (std::strcmp(key, WINDOW_KEY) == 0) {
            o.window = v;
        } else if (std::strcmp(key, HEADLESS_KEY) == 0) {
            o.headless = v;
        } else {
            *why = "line " + std::to_string(number) + " names no front end";
            result = Read::Damaged;
            break;
        }
    }
    std::fclose(f);
    if (result == Read::Whole) *out = o;
    return result;
}

// Through the one safe save: never through a link, never over anything but a plain file.
bool write_offsets(const std::string& path, const Offsets& o, std::string* why) {
    char text[160];
    const int len = std::snprintf(text, sizeof text,
                                  "# The PC clock of belvu and setup: milliseconds ahead of the "
                                  "host clock\n%s %lld\n%s %lld\n",
                                  WINDOW_KEY, static_cast<long long>(o.window), HEADLESS_KEY,
                                  static_cast<long long>(o.headless));
    if (len < 0 || static_cast<size_t>(len) >= sizeof text) {
        *why = "the offsets do not fit the line";
        return false;
    }
    return safe_save(path, text, static_cast<size_t>(len), why);
}

} // namespace

std::string pc_clock_file_path() {
    // In the user's own folder in an installed run; beside the data with --dir.
    return host_user_path("pcclock.txt");
}

void pc_clock_load() {
    const std::string path = pc_clock_file_path();
    Offsets o;
    std::string why;
    if (read_offsets(path, &o, &why) == Read::Damaged) {
        std::fprintf(stderr, "host: %s is damaged (%s); the PC clock follows the host clock\n",
                     path.c_str(), why.c_str());
        return;
    }
    if (clock_is_virtual()) {
        if (o.headless == 0) return;
        // HEADLESS_START plus the offset, to the day and tick.
        const int64_t start_day =
            days_from_civil(HEADLESS_START.year, HEADLESS_START.month, HEADLESS_START.day);
        int64_t day = start_day + o.headless / 86400000;
        int64_t ms = o.headless % 86400000;
        if (ms < 0) {
            ms += 86400000;
            --day;
        }
        LocalDateTime t{};
        civil_from_days(day, &t.year, &t.month, &t.day);
        clock_use_virtual(t);
        clock_set_ticks(static_cast<int32_t>(ms * HOST_TICKS_PER_DAY / 86400000));
    } else {
        clock_use_host(o.window);
    }
}

bool pc_clock_save() {
    const std::string path = pc_clock_file_path();
    Offsets o;
    std::string why;
    // A damaged file is replaced whole; the other front end's offset starts again at 0.
    read_offsets(path, &o, &why);
    (clock_is_virtual() ? o.headless : o.window) = clock_pc_offset_ms();
    if (!write_offsets(path, o, &why)) {
        std::fprintf(stderr, "host: cannot keep the PC clock in %s: %s\n", path.c_str(),
                     why.c_str());
        return false;
    }
    return true;
}

} // namespace host_detail

using namespace host_detail;

bool host_dos_set_time(uint8_t hours, uint8_t minutes, uint8_t seconds, uint8_t hundredths) {
    if (hours > 23 || minutes > 59 || seconds > 59 || hundredths > 99) return false;
    LocalDateTime now{};
    clock_now(&now);
    now.hour = hours;
    now.minute = minutes;
    now.second = seconds;
    return clock_set(now);
}

bool host_dos_set_date(uint16_t year, uint8_t month, uint8_t day) {
    if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 ||
        day > days_in_month(year, month))
        return false;
    LocalDateTime now{};
    clock_now(&now);
    now.year = year;
    now.month = month;
    now.day = day;
    return clock_set(now);
}
