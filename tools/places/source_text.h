// Small readers shared by the loaders: whole files and comma-separated lines.
#pragma once

#include <string>
#include <vector>

// The whole file; false when it cannot be read.
bool places_read_file(const std::string& path, std::string* out);

// One record of a list: fields split at commas (a field in double quotes may hold commas),
// blanks around each field trimmed. Lines that are empty or start with '#' are skipped.
struct CsvLine {
    int number = 0; // 1-based line number
    std::vector<std::string> fields;
};
// The records after the header line (the first line that is not a comment); the header's
// fields go to *header. False, with a message, on an unterminated quote.
bool places_csv(const std::string& text, std::vector<std::string>* header,
                std::vector<CsvLine>* lines, std::string* error);
// Strict numbers: the whole field must be the number.
bool places_number(const std::string& field, double* out);
