// Indexed text files: the reader against files made by the writer, and against damage.
#include "core/core.h"
#include "host/host.h"
#include "host/run.h"
#include "textfile/textfile.h"
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test works in a fresh folder of its own, since the reader takes a bare base name.
class TextFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  (std::string("belvu-ui-") + info->test_suite_name() + "-" + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        old_ = fs::current_path();
        fs::current_path(folder_);
        error_log_init(g_error_log);
        text_file_init(file_, "hlp", 0);
    }
    void TearDown() override {
        text_file_close(file_);
        fs::current_path(old_);
        fs::remove_all(folder_);
    }
    static void write_bytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> encode(const std::vector<TextTopicSource>& topics) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(textfile_encode(topics, &bytes, &error)) << error;
        return bytes;
    }
    static int last_site() {
        return g_error_log.count ? g_error_log.records[g_error_log.count - 1].site : 0;
    }
    fs::path folder_, old_;
    IndexedTextFile file_;
};

const std::vector<TextTopicSource> SAMPLE = {
    {100, {"Introduction", "", "Second paragraph."}},
    {101, {"One line"}},
    {-7, {"Negative key", "x"}},
    {101, {"Shadowed by the first 101"}},
};

TEST_F(TextFileTest, RoundTripFindsLoadsAndReadsEveryLine) {
    write_bytes("belvu.hlp", encode(SAMPLE));
    ASSERT_EQ(text_file_open(file_, "belvu", nullptr), 1);
    EXPECT_EQ(file_.topic_count, 4);
    EXPECT_EQ(file_.line_count, 7);
    EXPECT_EQ(text_file_find(file_, 100), 0);
    EXPECT_EQ(text_file_find(file_, 101), 1); // the first of two equal keys
    EXPECT_EQ(text_file_find(file_, -7), 2);
    EXPECT_EQ(text_file_find(file_, 102), -1);
    for (int16_t t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(text_file_line(file_, t, 0), nullptr); // not loaded yet
        text_file_load(file_, t);
        ASSERT_EQ(text_file_topic_lines(file_, t), static_cast<int16_t>(SAMPLE[t].lines.size()));
        for (size_t i = 0; i < SAMPLE[t].lines.size(); ++i)
            EXPECT_STREQ(text_file_line(file_, t, static_cast<int16_t>(i)),
                         SAMPLE[t].lines[i].c_str());
        EXPECT_EQ(text_file_line(file_, t, text_file_topic_lines(file_, t)), nullptr);
        EXPECT_EQ(text_file_line(file_, t, -1), nullptr);
        text_file_release(file_, t);
        EXPECT_EQ(text_file_line(file_, t, 0), nullptr);
    }
    EXPECT_TRUE(error_ok());
    EXPECT_EQ(g_error_log.count, 0);
}

TEST_F(TextFileTest, SecondLoadSharesTheBlockAndOneReleaseFreesIt) {
    write_bytes("belvu.hlp", encode(SAMPLE));
    ASSERT_EQ(text_file_open(file_, "belvu", nullptr), 1);
    text_file_load(file_, 0);
    const char* first = text_file_line(file_, 0, 0);
    text_file_load(file_, 0);
    EXPECT_EQ(text_file_line(file_, 0, 0), first);
    text_file_release(file_, 0);
    EXPECT_FALSE(text_file_loaded(file_, 0));
    text_file_load(file_, 0); // afresh
    EXPECT_STREQ(text_file_line(file_, 0, 0), "Introduction");
}

TEST_F(TextFileTest, EmptyTopicListFindsNothing) {
    write_bytes("belvu.hlp", encode({}));
    ASSERT_EQ(text_file_open(file_, "belvu", "hlp"), 1);
    EXPECT_EQ(file_.topic_count, 0);
    EXPECT_EQ(text_file_find(file_, 0), -1);
    EXPECT_EQ(text_file_find(file_, 100), -1);
    text_file_load(file_, 0); // no such topic: nothing happens
    EXPECT_EQ(text_file_line(file_, 0, 0), nullptr);
    EXPECT_EQ(g_error_log.count, 0);
}

