// The PC keyboard codes the BIOS enhanced read returns (scan code << 8 | character), in one
// table shared by the script parser and the window's key mapping.
#pragma once

#include <cstdint>
#include <string>

namespace host_detail {

enum KeyMods : unsigned { KEY_PLAIN = 0, KEY_SHIFT = 1, KEY_CTRL = 2, KEY_ALT = 4 };

// A named key ("Up", "F5", "KP8", "Ctrl+Left", "Alt+X", "a", "0x4BE0") as its code, with the
// keypad digits following numlock. False for an unknown name.
bool key_code_from_name(const std::string& name, bool numlock, uint16_t* code);
// A typed character (32..126, and \r \t \b 27) as its code with the US layout scan code.
bool key_code_from_char(char c, uint16_t* code);
// The code of a named key under modifiers; used by the window front end, whose host keys
// are first turned into these names. False when the BIOS gives no code for the combination.
bool key_code_with_mods(const std::string& base, unsigned mods, bool numlock, uint16_t* code);

} // namespace host_detail
