// The host's start-up and test harness: the command line, the front end, the program's
// entry, and the headless front end brought up by tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- Start-up ----------------------------------------------------------------------------

struct HostProgram {
    const char* name;    // "belvu", "setup", "display-demo"
    const char* version; // printed by --version
    bool drive_options;  // accepts --drive X=DIR (setup)
    int (*entry)();      // the program's own main; its result is the exit code
    // A shipped file that marks the data folder ("world.glo"): without --dir the host looks
    // for it beside the executable (../share/belvu) and in $XDG_DATA_DIRS/belvu and runs the
    // program there. Null: the program runs where it was started.
    const char* data_file = nullptr;
    // Headless without --clock, the PC clock is the host's own instead of the virtual one
    // (belvu --render draws "now").
    bool headless_host_clock = false;
    // More lines for --help: options the program's main() takes before the host's.
    const char* extra_usage = nullptr;
};

// Parses the host command line, starts the chosen front end, changes to --dir, runs the
// program's entry and shuts down. Returns the exit code for main().
int host_run(int argc, char** argv, const HostProgram& program);

// Options as parsed from the command line; tests fill one directly.
struct HostConfig {
    bool headless = false;
    std::string script_path;   // --script
    std::string clock;         // --clock YYYY-MM-DDTHH:MM[:SS], local time; empty = host clock
    std::string dir;           // --dir
    int scale = 0;             // --scale; 0 = the largest that fits the screen
    bool fullscreen = false;   // --fullscreen
    uint32_t heap_kb = 1024;   // --heap
    bool no_mouse = false;     // --no-mouse
    bool no_vga = false;       // --no-vga
    std::string text_log_path; // --text-log
    std::vector<std::string> drives; // --drive X=DIR[,DIR2...] (setup only)
    char from_drive = 'C';           // --from X (setup only)
};

// For tests: brings up the headless front end without running a program, and back down.
// Script lines can then be fed with host_script_line; the virtual clock starts at cfg.clock
// (default 1994-01-01T00:00:00 when empty).
void host_open_headless(const HostConfig& cfg);
void host_close();
// Appends one script command (same language as --script) to the headless queue.
bool host_script_line(const std::string& line);
