#include "setup_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

BelvuRun run_program(const std::string& program, const std::string& dir,
                     const std::vector<std::string>& script, const std::string& options,
                     const std::string& clock, const std::string& prefix) {
    const fs::path d(dir);
    {
        std::ofstream s(d / "run.script");
        for (const std::string& line : script) s << line << '\n';
    }
    // Logs and output go to a folder beside the run folder, so a run folder made read-only
    // still lets them be written.
    const fs::path logs = d.parent_path() / (d.filename().string() + ".out");
    fs::create_directories(logs);
    fs::permissions(logs, fs::perms::all);
    fs::remove(logs / "text.log");
    const std::string bin = std::string(BELVU_BINARY_DIR) + "/bin/" + program;
    const std::string clock_option = clock.empty() ? "" : " --clock " + clock;
    const std::string command =
        "cd '" + dir + "' && TZ=America/New_York " + prefix + " '" + bin +
        "' --headless --dir . --script run.script --text-log '" + (logs / "text.log").string() +
        "'" + clock_option + " " + options + " > '" + (logs / "out.txt").string() + "' 2> '" +
        (logs / "err.txt").string() + "'; echo $? > '" + (logs / "rc.txt").string() + "'";
    BelvuRun run;
    if (std::system(command.c_str()) != 0) return run;
    run.exit_code = std::atoi(read_text(logs / "rc.txt").c_str());
    run.out = read_text(logs / "out.txt");
    run.err = read_text(logs / "err.txt");
    std::istringstream log(read_text(logs / "text.log"));
    for (std::string line; std::getline(log, line);) run.text_log.push_back(line);
    return run;
}

} // namespace

std::string setup_folder(const std::string& name) {
    const std::string dir = run_folder("setup-" + name);
    fs::copy_file(fs::path(BELVU_SHARE_DIR) / "setup.hlp", fs::path(dir) / "setup.hlp");
    return dir;
}

BelvuRun run_setup(const std::string& dir, const std::vector<std::string>& script,
                   const std::string& options, const std::string& clock,
                   const std::string& prefix) {
    return run_program("setup", dir, script, options, clock, prefix);
}

BelvuRun run_belvu_after(const std::string& dir, const std::vector<std::string>& script,
                         const std::string& clock) {
    return run_program("belvu", dir, script, "", clock, "");
}

std::string closing_text() {
    return "\n   Set Up And Installation Utility\n\n   Belvu, the Desk-Top Globe\n\n"
           "   Belvu Setup, version " +
           std::string(BELVU_VERSION_TEXT) +
           ", 2026, the Belvu project\n\n"
           "   Free software: see the file CREDITS for the map sources\n\n"
           "   Thank you for using Belvu Setup\n\n"
           "\nTo Run the Belvu Demo, type :\n\nbelvudem\n";
}

std::vector<std::string> true_time_lines(const BelvuRun& run) {
    return texts_at(run, 16, 25);
}

std::vector<std::string> message_lines(const BelvuRun& run) {
    return texts_at(run, 16, 469);
}

bool drawn(const BelvuRun& run, const std::string& part) {
    for (const std::string& t : texts_at(run, -1, 0))
        if (t.find(part) != std::string::npos) return true;
    return false;
}

int drawn_index(const BelvuRun& run, int x, int y, const std::string& text, int from) {
    const std::string head = std::to_string(x) + " " + std::to_string(y) + " ";
    for (int i = from; i < static_cast<int>(run.text_log.size()); ++i) {
        const std::string& line = run.text_log[static_cast<size_t>(i)];
        if (line.rfind(head, 0) != 0) continue;
        const size_t text_at = line.find(' ', head.size());
        if (text_at != std::string::npos && line.substr(text_at + 1) == text) return i;
    }
    return -1;
}

std::string click_menu(int number) {
    // The middles of the bar's title buttons.
    static const int X[] = {0, 32, 128, 264, 400, 496};
    return "click " + std::to_string(X[number]) + " 45";
}

int field_y(int field) {
    return 115 + 22 * (field - 1) - 6;
}

std::string click_field(int x, int field) {
    return "click " + std::to_string(x) + " " + std::to_string(field_y(field));
}

std::string click_ok() {
    return click_field(24, 9);
}