TEST_F(TextFileTest, EmptyTopicGetsOneEmptyLine) {
    write_bytes("belvu.hlp", encode({{5, {}}}));
    ASSERT_EQ(text_file_open(file_, "belvu", nullptr), 1);
    text_file_load(file_, 0);
    EXPECT_EQ(text_file_topic_lines(file_, 0), 1);
    EXPECT_STREQ(text_file_line(file_, 0, 0), "");
    EXPECT_TRUE(error_ok());
}

TEST_F(TextFileTest, MissingFileWarnsUnlessQuiet) {
    EXPECT_EQ(text_file_open(file_, "belvu", nullptr), 0);
    ASSERT_EQ(g_error_log.count, 1);
    EXPECT_EQ(g_error_log.records[0].message, MSG_FILE_NOT_FOUND);
    EXPECT_EQ(g_error_log.records[0].severity, SEV_WARN);
    EXPECT_EQ(last_site(), 668);

    IndexedTextFile info;
    text_file_init(info, "inf", 1);
    EXPECT_EQ(text_file_open(info, "belvu", nullptr), 0);
    EXPECT_EQ(g_error_log.count, 1);
    EXPECT_EQ(text_file_find(info, 100), -1);
    text_file_close(info);
}

TEST_F(TextFileTest, SecondOpenIsAnInternalError) {
    write_bytes("belvu.hlp", encode(SAMPLE));
    ASSERT_EQ(text_file_open(file_, "belvu", nullptr), 1);
    EXPECT_EQ(text_file_open(file_, "belvu", nullptr), 0);
    EXPECT_EQ(g_error_log.records[0].message, MSG_INTERNAL);
    EXPECT_EQ(last_site(), 669);
    EXPECT_EQ(text_file_find(file_, 100), 0); // the first open still stands
}

// Offsets inside an encoded file of SAMPLE.
constexpr size_t RECORDS = 8, LINE_TABLE = 8 + 18 * 4;

void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    put16(b, at, static_cast<uint16_t>(v));
    put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

struct DamageCase {
    const char* what;
    void (*damage)(std::vector<uint8_t>&);
    int open_site; // 0: the open succeeds and loading topic 0 fails at site 663
};

const DamageCase DAMAGE[] = {
    {"wrong signature", [](std::vector<uint8_t>& b) { b[0] ^= 1; }, 667},
    {"header cut short", [](std::vector<uint8_t>& b) { b.resize(6); }, 667},
    {"more topics than the file holds", [](std::vector<uint8_t>& b) { put16(b, 4, 60000); }, 665},
    {"more lines than the file holds", [](std::vector<uint8_t>& b) { put16(b, 6, 30000); }, 664},
    {"line table cut short", [](std::vector<uint8_t>& b) { b.resize(LINE_TABLE + 3); }, 664},
    {"line offset past the block", [](std::vector<uint8_t>& b) { put16(b, LINE_TABLE + 2, 200); },
     0},
    {"line offset at the block's end",
     [](std::vector<uint8_t>& b) { put16(b, LINE_TABLE + 2, 32); }, 0},
    {"last line without its NUL", [](std::vector<uint8_t>& b) { put16(b, RECORDS + 12, 31); }, 0},
    {"last line index past the table", [](std::vector<uint8_t>& b) { put16(b, RECORDS + 6, 7); },
     0},
    {"first line after last + 1", [](std::vector<uint8_t>& b) { put16(b, RECORDS + 4, 5); }, 0},
    {"block beyond the end of the file",
     [](std::vector<uint8_t>& b) { put32(b, RECORDS + 8, 1000); }, 0},
    {"negative block offset", [](std::vector<uint8_t>& b) { put32(b, RECORDS + 8, 0xFFFFFFF0u); },
     0},
};

