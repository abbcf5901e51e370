// Helpers shared by the identification files of this folder (and the quiz).
#pragma once

#include <cstddef>

// Copies a feature name up to its first character below '&' other than a blank, or of code
// 128 and above ('#' and '$' end the visible name), at most max characters; returns the
// length. dst holds max + 1 bytes.
size_t visible_name_copy(char* dst, const char* src, size_t max);
