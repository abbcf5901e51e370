// Writer of the indexed text files (the help and information texts): topics, each a key and
// its lines, encoded in the little-endian format the program reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TextTopicSource {
    int32_t key = 0;
    std::vector<std::string> lines;
};

// Limits of the format and of the reader, which holds each table in one heap block.
constexpr int TEXTFILE_MAX_LINE = 80;
constexpr int TEXTFILE_MAX_TOPICS = 65535 / 18;
constexpr int TEXTFILE_MAX_LINES = 65535 / 2;
constexpr int TEXTFILE_MAX_BLOCK = 65535;

// The bytes of the file for these topics, in the given order. False with a reason when a
// limit is exceeded or a line holds a NUL.
bool textfile_encode(const std::vector<TextTopicSource>& topics, std::vector<uint8_t>* bytes,
                     std::string* error);
// Encodes and writes through a temporary file renamed into place, so a failed write never
// leaves a damaged file behind.
bool textfile_write(const std::string& path, const std::vector<TextTopicSource>& topics,
                    std::string* error);
