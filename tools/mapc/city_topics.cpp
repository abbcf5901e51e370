/*
 * Turns the map's city points into text-compiler source, one block for each city that is big
 * enough or a national capital. Each block takes its names from the attributes of the point's
 * parent area and, when that parent is a state, of the area above it. A set of name and parent
 * pairs, kept for the whole run, lets only the first city of a key through, so the order of the
 * points decides which one gets the topic.
 */
#include "mapc/city_topics.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace {

std::string thousands(long long n) {
    std::string s = std::to_string(n);
    // Works from the right so that earlier insertions don't shift later ones: 1234567 becomes
    // 1234,567 at i = 4, then 1,234,567 at i = 1.
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3)
        s.insert(static_cast<size_t>(i), ",");
    return s;
}

// "48^51'N, 2^21'E": '^' is the font's degree sign.
std::string position_text(int16_t lat_bam, int16_t lon_bam) {
    auto part = [](double deg, char pos, char neg) {
        // Rounding the whole angle to minutes before splitting it carries properly: 47.995 degrees
        // gives 2880 minutes, 48^00', never 47^60'.
        const long minutes = std::lround(std::abs(deg) * 60);
        char b[24];
        std::snprintf(b, sizeof b, "%ld^%02ld'%c", minutes / 60, minutes % 60, deg < 0 ? neg : pos);
        return std::string(b);
    };
    return part(lat_bam * 360.0 / 65536, 'N', 'S') + ", " + part(lon_bam * 360.0 / 65536, 'E', 'W');
}

} // namespace

std::string city_topics_source(const std::vector<MapPoint>& points, const PlanarMap& map,
                               const std::vector<AreaAttributes>& attrs, CityTopicReport* report) {
    std::string out = "# Information topics of the larger cities, made by mapc.\n@width 74\n";
    std::set<std::pair<std::string, std::string>> keys;
    for (const MapPoint& p : points) {
        if (!p.is_city()) continue;
        if (p.population < CITY_TOPIC_POPULATION && !p.national_capital) continue;
        // A place the map holds under no country is keyed, as it is looked up, by its name.
        const bool orphan = p.parent < 0;
        const size_t parent = orphan ? 0 : static_cast<size_t>(p.parent);
        const std::string parent_name = orphan ? "" : attrs[parent].name;
        // A state's own parent is its country.
        const int up = orphan ? -1 : map.areas[parent].parent;
        const bool in_state =
            !orphan && attrs[parent].kind >= 79 && attrs[parent].kind <= 102 && up >= 0;
        const std::string country = in_state ? attrs[static_cast<size_t>(up)].name : parent_name;
        if (!keys.insert({p.name, parent_name}).second) {
            ++report->same_key;
            continue;
        }
        out += "\n@names " + p.name + (orphan ? "" : " | " + parent_name) + "\n" + p.name + "\n";
        std::string where = orphan ? "City" : "City in ";
        if (in_state) where += parent_name + ", ";
        where += country;
        if (p.national_capital)
            where += orphan ? "; a capital" : "; capital of " + country;
        else if (p.kind == 14 || p.kind == 18)
            where += in_state ? "; capital of " + parent_name : "; a regional capital";
        out += where + ".\n";
        // A capital is let in at any population, so a small or zero figure gets no line; 1234567
        // reads 1,235,000.
        if (p.population >= 1000)
            out += "Population: about " + thousands(std::llround(p.population / 1000.0) * 1000) +
                   ".\n";
        out += "Position: " + position_text(p.lat, p.lon) + ".\n";
        ++report->topics;
    }
    return out;
}
