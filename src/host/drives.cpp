// Drive letters for setup: each --drive X=DIR maps a letter onto a host folder, kept as an
// absolute path so a later --dir does not change what it means.
#include "host/host_internal.h"

#include <sys/statvfs.h>

#include <cctype>
#include <filesystem>
#include <map>

namespace host_detail {

namespace {

std::map<char, std::string>& drive_map() {
    static std::map<char, std::string> m;
    return m;
}

} // namespace

bool drives_configure(const std::vector<std::string>& mappings, std::string* error) {
    // Old mappings go first. If a later entry is refused, those accepted before it stay in the
    // map.
    drives_reset();
    for (const std::string& mapping : mappings) {
        // The length test comes first, so both index reads are in range and the folder part is not
        // empty.
        if (mapping.size() < 3 || mapping[1] != '=' ||
            !std::isalpha(static_cast<unsigned char>(mapping[0]))) {
            *error = "--drive takes X=DIR with a drive letter X, not \"" + mapping + "\"";
            return false;
        }
        const std::string dir = mapping.substr(2);
        std::error_code ec;
        // The error_code form reports a failed lookup as false instead of throwing.
        if (!std::filesystem::is_directory(dir, ec)) {
            *error = "--drive " + mapping + ": " + dir + " is not a folder";
            return false;
        }
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(mapping[0])));
        // Letters are stored in upper case, so c=DIR and C=DIR are one drive, and the last mapping
        // for a letter wins.
        drive_map()[letter] = std::filesystem::absolute(dir, ec).lexically_normal().string();
    }
    return true;
}

void drives_reset() {
    drive_map().clear();
}

} // namespace host_detail

// Accepts either case; an empty string means that the letter is not mapped.
std::string host_drive_folder(char letter) {
    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    auto it = host_detail::drive_map().find(key);
    return it == host_detail::drive_map().end() ? std::string() : it->second;
}

bool host_drive_free_bytes(char letter, uint64_t* bytes) {
    const std::string folder = host_drive_folder(letter);
    if (folder.empty()) return false;
    struct statvfs fs {};
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. *bytes stays
    // unwritten on failure.
    if (statvfs(folder.c_str(), &fs) != 0) return false;
    *bytes = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    return true;
}
