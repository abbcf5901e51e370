// Fuzz target for the indexed text file reader: any bytes as a help file, every topic loaded
// and every line read to its NUL. The sanitizers catch a read outside a block.
#include "core/core.h"
#include "texts/texts.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a bare base name, so each run steps into a scratch folder and back
    // (the fuzzer's own corpus paths are relative to where it started).
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / "belvu-fuzz-textfile";
        std::filesystem::create_directories(p);
        return p;
    }();
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::FILE* out = std::fopen("fuzz.hlp", "wb");
    if (!out) {
        std::filesystem::current_path(start);
        return 0;
    }
    if (size > 0) std::fwrite(data, 1, size, out); // an empty input comes with no bytes at all
    std::fclose(out);

    error_log_init(g_error_log);
    IndexedTextFile file;
    text_file_init(file, "hlp", 0);
    if (text_file_open(file, "fuzz", nullptr)) {
        size_t total = 0;
        text_file_find(file, 100);
        for (int16_t t = 0; t < file.topic_count; ++t) {
            text_file_load(file, t);
            const int16_t lines = text_file_topic_lines(file, t);
            for (int16_t i = 0; i <= lines; ++i)
                if (const char* line = text_file_line(file, t, i)) total += std::strlen(line);
            if (t % 2) text_file_release(file, t);
        }
        (void)total;
    }
    text_file_close(file);
    std::filesystem::current_path(start);
    return 0;
}
