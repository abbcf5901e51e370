// The installer: the target's checks, the diskettes one by one, the batch file.
#include "setup/install.h"

#include "core/core.h"
#include "host/host.h"
#include "setup/expand.h"
#include "setup/install_build.h"
#include "setup/install_save.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

InstallState g_install;

namespace {

// Error-log sites of the installer.
constexpr int16_t SITE_COPY_SOURCE_NOT_FOUND = 301;
constexpr int16_t SITE_COPY_NOT_CREATED = 311;
constexpr int16_t SITE_COPY_SHORT_WRITE = 321;
constexpr int16_t SITE_NO_BUFFER = 391;
constexpr int16_t SITE_BATCH_NOT_WRITTEN = 413;

constexpr char DEFAULT_TARGET[] = "C:\\BELVUDEM";
constexpr uint16_t ESCAPE_CHAR = 27;

InstallHooks g_hooks;
// The files expanded in this installation, by host path: a name met again on a later
// diskette is the next piece of a file too big for one. Each keeps the diskette that gave
// its last piece and the bytes before that piece, so a diskette asked for again (WRONG or
// BAD) puts its piece in the same place instead of adding it twice.
struct ExpandedFile {
    int16_t disk = 0;
    int64_t bytes_before = 0;
};
std::map<std::string, ExpandedFile> g_expanded;

int64_t expanded_bytes_kept(const std::string& destination_path) {
    auto it = g_expanded.find(destination_path);
    if (it == g_expanded.end()) {
        g_expanded[destination_path] = ExpandedFile{g_install.next_disk, -1};
        return -1;
    }
    ExpandedFile& f = it->second;
    if (f.disk != g_install.next_disk) {
        std::error_code ec;
        f.disk = g_install.next_disk;
        f.bytes_before = static_cast<int64_t>(std::filesystem::file_size(destination_path, ec));
        if (ec) f.bytes_before = 0;
    }
    return f.bytes_before;
}

void say(const std::string& text, bool error) {
    if (g_hooks.message != nullptr) g_hooks.message(text.c_str(), error);
}

template <typename... Args> std::string format(const char* pattern, Args... args) {
    char line[256];
    std::snprintf(line, sizeof line, pattern, args...);
    return line;
}

bool starts_with_any_case(const std::string& name, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (name.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
    return true;
}

// The diskette's marker: "diskno" and the disk's number, in any case. The number is read
// whole, so DISKNO1 does not pass for disk 12, nor DISKNO12 for disk 1.
bool is_marker_of(const std::string& name, int16_t disk) {
    if (!starts_with_any_case(name, "diskno")) return false;
    const std::string number = std::to_string(disk);
    return name.compare(6, number.size(), number) == 0 &&
           (name.size() == 6 + number.size() ||
            !std::isdigit(static_cast<unsigned char>(name[6 + number.size()])));
}

bool has_gec_extension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string ext = name.substr(dot + 1);
    return ext.size() == 3 && starts_with_any_case(ext, "gec");
}

std::string joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

// An ESC key waiting in the keyboard buffer is taken out of it; other keys stay.
bool escape_pending() {
    uint16_t code = 0;
    if (!host_kbd_peek(&code) || (code & 0xFF) != ESCAPE_CHAR) return false;
    host_kbd_read();
    return true;
}

// Copies a file in pieces of the transfer buffer; an ESC between pieces ends it. What was
// read before stays, as a file written piece by piece keeps it.
void copy_file(const std::string& source, const std::string& destination, uint8_t* buffer) {
    std::string source_path, destination_path;
    std::FILE* in = nullptr;
    if (host_dos_path(source, &source_path)) in = std::fopen(source_path.c_str(), "rb");
    if (in == nullptr) {
        error_add(MSG_FILE_NOT_FOUND, SEV_ERROR, SITE_COPY_SOURCE_NOT_FOUND);
        return;
    }
    if (!host_dos_path(destination, &destination_path) ||
        !install_save_can_create(destination_path)) {
        std::fclose(in);
        error_add(MSG_COULD_NOT_WRITE, SEV_ERROR, SITE_COPY_NOT_CREATED);
        return;
    }
    std::vector<uint8_t> output;
    for (;;) {
        const size_t got = std::fread(buffer, 1, INSTALL_BUFFER_BYTES, in);
        if (got == 0) break;
        output.insert(output.end(), buffer, buffer + got);
        if (escape_pending()) {
            g_install.outcome = INSTALL_CANCELLED;
            break;
        }
    }
    // A diskette that cannot be read through is a disk error.
    if (std::ferror(in)) g_install.outcome = INSTALL_BAD_DISKETTE;
    std::fclose(in);
    if (!install_save_whole(destination_path, output))
        error_add(MSG_COULD_NOT_WRITE, SEV_ERROR, SITE_COPY_SHORT_WRITE);
}

// A DOS name's last part cut to eight characters and its extension to three, in upper case,
// as DOS stores a longer name.
std::string dos_short_name(const std::string& name) {
    const size_t part = name.find_last_of('\\') + 1; // npos + 1 == 0
    std::string base = name.substr(part), ext;
    const size_t dot = base.find('.');
    if (dot != std::string::npos) {
        ext = base.substr(dot + 1, 3);
        base.erase(dot);
    }
    base = base.substr(0, 8);
    std::string out = name.substr(0, part) + base + (ext.empty() ? "" : "." + ext);
    for (size_t i = part; i < out.size(); ++i)
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i])));
    return out;
}

