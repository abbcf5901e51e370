// The wording of the topics: numbers, offsets, positions, lists, wrapping and the time lines.
#include "infoc/compose.h"

#include <gtest/gtest.h>

#include <sstream>

// Pins the exact wording of the topic text, from single numbers up to a whole topic. The functions
// take plain values and return strings or lists of lines, so the tests share no state and need no
// fixture or order. The first tests cover the small pieces, such as offsets, positions, areas and
// lists; the last one passes a full set of facts in and compares every line, where the same
// wording appears again. A change of a word or a rounding rule therefore tends to show up in both
// places.
TEST(InfoCompose, NumbersOffsetsAndPositions) {
    struct {
        long long n;
        const char* want;
    } groups[] = {{0, "0"},
                  {999, "999"},
                  {1000, "1,000"},
                  {551695, "551,695"},
                  {14000000, "14,000,000"},
                  {-1234, "-1,234"}};
    for (const auto& c : groups) EXPECT_EQ(thousands(c.n), c.want) << c.n;

    // The sign belongs to the whole offset, not to the hours: -30 has 0 hours and must still read
    // UTC-0:30. Minutes appear only when they are not zero, so -210 gives 3:30 and 60 gives just
    // +1.
    struct {
        int minutes;
        const char* want;
    } offsets[] = {{0, "UTC"},         {60, "UTC+1"},     {-600, "UTC-10"},
                   {-210, "UTC-3:30"}, {345, "UTC+5:45"}, {-30, "UTC-0:30"}};
    for (const auto& c : offsets) EXPECT_EQ(utc_text(c.minutes), c.want) << c.minutes;

    // ^ takes the place of the degree sign. 48.86 has 0.86 * 60 = 51.6 minutes, shown as 52. The
    // letter follows the sign before rounding, so -0.0001 is still W, while 0 counts as N or E.
    struct {
        double lat, lon;
        const char* want;
    } positions[] = {{48.86, 2.35, "48^52'N, 2^21'E"},
                     {-33.5, -70.75, "33^30'S, 70^45'W"},
                     {10.9999, -0.0001, "11^00'N, 0^00'W"}, // minutes carry into degrees
                     {-90, 0, "90^00'S, 0^00'E"}};
    for (const auto& c : positions) EXPECT_EQ(position_text(c.lat, c.lon), c.want) << c.want;
}

TEST(InfoCompose, Areas) {
    EXPECT_EQ(area_text(551695, false), "551,695 km2 (213,011 square miles)");
    EXPECT_EQ(area_text(0.44, false), "0.44 km2 (0.17 square miles)");
    EXPECT_EQ(area_text(2.02, false), "2.02 km2 (0.78 square miles)");
    // Measured on an outline: two significant figures, never more precision than that.
    EXPECT_EQ(area_text(3347.2, true), "3,300 km2 (1,300 square miles)");
    // The miles come from the unrounded area: 97.4 km2 is 37.6 square miles, hence 38. Converting
    // the rounded 97 would give 37.
    EXPECT_EQ(area_text(97.4, true), "97 km2 (38 square miles)");
    // Below ten an outline area goes to whole numbers, not to two figures: 7.5 becomes 8.
    EXPECT_EQ(area_text(7.5, true), "8 km2 (3 square miles)");
    // 3.1 km2 is 1.2 square miles, which rounds to 1 and takes the singular.
    EXPECT_EQ(area_text(3.1, true), "3 km2 (1 square mile)");
}

TEST(InfoCompose, Lists) {
    EXPECT_EQ(join_list({}), "");
    EXPECT_EQ(join_list({"Canada"}), "Canada");
    EXPECT_EQ(join_list({"Canada", "Mexico"}), "Canada and Mexico");
    EXPECT_EQ(join_list({"a", "b", "c"}), "a, b and c");
    // Keeps the part after the last slash and turns underscores into spaces; a name without a
    // slash stays whole.
    EXPECT_EQ(zone_place("America/Argentina/Buenos_Aires"), "Buenos Aires");
    EXPECT_EQ(zone_place("UTC"), "UTC");
}

