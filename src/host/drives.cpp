// DOS drives for setup: each --drive X=DIR maps a letter onto a host folder, kept as an
// absolute path so a later --dir does not change what it means. A diskette drive may take a
// list of folders, the diskettes, of which one is in the drive at a time (swap). DOS names
// ("C:\DIR\FILE.EXT") are mapped onto those folders here, and never leave them.
#include "host/host_internal.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace host_detail {

namespace {

struct Drive {
    std::vector<std::string> folders; // the diskettes of a diskette drive; one otherwise
    size_t inserted = 0;              // which of them is in the drive
    std::vector<std::string> cwd;     // the drive's current directory, part by part
    int64_t fake_free = -1;           // tests: the free space to report; -1 = the real one
};

struct DriveState {
    std::map<char, Drive> drives;
    char program_drive = 'C'; // --from
    char current = 'C';       // the current drive; the run folder until the program moves
    std::string run_folder;   // the process's folder before the first drive change moved it
};

DriveState& state() {
    static DriveState s;
    return s;
}

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

Drive* find_drive(char letter) {
    auto it = state().drives.find(upper(letter));
    return it == state().drives.end() ? nullptr : &it->second;
}

std::vector<std::string> split_list(const std::string& s) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t comma = s.find(',', from);
        parts.push_back(
            s.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) return parts;
        from = comma + 1;
    }
}

bool equal_ignoring_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

// One part of a DOS name found in a host folder: the entry of that name, or one that differs
// only in case (DOS names have no case); as typed when there is none.
std::string find_part(const fs::path& folder, const std::string& part) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(folder / part, ec))) return part;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (equal_ignoring_case(name, part)) return name;
    }
    return part;
}

// True when path, with every link on it followed, lies inside root (itself canonical).
bool stays_inside(const fs::path& path, const fs::path& root) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto r = root.begin();
    auto p = real.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == real.end() || *p != *r) return false;
    return true;
}

// The parts of the directory part of a DOS name, from its drive's root. False for what DOS
// names cannot hold here: "..", a host separator '/', an empty name.
bool dos_parts(const Drive& drive, const std::string& rest, std::vector<std::string>* parts) {
    if (rest.find('/') != std::string::npos) return false;
    size_t at = 0;
    if (!rest.empty() && rest[0] == '\\') {
        at = 1;
    } else {
        *parts = drive.cwd;
    }
    while (at <= rest.size()) {
        size_t end = rest.find('\\', at);
        if (end == std::string::npos) end = rest.size();
        const std::string part = rest.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return false;
        parts->push_back(part);
    }
    return true;
}

bool change_process_folder(const Drive& drive, const std::vector<std::string>& parts) {
    fs::path p = drive.folders[drive.inserted];
    for (const std::string& part : parts) p /= part;
    std::error_code ec;
    if (state().run_folder.empty()) state().run_folder = fs::current_path(ec).string();
    fs::current_path(p, ec);
    return !ec;
}

// A DOS date and time word from a file time.
void dos_stamp(const fs::file_time_type& t, uint16_t* date, uint16_t* time) {
#ifdef _LIBCPP_VERSION
    // libc++ (the browser build's) lacks file_clock::to_sys; its file clock counts from the
    // same 1970 epoch as the system clock.
    const auto sys =
        std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(t.time_since_epoch())));
#else
    const auto sys =
        std::chrono::time_point_cast<std::chrono::seconds>(fs::file_time_type::clock::to_sys(t));
#endif
    const std::time_t secs = std::chrono::system_clock::to_time_t(sys);
    std::tm parts{};
    localtime_r(&secs, &parts);
    const int year = std::clamp(parts.tm_year + 1900, 1980, 2107);
    *date = static_cast<uint16_t>(((year - 1980) << 9) | ((parts.tm_mon + 1) << 5) | parts.tm_mday);
    *time = static_cast<uint16_t>((parts.tm_hour << 11) | (parts.tm_min << 5) | (parts.tm_sec / 2));
}

} // namespace

bool drives_configure(const std::vector<std::string>& mappings, char from_drive,
                      std::string* error) {
    drives_reset();
    for (const std::string& mapping : mappings) {
        if (mapping.size() < 3 || mapping[1] != '=' ||
            !std::isalpha(static_cast<unsigned char>(mapping[0]))) {
            *error = "--drive takes X=DIR with a drive letter X, not \"" + mapping + "\"";
            return false;
        }
        Drive drive;
        for (const std::string& dir : split_list(mapping.substr(2))) {
            std::error_code ec;
            if (dir.empty() || !fs::is_directory(dir, ec)) {
                *error = "--drive " + mapping + ": \"" + dir + "\" is not a folder";
                return false;
            }
            drive.folders.push_back(fs::canonical(dir, ec).string());
        }
        state().drives[upper(mapping[0])] = drive;
    }
    if (!std::isalpha(static_cast<unsigned char>(from_drive))) {
        *error = "--from takes a drive letter";
        return false;
    }
    state().program_drive = upper(from_drive);
    return true;
}

