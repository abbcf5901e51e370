// The shipped belvu.inf against its sources and the map files: every country the atlas or
// the map names finds its topic the way identification looks it up (text_key of the name and
// the empty second name of a political unit, through text_file_find).
#include "infoc/compose.h"
#include "infoc/sources.h"
#include "mapdata/mapdata.h"
#include "texts/texts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string MODULES = std::string(BELVU_SOURCE_DIR) + "/node_modules";

std::string missing_list(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += "\n  \"" + n + "\"";
    return s;
}

class InfoFile : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(BELVU_SHARE_DIR); // the program opens it by base name
        text_file_init(file_, "inf", 1);
        ASSERT_EQ(text_file_open(file_, "belvu", nullptr), 1)
            << "belvu.inf is missing or damaged in " << BELVU_SHARE_DIR;
    }
    void TearDown() override {
        text_file_close(file_);
        std::filesystem::current_path(old_);
    }
    int16_t find(const std::string& name, const std::string& second = "") const {
        return text_file_find(file_, text_key(name.c_str(), second.c_str()));
    }
    std::vector<std::string> lines(int16_t topic) {
        std::vector<std::string> v;
        text_file_load(file_, topic);
        for (int16_t i = 0; i < text_file_topic_lines(file_, topic); ++i) {
            const char* l = text_file_line(file_, topic, i);
            if (l) v.emplace_back(l);
        }
        text_file_release(file_, topic);
        return v;
    }
    // The features of a table that identification treats as countries, whose topic it
    // would not find.
    std::vector<std::string> unfound(const TableHeader& features, const std::string& where) {
        std::vector<std::string> missing;
        for (uint16_t i = 0; i < static_cast<uint16_t>(features.total); ++i) {
            const uint8_t* f = table_element(features, i);
            const uint8_t kind = feature_kind(f);
            const std::string name = feature_name(features, i);
            const bool unit = kind_is_country(kind) || (kind >= 103 && kind <= 128);
            // A piece of a split country, named "#Country", reads as its parent.
            const bool piece = kind >= 79 && kind <= 102 && !name.empty() && name[0] == '#' &&
                               feature_parent(f) >= 0;
            if (unit) countries_.insert(name);
            if (unit && find(name) < 0) missing.push_back(where + ": " + name);
            if (piece &&
                find(name, feature_name(features, static_cast<uint16_t>(feature_parent(f)))) < 0)
                missing.push_back(where + ": piece " + name);
            // A national capital is keyed with its parent's name (its state or country).
            const bool capital = i >= features.count1 && (kind == 15 || kind == 19);
            const int16_t parent = feature_parent(f);
            const std::string parent_name =
                parent >= 0 && parent < features.total
                    ? feature_name(features, static_cast<uint16_t>(parent))
                    : "";
            if (capital) ++capitals_;
            if (capital && find(name, parent_name) < 0)
                missing.push_back(where + ": capital " + name + " | " + parent_name);
        }
        return missing;
    }

    std::set<std::string> countries_; // names of the political units met
    int capitals_ = 0;                // national capitals met, in every file
    IndexedTextFile file_{};
    std::filesystem::path old_;
};

} // namespace

TEST_F(InfoFile, PoleRegionsAreTheFirstTwoTopics) {
    // Identification addresses these by position: topic 0 north, topic 1 south.
    EXPECT_EQ(find("North Pole Region"), 0);
    EXPECT_EQ(find("South Pole Region"), 1);
    EXPECT_EQ(lines(0).at(0), "North Pole Region");
    EXPECT_EQ(lines(1).at(0), "South Pole Region");
}

TEST_F(InfoFile, EveryAtlasAndFactsCountryFindsItsTopic) {
    std::string text;
    ASSERT_TRUE(read_whole_file(MODULES + "/world-countries/countries.json", &text));
    const nlohmann::json facts = nlohmann::json::parse(text);
    std::map<std::string, std::string> common_by_code;
    std::vector<std::string> missing;
    for (const auto& c : facts) {
        const std::string common = c["name"]["common"].get<std::string>();
        common_by_code[c.value("ccn3", "")] = common;
        if (find(ascii_name(common)) < 0) missing.push_back("facts: " + common);
    }
    size_t checked = 0;
    for (const char* res : {"10m", "50m", "110m"}) {
        ASSERT_TRUE(read_whole_file(MODULES + "/world-atlas/countries-" + res + ".json", &text));
        const nlohmann::json atlas = nlohmann::json::parse(text);
        for (const auto& g : atlas["objects"]["countries"]["geometries"]) {
            const std::string name = g["properties"]["name"].get<std::string>();
            // The atlas's own name, and the name the map gives the area: the facts' common
            // name for its code.
            if (find(ascii_name(name)) < 0) missing.push_back(std::string(res) + ": " + name);
            const std::string id = g.value("id", "");
            auto common = common_by_code.find(id);
            if (!id.empty() && common != common_by_code.end() &&
                find(ascii_name(common->second)) < 0)
                missing.push_back(std::string(res) + ": " + name + " as " + common->second);
            ++checked;
        }
    }
    EXPECT_GT(checked, 600u);
    EXPECT_TRUE(missing.empty()) << "no topic for:" << missing_list(missing);
}

