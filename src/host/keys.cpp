// The whole PC key code table: every key the script can name or the window can deliver,
// with the codes the BIOS enhanced read gives plain, with Shift, Ctrl and Alt.
#include "host/keys.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace host_detail {

namespace {

// 0 in a column: the BIOS gives no code for that combination.
struct NamedKey {
    const char* name;
    uint16_t plain, shift, ctrl, alt;
};

constexpr NamedKey NAMED_KEYS[] = {
    // Grey cursor block: low byte 0xE0 marks the keys outside the numeric keypad.
    {"Home", 0x47E0, 0x47E0, 0x77E0, 0x9700},
    {"Up", 0x48E0, 0x48E0, 0x8DE0, 0x9800},
    {"PgUp", 0x49E0, 0x49E0, 0x84E0, 0x9900},
    {"Left", 0x4BE0, 0x4BE0, 0x73E0, 0x9B00},
    {"Right", 0x4DE0, 0x4DE0, 0x74E0, 0x9D00},
    {"End", 0x4FE0, 0x4FE0, 0x75E0, 0x9F00},
    {"Down", 0x50E0, 0x50E0, 0x91E0, 0xA000},
    {"PgDn", 0x51E0, 0x51E0, 0x76E0, 0xA100},
    {"Insert", 0x52E0, 0x52E0, 0x92E0, 0xA200},
    {"Delete", 0x53E0, 0x53E0, 0x93E0, 0xA300},
    {"Enter", 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {"Escape", 0x011B, 0x011B, 0x011B, 0x0100},
    {"Backspace", 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {"Tab", 0x0F09, 0x0F00, 0x9400, 0xA500},
    {"Space", 0x3920, 0x3920, 0x3920, 0x3920},
    {"F1", 0x3B00, 0x5400, 0x5E00, 0x6800},
    {"F2", 0x3C00, 0x5500, 0x5F00, 0x6900},
    {"F3", 0x3D00, 0x5600, 0x6000, 0x6A00},
    {"F4", 0x3E00, 0x5700, 0x6100, 0x6B00},
    {"F5", 0x3F00, 0x5800, 0x6200, 0x6C00},
    {"F6", 0x4000, 0x5900, 0x6300, 0x6D00},
    {"F7", 0x4100, 0x5A00, 0x6400, 0x6E00},
    {"F8", 0x4200, 0x5B00, 0x6500, 0x6F00},
    {"F9", 0x4300, 0x5C00, 0x6600, 0x7000},
    {"F10", 0x4400, 0x5D00, 0x6700, 0x7100},
    {"F11", 0x8500, 0x8700, 0x8900, 0x8B00},
    {"F12", 0x8600, 0x8800, 0x8A00, 0x8C00},
    // Keypad keys that do not depend on NumLock.
    {"KPPlus", 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {"KPMinus", 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {"KPStar", 0x372A, 0x372A, 0x9600, 0x3700},
    {"KPSlash", 0xE02F, 0xE02F, 0x9500, 0xA400},
    {"KPEnter", 0xE00D, 0xE00D, 0xE00A, 0xA600},
};

// Keypad digits and the point: a digit (NumLock on, or off with Shift) or the keypad's
// cursor code with low byte 0 (NumLock off); Ctrl gives the Ctrl cursor codes.
struct KeypadKey {
    const char* name;
    uint8_t scan;
    char digit;
    uint16_t ctrl;
};

constexpr KeypadKey KEYPAD_KEYS[] = {
    {"KP0", 0x52, '0', 0x9200}, {"KP1", 0x4F, '1', 0x7500},   {"KP2", 0x50, '2', 0x9100},
    {"KP3", 0x51, '3', 0x7600}, {"KP4", 0x4B, '4', 0x7300},   {"KP5", 0x4C, '5', 0x8F00},
    {"KP6", 0x4D, '6', 0x7400}, {"KP7", 0x47, '7', 0x7700},   {"KP8", 0x48, '8', 0x8D00},
    {"KP9", 0x49, '9', 0x8400}, {"KPDot", 0x53, '.', 0x9300},
};

// The typewriter block of a US keyboard: scan code, character, shifted character, and the
// Ctrl code where the BIOS gives one.
struct CharKey {
    uint8_t scan;
    char plain, shifted;
    uint16_t ctrl;
};

constexpr CharKey CHAR_KEYS[] = {
    {0x02, '1', '!', 0},       {0x03, '2', '@', 0x0300}, {0x04, '3', '#', 0},
    {0x05, '4', '$', 0},       {0x06, '5', '%', 0},      {0x07, '6', '^', 0x071E},
    {0x08, '7', '&', 0},       {0x09, '8', '*', 0},      {0x0A, '9', '(', 0},
    {0x0B, '0', ')', 0},       {0x0C, '-', '_', 0x0C1F}, {0x0D, '=', '+', 0},
    {0x10, 'q', 'Q', 0x1011},  {0x11, 'w', 'W', 0x1117}, {0x12, 'e', 'E', 0x1205},
    {0x13, 'r', 'R', 0x1312},  {0x14, 't', 'T', 0x1414}, {0x15, 'y', 'Y', 0x1519},
    {0x16, 'u', 'U', 0x1615},  {0x17, 'i', 'I', 0x1709}, {0x18, 'o', 'O', 0x180F},
    {0x19, 'p', 'P', 0x1910},  {0x1A, '[', '{', 0x1A1B}, {0x1B, ']', '}', 0x1B1D},
    {0x1E, 'a', 'A', 0x1E01},  {0x1F, 's', 'S', 0x1F13}, {0x20, 'd', 'D', 0x2004},
    {0x21, 'f', 'F', 0x2106},  {0x22, 'g', 'G', 0x2207}, {0x23, 'h', 'H', 0x2308},
    {0x24, 'j', 'J', 0x240A},  {0x25, 'k', 'K', 0x250B}, {0x26, 'l', 'L', 0x260C},
    {0x27, ';', ':', 0},       {0x28, '\'', '"', 0},     {0x29, '`', '~', 0},
    {0x2B, '\\', '|', 0x2B1C}, {0x2C, 'z', 'Z', 0x2C1A}, {0x2D, 'x', 'X', 0x2D18},
    {0x2E, 'c', 'C', 0x2E03},  {0x2F, 'v', 'V', 0x2F16}, {0x30, 'b', 'B', 0x3002},
    {0x31, 'n', 'N', 0x310E},  {0x32, 'm', 'M', 0x320D}, {0x33, ',', '<', 0},
    {0x34, '.', '>', 0},       {0x35, '/', '?', 0},      {0x39, ' ', ' ', 0x3920},
};

uint16_t code_of(uint8_t scan, char c) {
    return static_cast<uint16_t>(scan << 8 | static_cast<uint8_t>(c));
}

const CharKey* find_char_key(char c, bool* shifted) {
    for (const CharKey& k : CHAR_KEYS) {
        if (k.plain == c) {
            *shifted = false;
            return &k;
        }
        if (k.shifted == c) {
            *shifted = true;
            return &k;
        }
    }
    return nullptr;
}

// Alt with a typewriter key: scan code and no character; the digit row has codes of its own.
uint16_t alt_code(const CharKey& k) {
    if (k.scan >= 0x02 && k.scan <= 0x0D) return static_cast<uint16_t>((k.scan + 0x76) << 8);
    if (k.scan == 0x39) return 0x3920;
    return static_cast<uint16_t>(k.scan << 8);
}

bool parse_hex_code(const std::string& s, uint16_t* code) {
    if (s.size() < 3 || s.size() > 6 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return false;
    for (size_t i = 2; i < s.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    *code = static_cast<uint16_t>(std::strtoul(s.c_str() + 2, nullptr, 16));
    return true;
}

} // namespace

bool key_code_with_mods(const std::string& base, unsigned mods, bool numlock, uint16_t* code) {
    for (const NamedKey& k : NAMED_KEYS) {
        if (base != k.name) continue;
        uint16_t c = (mods & KEY_ALT)     ? k.alt
                     : (mods & KEY_CTRL)  ? k.ctrl
                     : (mods & KEY_SHIFT) ? k.shift
                                          : k.plain;
        if (!c) return false;
        *code = c;
        return true;
    }
    for (const KeypadKey& k : KEYPAD_KEYS) {
        if (base != k.name) continue;
        if (mods & KEY_ALT) return false;
        if (mods & KEY_CTRL) {
            *code = k.ctrl;
            return true;
        }
        // Shift turns NumLock's meaning around for the keypad, as on the PC.
        const bool digits = numlock != ((mods & KEY_SHIFT) != 0);
        *code = digits ? code_of(k.scan, k.digit) : static_cast<uint16_t>(k.scan << 8);
        return true;
    }
    if (base.size() != 1) return false;
    bool shifted = false;
    const CharKey* k = find_char_key(base[0], &shifted);
    if (!k) return false;
    if (mods & KEY_ALT) {
        *code = alt_code(*k);
        return true;
    }
    if (mods & KEY_CTRL) {
        if (!k->ctrl) return false;
        *code = k->ctrl;
        return true;
    }
    const bool upper = shifted || (mods & KEY_SHIFT);
    *code = code_of(k->scan, upper ? k->shifted : k->plain);
    return true;
}

bool key_code_from_char(char c, uint16_t* code) {
    switch (c) {
    case '\r':
    case '\n':
        *code = 0x1C0D;
        return true;
    case '\t':
        *code = 0x0F09;
        return true;
    case '\b':
        *code = 0x0E08;
        return true;
    case 27:
        *code = 0x011B;
        return true;
    default:
        break;
    }
    bool shifted = false;
    const CharKey* k = find_char_key(c, &shifted);
    if (!k) return false;
    *code = code_of(k->scan, c);
    return true;
}

bool key_code_from_name(const std::string& name, bool numlock, uint16_t* code) {
    if (parse_hex_code(name, code)) return true;
    unsigned mods = KEY_PLAIN;
    std::string rest = name;
    // A lone "+" or a name ending in "+" (Ctrl++) keeps its last '+' as the key.
    for (;;) {
        if (rest.rfind("Ctrl+", 0) == 0 && rest.size() > 5) {
            mods |= KEY_CTRL;
            rest.erase(0, 5);
        } else if (rest.rfind("Alt+", 0) == 0 && rest.size() > 4) {
            mods |= KEY_ALT;
            rest.erase(0, 4);
        } else if (rest.rfind("Shift+", 0) == 0 && rest.size() > 6) {
            mods |= KEY_SHIFT;
            rest.erase(0, 6);
        } else {
            break;
        }
    }
    if (mods == KEY_PLAIN && rest.size() == 1) return key_code_from_char(rest[0], code);
    // Ctrl and Alt with a letter mean the same key whichever case is written.
    if (rest.size() == 1 && (mods & (KEY_CTRL | KEY_ALT)))
        rest[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0])));
    return key_code_with_mods(rest, mods, numlock, code);
}

} // namespace host_detail
