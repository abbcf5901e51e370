// Pieces shared inside the host layer only: the front-end interface, the emulated time
// source, the keyboard buffer and mouse state the front ends feed. Nothing outside src/host
// includes this file.
#pragma once

#include "host/host.h"
#include "host/png.h"
#include "host/run.h"
#include "host/vga.h"

#include <cstdint>
#include <memory>
#include <string>

namespace host_detail {

// ---- Exit codes of the host's own failures ----------------------------------------------------
// The program's own exit code is its number of error records (a handful at most), so the
// host's failures use codes no record count reaches, after sysexits.h.
constexpr int HOST_EXIT_USAGE = 64;          // a bad option or script line
constexpr int HOST_EXIT_SCRIPT_GAVE_UP = 65; // the program did not end when asked to
constexpr int HOST_EXIT_NOT_FOUND = 66;      // a file or folder the run needs cannot be opened
constexpr int HOST_EXIT_NO_DISPLAY = 69;     // no window can be opened

// ---- Front ends -----------------------------------------------------------------------------

// One implementation per front end (window, headless; in the web build the browser tab takes
// the window's place), chosen at start-up; the services of host.h call through it and never
// ask which one it is.
class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // host_idle: show the picture, then wait for a host event or the next tick.
    virtual void idle() = 0;
    // host_wait_tick: return after the next tick; takes no scripted input.
    virtual void wait_tick() = 0;
    // Moves host events that arrived meanwhile into the keyboard buffer and mouse counters,
    // without waiting; called by the keyboard and mouse services.
    virtual void pump() {}
    // Called from host_tick_read: a front end may present a long drawing burst from here.
    virtual void on_tick_read() {}
    virtual void speaker_tone(uint16_t hz, uint16_t ms) = 0;
    virtual void delay_ms(uint16_t ms) = 0;
    virtual void pointer_visible(bool /*shown*/) {}
    virtual void pointer_warp(int16_t /*x*/, int16_t /*y*/) {}
    virtual void typematic(uint16_t /*bx*/) {}
    // Every text the display draws, at its place; the browser page reads the feature line
    // from here for screen readers.
    virtual void text_drawn(int /*x*/, int /*y*/, const char* /*text*/) {}
};

// The active front end; a bare headless one (no script, no end-of-script Escapes) until a
// front end is opened, so unit tests of other subsystems can use the services as they are.
FrontEnd& front_end();
void front_end_install(std::unique_ptr<FrontEnd> fe);
void front_end_reset();

std::unique_ptr<FrontEnd> make_headless_front_end(const HostConfig& cfg, bool escape_at_end);
// Null with a message in *error when no display can be opened.
std::unique_ptr<FrontEnd> make_window_front_end(const HostConfig& cfg, std::string* error);
// The default window scale for a display whose usable area is this big: the largest whole
// factor (1 to 8) whose window and title bar fit, and at least 1.
int window_scale_to_fit(int usable_width, int usable_height);

// The headless front end of the current run, or null when another one is active.
class HeadlessFrontEnd;
HeadlessFrontEnd* headless_front_end();
bool headless_script_line(HeadlessFrontEnd& fe, const std::string& line, std::string* error);
// *not_found (when given) tells a script that cannot be opened from one with a bad line.
bool headless_load_script(HeadlessFrontEnd& fe, const std::string& path, std::string* error,
                          bool* not_found = nullptr);
// Steps of the script not yet carried out when the program ended.
int headless_steps_left(const HeadlessFrontEnd& fe);

// Resets every emulated device and applies the options both front ends share; host_shutdown
// takes the front end down and gives back what the run held.
// *not_found (when given) tells a file that cannot be opened from a bad option.
bool host_configure(const HostConfig& cfg, std::string* error, bool* not_found = nullptr);
void host_shutdown();

// ---- Configuration applied to the shared services ---------------------------------------------

void vga_configure(bool present);
void vga_reset();
// True (once) when video memory, the palette or the mode changed since the last call.
bool vga_take_dirty();
bool vga_peek_dirty();
// The screen as shown: 640x480 pixels as 8-bit RGB.
void vga_render_rgb(uint8_t* rgb /* 640*480*3 */);

void farheap_configure(uint32_t capacity_bytes);
void farheap_reset();

bool text_log_open(const std::string& path, std::string* error);
void text_log_close();

bool drives_configure(const std::vector<std::string>& mappings, char from_drive,
                      std::string* error);
void drives_reset();
// Ctrl+F4: the next diskette into every drive given more than one (when swap is true);
// false when there is no such drive.
bool drives_swap_all(bool swap);
// The folder the program ran in before a DOS drive change first moved it ("" until then):
// script shots with a relative name still go there.
std::string drives_run_folder();

// ---- Folders -----------------------------------------------------------------------------

