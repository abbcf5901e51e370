// Reviewed pictures of the Move, Save/Quit, Style, Time, Date and View menus: each just
// opened, and with fields being changed (a choice stepped, a number or a name half typed).
#include <gtest/gtest.h>

#include <ostream>

#include "menu_script.h"

namespace {

struct MenuShots {
    const char* title;
    const char* name; // of the shots: menu-<name>-idle.png and menu-<name>-edit.png
    std::vector<std::string> edit;
};

// Named in test output by its shots, not as bytes.
void PrintTo(const MenuShots& m, std::ostream* os) {
    *os << m.name;
}

class MenuGoldens : public ::testing::TestWithParam<MenuShots> {};

TEST_P(MenuGoldens, IdleAndBeingEdited) {
    const MenuShots& m = GetParam();
    const std::string idle = std::string("menu-") + m.name + "-idle.png";
    const std::string edit = std::string("menu-") + m.name + "-edit.png";
    const std::string dir = run_folder(std::string("golden-") + m.name);
    std::vector<std::string> s = {"wait 21", open_menu(m.title), "shot " + idle};
    s.insert(s.end(), m.edit.begin(), m.edit.end());
    s.push_back("shot " + edit);
    const BelvuRun run = run_belvu(dir, s);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    for (const std::string& shot : {idle, edit})
        EXPECT_TRUE(matches_golden(dir, shot))
            << dir << "/" << shot << " differs from tests/golden/" << shot
            << " (look at it; copy it there if it is right)";
}

const MenuShots SHOTS[] = {
    // Move: Orbit chosen, a latitude half typed.
    {"Move", "move", {step_on(3, 9, 5), click_box(0, 10), "type 48"}},
    // Save/Quit: a name half typed after Yes for Save.
    {"Save/Quit", "save", {click_yes(2, 9), click_box(1, 9), "type paris"}},
    // Style: units on to Miles, the grid back to 7.5 degrees, the last one active.
    {"Style", "style", {step_on(3, 7, 10), step_back(1, 13)}},
    // Time: 2 X, and one day back.
    {"Time", "time", {step_on(1, 15, 6), step_back(6, 14)}},
    // Date: May, a year half typed.
    {"Date", "date", {step_back(2, 6), click_box(4, 10), "type 19"}},
    // View: a 35 mm lens, a tilt half typed.
    {"View", "view", {step_on(3, 7, 5), click_box(2, 9), "type -4"}},
};

INSTANTIATE_TEST_SUITE_P(NavigationMenus, MenuGoldens, ::testing::ValuesIn(SHOTS),
                         [](const ::testing::TestParamInfo<MenuShots>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
