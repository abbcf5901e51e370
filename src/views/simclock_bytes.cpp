// The simulated clock's section of a view file: its fifteen fields in order, then reserved
// bytes.
#include "core/core.h"
#include "timekeeping/timekeeping.h"
#include "views/views.h"

namespace {
// Stores the simulated clock in a fixed-size section of a view file and loads it back. Writer and
// reader must list the fields in the same order and widths, since the bytes carry no tags.
constexpr size_t SIMCLOCK_RESERVED_BYTES = 8;
}

void simclock_write(const SimClock& c, uint8_t out[SIMCLOCK_FILE_SIZE]) {
    LeWriter w{out};
    // Six 32-bit fields take 24 bytes and nine 16-bit ones 18; with the 8 reserved bytes the
    // section comes to 50.
    w.i32(c.start_minutes);
    w.i32(c.shown_minutes);
    w.i32(c.lit_minutes);
    w.i32(c.adjust_minutes);
    w.i32(c.real_minutes);
    w.i32(c.sim_minutes);
    w.i16(c.real_seconds);
    w.i16(c.start_seconds);
    w.i16(c.speed);
    w.i16(c.in_sync);
    w.i16(c.zone);
    w.i16(c.summer_mode);
    w.i16(c.pc_clock_offset);
    w.i16(c.sun_declination);
    w.i16(c.sun_hour_angle);
    w.zeros(SIMCLOCK_RESERVED_BYTES);
}

void simclock_read(SimClock& c, const uint8_t in[SIMCLOCK_FILE_SIZE]) {
    LeReader r{in};
    c.start_minutes = r.i32();
    c.shown_minutes = r.i32();
    c.lit_minutes = r.i32();
    c.adjust_minutes = r.i32();
    c.real_minutes = r.i32();
    c.sim_minutes = r.i32();
    c.real_seconds = r.i16();
    c.start_seconds = r.i16();
    c.speed = r.i16();
    c.in_sync = r.i16();
    c.zone = r.i16();
    c.summer_mode = r.i16();
    c.pc_clock_offset = r.i16();
    c.sun_declination = r.i16();
    // Reading ends here, after 42 bytes; the reserved ones are ignored.
    c.sun_hour_angle = r.i16();
}
