// The text compiler: its source language, line wrapping, and the files it makes.
#include "textc/textc_source.h"
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using Lines = std::vector<std::string>;

TEST(TextcWrap, BreaksAtBlanksKeepsIndentCutsLongWords) {
    struct Case {
        const char* line;
        int width;
        Lines out;
    } cases[] = {
        {"short", 10, {"short"}},
        {"exactly ten", 11, {"exactly ten"}},
        {"hello world", 5, {"hello", "world"}},
        {"hello world", 8, {"hello", "world"}},
        {"one two three four", 9, {"one two", "three", "four"}},
        {"a  b", 2, {"a", "b"}},
        {"  indented text here", 10, {"  indented", "  text", "  here"}},
        {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        {"x abcdefghij", 5, {"x", "abcde", "fghij"}},
        {"", 5, {""}},
        {"word     ", 4, {"word"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(textc_wrap(c.line, c.width), c.out);
    }
}

TEST(TextcWrap, EveryPieceFitsAndNoWordIsLost) {
    std::string para;
    for (int i = 0; i < 60; ++i) para += "word" + std::to_string(i * 37 % 1000) + " ";
    para.pop_back();
    for (int width : {12, 40, 74, 80}) {
        std::string joined;
        for (const std::string& piece : textc_wrap(para, width)) {
            EXPECT_LE(piece.size(), static_cast<size_t>(width));
            joined += (joined.empty() ? "" : " ") + piece;
        }
        EXPECT_EQ(joined, para);
    }
}

TEST(TextcFont, AccentsDropDegreeBecomesRingTabsExpand) {
    std::string out, bad;
    ASSERT_TRUE(textc_to_font("Z\xc3\xbcrich 45\xc2\xb0N \xc5\x81\xc3\xb3"
                              "d\xc5\xba",
                              &out, &bad));
    EXPECT_EQ(out, "Zurich 45^N Lodz");
    ASSERT_TRUE(textc_to_font("a\tb", &out, &bad));
    EXPECT_EQ(out, "a       b");
    EXPECT_FALSE(textc_to_font("\xe6\x9d\xb1", &out, &bad)); // a CJK character
    EXPECT_EQ(bad, "U+6771");
    EXPECT_FALSE(textc_to_font("ab\xc3", &out, &bad)); // cut sequence
    EXPECT_FALSE(textc_to_font("a\x01", &out, &bad));
}

TEST(TextcCompile, TopicsByNumberAndByNames) {
    const char* source = "# help texts\n"
                         "@topic 100\n"
                         "First line\n"
                         "\n"
                         "@@ starts with an at sign\n"
                         "@# starts with a hash\n"
                         "\n"
                         "\n"
                         "@names Paris | France\n"
                         "Capital.\r\n"
                         "@names Europe\n"
                         "@topic -3\n"
                         "neg   \n";
    TextcResult r;
    ASSERT_TRUE(textc_compile(source, "help.txt", &r)) << r.errors[0];
    ASSERT_EQ(r.topics.size(), 4u);
    EXPECT_EQ(r.topics[0].key, 100);
    EXPECT_EQ(r.topics[0].lines,
              (Lines{"First line", "", "@ starts with an at sign", "# starts with a hash"}));
    EXPECT_EQ(r.topics[1].key, text_key("Paris", "France"));
    EXPECT_EQ(r.topics[1].lines, Lines{"Capital."});
    EXPECT_EQ(r.topics[2].key, text_key("Europe", ""));
    EXPECT_TRUE(r.topics[2].lines.empty());
    EXPECT_EQ(r.topics[3].key, -3);
    EXPECT_EQ(r.topics[3].lines, Lines{"neg"});
    EXPECT_TRUE(r.warnings.empty());
}

TEST(TextcCompile, WidthWrapsTheTopicsThatFollow) {
    TextcResult r;
    ASSERT_TRUE(textc_compile("@topic 1\n" + std::string(50, 'a') + " b\n@width 40\n@topic 2\n" +
                                  "alpha beta gamma delta epsilon zeta eta theta iota kappa\n",
                              "w", &r));
    EXPECT_EQ(r.topics[0].lines.size(), 1u); // 52 characters fit the default of 80
    EXPECT_EQ(r.topics[1].lines,
              (Lines{"alpha beta gamma delta epsilon zeta eta", "theta iota kappa"}));
}

TEST(TextcCompile, ErrorsNameTheLineAndDuplicatesWarn) {
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {"text first\n", "src:1: text before the first @topic or @names"},
        {"@topic 1\n@frobnicate\n", "src:2: unknown directive @frobnicate"},
        {"@topic one\n", "src:1: @topic needs a signed 32-bit number"},
        {"@topic 4294967296\n", "src:1: @topic needs a signed 32-bit number"},
        {"@width 81\n", "src:1: @width needs a number from 1 to 80"},
        {"@names | x\n", "src:1: @names needs a name"},
        {"@topic 1\nb\xe2\x82\xac\n", "src:2: character U+20AC has no form in the font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TextcResult r;
        EXPECT_FALSE(textc_compile(c.source, "src", &r));
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0], c.error);
    }
    TextcResult r;
    EXPECT_TRUE(textc_compile("@topic 7\na\n", "one", &r));
    EXPECT_TRUE(textc_compile("@topic 7\nb\n", "two", &r));
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0], "two:1: key 7 used before; only the first is ever found");
}

