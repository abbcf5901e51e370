// The Move, Time and View menus applied through their own click and key handling, read back
// in the program's records: which flags Ok raises and what reaches the camera and the clock.
#include <gtest/gtest.h>

#include "camera/camera.h"
#include "core/core.h"
#include "fixmath/fixmath.h"
#include "host/run.h"
#include "menus/menus.h"
#include "timekeeping/timekeeping.h"

namespace {

constexpr int16_t ENTER = 13;

class NavMenus : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        host_open_headless(HostConfig{});
        screen_build();
        menus_fill();
    }
    static void TearDownTestSuite() {
        window_destroy_all(g_ui_screen.windows);
        host_close();
    }
    void SetUp() override {
        camera_init(g_camera);
        g_event_flags = static_cast<EventFlags>(0);
    }
    // Opens the menu as its title button does, with no flags raised yet.
    static void open(Menu& menu) {
        menu.open();
        g_event_flags = static_cast<EventFlags>(0);
    }
    // A click at the middle of a control row, x from the menu's left edge.
    static void click_row(Menu& menu, int row, int x) {
        window_click(menu, static_cast<int16_t>(x), static_cast<int16_t>(108 + 22 * row));
    }
    static void type(Menu& menu, const char* text) {
        for (const char* c = text; *c; ++c) menu.key(*c);
    }
};

TEST_F(NavMenus, OkWithNothingTouchedDoesNothing) {
    for (Menu* menu : {&g_time_menu, &g_date_menu, &g_view_menu, &g_move_menu, &g_save_menu}) {
        const int32_t minutes = g_sim_clock.sim_minutes;
        const Camera before = g_camera;
        open(*menu);
        menu->key(ENTER);
        EXPECT_EQ(g_event_flags, 0) << menu->label;
        EXPECT_EQ(g_sim_clock.sim_minutes, minutes) << menu->label;
        EXPECT_EQ(g_camera.lat, before.lat) << menu->label;
        EXPECT_EQ(g_camera.lon, before.lon) << menu->label;
        EXPECT_EQ(g_camera.distance, before.distance) << menu->label;
        EXPECT_FALSE(menu->is_open) << menu->label;
    }
}

TEST_F(NavMenus, TouchingTimeWithoutChangingItStillMarksTheTimeSet) {
    // A click between the speed field's arrows keeps the speed but counts as a touch.
    const int16_t speed = g_sim_clock.speed;
    const int32_t minutes = g_sim_clock.sim_minutes;
    open(g_time_menu);
    click_row(g_time_menu, 1, 180);
    g_time_menu.key(ENTER);
    EXPECT_TRUE(event_test(EV_TIME_SET));
    EXPECT_FALSE(event_test(EV_REDRAW)); // no shift was asked for
    EXPECT_EQ(g_sim_clock.speed, speed);
    EXPECT_EQ(g_sim_clock.sim_minutes, minutes);
}

TEST_F(NavMenus, LongitudeAtOrBeyondAHalfTurnIsTheAntimeridian) {
    struct Case {
        const char* typed;
        Angle lon;
    };
    const Case cases[] = {{"180", Angle(-32768)},
                          {"w180", Angle(-32768)},
                          {"200", Angle(-32768)},
                          {"179", fx_div(179, 90)},
                          {"w90", fx_div(-90, 90)}};
    for (const Case& c : cases) {
        open(g_move_menu);
        click_row(g_move_menu, 1, 124);
        type(g_move_menu, c.typed);
        g_move_menu.key(ENTER); // ends the edit
        EXPECT_TRUE(g_move_menu.is_open);
        g_move_menu.key(ENTER); // applies
        // The camera takes the new meridian at its next update.
        EXPECT_EQ(g_camera.lon_pending, 1) << c.typed;
        EXPECT_EQ(g_camera.pending_lon, c.lon) << c.typed;
        EXPECT_TRUE(event_test(EV_EYE_MOVED)) << c.typed;
    }
}

TEST_F(NavMenus, ViewAnglesReachTheCameraAsBinaryAngles) {
    open(g_view_menu);
    click_row(g_view_menu, 1, 110);
    type(g_view_menu, "450"); // a turn and a quarter
    g_view_menu.key(ENTER);
    click_row(g_view_menu, 2, 110);
    type(g_view_menu, "-90");
    g_view_menu.key(ENTER);
    g_view_menu.key(ENTER);
    EXPECT_EQ(g_camera.azimuth, 16384);
    EXPECT_EQ(g_camera.tilt, -16384);
    EXPECT_NE(g_camera.dirty, 0);
    EXPECT_TRUE(event_test(EV_REDRAW));
}

} // namespace
