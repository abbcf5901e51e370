// Navigation keys, arrow icons and the camera actions they trigger.
#include <gtest/gtest.h>
#include <set>

#include "camera_fixture.h"
#include "input/keys.h"

namespace {

constexpr CameraTarget NO_TARGET{0, 0, 0};

class CameraActionTest : public ::testing::Test {
  protected:
    void SetUp() override { g_event_flags = 0; }
    // Presses a key on the camera, as the main loop does, and completes the next frame.
    void press(Camera& c, int16_t key, const CameraTarget& target = NO_TARGET) {
        const CameraCommand cmd = nav_key_lookup(key);
        ASSERT_NE(cmd.action, ACTION_NONE) << std::hex << key;
        camera_action(c, cmd, target);
        camera_update(c, 0, 0);
    }
};

TEST_F(CameraActionTest, NavKeyTableRows) {
    const struct {
        uint16_t key;
        uint8_t action, amount;
    } rows[] = {{0x48E0, EYE_NORTH, 1},          {0x4DE0, EYE_EAST, 1},
                {0x50E0, EYE_SOUTH, 1},          {0x4BE0, EYE_WEST, 1},
                {0x47E0, EYE_HIGH, 0},           {0x4FE0, EYE_LOW, 0},
                {0x52E0, EYE_GO_TO_FEATURE, 0},  {0x53E0, ACTION_NONE, 0},
                {0x49E0, EYE_CLIMB, 1},          {0x51E0, EYE_DESCEND, 1},
                {0x5200, VIEW_GO_TO_FEATURE, 0}, {0x4F00, VIEW_TILT_PLUS, 12},
                {0x4C00, VIEW_STRAIGHT, 0},      {0x4800, VIEW_RAISE, 12},
                {0x5300, ACTION_NONE, 0},        {0x8DE0, EYE_NORTH, 2},
                {0x74E0, EYE_EAST, 2},           {0x84E0, EYE_CLIMB, 2},
                {0x76E0, EYE_DESCEND, 2},        {0x9300, ACTION_NONE, 0},
                {0x7500, VIEW_TILT_PLUS, 24},    {0x8F00, VIEW_STRAIGHT, 0},
                {0x8400, VIEW_TILT_PLUS, 24},    {0x5230, VIEW_GO_TO_FEATURE, 0},
                {0x4F31, VIEW_TILT_PLUS, 6},     {0x4939, VIEW_TILT_PLUS, 6},
                {0x532E, ACTION_NONE, 0},        {0x6A, VIEW_TILT_PLUS, 12},
                {0x69, VIEW_STRAIGHT, 0},        {0x6F, VIEW_RIGHT, 12},
                {0x37, VIEW_TILT_MINUS, 12},     {0x39, VIEW_TILT_PLUS, 12},
                {0x1C0D, ACTION_NONE, 0},        {0xFFFF, ACTION_NONE, 0}};
    for (const auto& r : rows) {
        const CameraCommand cmd = nav_key_lookup(key_code(r.key));
        EXPECT_EQ(cmd.action, r.action) << std::hex << r.key;
        EXPECT_EQ(cmd.amount, r.amount) << std::hex << r.key;
    }
    // 62 distinct keys, then the end row.
    std::set<int16_t> keys;
    for (int i = 0; i < NAV_KEY_ROWS; ++i) keys.insert(NAV_KEY_TABLE[i].code);
    EXPECT_EQ(keys.size(), 62u);
    EXPECT_EQ(keys.count(key_code(0xFFFF)), 0u);
    EXPECT_EQ(NAV_KEY_TABLE[NAV_KEY_ROWS].code, key_code(0xFFFF));
    EXPECT_EQ(NAV_KEY_TABLE[NAV_KEY_ROWS].action, ACTION_NONE);
}

TEST_F(CameraActionTest, UpArrowOverThePoleComesDownTheFarSide) {
    Camera c = updated_camera(deg(85), deg(20));
    const Angle lon = c.lon;
    press(c, KEY_UP);
    EXPECT_EQ(c.lat, static_cast<Angle>(32768 - (deg(85) + 2730))); // 15 degrees: 80 N
    EXPECT_EQ(c.lon, static_cast<Angle>(lon + 32768));
    EXPECT_EQ(c.azimuth, -32768);
    EXPECT_TRUE(event_test(EV_EYE_MOVED));
}

TEST_F(CameraActionTest, TravelStepsScaleWithAltitude) {
    const struct {
        int16_t altitude;
        Angle step;
    } cases[] = {{10000, 2730}, {400, 273}, {250, 182}, {15000, 2730}};
    for (const auto& k : cases) {
        Camera c = updated_camera(0, 0, k.altitude);
        press(c, KEY_UP);
        EXPECT_EQ(c.lat, k.step) << k.altitude;
        press(c, KEY_DOWN);
        EXPECT_EQ(c.lat, 0) << k.altitude;
    }
    // Longitude steps are doubled from 45 degrees and quadrupled from 75.
    const struct {
        Angle lat, lon_step;
    } speedups[] = {{0, 2730}, {deg(50), 5460}, {deg(80), 10920}, {deg(-80), 10920}};
    for (const auto& k : speedups) {
        Camera c = updated_camera(k.lat, 0);
        press(c, KEY_RIGHT);
        EXPECT_EQ(c.lon, k.lon_step) << k.lat;
    }
}

TEST_F(CameraActionTest, UpTravelsAlongTheAzimuth) {
    Camera c = updated_camera();
    c.azimuth = deg(90);
    press(c, KEY_UP);
    EXPECT_EQ(c.lat, 0);
    EXPECT_EQ(c.lon, 2730); // east
    c.azimuth = deg(180);
    press(c, KEY_UP);
    EXPECT_EQ(c.lat, -2730); // south
}

TEST_F(CameraActionTest, AltitudeSteps) {
    const struct {
        int16_t key;
        int16_t from, to;
    } cases[] = {
        {KEY_PGDN, 450, 400},          {KEY_PGDN, 400, 250},          {KEY_PGDN, 250, 250},
        {KEY_PGUP, 250, 400},          {KEY_PGUP, 10000, 15000},      {KEY_PGUP, 15000, 15000},
        {KEY_CTRL_PGUP, 10000, 15000}, {KEY_CTRL_PGUP, 15000, 15000}, {KEY_CTRL_PGDN, 10000, 5000},
        {KEY_CTRL_PGDN, 300, 250},     {KEY_HOME, 3000, 10000},       {KEY_END, 3000, 400},
        {KEY_CTRL_HOME, 250, 10000},   {KEY_CTRL_END, 15000, 400}};
    for (const auto& k : cases) {
        Camera c = updated_camera(0, 0, k.from);
        press(c, k.key);
        EXPECT_EQ(camera_altitude(c), k.to) << std::hex << k.key << std::dec << " from " << k.from;
        EXPECT_EQ(c.lat, 0);
    }
}

TEST_F(CameraActionTest, ClimbingKeepsAnOrbitTravelEndsIt) {
    Camera c = updated_camera(0, 0, 400);
    c.move_with = MOVE_WITH_ORBIT;
    press(c, KEY_PGUP);
    EXPECT_EQ(c.move_with, MOVE_WITH_ORBIT);
    EXPECT_EQ(camera_altitude(c), 500);
    press(c, KEY_UP);
    EXPECT_EQ(c.move_with, MOVE_WITH_EARTH);
    // Move-with Sun is not an orbit: travel keeps it.
    c.move_with = MOVE_WITH_SUN;
    press(c, KEY_UP);
    EXPECT_EQ(c.move_with, MOVE_WITH_SUN);
}

TEST_F(CameraActionTest, GoToFeature) {
    // Without an identified point the eye stays, a redraw is asked for, the orbit ends.
    Camera c = updated_camera(deg(10), deg(20));
    c.move_with = MOVE_WITH_ORBIT;
    const Vec3 before = c.eye;
    press(c, KEY_INSERT);
    EXPECT_EQ(c.eye, before);
    EXPECT_TRUE(event_test(EV_EYE_MOVED));
    EXPECT_EQ(c.move_with, MOVE_WITH_EARTH);
    // With one, Insert goes there straight down; keypad 0 keeps the view.
    const CameraTarget paris{1, deg(49), deg(2)};
    c.elevation = deg(10);
    c.azimuth = deg(30);
    c.move_with = MOVE_WITH_ORBIT;
    press(c, KEY_PAD_0, paris);
    EXPECT_EQ(c.lat, deg(49));
    EXPECT_EQ(camera_geo_lon(c), deg(2));
    EXPECT_EQ(c.azimuth, deg(30));
    EXPECT_EQ(c.move_with, MOVE_WITH_EARTH);
    EXPECT_TRUE(event_test(EV_REDRAW));
    press(c, KEY_INSERT, CameraTarget{1, deg(-33), deg(151)});
    EXPECT_EQ(c.lat, deg(-33));
    EXPECT_EQ(camera_geo_lon(c), deg(151));
    EXPECT_EQ(c.elevation, 0);
    EXPECT_EQ(c.azimuth, 0);
    EXPECT_EQ(camera_go_to_feature(c, NO_TARGET, 1), 0);
}

TEST_F(CameraActionTest, ViewTurnsTiltsAndReset) {
    Camera c = updated_camera();
    press(c, KEY_PAD_8); // keypad 8: raise by 12
    EXPECT_EQ(c.elevation, 12 * 182);
    EXPECT_TRUE(event_test(EV_REDRAW));
    EXPECT_FALSE(event_test(EV_EYE_MOVED));
    press(c, KEY_PAD_6); // keypad 6: turn right by 12 degrees
    EXPECT_EQ(c.azimuth, 12 * 182);
    press(c, KEY_PAD_4);
    EXPECT_EQ(c.azimuth, 0);
    press(c, KEY_PAD_1); // keypad 1: tilt +12 degrees
    EXPECT_EQ(c.tilt, 12 * 182);
    press(c, KEY_PAD_3);
    EXPECT_EQ(c.tilt, 0);
    // The elevation never goes below 0.
    press(c, KEY_PAD_2);
    press(c, KEY_PAD_2);
    EXPECT_EQ(c.elevation, 0);
    // A wider lens turns faster: 21 mm raises by 728 / 3 per step.
    c.focal = 18 * 21;
    press(c, KEY_NUM_8); // NumLock keypad 8: 6 steps
    EXPECT_EQ(c.elevation, 6 * 242);
    // Keypad 5 and "i" reset the view without moving the eye.
    c.azimuth = 5000;
    c.tilt = 300;
    const Vec3 eye = c.eye;
    press(c, KEY_PAD_5);
    EXPECT_EQ(c.elevation, 0);
    EXPECT_EQ(c.azimuth, 0);
    EXPECT_EQ(c.tilt, 0);
    EXPECT_EQ(c.eye, eye);
    c.elevation = 1000;
    press(c, 'i');
    EXPECT_EQ(c.elevation, 0);
}

TEST_F(CameraActionTest, TravelBySightFollowsTheGreatCircle) {
    Camera c = updated_camera();
    c.travel_by = TRAVEL_BY_SIGHT;
    c.azimuth = deg(90);
    c.dirty = 1;
    camera_update(c, 0, 0);
    press(c, KEY_UP); // along the view: east along the equator
    EXPECT_NEAR(c.lat, 0, 4);
    EXPECT_GT(c.lon, 0);
    // d = (10000 + 200) / 3 = 3400 km of eye travel at 16371 km: about 11.9 degrees.
    EXPECT_NEAR(c.lon, 2170, 40);
    EXPECT_NEAR(angle_gap(c.azimuth, deg(90)), 0, 40);
    // North from the equator keeps heading north.
    Camera n = updated_camera();
    n.travel_by = TRAVEL_BY_SIGHT;
    press(n, KEY_UP);
    EXPECT_NEAR(n.lat, 2170, 40);
    EXPECT_NEAR(n.lon, 0, 4);
    EXPECT_NEAR(angle_gap(n.azimuth, 0), 0, 40);
    // Right arrow moves to the right of the view, east when facing north.
    Camera r = updated_camera();
    r.travel_by = TRAVEL_BY_SIGHT;
    press(r, KEY_RIGHT);
    EXPECT_NEAR(r.lon, 2170, 40);
    // Near a pole: out the other side, facing back.
    Camera p = updated_camera(16200, deg(40));
    p.travel_by = TRAVEL_BY_SIGHT;
    const Angle l0 = p.lon;
    press(p, KEY_UP);
    EXPECT_LT(p.lat, 16384);
    EXPECT_NEAR(angle_gap(p.lon, static_cast<Angle>(l0 + 32768)), 0, 1000);
}

TEST_F(CameraActionTest, OutOfRangeCommandsDoNothingHarmful) {
    Camera c = updated_camera();
    const Camera before = c;
    for (uint8_t action : {0x10, 0x17, 0x1F, 0x20, 0x2F, 0x00}) {
        camera_action(c, CameraCommand{action, 200}, NO_TARGET);
        camera_update(c, 0, 0);
        EXPECT_EQ(c.lat, before.lat) << int{action};
        EXPECT_EQ(c.distance, before.distance) << int{action};
    }
    // Climbing or descending by more steps than the table holds stays at its ends.
    camera_action(c, CameraCommand{EYE_CLIMB, 40}, NO_TARGET);
    EXPECT_EQ(camera_altitude(c), 15000);
    camera_action(c, CameraCommand{EYE_DESCEND, 40}, NO_TARGET);
    EXPECT_EQ(camera_altitude(c), 250);
    // A damaged view with no focal length still travels.
    c.focal = 0;
    camera_action(c, CameraCommand{EYE_NORTH, 1}, NO_TARGET);
    camera_action(c, CameraCommand{VIEW_RAISE, 1}, NO_TARGET);
    EXPECT_GT(c.lat, 0);
}

// Each icon's painted square answers inside only, once drawn, while arrows are shown.
TEST_F(CameraActionTest, ArrowIcons) {
    static int painted = 0;
    arrow_icons_reset();
    arrow_icons_set_painter(nullptr);
    arrow_icons_draw(1);
    EXPECT_EQ(arrow_icon_hit(552, 406, 1), 0); // never drawn
    arrow_icons_set_painter([](const ArrowIcon&) { ++painted; });
    arrow_icons_draw(0);
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(arrow_icon_hit(552, 406, 1), 0);
    arrow_icons_draw(1);
    EXPECT_EQ(painted, 12);
    const struct {
        int16_t x, y;
        uint8_t action;
    } hits[] = {{552, 406, EYE_NORTH},     {545, 399, EYE_NORTH},   {544, 406, ACTION_NONE},
                {558, 406, EYE_NORTH},     {559, 406, ACTION_NONE}, {552, 438, EYE_SOUTH},
                {536, 422, EYE_WEST},      {568, 422, EYE_EAST},    {552, 422, EYE_GO_TO_FEATURE},
                {8, 406, EYE_CLIMB},       {8, 438, EYE_DESCEND},   {616, 406, VIEW_RAISE},
                {616, 438, VIEW_LOWER},    {600, 422, VIEW_LEFT},   {632, 422, VIEW_RIGHT},
                {616, 422, VIEW_STRAIGHT}, {320, 254, ACTION_NONE}};
    for (const auto& h : hits)
        EXPECT_EQ(arrow_icon_hit(h.x, h.y, 1), h.action) << h.x << "," << h.y;
    EXPECT_EQ(arrow_icon_hit(552, 406, 0), 0); // arrows hidden
    EXPECT_EQ(arrow_icon_amount(VIEW_RAISE), 12);
    EXPECT_EQ(arrow_icon_amount(EYE_NORTH), 1);
    // Clicking the north icon on the default camera moves the eye one step north.
    Camera c = updated_camera();
    const uint8_t action = arrow_icon_hit(552, 406, 1);
    camera_action(c, CameraCommand{action, arrow_icon_amount(action)}, NO_TARGET);
    EXPECT_EQ(c.lat, 2730);
    arrow_icons_set_painter(nullptr);
    arrow_icons_reset();
}

} // namespace
