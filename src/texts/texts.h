// The indexed text files: the help and information texts the program reads, and the key
// that finds an information topic by its names. The writer is tools/textfile.
#pragma once

#include <cstdint>
#include <cstdio>

// ---- Indexed text files --------------------------------------------------------------------
// The help and information texts: numbered topics, each a block of NUL-terminated lines.
// A topic's block is read into the far heap only while it is shown.

constexpr int TEXT_LINE_MAX = 80; // characters of a line that are ever shown

struct IndexedTextFile {
    char base_name[9];
    char extension[4];
    int16_t topic_count;
    int16_t line_count;
    uint8_t* topics;       // topic_count records of 18 bytes, as in the file
    uint8_t* line_offsets; // line_count offsets of 2 bytes, as in the file
    char** blocks;         // per topic the loaded text block, null when not in memory
    int32_t data_start;    // file position of the text data
    std::FILE* stream;     // open from text_file_open to text_file_close
    int16_t quiet;         // 1: a missing file is not reported
};

// Empty file object with its default extension ("hlp", "inf").
void text_file_init(IndexedTextFile& file, const char* extension, int16_t quiet);
// Opens "base.ext" and reads header and tables; 1 on success. A null extension keeps the
// one given to text_file_init. Failures go to the error log (sites 664..669).
int16_t text_file_open(IndexedTextFile& file, const char* base_name, const char* extension);
// Index of the first topic whose key equals key, or -1.
int16_t text_file_find(const IndexedTextFile& file, int32_t key);
// Reads the topic's block unless it is in memory; a block whose lines do not lie inside it
// is "Garbage In File" (site 663) and is not kept; no memory is a warning (site 661).
void text_file_load(IndexedTextFile& file, int16_t topic);
// Frees the topic's block, if loaded.
void text_file_release(IndexedTextFile& file, int16_t topic);
// Number of lines of the topic (0 for a topic that does not exist).
int16_t text_file_topic_lines(const IndexedTextFile& file, int16_t topic);
// Line i (0-based) of a loaded topic, or null when not loaded or past its last line.
const char* text_file_line(const IndexedTextFile& file, int16_t topic, int16_t i);
// True while the topic's block is in memory.
bool text_file_loaded(const IndexedTextFile& file, int16_t topic);
// Releases every block and both tables and closes the stream.
void text_file_close(IndexedTextFile& file);
// Key of an information topic: the two names run together, case ignored, each name ending
// at its first character that is not a blank or 0x25..0x7F.
int32_t text_key(const char* name, const char* second_name);
