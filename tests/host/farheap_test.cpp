// The far heap's limits: the 65,535-byte block ceiling, the capacity, and the free figure
// with its per-block paragraph overhead.
#include "host/host.h"
#include "host/run.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises the far heap through its allocate, free and free-bytes calls, each test on a freshly
// opened host, with the capacity set by heap_kb where the figures depend on it. A refused request
// returns null, and freeing a block must restore the free figure exactly.
TEST(FarHeap, RefusesBlocksOverTheSegmentSize) {
    host_open_headless(HostConfig{});
    void* ok = host_farheap_alloc(65535);
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(host_farheap_alloc(65536), nullptr);
    // Rounding this size up in 32 bits would wrap to a small number, so it must be refused and not
    // taken for a tiny block.
    EXPECT_EQ(host_farheap_alloc(0xFFFFFFFFu), nullptr);
    host_farheap_free(ok);
    host_close();
}

TEST(FarHeap, FreeBytesCountBlocksWithTheirOverhead) {
    HostConfig cfg;
    cfg.heap_kb = 64;
    host_open_headless(cfg);
    EXPECT_EQ(host_farheap_free_bytes(), 65536u);
    // The cost is the size rounded up to 16, plus 16 more: 17 gives 32 + 16 = 48, and 1000 gives
    // 1008 + 16 = 1024. An empty block still costs 16.
    struct Case {
        uint32_t bytes, cost;
    } cases[] = {{0, 16}, {1, 32}, {16, 32}, {17, 48}, {1000, 1024}};
    for (const Case& c : cases) {
        const uint32_t before = host_farheap_free_bytes();
        void* p = host_farheap_alloc(c.bytes);
        ASSERT_NE(p, nullptr) << c.bytes;
        EXPECT_EQ(before - host_farheap_free_bytes(), c.cost) << c.bytes;
        host_farheap_free(p);
        EXPECT_EQ(host_farheap_free_bytes(), before) << c.bytes;
    }
    host_close();
}

TEST(FarHeap, CapacityIsEnforcedAndFreeingMakesRoom) {
    HostConfig cfg;
    cfg.heap_kb = 100;
    host_open_headless(cfg);
    std::vector<void*> blocks;
    while (void* p = host_farheap_alloc(10000)) blocks.push_back(p);
    // 102,400 bytes hold ten blocks of 10,016 bytes each.
    EXPECT_EQ(blocks.size(), 10u);
    EXPECT_EQ(host_farheap_free_bytes(), 102400u - 10u * 10016u);
    // Only 2,240 bytes remain, too few for another 10,016.
    EXPECT_EQ(host_farheap_alloc(10000), nullptr);
    host_farheap_free(blocks.back());
    blocks.pop_back();
    void* again = host_farheap_alloc(10000);
    EXPECT_NE(again, nullptr);
    blocks.push_back(again);
    for (void* p : blocks) host_farheap_free(p);
    EXPECT_EQ(host_farheap_free_bytes(), 102400u);
    host_close();
}

TEST(FarHeap, DoubleFreeAndForeignPointersDoNotCorruptTheCount) {
    HostConfig cfg;
    cfg.heap_kb = 64;
    host_open_headless(cfg);
    void* p = host_farheap_alloc(100);
    host_farheap_free(p);
    // The repeated free, the address of a local and null must all be ignored; counting any of them
    // would move the free figure off 65,536.
    host_farheap_free(p);
    int local = 0;
    host_farheap_free(&local);
    host_farheap_free(nullptr);
    EXPECT_EQ(host_farheap_free_bytes(), 65536u);
    host_close();
}

} // namespace
