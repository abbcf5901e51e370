// The lines of an information topic, for the information viewer's 74 columns: numbers,
// lists, time offsets and positions written out in plain English, in the font's ASCII.
#pragma once

#include "asciiname/asciiname.h"
#include "infoc/sources.h"

#include <string>
#include <vector>

constexpr int INFO_COLUMNS = 74;

// Text for the font: accents dropped and symbols replaced as the text compiler does; any
// character the font has no form for is left out.
std::string font_text(const std::string& utf8);

// 551695 -> "551,695"; negative numbers keep their sign.
std::string thousands(long long n);
// "551,695 km2 (213,011 square miles)"; below 10 km2 with two decimals. With `rough`, two
// significant figures (an area measured on a map outline).
std::string area_text(double km2, bool rough);
// Minutes east of UTC as "UTC", "UTC+1", "UTC-3:30".
std::string utc_text(int minutes);
// "46^00'N, 2^21'E" ('^' is the font's degree sign).
std::string position_text(double lat, double lon);
// "a", "a and b", "a, b and c".
std::string join_list(const std::vector<std::string>& items);
// The place part of a zone name: "America/Argentina/Buenos_Aires" -> "Buenos Aires".
std::string zone_place(const std::string& zone_id);

// One line of text broken at blanks into lines of at most `width` columns; lines after the
// first are indented by `indent` blanks. A word longer than a line is cut.
std::vector<std::string> wrap_hanging(const std::string& text, int width, int indent);

// The time line(s): one line for a country whose zones all keep one offset, else a heading
// and one line per offset. Nothing for no zones.
std::vector<std::string> zone_lines(const std::vector<TimeZone>& zones);

// The continent of a facts region and subregion ("Americas"/"Caribbean" -> "North America").
std::string continent_of(const std::string& region, const std::string& subregion);

// A whole topic from the country facts; neighbour_names are the common names of the
// countries across its borders, notes extra paragraphs.
std::vector<std::string> facts_topic_lines(const CountryFacts& f,
                                           const std::vector<std::string>& neighbour_names,
                                           const std::vector<TimeZone>& zones,
                                           const std::vector<std::string>& notes);

// A topic for a map area the facts do not cover: what its outline tells.
struct OutlineFacts {
    std::string name; // as the map shows it
    double area_km2 = 0;
    GeoPoint centre;
    std::vector<std::string> neighbour_names;
    std::string listed_under; // common name of the country whose code it shares, or empty
};
std::vector<std::string> outline_topic_lines(const OutlineFacts& o,
                                             const std::vector<std::string>& notes);