void success_chime() {
    host_speaker_tone(500, 50);
    host_speaker_tone(600, 50);
    host_speaker_tone(700, 50);
}

} // namespace

void install_set_hooks(const InstallHooks& hooks) {
    g_hooks = hooks;
}

void install_start() {
    g_install = InstallState{};
    g_expanded.clear();
    g_install.disk_count = INSTALL_DISKETTES;
    g_install.needed_k = INSTALL_NEEDED_K;
    g_install.source_drive = host_dos_program_drive();
    const char d = g_install.source_drive;
    if ((d == 'A' || d == 'B') && host_dos_current_drive() != d) host_dos_set_drive(d);
}

void install_menu_open() {
    if (g_install.next_disk != 0) return;
    g_install.overwrite = 0;
    if (g_install.first_open) {
        std::snprintf(g_install.target_path, sizeof g_install.target_path, "%s", DEFAULT_TARGET);
        g_install.first_open = 0;
    }
    const char d = g_install.source_drive;
    if (g_install.installed) {
        say("Belvu has already been installed.", false);
    } else if (d == 'A' || d == 'B') {
        say(format("Belvu will be installed from diskette drive %c:", d), false);
    } else {
        g_install.not_from_diskettes = 1;
        say("Belvu can only be installed from diskettes.", false);
    }
}

void install_menu_accept() {
    InstallState& s = g_install;
    if (s.not_from_diskettes || s.next_disk != 0 || s.installed) return;
    const std::string target = s.target_path;
    const char x = static_cast<char>(std::toupper(static_cast<unsigned char>(target[0])));
    if (target.size() < 3 || x < 'C' || x > 'Z' || target[1] != ':' || target[2] != '\\') {
        say("Invalid target disk name.", true);
        return;
    }
    // The target must name a folder inside its drive: no "..", no host path, no link out.
    std::string host_path;
    if (!host_drive_folder(x).empty() && !host_dos_path(target, &host_path)) {
        say("Invalid target disk name.", true);
        return;
    }
    const int64_t free_k = free_disk_bytes(x) / 1024;
    if (free_k <= s.needed_k && !s.overwrite) {
        say(format("Only %ld K bytes available : Belvu needs %d K", static_cast<long>(free_k),
                   static_cast<int>(s.needed_k)),
            true);
        return;
    }
    if (host_dos_is_directory(target)) {
        if (!s.overwrite) {
            say(format("%s already exists. Will not write over it.", target.c_str()), true);
            return;
        }
        host_dos_set_drive(x);
        host_dos_chdir(target);
        g_expanded.clear();
        say(format("%s already exists. Hit any key to start, or ESC to quit.", target.c_str()),
            false);
        s.next_disk = 1;
        return;
    }
    if (!host_dos_mkdir(target)) {
        say(format("Could not create directory %s", target.c_str()), true);
        return;
    }
    host_dos_set_drive(x);
    host_dos_chdir(target);
    g_expanded.clear();
    say(format("%s has been created.Hit any key to start, or ESC to quit.", target.c_str()), false);
    s.next_disk = 1;
}

