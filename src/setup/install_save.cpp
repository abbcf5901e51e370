// The installer's file writes: a temporary created exclusively beside the file (so it is
// never an existing file or link), every byte written and flushed, then renamed over it.
#include "setup/install_save.h"

#include <cstdio>
#include <filesystem>

bool install_save_can_create(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(path);
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return false;
    const fs::file_status st = fs::symlink_status(p, ec);
    return !fs::exists(st) || fs::is_regular_file(st);
}

bool install_save_whole(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!install_save_can_create(path)) return false;
    std::string temp;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 100 && f == nullptr; ++attempt) {
        temp = path + ".~" + std::to_string(attempt);
        f = std::fopen(temp.c_str(), "wbx"); // exclusive: fails on any existing name or link
    }
    if (f == nullptr) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}
