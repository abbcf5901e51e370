// Parses the text compiler's source: directives start with '@', comments with '#'.
#include "textc/textc_source.h"

#include "texts/texts.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Latin-1 letters U+00C0..U+00FF without their accents; "" for the ones spelt below.
const char* const LATIN1_TAIL[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U", "Y", "Th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "/", "o", "u", "u", "u", "u", "y", "th", "y"};

// Latin Extended-A U+0100..U+017F, one letter each except the four ligatures.
const char LATIN_EXTENDED_A[] = "AaAaAaCcCcCcCcDd"
                                "DdEeEeEeEeEeGgGg"
                                "GgGgHhHhIiIiIiIi"
                                "IiIiJjKkkLlLlLlL"
                                "lLlNnNnNnnNnOoOo"
                                "OoOoRrRrRrSsSsSs"
                                "SsTtTtTtUuUuUuUu"
                                "UuUuWwYyYZzZzZzs";

// Appends the font's spelling of one code point, or returns false and leaves out alone. One code
// point can become two characters: U+00DF is index 31 of LATIN1_TAIL, "ss". Lines are therefore
// measured for wrapping after conversion. Control characters fail here; textc_to_font handles the
// tab itself.
bool font_form(uint32_t cp, std::string* out) {
    if (cp >= 32 && cp <= 126) {
        out->push_back(static_cast<char>(cp));
        return true;
    }
    if (cp >= 0xC0 && cp <= 0xFF) {
        *out += LATIN1_TAIL[cp - 0xC0];
        return true;
    }
    if (cp >= 0x100 && cp <= 0x17F) {
        switch (cp) {
        case 0x132:
            *out += "IJ";
            return true;
        case 0x133:
            *out += "ij";
            return true;
        case 0x152:
            *out += "OE";
            return true;
        case 0x153:
            *out += "oe";
            return true;
        default:
            out->push_back(LATIN_EXTENDED_A[cp - 0x100]);
            return true;
        }
    }
    switch (cp) {
    case 0xA0:
        *out += " ";
        return true;
    case 0xB0:
        *out += "^";
        return true; // the font's ring is the degree sign
    case 0xB4:
    case 0x2018:
    case 0x2019:
        *out += "'";
        return true;
    case 0x201C:
    case 0x201D:
        *out += "\"";
        return true;
    case 0x2013:
    case 0x2014:
        *out += "-";
        return true;
    case 0x218:
        *out += "S";
        return true;
    case 0x219:
        *out += "s";
        return true;
    case 0x21A:
        *out += "T";
        return true;
    case 0x21B:
        *out += "t";
        return true;
    default:
        return false;
    }
}

std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The whole text must be a decimal number that fits. Empty text is refused first because strtoll
// would leave end at the terminator and it would pass as 0; errno is cleared because strtoll sets
// it on overflow but never resets it.
bool parse_number(const std::string& text, long long* value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    *value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

// Holds the state for one source. The width lasts from one @width to the next and starts at the
// format's limit for each source, as textc_compile makes a new Parser. name refers to the caller's
// string, which must outlive the parser.
struct Parser {
    const std::string& name;
    TextcResult* result;
    int width = TEXTFILE_MAX_LINE;
    int line_number = 0;
    // Points into result->topics, so growing that vector invalidates it; null while no topic is
    // open.
    TextTopicSource* topic = nullptr;

    std::string where() const { return name + ":" + std::to_string(line_number) + ": "; }
    void error(const std::string& m) { result->errors.push_back(where() + m); }

    // Drops the blank lines at a topic's end, so those that separate topics in the source are not
    // stored. It must run before result->topics grows, while the pointer still holds.
    void end_topic() {
        if (!topic) return;
        while (!topic->lines.empty() && topic->lines.back().empty()) topic->lines.pop_back();
        topic = nullptr;
    }

    void start_topic(int32_t key) {
        end_topic();
        for (const TextTopicSource& t : result->topics)
            if (t.key == key) {
                result->warnings.push_back(where() + "key " + std::to_string(key) +
                                           " used before; only the first is ever found");
                break;
            }
        result->topics.push_back(TextTopicSource{key, {}});
        topic = &result->topics.back();
    }

    void directive(const std::string& text) {
        const size_t space = text.find(' ');
        const std::string word = text.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : trim(text.substr(space));
        long long n = 0;
        if (word == "@width") {
            // A width applies to whole topics: text after @width needs a new @topic or @names.
            end_topic();
            if (!parse_number(rest, &n) || n < 1 || n > TEXTFILE_MAX_LINE)
                return error("@width needs a number from 1 to 80");
            width = static_cast<int>(n);
        } else if (word == "@topic") {
            if (!parse_number(rest, &n) || n < INT32_MIN || n > INT32_MAX)
                return error("@topic needs a signed 32-bit number");
            start_topic(static_cast<int32_t>(n));
        } else if (word == "@names") {
            // Splits at the first bar: "Alpha | Beta" gives "Alpha" and "Beta", and without a bar
            // the second name is empty.
            const size_t bar = rest.find('|');
            const std::string first = trim(rest.substr(0, bar));
            const std::string second = bar == std::string::npos ? "" : trim(rest.substr(bar + 1));
            if (first.empty()) return error("@names needs a name");
            start_topic(text_key(first.c_str(), second.c_str()));
        } else {
            error("unknown directive " + word);
        }
    }

    void text_line(const std::string& text) {
        if (!topic) {
            if (!trim(text).empty()) error("text before the first @topic or @names");
            return;
        }
        for (std::string& piece : textc_wrap(text, width)) topic->lines.push_back(piece);
    }

    // Comments are recognised on the raw line, so they may hold characters the font lacks.
    // Conversion comes before directives, so names reach text_key in the font's spelling. Trailing
    // blanks go after conversion because tabs and no-break spaces turn into blanks there.
    void line(std::string raw) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (!raw.empty() && raw[0] == '#') return;
        std::string text, bad;
        if (!textc_to_font(raw, &text, &bad))
            return error("character " + bad + " has no form in the font");
        while (!text.empty() && text.back() == ' ') text.pop_back();
        // Tested ahead of the directives, which also start with '@'. One '@' is removed: "@@home"
        // becomes the text "@home" and "@#1" becomes "#1".
        if (text.rfind("@@", 0) == 0 || text.rfind("@#", 0) == 0) return text_line(text.substr(1));
        if (!text.empty() && text[0] == '@') return directive(text);
        text_line(text);
    }
};

} // namespace

