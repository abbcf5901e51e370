// Application core: the error log, the event flags word and small integer and byte helpers
// that every other subsystem uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// ---- Integers as on the original machine ----------------------------------------------
// Storage is exactly 16 or 32 bits; arithmetic is done wider and narrowed on purpose.
// C++20 defines narrowing conversions as modular, so these wrap.
constexpr int16_t wrap_i16(int32_t v) {
    return static_cast<int16_t>(v);
}
constexpr uint16_t wrap_u16(int32_t v) {
    return static_cast<uint16_t>(v);
}
constexpr int32_t wrap_i32(int64_t v) {
    return static_cast<int32_t>(v);
}

// ---- Little-endian fields --------------------------------------------------------------
// Every record that goes into a file is written and read field by field, low byte first,
// never by copying a struct, so the files are the same on any host.
inline uint16_t le_get_u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int16_t le_get_i16(const uint8_t* p) {
    return static_cast<int16_t>(le_get_u16(p));
}
inline uint32_t le_get_u32(const uint8_t* p) {
    return uint32_t{le_get_u16(p)} | (uint32_t{le_get_u16(p + 2)} << 16);
}
inline int32_t le_get_i32(const uint8_t* p) {
    return static_cast<int32_t>(le_get_u32(p));
}
inline void le_put_u16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void le_put_i16(uint8_t* p, int16_t v) {
    le_put_u16(p, static_cast<uint16_t>(v));
}
inline void le_put_u32(uint8_t* p, uint32_t v) {
    le_put_u16(p, static_cast<uint16_t>(v & 0xFFFF));
    le_put_u16(p + 2, static_cast<uint16_t>(v >> 16));
}
inline void le_put_i32(uint8_t* p, int32_t v) {
    le_put_u32(p, static_cast<uint32_t>(v));
}

// Writes fields one after another from p; the caller sizes the buffer for the record.
struct LeWriter {
    uint8_t* p;
    void u8(uint8_t v) { *p++ = v; }
    void u16(uint16_t v) {
        le_put_u16(p, v);
        p += 2;
    }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v) {
        le_put_u32(p, v);
        p += 4;
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    // A fixed-width text field: exactly n bytes of s, terminator or not.
    void text(const char* s, size_t n) {
        std::memcpy(p, s, n);
        p += n;
    }
    void zeros(size_t n) {
        std::memset(p, 0, n);
        p += n;
    }
};

