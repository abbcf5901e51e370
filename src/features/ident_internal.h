// Helpers shared by the identification files of this folder (and the quiz).
#pragma once

#include <cstddef>

// Copies a feature name up to its first character below '&' other than a blank, or of code
// 128 and above ('#' and '$' end the visible name), at most max characters; returns the
// length. dst holds max + 1 bytes.
size_t visible_name_copy(char* dst, const char* src, size_t max);

struct Camera;
struct TableHeader;
// The point feature drawn in the last frame (on-screen flag set, a point kind) whose symbol
// lies within 3 px of the camera's last picked pixel, the nearest first; -1 when none or the
// pick has no pixel.
int16_t drawn_symbol_at(const Camera& c, const TableHeader& features);