bool textc_to_font(const std::string& utf8, std::string* out, std::string* bad) {
    out->clear();
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = b;
        size_t len = 1;
        // The lead byte gives the length and the top bits: C3 A9 starts as 3, and 3 << 6 | 0x29
        // gives U+00E9, which becomes "e".
        if (b >= 0xF0)
            cp = b & 0x07, len = 4;
        else if (b >= 0xE0)
            cp = b & 0x0F, len = 3;
        else if (b >= 0xC0)
            cp = b & 0x1F, len = 2;
        else if (b >= 0x80)
            len = 0; // a stray continuation byte
        // A stray byte or a sequence cut off by the end of the text fails here, so the loop cannot
        // read past the end.
        bool ok = len != 0 && i + len <= utf8.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = cp << 6 | (c & 0x3F);
        }
        // Tab stops are counted in converted characters, with at least one blank: after "ab" a tab
        // adds six, at column 8 it adds eight.
        if (ok && cp == '\t') {
            do out->push_back(' ');
            while (out->size() % 8 != 0);
        } else if (!ok || !font_form(cp, out)) {
            if (bad) {
                char code[16];
                std::snprintf(code, sizeof code, ok ? "U+%04X" : "byte 0x%02X", ok ? cp : b);
                *bad = code;
            }
            return false;
        }
        i += len == 0 ? 1 : len;
    }
    return true;
}

std::vector<std::string> textc_wrap(const std::string& line, int width) {
    const size_t w = static_cast<size_t>(width < 1 ? 1 : width);
    size_t indent = line.find_first_not_of(' ');
    // Indentation of half the width or more is given up. This keeps indent below every cut, so
    // each pass shortens rest and the loop ends.
    if (indent == std::string::npos || indent * 2 >= w) indent = 0;
    std::vector<std::string> out;
    std::string rest = line;
    while (rest.size() > w) {
        // Break at the last blank that leaves a non-empty piece of at most w characters.
        size_t cut = std::string::npos;
        // Starts at w, as a blank there leaves exactly w characters. At width 10, "  one two
        // three" is cut at 9 and gives "  one two" and "  three".
        for (size_t p = w; p > indent; --p)
            if (rest[p] == ' ' && rest[p - 1] != ' ') {
                cut = p;
                break;
            }
        std::string piece = rest.substr(0, cut == std::string::npos ? w : cut);
        size_t next = cut == std::string::npos ? w : rest.find_first_not_of(' ', cut);
        while (!piece.empty() && piece.back() == ' ') piece.pop_back();
        out.push_back(piece);
        if (next == std::string::npos) return out;
        rest = std::string(indent, ' ') + rest.substr(next);
    }
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    out.push_back(rest);
    return out;
}

bool textc_compile(const std::string& source, const std::string& source_name, TextcResult* result) {
    Parser p{source_name, result};
    // result may hold errors from earlier sources, so only the growth counts.
    const size_t errors_before = result->errors.size();
    size_t start = 0;
    while (start <= source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        ++p.line_number;
        // An empty piece counts as a line only if a newline ends it, so the newline at the end of
        // the source adds no extra line.
        if (end > start || end < source.size()) p.line(source.substr(start, end - start));
        start = end + 1;
    }
    // The last topic has no directive after it to close it.
    p.end_topic();
    return result->errors.size() == errors_before;
}
