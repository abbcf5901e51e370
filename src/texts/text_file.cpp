// Indexed text files: the help and information texts. The header and both tables stay in
// memory while the file is open; a topic's text block is read only while it is shown.
#include "texts/texts.h"

#include "core/core.h"
#include "host/host.h"

#include <cstring>

namespace {

constexpr uint32_t TEXT_FILE_SIGNATURE = 0x019EC6E2;
constexpr int TOPIC_RECORD_SIZE = 18;

const uint8_t* topic_record(const IndexedTextFile& file, int16_t topic) {
    return file.topics + static_cast<size_t>(topic) * TOPIC_RECORD_SIZE;
}

bool topic_valid(const IndexedTextFile& file, int16_t topic) {
    return file.topics != nullptr && topic >= 0 && topic < file.topic_count;
}

int32_t record_key(const uint8_t* r) {
    return static_cast<int32_t>(le_get_u32(r));
}
uint16_t record_first(const uint8_t* r) {
    return le_get_u16(r + 4);
}
uint16_t record_last(const uint8_t* r) {
    return le_get_u16(r + 6);
}
int32_t record_offset(const uint8_t* r) {
    return static_cast<int32_t>(le_get_u32(r + 8));
}
uint16_t record_size(const uint8_t* r) {
    return le_get_u16(r + 12);
}

int32_t record_line_count(const uint8_t* r) {
    return static_cast<int32_t>(record_last(r)) - static_cast<int32_t>(record_first(r)) + 1;
}

uint16_t line_offset(const IndexedTextFile& file, int32_t index) {
    return le_get_u16(file.line_offsets + static_cast<size_t>(index) * 2);
}

void free_tables(IndexedTextFile& file) {
    host_farheap_free(file.topics);
    host_farheap_free(file.line_offsets);
    host_farheap_free(file.blocks);
    file.topics = nullptr;
    file.line_offsets = nullptr;
    file.blocks = nullptr;
    file.topic_count = 0;
    file.line_count = 0;
}

// A failed open leaves the file as it was before, so a later open or close finds it empty.
int16_t open_failed(IndexedTextFile& file, int16_t message, int16_t severity, int16_t site) {
    error_add(message, severity, site);
    free_tables(file);
    if (file.stream) std::fclose(file.stream);
    file.stream = nullptr;
    return 0;
}

// Every line of the topic must start inside its block and end with a NUL inside it.
bool block_lines_valid(const IndexedTextFile& file, const uint8_t* r, const char* block) {
    const int32_t count = record_line_count(r);
    if (count < 0) return false;
    if (count == 0) return true;
    if (record_last(r) >= file.line_count) return false;
    const uint16_t size = record_size(r);
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t off = line_offset(file, record_first(r) + i);
        if (off >= size || std::memchr(block + off, 0, size - off) == nullptr) return false;
    }
    return true;
}

} // namespace

void text_file_init(IndexedTextFile& file, const char* extension, int16_t quiet) {
    file = IndexedTextFile{};
    std::snprintf(file.extension, sizeof file.extension, "%s", extension ? extension : "");
    file.quiet = quiet;
}

int16_t text_file_open(IndexedTextFile& file, const char* base_name, const char* extension) {
    if (file.stream != nullptr || file.topics != nullptr) {
        error_add(MSG_INTERNAL, SEV_ERROR, SITE_TEXT_ALREADY_OPEN);
        return 0;
    }
    if (extension) std::snprintf(file.extension, sizeof file.extension, "%s", extension);
    std::snprintf(file.base_name, sizeof file.base_name, "%s", base_name ? base_name : "");
    char name[sizeof file.base_name + sizeof file.extension + 1];
    std::snprintf(name, sizeof name, "%s.%s", file.base_name, file.extension);
    file.stream = std::fopen(name, "rb");
    if (!file.stream) {
        if (!file.quiet) error_add(MSG_FILE_NOT_FOUND, SEV_WARN, SITE_TEXT_FILE_MISSING);
        return 0;
    }

    // The counts are checked against the file's length before anything is allocated, so
    // a damaged header cannot ask for tables the file does not hold.
    long file_size = -1;
    if (std::fseek(file.stream, 0, SEEK_END) == 0) file_size = std::ftell(file.stream);
    if (file_size < 0 || std::fseek(file.stream, 0, SEEK_SET) != 0)
        return open_failed(file, MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TEXT_SIGNATURE_WRONG);

    uint8_t header[8];
    if (std::fread(header, 1, 8, file.stream) != 8 || le_get_u32(header) != TEXT_FILE_SIGNATURE)
        return open_failed(file, MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TEXT_SIGNATURE_WRONG);
    const uint32_t topics = le_get_u16(header + 4);
    const uint32_t lines = le_get_u16(header + 6);
    const int64_t topics_end = 8 + static_cast<int64_t>(topics) * TOPIC_RECORD_SIZE;
    if (topics_end > file_size)
        return open_failed(file, MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TEXT_TOPICS_SHORT);
    if (topics_end + static_cast<int64_t>(lines) * 2 > file_size)
        return open_failed(file, MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TEXT_LINES_SHORT);

    file.topics = static_cast<uint8_t*>(host_farheap_alloc(topics * TOPIC_RECORD_SIZE));
    file.line_offsets = static_cast<uint8_t*>(host_farheap_alloc(lines * 2));
    file.blocks = static_cast<char**>(host_farheap_alloc(topics * sizeof(char*)));
    if (!file.topics || !file.line_offsets || !file.blocks)
        return open_failed(file, MSG_NO_MEMORY, SEV_WARN, SITE_TEXT_TABLES_MEMORY);
    // Both counts fit 16 signed bits here: larger tables exceed one heap block.
    file.topic_count = static_cast<int16_t>(topics);
    file.line_count = static_cast<int16_t>(lines);
    for (uint32_t t = 0; t < topics; ++t) file.blocks[t] = nullptr;

    if (std::fread(file.topics, TOPIC_RECORD_SIZE, topics, file.stream) != topics)
        return open_failed(file, MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TEXT_TOPICS_SHORT);
    if (std::fread(file.line_offsets, 2, lines, file.stream) != lines)
        return open_failed(file, MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TEXT_LINES_SHORT);
    file.data_start = static_cast<int32_t>(topics_end + static_cast<int64_t>(lines) * 2);
    return 1;
}