int16_t install_key(int16_t key) {
    InstallState& s = g_install;
    if (s.next_disk == 0 || key < 3) return 0;
    s.outcome = INSTALL_OK;
    if (key == ESCAPE_CHAR) {
        s.next_disk = 0;
        s.outcome = INSTALL_CANCELLED;
        say("Canceling installation.", true);
        return 1;
    }
    if (g_hooks.busy_show != nullptr) g_hooks.busy_show();
    const std::string source = std::string(1, s.source_drive) + ":\\";
    copy_diskette(s.target_path, source.c_str(), s.next_disk);
    if (g_hooks.busy_hide != nullptr) g_hooks.busy_hide();

    if (s.outcome == INSTALL_OK && error_ok()) {
        success_chime();
        if (s.next_disk >= s.disk_count) {
            write_batch_file(s.target_path);
            say("All files have been copied.", false);
            s.installed = 1;
            s.next_disk = 0;
        } else {
            ++s.next_disk;
            say(format("Please insert disk %d and hit any key. (ESC to Quit)", s.next_disk), false);
        }
    } else if (s.outcome == INSTALL_CANCELLED) {
        say("Canceling installation.", true);
        s.next_disk = 0;
    } else if (s.outcome == INSTALL_WRONG_DISKETTE || s.outcome == INSTALL_BAD_DISKETTE) {
        say(format("%s diskette : Please insert disk %d and hit any key. (ESC to Quit)",
                   s.outcome == INSTALL_WRONG_DISKETTE ? "WRONG" : "BAD", s.next_disk),
            true);
    }
    // An error in the log ends setup's loop, which then shows and prints it.
    return s.next_disk;
}

void install_stop_waiting() {
    g_install.next_disk = 0;
}

void copy_diskette(const char* target, const char* source, int16_t disk) {
    say(format("Copying from %s to %s ", source, target), false);
    std::vector<HostDirEntry> entries;
    if (!host_dos_find_files(source, &entries)) {
        g_install.outcome = INSTALL_BAD_DISKETTE;
        return;
    }
    if (entries.size() > INSTALL_LIST_ENTRIES) entries.resize(INSTALL_LIST_ENTRIES);
    bool right = false;
    for (const HostDirEntry& e : entries) right = right || is_marker_of(e.name, disk);
    if (!right) {
        g_install.outcome = INSTALL_WRONG_DISKETTE;
        return;
    }
    for (const HostDirEntry& e : entries) {
        if (starts_with_any_case(e.name, "diskno") || starts_with_any_case(e.name, "instal"))
            continue;
        // The diskette taken out while it was read: a disk error, asked for again.
        if (!host_dos_is_directory(source)) {
            g_install.outcome = INSTALL_BAD_DISKETTE;
            return;
        }
        const std::string from = joined(source, e.name);
        std::string to = joined(target, e.name);
        auto* buffer = static_cast<uint8_t*>(host_farheap_alloc(INSTALL_BUFFER_BYTES));
        if (buffer == nullptr) {
            error_add(MSG_NO_MEMORY, SEV_ERROR, SITE_NO_BUFFER);
            return;
        }
        const bool packed = has_gec_extension(e.name);
        if (packed) {
            ExpandHooks hooks;
            hooks.buffer = buffer;
            hooks.escape_pending = escape_pending;
            hooks.bytes_kept = expanded_bytes_kept;
            if (expand_file(to, from, hooks).cancelled) g_install.outcome = INSTALL_CANCELLED;
        } else {
            copy_file(from, to, buffer);
        }
        host_farheap_free(buffer);
        if (g_install.outcome != INSTALL_OK || !error_ok()) return;
        say(format("%s %s to %s (%ld bytes)", packed ? "Expanded" : "Copied", from.c_str(),
                   to.c_str(), static_cast<long>(e.size)),
            false);
        if (starts_with_any_case(e.name, "setup.hlp") && e.name.size() == 9 &&
            g_hooks.help_reopen != nullptr)
            g_hooks.help_reopen();
    }
}

void write_batch_file(const char* target) {
    // The target with "belvu.bat" straight after it, as DOS shortens it: C:\BELVUDEM.BAT.
    const std::string name = dos_short_name(std::string(target) + "belvu.bat");
    // DOS text mode ends its lines with CR LF.
    const std::string text = std::string("cd ") + target + "\r\nbelvu\r\n";
    std::string path;
    if (!host_dos_path(name, &path) ||
        !install_save_whole(path, std::vector<uint8_t>(text.begin(), text.end())))
        error_add(MSG_COULD_NOT_WRITE, SEV_ERROR, SITE_BATCH_NOT_WRITTEN);
}

int64_t free_disk_bytes(char letter) {
    uint64_t bytes = 0;
    if (!host_drive_free_bytes(letter, &bytes)) return 0;
    return static_cast<int64_t>(bytes);
}