TEST(InfoCompose, WrapKeepsEveryWordWithinTheWidth) {
    const std::string text =
        "Neighbours: Afghanistan, Bhutan, Myanmar, India, Kazakhstan, North Korea, Kyrgyzstan, "
        "Laos, Mongolia, Nepal, Pakistan, Russia, Tajikistan and Vietnam.";
    for (int width : {20, 40, 74}) {
        const std::vector<std::string> lines = wrap_hanging(text, width, 2);
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), static_cast<size_t>(width)) << lines[i];
            EXPECT_NE(lines[i].back(), ' ') << lines[i];
            if (i > 0) {
                EXPECT_EQ(lines[i].rfind("  ", 0), 0u) << "continuation not indented";
            }
            // Strips the indent and joins with single spaces. As the text has single spaces only,
            // getting it back shows that no word was lost, repeated or split.
            joined += (i ? " " : "") + lines[i].substr(lines[i].find_first_not_of(' '));
        }
        EXPECT_EQ(joined, text) << width;
    }
    // A word longer than a line is cut, not lost and not left over-long.
    const std::vector<std::string> cut = wrap_hanging("ab " + std::string(25, 'x'), 10, 2);
    std::string xs;
    for (const std::string& l : cut) {
        EXPECT_LE(l.size(), 10u);
        // Only the x characters are counted, so the test leaves open where the word is cut and how
        // the pieces are indented.
        for (char c : l) xs += c == 'x' ? "x" : "";
    }
    EXPECT_EQ(xs.size(), 25u);
    // Empty text still gives one empty line, not an empty list.
    EXPECT_EQ(wrap_hanging("", 74, 2), std::vector<std::string>{""});
}

TEST(InfoCompose, NamesAsTheMapWritesThem) {
    struct {
        const char* utf8;
        const char* want;
    } cases[] = {{"C\xC3\xB4te d'Ivoire", "Cote d'Ivoire"},
                 {"\xC3\x85land Islands", "Aland Islands"},
                 {"T\xC3\xBCrkiye", "Turkiye"},
                 {"S\xC3\xA3o Tom\xC3\xA9 and Pr\xC3\xADncipe", "Sao Tome and Principe"},
                 {"Cura\xC3\xA7\x61o", "Curacao"},
                 // Letters outside Latin-1 are left out by the map compiler, not replaced.
                 {"\xC5\x81\xC3\xB3\x64\xC5\xBA", "od"}};
    for (const auto& c : cases) EXPECT_EQ(ascii_name(c.utf8), c.want) << c.want;
}

TEST(InfoCompose, FontTextIsPlainAscii) {
    EXPECT_EQ(font_text("S\xC3\xA3o Tom\xC3\xA9"), "Sao Tome");
    // The two bytes CA BB are one character, a turned comma, which becomes a plain apostrophe.
    EXPECT_EQ(font_text("Hawai\xCA\xBBi"), "Hawai'i");
    // A character the font has no form for is left out rather than failing the build.
    const std::string t = font_text("\xD8\xA7\xD9\x84 x \xE2\x82\xAC y");
    // Holds for signed and unsigned char alike: a byte from 0x80 up is either negative or above
    // 0x7F.
    for (char c : t) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << t;
    EXPECT_NE(t.find('x'), std::string::npos);
    EXPECT_NE(t.find('y'), std::string::npos);
}

