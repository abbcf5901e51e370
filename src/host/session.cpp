// Bringing a front end up and down: the shared services are reset and configured from the
// options, then the chosen front end is installed. Also the --text-log file.
#include "host/host_internal.h"

#include <cstdio>

namespace host_detail {

namespace {

// The one log handle that opening, closing and writing share; null means that logging is off.
FILE*& text_log_file() {
    static FILE* f = nullptr;
    return f;
}

} // namespace

// Closes an earlier log first, so at most one is open. An empty path is a success with logging
// off. Append mode keeps what the file already holds.
bool text_log_open(const std::string& path, std::string* error) {
    text_log_close();
    if (path.empty()) return true;
    FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        *error = "cannot open the text log " + path;
        return false;
    }
    text_log_file() = f;
    return true;
}

void text_log_close() {
    if (text_log_file()) std::fclose(text_log_file());
    // Clearing the handle makes a second close harmless, which happens when host_shutdown is
    // followed by text_log_open.
    text_log_file() = nullptr;
}

// Resets every emulated device and applies the options both front ends share.
bool host_configure(const HostConfig& cfg, std::string* error, bool* not_found) {
    vga_configure(!cfg.no_vga);
    vga_reset();
    farheap_reset();
    farheap_configure(cfg.heap_kb * 1024u);
    kbd_reset();
    mouse_configure(!cfg.no_mouse);
    mouse_reset();
    if (!drives_configure(cfg.drives, cfg.from_drive, error)) return false;
    if (text_log_open(cfg.text_log_path, error)) return true;
    if (not_found) *not_found = true;
    return false;
}

void host_shutdown() {
    front_end_reset();
    text_log_close();
    farheap_reset();
    drives_reset();
}

} // namespace host_detail

using namespace host_detail;

void host_open_headless(const HostConfig& cfg) {
    host_shutdown();
    folders_single();
    std::string error;
    if (!host_configure(cfg, &error)) std::fprintf(stderr, "host: %s\n", error.c_str());
    LocalDateTime start = HEADLESS_START;
    if (!cfg.clock.empty() && !parse_clock_option(cfg.clock, &start)) {
        std::fprintf(stderr, "host: bad clock \"%s\"; starting at 1994-01-01T00:00\n",
                     cfg.clock.c_str());
        start = HEADLESS_START;
    }
    clock_use_virtual(start);
    front_end_install(make_headless_front_end(cfg, false));
    if (!cfg.script_path.empty() &&
        !headless_load_script(*headless_front_end(), cfg.script_path, &error))
        std::fprintf(stderr, "host: %s\n", error.c_str());
}

void host_close() {
    host_shutdown();
}

// Needs an installed headless front end; without one it returns false and prints nothing.
bool host_script_line(const std::string& line) {
    HeadlessFrontEnd* fe = headless_front_end();
    if (!fe) return false;
    std::string error;
    if (!headless_script_line(*fe, line, &error)) {
        std::fprintf(stderr, "host: script: %s\n", error.c_str());
        return false;
    }
    return true;
}

void host_text_log(int x, int y, int colour, const char* text) {
    front_end().text_drawn(x, y, text);
    FILE* f = text_log_file();
    if (!f) return;
    std::fprintf(f, "%d %d %d %s\n", x, y, colour, text);
    std::fflush(f);
}