// Where the shipped data may be, in the order looked at: ../share/belvu of the program's
// folder, then DIR/belvu for each absolute DIR of $XDG_DATA_DIRS (default /usr/local/share,
// /usr/share).
std::vector<std::string> data_folder_candidates(const std::string& program_dir);
// $XDG_DATA_HOME/belvu, else $HOME/.local/share/belvu; empty when neither is set.
std::string user_folder_for_environment();
// Installed run: the first candidate holding program.data_file becomes *data_dir, and the
// user's folder is made (a line on stderr when it cannot be). False with one line in *error
// naming the file and the folders, or when neither XDG_DATA_HOME nor HOME is set.
bool folders_choose(const HostProgram& program, std::string* data_dir, std::string* error);
// Single-folder run: the user's files stay beside the data.
void folders_single();

// ---- Time source ------------------------------------------------------------------------------

struct LocalDateTime {
    int year, month, day; // month 1..12
    int hour, minute, second;
};

// Parses YYYY-MM-DDTHH:MM[:SS]; false for anything else or an impossible date.
bool parse_clock_option(const std::string& text, LocalDateTime* out);

// Where a headless run's virtual clock starts without --clock or a PC clock offset.
constexpr LocalDateTime HEADLESS_START = {1994, 1, 1, 0, 0, 0};
// The host's reading of a local date and time as seconds since the epoch, daylight saving as
// the host's zone has it; -1 when the host cannot place it.
int64_t local_time_seconds(const LocalDateTime& t);

// Virtual clock (headless): starts at `start`, moves only when told.
void clock_use_virtual(const LocalDateTime& start);
// Host clock (window): local time now plus offset_ms.
void clock_use_host(int64_t offset_ms);
// From now on every setting of the PC clock is also written to the offset file.
void clock_keep_settings(bool on);
bool clock_is_virtual();
// Virtual clock only: advance whole ticks, or milliseconds with the remainder carried.
void clock_advance_ticks(int32_t ticks);
void clock_advance_ms(uint32_t ms);
// Ticks the virtual clock has advanced since it started (never goes back, even when set).
int64_t clock_virtual_elapsed();
// Ticks since midnight now; the midnight flag is raised on the day's roll-over and kept
// until host_tick_read consumes it.
int32_t clock_ticks_now();
// Milliseconds until the next tick boundary (host clock; 0 for the virtual clock).
int clock_ms_to_next_tick();
void clock_now(LocalDateTime* out);
// Virtual clock: moves it. Host clock: moves the offset; the machine's clock is never set.
// False when the setting was kept on but its offset could not be written.
bool clock_set(const LocalDateTime& t);
// The time of day moved so that the tick count reads ticks (0..0x1800AF); false for a count
// outside a day or an offset that could not be written.
bool clock_set_ticks(int32_t ticks);
// How far the PC clock stands from the host clock, in milliseconds: from the host's own
// clock in the window, from HEADLESS_START headless.
int64_t clock_pc_offset_ms();
// The home zone the PC clock keeps (host_rtc_keep_zone); null: the host's own local time.
HostZoneOffsetFn pc_clock_zone();
// The window's clock was started at a --clock time: a home zone named later keeps its
// reading (clock_reading_held) rather than moving it by the zones' difference.
void clock_hold_reading();
bool clock_reading_held();
// Host clock only: reads t now, without keeping the offset in the offset file.
void clock_aim(const LocalDateTime& t);

// ---- The PC clock's offset file (pc_clock.cpp) ------------------------------------------------
// One small text file keeps the offset of each front end between runs, so a time set in setup
// is the time belvu reads next. Its place is decided here alone.
std::string pc_clock_file_path();
// Applies the offset the file keeps for the active front end to the clock just started
// (HEADLESS_START or the host's own time). A missing file means offset 0; a damaged one is
// ignored with a line on standard error.
void pc_clock_load();
// Writes the active front end's offset now (the other front end's line is kept) through a
// new temporary and a rename; false, with a line on standard error, when that failed.
bool pc_clock_save();

// Seconds from midnight to ticks (rounded up, so converting back gives the same second).
int32_t ticks_from_seconds(int32_t seconds);
int32_t seconds_from_ticks(int32_t ticks);
// Days from 1970-01-01 of a civil date and back (proleptic Gregorian).
int64_t days_from_civil(int y, int m, int d);
void civil_from_days(int64_t days, int* y, int* m, int* d);
int days_in_month(int y, int m);

// ---- Keyboard buffer and mouse state (fed by the front ends) --------------------------------

// The BIOS buffer holds 15 keys; a key arriving when it is full is dropped, as the BIOS does.
constexpr int KBD_BUFFER_KEYS = 15;
bool kbd_push(uint16_t code);
int kbd_count();
void kbd_reset();

void mouse_configure(bool present);
void mouse_reset();
bool mouse_present();
bool mouse_shown();
void mouse_moved(int x, int y);
// A press (down = true) or release of button 0 (left) or 1 (right) at the pointer.
void mouse_button(int button, bool down);
// The speaker log of the headless front end.
void speaker_log(uint16_t hz, uint16_t ms);

// Ends the process with a message on standard error (the end-of-script give-up).
[[noreturn]] void host_fail(const std::string& message, int exit_code);

} // namespace host_detail
