// The .gec expander: the block decoder against hand-made blocks, and expand_file's header,
// naming, errors and cancelling.
#include "core/core.h"
#include "setup/expand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes block(uint16_t w0, uint16_t w1, const Bytes& payload) {
    Bytes b = {static_cast<uint8_t>(w0 & 0xFF), static_cast<uint8_t>(w0 >> 8),
               static_cast<uint8_t>(w1 & 0xFF), static_cast<uint8_t>(w1 >> 8)};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

uint16_t sum_of(const Bytes& b) {
    uint32_t s = 0;
    for (uint8_t v : b) s += v;
    return static_cast<uint16_t>(s);
}

// Decodes every block of a piece; the outputs one after another, and the last result.
Bytes decode_all(const Bytes& piece, int16_t* last, int* blocks = nullptr) {
    ExpandPiece p{piece.data(), static_cast<uint32_t>(piece.size())};
    Bytes out;
    uint8_t buf[GEC_BLOCK_OUTPUT_MAX];
    int n_blocks = 0;
    for (;;) {
        *last = expand_block(p, buf);
        if (*last <= 0) break;
        out.insert(out.end(), buf, buf + *last);
        ++n_blocks;
    }
    if (blocks) *blocks = n_blocks;
    return out;
}

class ExpandBlock : public ::testing::Test {
  protected:
    void SetUp() override { error_log_init(g_error_log); }
    void TearDown() override { error_log_init(g_error_log); }
};

TEST_F(ExpandBlock, WorkedExampleGivesItsFourBytes) {
    // 000 | 0010 | 0011 | 1 01000001 | padding: 0x00, 0x01, 0x09 and the literal 0x41.
    const Bytes b = block(4, 0x004B, {0x04, 0x74, 0x10});
    ExpandPiece p{b.data(), static_cast<uint32_t>(b.size())};
    uint8_t out[GEC_BLOCK_OUTPUT_MAX];
    ASSERT_EQ(expand_block(p, out), 4);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x00, 0x01, 0x09, 0x41}));
    EXPECT_EQ(p.left, 0u);
    EXPECT_TRUE(error_ok());
}

TEST_F(ExpandBlock, EveryShortCodeDecodesToItsByte) {
    // Each code followed by zero padding; the 000xx row is the one of 0x00 (three bits).
    struct Case {
        uint8_t first; // the code, left-aligned in the payload's first byte
        uint8_t byte;
    };
    const Case cases[] = {
        {0b00000000, 0x00}, {0b00011111 & 0b00011000, 0x00},
        {0b00100000, 0x01}, {0b00110000, 0x09},
        {0b01000000, 0x08}, {0b01001000, 0xFF},
        {0b01010000, 0x02}, {0b01011000, 0x03},
        {0b01100000, 0x04}, {0b01101000, 0x05},
        {0b01110000, 0x06}, {0b01111000, 0x07},
        {0b10000000, 0x00}, {0b11111111, 0xFF},
    };
    for (const Case& c : cases) {
        error_log_init(g_error_log);
        // A literal (leading 1) takes the next byte's top bit as its last bit.
        const uint8_t second = (c.first & 0x80) ? static_cast<uint8_t>((c.byte & 1) << 7) : 0;
        const Bytes b = block(1, c.byte, {c.first, second});
        ExpandPiece p{b.data(), static_cast<uint32_t>(b.size())};
        uint8_t out[GEC_BLOCK_OUTPUT_MAX];
        EXPECT_EQ(expand_block(p, out), 1) << "first byte " << int(c.first);
        EXPECT_EQ(out[0], c.byte) << "first byte " << int(c.first);
    }
}

TEST_F(ExpandBlock, ThreeBitZerosBackToBack) {
    // 000 000 000 then 0010: a 000xx row read as 00xxx would take 0010 for zeros.
    // Bits: 000 000 00|0 0010 000 -> 0x00, 0x10 (then padding)
    const Bytes b = block(4, 0x01, {0x00, 0x10});
    ExpandPiece p{b.data(), static_cast<uint32_t>(b.size())};
    uint8_t out[GEC_BLOCK_OUTPUT_MAX];
    ASSERT_EQ(expand_block(p, out), 4);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0, 0, 0, 1}));
}

TEST_F(ExpandBlock, StoredBlocksCopyTheirCountAndTheNextStarts256BytesOn) {
    Bytes payload(252);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7 + 3);
    Bytes piece = block(0x4000 | 252, sum_of(payload), payload);
    // A second stored block of 10 bytes, padded to the full block as a packer writes it.
    Bytes small(payload.begin(), payload.begin() + 10);
    Bytes second = block(0x4000 | 10, sum_of(small), small);
    second.resize(256, 0xEE);
    piece.insert(piece.end(), second.begin(), second.end());
    // A last block shorter than 256 bytes.
    const Bytes last = block(0x4000 | 3, 6, {1, 2, 3});
    piece.insert(piece.end(), last.begin(), last.end());

    int16_t result = 0;
    int blocks = 0;
    const Bytes out = decode_all(piece, &result, &blocks);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(blocks, 3);
    Bytes want = payload;
    want.insert(want.end(), small.begin(), small.end());
    want.insert(want.end(), {1, 2, 3});
    EXPECT_EQ(out, want);
    EXPECT_TRUE(error_ok());
}

