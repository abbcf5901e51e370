// host_run: the host command line, the choice of front end, --dir, and the program's run.
#include "host/host_internal.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace host_detail {

namespace {

void print_usage(const HostProgram& p, FILE* out) {
    std::fprintf(
        out,
        "usage: %s [--headless] [--script FILE] [--clock YYYY-MM-DDTHH:MM[:SS]] [--dir DIR]\n"
        "       %*s [--scale N] [--fullscreen] [--heap KB] [--no-mouse] [--no-vga]\n"
        "       %*s [--text-log FILE]%s [--help] [--version]\n"
        "\n"
        "  --headless        no window: virtual clock, input from --script, shots to PNG\n"
        "  --script FILE     headless input, one command a line:\n"
        "                      key NAME|0xCODE [N], type TEXT, click X Y, rclick X Y,\n"
        "                      wait SECONDS, shot FILE.png, numlock on|off, # comment\n"
        "%s"
        "  --clock TIME      the PC clock starts at this local time (else where it was last set)\n"
        "  --dir DIR         change to DIR before the program starts\n"
        "  --scale N         window scale factor, 1 to 8 (default: the largest that fits)\n"
        "  --fullscreen      start in full screen (Alt+Enter toggles)\n"
        "  --heap KB         far heap capacity, 64 to 1048576 (default 1024)\n"
        "  --no-mouse        run without a mouse driver\n"
        "  --no-vga          run without a VGA adapter\n"
        "  --text-log FILE   append every drawn text to FILE as \"x y colour text\"\n"
        "%s"
        "%s"
        "\n"
        "Exit code: the number of records in the program's error log (0 when all went\n"
        "well), or one of the host's own: 64 a bad option or script line, 65 the program\n"
        "did not end when the script or the closed window asked it to, 66 a file or\n"
        "folder the run needs (script, --dir, data) cannot be found or opened, 69 no\n"
        "window can be opened (use --headless).\n",
        p.name, static_cast<int>(std::string(p.name).size()), "",
        static_cast<int>(std::string(p.name).size()), "",
        p.drive_options ? " [--drive X=DIR[,DIR2...]]... [--from X]" : "",
        p.drive_options ? "                      swap X (the next diskette into drive X)\n" : "",
        p.drive_options
            ? "  --drive X=DIR     drive letter X stands for the folder DIR; a list of folders\n"
              "                    makes X a diskette drive: Ctrl+F4 or the script command\n"
              "                    \"swap X\" puts the next one in\n"
              "  --from X          the drive the program was started from (default C)\n"
            : "",
        p.extra_usage ? p.extra_usage : "");
}

// Takes plain decimal digits only, so signs, blanks and "0x" fail, while leading zeros pass ("08"
// is 8). The limit of 9 digits keeps the value below 1000000000, which fits even a 32-bit long, so
// strtol can't overflow. On failure *out keeps its old value.
bool parse_number(const std::string& s, long lo, long hi, long* out) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const long v = std::strtol(s.c_str(), nullptr, 10);
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Run goes on to start the program; the other three make host_run return before any device or
// front end is touched.
enum class Parsed { Run, Help, Version, Error };

Parsed parse_command_line(int argc, char** argv, const HostProgram& p, HostConfig* cfg,
                          std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i], value;
        bool has_inline = false;
        const size_t eq = opt.find('=');
        if (opt.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = opt.substr(eq + 1);
            opt = opt.substr(0, eq);
            has_inline = true;
        }
        auto take_value = [&](std::string* out) {
            if (has_inline) {
                *out = value;
                return true;
            }
            if (i + 1 >= argc) {
                *error = opt + " needs a value";
                return false;
            }
            *out = argv[++i];
            return true;
        };
        auto flag = [&]() {
            if (has_inline) *error = opt + " takes no value";
            return !has_inline;
        };
        long n = 0;
        std::string v;
        if (opt == "--help") {
            return Parsed::Help;
        } else if (opt == "--version") {
            return Parsed::Version;
        } else if (opt == "--headless") {
            if (!flag()) return Parsed::Error;
            cfg->headless = true;
        } else if (opt == "--fullscreen") {
            if (!flag()) return Parsed::Error;
            cfg->fullscreen = true;
        } else if (opt == "--no-mouse") {
            if (!flag()) return Parsed::Error;
            cfg->no_mouse = true;
        } else if (opt == "--no-vga") {
            if (!flag()) return Parsed::Error;
            cfg->no_vga = true;
        } else if (opt == "--script") {
            if (!take_value(&cfg->script_path)) return Parsed::Error;
        } else if (opt == "--clock") {
            if (!take_value(&cfg->clock)) return Parsed::Error;
            LocalDateTime t{};
            if (!parse_clock_option(cfg->clock, &t)) {
                *error = "--clock takes a local time as YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS, "
                         "not \"" +
                         cfg->clock + "\"";
                return Parsed::Error;
            }
        } else if (opt == "--dir") {
            if (!take_value(&cfg->dir)) return Parsed::Error;
        } else if (opt == "--text-log") {
            if (!take_value(&cfg->text_log_path)) return Parsed::Error;
        } else if (opt == "--scale") {
            if (!take_value(&v)) return Parsed::Error;
            if (!parse_number(v, 1, 8, &n)) {
                *error = "--scale takes a whole number from 1 to 8, not \"" + v + "\"";
                return Parsed::Error;
            }
            cfg->scale = static_cast<int>(n);
        } else if (opt == "--heap") {
            if (!take_value(&v)) return Parsed::Error;
            if (!parse_number(v, 64, 1048576, &n)) {
                *error = "--heap takes kilobytes from 64 to 1048576, not \"" + v + "\"";
                return Parsed::Error;
            }
            cfg->heap_kb = static_cast<uint32_t>(n);
        } else if (opt == "--drive" && p.drive_options) {
            if (!take_value(&v)) return Parsed::Error;
            cfg->drives.push_back(v);
        } else if (opt == "--from" && p.drive_options) {
            if (!take_value(&v)) return Parsed::Error;
            if (v.size() != 1 && !(v.size() == 2 && v[1] == ':')) {
                *error = "--from takes a drive letter, not \"" + v + "\"";
                return Parsed::Error;
            }
            cfg->from_drive = v[0];
        } else {
            *error = "unknown option \"" + std::string(argv[i]) + "\"";
            return Parsed::Error;
        }
    }
    if (!cfg->script_path.empty() && !cfg->headless) {
        *error = "--script works with --headless only";
        return Parsed::Error;
    }
    return Parsed::Run;
}

