// Identification and the output lines: clicks over the test region, the texts of the feature
// line, the parent and unit rules, zones, information topics and the error-log entries.
#include <cstring>
#include <string>
#include <vector>

#include "ident_fixture.h"
#include "textfile/textfile.h"
#include "ui/ui.h"

namespace {

using Ident = FeatureTest;

// Only for GRAND_CITY and later: the place list begins at that index, so MOUNT_HIGH, 7, is entry
// 3. An area or ORIGIN_SLOT would give a negative difference and an unchecked read outside the
// vector.
const TestPlace& place(RegionIndex i) {
    return test_places()[static_cast<size_t>(i - GRAND_CITY)];
}

// Clicks exactly on the stored coordinates, so the pick tolerance of 32 units plays no part in
// whether the place is found.
void click_place(RegionIndex i) {
    FeatureTest::click(place(i).lat, place(i).lon);
}

TEST_F(Ident, FeatureLineOfEachPlace) {
    load_region();
    // Population codes are one more than the thousands: 2153 shows as 2,152,000. The even code
    // 1000 and the code 0 mean unknown and leave the brackets out. The peak is stored in feet, and
    // 8848 x 0.3048 = 2697 metres.
    struct Case {
        RegionIndex place;
        int16_t units;
        const char* line;
    } cases[] = {
        {GRAND_CITY, 0, "City: Grand City, Landia (Pop 2,152,000) 48^52'N, 2^21'E "},
        {SMALLVILLE, 0, "City: Smallville, Landia (Pop 998,000) 30^00'N, 60^00'W "},
        {EVENBURG, 0, "City: Evenburg, Landia  30^00'S, 60^00'E "},
        {MOUNT_HIGH, 0, "Mtn Peak: Mount High, Landia (2697 Meters) 27^59'N, 86^56'E "},
        {MOUNT_HIGH, 1, "Mtn Peak: Mount High, Landia (8848 Feet) 27^59'N, 86^56'E "},
        {MOUNT_HIGH, 2, "Mtn Peak: Mount High, Landia (8848 Feet) 27^59'N, 86^56'E "},
        // 30 + 12 > 37: the city's name stands alone.
        {LONG_NAMED, 0, "City: Abcdefghijklmnopqrstuvwxyz1234  10^00'S, 100^00'W "},
        {HASHTOWN, 0, "City: Hashtown, Landia  5^00'N, 120^00'E "},
    };
    for (const Case& c : cases) {
        // Without this reset the previous case's place would become the origin, and a distance
        // would be added to the end of the line.
        g_identification = identification_defaults();
        g_view_options.units = c.units;
        click_place(c.place);
        EXPECT_EQ(line(), c.line) << place(c.place).name << " units " << c.units;
        EXPECT_EQ(g_identification.feature, c.place);
        EXPECT_EQ(g_output_lines.feature_line_changed, 1);
    }
}

// The same stored magnitude is a population for a city and an elevation for a peak, so the test
// also checks that each kind fills its own field and leaves the other at 0.
TEST_F(Ident, PointTextAndNameLimits) {
    load_region();
    click_place(LONG_NAMED);
    EXPECT_STREQ(g_identification.name_text, "Abcdefghijklmnopqrstuvwxyz1234");
    // The click has already filled name_text with the whole name. The refresh comes before the
    // point_text check because that text, cut to its shorter field, is made along with the line.
    line();
    EXPECT_STREQ(g_identification.point_text, "Abcdefghijklmnopqrstu"); // 21 characters
    EXPECT_STREQ(g_identification.kind_text, "City");
    EXPECT_EQ(g_identification.population, 0);
    click_place(MOUNT_HIGH);
    EXPECT_EQ(g_identification.elevation, 8848);
    EXPECT_EQ(g_identification.population, 0);
}

TEST_F(Ident, LatLonModeIgnoresTheCityUnderThePoint) {
    load_region();
    // Mode 0 keeps the position but looks up no feature, even with the click exactly on the city.
    g_view_options.ident_mode = 0;
    click_place(GRAND_CITY);
    EXPECT_EQ(g_identification.feature, -1);
    EXPECT_EQ(line(), "Latitude, Longitude 48^52'N, 2^21'E  ");
}

TEST_F(Ident, PoleRegionBeyondEightyFiveDegrees) {
    load_region();
    click(geo(89), 0);
    EXPECT_EQ(g_identification.feature, -1);
    EXPECT_EQ(g_identification.pole_region, 1);
    // The poles have the fixed topics 0 and 1, which are set here although the fixture leaves no
    // information file attached.
    EXPECT_EQ(g_identification.info_topic, 0);
    EXPECT_EQ(line(), "North Pole Region 89^00'N, 0^00'E  ");
    click(geo(-89), geo(-45));
    EXPECT_EQ(g_identification.pole_region, 2);
    EXPECT_EQ(g_identification.info_topic, 1);
    // The origin is the previous click now: the distance follows.
    const std::string south = line();
    // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
    // distance that follows is checked by its unit alone.
    EXPECT_EQ(south.rfind("South Pole Region 89^00'S, 45^00'W  ", 0), 0u) << south;
    EXPECT_EQ(south.substr(south.size() - 3), " Km") << south;
    // Below 85 degrees a bare point is not a pole region.
    click(geo(84), 0);
    EXPECT_EQ(g_identification.pole_region, 0);
    EXPECT_EQ(g_identification.info_topic, -1);
    EXPECT_EQ(line().rfind("Latitude, Longitude 84^00'N, 0^00'E  ", 0), 0u);
}

// One angle unit is 5400 / 16384 = 0.33 minutes. The hemisphere letter follows the rounded minutes
// and not the raw sign, so that a zero is not shown as south or west.
TEST_F(Ident, LatLonText) {
    struct Case {
        Angle lat, lon;
        const char* text;
    } cases[] = {
        {geo(48.86), geo(2.35), "48^52'N, 2^21'E"},
        {geo(-33.87), geo(151.21), "33^52'S, 151^13'E"},
        {0, 0, "0^00'N, 0^00'E"},
        {-1, -1, "0^00'N, 0^00'E"}, // -0.33 minutes rounds to 0: north and east
        {-2, -2, "0^01'S, 0^01'W"}, // -0.66 rounds to -1
        {16384, -32768, "90^00'N, 180^00'W"},
    };
    for (const Case& c : cases) {
        // point_valid stays 0 here: the formatter writes the coordinates it finds and leaves that
        // check to its callers.
        Identification id = identification_defaults();
        id.point_lat = c.lat;
        id.point_lon = c.lon;
        char text[LAT_LON_TEXT_MAX + 1];
        format_lat_lon(id, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.lat << " " << c.lon;
    }
}

TEST_F(Ident, DistanceFollowsShowModeAndOrigin) {
    load_region();
    click_place(SMALLVILLE);
    line(); // the main loop shows each click before the next one
    click_place(GRAND_CITY);
    // The second click moves the first point into the origin together with its text, which is why
    // the line had to be refreshed in between.
    ASSERT_EQ(g_identification.origin_set, 1);
    EXPECT_STREQ(g_identification.origin_text, "Smallville, Landia");
    const std::string with = line();
    EXPECT_EQ(with.rfind("City: Grand City, Landia (Pop 2,152,000) 48^52'N, 2^21'E ", 0), 0u);
    EXPECT_NE(with.find(" Km"), std::string::npos);
    EXPECT_STREQ(g_identification.point_text, "Grand City, Landia");

    // Mode 0 drops the distance from the feature line only; the argument 1 below asks for the text
    // regardless of the mode.
    g_identification.show_mode = 0;
    EXPECT_EQ(line(), "City: Grand City, Landia (Pop 2,152,000) 48^52'N, 2^21'E ");
    // The Distance menu still shows it.
    ident_point_texts(g_identification, 1);
    EXPECT_NE(std::string(g_output_lines.distance_text).find(" Km"), std::string::npos);

    // No point: every text is empty.
    g_identification.point_valid = 0;
    EXPECT_EQ(line(), "");
    ident_point_texts(g_identification, 1);
    EXPECT_STREQ(g_output_lines.distance_text, "");
    EXPECT_STREQ(g_identification.point_text, "");
}

// Mode 0 moves the origin to the previous click, so after three clicks it is Grand City. Mode 1
// keeps the first one, Smallville.
TEST_F(Ident, OriginPreviousAndFixed) {
    load_region();
    const RegionIndex order[] = {SMALLVILLE, GRAND_CITY, EVENBURG};
    for (int16_t mode : {int16_t{0}, int16_t{1}}) {
        // Each pass needs a record without an origin; otherwise mode 1 would hold on to the one
        // left by mode 0.
        g_identification = identification_defaults();
        g_identification.origin_mode = mode;
        click_place(order[0]);
        EXPECT_EQ(g_identification.origin_set, 0) << "nothing identified before the first click";
        // No refresh comes between these clicks, so the test compares the origin's coordinates and
        // leaves its text alone.
        click_place(order[1]);
        click_place(order[2]);
        const RegionIndex want = mode == 0 ? order[1] : order[0];
        EXPECT_EQ(g_identification.origin_lat, place(want).lat) << "mode " << mode;
        EXPECT_EQ(g_identification.origin_lon, place(want).lon) << "mode " << mode;
    }
}

TEST_F(Ident, StateStandsForItsCountryUnlessSplit) {
    load_region();
    // The middle of Northshire, 2100 units: 2100 x 90 / 16384 = 11.54 degrees, shown as 11^32'.
    // The border puts Landia outside the square, so the hit is the state and Landia can only come
    // from its parent link.
    const Angle inside = (SQUARE_LO + SQUARE_HI) / 2;
    click(inside, inside);
    EXPECT_EQ(g_identification.feature, LANDIA);
    EXPECT_EQ(line(), "Country: Landia  11^32'N, 11^32'E ");
    EXPECT_EQ(g_view_options.unit_index, LANDIA);
    EXPECT_EQ(g_view_options.unit_is_country, 1);
    EXPECT_STREQ(g_view_options.unit_name, "Landia");
    EXPECT_EQ(g_identification.point_lat, inside) << "an area keeps the clicked point";

    g_view_options.split_country = 1;
    // The first click may have left a redraw request; clearing the flags makes the later check
    // speak for the second click alone.
    g_event_flags = 0;
    click(inside, inside);
    EXPECT_EQ(g_identification.feature, NORTHSHIRE);
    EXPECT_STREQ(g_identification.kind_text, "State");
    EXPECT_STREQ(g_identification.name_text, "Northshire, Landia");
    EXPECT_EQ(g_view_options.unit_index, LANDIA);
    EXPECT_FALSE(event_test(EV_REDRAW)) << "the highlighted unit did not change";

    // A city in a state shows the state only while countries are split.
    click_place(GRAND_CITY);
    EXPECT_STREQ(g_identification.name_text, "Grand City, Northshire");
    g_view_options.split_country = 0;
    click_place(GRAND_CITY);
    EXPECT_STREQ(g_identification.name_text, "Grand City, Landia");
}

TEST_F(Ident, SplitHighlightChangeAsksForRedraw) {
    load_region();
    g_view_options.split_country = 1;
    // No unit is shown at the start, so this first click already counts as a change of highlight.
    click_place(LONG_NAMED); // unit TWELVE
    EXPECT_TRUE(event_test(EV_REDRAW));
    EXPECT_EQ(g_view_options.shown_unit, TWELVE);
    g_event_flags = 0;
    click_place(SMALLVILLE); // unit LANDIA
    EXPECT_TRUE(event_test(EV_REDRAW));
    g_event_flags = 0;
    click_place(EVENBURG); // still LANDIA
    EXPECT_FALSE(event_test(EV_REDRAW));
    // The next click moves from LANDIA to TWELVE, which would ask for a redraw under political
    // colouring.
    g_view_options.map_style = 0; // physical colouring highlights nothing
    click_place(LONG_NAMED);
    EXPECT_FALSE(event_test(EV_REDRAW));
}

TEST_F(Ident, FindSelectionPlacesThePointAndKeepsTheState) {
    load_region();
    // The point comes from the record's own centre, as there is no click. Countries are not split
    // here, yet a state chosen by index is not replaced by its country.
    ident_select_feature(g_region.features, NORTHSHIRE, 1);
    EXPECT_EQ(g_identification.feature, NORTHSHIRE);
    EXPECT_STREQ(g_identification.kind_text, "State");
    EXPECT_EQ(g_identification.point_valid, 1);
    EXPECT_EQ(g_identification.point_lat, 2100);
    EXPECT_EQ(g_identification.point_lon, 2100);
    // An index the table does not hold is a bare point, not a read past the table.
    ident_select_feature(g_region.features, 999, 1);
    EXPECT_EQ(g_identification.feature, -1);
}

TEST_F(Ident, ZoneFromTheParentChainOrFromThePosition) {
    load_region();
    // The city takes its zone through its parents: Northshire's zone word is 0, which passes the
    // search on to Landia.
    click_place(GRAND_CITY);
    EXPECT_EQ(g_zone_codes[ZONE_LOCAL], 0x0400); // Landia's, two records up
    EXPECT_TRUE(event_test(EV_STATUS_LINE));

    click_place(LONG_NAMED); // no zone up its chain: the nominal zone of its position
    // Saved first, because the next call writes the nominal zone into the same slot. The last
    // check rules out that Landia's zone was merely left over from the previous click.
    const uint16_t got = g_zone_codes[ZONE_LOCAL];
    zone_set_nominal(ZONE_LOCAL, place(LONG_NAMED).lat, place(LONG_NAMED).lon);
    EXPECT_EQ(got, g_zone_codes[ZONE_LOCAL]);
    EXPECT_NE(got, 0x0400);
}

TEST_F(Ident, MissedPickDoesNothing) {
    load_region();
    // The coordinates are usable and only pick_valid is cleared, so the test shows that this flag
    // alone stops the identification.
    Camera c = picked(geo(10), geo(10));
    c.pick_valid = 0;
    identify_point(c);
    EXPECT_EQ(g_identification.point_valid, 0);
    EXPECT_EQ(g_event_flags, 0);
}

TEST_F(Ident, NoRegionLoadedGivesABarePoint) {
    // No region has been loaded, so the lookup runs on an empty table and must still accept the
    // point.
    click(geo(10), geo(20));
    EXPECT_EQ(g_identification.feature, -1);
    EXPECT_EQ(line(), "Latitude, Longitude 10^00'N, 20^00'E  ");
}

TEST_F(Ident, ErrorRecordsComeFirst) {
    load_region();
    click_place(SMALLVILLE);
    error_add(MSG_FILE_NOT_FOUND, SEV_WARN, 237);
    error_add(MSG_COULD_NOT_READ, SEV_WARN, 235);
    char newest[ERROR_LINE_SIZE];
    // Taken before any refresh, since refreshing uses up the pending errors. Two records occupy
    // the next two refreshes, both with the newest text, and the third returns to the feature
    // line.
    error_log_format(g_error_log, newest, sizeof newest, 1);
    EXPECT_EQ(line(), newest);
    EXPECT_EQ(line(), newest);
    EXPECT_EQ(line(), "City: Smallville, Landia (Pop 998,000) 30^00'N, 60^00'W ");
}

// The key is the name with its immediate parent, so Grand City is found under Northshire although
// the line shows Landia. A place without an entry falls back to its parent's, as Smallville does
// with topic 1.
TEST_F(Ident, InformationTopicUnderTheNameOrTheParent) {
    std::string error;
    ASSERT_TRUE(textfile_write("belvu.inf",
                               {{text_key("Grand City", "Northshire"), {"A big city."}},
                                {text_key("Landia", ""), {"A country."}}},
                               &error))
        << error;
    IndexedTextFile info;
    text_file_init(info, "inf", 1);
    ASSERT_EQ(text_file_open(info, "belvu", nullptr), 1);
    // Attached before the clicks, because the topic is looked up during the click.
    ident_set_info_file(&info);
    load_region();
    struct Case {
        RegionIndex place;
        int16_t topic, from_parent;
    } cases[] = {
        {GRAND_CITY, 0, 0},
        {SMALLVILLE, 1, 1},
        {HASHTOWN, 1, 1},
        {LONG_NAMED, -1, 1},
    };
    // LONG_NAMED finds neither its own entry nor TWELVE's: the topic is -1, while info_from_parent
    // stays 1 from the second attempt.
    for (const Case& c : cases) {
        click_place(c.place);
        EXPECT_EQ(g_identification.info_topic, c.topic) << place(c.place).name;
        EXPECT_EQ(g_identification.info_from_parent, c.from_parent) << place(c.place).name;
    }
    const Angle inside = 2100;
    click(inside, inside); // Landia itself: a country has no parent name in its key
    EXPECT_EQ(g_identification.info_topic, 1);
    EXPECT_EQ(g_identification.info_from_parent, 0);
    // Detached before the local file object goes out of scope; the fixture's own reset runs only
    // after that.
    ident_set_info_file(nullptr);
    click_place(GRAND_CITY);
    EXPECT_EQ(g_identification.info_topic, -1);
    text_file_close(info);
}

// Kept outside the test so that lambdas without captures can reach them. They outlive a test run,
// so the test sets both at its start.
int g_questions = 0;
int16_t g_phase = 0;

TEST_F(Ident, QuizSeamBuildsQuestionsAndHidesTheName) {
    load_region();
    g_questions = 0;
    g_phase = 1;
    // The first hook reports the phase and the second builds a question. In phase 1 a click asks
    // for a question, in phase 2 the name and parent are hidden, and in phase 0 neither happens.
    ident_set_quiz_hooks([] { return g_phase; }, [] { ++g_questions; });
    click_place(GRAND_CITY);
    EXPECT_EQ(g_questions, 1);
    g_phase = 2;
    EXPECT_EQ(line(), "City: Answer The Quiz (Pop 2,152,000) 48^52'N, 2^21'E ");
    g_phase = 0;
    click_place(SMALLVILLE);
    EXPECT_EQ(g_questions, 1);
    g_phase = 1;
    g_view_options.ident_mode = 0; // the Lat Lon mode stops before the quiz
    click_place(SMALLVILLE);
    EXPECT_EQ(g_questions, 1);
}

TEST_F(Ident, StatusLine) {
    // The clock counts minutes in UTC; 17:00 less the five hours of Eastern standard time gives
    // the 12:00 PM in the text.
    g_sim_clock.sim_minutes = 1046661120 + 17 * 60; // 1 January 1990, 17:00 UTC
    g_sim_clock.zone = ZONE_DEFAULT;                // Eastern
    g_sim_clock.in_sync = 1;
    status_line_build(g_camera, g_sim_clock);
    // The zone label is the zone list's slot, padded to five characters.
    EXPECT_STREQ(g_output_lines.status_line,
                 "True Time 12:00 PM EST     Mon, Jan  1, 1990     Altitude 10000 Km");
    EXPECT_EQ(g_output_lines.status_line_changed, 1);
    // Only the sync flag and the units change, so the label turns to Sim Time and 10000 km becomes
    // 6214 miles while the date and time stay put.
    g_sim_clock.in_sync = 0;
    g_view_options.units = UNITS_MILES;
    status_line_build(g_camera, g_sim_clock);
    EXPECT_STREQ(g_output_lines.status_line,
                 "Sim Time 12:00 PM EST     Mon, Jan  1, 1990     Altitude 6214 Mi");
    // The Eye zone follows the eye.
    const uint16_t eye_zone = g_zone_codes[ZONE_EYE];
    zone_set_nominal(ZONE_EYE, g_camera.lat, camera_geo_lon(g_camera));
    EXPECT_EQ(eye_zone, g_zone_codes[ZONE_EYE]);
}

} // namespace

namespace {

// The eye 250 km above Grand City: a click on its drawn symbol names it, though the picked
// point (as the whole-km pick may leave it) lies beyond the tolerance; a click 6 px off the
// symbol, a pick without a pixel, or the "Lat Lon" mode goes by the picked point alone.
TEST_F(Ident, AClickOnADrawnSymbolNamesItsFeature) {
    load_region();
    const TestPlace& city = place(GRAND_CITY);
    Camera c = camera_defaults();
    c.lat = city.lat;
    camera_set_lon(c, city.lon);
    c.distance = static_cast<int16_t>(c.radius + 250);
    camera_update(c, 0, 0);
    ScreenPoint sp{};
    project_point(c, vec_from_geo(city.lat, wrap_i16(int32_t{city.lon} + c.earth_turn), c.radius),
                  sp);
    const auto click_at = [&](int dx, int dy) {
        Camera k = c;
        k.pick_lat = wrap_i16(int32_t{city.lat} + 12); // 7 km north: beyond the 4-unit reach
        k.pick_lon = city.lon;
        k.pick_valid = 1;
        k.pick_range = 125;
        k.pick_x = dx == 99 ? int16_t{-1} : wrap_i16(sp.x + dx);
        k.pick_y = dx == 99 ? int16_t{-1} : wrap_i16(sp.y + dy);
        g_identification = identification_defaults();
        identify_point(k);
        return g_identification.feature;
    };
    EXPECT_EQ(click_at(0, 0), GRAND_CITY);
    EXPECT_EQ(click_at(3, -3), GRAND_CITY);
    EXPECT_EQ(click_at(-2, 1), GRAND_CITY);
    EXPECT_NE(click_at(6, 0), GRAND_CITY);
    EXPECT_NE(click_at(0, -4), GRAND_CITY);
    EXPECT_NE(click_at(99, 0), GRAND_CITY); // no pixel: a restored pick
    // A symbol not drawn in the last frame is not there to be clicked.
    feature_set_on_screen(table_element(g_region.features, GRAND_CITY), false);
    EXPECT_NE(click_at(0, 0), GRAND_CITY);
    feature_set_on_screen(table_element(g_region.features, GRAND_CITY), true);
    g_view_options.ident_mode = 0;
    EXPECT_EQ(click_at(0, 0), -1);
}

} // namespace
