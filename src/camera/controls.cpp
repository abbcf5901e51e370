// The navigation key table and the arrow icons.
#include "camera/camera.h"

const NavKey NAV_KEY_TABLE[NAV_KEY_ROWS + 1] = {
    // Grey cursor block.
    {0x48E0, 0x11, 1},
    {0x4DE0, 0x12, 1},
    {0x50E0, 0x13, 1},
    {0x4BE0, 0x14, 1},
    {0x47E0, 0x1A, 0},
    {0x4FE0, 0x1B, 0},
    {0x52E0, 0x1C, 0},
    {0x53E0, 0x00, 0},
    {0x49E0, 0x15, 1},
    {0x51E0, 0x16, 1},
    // Keypad with NumLock off: 0..9, point.
    {0x5200, 0x2C, 0},
    {0x4F00, 0x28, 12},
    {0x5000, 0x23, 12},
    {0x5100, 0x29, 12},
    {0x4B00, 0x24, 12},
    {0x4C00, 0x27, 0},
    {0x4D00, 0x22, 12},
    {0x4700, 0x29, 12},
    {0x4800, 0x21, 12},
    {0x4900, 0x28, 12},
    {0x5300, 0x00, 0},
    // Ctrl with the grey keys.
    {0x8DE0, 0x11, 2},
    {0x91E0, 0x13, 2},
    {0x74E0, 0x12, 2},
    {0x73E0, 0x14, 2},
    {0x77E0, 0x1A, 0},
    {0x75E0, 0x1B, 0},
    {0x92E0, 0x1C, 0},
    {0x93E0, 0x00, 0},
    {0x84E0, 0x15, 2},
    {0x76E0, 0x16, 2},
    // Ctrl with the keypad: 0..9, point.
    {0x9200, 0x2C, 0},
    {0x7500, 0x28, 24},
    {0x9100, 0x23, 24},
    {0x7600, 0x29, 24},
    {0x7300, 0x24, 24},
    {0x8F00, 0x27, 0},
    {0x7400, 0x22, 24},
    {0x7700, 0x29, 24},
    {0x8D00, 0x21, 24},
    {0x8400, 0x28, 24},
    {0x9300, 0x00, 0},
    // Keypad with NumLock on: 0..9, point.
    {0x5230, 0x2C, 0},
    {0x4F31, 0x28, 6},
    {0x5032, 0x23, 6},
    {0x5133, 0x29, 6},
    {0x4B34, 0x24, 6},
    {0x4C35, 0x27, 0},
    {0x4D36, 0x22, 6},
    {0x4737, 0x29, 6},
    {0x4838, 0x21, 6},
    {0x4939, 0x28, 6},
    {0x532E, 0x00, 0},
    // Letters j k l u i o and the typewriter digits 7 8 9.
    {0x006A, 0x28, 12},
    {0x006B, 0x23, 12},
    {0x006C, 0x29, 12},
    {0x0075, 0x24, 12},
    {0x0069, 0x27, 0},
    {0x006F, 0x22, 12},
    {0x0037, 0x29, 12},
    {0x0038, 0x21, 12},
    {0x0039, 0x28, 12},
    // End of the table.
    {0xFFFF, 0x00, 0},
};

CameraCommand nav_key_lookup(uint16_t code) {
    for (const NavKey& row : NAV_KEY_TABLE) {
        if (row.code == code) return CameraCommand{row.action, row.amount};
        if (row.code == 0xFFFF) break;
    }
    return CameraCommand{0, 0};
}

const ArrowIcon ARROW_ICONS[ARROW_ICON_COUNT] = {
    {544, 398, 18, 15, 0x11}, {544, 430, 20, 15, 0x13}, {528, 414, 22, 15, 0x14},
    {560, 414, 24, 15, 0x12}, {544, 414, 8, 15, 0x1C},  {0, 398, 18, 11, 0x15},
    {0, 430, 20, 11, 0x16},   {608, 398, 18, 6, 0x21},  {608, 430, 20, 6, 0x23},
    {592, 414, 22, 6, 0x24},  {624, 414, 24, 6, 0x22},  {608, 414, 10, 6, 0x27},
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