// Reads fields one after another from p; the caller has checked the record is whole.
struct LeReader {
    const uint8_t* p;
    uint8_t u8() { return *p++; }
    uint16_t u16() {
        const uint16_t v = le_get_u16(p);
        p += 2;
        return v;
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() {
        const uint32_t v = le_get_u32(p);
        p += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // A text field from a file always ends inside itself (its last byte becomes the
    // terminator), so later string calls on s stay in bounds whatever the file held.
    void text(char* s, size_t n) {
        if (n == 0) return;
        std::memcpy(s, p, n);
        s[n - 1] = '\0';
        p += n;
    }
};

// ---- Error log --------------------------------------------------------------------------
enum ErrorMessage : int16_t {
    MSG_NONE = 0,
    MSG_NO_MEMORY = 1,       // "No Memory Left"
    MSG_VGA_NOT_READY = 2,   // "VGA Graphics Not Ready"
    MSG_MOUSE_NOT_FOUND = 3, // "Mouse Not Found"
    MSG_INTERNAL = 4,        // "Internal Error"
    MSG_GARBAGE_IN_FILE = 5, // "Garbage In File"
    MSG_COULD_NOT_WRITE = 6, // "Could Not Write File"
    MSG_COULD_NOT_READ = 7,  // "Could Not Read File"
    MSG_FILE_NOT_FOUND = 8,  // "File Not Found"
};

enum ErrorSeverity : int16_t {
    SEV_OK = 0,
    SEV_INFO = 1,
    SEV_WARN = 2,
    SEV_ERROR = 3,
    SEV_FATAL = 4,
};

// Where a record was added: one number per call site, grouped by module, printed as its "ID".
enum ErrorSite : int16_t {
    // Start-up (of both programs), the main loop and its function keys.
    SITE_VGA_MISSING = 161,          // the display adapter is not VGA
    SITE_START_VIEW_DAMAGED = 906,   // the saved view "start", at start-up
    SITE_F5_VIEW_DAMAGED = 909,      // the same view, restored by F5
    SITE_SNAPSHOT_NOT_WRITTEN = 930, // the screen snapshot file
    SITE_LAST_VIEW_NOT_SAVED = 931,  // "last" could not be written at the end
    SITE_RENDER_NOT_WRITTEN = 932,   // a picture of belvu --render could not be written
    SITE_MOUSE_MISSING = 992,        // no mouse driver answered
    // The Save/Quit menu.
    SITE_SAVED_VIEW_DAMAGED = 518, // a saved view chosen to restore
    SITE_VIEW_NOT_SAVED = 519,     // the view file could not be written
    // The globe's rendering.
    SITE_RIM_SCRATCH = 402,        // the rim's scratch rows
    SITE_TERMINATOR_SCRATCH = 404, // the terminator's scratch rows
    SITE_FRAME_BUFFERS = 922,      // the scanline engine's frame buffers
    // The map files.
    SITE_REGION_DETAIL = 221,            // a region's point groups
    SITE_MAP_FILE_DAMAGED = 235,         // the registry or a region file
    SITE_MAP_FILE_MISSING = 237,         // the registry or a region file
    SITE_WORLD_FILE_MISSING = 238,       // world.glo
    SITE_WORLD_FILE_UNREADABLE = 239,    // world.glo
    SITE_TABLE_FIRST_BLOCK_MEMORY = 268, // a table's first block: no memory, read short
    SITE_TABLE_FIRST_BLOCK_SHORT = 269,
    SITE_TABLE_SECOND_BLOCK_MEMORY = 278, // a table's second block: the same
    SITE_TABLE_SECOND_BLOCK_SHORT = 279,
    // The screen save areas under the pop-ups.
    SITE_SAVE_AREA_FIRST_PLANES = 624,  // planes 0 and 1
    SITE_SAVE_AREA_SECOND_PLANES = 625, // planes 2 and 3
    // The indexed text files (help and information).
    SITE_TEXT_BLOCK_MEMORY = 661,    // a topic's text
    SITE_TEXT_BLOCK_DAMAGED = 663,   // a topic's text read short or its lines outside it
    SITE_TEXT_LINES_SHORT = 664,     // the line offsets
    SITE_TEXT_TOPICS_SHORT = 665,    // the topic table
    SITE_TEXT_TABLES_MEMORY = 666,   // the topic and line tables
    SITE_TEXT_SIGNATURE_WRONG = 667, // not a text file
    SITE_TEXT_FILE_MISSING = 668,    // a help or information file
    SITE_TEXT_ALREADY_OPEN = 669,    // opened twice
};

struct ErrorRecord {
    int16_t message;
    int16_t severity;
    int16_t site;
    int16_t value;
};

constexpr int ERROR_LOG_CAPACITY = 25;
constexpr size_t ERROR_LINE_SIZE = 60;

struct ErrorLog {
    int16_t count;
    int16_t worst;
    ErrorRecord records[ERROR_LOG_CAPACITY];
};

// The program's one log, in zeroed static storage.
extern ErrorLog g_error_log;

void error_log_init(ErrorLog& log);
// Appends one record; a full log drops the record and leaves `worst` alone.
void error_log_add(ErrorLog& log, int16_t message, int16_t severity, int16_t site,
                   int16_t value = 0);
// True while no record of severity Error or worse has been added.
bool error_log_ok(const ErrorLog& log);
int16_t error_log_count(const ErrorLog& log);
// "*%s*: %s, %d, ID %d" into buffer (at least ERROR_LINE_SIZE bytes).
void error_log_format(const ErrorLog& log, char* buffer, size_t size, int i);
// Prints every record, one line each, to standard output; returns the count.
int16_t error_log_print(const ErrorLog& log);

// Shorthands on the global log, as every caller uses it.
inline void error_add(int16_t message, int16_t severity, int16_t site) {
    error_log_add(g_error_log, message, severity, site, 0);
}
inline bool error_ok() {
    return error_log_ok(g_error_log);
}

// Entry n of a packed sequence of NUL-terminated strings: skip n terminators.
const char* packed_string_at(const char* packed, int n);

// The severity and message tables as packed sequences.
extern const char ERROR_SEVERITY_NAMES[];
extern const char ERROR_MESSAGE_TEXTS[];

// ---- Event flags ------------------------------------------------------------------------
using EventFlags = uint16_t;

enum : EventFlags {
    EV_FEATURE_LINE = 0x0001,
    EV_STATUS_LINE = 0x0002,
    EV_ICONS = 0x0004,
    EV_REDRAW = 0x0008,
    EV_MARK = 0x0010,
    EV_MARK_CENTRE = 0x0020,
    EV_TIME_JUMP = 0x0040,
    EV_EYE_MOVED = 0x0080,
    EV_SNAPSHOT = 0x0100,
    EV_QUIT = 0x0200,
    EV_TIME_SET = 0x0800,
    EV_INFO = 0x1000,
};

// The main loop's word before start-up (207), so the first pass does everything.
constexpr EventFlags EVENT_FLAGS_INITIAL =
    EV_FEATURE_LINE | EV_STATUS_LINE | EV_ICONS | EV_REDRAW | EV_TIME_JUMP | EV_EYE_MOVED;
extern EventFlags g_event_flags;

inline void event_raise(EventFlags bits) {
    g_event_flags = static_cast<EventFlags>(g_event_flags | bits);
}
inline void event_clear(EventFlags bits) {
    g_event_flags = static_cast<EventFlags>(g_event_flags & ~bits);
}
inline bool event_test(EventFlags bits) {
    return (g_event_flags & bits) != 0;
}
