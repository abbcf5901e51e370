// The text compiler's source language: topics of plain lines, keyed by a number or by a pair
// of names. tools/textc/README.md describes it.
#pragma once

#include "textfile/textfile.h"

#include <string>
#include <vector>

struct TextcResult {
    std::vector<TextTopicSource> topics;
    std::vector<std::string> errors;   // "name:line: message"; any error fails the compile
    std::vector<std::string> warnings; // duplicate keys and the like
};

// Adds the topics of one source text to result; false when it had errors.
bool textc_compile(const std::string& source, const std::string& source_name, TextcResult* result);

// Breaks a line at blanks into pieces of at most width characters; continuation pieces keep
// the line's indentation. A word longer than the room left is cut.
std::vector<std::string> textc_wrap(const std::string& line, int width);

// UTF-8 to the font's characters: Latin letters lose their accents, the degree sign becomes
// "^", tabs are expanded. False (and the offending character) when a character has no form.
bool textc_to_font(const std::string& utf8, std::string* out, std::string* bad);
