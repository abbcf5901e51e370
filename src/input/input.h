// Mouse and keyboard: one poll that reports a key, a click or a time-out, and the idle time
// that drives the idle time-out. Built on the host's BIOS keyboard, mouse driver and ticks.
#pragma once

#include <cstdint>

// Poll results; any other value is a key code.
constexpr int16_t INPUT_NOTHING = 0;
constexpr int16_t INPUT_CLICK = 1;
constexpr int16_t INPUT_TIMEOUT = 2;
// A time-out of this many ticks never comes.
constexpr int16_t INPUT_TIMEOUT_NEVER = 0x7FFF;

// The mouse driver's and the BIOS clock's last answers, shared by all operations.
struct DriverReadings {
    int16_t pointer_x, pointer_y; // 0..639, 0..479
    int32_t ticks;                // last BIOS tick count read
};

struct InputDevice {
    int16_t click_x, click_y; // pointer position of the last click
    int16_t armed;            // 1 while a wait for input is in progress
    int32_t armed_at;         // ticks when the current wait began
    int32_t last_event_at;    // ticks of the last click or of the end of the last wait
    int32_t last_activity_at; // ticks of the last key or click
    int16_t timeout;          // ticks of stillness before a time-out; INPUT_TIMEOUT_NEVER
    int16_t samples[4];       // pointer samples for movement detection
    int16_t idle_reported;    // 1 after the idle time was reported once
    int16_t has_mouse;        // the driver's reset answer: -1 (0xFFFF) present, 0 absent
    int16_t pointer_shown;    // 1 while the pointer is visible
};

// The one device and the one set of readings, in zeroed static storage.
extern InputDevice g_input;
extern DriverReadings g_driver;

// Typematic 1 s / 7.5 per second, time-out 182 ticks, clocks at now, the mouse reset.
// Returns has_mouse; the caller logs a missing mouse with its own severity.
int16_t input_init(InputDevice& device);
// Ends any wait and puts the typematic rate back to 750 ms / 15 per second.
void input_shutdown(InputDevice& device);
// timeout = (seconds * 91 kept to 16 bits) / 5, unsigned; 0 seconds = never.
void input_set_timeout(InputDevice& device, int16_t seconds);
// Shows the pointer and arms the device (pause: keep two ticks after the last wait).
void input_begin_wait(InputDevice& device, int16_t pause);
// INPUT_NOTHING, INPUT_CLICK, INPUT_TIMEOUT or a key code (typewriter keys reduced to their
// character). A poll that finds nothing lets the host wait (host_idle) before it returns.
int16_t input_poll(InputDevice& device);
// Where the last click was; (0, 0) without a mouse.
void input_click_position(const InputDevice& device, int16_t* x, int16_t* y);
// Hides the pointer and disarms; the end of the wait counts as the last event.
void input_end_wait(InputDevice& device);
// 1, once per idle period, when no key or click came for at least `seconds`.
int16_t input_idle_elapsed(InputDevice& device, int16_t seconds);
// The key code reduction of the poll, on its own: typewriter keys give their character.
int16_t input_reduce_key(uint16_t bios_code);
