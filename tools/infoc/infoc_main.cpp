// infoc: writes the text compiler's source of the information topics (one per country) from
// the pinned country sources.
//   infoc --sources NODE_MODULES [--notes FILE] -o OUT.txt
#include "host/safe_save.h"
#include "infoc/sources.h"
#include "infoc/topics.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const USAGE = "usage: infoc --sources NODE_MODULES [--notes FILE] -o OUT.txt\n";

// Through the safe save: a failed run leaves the old output whole and no temporary behind.
bool write_file(const std::string& path, const std::string& text, std::string* why) {
    return safe_save(path, text, why);
}

int run(const std::string& sources_dir, const std::string& notes_path, const std::string& out) {
    Sources src;
    std::string error;
    if (!sources_load(sources_dir, &src, &error)) {
        std::fprintf(stderr, "infoc: %s\n", error.c_str());
        return 1;
    }
    InfoNotes notes;
    if (!notes_path.empty()) {
        std::string text;
        if (!read_whole_file(notes_path, &text)) {
            std::fprintf(stderr, "infoc: cannot read %s\n", notes_path.c_str());
            return 1;
        }
        if (!notes_parse(text, &notes, &error)) {
            std::fprintf(stderr, "infoc: %s: %s\n", notes_path.c_str(), error.c_str());
            return 1;
        }
    }
    TopicReport report;
    const std::vector<InfoTopic> topics = build_topics(src, notes, &report);
    bool ok = true;
    for (const std::string& n : report.unused_notes) {
        std::fprintf(stderr, "infoc: %s: a note for \"%s\", which is no country\n",
                     notes_path.c_str(), n.c_str());
        ok = false;
    }
    for (const std::string& n : report.key_clashes)
        std::fprintf(stderr, "infoc: warning: \"%s\" keys like an earlier topic\n", n.c_str());
    if (!ok) return 1;
    if (std::string why; !write_file(out, topics_source(topics), &why)) {
        std::fprintf(stderr, "infoc: %s\n", why.c_str());
        return 1;
    }
    size_t keys = 0, facts = 0, mapped = 0;
    for (const InfoTopic& t : topics) {
        keys += 1 + t.aliases.size();
        facts += t.from_facts;
        mapped += t.on_map;
    }
    std::printf("infoc: %zu countries (%zu from the facts, %zu on the map), %zu keyed names\n",
                topics.size(), facts, mapped, keys);
    if (!report.outline_only.empty()) {
        std::printf("infoc: known only from their outlines:");
        for (size_t i = 0; i < report.outline_only.size(); ++i)
            std::printf("%s %s", i ? "," : "", report.outline_only[i].c_str());
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string sources, notes, out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last without its value matches no branch that needs one and ends in the
        // usage message with status 2.
        const bool has_value = i + 1 < argc;
        if (a == "--sources" && has_value)
            sources = argv[++i];
        else if (a == "--notes" && has_value)
            notes = argv[++i];
        else if (a == "-o" && has_value)
            out = argv[++i];
        else if (a == "--help") {
            std::printf("%s", USAGE);
            return 0;
        } else {
            std::fprintf(stderr, "%s", USAGE);
            return 2;
        }
    }
    if (sources.empty() || out.empty()) {
        std::fprintf(stderr, "%s", USAGE);
        return 2;
    }
    // The JSON library throws when get<> meets the wrong type, as for a text in the transform's
    // scale; here that becomes a message and status 1.
    try {
        return run(sources, notes, out);
    } catch (const std::exception& e) { // a malformed source the parsers did not expect
        std::fprintf(stderr, "infoc: %s\n", e.what());
        return 1;
    }
}
