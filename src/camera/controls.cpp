// The navigation key table and the arrow icons.
#include "camera/camera.h"
#include "input/keys.h"

const NavKey NAV_KEY_TABLE[NAV_KEY_ROWS + 1] = {
    // Grey cursor block.
    {KEY_UP, EYE_NORTH, 1},
    {KEY_RIGHT, EYE_EAST, 1},
    {KEY_DOWN, EYE_SOUTH, 1},
    {KEY_LEFT, EYE_WEST, 1},
    {KEY_HOME, EYE_HIGH, 0},
    {KEY_END, EYE_LOW, 0},
    {KEY_INSERT, EYE_GO_TO_FEATURE, 0},
    {KEY_DELETE, ACTION_NONE, 0},
    {KEY_PGUP, EYE_CLIMB, 1},
    {KEY_PGDN, EYE_DESCEND, 1},
    // Keypad with NumLock off: 0..9, point.
    {KEY_PAD_0, VIEW_GO_TO_FEATURE, 0},
    {KEY_PAD_1, VIEW_TILT_PLUS, 12},
    {KEY_PAD_2, VIEW_LOWER, 12},
    {KEY_PAD_3, VIEW_TILT_MINUS, 12},
    {KEY_PAD_4, VIEW_LEFT, 12},
    {KEY_PAD_5, VIEW_STRAIGHT, 0},
    {KEY_PAD_6, VIEW_RIGHT, 12},
    {KEY_PAD_7, VIEW_TILT_MINUS, 12},
    {KEY_PAD_8, VIEW_RAISE, 12},
    {KEY_PAD_9, VIEW_TILT_PLUS, 12},
    {KEY_PAD_POINT, ACTION_NONE, 0},
    // Ctrl with the grey keys.
    {KEY_CTRL_UP, EYE_NORTH, 2},
    {KEY_CTRL_DOWN, EYE_SOUTH, 2},
    {KEY_CTRL_RIGHT, EYE_EAST, 2},
    {KEY_CTRL_LEFT, EYE_WEST, 2},
    {KEY_CTRL_HOME, EYE_HIGH, 0},
    {KEY_CTRL_END, EYE_LOW, 0},
    {KEY_CTRL_INSERT, EYE_GO_TO_FEATURE, 0},
    {KEY_CTRL_DELETE, ACTION_NONE, 0},
    {KEY_CTRL_PGUP, EYE_CLIMB, 2},
    {KEY_CTRL_PGDN, EYE_DESCEND, 2},
    // Ctrl with the keypad: 0..9, point.
    {KEY_CTRL_PAD_0, VIEW_GO_TO_FEATURE, 0},
    {KEY_CTRL_PAD_1, VIEW_TILT_PLUS, 24},
    {KEY_CTRL_PAD_2, VIEW_LOWER, 24},
    {KEY_CTRL_PAD_3, VIEW_TILT_MINUS, 24},
    {KEY_CTRL_PAD_4, VIEW_LEFT, 24},
    {KEY_CTRL_PAD_5, VIEW_STRAIGHT, 0},
    {KEY_CTRL_PAD_6, VIEW_RIGHT, 24},
    {KEY_CTRL_PAD_7, VIEW_TILT_MINUS, 24},
    {KEY_CTRL_PAD_8, VIEW_RAISE, 24},
    {KEY_CTRL_PAD_9, VIEW_TILT_PLUS, 24},
    {KEY_CTRL_PAD_POINT, ACTION_NONE, 0},
    // Keypad with NumLock on: 0..9, point.
    {KEY_NUM_0, VIEW_GO_TO_FEATURE, 0},
    {KEY_NUM_1, VIEW_TILT_PLUS, 6},
    {KEY_NUM_2, VIEW_LOWER, 6},
    {KEY_NUM_3, VIEW_TILT_MINUS, 6},
    {KEY_NUM_4, VIEW_LEFT, 6},
    {KEY_NUM_5, VIEW_STRAIGHT, 0},
    {KEY_NUM_6, VIEW_RIGHT, 6},
    {KEY_NUM_7, VIEW_TILT_MINUS, 6},
    {KEY_NUM_8, VIEW_RAISE, 6},
    {KEY_NUM_9, VIEW_TILT_PLUS, 6},
    {KEY_NUM_POINT, ACTION_NONE, 0},
    // Letters j k l u i o and the typewriter digits 7 8 9.
    {'j', VIEW_TILT_PLUS, 12},
    {'k', VIEW_LOWER, 12},
    {'l', VIEW_TILT_MINUS, 12},
    {'u', VIEW_LEFT, 12},
    {'i', VIEW_STRAIGHT, 0},
    {'o', VIEW_RIGHT, 12},
    {'7', VIEW_TILT_MINUS, 12},
    {'8', VIEW_RAISE, 12},
    {'9', VIEW_TILT_PLUS, 12},
    // End of the table.
    {NAV_KEY_END, ACTION_NONE, 0},
};

CameraCommand nav_key_lookup(int16_t code) {
    for (const NavKey& row : NAV_KEY_TABLE) {
        if (row.code == code) return CameraCommand{row.action, row.amount};
        if (row.code == NAV_KEY_END) break;
    }
    return CameraCommand{ACTION_NONE, 0};
}

const ArrowIcon ARROW_ICONS[ARROW_ICON_COUNT] = {
    {544, 398, 18, 15, EYE_NORTH},        {544, 430, 20, 15, EYE_SOUTH},
    {528, 414, 22, 15, EYE_WEST},         {560, 414, 24, 15, EYE_EAST},
    {544, 414, 8, 15, EYE_GO_TO_FEATURE}, {0, 398, 18, 11, EYE_CLIMB},
    {0, 430, 20, 11, EYE_DESCEND},        {608, 398, 18, 6, VIEW_RAISE},
    {608, 430, 20, 6, VIEW_LOWER},        {592, 414, 22, 6, VIEW_LEFT},
    {624, 414, 24, 6, VIEW_RIGHT},        {608, 414, 10, 6, VIEW_STRAIGHT},
};

namespace {

ArrowIconPainter g_painter = nullptr;
bool g_drawn[ARROW_ICON_COUNT] = {};

} // namespace

void arrow_icons_set_painter(ArrowIconPainter painter) {
    g_painter = painter;
}

void arrow_icons_reset() {
    for (bool& d : g_drawn) d = false;
}

void arrow_icons_draw(int16_t show_arrows) {
    if (!show_arrows || g_painter == nullptr) return;
    for (int i = ARROW_ICON_COUNT - 1; i >= 0; --i) {
        g_painter(ARROW_ICONS[i]);
        g_drawn[i] = true;
    }
}

uint8_t arrow_icon_hit(int16_t x, int16_t y, int16_t show_arrows) {
    if (!show_arrows) return 0;
    for (int i = ARROW_ICON_COUNT - 1; i >= 0; --i) {
        const ArrowIcon& icon = ARROW_ICONS[i];
        // Strictly inside the square from (x, y) to (x + 15, y + 15), as icon buttons test.
        if (g_drawn[i] && x > icon.x && x < icon.x + 15 && y > icon.y && y < icon.y + 15)
            return icon.action;
    }
    return 0;
}
