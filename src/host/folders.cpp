// Finding the shipped data and the user's own folder. An installed program keeps its data
// in PREFIX/share/belvu beside PREFIX/bin, or in one of $XDG_DATA_DIRS; each user's files go
// to $XDG_DATA_HOME/belvu so a read-only system folder is only ever read.
#include "host/host_internal.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace host_detail {

namespace {

std::string& user_folder() {
    static std::string folder;
    return folder;
}

// The folder of the running executable; empty when the host does not say.
fs::path executable_folder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

std::string env_or_empty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

std::vector<std::string> data_folder_candidates(const std::string& program_dir) {
    std::vector<std::string> folders;
    if (!program_dir.empty())
        folders.push_back((fs::path(program_dir) / ".." / "share" / "belvu").lexically_normal());
    std::string dirs = env_or_empty("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share/:/usr/share/";
    size_t from = 0;
    while (from <= dirs.size()) {
        size_t to = dirs.find(':', from);
        if (to == std::string::npos) to = dirs.size();
        const std::string part = dirs.substr(from, to - from);
        // Only absolute entries count, as the XDG rules say; a relative one would depend on
        // where the program happens to be started.
        if (!part.empty() && part[0] == '/') {
            const std::string f = (fs::path(part) / "belvu").lexically_normal().string();
            bool seen = false;
            for (const std::string& g : folders) seen = seen || g == f;
            if (!seen) folders.push_back(f);
        }
        from = to + 1;
    }
    return folders;
}

std::string user_folder_for_environment() {
    const std::string data_home = env_or_empty("XDG_DATA_HOME");
    if (!data_home.empty() && data_home[0] == '/') return (fs::path(data_home) / "belvu").string();
    const std::string home = env_or_empty("HOME");
    if (home.empty()) return {};
    return (fs::path(home) / ".local" / "share" / "belvu").string();
}

bool folders_choose(const HostProgram& program, std::string* data_dir, std::string* error) {
    user_folder().clear();
    const std::vector<std::string> candidates =
        data_folder_candidates(executable_folder().string());
    for (const std::string& c : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(c) / program.data_file, ec)) {
            *data_dir = c;
            break;
        }
    }
    if (data_dir->empty()) {
        std::string tried;
        for (size_t i = 0; i < candidates.size(); ++i)
            tried += (i == 0 ? "" : i + 1 == candidates.size() ? " or " : ", ") + candidates[i];
        *error = std::string("cannot find its data: no ") + program.data_file + " in " + tried +
                 " (name the folder with --dir DIR)";
        return false;
    }
    const std::string mine = user_folder_for_environment();
    std::error_code ec;
    if (mine.empty()) {
        *error = "no folder for your own files: neither XDG_DATA_HOME nor HOME is set";
        return false;
    }
    fs::create_directories(mine, ec);
    if (ec || !fs::is_directory(mine, ec)) {
        // The globe can still be shown; each save then fails and says so, and nothing is
        // written into the shipped folder instead.
        std::fprintf(stderr, "%s: cannot make the folder for your own files %s%s%s\n", program.name,
                     mine.c_str(), ec ? ": " : "", ec ? ec.message().c_str() : "");
    }
    user_folder() = fs::absolute(mine, ec).string();
    return true;
}

void folders_single() {
    user_folder().clear();
}

} // namespace host_detail

using namespace host_detail;

const std::string& host_user_folder() {
    return user_folder();
}

std::string host_user_path(const std::string& name) {
    if (user_folder().empty()) return name;
    return (fs::path(user_folder()) / name).string();
}

std::string host_read_path(const std::string& name) {
    if (user_folder().empty()) return name;
    const fs::path mine = fs::path(user_folder()) / name;
    std::error_code ec;
    return fs::exists(mine, ec) ? mine.string() : name;
}
