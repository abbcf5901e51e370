// Whole-or-nothing file saves on POSIX: O_EXCL|O_NOFOLLOW temporary, fsync, rename, folder
// fsync. A temporary planted by someone else (a link, a file) is never opened.
#include "host/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

long real_write(int fd, const void* data, size_t size) {
    return static_cast<long>(::write(fd, data, size));
}

std::atomic<SafeSaveWriteFn> g_write{real_write};
std::atomic<unsigned> g_serial{0};

bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

std::string errno_text(int err) {
    return std::strerror(err);
}

// The folder part of path ("." when there is none) and the name part.
void split_path(const std::string& path, std::string* folder, std::string* name) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        *folder = ".";
        *name = path;
    } else {
        *folder = slash == 0 ? "/" : path.substr(0, slash);
        *name = path.substr(slash + 1);
    }
}

// Creates a new temporary in folder; the name has the process and a serial number in it and
// a clash (someone else's file or link) just moves on to the next number.
int create_temporary(const std::string& folder, const std::string& name, std::string* temp,
                     std::string* why) {
    // Keep the temporary's name inside NAME_MAX however long the target's is.
    const std::string stem = name.substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(::getpid()),
                      g_serial.fetch_add(1));
        *temp = folder + "/." + stem + suffix;
        const int fd =
            ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            fail(why, "cannot create a temporary file in " + folder + ": " + errno_text(errno));
            return -1;
        }
    }
    fail(why, "cannot create a temporary file in " + folder + ": every name was taken");
    return -1;
}

bool write_all(int fd, const uint8_t* data, size_t size, std::string* error) {
    const SafeSaveWriteFn write_fn = g_write.load();
    while (size > 0) {
        const long n = write_fn(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = errno_text(errno);
            return false;
        }
        if (n == 0) {
            *error = "nothing more could be written";
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A path that exists must be a regular file to be replaced: renaming over a device node, a
// folder or a link would destroy or redirect something that is not ours.
bool target_replaceable(const std::string& path, std::string* why) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        return fail(why, "cannot look at " + path + ": " + errno_text(errno));
    }
    if (S_ISREG(st.st_mode)) return true;
    return fail(why, path + " is not a regular file; it is left as it is");
}

// Moves temp to path only when nothing has that name (no replace, race-free).
bool rename_new_only(const std::string& temp, const std::string& path, std::string* why) {
#ifdef RENAME_NOREPLACE // a C library without renameat2 (the browser build's) goes on below
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) return fail(why, path + " already exists");
    if (errno != EINVAL && errno != ENOSYS)
        return fail(why, "cannot rename to " + path + ": " + errno_text(errno));
#endif
    // A file system without the flag: a hard link fails the same way when the name is taken.
    if (::link(temp.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) return fail(why, path + " already exists");
        return fail(why, "cannot rename to " + path + ": " + errno_text(errno));
    }
    ::unlink(temp.c_str());
    return true;
}

bool sync_folder(const std::string& folder, std::string* why) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail(why, "cannot open the folder " + folder + ": " + errno_text(errno));
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot
    const int err = errno;
    ::close(fd);
    if (!synced) return fail(why, "cannot sync the folder " + folder + ": " + errno_text(err));
    return true;
}

} // namespace

bool safe_save(const std::string& path, const void* data, size_t size, std::string* why,
               SafeSaveMode mode, SafeSaveSync sync) {
    const bool synced = sync == SafeSaveSync::Synced;
    std::string folder, name;
    split_path(path, &folder, &name);
    if (name.empty() || name == "." || name == "..")
        return fail(why, "cannot save to " + path + ": it names no file");
    if (mode == SafeSaveMode::Replace && !target_replaceable(path, why)) return false;

    std::string temp;
    const int fd = create_temporary(folder, name, &temp, why);
    if (fd < 0) return false;
    std::string error;
    bool ok = write_all(fd, static_cast<const uint8_t*>(data), size, &error);
    if (ok && synced && ::fsync(fd) != 0) {
        error = errno_text(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno_text(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(why, "cannot write " + path + ": " + error);
    }
    if (mode == SafeSaveMode::NewOnly) {
        if (!rename_new_only(temp, path, why)) {
            ::unlink(temp.c_str());
            return false;
        }
    } else {
        // Looked at again just before the rename, so a folder or node that took the name
        // while we wrote is still refused.
        if (!target_replaceable(path, why)) {
            ::unlink(temp.c_str());
            return false;
        }
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            const int err = errno;
            ::unlink(temp.c_str());
            return fail(why, "cannot rename to " + path + ": " + errno_text(err));
        }
    }
    return !synced || sync_folder(folder, why);
}

void safe_save_set_write_for_tests(SafeSaveWriteFn fn) {
    g_write.store(fn ? fn : real_write);
}
