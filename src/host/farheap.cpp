// The far heap: real allocations, counted against the --heap capacity the way DOS memory
// was. Each block costs its size rounded up to a 16-byte paragraph plus one paragraph of
// header, so the free figure falls a little faster than the bytes asked for.
#include "host/host_internal.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

constexpr uint32_t MAX_BLOCK = 65535;
constexpr uint32_t PARAGRAPH = 16;

struct FarHeap {
    uint32_t capacity = 1024u * 1024u;
    uint32_t used = 0;
    std::unordered_map<void*, uint32_t> blocks; // block -> its cost
};

FarHeap& heap() {
    static FarHeap h;
    return h;
}

uint32_t block_cost(uint32_t bytes) {
    return (bytes + PARAGRAPH - 1) / PARAGRAPH * PARAGRAPH + PARAGRAPH;
}

} // namespace

namespace host_detail {

void farheap_configure(uint32_t capacity_bytes) {
    heap().capacity = capacity_bytes;
}

void farheap_reset() {
    FarHeap& h = heap();
    for (auto& [block, cost] : h.blocks) std::free(block);
    h.blocks.clear();
    h.used = 0;
}

} // namespace host_detail

void* host_farheap_alloc(uint32_t bytes) {
    FarHeap& h = heap();
    if (bytes > MAX_BLOCK) return nullptr;
    const uint32_t cost = block_cost(bytes);
    if (h.used > h.capacity || cost > h.capacity - h.used) return nullptr;
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (!block) return nullptr;
    h.blocks.emplace(block, cost);
    h.used += cost;
    return block;
}

void host_farheap_free(void* block) {
    if (!block) return;
    FarHeap& h = heap();
    auto it = h.blocks.find(block);
    if (it == h.blocks.end()) {
        // A pointer the heap never gave out (or gave back already): refuse it rather than
        // corrupt the count or the C heap.
        std::fprintf(stderr, "host: far heap free of an unknown block %p ignored\n", block);
        return;
    }
    h.used -= it->second;
    h.blocks.erase(it);
    std::free(block);
}

uint32_t host_farheap_free_bytes() {
    const FarHeap& h = heap();
    return h.used >= h.capacity ? 0 : h.capacity - h.used;
}
