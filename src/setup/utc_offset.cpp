// The standard UTC offset as the settings editor shows and reads it: "-5:00", "+9:30".
#include "setup/setup.h"

#include <cstdio>

#include "core/core.h"

void format_utc_offset(int16_t minutes, char* text, size_t size) {
    const int32_t m = minutes;
    const int32_t a = m < 0 ? -m : m;
    std::snprintf(text, size, "%c%d:%02d", m >= 0 ? '+' : '-', static_cast<int>(a / 60),
                  static_cast<int>(a % 60));
}

int16_t parse_utc_offset(const char* text) {
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Digits beyond what an hour can hold are read but kept small: the hour is dropped anyway.
    int32_t h = 0;
    while (*p >= '0' && *p <= '9') {
        if (h < 1000) h = h * 10 + (*p - '0');
        ++p;
    }
    if (h >= 24) h = 0;
    if (negative) h = -h;
    if (*p != ':') return wrap_i16(h * 60);
    ++p;
    int32_t m = 0;
    while (*p >= '0' && *p <= '9') {
        if (m < 100000) m = m * 10 + (*p - '0');
        ++p;
    }
    // The minutes follow the text's sign, so "-0:30" is half an hour west.
    return wrap_i16(negative ? h * 60 - m : h * 60 + m);
}
