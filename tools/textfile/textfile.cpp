// Encoder for the indexed text format: header, topic records, line offsets, text blocks.
#include "textfile/textfile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/core.h"
#include "host/safe_save.h"

namespace {

constexpr uint32_t SIGNATURE = 0x019EC6E2;

// Fields are appended as they are built, so these wrap the core's fixed-place writers.
void put_u16(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[2];
    // Keeps the low 16 bits; textfile_encode checks its limits before values arrive here, so
    // nothing is lost.
    le_put_u16(b, static_cast<uint16_t>(v));
    out.insert(out.end(), b, b + 2);
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    le_put_u32(b, v);
    out.insert(out.end(), b, b + 4);
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

} // namespace

// Builds records, offsets and data in one pass and joins them at the end, since the header needs
// the final line count. bytes is not touched until every check has passed.
bool textfile_encode(const std::vector<TextTopicSource>& topics, std::vector<uint8_t>* bytes,
                     std::string* error) {
    if (topics.size() > static_cast<size_t>(TEXTFILE_MAX_TOPICS))
        return fail(error, "more than " + std::to_string(TEXTFILE_MAX_TOPICS) + " topics");
    std::vector<uint8_t> records, offsets, data;
    size_t line_index = 0;
    for (size_t t = 0; t < topics.size(); ++t) {
        const TextTopicSource& topic = topics[t];
        const std::string where = "topic " + std::to_string(topic.key);
        const size_t first = line_index;
        const size_t block_start = data.size();
        // The format has no room for an empty topic at line 0, so it gets one empty line.
        static const std::vector<std::string> one_empty_line{std::string()};
        const std::vector<std::string>& lines = topic.lines.empty() ? one_empty_line : topic.lines;
        for (const std::string& line : lines) {
            if (line.size() > static_cast<size_t>(TEXTFILE_MAX_LINE))
                return fail(error, where + ": a line longer than 80 characters");
            if (line.find('\0') != std::string::npos)
                return fail(error, where + ": a line holds a NUL");
            // Taken before the line is added and relative to the topic's block: "Hi" and "Bye" get
            // offsets 0 and 3 in a block of 7 bytes, NULs included.
            put_u16(offsets, static_cast<uint32_t>(data.size() - block_start));
            data.insert(data.end(), line.begin(), line.end());
            data.push_back(0);
            ++line_index;
            // Checked after each line so that the next offset still fits 16 bits.
            if (data.size() - block_start > static_cast<size_t>(TEXTFILE_MAX_BLOCK))
                return fail(error, where + ": text block over 65535 bytes");
        }
        if (line_index > static_cast<size_t>(TEXTFILE_MAX_LINES))
            return fail(error, "more than " + std::to_string(TEXTFILE_MAX_LINES) + " lines");
        if (data.size() > 0x7FFFFFFF) return fail(error, "text data over 2 GB");
        // Each record takes 4 + 2 + 2 + 4 + 2 + 4 = 18 bytes, the divisor in TEXTFILE_MAX_TOPICS;
        // a change to the fields must change both.
        put_u32(records, static_cast<uint32_t>(topic.key));
        put_u16(records, static_cast<uint32_t>(first));
        put_u16(records, static_cast<uint32_t>(line_index - 1));
        put_u32(records, static_cast<uint32_t>(block_start));
        put_u16(records, static_cast<uint32_t>(data.size() - block_start));
        put_u32(records, 0);
    }
    bytes->clear();
    put_u32(*bytes, SIGNATURE);
    put_u16(*bytes, static_cast<uint32_t>(topics.size()));
    put_u16(*bytes, static_cast<uint32_t>(line_index));
    // There is no padding: after the 8-byte header and the records, the offsets start at 8 + 18 *
    // topics, which is 44 for two topics.
    bytes->insert(bytes->end(), records.begin(), records.end());
    bytes->insert(bytes->end(), offsets.begin(), offsets.end());
    bytes->insert(bytes->end(), data.begin(), data.end());
    return true;
}

bool textfile_write(const std::string& path, const std::vector<TextTopicSource>& topics,
                    std::string* error) {
    std::vector<uint8_t> bytes;
    if (!textfile_encode(topics, &bytes, error)) return false;
    std::string why;
    if (!safe_save(path, bytes, &why)) return fail(error, why);
    return true;
}