TEST_F(ExpandBlock, FewerThanFourBytesIsNoFurtherBlock) {
    for (uint32_t n = 0; n < 4; ++n) {
        const Bytes b = {0x04, 0x00, 0x4B};
        ExpandPiece p{b.data(), n};
        uint8_t out[GEC_BLOCK_OUTPUT_MAX];
        EXPECT_EQ(expand_block(p, out), 0);
    }
    EXPECT_TRUE(error_ok());
}

TEST_F(ExpandBlock, DamagedBlocksAreGarbageIdentifier381) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"sum off by one", block(4, 0x004C, {0x04, 0x74, 0x10})},
        {"count asks for more codes than the payload holds", block(7, 0x004B, {0x04, 0x74, 0x10})},
        {"stored count beyond its payload", block(0x4000 | 5, 6, {1, 2, 3})},
        // 000 000 then a code that needs bits beyond the payload's one byte; the count and
        // the sum would both hold if those bits were read as zeros.
        {"literal runs past the payload", block(3, 0, {0b00000010})},
        {"five-bit code runs past the payload", block(3, 8, {0b00000001})},
        {"bit 15 set in a coded block's count", block(0x8004, 0x004B, {0x04, 0x74, 0x10})},
    };
    for (const Case& c : cases) {
        error_log_init(g_error_log);
        ExpandPiece p{c.bytes.data(), static_cast<uint32_t>(c.bytes.size())};
        uint8_t out[GEC_BLOCK_OUTPUT_MAX];
        EXPECT_EQ(expand_block(p, out), -1) << c.what;
        ASSERT_EQ(g_error_log.count, 1) << c.what;
        EXPECT_EQ(g_error_log.records[0].message, MSG_GARBAGE_IN_FILE) << c.what;
        EXPECT_EQ(g_error_log.records[0].severity, SEV_ERROR) << c.what;
        EXPECT_EQ(g_error_log.records[0].site, 381) << c.what;
    }
}

TEST_F(ExpandBlock, AFullBlockOfZeroCodesGives672Bytes) {
    // 252 payload bytes of 000 codes: 672 zeros, the most a block can give.
    const Bytes b = block(672, 0, Bytes(252, 0));
    ExpandPiece p{b.data(), static_cast<uint32_t>(b.size())};
    uint8_t out[GEC_BLOCK_OUTPUT_MAX];
    EXPECT_EQ(expand_block(p, out), 672);
    // Asking for one more can only fail: the payload is used up.
    const Bytes more = block(673, 0, Bytes(252, 0));
    ExpandPiece q{more.data(), static_cast<uint32_t>(more.size())};
    EXPECT_EQ(expand_block(q, out), -1);
}

// ---- expand_file ---------------------------------------------------------------------------

class ExpandFile : public ::testing::Test {
  protected:
    void SetUp() override {
        error_log_init(g_error_log);
        dir_ = fs::path(BELVU_BINARY_DIR) / "tests" / "expand" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        error_log_init(g_error_log);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const Bytes& bytes) const {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    Bytes read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    size_t files() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }
    static Bytes header(const char ext[4]) {
        Bytes h = {0x13, 0x14, 0x95, 0x62};
        h.insert(h.end(), ext, ext + 4);
        return h;
    }
    int16_t only_site() const {
        return g_error_log.count == 1 ? g_error_log.records[0].site : int16_t{-1};
    }
    fs::path dir_;
};

TEST_F(ExpandFile, TheHeaderNamesTheExtensionInTheCaseOfTheOneReplaced) {
    Bytes gec = header("exe");
    const Bytes b = block(4, 0x004B, {0x04, 0x74, 0x10});
    gec.insert(gec.end(), b.begin(), b.end());
    write("README.GEC", gec);
    write("world.gec", gec);

    std::string upper = path("README.GEC");
    const ExpandCounts counts = expand_file(upper, path("README.GEC"));
    EXPECT_EQ(upper, path("README.EXE"));
    EXPECT_EQ(read("README.EXE"), (Bytes{0x00, 0x01, 0x09, 0x41}));
    EXPECT_EQ(counts.blocks, 1);
    EXPECT_EQ(counts.bytes, 4);

    std::string lower = path("world.gec");
    expand_file(lower, path("world.gec"));
    EXPECT_EQ(lower, path("world.exe"));
    EXPECT_TRUE(fs::exists(path("world.exe")));
    EXPECT_TRUE(error_ok());
}

TEST_F(ExpandFile, AnEmptyExtensionLeavesNoDot) {
    Bytes gec = header("\0\0\0");
    const Bytes b = block(0x4000 | 2, 3, {1, 2});
    gec.insert(gec.end(), b.begin(), b.end());
    write("belvu.gec", gec);
    std::string dest = path("belvu.gec");
    expand_file(dest, path("belvu.gec"));
    EXPECT_EQ(dest, path("belvu"));
    EXPECT_EQ(read("belvu"), (Bytes{1, 2}));
}

