// The installer's file writes go through the product's one safe save; the check before it
// lets the installer say "cannot create" before it spends time decoding.
#include "setup/install_save.h"

#include "host/safe_save.h"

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
    return install_save_can_create(path) && safe_save(path, bytes);
}