TEST(TextcRoundTrip, CompiledFileReadsBackLineForLine) {
    std::string source = "@topic 100\n";
    std::string long_line;
    for (int i = 0; i < 30; ++i) long_line += "lorem" + std::to_string(i) + " ";
    source += long_line + "\n";
    source += "@width 40\n@topic 101\n" + long_line + "\n";
    source += "@names K\xc3\xb6ln | Germany\nCologne.\n";
    TextcResult r;
    ASSERT_TRUE(textc_compile(source, "src", &r));

    const auto dir = std::filesystem::temp_directory_path() / "belvu-ui-textc-roundtrip";
    std::filesystem::create_directories(dir);
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::string error;
    ASSERT_TRUE(textfile_write("rt.hlp", r.topics, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists("rt.hlp.tmp"));

    IndexedTextFile f;
    text_file_init(f, "hlp", 0);
    ASSERT_EQ(text_file_open(f, "rt", nullptr), 1);
    ASSERT_EQ(f.topic_count, 3);
    for (int16_t t = 0; t < 3; ++t) {
        text_file_load(f, t);
        const Lines& want = r.topics[t].lines;
        ASSERT_EQ(text_file_topic_lines(f, t), static_cast<int16_t>(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            const char* line = text_file_line(f, t, static_cast<int16_t>(i));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line, want[i]);
            EXPECT_LE(std::strlen(line), t == 1 ? 40u : 80u);
        }
    }
    EXPECT_GT(text_file_topic_lines(f, 0), 1);
    EXPECT_EQ(text_file_find(f, text_key("Koln", "Germany")), 2);
    text_file_close(f);
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}

TEST(TextfileEncode, RefusesWhatTheReaderCannotHold) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(textfile_encode({{1, {std::string(81, 'a')}}}, &bytes, &error));
    EXPECT_FALSE(textfile_encode({{1, {std::string("a\0b", 3)}}}, &bytes, &error));
    std::vector<TextTopicSource> many(TEXTFILE_MAX_TOPICS + 1);
    EXPECT_FALSE(textfile_encode(many, &bytes, &error));
    TextTopicSource huge{1, Lines(1000, std::string(80, 'x'))}; // 81,000 bytes in one block
    EXPECT_FALSE(textfile_encode({huge}, &bytes, &error));
    EXPECT_NE(error.find("65535"), std::string::npos);
    std::vector<TextTopicSource> lines(400, TextTopicSource{1, Lines(100, "y")});
    EXPECT_FALSE(textfile_encode(lines, &bytes, &error)); // 40,000 lines in all
    EXPECT_TRUE(textfile_encode({{1, {std::string(80, 'a')}}}, &bytes, &error));
}

} // namespace