void drives_reset() {
    state() = DriveState{};
}

// Ctrl+F4 in the window: the next diskette into every drive that has more than one.
bool drives_swap_all(bool swap) {
    bool any = false;
    for (auto& [letter, drive] : state().drives)
        if (drive.folders.size() > 1) {
            if (swap) host_drive_swap(letter);
            any = true;
        }
    return any;
}

std::string drives_run_folder() {
    return state().run_folder;
}

} // namespace host_detail

using namespace host_detail;

std::string host_drive_folder(char letter) {
    const Drive* drive = find_drive(letter);
    return drive == nullptr ? std::string() : drive->folders[drive->inserted];
}

bool host_drive_free_bytes(char letter, uint64_t* bytes) {
    const Drive* drive = find_drive(letter);
    if (drive == nullptr) return false;
    if (drive->fake_free >= 0) {
        *bytes = static_cast<uint64_t>(drive->fake_free);
        return true;
    }
    struct statvfs fs_info {};
    if (statvfs(drive->folders[drive->inserted].c_str(), &fs_info) != 0) return false;
    *bytes = static_cast<uint64_t>(fs_info.f_bavail) * fs_info.f_frsize;
    return true;
}

void host_drive_set_free_for_tests(char letter, int64_t bytes) {
    if (Drive* drive = find_drive(letter)) drive->fake_free = bytes;
}

int host_drive_swap(char letter) {
    Drive* drive = find_drive(letter);
    if (drive == nullptr) return -1;
    drive->inserted = (drive->inserted + 1) % drive->folders.size();
    drive->cwd.clear(); // a new diskette: back at its root
    if (state().current == upper(letter)) change_process_folder(*drive, drive->cwd);
    return static_cast<int>(drive->inserted);
}

char host_dos_program_drive() {
    return state().program_drive;
}

char host_dos_current_drive() {
    return state().current;
}

bool host_dos_set_drive(char letter) {
    Drive* drive = find_drive(letter);
    if (drive == nullptr || !change_process_folder(*drive, drive->cwd)) return false;
    state().current = upper(letter);
    return true;
}

bool host_dos_path(const std::string& dos, std::string* host) {
    const bool lettered =
        dos.size() >= 2 && dos[1] == ':' && std::isalpha(static_cast<unsigned char>(dos[0]));
    if (!lettered) {
        // A name of the current directory, or a plain host path outside setup's drives.
        *host = dos;
        return true;
    }
    const Drive* drive = find_drive(dos[0]);
    if (drive == nullptr) return false;
    std::vector<std::string> parts;
    if (!dos_parts(*drive, dos.substr(2), &parts)) return false;
    const fs::path root = drive->folders[drive->inserted];
    fs::path p = root;
    for (const std::string& part : parts) p /= find_part(p, part);
    if (!stays_inside(p, root)) return false;
    *host = p.string();
    return true;
}

bool host_dos_is_directory(const std::string& dos) {
    std::string host;
    std::error_code ec;
    return host_dos_path(dos, &host) && fs::is_directory(host, ec);
}

bool host_dos_mkdir(const std::string& dos) {
    std::string host;
    std::error_code ec;
    return host_dos_path(dos, &host) && fs::create_directory(host, ec) && !ec;
}

bool host_dos_chdir(const std::string& dos) {
    if (dos.size() < 2 || dos[1] != ':') return false;
    Drive* drive = find_drive(dos[0]);
    std::vector<std::string> parts;
    if (drive == nullptr || !dos_parts(*drive, dos.substr(2), &parts)) return false;
    if (!host_dos_is_directory(dos)) return false;
    std::string host;
    host_dos_path(dos, &host);
    // Keep the parts as they are on the host, so the current directory names what exists.
    const fs::path rel = fs::path(host).lexically_relative(drive->folders[drive->inserted]);
    drive->cwd.clear();
    for (const fs::path& part : rel)
        if (part != ".") drive->cwd.push_back(part.string());
    if (state().current == upper(dos[0])) return change_process_folder(*drive, drive->cwd);
    return true;
}

bool host_dos_find_files(const std::string& dos_folder, std::vector<HostDirEntry>* entries) {
    entries->clear();
    std::string host;
    if (!host_dos_path(dos_folder, &host)) return false;
    std::error_code ec;
    if (!fs::is_directory(host, ec)) return false;
    for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entry_ec;
        if (!it->is_regular_file(entry_ec)) continue; // normal files only
        HostDirEntry e;
        e.name = it->path().filename().string();
        e.size = static_cast<uint32_t>(std::min<uintmax_t>(it->file_size(entry_ec), UINT32_MAX));
        const fs::file_time_type t = it->last_write_time(entry_ec);
        if (!entry_ec) dos_stamp(t, &e.date, &e.time);
        entries->push_back(e);
    }
    if (ec) return false; // the folder could not be read through: a disk error
    // The host gives no order of its own; by name, so every run lists alike.
    std::sort(entries->begin(), entries->end(),
              [](const HostDirEntry& a, const HostDirEntry& b) { return a.name < b.name; });
    return true;
}
