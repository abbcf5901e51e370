// The modifier side of the key table, as the window front end uses it: Shift, Ctrl and Alt
// with named keys, letters and the keypad under NumLock.
#include "host/keys.h"

#include <gtest/gtest.h>

namespace {

using namespace host_detail;

// Checks two lookups in the key table: a key name with modifiers and NumLock, and a plain
// character. A code packs two bytes; for a typed character the low byte is its ASCII value and the
// high byte a scan code, so Shift with a gives 0x1E41 and the same key with Ctrl gives 0x1E01.
TEST(KeyTable, ModifiedKeysGiveTheBiosCodes) {
    struct Case {
        const char* base;
        unsigned mods;
        // Shift and NumLock cancel each other on the keypad: KP8 gives the digit, 0x4838, when
        // exactly one of them is on, and 0x4800 when both or neither are.
        bool numlock;
        // False both for a name not in the table (Nope) and for a real key whose combination has
        // no code (Ctrl with 5). The code is then not compared.
        bool known;
        uint16_t code;
    } cases[] = {
        {"a", KEY_SHIFT, true, true, 0x1E41},    {"a", KEY_CTRL, true, true, 0x1E01},
        {"b", KEY_CTRL, true, true, 0x3002},     {"a", KEY_ALT, true, true, 0x1E00},
        {"1", KEY_SHIFT, true, true, 0x0221},    {"1", KEY_ALT, true, true, 0x7800},
        {"0", KEY_ALT, true, true, 0x8100},      {"2", KEY_CTRL, true, true, 0x0300},
        {"5", KEY_CTRL, true, false, 0},         {"/", KEY_SHIFT, true, true, 0x353F},
        {"Tab", KEY_SHIFT, true, true, 0x0F00},  {"Enter", KEY_CTRL, true, true, 0x1C0A},
        {"Left", KEY_CTRL, true, true, 0x73E0},  {"Up", KEY_SHIFT, true, true, 0x48E0},
        {"F1", KEY_SHIFT, true, true, 0x5400},   {"F1", KEY_ALT, true, true, 0x6800},
        {"F10", KEY_CTRL, true, true, 0x6700},   {"F12", KEY_ALT, true, true, 0x8C00},
        {"KP8", KEY_PLAIN, true, true, 0x4838},  {"KP8", KEY_PLAIN, false, true, 0x4800},
        {"KP8", KEY_SHIFT, true, true, 0x4800},  {"KP8", KEY_SHIFT, false, true, 0x4838},
        {"KP8", KEY_CTRL, true, true, 0x8D00},   {"KPDot", KEY_PLAIN, true, true, 0x532E},
        {"KP5", KEY_PLAIN, false, true, 0x4C00}, {"KPEnter", KEY_PLAIN, true, true, 0xE00D},
        {"Escape", KEY_ALT, true, true, 0x0100}, {"Nope", KEY_PLAIN, true, false, 0},
    };
    for (const Case& c : cases) {
        uint16_t code = 0;
        EXPECT_EQ(key_code_with_mods(c.base, c.mods, c.numlock, &code), c.known)
            << c.base << " " << c.mods;
        if (c.known) {
            EXPECT_EQ(code, c.code) << c.base << " mods " << c.mods << " numlock " << c.numlock;
        }
    }
}

TEST(KeyTable, EveryPrintableCharacterCanBeTyped) {
    // 32 to 126 is the printable ASCII range; 127 is the DEL control character.
    for (int c = 32; c < 127; ++c) {
        uint16_t code = 0;
        ASSERT_TRUE(key_code_from_char(static_cast<char>(c), &code)) << c;
        EXPECT_EQ(code & 0xFF, c);
        EXPECT_NE(code >> 8, 0) << "character " << char(c) << " needs a scan code";
    }
}

} // namespace
