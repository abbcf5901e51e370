// Running the real belvu program headless in a folder of its own, and reading back what it
// did: exit code, standard output, the texts it drew, the files it wrote and its shots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BelvuRun {
    int exit_code = -1;
    std::string out;                   // standard output
    std::string err;                   // standard error
    std::vector<std::string> text_log; // "x y colour text", one drawn text a line
};

// A fresh folder build/tests/app/runs/<name> holding what belvu reads at start: the help
// file, the sign-off text and the title picture from the share folder, and (with map) the
// hand-made fixture map. Returns its path.
std::string run_folder(const std::string& name, bool map = true);
// A fresh folder with every file of the share folder (the shipped map data included) but
// saved views. Empty when the map data has not been built.
std::string shipped_folder(const std::string& name);
// Runs belvu --headless in dir with the script lines and any further options; the clock
// starts at clock (local time). env ("NAME=VALUE ...") is set for that run only.
BelvuRun run_belvu(const std::string& dir, const std::vector<std::string>& script,
                   const std::string& options = "", const std::string& clock = "1994-06-21T12:00",
                   const std::string& env = "");

// Texts of the log lines drawn at (x, y) or anywhere (x < 0), in drawing order.
std::vector<std::string> texts_at(const BelvuRun& run, int x, int y);
// The status-line titles drawn on the menu bar (at 16, 25), in drawing order.
std::vector<std::string> status_lines(const BelvuRun& run);
// The feature lines drawn in the bottom panel, in drawing order.
std::vector<std::string> feature_lines(const BelvuRun& run);

std::vector<uint8_t> file_bytes(const std::string& path);
void file_write(const std::string& path, const std::vector<uint8_t>& bytes);
bool same_file(const std::string& a, const std::string& b);
