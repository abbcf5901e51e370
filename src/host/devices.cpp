// The BIOS keyboard buffer, the mouse driver's state and the waiting services. The front
// ends fill the buffer and the counters; the program reads them through host.h.
#include "host/host_internal.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace host_detail {

namespace {

struct Keyboard {
    // Oldest key at the front; kbd_push keeps the length within KBD_BUFFER_KEYS.
    std::deque<uint16_t> keys;
};

Keyboard& keyboard() {
    static Keyboard k;
    return k;
}

struct Mouse {
    bool present = true;
    bool shown = false;
    // Screen pixels, held within 0..639 and 0..479 by mouse_moved.
    int16_t x = 320, y = 240;
    // First index 0 for presses and 1 for releases, second index the button, 0 or 1.
    uint16_t counters[2][2] = {}; // presses and releases per button, as functions 5 and 6 count
};

Mouse& mouse() {
    static Mouse m;
    return m;
}

std::unique_ptr<FrontEnd>& front_end_slot() {
    static std::unique_ptr<FrontEnd> fe;
    return fe;
}

} // namespace

// When the buffer is full the new key is dropped, the waiting ones are kept, and the result is
// false.
bool kbd_push(uint16_t code) {
    Keyboard& k = keyboard();
    if (static_cast<int>(k.keys.size()) >= KBD_BUFFER_KEYS) return false;
    k.keys.push_back(code);
    return true;
}

int kbd_count() {
    return static_cast<int>(keyboard().keys.size());
}
void kbd_reset() {
    keyboard().keys.clear();
}

void mouse_configure(bool present) {
    mouse().present = present;
}

void mouse_reset() {
    Mouse& m = mouse();
    // Whether a mouse exists is configuration, not driver state, so it survives the reset.
    const bool present = m.present;
    m = Mouse{};
    m.present = present;
}

bool mouse_present() {
    return mouse().present;
}
bool mouse_shown() {
    return mouse().shown;
}

// Clamps before narrowing to 16 bits, so a position far outside the window lands on the edge
// instead of wrapping.
void mouse_moved(int x, int y) {
    Mouse& m = mouse();
    m.x = static_cast<int16_t>(x < 0 ? 0 : x > 639 ? 639 : x);
    m.y = static_cast<int16_t>(y < 0 ? 0 : y > 479 ? 479 : y);
}

void mouse_button(int button, bool down) {
    Mouse& m = mouse();
    if (!m.present || button < 0 || button > 1) return;
    uint16_t& c = m.counters[down ? 0 : 1][button];
    // Stops at 65535, since wrapping to 0 would read as no presses at all.
    if (c < 0xFFFF) ++c;
}

void speaker_log(uint16_t hz, uint16_t ms) {
    std::fprintf(stderr, "host: speaker %u Hz %u ms\n", hz, ms);
}

[[noreturn]] void host_fail(const std::string& message, int exit_code) {
    // Flushed first, so normal output already written appears ahead of the error message.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(exit_code);
}

// Creates a headless front end on first use, and again after front_end_reset, so callers need no
// null check. The slot owns the object: a reference from here is invalid once front_end_install or
// front_end_reset replaces it.
FrontEnd& front_end() {
    auto& fe = front_end_slot();
    if (!fe) fe = make_headless_front_end(HostConfig{}, false);
    return *fe;
}

void front_end_install(std::unique_ptr<FrontEnd> fe) {
    front_end_slot() = std::move(fe);
}
void front_end_reset() {
    front_end_slot().reset();
}

} // namespace host_detail

using namespace host_detail;

// ---- Keyboard -------------------------------------------------------------------------------

bool host_kbd_peek(uint16_t* code) {
    // Lets the front end deliver waiting input before the buffer is looked at.
    front_end().pump();
    Keyboard& k = keyboard();
    if (k.keys.empty()) return false;
    *code = k.keys.front();
    return true;
}

// Blocks until a key arrives. The peek leaves the key in place and new keys join at the back, so
// the pop removes the very key that was returned.
uint16_t host_kbd_read() {
    uint16_t code = 0;
    while (!host_kbd_peek(&code)) host_idle();
    keyboard().keys.pop_front();
    return code;
}

void host_kbd_set_typematic(uint16_t bx) {
    front_end().typematic(bx);
}

// ---- Mouse ----------------------------------------------------------------------------------

uint16_t host_mouse_reset() {
    Mouse& m = mouse();
    // With no mouse the result is 0 and nothing changes; otherwise it is 0xFFFF.
    if (!m.present) return 0;
    // The driver's reset: pointer hidden, in the middle of the screen, counters cleared.
    m.shown = false;
    m.x = 320;
    m.y = 240;
    for (auto& f : m.counters)
        for (auto& c : f) c = 0;
    front_end().pointer_visible(false);
    return 0xFFFF;
}

void host_mouse_show() {
    if (!mouse().present) return;
    mouse().shown = true;
    front_end().pointer_visible(true);
}

void host_mouse_hide() {
    if (!mouse().present) return;
    mouse().shown = false;
    front_end().pointer_visible(false);
}

void host_mouse_position(int16_t* x, int16_t* y) {
    front_end().pump();
    *x = mouse().x;
    *y = mouse().y;
}

void host_mouse_set_position(int16_t x, int16_t y) {
    mouse_moved(x, y);
    // Passes on the clamped position, so the visible pointer and the stored one agree.
    front_end().pointer_warp(mouse().x, mouse().y);
}

// Function 5 reads presses and 6 releases, since the last such call for that button: the count is
// cleared as it is read. The position is filled in even when the arguments are refused.
uint16_t host_mouse_button_count(int function, int button, int16_t* x, int16_t* y) {
    front_end().pump();
    Mouse& m = mouse();
    *x = m.x;
    *y = m.y;
    if (!m.present || (function != 5 && function != 6) || button < 0 || button > 1) return 0;
    const uint16_t count = m.counters[function - 5][button];
    m.counters[function - 5][button] = 0;
    return count;
}

// ---- Waiting --------------------------------------------------------------------------------

void host_idle() {
    // host_kbd_read loops on this, so its wait ends only if the front end's idle or pump brings in
    // a key.
    front_end().idle();
}
void host_wait_tick() {
    front_end().wait_tick();
}
void host_speaker_tone(uint16_t hz, uint16_t ms) {
    front_end().speaker_tone(hz, ms);
}
void host_delay_ms(uint16_t ms) {
    front_end().delay_ms(ms);
}
