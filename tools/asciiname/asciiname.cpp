#include "asciiname/asciiname.h"

std::string ascii_name(const std::string& s) {
    // U+00C0..U+00FF, two bytes C3 80..BF in UTF-8
    static const char* latin1 = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"
                                "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        auto next = [&]() { return i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0; };
        if (c == 0xC3 && next() >= 0x80 && next() <= 0xBF) {
            const char a = latin1[next() - 0x80];
            if (a != 'x' && a != '/') out += a; // the signs for times and divide are no letters
            ++i;
            continue;
        }
        // Any other character: skip its continuation bytes and keep nothing.
        while ((next() & 0xC0) == 0x80) ++i;
    }
    return out;
}
