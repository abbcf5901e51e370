// Everything a drawing call can leave in the emulated adapter, taken whole, so that tests can
// compare one way of drawing with another: planes, latches, registers and the dirty flag.
#pragma once

#include <string>
#include <vector>

#include "host/vga.h"

struct AdapterState {
    std::vector<uint32_t> memory;
    uint32_t latches = 0;
    std::vector<uint32_t> spread;
    std::vector<uint8_t> regs;
    bool dirty = false;
    bool operator==(const AdapterState&) const = default;
};

inline AdapterState adapter_state() {
    const auto& a = host_vga_detail::g_vga;
    AdapterState s;
    s.memory.assign(a.memory, a.memory + host_vga_detail::PLANE_BYTES);
    s.latches = a.latches;
    s.spread = {a.map_mask, a.set_reset, a.enable, a.bit_mask};
    s.regs.assign(a.seq, a.seq + sizeof a.seq);
    s.regs.insert(s.regs.end(), a.gc, a.gc + sizeof a.gc);
    s.dirty = a.dirty;
    return s;
}

// Which parts differ, for a failure message.
inline std::string adapter_differences(const AdapterState& a, const AdapterState& b) {
    std::string d;
    if (a.memory != b.memory) d += " planes";
    if (a.latches != b.latches) d += " latches";
    if (a.spread != b.spread) d += " spread registers";
    if (a.regs != b.regs) d += " registers";
    if (a.dirty != b.dirty) d += " dirty";
    return d;
}
