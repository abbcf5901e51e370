// The installer of setup: the "Start Installing" menu's checks of the target, then diskette by
// diskette the copying and expanding of every file, and the batch file that starts belvu.
// It reaches the screen only through InstallHooks, so it runs alone under test.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t INSTALL_TARGET_CHARS = 26;      // the "To " field
constexpr uint32_t INSTALL_BUFFER_BYTES = 57344; // one transfer piece
constexpr size_t INSTALL_LIST_ENTRIES = 200;     // of one diskette's directory search

enum : int16_t {
    INSTALL_OK = 0,
    INSTALL_WRONG_DISKETTE = 1,
    INSTALL_BAD_DISKETTE = 2, // a disk error
    INSTALL_CANCELLED = 3,
};

struct InstallState {
    char target_path[INSTALL_TARGET_CHARS + 1] = "";
    int16_t overwrite = 0;   // the "Over Write" field: 0 No, 1 Yes
    char source_drive = 'C'; // the drive setup was started from, upper case
    int16_t not_from_diskettes = 0;
    int16_t installed = 0;        // a whole installation done in this run
    int16_t next_disk = 0;        // 0 not ready; n: ready to copy diskette n
    int16_t outcome = INSTALL_OK; // of the last diskette
    int16_t first_open = 1;
    // What the build packed: the number of diskettes and the room the files take once
    // installed. Tests set their own.
    int16_t disk_count = 1;
    int32_t needed_k = 1000;
};
extern InstallState g_install;

// How the installer meets setup's screen; any hook may be null.
struct InstallHooks {
    void (*message)(const char* text, bool error) = nullptr; // the message line (and buzz)
    void (*busy_show)() = nullptr;
    void (*busy_hide)() = nullptr;
    void (*help_reopen)() = nullptr; // setup.hlp was copied: open setup's help texts again
};
void install_set_hooks(const InstallHooks& hooks);

// At start-up: the state as new, the build's figures, the source drive from the drive setup
// was started from, made current when it is a diskette drive.
void install_start();

// The menu's open and accept callbacks.
void install_menu_open();
void install_menu_accept();
// Every key event first comes here; nonzero when the installer used it (the disk it waits for).
int16_t install_key(int16_t key);
// Another menu opened: no diskette is waited for any more.
void install_stop_waiting();

// Copies diskette `disk` from the DOS folder source ("A:\") into the target folder.
void copy_diskette(const char* target, const char* source, int16_t disk);
// The batch file that starts belvu, beside the target directory (C:\BELVUDEM.BAT).
void write_batch_file(const char* target);
// The free bytes of a drive; 0 when it cannot be asked.
int64_t free_disk_bytes(char letter);
