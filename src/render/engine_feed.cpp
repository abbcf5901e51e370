// The scanline engine's frame buffers and the feeding of chains and symbols.
#include <cstring>

#include "core/core.h"
#include "host/host.h"
#include "render/engine_internal.h"

Engine g_engine;

const EngineBudgetRow ENGINE_BUDGET[6] = {
    {12288, 2096, 158}, {8192, 1024, 104}, {4096, 512, 52},
    {2048, 256, 26},    {1024, 128, 13},   {512, 128, 10},
};

namespace {

void* alloc_zeroed(uint32_t bytes) {
    void* p = host_farheap_alloc(bytes);
    if (p != nullptr) std::memset(p, 0, bytes);
    return p;
}

void bind_block_views() {
    Engine& e = g_engine;
    e.solid = reinterpret_cast<SpanEntry*>(e.block + BLOCK_SOLID);
    e.pattern = reinterpret_cast<SpanEntry*>(e.block + BLOCK_PATTERN);
    e.lines = reinterpret_cast<LineSpan*>(e.block + BLOCK_LINES);
    e.edges = reinterpret_cast<ActiveEdge*>(e.block + BLOCK_EDGES);
    e.colour_sets = reinterpret_cast<uint16_t*>(e.block + BLOCK_COLOUR_SETS);
    e.end_entries = reinterpret_cast<EndEntry*>(e.block + BLOCK_END_LISTS);
}

// The free memory, in KB above the reserve, as the budget rows count it. The shift is
// unsigned 32-bit and its low 16 bits are taken as signed, so a heap below the reserve
// gives a negative figure; a heap so large that the figure passes 32767 counts as 32767
// rather than wrapping round to a small or negative one.
int16_t free_kb_above_reserve() {
    const uint32_t shifted = (host_farheap_free_bytes() - ENGINE_RESERVE_BYTES) >> 10;
    if (host_farheap_free_bytes() >= ENGINE_RESERVE_BYTES && shifted > 32767u) return 32767;
    return static_cast<int16_t>(static_cast<uint16_t>(shifted & 0xFFFFu));
}

} // namespace

bool engine_begin_frame() {
    Engine& e = g_engine;
    if (e.points != nullptr && e.styles != nullptr && e.symbols != nullptr &&
        e.bitmaps != nullptr && e.block != nullptr) {
        // Still held from an earlier frame: reset the counts, and clear the band marks so
        // that none can point at points left over from that frame.
        e.point_count = 0;
        e.symbol_count = 0;
        std::memset(e.bitmaps, 0, e.bitmap_bytes);
        std::memset(e.block, 0, BLOCK_BYTES);
        e.ready = true;
        return true;
    }
    engine_end_frame();
    e.budget_row = 0;
    const int16_t free_kb = free_kb_above_reserve();
    int row = -1;
    for (int i = 0; i < 6; ++i) {
        if (ENGINE_BUDGET[i].needed_kb <= free_kb) {
            row = i;
            break;
        }
    }
    if (row < 0) return false;
    e.budget_row = static_cast<int16_t>(row + 1);
    e.point_capacity = ENGINE_BUDGET[row].points;
    e.symbol_capacity = ENGINE_BUDGET[row].symbols;
    e.point_row_bytes = static_cast<uint16_t>(e.point_capacity / 64);
    // Rounded up, so that every symbol the queue accepts has its own bit (2096 is not a
    // multiple of 64).
    e.symbol_row_bytes = static_cast<uint16_t>((e.symbol_capacity + 63) / 64);
    e.bitmap_bytes =
        uint32_t{e.point_row_bytes} * POINT_BANDS + uint32_t{e.symbol_row_bytes} * SYMBOL_BANDS;

    e.points = static_cast<EdgePoint*>(host_farheap_alloc(uint32_t{e.point_capacity} * 5));
    if (e.points != nullptr)
        e.styles = static_cast<EdgeStyle*>(host_farheap_alloc(uint32_t{e.point_capacity} * 5));
    if (e.styles != nullptr)
        e.symbols = static_cast<SymbolRecord*>(host_farheap_alloc(uint32_t{e.symbol_capacity} * 5));
    if (e.symbols != nullptr) e.bitmaps = static_cast<uint8_t*>(alloc_zeroed(e.bitmap_bytes));
    if (e.bitmaps != nullptr) e.block = static_cast<uint8_t*>(alloc_zeroed(BLOCK_BYTES));
    if (e.block == nullptr) return false;
    bind_block_views();
    e.point_count = 0;
    e.symbol_count = 0;
    e.ready = true;
    return true;
}

void engine_end_frame() {
    Engine& e = g_engine;
    void* blocks[] = {e.block, e.bitmaps, e.symbols, e.styles, e.points};
    for (void* b : blocks)
        if (b != nullptr) host_farheap_free(b);
    e.block = nullptr;
    e.bitmaps = nullptr;
    e.symbols = nullptr;
    e.styles = nullptr;
    e.points = nullptr;
    e.solid = e.pattern = nullptr;
    e.lines = nullptr;
    e.edges = nullptr;
    e.colour_sets = nullptr;
    e.end_entries = nullptr;
    e.ready = false;
}

void chain_begin(ChainBuilder& chain, uint8_t kind, uint16_t colour_a, uint16_t colour_b) {
    engine_chain_begin(chain, kind, colour_a, colour_b);
}

void chain_stroke_on_top(ChainBuilder& chain) {
    chain.end_flags = VERTEX_ON_TOP;
}

void chain_feed_point_any(ChainBuilder& c, int16_t x, int16_t y) {
    engine_feed_any(c, x, y);
}

void chain_add_point(ChainBuilder& c, int16_t x, int16_t y) {
    chain_feed_point(c, x, y);
}

void symbol_add(int16_t x, int16_t y, uint8_t code) {
    Engine& e = g_engine;
    if (!e.ready || e.symbol_count >= e.symbol_capacity) return;
    const uint16_t i = e.symbol_count;
    e.symbols[i] = SymbolRecord{x, y, code};
    e.symbol_count = static_cast<uint16_t>(i + 1);
    const int16_t band = engine_band(y);
    for (int b = band; b <= band + 2; ++b) {
        if (b < 0 || b >= SYMBOL_BANDS) continue; // a symbol off the band has no rows to mark
        engine_symbol_band_row(static_cast<int16_t>(b))[i / 64] |=
            static_cast<uint8_t>(1u << ((i % 64) / 8));
    }
}

void symbol_add_light(int16_t x, int16_t y, uint8_t code) {
    const Engine& e = g_engine;
    if (e.symbol_count >= e.symbol_capacity - e.symbol_capacity / 4) return;
    symbol_add(x, y, code);
}

EngineStats engine_stats() {
    const Engine& e = g_engine;
    return EngineStats{e.budget_row,   e.point_capacity, e.symbol_capacity, e.point_count,
                       e.symbol_count, e.max_points,     e.max_active,      e.edges_dropped};
}

void engine_stats_reset() {
    g_engine.max_points = 0;
    g_engine.max_active = 0;
}
