/*
 * Checks the error log from adding records to the text line made of each, then the packed string
 * tables and the initial event flags. Each log test starts from a zeroed ErrorLog, which is a
 * valid empty log. Adding a record also updates the worst severity, and that decides whether the
 * log still counts as ok.
 */
#include "core/core.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Returning std::string copies the text before the local buffer goes out of scope.
std::string line_of(const ErrorLog& log, int i) {
    char buffer[ERROR_LINE_SIZE];
    error_log_format(log, buffer, sizeof buffer, i);
    return buffer;
}

TEST(ErrorLog, EmptyLogIsOkAndCountsZero) {
    ErrorLog log{};
    EXPECT_TRUE(error_log_ok(log));
    EXPECT_EQ(error_log_count(log), 0);
}

TEST(ErrorLog, FormatsRecordsAsTheFeatureLineShowsThem) {
    ErrorLog log{};
    error_log_add(log, MSG_MOUSE_NOT_FOUND, SEV_INFO, 992, 0);
    error_log_add(log, MSG_GARBAGE_IN_FILE, SEV_ERROR, 906, 0);
    // With no message text the separators remain, giving a space and then a comma after the colon.
    error_log_add(log, MSG_NONE, SEV_WARN, 7, 0);
    EXPECT_EQ(line_of(log, 0), "*Info *: Mouse Not Found, 0, ID 992");
    EXPECT_EQ(line_of(log, 1), "*Error*: Garbage In File, 0, ID 906");
    EXPECT_EQ(line_of(log, 2), "*Warn *: , 0, ID 7");
}

TEST(ErrorLog, InfoAndWarnKeepTheLogOkErrorStopsIt) {
    ErrorLog log{};
    error_log_add(log, MSG_MOUSE_NOT_FOUND, SEV_INFO, 992);
    error_log_add(log, MSG_NO_MEMORY, SEV_WARN, 624);
    EXPECT_TRUE(error_log_ok(log));
    error_log_add(log, MSG_NO_MEMORY, SEV_ERROR, 922);
    EXPECT_FALSE(error_log_ok(log));
    // A milder record after the error is still stored, but worst does not go back down.
    error_log_add(log, MSG_NO_MEMORY, SEV_INFO, 1);
    EXPECT_EQ(error_log_count(log), 4);
    EXPECT_EQ(log.worst, SEV_ERROR);
}

TEST(ErrorLog, TwentySixthRecordChangesNothingNotEvenWorst) {
    ErrorLog log{};
    for (int i = 0; i < ERROR_LOG_CAPACITY; ++i) error_log_add(log, MSG_NO_MEMORY, SEV_INFO, 1);
    // The log is full here, so the fatal record is dropped whole: it neither replaces the last
    // entry nor makes the log fail.
    error_log_add(log, MSG_NO_MEMORY, SEV_FATAL, 2);
    EXPECT_EQ(error_log_count(log), ERROR_LOG_CAPACITY);
    EXPECT_TRUE(error_log_ok(log));
    EXPECT_EQ(log.records[ERROR_LOG_CAPACITY - 1].site, 1);
}

TEST(ErrorLog, LongestLineFitsTheBuffer) {
    ErrorLog log{};
    error_log_add(log, MSG_VGA_NOT_READY, SEV_FATAL, -32768, -32768);
    // -32768 is the widest 16-bit number in decimal. The line has 50 characters, and the strict
    // comparison below leaves room for the terminator.
    std::string line = line_of(log, 0);
    EXPECT_EQ(line, "*Fatal*: VGA Graphics Not Ready, -32768, ID -32768");
    EXPECT_LT(line.size(), ERROR_LINE_SIZE);
}

TEST(PackedStrings, EntryNSkipsNTerminators) {
    // The leading terminator makes entry 0 empty, and the two in a row after "two" make entry 3
    // empty.
    const char packed[] = "\0one\0two\0\0five";
    EXPECT_STREQ(packed_string_at(packed, 0), "");
    EXPECT_STREQ(packed_string_at(packed, 1), "one");
    EXPECT_STREQ(packed_string_at(packed, 2), "two");
    EXPECT_STREQ(packed_string_at(packed, 3), "");
    EXPECT_STREQ(packed_string_at(packed, 4), "five");
    EXPECT_STREQ(packed_string_at(ERROR_MESSAGE_TEXTS, MSG_FILE_NOT_FOUND), "File Not Found");
    EXPECT_STREQ(packed_string_at(ERROR_SEVERITY_NAMES, SEV_OK), "Ok   ");
}

TEST(EventFlags, StartWithTheFirstPassRequests) {
    EXPECT_EQ(EVENT_FLAGS_INITIAL, EV_FEATURE_LINE | EV_STATUS_LINE | EV_ICONS | EV_REDRAW |
                                       EV_TIME_JUMP | EV_EYE_MOVED);
}

} // namespace
