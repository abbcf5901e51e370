// From the sources to the information topics: one per country of the facts list and per
// atlas country the facts do not cover, each keyed by every name the map may give it.
#pragma once

#include "infoc/sources.h"

#include <map>
#include <string>
#include <vector>

struct InfoTopic {
    std::string name;                 // the first @names key (ASCII)
    std::vector<std::string> aliases; // further names keying the same text
    std::vector<std::string> lines;   // at most 74 columns each, ASCII
    bool from_facts = false;          // false: only the atlas outline was known
    bool on_map = false;              // some atlas country is keyed to it
};

// Extra paragraphs by map name (the facts' common name or the atlas's name, UTF-8).
using InfoNotes = std::map<std::string, std::vector<std::string>>;

// Reads "NAME | paragraph" lines; '#' starts a comment line. False with "line N: ..." on a
// line without a '|'.
bool notes_parse(const std::string& text, InfoNotes* out, std::string* error);

struct TopicReport {
    std::vector<std::string> outline_only; // atlas names the facts do not cover
    std::vector<std::string> unused_notes; // note names that match no topic
    std::vector<std::string> key_clashes;  // names whose key another topic holds already
};

// The topics in name order.
std::vector<InfoTopic> build_topics(const Sources& src, const InfoNotes& notes,
                                    TopicReport* report);

// The text compiler's source for the topics: "@names NAME" (the empty second name of a
// political unit) and the lines, every alias a topic of its own with the same lines.
std::string topics_source(const std::vector<InfoTopic>& topics);
