// Joining the binned pieces of each ring back into the whole ring.
#include "gshhg/gshhg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

constexpr int64_t STEPS = 65535; // offset steps across one bin
constexpr int SIDE_NONE = 4;     // a piece with no exit and no entry is closed in its bin

// A point on the whole grid, in offset steps from the south-west corner of the world.
struct Step {
    int64_t x = 0, y = 0;
};

struct Piece {
    std::vector<Step> pts;
    bool closed_in_bin = false;
};

int64_t key(Step s, int64_t width) {
    const int64_t x = ((s.x % width) + width) % width; // the world's east edge is its west
    return s.y * width + x;
}

bool fail(std::string* error, const std::string& why) {
    *error = why;
    return false;
}

} // namespace

bool gshhg_rings(const GshhgBins& b, int level_lo, int level_hi, std::vector<GshhgRing>* out,
                 std::string* error) {
    out->clear();
    if (b.bin_minutes <= 0 || b.bins_lon <= 0 || b.bins_lat <= 0 ||
        static_cast<int64_t>(b.bins_lon) * b.bin_minutes != 360 * 60 ||
        static_cast<int64_t>(b.bins_lat) * b.bin_minutes != 180 * 60)
        return fail(error, "the bins do not cover the globe");
    const size_t bins = static_cast<size_t>(b.bins_lon) * static_cast<size_t>(b.bins_lat);
    const size_t pieces = b.piece_word.size(), points = b.point_dx.size(),
                 rings = b.ring_parent.size();
    if (b.bin_first_piece.size() != bins || b.bin_pieces.size() != bins ||
        b.piece_first_point.size() != pieces || b.piece_ring.size() != pieces ||
        b.point_dy.size() != points || b.ring_area_km2.size() != rings)
        return fail(error, "the arrays' lengths disagree");
    const int64_t width = STEPS * b.bins_lon;

    // Every piece of a wanted level, gathered under its ring.
    std::unordered_map<int32_t, std::vector<Piece>> by_ring;
    std::unordered_map<int32_t, int> level_of;
    for (size_t bin = 0; bin < bins; ++bin) {
        const int64_t first = b.bin_first_piece[bin], count = b.bin_pieces[bin];
        if (count == 0) continue;
        if (first < 0 || count < 0 || first + count > static_cast<int64_t>(pieces))
            return fail(error, "bin " + std::to_string(bin) + " names pieces the file lacks");
        const int64_t col = static_cast<int64_t>(bin) % b.bins_lon;
        const int64_t row = static_cast<int64_t>(bin) / b.bins_lon; // row 0 at the north
        const int64_t x0 = col * STEPS, y0 = (b.bins_lat - 1 - row) * STEPS;
        for (int64_t s = first; s < first + count; ++s) {
            const int32_t word = b.piece_word[static_cast<size_t>(s)];
            const int level = (word >> 6) & 7;
            if (level < level_lo || level > level_hi) continue;
            const int64_t n = word >> 9, at = b.piece_first_point[static_cast<size_t>(s)];
            const int32_t ring = b.piece_ring[static_cast<size_t>(s)];
            if (n < 2 || at < 0 || at + n > static_cast<int64_t>(points))
                return fail(error, "piece " + std::to_string(s) + " names points the file lacks");
            if (ring < 0 || static_cast<size_t>(ring) >= rings)
                return fail(error, "piece " + std::to_string(s) + " names no ring");
            auto [lv, fresh] = level_of.try_emplace(ring, level);
            if (!fresh && lv->second != level)
                return fail(error, "ring " + std::to_string(ring) + " has pieces of two levels");
            Piece p;
            p.closed_in_bin = (word & 7) == SIDE_NONE && ((word >> 3) & 7) == SIDE_NONE;
            for (int64_t k = at; k < at + n; ++k)
                p.pts.push_back({x0 + b.point_dx[static_cast<size_t>(k)],
                                 y0 + b.point_dy[static_cast<size_t>(k)]});
            by_ring[ring].push_back(std::move(p));
        }
    }

    const double deg = b.bin_minutes / 60.0 / static_cast<double>(STEPS);
    std::vector<int32_t> ids;
    for (const auto& [ring, ps] : by_ring) ids.push_back(ring);
    std::sort(ids.begin(), ids.end());
    for (const int32_t ring : ids) {
        std::vector<Piece>& ps = by_ring[ring];
        const std::string name = "ring " + std::to_string(ring);
        std::vector<Step> whole;
        if (ps.size() == 1 && ps[0].closed_in_bin) {
            whole = std::move(ps[0].pts);
        } else {
            // Each piece that leaves its bin starts where another piece of the ring ends.
            std::unordered_map<int64_t, size_t> starts;
            for (size_t i = 0; i < ps.size(); ++i) {
                if (ps[i].closed_in_bin)
                    return fail(error, name + " has a piece closed in its bin among others");
                if (!starts.emplace(key(ps[i].pts.front(), width), i).second)
                    return fail(error, name + " has two pieces starting at one point");
            }
            std::vector<bool> used(ps.size(), false);
            whole = ps[0].pts;
            used[0] = true;
            for (size_t joined = 1; joined < ps.size(); ++joined) {
                auto next = starts.find(key(whole.back(), width));
                if (next == starts.end() || used[next->second])
                    return fail(error, name + ": its pieces do not join into one ring");
                used[next->second] = true;
                const std::vector<Step>& q = ps[next->second].pts;
                // Carry on across the world's east edge without a jump.
                const int64_t shift = whole.back().x - q.front().x;
                for (size_t k = 1; k < q.size(); ++k) whole.push_back({q[k].x + shift, q[k].y});
            }
            if (key(whole.back(), width) != key(whole.front(), width))
                return fail(error, name + ": its pieces do not close");
        }
        if (whole.size() < 4 || key(whole.back(), width) != key(whole.front(), width))
            return fail(error, name + " is not a closed ring");
        GshhgRing r;
        r.id = ring;
        r.level = level_of[ring];
        r.parent = b.ring_parent[static_cast<size_t>(ring)];
        r.area_km2 = std::abs(b.ring_area_km2[static_cast<size_t>(ring)]);
        r.river_lake = b.ring_area_km2[static_cast<size_t>(ring)] < 0;
        // Longitudes start in -180..180 and run on from there.
        const int64_t turn = width, half = width / 2;
        int64_t shift = 0;
        if (whole.front().x > half) shift = -turn;
        for (const Step& s : whole)
            r.pts.push_back(
                {static_cast<double>(s.y) * deg - 90.0, static_cast<double>(s.x + shift) * deg});
        out->push_back(std::move(r));
    }
    return true;
}