TEST_F(InfoFile, EveryTopicFitsTheViewer) {
    std::vector<std::string> bad;
    ASSERT_GT(file_.topic_count, 250);
    for (int16_t t = 0; t < file_.topic_count; ++t) {
        const std::vector<std::string> ls = lines(t);
        if (ls.empty() || ls[0].empty()) bad.push_back("topic " + std::to_string(t) + ": no title");
        for (const std::string& l : ls) {
            bool plain = l.size() <= 74;
            for (char c : l) plain = plain && c >= 0x20 && c < 0x7B; // no {|}~: no glyphs
            if (!plain) bad.push_back("topic " + std::to_string(t) + ": " + l);
        }
    }
    EXPECT_TRUE(bad.empty()) << missing_list(bad);
}

TEST_F(InfoFile, TopicsSayWhatTheSourcesSay) {
    const std::vector<std::string> fr = lines(find("France"));
    auto has = [](const std::vector<std::string>& ls, const std::string& part) {
        for (const std::string& l : ls)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has(fr, "Capital: Paris.")) << missing_list(fr);
    EXPECT_TRUE(has(fr, "Spain")) << "neighbours by name, not by code";
    EXPECT_FALSE(has(fr, "ESP"));
    EXPECT_TRUE(has(fr, "Time: UTC+1, summer time UTC+2 (Paris)."));
    EXPECT_TRUE(has(fr, "Euro (EUR)"));
    // The atlas's short name keys the same text as the facts' common name.
    EXPECT_EQ(lines(find("Bosnia and Herz.")), lines(find("Bosnia and Herzegovina")));
    EXPECT_NE(find("Bosnia and Herz."), find("Bosnia and Herzegovina"));
    // An area the facts do not cover: what its outline tells, and the note about it.
    const std::vector<std::string> nc = lines(find("N. Cyprus"));
    EXPECT_TRUE(has(nc, "Cyprus U.N. Buffer Zone")) << missing_list(nc);
    EXPECT_TRUE(has(nc, "measured on the map"));
    EXPECT_TRUE(has(nc, "Turkish Cypriot"));
    // A city under its country, and one under its state.
    const std::vector<std::string> paris = lines(find("Paris", "France"));
    EXPECT_TRUE(has(paris, "capital of France")) << missing_list(paris);
    EXPECT_TRUE(has(paris, "Population: about 2,1")) << missing_list(paris);
    const std::vector<std::string> houston = lines(find("Houston", "Texas"));
    EXPECT_TRUE(has(houston, "City in Texas, United States.")) << missing_list(houston);
    EXPECT_LT(find("Houston", "France"), 0);
    // Case does not matter to the key, as the program finds it.
    EXPECT_EQ(find("FRANCE"), find("France"));
}

TEST_F(InfoFile, MapCountriesFindTheirTopics) {
    if (!std::filesystem::exists("world.glo") || !std::filesystem::exists("geofiles.reg"))
        GTEST_SKIP() << "the map files (world.glo, geofiles.reg) are not built in "
                     << BELVU_SHARE_DIR << " yet: only the atlas names were checked";
    error_log_init(g_error_log);
    ASSERT_TRUE(world_file_load());
    std::vector<std::string> missing = unfound(g_world.features, "world.glo");
    world_file_free();
    ASSERT_TRUE(registry_load());
    for (uint16_t r = 0; r < static_cast<uint16_t>(g_registry.total); ++r) {
        Region region;
        const std::string name = registry_name(g_registry, r);
        if (!region_load(name.c_str(), region)) {
            ADD_FAILURE() << name << ".geo does not load";
            continue;
        }
        const std::vector<std::string> m = unfound(region.features, name + ".geo");
        missing.insert(missing.end(), m.begin(), m.end());
        region_free(region);
    }
    registry_free();
    EXPECT_GT(countries_.size(), 150u) << "the map files name few countries";
    EXPECT_GT(capitals_, 150) << "the map files hold few national capitals";
    EXPECT_TRUE(missing.empty()) << "no topic for:" << missing_list(missing);
}
