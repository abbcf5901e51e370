#include "belvu_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "frame_setup.h"

namespace fs = std::filesystem;

namespace {

// A file that can't be opened reads as an empty string, not as an error.
std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "x y colour text" lines whose x and y match (x < 0: any place).
std::vector<std::string> log_texts(const BelvuRun& run, int x, int y) {
    std::vector<std::string> texts;
    for (const std::string& line : run.text_log) {
        std::istringstream in(line);
        int lx = 0, ly = 0, colour = 0;
        // Lines that don't begin with three integers are skipped.
        if (!(in >> lx >> ly >> colour)) continue;
        if (x >= 0 && (lx != x || ly != y)) continue;
        std::string text;
        std::getline(in, text);
        // Drops only the separator after the colour, so a text's own leading spaces survive: "16
        // 25 7  Map" yields " Map".
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        texts.push_back(text);
    }
    return texts;
}

} // namespace

std::string run_folder(const std::string& name, bool map) {
    const fs::path dir = fs::path(BELVU_BINARY_DIR) / "tests" / "app" / "runs" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : {"belvu.hlp", "signoff.txt", "start0.rlx"})
        fs::copy_file(fs::path(BELVU_SHARE_DIR) / f, dir / f);
    if (map) frame_fixture_write(dir.string());
    return dir.string();
}

std::string shipped_folder(const std::string& name) {
    const fs::path share(BELVU_SHARE_DIR);
    // Returns before the old folder is touched when the map data is absent.
    if (!fs::exists(share / "geofiles.reg")) return "";
    const fs::path dir = fs::path(BELVU_BINARY_DIR) / "tests" / "app" / "runs" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const fs::directory_entry& f : fs::directory_iterator(share))
        if (f.is_regular_file() && f.path().extension() != ".stt" && f.path().extension() != ".png")
            fs::copy_file(f.path(), dir / f.path().filename());
    return dir.string();
}

BelvuRun run_belvu(const std::string& dir, const std::vector<std::string>& script,
                   const std::string& options, const std::string& clock, const std::string& env) {
    const fs::path d(dir);
    {
        std::ofstream s(d / "run.script");
        for (const std::string& line : script) s << line << '\n';
    }
    fs::remove(d / "text.log");
    const std::string program = std::string(BELVU_BINARY_DIR) + "/bin/belvu";
    const std::string command =
        "cd '" + dir + "' && env " + env + " '" + program +
        "' --headless --dir . --script run.script --text-log text.log --clock " + clock + " " +
        options + " > out.txt 2> err.txt; echo $? > rc.txt";
    BelvuRun run;
    if (std::system(command.c_str()) != 0) return run;
    run.exit_code = std::atoi(read_text(d / "rc.txt").c_str());
    run.out = read_text(d / "out.txt");
    run.err = read_text(d / "err.txt");
    std::istringstream log(read_text(d / "text.log"));
    for (std::string line; std::getline(log, line);) run.text_log.push_back(line);
    return run;
}

std::vector<std::string> texts_at(const BelvuRun& run, int x, int y) {
    return log_texts(run, x, y);
}

std::vector<std::string> status_lines(const BelvuRun& run) {
    return log_texts(run, 16, 25);
}

std::vector<std::string> feature_lines(const BelvuRun& run) {
    return log_texts(run, 16, 469);
}

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

void file_write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

bool same_file(const std::string& a, const std::string& b) {
    // Without the existence checks, two missing files would both read as empty and compare equal.
    return fs::exists(a) && fs::exists(b) && file_bytes(a) == file_bytes(b);
}
