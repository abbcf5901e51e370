// The screen's windows as screen_build and menus_fill leave them: places, sizes, list order,
// title buttons and companions; and the icons' rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/core.h"
#include "features/features.h"
#include "host/run.h"
#include "menus/menus.h"

namespace {

// The screen is built once for the whole suite and lives in globals. A test that changes one of
// them has to put it back, or the tests after it start from a different state.
class Screen : public ::testing::Test {
  protected:
    // The host is opened before anything is built on it, and screen_build runs before menus_fill
    // puts the controls into its windows. The teardown goes the other way, with the windows
    // destroyed before the host closes.
    static void SetUpTestSuite() {
        host_open_headless(HostConfig{});
        screen_build();
        menus_fill();
    }
    static void TearDownTestSuite() {
        window_destroy_all(g_ui_screen.windows);
        host_close();
    }
};

struct Rect {
    const char* name;
    const ScreenItem* item;
    int x1, y1, x2, y2;
};

TEST_F(Screen, WindowsStandWhereTheyBelong) {
    const Rect rects[] = {
        {"bottom panel", &g_bottom_panel, 0, 446, 640, 477},
        {"information viewer", &g_info_viewer, 0, 274, 640, 444},
        {"help viewer", &g_help_viewer, 0, 274, 640, 444},
        {"menu help box", &g_menu_help_box, 0, 314, 368, 428},
        {"menu bar", &g_menu_bar, 0, 0, 640, 62},
    };
    for (const Rect& r : rects) {
        EXPECT_EQ(r.item->x1, r.x1) << r.name;
        EXPECT_EQ(r.item->y1, r.y1) << r.name;
        EXPECT_EQ(r.item->x2, r.x2) << r.name;
        EXPECT_EQ(r.item->y2, r.y2) << r.name;
    }
    EXPECT_EQ(g_menu_bar.title_baseline, 25);
    EXPECT_EQ(g_menu_bar.title_x, 8);
    // The pull-downs open below the bar at the left edge; Color two rows higher.
    for (int16_t n = 1; n <= PULLDOWN_COUNT; ++n) {
        // Pull-downs are numbered from 1. The number also sets the base id, so menu 11 has 1100,
        // the id of its title button.
        const Menu* m = pulldown_menu(n);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->x1, 0) << n;
        EXPECT_EQ(m->y1, n == MENU_COLOR ? 62 : 64) << n;
        EXPECT_EQ(m->base_id, 100 * n);
    }
    // 0 and 12 are the numbers just outside the valid range, and both must give null.
    EXPECT_EQ(pulldown_menu(0), nullptr);
    EXPECT_EQ(pulldown_menu(12), nullptr);
}

TEST_F(Screen, WindowListIsInRoutingOrder) {
    const Window* expected[] = {&g_bottom_panel, &g_info_viewer, &g_help_viewer,   &g_menu_help_box,
                                &g_menu_bar,     &g_help_menu,   &g_save_menu,     &g_move_menu,
                                &g_view_menu,    &g_find_menu,   &g_distance_menu, &g_style_menu,
                                &g_color_menu,   &g_date_menu,   &g_time_menu,     &g_quiz_menu};
    const Window* w = g_ui_screen.windows;
    for (const Window* e : expected) {
        // ASSERT and not EXPECT, because a list that ends early makes w null and the next line
        // would read through it.
        ASSERT_EQ(w, e);
        w = w->next_window();
    }
    EXPECT_EQ(w, nullptr);
    // The pop-ups and the selector have no list of their own here. Both point into the window list
    // at the Help menu, so its tail from there on is the menus, and inserting a window among them
    // changes all three views.
    EXPECT_EQ(g_ui_screen.popups, &g_help_menu);
    EXPECT_EQ(g_menu_selector.menus, &g_help_menu);
    EXPECT_EQ(g_menu_selection, -1);
    EXPECT_EQ(g_quiz_menu.level, LEVEL_QUIZ);
    EXPECT_EQ(g_help_menu.save_slot, 0);
    EXPECT_EQ(g_time_menu.save_slot, 1);
    // The help box is the companion of the pull-downs, and its slot differs from the 0 and 1 of
    // the menus checked here.
    EXPECT_EQ(g_menu_help_box.save_slot, 2);
}

