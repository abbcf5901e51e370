// The simulated clock: real and simulated UTC minute counts, a speed factor and the base
// point from which a running clock is extrapolated.
#include <cstdlib>

#include "core/core.h"
#include "timekeeping/timekeeping.h"

// Derives simulated time from fresh PC clock readings instead of counting ticks: simclock_update
// recomputes sim_minutes from the base point, the speed and adjust_minutes. Code that moves the
// base point has to set adjust_minutes with it, or the simulated time jumps at the next update.
// simclock_init comes first, because it loads the settings and fixes the offset that later
// readings use.
SimClock g_sim_clock = {};

const int16_t SIMCLOCK_SPEEDS[SPEED_COUNT] = {0,   1,   2,   6,   12,   24,  60,
                                              120, 240, 360, 720, 1000, 1440};
const char SIMCLOCK_SPEED_LABELS[] = "Stop  \0"
                                     "1 X   \0"
                                     "2 X   \0"
                                     "6 X   \0"
                                     "12 X  \0"
                                     "24 X  \0"
                                     "60 X  \0"
                                     "120 X \0"
                                     "240 X \0"
                                     "360 X \0"
                                     "720 X \0"
                                     "1000 X\0"
                                     "1440 X";

namespace {

// Each real-time clock reading is taken apart into this date.
CalendarDate g_clock_date = {};

// The seconds travel separately because calendar_to_minutes leaves them out of its count.
struct RealTime {
    int32_t minutes; // UTC
    int16_t seconds;
};

// The PC clock is taken as local time, and calendar_to_minutes subtracts the offset stored in the
// date: at -300, a reading of 07:00 becomes 12:00 UTC.
RealTime read_real_time(const SimClock& clock) {
    read_hardware_clock();
    calendar_from_hardware_clock(g_clock_date, clock.pc_clock_offset);
    return {calendar_to_minutes(g_clock_date), g_clock_date.second};
}

} // namespace

void simclock_reset_to_now(SimClock& clock) {
    clock.pc_clock_offset = g_time_settings.std_offset;
    const RealTime now = read_real_time(clock);
    clock.start_minutes = now.minutes;
    clock.start_seconds = now.seconds;
    // Rebuilding the date from the minute count supplies the weekday, which
    // calendar_from_hardware_clock does not set and summer_time_in_effect needs.
    calendar_from_minutes(g_clock_date, clock.start_minutes, clock.pc_clock_offset);
    // A PC clock in a summer-time zone keeps summer time: it reads an hour ahead.
    const int16_t rule = g_time_settings.summer_rule;
    if (rule > 1 && summer_time_in_effect(g_clock_date, rule) == 1) {
        // Count and offset move in opposite directions, so the local reading stays the same: 08:00
        // at -300 was taken as 13:00 UTC and becomes 12:00 UTC at -240. Later readings then use
        // the corrected offset.
        clock.start_minutes = wrap_i32(int64_t{clock.start_minutes} - 60);
        clock.pc_clock_offset = wrap_i16(clock.pc_clock_offset + 60);
        g_clock_date.offset = wrap_i16(g_clock_date.offset + 60);
    }
    clock.sim_minutes = clock.start_minutes;
    clock.real_minutes = clock.start_minutes;
    clock.shown_minutes = clock.start_minutes;
    clock.real_seconds = clock.start_seconds;
    clock.adjust_minutes = 0;
    clock.in_sync = 1;
}

void simclock_init(SimClock& clock) {
    // The result is not needed: without a usable file, g_time_settings keeps or regains valid
    // values.
    settings_load();
    clock.pc_clock_offset = g_time_settings.std_offset;
    zone_apply_abbreviation();
    clock.speed = 1;
    simclock_reset_to_now(clock);
    clock.zone = g_time_settings.zone;
    if (clock.zone == ZONE_OTHER) {
        zone_set_custom(ZONE_OTHER, g_time_settings.std_offset, g_time_settings.summer_rule);
    }
}

void simclock_update(SimClock& clock) {
    const RealTime now = read_real_time(clock);
    clock.real_minutes = now.minutes;
    clock.real_seconds = now.seconds;
    int64_t sim;
    // At speed 1 the base point cancels out, so the adjustment applies directly to real time; a
    // stopped clock stays at the base point plus the adjustment.
    if (clock.speed == 1) {
        sim = int64_t{clock.real_minutes} + clock.adjust_minutes;
    } else if (clock.speed <= 0) {
        sim = int64_t{clock.start_minutes} + clock.adjust_minutes;
    } else {
        // Each term is a 32-bit quantity on the original machine; they wrap as they did.
        const int32_t run = wrap_i32(int64_t{clock.speed} *
                                     wrap_i32(int64_t{clock.real_minutes} - clock.start_minutes));
        // This term may be negative. From 10:00:50 to 10:01:10 at speed 60, run is 60 and part is
        // -40 * 60 / 60 = -40, which leaves 20 simulated minutes for 20 real seconds.
        const int32_t part =
            wrap_i32(int64_t{clock.real_seconds - clock.start_seconds} * clock.speed / 60);
        sim = int64_t{clock.start_minutes} + clock.adjust_minutes + run + part;
    }
    clock.sim_minutes = wrap_i32(sim);
    // The distance is measured from lit_minutes, not from the previous update, so slow drift adds
    // up until it reaches a threshold. Moves backwards count too, and five minutes or more raise
    // both events.
    const int64_t moved = std::llabs(int64_t{clock.sim_minutes} - clock.lit_minutes);
    if (moved >= 2) event_raise(EV_REDRAW);
    if (moved >= 5) event_raise(EV_TIME_JUMP);
    clock.in_sync = clock.real_minutes == clock.sim_minutes ? 1 : 0;
}

// Unlike simclock_set_speed, this does not update first: sim_minutes keeps its last computed
// value, and the clock carries on from there at the present real time.
void simclock_rebase(SimClock& clock) {
    const RealTime now = read_real_time(clock);
    clock.start_minutes = now.minutes;
    clock.real_minutes = now.minutes;
    clock.start_seconds = now.seconds;
    clock.real_seconds = now.seconds;
    clock.adjust_minutes = wrap_i32(int64_t{clock.sim_minutes} - now.minutes);
}

int16_t simclock_set_speed(SimClock& clock, int16_t factor) {
    if (factor == clock.speed) return 0;
    // The update has to run under the old speed, so that sim_minutes is current before the base
    // moves. With real time 1000 and simulated time 1500, the adjustment becomes 500 and the new
    // speed starts from 1500 without a jump.
    simclock_update(clock);
    clock.speed = factor;
    clock.start_minutes = clock.real_minutes;
    clock.start_seconds = clock.real_seconds;
    clock.adjust_minutes = wrap_i32(int64_t{clock.sim_minutes} - clock.real_minutes);
    return 1;
}

// Both fields move together, so the change shows at once and the next update keeps it. Events and
// in_sync wait for that update.
void simclock_adjust(SimClock& clock, int32_t minutes) {
    clock.adjust_minutes = wrap_i32(int64_t{clock.adjust_minutes} + minutes);
    clock.sim_minutes = wrap_i32(int64_t{clock.sim_minutes} + minutes);
}