// The emulated clock's distance from the host's in milliseconds, so it starts at --clock.
int64_t offset_for(const std::string& clock) {
    LocalDateTime t{};
    if (clock.empty() || !parse_clock_option(clock, &t)) return 0;
    return (local_time_seconds(t) - static_cast<int64_t>(time(nullptr))) * 1000;
}

} // namespace

} // namespace host_detail

using namespace host_detail;

int host_run(int argc, char** argv, const HostProgram& program) {
    HostConfig cfg;
    std::string error;
    switch (parse_command_line(argc, argv, program, &cfg, &error)) {
    case Parsed::Help:
        print_usage(program, stdout);
        return 0;
    case Parsed::Version:
        std::printf("%s %s\n", program.name, program.version);
        return 0;
    case Parsed::Error:
        std::fprintf(stderr, "%s: %s (see --help)\n", program.name, error.c_str());
        return HOST_EXIT_USAGE;
    case Parsed::Run:
        break;
    }

    // With no --dir an installed program runs in its data folder and keeps the user's files
    // apart; shot and log paths stay relative to where it was started.
    std::string run_dir = cfg.dir;
    if (run_dir.empty() && program.data_file != nullptr) {
        if (!folders_choose(program, &run_dir, &error)) {
            std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
            return HOST_EXIT_NOT_FOUND;
        }
    } else {
        folders_single();
    }

    host_shutdown();
    bool not_found = false;
    if (!host_configure(cfg, &error, &not_found)) {
        std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
        host_shutdown();
        return not_found ? HOST_EXIT_NOT_FOUND : HOST_EXIT_USAGE;
    }
    if (cfg.headless) {
        LocalDateTime start = HEADLESS_START;
        if (!cfg.clock.empty()) parse_clock_option(cfg.clock, &start);
        if (cfg.clock.empty() && program.headless_host_clock)
            clock_use_host(0);
        else
            clock_use_virtual(start);
        front_end_install(make_headless_front_end(cfg, true));
        HeadlessFrontEnd* headless = headless_front_end();
        // The script is read before --dir, so its path is taken from where we started.
        bool script_missing = false;
        if (!cfg.script_path.empty() &&
            !headless_load_script(*headless, cfg.script_path, &error, &script_missing)) {
            std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
            host_shutdown();
            return script_missing ? HOST_EXIT_NOT_FOUND : HOST_EXIT_USAGE;
        }
    } else {
        clock_use_host(offset_for(cfg.clock));
        if (!cfg.clock.empty()) clock_hold_reading();
        std::unique_ptr<FrontEnd> fe = make_window_front_end(cfg, &error);
        if (!fe) {
            std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
            host_shutdown();
            return HOST_EXIT_NO_DISPLAY;
        }
        front_end_install(std::move(fe));
    }
    if (!run_dir.empty()) {
        std::error_code ec;
        std::filesystem::current_path(run_dir, ec);
        if (ec) {
            std::fprintf(stderr, "%s: cannot change to the folder %s: %s\n", program.name,
                         run_dir.c_str(), ec.message().c_str());
            host_shutdown();
            return HOST_EXIT_NOT_FOUND;
        }
    }

    // Without --clock the PC clock stands where the last setting in this folder left it.
    if (cfg.clock.empty()) pc_clock_load();
    clock_keep_settings(true);

    const int rc = program.entry();

    if (HeadlessFrontEnd* headless = headless_front_end()) {
        const int left = headless_steps_left(*headless);
        if (left > 0)
            std::fprintf(stderr, "%s: the program ended with %d script step%s not carried out\n",
                         program.name, left, left == 1 ? "" : "s");
    }
    std::fflush(stdout);
    host_shutdown();
    return rc;
}
