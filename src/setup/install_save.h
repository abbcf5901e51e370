// How the installer writes a file: through the one safe save (a new temporary renamed into
// place), so a failed write never leaves a half file and never follows a link.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// True when a file could be created at this host path: its folder exists and the name is
// not taken by anything but a plain file.
bool install_save_can_create(const std::string& path);
// Writes bytes to the host path; false (and the old file untouched) when any step fails.
bool install_save_whole(const std::string& path, const std::vector<uint8_t>& bytes);
