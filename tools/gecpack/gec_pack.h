// Writer of .gec files, the pair of setup's expander: each 256-byte block holds either a run
// of the input coded with the fixed prefix code, when that carries more bytes, or 252 bytes
// stored as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The .gec form of `input`, the header recording `extension` (at most 3 characters, no '.').
// False with *why set when the extension cannot be recorded.
bool gec_pack(const std::vector<uint8_t>& input, const std::string& extension,
              std::vector<uint8_t>* out, std::string* why);