TEST_F(Screen, TitleButtonsFillTheBarFromLeftToRight) {
    struct Title {
        const char* label;
        int x1, x2, id;
    };
    // A button is 8 pixels wide for each letter and 8 more, with a gap of 8 to the next: "Help"
    // takes 8 * 5 = 40, from 16 to 56, and "Save/Quit" starts at 64 and takes 8 * 10 = 80.
    const Title titles[] = {
        {"Help", 16, 56, 100},    {"Save/Quit", 64, 144, 200}, {"Move", 152, 192, 300},
        {"View", 200, 240, 400},  {"Find", 248, 288, 500},     {"Distance", 296, 368, 600},
        {"Style", 376, 424, 700}, {"Color", 432, 480, 800},    {"Date", 488, 528, 900},
        {"Time", 536, 576, 1000}, {"Quiz", 584, 624, 1100}};
    // The control added last heads the list.
    int i = 10;
    for (Control* c = g_menu_bar.children; c; c = c->next_control(), --i) {
        // Stops at a twelfth control, which would index the table at -1.
        ASSERT_GE(i, 0);
        EXPECT_STREQ(c->label, titles[i].label);
        EXPECT_EQ(c->x1, titles[i].x1) << titles[i].label;
        EXPECT_EQ(c->x2, titles[i].x2) << titles[i].label;
        EXPECT_EQ(c->y1, 35);
        EXPECT_EQ(c->y2, 53);
        EXPECT_EQ(c->id, titles[i].id);
        auto* button = dynamic_cast<SelectButton*>(c);
        ASSERT_NE(button, nullptr);
        // The eleven buttons share one variable, so choosing a title replaces the choice before
        // it.
        EXPECT_EQ(button->var, &g_menu_selection);
        EXPECT_NE(button->live, 0);
    }
    // The count reaches -1 only when all eleven titles were met, so a missing button shows up
    // here.
    EXPECT_EQ(i, -1);
}

TEST_F(Screen, PulldownsEndWithTheirButtonRowsAndShareTheMenuHelpBox) {
    for (int16_t n = 1; n <= PULLDOWN_COUNT; ++n) {
        const Menu* m = pulldown_menu(n);
        ASSERT_NE(m->children, nullptr) << n;
        const bool ok_help_only =
            n == MENU_HELP || n == MENU_DISTANCE || n == MENU_FIND || n == MENU_QUIZ;
        if (ok_help_only)
            EXPECT_NE(dynamic_cast<OkHelpButtons*>(m->children), nullptr) << n;
        else
            EXPECT_NE(dynamic_cast<OkClearCancelHelpButtons*>(m->children), nullptr) << n;
        EXPECT_EQ(m->companion, n == MENU_HELP ? static_cast<Window*>(&g_help_viewer)
                                               : static_cast<Window*>(&g_menu_help_box))
            << n;
    }
    // Each viewer has its scroll bar at the right edge.
    for (const TextViewer* v : {&g_info_viewer, &g_help_viewer, &g_menu_help_box}) {
        ASSERT_NE(v->scroll_bar, nullptr);
        EXPECT_GT(v->scroll_bar->x1, v->x2 - 40);
        EXPECT_LE(v->scroll_bar->x2, v->client_right);
    }
}

TEST_F(Screen, InformationIconNeedsTheFileTheArrowsAndATopic) {
    // Cleared first, so that a 0 after the draw means the icon was held back and not merely left
    // from before.
    g_info_icon.drawn = 0;
    g_info_file_present = 0;
    g_view_options.show_arrows = 1;
    info_icon_draw();
    EXPECT_EQ(g_info_icon.drawn, 0);
    EXPECT_EQ(info_icon_click(40, 437), 0);

    g_info_file_present = 1;
    struct Case {
        int16_t topic, from_parent;
        uint8_t colour;
    };
    // The colour tells where the information comes from: 2 without a topic, 3 when the topic is
    // the parent's, 15 when it is the place's own. The last case leaves topic 4 set for the clicks
    // below.
    for (const Case c : {Case{-1, 0, 2}, Case{4, 1, 3}, Case{4, 0, 15}}) {
        g_identification.info_topic = c.topic;
        g_identification.info_from_parent = c.from_parent;
        info_icon_draw();
        EXPECT_EQ(g_info_icon.colour, c.colour) << c.topic << " " << c.from_parent;
    }
    // Cleared so that the event seen after the click can only come from it.
    event_clear(EV_INFO);
    EXPECT_EQ(info_icon_click(40, 437), 1);
    EXPECT_TRUE(event_test(EV_INFO));
    event_clear(EV_INFO);
    // Strictly inside only, and nothing while the arrows are hidden.
    EXPECT_EQ(info_icon_click(32, 437), 0);
    g_view_options.show_arrows = 0;
    EXPECT_EQ(info_icon_click(40, 437), 0);
    EXPECT_FALSE(event_test(EV_INFO));
    // The defaults go back because later tests in the suite use the same globals.
    g_view_options = view_options_defaults();
    g_identification = identification_defaults();
    g_info_file_present = 0;
}

TEST_F(Screen, InformationViewerOpensOnlyOnATopicOfAPresentFile) {
    g_info_file_present = 0;
    // Topic 0 is a valid topic, so the missing file is the reason for this refusal. The second
    // request has the file but the topic -1, which means none.
    g_identification.info_topic = 0;
    EXPECT_EQ(info_viewer_request(), 0);
    g_info_file_present = 1;
    g_identification.info_topic = -1;
    EXPECT_EQ(info_viewer_request(), 0);
    EXPECT_EQ(g_info_viewer.is_open, 0);
    g_identification = identification_defaults();
    g_info_file_present = 0;
}

} // namespace
