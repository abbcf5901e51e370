#include "infoc/topics.h"

#include "infoc/compose.h"
#include "infoc/geometry.h"
#include "texts/texts.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

std::string fold(const std::string& s) {
    std::string out = ascii_name(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int32_t key_of(const std::string& name) {
    return text_key(name.c_str(), "");
}

struct Entity {
    int facts = -1;                 // index in Sources::facts, or -1 for an outline-only area
    std::string atlas_name;         // outline-only: the atlas's name
    std::vector<std::string> names; // ASCII names that key it, first the main one
};

// Keeps the order of arrival, because the front name becomes the topic's name and the rest its
// aliases. Only exact repeats are dropped here; different names with the same key are dealt with
// at the end of build_topics.
void add_name(Entity& e, const std::string& ascii) {
    if (std::find(e.names.begin(), e.names.end(), ascii) == e.names.end()) e.names.push_back(ascii);
}

} // namespace

// Splits at the first '|' only, so later bars stay in the paragraph, and a repeated name adds to
// its list. An empty name fails like a missing bar. On failure the notes read so far remain in
// out.
bool notes_parse(const std::string& text, InfoNotes* out, std::string* error) {
    size_t at = 0;
    int line_no = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = trim(text.substr(at, end - at));
        at = end + 1;
        ++line_no;
        if (line.empty() || line[0] == '#') continue;
        const size_t bar = line.find('|');
        if (bar == std::string::npos || trim(line.substr(0, bar)).empty()) {
            *error = "line " + std::to_string(line_no) + ": expected NAME | text";
            return false;
        }
        (*out)[trim(line.substr(0, bar))].push_back(trim(line.substr(bar + 1)));
    }
    return true;
}

