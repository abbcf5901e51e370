// Place names in the program's ASCII. The text compiler's rules come first, so a name keys
// information topics the same way; a few more Latin letters are known here.
#include "places/places.h"

#include "textc/textc_source.h"

#include <cstring>

namespace {

// Latin Extended-B U+0180..U+024F and Latin Extended Additional U+1E00..U+1EFF: the base
// letter of each, '?' for none.
const char EXT_B[] = "bBBb???Cc?DDd????FfG???IKkl??NnOOo??Pp?????tTtTUu?VYyZz?????????"
                     "?????D??L??N?AaIiOoUuUuUuUuUu?AaAa??GgGgKkOoOo??j?D?Gg??NnAa??Oo"
                     "AaAaEeEeIiIiOoOoRrRrUuUuSsTt??HhNd??ZzAaEeOoOoOoOoYylnt???ACcLTs"
                     "z??BU?EeJj?qRrYy";
const char EXT_ADDITIONAL[] = "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"
                              "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"
                              "WwWwWwWwWwXxXxYyZzZzZzhtwya?????AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"
                              "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy????Yy";

bool decode(const std::string& s, size_t* i, uint32_t* cp, size_t* len) {
    const auto b = static_cast<unsigned char>(s[*i]);
    *len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (*len == 0 || *i + *len > s.size()) return false;
    *cp = *len == 1 ? b : b & (0x7F >> *len);
    for (size_t k = 1; k < *len; ++k) {
        const auto c = static_cast<unsigned char>(s[*i + k]);
        if ((c & 0xC0) != 0x80) return false;
        *cp = *cp << 6 | (c & 0x3F);
    }
    return true;
}

// The forms this library adds to the text compiler's.
bool extra_form(uint32_t cp, std::string* out) {
    if (cp >= 0x300 && cp <= 0x36F) return true; // combining accents: dropped
    const char* multi = nullptr;
    switch (cp) {
    case 0x1C4:
    case 0x1F1:
        multi = "DZ";
        break;
    case 0x1C5:
    case 0x1F2:
        multi = "Dz";
        break;
    case 0x1C6:
    case 0x1F3:
        multi = "dz";
        break;
    case 0x1C7:
        multi = "LJ";
        break;
    case 0x1C8:
        multi = "Lj";
        break;
    case 0x1C9:
        multi = "lj";
        break;
    case 0x1CA:
        multi = "NJ";
        break;
    case 0x1CB:
        multi = "Nj";
        break;
    case 0x1CC:
        multi = "nj";
        break;
    case 0x1E9E:
        multi = "SS";
        break;
    case 0x186:
        multi = "O";
        break; // open o
    case 0x254:
        multi = "o";
        break;
    case 0x18F:
    case 0x190:
        multi = "E";
        break; // schwa, open e
    case 0x259:
    case 0x25B:
        multi = "e";
        break;
    case 0x2B9:
    case 0x2BB:
    case 0x2BC:
    case 0x2BE:
    case 0x2BF:
    case 0x2032:
        multi = "'";
        break;
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2015:
        multi = "-";
        break;
    default:
        break;
    }
    if (multi) {
        *out += multi;
        return true;
    }
    char c = '?';
    if (cp >= 0x180 && cp < 0x180 + sizeof EXT_B - 1) c = EXT_B[cp - 0x180];
    if (cp >= 0x1E00 && cp <= 0x1EFF) c = EXT_ADDITIONAL[cp - 0x1E00];
    if (c == '?') return false;
    out->push_back(c);
    return true;
}

} // namespace

bool places_ascii_name(const std::string& utf8, std::string* out) {
    std::string ascii;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        size_t len = 0;
        if (!decode(utf8, &i, &cp, &len)) return false;
        std::string form;
        if (!textc_to_font(utf8.substr(i, len), &form, nullptr) && !extra_form(cp, &form))
            return false;
        ascii += form;
        i += len;
    }
    // Keep what the feature line shows: it stops at a character below '&' other than a blank.
    out->clear();
    for (char c : ascii) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E || (c != ' ' && c < '&')) continue;
        if (c == ' ' && (out->empty() || out->back() == ' ')) continue;
        out->push_back(c);
    }
    while (!out->empty() && out->back() == ' ') out->pop_back();
    return !out->empty();
}