int16_t text_file_find(const IndexedTextFile& file, int32_t key) {
    if (!file.topics) return -1;
    for (int16_t t = 0; t < file.topic_count; ++t)
        if (record_key(topic_record(file, t)) == key) return t;
    return -1;
}

void text_file_load(IndexedTextFile& file, int16_t topic) {
    if (!topic_valid(file, topic) || file.blocks[topic] != nullptr || !file.stream) return;
    const uint8_t* r = topic_record(file, topic);
    const uint16_t size = record_size(r);
    char* block = static_cast<char*>(host_farheap_alloc(size));
    if (!block) {
        error_add(MSG_NO_MEMORY, SEV_WARN, SITE_TEXT_BLOCK_MEMORY);
        return;
    }
    const int64_t position = static_cast<int64_t>(file.data_start) + record_offset(r);
    const bool read = record_offset(r) >= 0 && position <= 0x7FFFFFFF &&
                      std::fseek(file.stream, static_cast<long>(position), SEEK_SET) == 0 &&
                      std::fread(block, 1, size, file.stream) == size;
    // A block whose lines do not lie inside it is as damaged as a short one.
    if (!read || !block_lines_valid(file, r, block)) {
        host_farheap_free(block);
        error_add(MSG_GARBAGE_IN_FILE, SEV_ERROR, SITE_TEXT_BLOCK_DAMAGED);
        return;
    }
    file.blocks[topic] = block;
}

void text_file_release(IndexedTextFile& file, int16_t topic) {
    if (!topic_valid(file, topic)) return;
    host_farheap_free(file.blocks[topic]);
    file.blocks[topic] = nullptr;
}

int16_t text_file_topic_lines(const IndexedTextFile& file, int16_t topic) {
    if (!topic_valid(file, topic)) return 0;
    const int32_t count = record_line_count(topic_record(file, topic));
    return static_cast<int16_t>(count < 0 ? 0 : count);
}

const char* text_file_line(const IndexedTextFile& file, int16_t topic, int16_t i) {
    if (!topic_valid(file, topic) || file.blocks[topic] == nullptr || i < 0) return nullptr;
    const uint8_t* r = topic_record(file, topic);
    if (i >= record_line_count(r)) return nullptr;
    return file.blocks[topic] + line_offset(file, record_first(r) + i);
}

bool text_file_loaded(const IndexedTextFile& file, int16_t topic) {
    return topic_valid(file, topic) && file.blocks[topic] != nullptr;
}

void text_file_close(IndexedTextFile& file) {
    if (file.blocks)
        for (int16_t t = 0; t < file.topic_count; ++t) text_file_release(file, t);
    free_tables(file);
    if (file.stream) std::fclose(file.stream);
    file.stream = nullptr;
}

int32_t text_key(const char* name, const char* second_name) {
    uint32_t k = 0, m = 1;
    for (const char* s : {name, second_name}) {
        if (!s) continue;
        for (; *s != 0; ++s) {
            const uint32_t c = static_cast<unsigned char>(*s);
            if (c != ' ' && (c < 0x25 || c > 0x7F)) break;
            k += (c & 0xDF) * m;
            m *= 97;
        }
    }
    return static_cast<int32_t>(k);
}