std::vector<InfoTopic> build_topics(const Sources& src, const InfoNotes& notes,
                                    TopicReport* report) {
    std::map<std::string, int> by_ccn3, by_name;
    for (size_t i = 0; i < src.facts.size(); ++i) {
        const CountryFacts& f = src.facts[i];
        if (!f.ccn3.empty()) by_ccn3.emplace(f.ccn3, static_cast<int>(i));
        by_name.emplace(fold(f.common), static_cast<int>(i));
        if (!f.official.empty()) by_name.emplace(fold(f.official), static_cast<int>(i));
    }
    std::map<std::string, int> by_cca3;
    for (size_t i = 0; i < src.facts.size(); ++i) by_cca3[src.facts[i].cca3] = static_cast<int>(i);

    // One entity per facts entry, in the facts' order, then the outline-only areas.
    std::vector<Entity> ents(src.facts.size());
    for (size_t i = 0; i < src.facts.size(); ++i) {
        ents[i].facts = static_cast<int>(i);
        add_name(ents[i], ascii_name(src.facts[i].common));
    }
    std::map<std::string, size_t> outline_index; // atlas name -> entity
    std::set<size_t> on_map;
    // The first atlas (10m) holds every name of the coarser ones; it also gives the outlines.
    const Atlas& fine = src.atlases.front();
    const std::vector<std::vector<int>> neighbours = outline_neighbours(fine);
    std::map<std::string, int> atlas_pos; // atlas name -> index in the fine atlas
    for (size_t i = 0; i < fine.countries.size(); ++i)
        atlas_pos.emplace(fine.countries[i].name, static_cast<int>(i));

    for (const Atlas& atlas : src.atlases) {
        std::map<std::string, int> id_uses;
        for (const AtlasCountry& c : atlas.countries)
            if (!c.id.empty()) ++id_uses[c.id];
        for (const AtlasCountry& c : atlas.countries) {
            const std::string ascii = ascii_name(c.name);
            auto id = c.id.empty() ? by_ccn3.end() : by_ccn3.find(c.id);
            int facts = -1;
            if (id != by_ccn3.end()) {
                // The map names an area after the facts of its code, so that name always
                // leads to that country.
                on_map.insert(static_cast<size_t>(id->second));
                // A code shared by several areas belongs to the one of the country's name.
                const bool shared = id_uses[c.id] > 1;
                if (!shared ||
                    fold(src.facts[static_cast<size_t>(id->second)].common) == fold(c.name))
                    facts = id->second;
            } else {
                auto n = by_name.find(fold(c.name));
                if (n != by_name.end()) facts = n->second;
            }
            size_t e;
            if (facts >= 0) {
                e = static_cast<size_t>(facts);
            } else {
                auto [it, fresh] = outline_index.emplace(c.name, ents.size());
                if (fresh) {
                    Entity oe;
                    oe.atlas_name = c.name;
                    ents.push_back(oe);
                }
                e = it->second;
            }
            add_name(ents[e], ascii);
            on_map.insert(e);
        }
    }

    auto neighbour_name = [&](int atlas_index) {
        const AtlasCountry& c = fine.countries[static_cast<size_t>(atlas_index)];
        auto id = c.id.empty() ? by_ccn3.end() : by_ccn3.find(c.id);
        if (id != by_ccn3.end()) return src.facts[static_cast<size_t>(id->second)].common;
        return c.name;
    };
    auto notes_for = [&](const Entity& e) {
        std::vector<std::string> v;
        std::set<std::string> seen;
        std::vector<std::string> keys = e.names;
        if (e.facts >= 0)
            keys.insert(keys.begin(), src.facts[static_cast<size_t>(e.facts)].common);
        else
            keys.insert(keys.begin(), e.atlas_name);
        for (const std::string& k : keys) {
            auto it = notes.find(k);
            if (it == notes.end() || !seen.insert(k).second) continue;
            v.insert(v.end(), it->second.begin(), it->second.end());
        }
        return v;
    };

    std::vector<InfoTopic> topics;
    std::set<std::string> noted;
    for (size_t i = 0; i < ents.size(); ++i) {
        const Entity& e = ents[i];
        InfoTopic t;
        t.on_map = on_map.count(i) > 0;
        t.name = e.names.front();
        t.aliases.assign(e.names.begin() + 1, e.names.end());
        const std::vector<std::string> extra = notes_for(e);
        if (e.facts >= 0) {
            const CountryFacts& f = src.facts[static_cast<size_t>(e.facts)];
            std::vector<std::string> nb;
            for (const std::string& b : f.borders) {
                auto it = by_cca3.find(b);
                nb.push_back(it != by_cca3.end() ? src.facts[static_cast<size_t>(it->second)].common
                                                 : b);
            }
            auto z = src.zones.find(f.cca2);
            t.lines = facts_topic_lines(
                f, nb, z != src.zones.end() ? z->second : std::vector<TimeZone>{}, extra);
            t.from_facts = true;
            noted.insert(f.common);
        } else {
            OutlineFacts o;
            o.name = e.atlas_name;
            auto pos = atlas_pos.find(e.atlas_name);
            if (pos != atlas_pos.end()) {
                const AtlasCountry& c = fine.countries[static_cast<size_t>(pos->second)];
                o.area_km2 = outline_area_km2(fine, c);
                o.centre = outline_centre(fine, c);
                for (int n : neighbours[static_cast<size_t>(pos->second)]) {
                    const std::string nn = neighbour_name(n);
                    if (std::find(o.neighbour_names.begin(), o.neighbour_names.end(), nn) ==
                        o.neighbour_names.end())
                        o.neighbour_names.push_back(nn);
                }
                auto id = c.id.empty() ? by_ccn3.end() : by_ccn3.find(c.id);
                if (id != by_ccn3.end())
                    o.listed_under = src.facts[static_cast<size_t>(id->second)].common;
            }
            t.lines = outline_topic_lines(o, extra);
            report->outline_only.push_back(e.atlas_name);
        }
        noted.insert(e.atlas_name);
        for (const std::string& n : e.names) noted.insert(n);
        topics.push_back(std::move(t));
    }
    for (const auto& [name, text] : notes)
        if (!noted.count(name)) report->unused_notes.push_back(name);

    std::sort(topics.begin(), topics.end(),
              [](const InfoTopic& a, const InfoTopic& b) { return fold(a.name) < fold(b.name); });
    // Every key once: the first topic in the file would win anyway, so a later name that keys
    // the same is dropped and reported.
    std::set<int32_t> keys;
    for (InfoTopic& t : topics) {
        if (!keys.insert(key_of(t.name)).second) report->key_clashes.push_back(t.name);
        std::vector<std::string> kept;
        for (const std::string& a : t.aliases) {
            if (keys.insert(key_of(a)).second)
                kept.push_back(a);
            else if (key_of(a) != key_of(t.name))
                report->key_clashes.push_back(a);
        }
        t.aliases = kept;
    }
    return topics;
}

std::string topics_source(const std::vector<InfoTopic>& topics) {
    std::string out = "# Information topics, one per country, made by infoc.\n@width 74\n";
    for (const InfoTopic& t : topics) {
        std::vector<std::string> names = {t.name};
        names.insert(names.end(), t.aliases.begin(), t.aliases.end());
        for (const std::string& n : names) {
            out += "\n@names " + n + "\n";
            // For example, "#1 in size" is written as "@#1 in size".
            for (const std::string& l : t.lines) {
                // A text line that starts like a directive or a comment is escaped.
                out += (!l.empty() && (l[0] == '@' || l[0] == '#')) ? "@" + l : l;
                out += '\n';
            }
        }
    }
    return out;
}