TEST(InfoCompose, TimeLines) {
    EXPECT_TRUE(zone_lines({}).empty());
    // The two numbers are the standard and the summer offset in minutes. Where they are equal, as
    // in the next case, no summer time is mentioned.
    EXPECT_EQ(zone_lines({{"Europe/Paris", "", 60, 120}}),
              std::vector<std::string>{"Time: UTC+1, summer time UTC+2 (Paris)."});
    // One offset for many zones: one line, the places beyond three counted.
    std::vector<TimeZone> ar;
    for (const char* z :
         {"America/Argentina/Buenos_Aires", "America/Argentina/Cordoba", "America/Argentina/Salta",
          "America/Argentina/Jujuy", "America/Argentina/Tucuman"})
        ar.push_back({z, "", -180, -180});
    EXPECT_EQ(zone_lines(ar),
              std::vector<std::string>{"Time: UTC-3 (Buenos Aires, Cordoba, Salta and 2 more)."});
    // Several offsets: a heading, then one line per offset in order, each zone under its
    // older local name where the country has one.
    const std::vector<TimeZone> aq = {{"Antarctica/Troll", "", 0, 120},
                                      {"Asia/Riyadh", "Antarctica/Syowa", 180, 180},
                                      {"Antarctica/Palmer", "", -180, -180}};
    // The input order is 0, 180, -180, the output runs from west to east. The second field
    // replaces the zone's own place name, so Asia/Riyadh appears as Syowa.
    EXPECT_EQ(zone_lines(aq),
              (std::vector<std::string>{"Time zones:", "  UTC-3 (Palmer)",
                                        "  UTC, summer time UTC+2 (Troll)", "  UTC+3 (Syowa)"}));
}

TEST(InfoCompose, TopicFromFactsAndFromAnOutline) {
    CountryFacts f;
    f.common = "Switzerland";
    f.official = "Swiss Confederation";
    f.capitals = {"Bern"};
    f.region = "Europe";
    f.subregion = "Western Europe";
    f.area_km2 = 41284;
    f.languages = {"French", "Swiss German", "Italian", "Romansh"};
    f.currencies = {{"CHF", "Swiss franc"}};
    f.landlocked = true;
    f.independent = f.un_member = true;
    f.cca2 = "CH", f.cca3 = "CHE", f.ccn3 = "756";
    f.calling_code = "+41";
    f.tlds = {".ch"};
    // Neighbours, time zones and notes are passed beside the facts. The landlocked flag has no
    // line of its own but ends the one with the neighbours, and the notes come last.
    const std::vector<std::string> lines =
        facts_topic_lines(f, {"Austria", "France", "Italy", "Liechtenstein", "Germany"},
                          {{"Europe/Zurich", "", 60, 120}}, {"A note."});
    const std::vector<std::string> want = {
        "Switzerland (Swiss Confederation)",
        "Capital: Bern.",
        "Continent: Europe; region: Western Europe.",
        "Area: 41,284 km2 (15,940 square miles).",
        "Languages: French, Swiss German, Italian and Romansh.",
        "Currency: Swiss franc (CHF).",
        "Neighbours: Austria, France, Italy, Liechtenstein and Germany; landlocked.",
        "Time: UTC+1, summer time UTC+2 (Zurich).",
        "Independent state, member of the United Nations.",
        "Codes CH, CHE, 756; calling code +41; internet .ch.",
        "A note."};
    // Comparing the whole list also fixes the order and the number of lines.
    EXPECT_EQ(lines, want);

    OutlineFacts o;
    o.name = "Spratly Is.";
    o.area_km2 = 2.5;
    // Longitude comes first here, while the text gives latitude first.
    o.centre = {114.5, 9.5};
    // The empty list of neighbours is what yields "No land borders."
    const std::vector<std::string> ol = outline_topic_lines(o, {});
    EXPECT_EQ(ol.front(), "Spratly Is.");
    // Searched for anywhere, so only the name has a fixed place in this topic.
    EXPECT_NE(std::find(ol.begin(), ol.end(), "Position: about 9^30'N, 114^30'E."), ol.end());
    EXPECT_NE(std::find(ol.begin(), ol.end(), "No land borders."), ol.end());
}
