// The input poll over the host's BIOS keyboard, mouse driver and tick count. No queue of our
// own: keys wait in the BIOS buffer, clicks in the driver's press and release counters.
#include "input/input.h"

#include "core/core.h"
#include "host/host.h"

InputDevice g_input;
DriverReadings g_driver;

namespace {

// Two ticks between the end of one wait and the start of the next.
constexpr int32_t PAUSE_TICKS = 2;
// Above this time-out a wait follows a slow pass: typed-ahead keys and clicks are dropped.
constexpr int16_t SLOW_PASS_TIMEOUT = 30;

void read_position() {
    host_mouse_position(&g_driver.pointer_x, &g_driver.pointer_y);
}

// Reads the ticks; true when the midnight indication was seen.
bool read_ticks() {
    bool midnight = false;
    g_driver.ticks = host_tick_read(&midnight);
    return midnight;
}

// Functions 5 or 6 for both buttons; both act alike.
bool input_read_buttons(InputDevice& d, int fn) {
    bool hit = false;
    for (int button = 0; button < 2; ++button) {
        if (host_mouse_button_count(fn, button, &g_driver.pointer_x, &g_driver.pointer_y) != 0) {
            d.click_x = g_driver.pointer_x;
            d.click_y = g_driver.pointer_y;
            hit = true;
        }
    }
    return hit;
}

void input_arm(InputDevice& d, int16_t pause) {
    if (!d.armed && d.timeout > SLOW_PASS_TIMEOUT) {
        uint16_t code = 0;
        while (host_kbd_peek(&code)) host_kbd_read();
    }
    if (d.armed || !d.has_mouse) return;
    if (pause) {
        // A tick count below the last event also ends the pause: the count restarted at
        // midnight and someone else consumed the indication.
        for (;;) {
            const bool midnight = read_ticks();
            if (midnight || g_driver.ticks >= d.last_event_at + PAUSE_TICKS ||
                g_driver.ticks < d.last_event_at)
                break;
            host_wait_tick();
        }
    }
    if (d.timeout > SLOW_PASS_TIMEOUT) {
        read_position();
        int16_t x, y;
        for (int fn = 5; fn <= 6; ++fn)
            for (int button = 0; button < 2; ++button) host_mouse_button_count(fn, button, &x, &y);
    }
    d.armed = 1;
    read_ticks();
    d.armed_at = g_driver.ticks;
    for (int16_t& s : d.samples) s = 0;
}

} // namespace

int16_t input_reduce_key(uint16_t bios_code) {
    const int16_t v = static_cast<int16_t>(bios_code);
    if (v > 0 && v < 0x3A00) return static_cast<int16_t>(v & 0xFF);
    return v;
}

int16_t input_init(InputDevice& d) {
    host_kbd_set_typematic(0x0310);
    d.pointer_shown = 0;
    d.armed = 0;
    d.timeout = 182;
    read_ticks();
    d.armed_at = d.last_event_at = d.last_activity_at = g_driver.ticks;
    d.idle_reported = 0;
    d.has_mouse = static_cast<int16_t>(host_mouse_reset());
    return d.has_mouse;
}

void input_shutdown(InputDevice& d) {
    input_end_wait(d);
    host_kbd_set_typematic(0x0208);
}

void input_set_timeout(InputDevice& d, int16_t seconds) {
    if (seconds == 0) {
        d.timeout = INPUT_TIMEOUT_NEVER;
        return;
    }
    const uint16_t scaled = wrap_u16(static_cast<int32_t>(seconds) * 91);
    d.timeout = wrap_i16(scaled / 5);
}

void input_begin_wait(InputDevice& d, int16_t pause) {
    if (!d.has_mouse) return;
    if (!d.pointer_shown) host_mouse_show();
    d.pointer_shown = 1;
    input_arm(d, pause);
}

int16_t input_poll(InputDevice& d) {
    int16_t result = INPUT_NOTHING;
    bool midnight = false;
    bool moved = false;
    uint16_t code = 0;
    if (host_kbd_peek(&code)) {
        result = input_reduce_key(host_kbd_read());
    } else if (d.has_mouse && d.armed) {
        read_position();
        if (input_read_buttons(d, 5)) {
            // The poll blocks while a button is held; the host sleeps meanwhile.
            while (!input_read_buttons(d, 6)) host_idle();
            result = INPUT_CLICK;
        } else if (input_read_buttons(d, 6)) {
            result = INPUT_CLICK;
        }
        read_position();
        midnight = read_ticks();
        if (result == INPUT_CLICK) {
            d.armed = 0;
            d.click_x = g_driver.pointer_x;
            d.click_y = g_driver.pointer_y;
            d.last_event_at = g_driver.ticks;
        } else {
            const int slot = (g_driver.ticks % 16) / 4;
            d.samples[slot] = wrap_i16(g_driver.pointer_y * 32 + g_driver.pointer_x / 2);
            for (int16_t s : d.samples) moved = moved || s != d.samples[0];
        }
    } else {
        midnight = read_ticks();
    }
    if (result != INPUT_NOTHING) {
        d.last_activity_at = g_driver.ticks;
        d.idle_reported = 0;
    }
    // A tick count below armed_at means it restarted at midnight, indication or not.
    const bool restarted = midnight || g_driver.ticks < d.armed_at;
    if (result == INPUT_NOTHING && !moved && d.timeout < INPUT_TIMEOUT_NEVER &&
        (restarted || d.armed_at + d.timeout < g_driver.ticks)) {
        result = INPUT_TIMEOUT;
        // Unarmed (no mouse) every poll times out from now on: let the host wait a tick so
        // the main loop does not spin.
        if (!d.armed) host_idle();
    }
    if (result == INPUT_NOTHING) host_idle();
    return result;
}

void input_click_position(const InputDevice& d, int16_t* x, int16_t* y) {
    if (!d.has_mouse) {
        *x = 0;
        *y = 0;
        return;
    }
    *x = d.click_x;
    *y = d.click_y;
}

void input_end_wait(InputDevice& d) {
    if (!d.has_mouse) return;
    if (d.pointer_shown) host_mouse_hide();
    d.pointer_shown = 0;
    d.armed = 0;
    read_ticks();
    d.last_event_at = g_driver.ticks;
}

int16_t input_idle_elapsed(InputDevice& d, int16_t seconds) {
    const int16_t s = wrap_i16((g_driver.ticks - d.last_activity_at) * 5 / 91);
    if (s < 0) {
        d.last_activity_at = g_driver.ticks;
        return 0;
    }
    if (!d.idle_reported && s >= seconds) {
        d.idle_reported = 1;
        return 1;
    }
    return 0;
}
