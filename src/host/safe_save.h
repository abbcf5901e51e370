// The one way every file of the product and of its tools is written: whole or not at all,
// never through a link, never over something that is not a plain file. A small library of
// its own (belvu_safesave) so the tools can link it without the rest of the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class SafeSaveMode {
    Replace, // the new file takes the place of an existing regular file, or of none
    NewOnly, // fails when anything already has the name (numbered snapshots)
};

enum class SafeSaveSync {
    Synced,   // the file and its folder are on the disk before the save returns
    Unsynced, // still whole or not at all, but left to the system to write out: for pictures
              // that can be made again, where a sync costs more than the picture itself
};

// Writes size bytes to path: a new temporary beside it (created exclusively, following no
// link, under a name of its own), every byte written, synced, then renamed over path and the
// folder synced. On failure the temporary is gone, the old file is whole, and *why (when
// given) holds one line saying what went wrong. Returns true on success.
bool safe_save(const std::string& path, const void* data, size_t size, std::string* why = nullptr,
               SafeSaveMode mode = SafeSaveMode::Replace, SafeSaveSync sync = SafeSaveSync::Synced);
inline bool safe_save(const std::string& path, const std::vector<uint8_t>& bytes,
                      std::string* why = nullptr, SafeSaveMode mode = SafeSaveMode::Replace,
                      SafeSaveSync sync = SafeSaveSync::Synced) {
    return safe_save(path, bytes.data(), bytes.size(), why, mode, sync);
}
inline bool safe_save(const std::string& path, const std::string& text, std::string* why = nullptr,
                      SafeSaveMode mode = SafeSaveMode::Replace,
                      SafeSaveSync sync = SafeSaveSync::Synced) {
    return safe_save(path, text.data(), text.size(), why, mode, sync);
}

// For tests: a stand-in for write(2) (nullptr restores the real one), so a full disk or a
// failing device can be shown where no small file system can be mounted.
using SafeSaveWriteFn = long (*)(int fd, const void* data, size_t size);
void safe_save_set_write_for_tests(SafeSaveWriteFn fn);