TEST_F(ExpandFile, NoBlocksGiveAnEmptyFile) {
    write("EMPTY.GEC", header("TXT"));
    std::string dest = path("EMPTY.GEC");
    const ExpandCounts counts = expand_file(dest, path("EMPTY.GEC"));
    ASSERT_TRUE(fs::exists(path("EMPTY.TXT")));
    EXPECT_EQ(fs::file_size(path("EMPTY.TXT")), 0u);
    EXPECT_EQ(counts.blocks, 0);
    EXPECT_TRUE(error_ok());
}

TEST_F(ExpandFile, ADestinationWithoutADotWritesNothing) {
    write("SOURCE.GEC", header("TXT"));
    // A dot in a folder's name is not the file's.
    fs::create_directories(dir_ / "sub.dir");
    for (const std::string& name : {path("NODOT"), path("sub.dir/NODOT")}) {
        std::string dest = name;
        expand_file(dest, path("SOURCE.GEC"));
        EXPECT_EQ(dest, name);
    }
    EXPECT_EQ(files(), 2u); // the source and the folder
    EXPECT_TRUE(fs::is_empty(dir_ / "sub.dir"));
    EXPECT_EQ(g_error_log.count, 0);
}

TEST_F(ExpandFile, ADamagedBlockStopsTheExpansionWith381) {
    Bytes gec = header("TXT");
    Bytes good(252, 'a');
    Bytes b1 = block(0x4000 | 252, sum_of(good), good);
    Bytes bad = block(4, 0x004C, {0x04, 0x74, 0x10});
    bad.resize(256, 0);
    Bytes b3 = block(0x4000 | 252, sum_of(good), good);
    for (const Bytes* b : {&b1, &bad, &b3}) gec.insert(gec.end(), b->begin(), b->end());
    write("DAMAGED.GEC", gec);
    std::string dest = path("DAMAGED.GEC");
    const ExpandCounts counts = expand_file(dest, path("DAMAGED.GEC"));
    EXPECT_EQ(only_site(), 381);
    EXPECT_FALSE(error_ok());
    EXPECT_EQ(counts.blocks, 1);
    // What came before the damage stays, as a file written block by block keeps it.
    EXPECT_EQ(read("DAMAGED.TXT"), good);
}

TEST_F(ExpandFile, HeaderFailuresAndTheirSites) {
    struct Case {
        const char* what;
        Bytes content; // empty: no source file at all
        int16_t site;
        const char* dest_after;
    };
    Bytes wrong_magic = header("DAT");
    wrong_magic[0] = 0x14;
    const Case cases[] = {
        {"no source", {}, 331, "X.GEC"},
        {"header cut short after the extension's first letters",
         {0x13, 0x14, 0x95, 0x62, 'D', 'A'},
         361,
         "X.DA"},
        {"wrong magic", wrong_magic, 371, "X.DAT"},
    };
    for (const Case& c : cases) {
        error_log_init(g_error_log);
        fs::remove(path("X.GEC"));
        if (!c.content.empty()) write("X.GEC", c.content);
        std::string dest = path("X.GEC");
        expand_file(dest, path("X.GEC"));
        EXPECT_EQ(only_site(), c.site) << c.what;
        EXPECT_FALSE(error_ok()) << c.what;
        // The extension bytes read are still put into the name; no file is written.
        EXPECT_EQ(dest, path(c.dest_after)) << c.what;
        if (std::string(c.dest_after) != "X.GEC") {
            EXPECT_FALSE(fs::exists(path(c.dest_after))) << c.what;
        }
    }
}

TEST_F(ExpandFile, ADestinationThatCannotBeCreatedIs341) {
    write("X.GEC", header("TXT"));
    std::string dest = path("missing-folder/X.GEC");
    expand_file(dest, path("X.GEC"));
    EXPECT_EQ(only_site(), 341);
}

bool always_escape() {
    return true;
}

TEST_F(ExpandFile, EscapeAfterAPieceEndsTheExpansion) {
    // Two pieces' worth of stored blocks; Escape is seen after the first piece.
    Bytes gec = header("BIN");
    const Bytes data(252, 7);
    for (int i = 0; i < 300; ++i) {
        const Bytes b = block(0x4000 | 252, sum_of(data), data);
        gec.insert(gec.end(), b.begin(), b.end());
    }
    write("BIG.GEC", gec);
    std::string dest = path("BIG.GEC");
    ExpandHooks hooks;
    hooks.escape_pending = always_escape;
    const ExpandCounts counts = expand_file(dest, path("BIG.GEC"), hooks);
    EXPECT_TRUE(counts.cancelled);
    EXPECT_EQ(counts.blocks, 224);
    EXPECT_EQ(read("BIG.BIN").size(), 224u * 252u);
    EXPECT_TRUE(error_ok());

    // Without Escape the whole file comes out.
    std::string again = path("BIG.GEC");
    EXPECT_EQ(expand_file(again, path("BIG.GEC")).blocks, 300);
    EXPECT_EQ(read("BIG.BIN").size(), 300u * 252u);
}

} // namespace