TEST_F(TextFileTest, DamagedFilesAreGarbageNeverOutOfBounds) {
    // Topic 0 of SAMPLE: lines 0..2, a block of 13 + 1 + 18 = 32 bytes at offset 0.
    ASSERT_EQ(SAMPLE[0].lines[0].size() + SAMPLE[0].lines[2].size() + 3, 32u);
    for (const DamageCase& c : DAMAGE) {
        SCOPED_TRACE(c.what);
        error_log_init(g_error_log);
        std::vector<uint8_t> bytes = encode(SAMPLE);
        c.damage(bytes);
        write_bytes("dmg.hlp", bytes);
        IndexedTextFile f;
        text_file_init(f, "hlp", 0);
        const int16_t opened = text_file_open(f, "dmg", nullptr);
        if (c.open_site) {
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(f.topics, nullptr);
            EXPECT_EQ(f.stream, nullptr);
        } else {
            ASSERT_EQ(opened, 1);
            EXPECT_EQ(g_error_log.count, 0);
            text_file_load(f, 0);
            EXPECT_FALSE(text_file_loaded(f, 0));
            EXPECT_EQ(text_file_line(f, 0, 0), nullptr);
            text_file_load(f, 1); // an intact topic still loads
            EXPECT_STREQ(text_file_line(f, 1, 0), "One line");
        }
        ASSERT_EQ(g_error_log.count, 1);
        EXPECT_EQ(g_error_log.records[0].message, MSG_GARBAGE_IN_FILE);
        EXPECT_EQ(g_error_log.records[0].severity, SEV_ERROR);
        EXPECT_EQ(g_error_log.records[0].site, c.open_site ? c.open_site : 663);
        text_file_close(f);
    }
}

TEST_F(TextFileTest, NoMemoryForTablesOrBlockIsAWarning) {
    std::vector<TextTopicSource> big;
    for (int t = 0; t < 2000; ++t) big.push_back({t, {std::string(60, 'x')}});
    write_bytes("big.hlp", encode(big));
    HostConfig cfg;
    cfg.headless = true;
    cfg.heap_kb = 40; // room for the tables of 2000 topics but not for anything else
    host_open_headless(cfg);
    IndexedTextFile f;
    text_file_init(f, "hlp", 0);
    EXPECT_EQ(text_file_open(f, "big", nullptr), 0); // 36000 + 4000 + 16000 bytes
    EXPECT_EQ(g_error_log.records[0].message, MSG_NO_MEMORY);
    EXPECT_EQ(g_error_log.records[0].severity, SEV_WARN);
    EXPECT_EQ(last_site(), 666);
    EXPECT_TRUE(error_ok());
    host_close();

    cfg.heap_kb = 64;
    host_open_headless(cfg);
    error_log_init(g_error_log);
    ASSERT_EQ(text_file_open(f, "big", nullptr), 1);
    std::vector<void*> hog;
    while (void* p = host_farheap_alloc(16)) hog.push_back(p);
    text_file_load(f, 3);
    EXPECT_FALSE(text_file_loaded(f, 3));
    EXPECT_EQ(last_site(), 661);
    EXPECT_EQ(g_error_log.records[0].severity, SEV_WARN);
    for (void* p : hog) host_farheap_free(p);
    text_file_load(f, 3);
    EXPECT_STREQ(text_file_line(f, 3, 0), std::string(60, 'x').c_str());
    text_file_close(f);
    host_close();
}

TEST(TextKey, NamesRunTogetherCaseIgnoredEndingAtStopCharacters) {
    struct Case {
        const char* name;
        const char* second;
        int32_t key;
    } cases[] = {
        {"ab", "c", 636870},
        {"abc", "", 636870},
        {"ABC", nullptr, 636870},
        {"aB", "C", 636870},
        {"ab#tail", "c", 636870},
        {"ab$x", "c$y", 636870},
        {"ab\x1fz", "c", 636870}, // a control character ends the name
        {"ab\xe9z", "c", 636870}, // so does a code above 0x7F
        {"", "", 0},
        {"a b", "", 65 + 66 * 97 * 97}, // a blank counts with the value 0
        {"%", "", 0x25 & 0xDF},         // case folding clears bit 5 of every code
        {"\x7f", "", 0x5F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text_key(c.name, c.second), c.key);
    }
}

TEST(TextKey, LongNamesWrapModulo32Bits) {
    // 97^k overflows 32 bits after five characters; the sum wraps the same way.
    uint32_t k = 0, m = 1;
    const char* name = "Bosnia and Herzegovina";
    for (const char* s = name; *s; ++s) {
        k += (static_cast<uint32_t>(*s) & 0xDF) * m;
        m *= 97;
    }
    EXPECT_EQ(text_key(name, nullptr), static_cast<int32_t>(k));
    EXPECT_EQ(text_key("Bosnia and", " Herzegovina"), static_cast<int32_t>(k));
}

} // namespace
