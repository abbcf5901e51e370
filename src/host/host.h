// The host layer: our stand-in for DOS, the BIOS, the mouse driver and the VGA adapter.
// It is the only code that knows it runs on Linux. Everything above it talks to these
// emulated services only and never includes SDL or POSIX headers.
//
// Two front ends implement it: the SDL2 window (default) and the headless one (a virtual
// clock, input from a script, PNG shots). The program above cannot tell them apart.
//
// This face holds the DOS and BIOS services: keyboard, mouse, clocks, waiting, far heap,
// drives. The adapter is host/vga.h, start-up and the test harness host/run.h, PNG files
// host/png.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Text log ----------------------------------------------------------------------------

// Appends "x y colour text" to the --text-log file, when one was given.
void host_text_log(int x, int y, int colour, const char* text);

// ---- BIOS keyboard (INT 16h enhanced) --------------------------------------------------------

// Function 11h: true and the waiting key's code (scan << 8 | char) when one waits.
bool host_kbd_peek(uint16_t* code);
// Function 10h: removes and returns the next key; waits (host_idle) when none waits.
uint16_t host_kbd_read();
// AX=0305h: BH delay, BL rate. Applied to the host's key repeat where it can be.
void host_kbd_set_typematic(uint16_t bx);

// ---- Mouse driver (INT 33h) ----------------------------------------------------------------

// Function 0: 0xFFFF with a driver, 0 without (--no-mouse).
uint16_t host_mouse_reset();
void host_mouse_show(); // function 1
void host_mouse_hide(); // function 2
// Function 3: the pointer position (0..639, 0..479).
void host_mouse_position(int16_t* x, int16_t* y);
void host_mouse_set_position(int16_t x, int16_t y); // function 4
// Functions 5 (press) and 6 (release) for button 0 (left) or 1 (right): the count since the
// last call of that function for that button (the counter is then cleared), and the pointer
// position.
uint16_t host_mouse_button_count(int function, int button, int16_t* x, int16_t* y);

// ---- BIOS time of day (INT 1Ah) and the real-time clock -------------------------------------

constexpr int32_t HOST_TICKS_PER_DAY = 0x1800B0;

// AH=00h: ticks since midnight (18.2065 per second) and whether midnight has passed since
// the last read (the flag is then cleared).
int32_t host_tick_read(bool* midnight);

struct RtcTime {
    uint8_t hours_bcd, minutes_bcd, seconds_bcd;
};
struct RtcDate {
    uint8_t century_bcd, year_bcd, month_bcd, day_bcd;
};
// AH=02h/04h: false when the clock does not answer.
bool host_rtc_read_time(RtcTime* t);
bool host_rtc_read_date(RtcDate* d);
// AH=03h/05h: move the emulated PC clock, never the machine's own: the PC clock is the host
// clock (the virtual one headless) plus an offset that a run keeps in its folder, so a time
// set in setup is what belvu reads next. False for an impossible value or when the offset
// could not be written.
bool host_rtc_set_time(const RtcTime& t);
bool host_rtc_set_date(const RtcDate& d);
// AH=01h: sets the tick count (0..0x1800AF), which here moves the same PC clock.
bool host_tick_set(int32_t ticks);

// DOS set time (INT 21h AH=2Dh) and set date (AH=2Bh), on the same PC clock. False, as DOS
// answers AL=FFh, for a time outside 0..23:59:59.99 or a date outside 1980..2099 or not in
// its month.
bool host_dos_set_time(uint8_t hours, uint8_t minutes, uint8_t seconds, uint8_t hundredths);
bool host_dos_set_date(uint16_t year, uint8_t month, uint8_t day);

// ---- Waiting -------------------------------------------------------------------------------

// Called by an input poll that found nothing. The window front end shows the latest picture
// and sleeps until a host event or the next tick; the headless front end carries out the next
// script step (an input, a shot, or one tick of a wait).
void host_idle();
// Called by busy loops that wait for time alone: returns after the next tick (the headless
// clock advances one tick; no script input is taken).
void host_wait_tick();
// PC speaker: a square-wave tone for ms milliseconds (silent and logged headless), a delay.
void host_speaker_tone(uint16_t hz, uint16_t ms);
void host_delay_ms(uint16_t ms);

// ---- Far heap --------------------------------------------------------------------------------

// Blocks of at most 65,535 bytes, counted against the --heap capacity.
void* host_farheap_alloc(uint32_t bytes);
void host_farheap_free(void* block);
uint32_t host_farheap_free_bytes();

// ---- Drives (setup) ----------------------------------------------------------------------------

// DOS drives are host folders (--drive X=DIR); a diskette drive may hold a list of folders,
// one of them in the drive at a time. DOS names ("C:\DIR\NAME.EXT") map onto them and
// never lead out of their drive's folder.

// The host folder a drive letter stands for now ("" when unmapped) and its free bytes.
std::string host_drive_folder(char letter);
bool host_drive_free_bytes(char letter, uint64_t* bytes);
// Tests: report this many free bytes for the drive (-1: the folder's real free space).
void host_drive_set_free_for_tests(char letter, int64_t bytes);
// Puts the drive's next diskette in (after the last, the first again): what Ctrl+F4 in the
// window and the script command "swap X" do. The diskette's index, or -1 when unmapped.
int host_drive_swap(char letter);

// The drive the program was started from (--from, default C), in upper case.
char host_dos_program_drive();
// The current drive (C at start, the run folder standing for its current directory), and
// making another one current: the process then works in that drive's current directory.
char host_dos_current_drive();
bool host_dos_set_drive(char letter);
// The host path of a DOS name. A name with a drive letter must stay inside that drive's
// folder: "..", a '/' and links that lead out are refused (false). A name without a drive
// letter is returned as it is (the current directory's, or a plain host path).
bool host_dos_path(const std::string& dos, std::string* host);
bool host_dos_is_directory(const std::string& dos);
// DOS mkdir (one level) and chdir (the drive's current directory; the process follows when
// the drive is current).
bool host_dos_mkdir(const std::string& dos);
bool host_dos_chdir(const std::string& dos);

// One normal file of a directory search: DOS date and time words, size and name.
struct HostDirEntry {
    uint16_t time = 0, date = 0;
    uint32_t size = 0;
    std::string name;
};
// The normal files of a DOS folder, by name; false when it cannot be read (a disk error).
bool host_dos_find_files(const std::string& dos_folder, std::vector<HostDirEntry>* entries);

#include "host/host_files.h"
#include "host/host_zone.h"
