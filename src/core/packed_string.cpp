/*
 * Finds string n, counted from 0, among NUL-terminated strings stored end to end.
 */
#include "core/core.h"

const char* packed_string_at(const char* packed, int n) {
    const char* p = packed;
    for (; n > 0; --n) {
        while (*p != '\0') ++p;
        ++p;
    }
    return p;
}
