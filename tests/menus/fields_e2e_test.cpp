// The menus' fields under the mouse and the keys, in the real program: yes/no words, choice
// arrows and keys, typing in number and text fields, and what Enter and Escape end.
#include <gtest/gtest.h>

#include <filesystem>

#include "menu_script.h"

namespace {

namespace fs = std::filesystem;

// Move: latitude, longitude and altitude boxes, 10-character labels, six rows.
constexpr int LAT = 0, MOVE_ROWS = 6, NUMBER_LABEL = 10;

std::vector<std::string> script(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> s = {"wait 21"}; // past the title picture
    for (const auto& p : parts) s.insert(s.end(), p.begin(), p.end());
    return s;
}

// Texts drawn in a row's value part, in order (arrows and blank fills left out).
std::vector<std::string> values(const BelvuRun& run, int row, int label_chars) {
    std::vector<std::string> out;
    for (const std::string& t : row_texts(run, row, value_x(label_chars)))
        if (!t.empty() && static_cast<unsigned char>(t[0]) >= 32) out.push_back(t);
    return out;
}

std::string last_value(const BelvuRun& run, int row, int label_chars) {
    const std::vector<std::string> v = values(run, row, label_chars);
    return v.empty() ? "" : v.back();
}

TEST(MenuFields, LatitudeTypingReadsTheHemisphereAsTyped) {
    // The eye starts on the equator (latitude 0, a positive sign): typed digits alone are
    // north. A letter after the digits, before them or a minus sign make it south.
    struct Case {
        std::vector<std::string> keys;
        const char* shown;
    };
    const Case cases[] = {
        {{"type 45"}, "45^N"},   {{"type 45s"}, "45^S"},
        {{"type s45"}, "45^S"},  {{"type -45"}, "45^S"},
        {{"type -45n"}, "45^S"}, // a typed negative number keeps its sign
        {{"type n45"}, "45^N"},  {{"type 46", "key Backspace", "type 5"}, "45^N"},
        {{"type 4x5"}, "45^N"}, // x is refused
    };
    const std::string dir = run_folder("fields-latitude");
    for (const Case& c : cases) {
        std::vector<std::string> s = {open_menu("Move"), click_box(LAT, NUMBER_LABEL)};
        s.insert(s.end(), c.keys.begin(), c.keys.end());
        s.insert(s.end(), {"key Enter", press_ok(MOVE_ROWS), "wait 1", open_menu("Move")});
        const BelvuRun run = run_belvu(dir, script({s}));
        ASSERT_EQ(run.exit_code, 0) << run.out;
        EXPECT_EQ(last_value(run, LAT, NUMBER_LABEL), c.shown) << c.keys.front();
    }
}

TEST(MenuFields, TheValueFollowsEachKeyWithTheCursorBehind) {
    const std::string dir = run_folder("fields-echo");
    const BelvuRun run =
        run_belvu(dir, script({{open_menu("Move"), click_box(LAT, NUMBER_LABEL), "type 46",
                                "key Backspace", "type 5s", "key Enter"}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    // The last is the Escape at the end of the script: the menu redraws its working values.
    const std::vector<std::string> expected = {"0^N", "4_",   "46_", "4_",
                                               "45_", "45s_", "45s", "45^S"};
    EXPECT_EQ(values(run, LAT, NUMBER_LABEL), expected);
}

TEST(MenuFields, EnterEndingAnEditDoesNotPressOk) {
    // Enter ends the typing; the menu stays open, and Escape then closes it unapplied.
    // A second Enter applies.
    const std::string dir = run_folder("fields-enter");
    const auto latitude_after = [&](std::vector<std::string> keys) {
        std::vector<std::string> s = {open_menu("Move"), click_box(LAT, NUMBER_LABEL), "type 30"};
        s.insert(s.end(), keys.begin(), keys.end());
        s.insert(s.end(), {"wait 1", open_menu("Move")});
        const BelvuRun run = run_belvu(dir, script({s}));
        EXPECT_EQ(run.exit_code, 0) << run.out;
        return last_value(run, LAT, NUMBER_LABEL);
    };
    EXPECT_EQ(latitude_after({"key Enter", "key Escape"}), "0^N");
    EXPECT_EQ(latitude_after({"key Enter", "key Enter"}), "30^N");
    // Escape in the edit keeps what was typed; the Ok button then applies it, a second
    // Escape throws it away.
    EXPECT_EQ(latitude_after({"key Escape", press_ok(MOVE_ROWS)}), "30^N");
    EXPECT_EQ(latitude_after({"key Escape", "key Escape"}), "0^N");
}

TEST(MenuFields, AFullNumberFieldEndsTheEditOnTheNextKey) {
    // Day holds two characters: the 3 ends the edit unused, so the Enter after it is the
    // menu's and applies the 12th.
    const std::string dir = run_folder("fields-full");
    const BelvuRun run = run_belvu(
        dir, script({{open_menu("Date"), click_box(3, 10), "type 123", "key Enter", "wait 1"}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    const std::vector<std::string> status = status_lines(run);
    ASSERT_FALSE(status.empty());
    EXPECT_NE(status.back().find("Sun, Jun 12, 1994"), std::string::npos) << status.back();
}

TEST(MenuFields, TextFieldTakesOnlyItsCharactersAndBackspace) {
    // The save name takes letters, digits and signs: the dot is refused.
    const std::string dir = run_folder("fields-text");
    const BelvuRun run = run_belvu(
        dir, script({{open_menu("Save/Quit"), click_box(1, 9), "type my.viewx", "key Backspace",
                      "key Enter", click_yes(2, 9), press_ok(8), "wait 1"}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(fs::exists(dir + "/myview.stt"));
    EXPECT_TRUE(contains(values(run, 1, 9), "myviewx_"));
}

TEST(MenuFields, ChoiceStepsByArrowsAndByKeysOnlyWhileActive) {
    // View's Zoom from 28 mm: a click between the arrows makes it active without stepping;
    // grey Right and + step on, - and grey Left back, wrapping at the ends. Once another
    // field is clicked the + is that field's.
    const std::string dir = run_folder("fields-choice");
    const BelvuRun run = run_belvu(
        dir, script({{open_menu("View"), "click 120 174", "key Right", "key +", "key +", "key -",
                      "key Left", click_box(0, 9), "key +", "key Escape", "key Escape",
                      open_menu("View"), step_back(3, 7), step_back(3, 7), step_on(3, 7, 5)}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    std::vector<std::string> zoom;
    for (const std::string& v : values(run, 3, 7))
        if (zoom.empty() || zoom.back() != v) zoom.push_back(v);
    const std::vector<std::string> expected = {"28 mm", "35 mm", "50 mm", "21 mm", "50 mm",
                                               "35 mm", "28 mm", "21 mm", "50 mm", "21 mm"};
    EXPECT_EQ(zoom, expected);
    EXPECT_TRUE(contains(values(run, 0, 9), "+_"));
}

TEST(MenuFields, YesNoFollowsTheWordClicked) {
    // Arrow icons are on at start: No and Ok takes them off the screen, Yes brings them back.
    const std::string dir = run_folder("fields-yesno");
    const BelvuRun run =
        run_belvu(dir, script({{"shot with.png", open_menu("Style"), click_no(2, 16, 5),
                                press_ok(6), "wait 1", "shot without.png", open_menu("Style"),
                                click_yes(2, 16), press_ok(6), "wait 1", "shot again.png"}}));
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_FALSE(same_picture(dir + "/with.png", dir + "/without.png"));
    EXPECT_TRUE(same_picture(dir + "/with.png", dir + "/again.png"));
}

TEST(MenuFields, HelpButtonAndF1ShowTheMenusTopicAndAClickShowsTheFields) {
    const std::string dir = run_folder("fields-help");
    const auto shown = [](const BelvuRun& run, const std::string& line) {
        for (const DrawnText& t : drawn_texts(run))
            if (t.text == line) return true;
        return false;
    };
    const BelvuRun button =
        run_belvu(dir, script({{open_menu("Move"), press_help(MOVE_ROWS), "shot help.png",
                                click_box(LAT, NUMBER_LABEL), "shot help-field.png"}}));
    ASSERT_EQ(button.exit_code, 0) << button.out;
    EXPECT_TRUE(shown(button, "Move: put the eye over a place, set its"));
    EXPECT_TRUE(shown(button, "Latitude: degrees north or south of the"));

    // Every menu's own topic, by F1 and by its Help button.
    struct Case {
        const char* title;
        int rows;
        const char* first_line;
    };
    const Case cases[] = {
        {"Save/Quit", 8, "Save/Quit: keep, bring back and delete"},
        {"Move", 6, "Move: put the eye over a place, set its"},
        {"View", 4, "View: which way the eye looks, and the"},
        {"Style", 6, "Style: what a click names, the grid,"},
        {"Date", 5, "Date: set Belvu's clock to another day"},
        {"Time", 7, "Time: the speed of Belvu's clock, its"},
    };
    for (const Case& c : cases) {
        const BelvuRun f1 = run_belvu(dir, script({{open_menu(c.title), "key F1"}}));
        ASSERT_EQ(f1.exit_code, 0) << f1.out;
        EXPECT_TRUE(shown(f1, c.first_line)) << c.title << " by F1";
        const BelvuRun help = run_belvu(dir, script({{open_menu(c.title), press_help(c.rows)}}));
        EXPECT_TRUE(shown(help, c.first_line)) << c.title << " by its Help button";
    }
}

} // namespace
