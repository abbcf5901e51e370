// textc: compiles text sources into an indexed text file (belvu.hlp, belvu.inf, setup.hlp).
//   textc -o OUT SOURCE...
#include "textc/textc_source.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    const char* output = nullptr;
    std::vector<const char*> sources;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: textc -o OUT SOURCE...\n");
            return 0;
        } else
            sources.push_back(argv[i]);
    }
    if (!output || sources.empty()) {
        std::fprintf(stderr, "usage: textc -o OUT SOURCE...\n");
        return 2;
    }
    TextcResult result;
    bool ok = true;
    for (const char* path : sources) {
        // A folder opens as a stream on Linux and reads as nothing: refuse it by name.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            std::fprintf(stderr, "textc: %s is not a readable file\n", path);
            return 1;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in || in.bad()) {
            std::fprintf(stderr, "textc: cannot read %s\n", path);
            return 1;
        }
        ok = textc_compile(text.str(), path, &result) && ok;
    }
    for (const std::string& w : result.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
    for (const std::string& e : result.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    if (!ok) return 1;
    std::string error;
    if (!textfile_write(output, result.topics, &error)) {
        std::fprintf(stderr, "textc: %s: %s\n", output, error.c_str());
        return 1;
    }
    return 0;
}
