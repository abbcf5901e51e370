// Every pull-down menu and every field in it has its help topic in the shipped belvu.hlp:
// the menu's own at its base_id, each field's at base_id + id. The menus are built as the
// program builds them, so a field added to any menu without a topic is caught here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "menus/menus.h"

namespace {

class HelpTopics : public ::testing::TestWithParam<int16_t> {
  protected:
    static void SetUpTestSuite() {
        text_file_init(g_help_file, "hlp", 0);
        // The test runs in the share folder, where belvu.hlp is built.
        opened_ = text_file_open(g_help_file, "belvu", nullptr) == 1;
        screen_build();
        menus_fill();
    }
    static void TearDownTestSuite() {
        window_destroy_all(g_ui_screen.windows);
        text_file_close(g_help_file);
    }
    static bool opened_;
};
bool HelpTopics::opened_ = false;

// The longest line of a topic, or -1 when the topic is missing.
int widest_line(int32_t key) {
    const int16_t topic = text_file_find(g_help_file, key);
    if (topic < 0) return -1;
    text_file_load(g_help_file, topic);
    size_t widest = 0;
    for (int16_t i = 0; i < text_file_topic_lines(g_help_file, topic); ++i)
        if (const char* line = text_file_line(g_help_file, topic, i))
            widest = std::max(widest, std::strlen(line));
    text_file_release(g_help_file, topic);
    return static_cast<int>(widest);
}

TEST_P(HelpTopics, MenuAndEachFieldHaveATopic) {
    ASSERT_TRUE(opened_) << "belvu.hlp was not built";
    const int16_t number = GetParam();
    Menu* menu = pulldown_menu(number);
    ASSERT_NE(menu, nullptr);
    // The Help menu's texts are shown in the wide help viewer, all others in the menu help
    // box of 40 columns.
    const int columns = number == MENU_HELP ? 74 : 40;
    std::vector<int32_t> keys = {menu->base_id};
    for (Control* c = menu->children; c; c = c->next_control())
        if (c->id > 0) keys.push_back(menu->base_id + c->id); // the button rows have id 0
    // Every pull-down but Help has fields of its own; a button row alone is a menu left empty.
    if (number != MENU_HELP) {
        EXPECT_GT(keys.size(), 1u) << "menu \"" << menu->label << "\" is empty";
    }
    for (int32_t key : keys) {
        const int width = widest_line(key);
        EXPECT_GE(width, 0) << "no help topic " << key << " for menu \"" << menu->label << "\"";
        EXPECT_LE(width, columns) << "topic " << key << " is wider than its box";
    }
}

// A topic's lines joined by blanks, or "" when it is missing.
std::string topic_text(int32_t key) {
    const int16_t topic = text_file_find(g_help_file, key);
    if (topic < 0) return "";
    text_file_load(g_help_file, topic);
    std::string text;
    for (int16_t i = 0; i < text_file_topic_lines(g_help_file, topic); ++i)
        if (const char* line = text_file_line(g_help_file, topic, i))
            text += std::string(line) + " ";
    text_file_release(g_help_file, topic);
    return text;
}

// The Help menu's overview topics tell a newcomer how the controls and menus really behave:
// a yes/no field shows both words and takes the one clicked, a choice field steps with its
// arrows, the Quiz asks for the name of the place clicked, and Style holds no colours; the
// Move menu's angle fields keep the eye's hemisphere for a number typed without a letter.
TEST(HelpOverview, TopicsDescribeTheControlsAsTheyWork) {
    text_file_init(g_help_file, "hlp", 0);
    ASSERT_EQ(text_file_open(g_help_file, "belvu", nullptr), 1) << "belvu.hlp was not built";
    struct Case {
        int32_t topic;
        const char* text;
        bool present;
    };
    const Case cases[] = {
        {105, "turns over with each click", false},
        {105, "the left mouse button forward, the right one as well", false},
        {105, "arrow", true},
        {104, "find the places it asks for", false},
        {104, "four names", true},
        {104, "set altitude, speed", false},
        {102, "sets the altitude and speed", false},
        // A bare number keeps the hemisphere the eye is in: 45 typed in the south is 45 S.
        {301, "Type 45 or 45N for the north", false},
        {302, "Type 30E or 30 for the east", false},
        {104, "Style       physical or political colours, borders", false},
    };
    for (const Case& c : cases) {
        const std::string text = topic_text(c.topic);
        ASSERT_FALSE(text.empty()) << "no topic " << c.topic;
        EXPECT_EQ(text.find(c.text) != std::string::npos, c.present)
            << "topic " << c.topic << (c.present ? " lacks \"" : " still says \"") << c.text
            << "\": " << text;
    }
    text_file_close(g_help_file);
}

std::string menu_name(const ::testing::TestParamInfo<int16_t>& info) {
    static const char* const names[] = {"",         "Help",  "SaveQuit", "Move", "View", "Find",
                                        "Distance", "Style", "Color",    "Date", "Time", "Quiz"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryPullDown, HelpTopics,
                         ::testing::Values(MENU_HELP, MENU_SAVE_QUIT, MENU_MOVE, MENU_VIEW,
                                           MENU_FIND, MENU_DISTANCE, MENU_STYLE, MENU_COLOR,
                                           MENU_DATE, MENU_TIME, MENU_QUIZ),
                         menu_name);

} // namespace
