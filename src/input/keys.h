// The key codes the program reacts to, as input_poll reports them: the BIOS word (scan code
// << 8 | character) taken as a signed 16-bit value, typewriter keys reduced to their
// character. Every folder that names a key takes it from here.
#pragma once

#include <cstdint>

// A BIOS word as the poll's signed result (the Ctrl keys lie above 0x7FFF).
constexpr int16_t key_code(uint16_t bios_word) {
    return static_cast<int16_t>(bios_word);
}

// Typewriter keys reduced to their character.
constexpr int16_t KEY_BACKSPACE = 8;
constexpr int16_t KEY_ENTER = 13;
constexpr int16_t KEY_ESCAPE = 27;

// Function keys.
constexpr int16_t KEY_F1 = key_code(0x3B00);
constexpr int16_t KEY_F4 = key_code(0x3E00);
constexpr int16_t KEY_F5 = key_code(0x3F00);
constexpr int16_t KEY_F7 = key_code(0x4100);
constexpr int16_t KEY_F8 = key_code(0x4200);
constexpr int16_t KEY_F9 = key_code(0x4300);
constexpr int16_t KEY_F10 = key_code(0x4400);

// The grey cursor block (low byte 0xE0), plain and with Ctrl.
constexpr int16_t KEY_HOME = key_code(0x47E0);
constexpr int16_t KEY_UP = key_code(0x48E0);
constexpr int16_t KEY_PGUP = key_code(0x49E0);
constexpr int16_t KEY_LEFT = key_code(0x4BE0);
constexpr int16_t KEY_RIGHT = key_code(0x4DE0);
constexpr int16_t KEY_END = key_code(0x4FE0);
constexpr int16_t KEY_DOWN = key_code(0x50E0);
constexpr int16_t KEY_PGDN = key_code(0x51E0);
constexpr int16_t KEY_INSERT = key_code(0x52E0);
constexpr int16_t KEY_DELETE = key_code(0x53E0);
constexpr int16_t KEY_CTRL_HOME = key_code(0x77E0);
constexpr int16_t KEY_CTRL_UP = key_code(0x8DE0);
constexpr int16_t KEY_CTRL_PGUP = key_code(0x84E0);
constexpr int16_t KEY_CTRL_LEFT = key_code(0x73E0);
constexpr int16_t KEY_CTRL_RIGHT = key_code(0x74E0);
constexpr int16_t KEY_CTRL_END = key_code(0x75E0);
constexpr int16_t KEY_CTRL_DOWN = key_code(0x91E0);
constexpr int16_t KEY_CTRL_PGDN = key_code(0x76E0);
constexpr int16_t KEY_CTRL_INSERT = key_code(0x92E0);
constexpr int16_t KEY_CTRL_DELETE = key_code(0x93E0);

// The grey minus and plus beside the keypad.
constexpr int16_t KEY_GREY_MINUS = key_code(0x4A2D);
constexpr int16_t KEY_GREY_PLUS = key_code(0x4E2B);

// The keypad's digits and point with NumLock off (its cursor codes, low byte 0).
constexpr int16_t KEY_PAD_0 = key_code(0x5200);
constexpr int16_t KEY_PAD_1 = key_code(0x4F00);
constexpr int16_t KEY_PAD_2 = key_code(0x5000);
constexpr int16_t KEY_PAD_3 = key_code(0x5100);
constexpr int16_t KEY_PAD_4 = key_code(0x4B00);
constexpr int16_t KEY_PAD_5 = key_code(0x4C00);
constexpr int16_t KEY_PAD_6 = key_code(0x4D00);
constexpr int16_t KEY_PAD_7 = key_code(0x4700);
constexpr int16_t KEY_PAD_8 = key_code(0x4800);
constexpr int16_t KEY_PAD_9 = key_code(0x4900);
constexpr int16_t KEY_PAD_POINT = key_code(0x5300);

// The same keys with Ctrl.
constexpr int16_t KEY_CTRL_PAD_0 = key_code(0x9200);
constexpr int16_t KEY_CTRL_PAD_1 = key_code(0x7500);
constexpr int16_t KEY_CTRL_PAD_2 = key_code(0x9100);
constexpr int16_t KEY_CTRL_PAD_3 = key_code(0x7600);
constexpr int16_t KEY_CTRL_PAD_4 = key_code(0x7300);
constexpr int16_t KEY_CTRL_PAD_5 = key_code(0x8F00);
constexpr int16_t KEY_CTRL_PAD_6 = key_code(0x7400);
constexpr int16_t KEY_CTRL_PAD_7 = key_code(0x7700);
constexpr int16_t KEY_CTRL_PAD_8 = key_code(0x8D00);
constexpr int16_t KEY_CTRL_PAD_9 = key_code(0x8400);
constexpr int16_t KEY_CTRL_PAD_POINT = key_code(0x9300);

// With NumLock on the keypad keeps its scan code and gives the digit, so its codes stay above
// the typewriter keys' and are not reduced.
constexpr int16_t KEY_NUM_0 = key_code(0x5230);
constexpr int16_t KEY_NUM_1 = key_code(0x4F31);
constexpr int16_t KEY_NUM_2 = key_code(0x5032);
constexpr int16_t KEY_NUM_3 = key_code(0x5133);
constexpr int16_t KEY_NUM_4 = key_code(0x4B34);
constexpr int16_t KEY_NUM_5 = key_code(0x4C35);
constexpr int16_t KEY_NUM_6 = key_code(0x4D36);
constexpr int16_t KEY_NUM_7 = key_code(0x4737);
constexpr int16_t KEY_NUM_8 = key_code(0x4838);
constexpr int16_t KEY_NUM_9 = key_code(0x4939);
constexpr int16_t KEY_NUM_POINT = key_code(0x532E);
