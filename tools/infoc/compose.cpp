#include "infoc/compose.h"

#include "textc/textc_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

std::string font_text(const std::string& s) {
    std::string out, piece, bad;
    for (size_t i = 0; i < s.size();) {
        // A character is its first byte plus the continuation bytes (10xxxxxx) after it.
        // Converting one character at a time means that one the font lacks drops out alone instead
        // of failing the whole text.
        size_t len = 1;
        while (i + len < s.size() && (static_cast<unsigned char>(s[i + len]) & 0xC0) == 0x80) ++len;
        const std::string cp = s.substr(i, len);
        i += len;
        if (cp == "\xCA\xBB" || cp == "\xCA\xBC") { // modifier letter apostrophes (okina)
            out += '\'';
        } else if (textc_to_font(cp, &piece, &bad)) {
            out += piece;
        }
    }
    return out;
}

std::string thousands(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the number of digits still to come is a multiple of three: 1234567
        // gets one before index 1 (6 left) and index 4 (3 left). The sign is added afterwards so
        // that it isn't counted as a digit.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

namespace {

constexpr double KM2_PER_SQUARE_MILE = 2.589988110336;

std::string amount(double v, bool rough) {
    if (rough && v >= 100) {
        // The step is a tenth of the leading digit's place, which leaves two significant figures:
        // 213011 has a step of 10000, v / step rounds to 21 and the result is 210,000.
        const double step = std::pow(10.0, std::floor(std::log10(v)) - 1);
        return thousands(std::llround(std::round(v / step) * step));
    }
    // Exact values below 10 keep two decimals, while rough ones do so only below 1: 3.7 becomes
    // "3.70" or, when rough, "4".
    if (v >= 10 || (rough && v >= 1)) return thousands(std::llround(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string sentence(const std::string& label, const std::string& text) {
    return label + ": " + text + (!text.empty() && text.back() == '.' ? "" : ".");
}

void add_wrapped(std::vector<std::string>* lines, const std::string& text) {
    for (std::string& l : wrap_hanging(font_text(text), INFO_COLUMNS, 2))
        lines->push_back(std::move(l));
}

} // namespace

std::string area_text(double km2, bool rough) {
    const std::string miles = amount(km2 / KM2_PER_SQUARE_MILE, rough);
    // Only a rough amount can be exactly "1"; the exact form of the same value is "1.00" and takes
    // the plural.
    return amount(km2, rough) + " km2 (" + miles +
           (miles == "1" ? " square mile)" : " square miles)");
}

std::string utc_text(int minutes) {
    if (minutes == 0) return "UTC";
    // The sign is printed apart from the hours, or an offset such as -30 would lose it in the
    // division: 30 / 60 is 0, and the result is "UTC-0:30".
    const int a = std::abs(minutes);
    char buf[32];
    if (a % 60 == 0)
        std::snprintf(buf, sizeof buf, "UTC%c%d", minutes < 0 ? '-' : '+', a / 60);
    else
        std::snprintf(buf, sizeof buf, "UTC%c%d:%02d", minutes < 0 ? '-' : '+', a / 60, a % 60);
    return buf;
}

std::string position_text(double lat, double lon) {
    auto part = [](double v, char pos, char neg) {
        // Rounding to whole minutes before splitting off the degrees keeps the minutes below 60:
        // 45.999 gives 2760 and so 46^00', not 45^60'.
        const long m = std::lround(std::abs(v) * 60);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%ld^%02ld'%c", m / 60, m % 60, v < 0 ? neg : pos);
        return std::string(buf);
    };
    return part(lat, 'N', 'S') + ", " + part(lon, 'E', 'W');
}

std::string join_list(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

std::string zone_place(const std::string& id) {
    std::string p = id.substr(id.rfind('/') == std::string::npos ? 0 : id.rfind('/') + 1);
    std::replace(p.begin(), p.end(), '_', ' ');
    return p;
}

std::vector<std::string> wrap_hanging(const std::string& text, int width, int indent) {
    const auto w = static_cast<size_t>(std::max(width, 1));
    // Holding the indent to half the width leaves at least one free column on each new line, which
    // the cutting loop below needs to make progress.
    const auto ind = static_cast<size_t>(std::clamp(indent, 0, width / 2));
    std::vector<std::string> out;
    std::string line;
    size_t i = 0;
    auto flush = [&] {
        out.push_back(line);
        line = std::string(ind, ' ');
    };
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(i, end - i);
        i = end;
        // A line holding only its indent counts as fresh: breaking there would just emit a blank
        // line.
        const bool fresh = line.find_first_not_of(' ') == std::string::npos;
        if (!fresh && line.size() + 1 + word.size() > w) flush();
        const bool empty = line.find_first_not_of(' ') == std::string::npos;
        if (!empty) line += ' ';
        while (line.size() + word.size() > w) { // a word longer than the room is cut
            // Cutting happens only on a line without words, since a word that didn't fit has been
            // moved to a new one. At width 10 and indent 2 a word of 20 letters is cut into 10, 8
            // and 2.
            const size_t room = w - line.size();
            line += word.substr(0, room);
            word = word.substr(room);
            flush();
        }
        line += word;
    }
    // Empty or blank text still yields one line, so a caller gets a blank line for it, not
    // nothing.
    if (line.find_first_not_of(' ') != std::string::npos || out.empty()) out.push_back(line);
    while (!out.empty() && out.back().find_first_not_of(' ') == std::string::npos && out.size() > 1)
        out.pop_back();
    return out;
}

std::vector<std::string> zone_lines(const std::vector<TimeZone>& zones) {
    // The key is the pair of standard and summer offsets, so zones with the same standard time but
    // different summer times are kept apart. The map's order lists the groups from the westernmost
    // offset to the easternmost.
    std::map<std::pair<int, int>, std::vector<std::string>> groups;
    for (const TimeZone& z : zones)
        groups[{z.utc_minutes, z.summer_minutes}].push_back(
            zone_place(z.local_id.empty() ? z.id : z.local_id));
    auto describe = [](const std::pair<int, int>& off, const std::vector<std::string>& places) {
        std::string t = utc_text(off.first);
        if (off.second != off.first) t += ", summer time " + utc_text(off.second);
        std::vector<std::string> shown(places.begin(),
                                       places.begin() + std::min<long>(3, std::ssize(places)));
        if (places.size() > 3) shown.push_back(std::to_string(places.size() - 3) + " more");
        return t + " (" + join_list(shown) + ")";
    };
    std::vector<std::string> lines;
    if (groups.empty()) return lines;
    if (groups.size() == 1) {
        add_wrapped(&lines,
                    "Time: " + describe(groups.begin()->first, groups.begin()->second) + ".");
        return lines;
    }
    lines.push_back("Time zones:");
    for (const auto& [off, places] : groups) {
        // Two columns are held back for the blanks put before each line, so it still ends within
        // INFO_COLUMNS; continuation lines stand four columns in.
        for (std::string& l : wrap_hanging(font_text(describe(off, places)), INFO_COLUMNS - 2, 2))
            lines.push_back("  " + l);
    }
    return lines;
}

std::string continent_of(const std::string& region, const std::string& subregion) {
    // Every subregion of the Americas other than South America counts as North America. An empty
    // region stays empty, which makes facts_topic_lines leave out the continent line.
    if (region == "Americas")
        return subregion == "South America" ? "South America" : "North America";
    if (region == "Antarctic") return "Antarctica";
    return region;
}

std::vector<std::string> facts_topic_lines(const CountryFacts& f,
                                           const std::vector<std::string>& neighbour_names,
                                           const std::vector<TimeZone>& zones,
                                           const std::vector<std::string>& notes) {
    std::vector<std::string> lines;
    std::string title = f.common;
    if (!f.official.empty() && f.official != f.common) title += " (" + f.official + ")";
    add_wrapped(&lines, title);
    if (!f.capitals.empty())
        add_wrapped(&lines, sentence(f.capitals.size() == 1 ? "Capital" : "Capitals",
                                     join_list(f.capitals)));
    const std::string continent = continent_of(f.region, f.subregion);
    if (!continent.empty()) {
        std::string t = "Continent: " + continent;
        // The subregion is skipped where it would only repeat the continent, as for "South
        // America".
        if (!f.subregion.empty() && f.subregion != continent) t += "; region: " + f.subregion;
        add_wrapped(&lines, t + ".");
    }
    if (f.has_position)
        add_wrapped(&lines, sentence("Position", "about " + position_text(f.lat, f.lon)));
    // A negative area leaves the line out; zero is still printed, as "0.00 km2".
    if (f.area_km2 >= 0) add_wrapped(&lines, sentence("Area", area_text(f.area_km2, false)));
    if (!f.languages.empty())
        add_wrapped(&lines, sentence(f.languages.size() == 1 ? "Language" : "Languages",
                                     join_list(f.languages)));
    if (!f.currencies.empty()) {
        std::vector<std::string> cur;
        for (const auto& [code, name] : f.currencies)
            cur.push_back(name.empty() ? code : name + " (" + code + ")");
        add_wrapped(&lines, sentence(cur.size() == 1 ? "Currency" : "Currencies", join_list(cur)));
    }
    // The full stop waits until after "; landlocked", which is why sentence() isn't used here.
    std::string borders =
        neighbour_names.empty() ? "No land borders" : "Neighbours: " + join_list(neighbour_names);
    if (f.landlocked) borders += "; landlocked";
    add_wrapped(&lines, borders + ".");
    for (std::string& l : zone_lines(zones)) lines.push_back(std::move(l));
    std::string status = f.independent ? "Independent state" : "Not listed as an independent state";
    status += f.un_member ? ", member of the United Nations." : ".";
    if (!f.demonym.empty()) status += " People: " + f.demonym + ".";
    add_wrapped(&lines, status);
    std::vector<std::string> codes;
    for (const std::string& c : {f.cca2, f.cca3, f.ccn3})
        if (!c.empty()) codes.push_back(c);
    std::string c = "Codes";
    for (size_t i = 0; i < codes.size(); ++i) c += (i ? ", " : " ") + codes[i];
    if (!f.calling_code.empty()) c += "; calling code " + f.calling_code;
    if (!f.tlds.empty()) c += "; internet " + join_list(f.tlds);
    add_wrapped(&lines, c + ".");
    for (const std::string& n : notes) add_wrapped(&lines, n);
    return lines;
}

std::vector<std::string> outline_topic_lines(const OutlineFacts& o,
                                             const std::vector<std::string>& notes) {
    std::vector<std::string> lines;
    add_wrapped(&lines, o.name);
    for (const std::string& n : notes) add_wrapped(&lines, n);
    if (!o.listed_under.empty())
        add_wrapped(&lines,
                    "Counted as part of " + o.listed_under + " in the list of country codes.");
    add_wrapped(&lines, sentence("Position", "about " + position_text(o.centre.lat, o.centre.lon)));
    // Zero is the default of OutlineFacts and gives no line, unlike in facts_topic_lines, where
    // zero is printed.
    if (o.area_km2 > 0)
        add_wrapped(&lines, sentence("Area", "about " + area_text(o.area_km2, true) +
                                                 ", measured on the map"));
    add_wrapped(&lines, o.neighbour_names.empty()
                            ? std::string("No land borders.")
                            : sentence("Neighbours", join_list(o.neighbour_names)));
    add_wrapped(&lines, "Capital, languages, currency and time zone are not on record.");
    return lines;
}
