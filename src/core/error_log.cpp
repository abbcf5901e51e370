/*
 * Collects error records in a fixed array and turns them into text. Adding a record also updates
 * the worst severity, which alone decides whether the log still counts as OK. Formatting looks up
 * severity and message in packed string tables by number, so the table order must match the enums
 * in core.h.
 */
#include "core/core.h"

#include <cstdio>

ErrorLog g_error_log;

// Every severity name is five characters, padded with blanks.
const char ERROR_SEVERITY_NAMES[] = "Ok   \0Info \0Warn \0Error\0Fatal";
// Message 0 is the empty text, so a record without a message prints nothing there.
const char ERROR_MESSAGE_TEXTS[] = "\0No Memory Left\0VGA Graphics Not Ready\0Mouse Not Found\0"
                                   "Internal Error\0Garbage In File\0Could Not Write File\0"
                                   "Could Not Read File\0File Not Found";

void error_log_init(ErrorLog& log) {
    log.count = 0;
    log.worst = 0;
}

void error_log_add(ErrorLog& log, int16_t message, int16_t severity, int16_t site, int16_t value) {
    if (log.count >= ERROR_LOG_CAPACITY) return;
    log.records[log.count] = ErrorRecord{message, severity, site, value};
    ++log.count;
    // A running maximum, so error_log_ok need not scan the records.
    if (severity > log.worst) log.worst = severity;
}

bool error_log_ok(const ErrorLog& log) {
    // Info and Warn still pass; Error and Fatal do not.
    return log.worst < SEV_ERROR;
}

int16_t error_log_count(const ErrorLog& log) {
    return log.count;
}

void error_log_format(const ErrorLog& log, char* buffer, size_t size, int i) {
    // Must come first, since the bad-index path writes buffer[0].
    if (size == 0) return;
    if (i < 0 || i >= log.count) {
        buffer[0] = '\0';
        return;
    }
    const ErrorRecord& r = log.records[i];
    // Indexes outside the tables print as empty texts rather than reading past them.
    const char* severity = (r.severity >= 0 && r.severity <= SEV_FATAL)
                               ? packed_string_at(ERROR_SEVERITY_NAMES, r.severity)
                               : "";
    const char* message = (r.message >= 0 && r.message <= MSG_FILE_NOT_FOUND)
                              ? packed_string_at(ERROR_MESSAGE_TEXTS, r.message)
                              : "";
    // Value prints before site, the reverse of their order in the record: {6, 2, 930, 0} gives
    // "*Warn *: Could Not Write File, 0, ID 930".
    std::snprintf(buffer, size, "*%s*: %s, %d, ID %d", severity, message, r.value, r.site);
}

int16_t error_log_print(const ErrorLog& log) {
    // The longest line, with a 22-character message and two six-character numbers, needs 51 bytes
    // including the terminator.
    char line[ERROR_LINE_SIZE];
    for (int i = 0; i < log.count; ++i) {
        error_log_format(log, line, sizeof line, i);
        std::printf("%s\n", line);
    }
    std::fflush(stdout);
    return log.count;
}
