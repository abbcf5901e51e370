// Whole files and the comma-separated lists under data/places/.
#include "places/source_text.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

bool places_read_file(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file sets the fail state on s, not on in, so it still succeeds and yields an empty
    // string.
    s << in.rdbuf();
    if (in.bad()) return false;
    *out = s.str();
    return true;
}

namespace {
std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    // The second search cannot fail, since a non-blank character was found at b. For " ab " b is 1
    // and the last is 2, giving length 2.
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}
} // namespace

bool places_csv(const std::string& text, std::vector<std::string>* header,
                std::vector<CsvLine>* lines, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool have_header = false;
    while (std::getline(in, line)) {
        // Counted before the skip below, so messages and CsvLine::number refer to lines of the
        // file, comments included.
        ++number;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        std::vector<std::string> fields;
        std::string field;
        bool quoted = false;
        // Quotes only switch the state and are dropped: "a, b",3 gives the fields a, b and 3.
        for (char c : t) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted) {
                fields.push_back(trim(field));
                field.clear();
            } else
                field += c;
        }
        if (quoted) {
            *error = "line " + std::to_string(number) + ": unterminated quote";
            return false;
        }
        // The last field has no comma after it; a line ending in a comma gets an empty one here.
        fields.push_back(trim(field));
        if (!have_header) {
            *header = fields;
            have_header = true;
        } else {
            lines->push_back(CsvLine{number, fields});
        }
    }
    return true;
}

bool places_number(const std::string& field, double* out) {
    // Needs its own test: strtod would consume nothing, leave end at the terminator and pass as 0.
    if (field.empty()) return false;
    // strtod sets errno only on failure, so an old value must be cleared; 1e999 is then rejected
    // as out of range.
    errno = 0;
    char* end = nullptr;
    *out = std::strtod(field.c_str(), &end);
    return errno == 0 && *end == '\0' && *out == *out; // NaN is not a number here
}
