// Colour resolution along one scanline: the colour set of each fill class, the end lists
// that pair the edges beginning or ending on the row, the day/night crossings, and the
// visible colour written into the solid and pattern span lists. Also the night colours.
#include <algorithm>
#include <bit>
#include <cstring>

#include "core/core.h"
#include "render/engine_internal.h"

OverlayColours g_overlay_colours;
RenderSettings g_render_settings;

const uint8_t GLOBE_PALETTE[16] = {0, 1, 9, 11, 13, 3, 2, 58, 4, 6, 38, 62, 36, 56, 7, 63};
const uint16_t POLITICAL_PALETTE[5] = {0xFF04, 0xFF06, 0xFF08, 0xFF09, 0xFF0E};

NarrowLand g_narrow_land[NARROW_LAND_LIMIT];
IslandStroke g_island_strokes[LINE_SPAN_LIMIT];

namespace {

constexpr uint8_t NIGHT_LINE_MAP[22] = {13, 1, 1,  2,  1,  0, 5, 6, 0, 0, 12,
                                        10, 8, 13, 13, 14, 0, 1, 2, 3, 4, 0};

uint16_t* colour_set(int16_t cls) {
    return g_engine.colour_sets + cls * COLOUR_SET_WORDS;
}
EndEntry* end_list(int16_t cls) {
    return g_engine.end_entries + cls * END_LIST_ENTRIES;
}
// An entry as one word, left colour low: two entries are equal when their words are, and
// mirrored (each one's left the other's right) when one word is the other turned by 16 bits.
uint32_t entry_word(const EndEntry& e) {
    static_assert(sizeof(EndEntry) == 4 && std::endian::native == std::endian::little);
    uint32_t w;
    std::memcpy(&w, &e, sizeof w);
    return w;
}

// Rare: a land run ends at x after at most two pixels, with water on both sides.
[[gnu::noinline]] void narrow_land_note(int16_t x, uint16_t last) {
    RowState& r = g_engine.row;
    if (r.narrow_count >= NARROW_LAND_LIMIT) return;
    g_narrow_land[r.narrow_count++] =
        NarrowLand{r.land_from, x, static_cast<uint8_t>(r.land_first), static_cast<uint8_t>(last)};
}

// Appends the solid entry (x, c), c not the last solid's colour, and notes land between water
// so narrow that its coast strokes cover it (water is the lit colour, so only by day). The
// walk meets every edge, so the marks are kept by selects, not branches.
inline void solid_entry_put(int16_t x, uint16_t c) {
    RowState& r = g_engine.row;
    const uint16_t prev = r.last_solid;
    g_engine.solid[r.solid_count++] = SpanEntry{x, c};
    r.last_solid = c;
    const bool water = c == COLOUR_LIT;
    // x - land_from is 0..2 only on land begun after water: LAND_NONE lies far below every x.
    if (water && static_cast<uint32_t>(int32_t{x} - r.land_from) <= 2u) [[unlikely]]
        narrow_land_note(x, prev);
    const bool begins = (prev == COLOUR_LIT) & !water & (c != 0);
    const bool ends = water | (c == 0);
    r.land_from = begins ? x : ends ? LAND_NONE : r.land_from;
    r.land_first = r.land_from == x ? c : r.land_first; // the colour drawn at land_from
}

void solid_span_add(int16_t x, uint16_t c) {
    RowState& r = g_engine.row;
    if (c != r.last_solid && r.solid_count < SOLID_SPAN_LIMIT) solid_entry_put(x, c);
    if (r.active_pattern != 0 && r.pattern_count < PATTERN_SPAN_LIMIT) {
        g_engine.pattern[r.pattern_count++] = SpanEntry{x, 0};
        r.active_pattern = 0;
    }
}

void end_list_reset(int16_t cls) {
    EndListHeader& h = g_engine.row.end_headers[cls];
    h.first_x = -32768;
    h.last_x = -32768;
    h.count = 0;
    RowState& r = g_engine.row;
    r.pending_classes = static_cast<uint16_t>(r.pending_classes & ~(1u << cls));
}

// The steps below for the list of two entries that most vertices leave: the same tests in
// the same order, written out.
void end_list_pair_match(int16_t cls, EndEntry& a, EndEntry& b) {
    if (a.left != 0) {
        if (a.right == a.left) {
            a.right = 0;
            a.left = 0;
        } else if (b.right == a.left) {
            b.right = 0;
            a.left = 0;
        }
    }
    if (b.left != 0) {
        if (a.right == b.left) {
            a.right = 0;
            b.left = 0;
        } else if (b.right == b.left) {
            b.right = 0;
            b.left = 0;
        }
    }
    if (a.right != 0 && b.right == a.right) {
        colour_toggle(cls, a.right);
        a.right = 0;
        b.right = 0;
    }
    if (a.left != 0 && b.left == a.left) {
        colour_toggle(cls, a.left);
        a.left = 0;
        b.left = 0;
    }
}

// The matching steps for a list of any length. Fixed, when not 0, is the length known when
// compiled, for the lists of three and four entries most junctions leave: the same steps,
// with the loops laid out whole by the compiler.
template <int Fixed> int16_t end_list_match_steps(int16_t cls, EndEntry* list, int16_t count) {
    const int16_t n = Fixed != 0 ? static_cast<int16_t>(Fixed) : count;
    // A left colour met by an equal right colour continues across: nothing toggles.
    for (int16_t j = 0; j < n; ++j) {
        if (list[j].left == 0) continue;
        for (int16_t k = 0; k < n; ++k) {
            if (list[k].right == list[j].left) {
                list[k].right = 0;
                list[j].left = 0;
                break;
            }
        }
    }
    // Two equal right colours (or two equal left colours): one edge ends where the other
    // goes on, so the colour toggles once.
    for (int16_t j = 0; j + 1 < n; ++j) {
        if (list[j].right == 0) continue;
        for (int16_t k = static_cast<int16_t>(j + 1); k < n; ++k) {
            if (list[k].right == list[j].right) {
                colour_toggle(cls, list[j].right);
                list[j].right = 0;
                list[k].right = 0;
                break;
            }
        }
    }
    for (int16_t j = 0; j + 1 < n; ++j) {
        if (list[j].left == 0) continue;
        for (int16_t k = static_cast<int16_t>(j + 1); k < n; ++k) {
            if (list[k].left == list[j].left) {
                colour_toggle(cls, list[j].left);
                list[j].left = 0;
                list[k].left = 0;
                break;
            }
        }
    }
    // The unmatched entries, kept in order.
    int16_t kept = 0;
    for (int16_t j = 0; j < n; ++j)
        if (list[j].left != 0 || list[j].right != 0) list[kept++] = list[j];
    return kept;
}

// Matches a list and keeps its unmatched entries in order; returns how many are kept.
[[gnu::noinline]] int16_t end_list_match_keep(int16_t cls, EndEntry* list, int16_t n) {
    if (n == 3) return end_list_match_steps<3>(cls, list, n);
    if (n == 4) return end_list_match_steps<4>(cls, list, n);
    if (n != 2) return end_list_match_steps<0>(cls, list, n);
    end_list_pair_match(cls, list[0], list[1]);
    int16_t kept = 0;
    for (int16_t j = 0; j < n; ++j)
        if (list[j].left != 0 || list[j].right != 0) list[kept++] = list[j];
    return kept;
}

// The two entries of a vertex where one edge goes on from the other (equal entries) or of a
// peak (each entry's left colour the other's right): the steps above end with both cleared.
// Returns how many entries are kept.
int16_t end_list_match_vertex(int16_t cls, EndEntry* list, int16_t n) {
    if (n == 2) {
        const EndEntry a = list[0];
        const uint32_t wa = entry_word(a), wb = entry_word(list[1]);
        if (wa == wb) {
            // Steps 2 and 3 toggle the right colour, then the left; equal colours cancel in step 1.
            if (a.left != a.right) colour_toggle_two(cls, a.right, a.left);
            return 0;
        }
        if (wa == std::rotl(wb, 16)) return 0; // step 1 clears all four
    } else if (n == 1) {
        // A lone entry (an open chain's end) is cleared only by its own equal colours.
        return list[0].left == list[0].right ? 0 : 1;
    }
    return end_list_match_keep(cls, list, n);
}

void end_list_resolve_class(int16_t cls) {
    EndListHeader& h = g_engine.row.end_headers[cls];
    const int16_t kept = end_list_match_vertex(cls, end_list(cls), h.count);
    h.count = kept;
    colour_resolve(h.first_x);
    if (kept == 0) end_list_reset(cls);
}

} // namespace

void row_state_reset() {
    Engine& e = g_engine;
    RowState& r = e.row;
    // A set's words run from place 0 with zeros after them, so only filled sets hold words;
    // the lists without entries were reset when they were last emptied.
    for (uint32_t bits = r.filled_classes; bits != 0; bits &= bits - 1) {
        uint16_t* set = colour_set(static_cast<int16_t>(std::countr_zero(bits)));
        for (int i = 0; i < COLOUR_SET_WORDS; ++i) set[i] = 0;
    }
    for (uint32_t bits = r.pending_classes; bits != 0; bits &= bits - 1)
        end_list_reset(static_cast<int16_t>(std::countr_zero(bits)));
    r.highest_pending = 0;
    r.pending_floor = 32767;
    r.pending_classes = 0;
    r.filled_classes = 0;
    r.crossing_count = 0;
    r.crossings[0] = r.crossings[1] = -32768;
    r.crossings[2] = r.crossings[3] = 0;
    r.highest_touched = 0;
    r.last_toggled = 0;
    r.visible_class = 0;
    r.last_solid = 0;
    r.active_pattern = 0;
    r.solid_count = r.pattern_count = r.line_count = 0;
    r.land_from = LAND_NONE;
    r.land_first = 0;
    r.narrow_count = 0;
    r.island_stroke_count = 0;
}

namespace {

// The common vertex: one class pending, its list of two entries equal or mirrored, ending
// before x. What the general pass below does for it: the toggles, the resolution at the list's
// first x, the list emptied, nothing left pending. Also a lone entry of two colours, which
// stays pending after its resolution. False, with nothing changed, otherwise.
bool end_list_resolve_vertex(int16_t x) {
    RowState& r = g_engine.row;
    const uint32_t bits = r.pending_classes & ~1u;
    if (bits == 0 || (bits & (bits - 1)) != 0) return false;
    const int16_t c = static_cast<int16_t>(std::countr_zero(bits));
    EndListHeader& h = r.end_headers[c];
    if (c > r.highest_pending || h.last_x >= x) return false;
    if (h.count == 1 && end_list(c)[0].left != end_list(c)[0].right) {
        // Nothing matches it: it stays, and so do its class and last x as the pass's marks.
        r.highest_pending = c;
        r.pending_floor = h.last_x;
        colour_resolve(h.first_x);
        return true;
    }
    if (h.count != 2) return false;
    const EndEntry a = end_list(c)[0];
    const uint32_t wa = entry_word(a), wb = entry_word(end_list(c)[1]);
    if (wa == wb) {
        if (a.left != a.right) colour_toggle_two(c, a.right, a.left);
    } else if (wa != std::rotl(wb, 16)) {
        return false;
    }
    const int16_t first_x = h.first_x;
    end_list_reset(c);
    r.highest_pending = 0;
    r.pending_floor = 32767;
    colour_resolve(first_x); // reads none of the end lists
    return true;
}

// Every pending list that ends before x, resolved.
[[gnu::noinline]] void end_lists_resolve_all(int16_t x) {
    RowState& r = g_engine.row;
    // Resolving a class changes only its own list, so the new highest class with entries and
    // the lowest last x are gathered in the same pass. Only classes with entries are visited,
    // lowest first; none lies above the highest pending class.
    int16_t top = 0;
    int16_t floor = 32767;
    for (uint32_t bits = r.pending_classes & ~1u; bits != 0; bits &= bits - 1) {
        const int16_t c = static_cast<int16_t>(std::countr_zero(bits));
        if (c > r.highest_pending) break;
        const EndListHeader& h = r.end_headers[c];
        if (h.last_x < x) end_list_resolve_class(c);
        if (h.count == 0) continue;
        top = c;
        if (h.last_x < floor) floor = h.last_x;
    }
    r.highest_pending = top;
    r.pending_floor = floor;
}

} // namespace

void end_lists_resolve(int16_t x) {
    if (x <= g_engine.row.pending_floor) return; // no list ends before x
    if (!end_list_resolve_vertex(x)) end_lists_resolve_all(x);
}

void colour_resolve(int16_t x) {
    RowState& r = g_engine.row;
    // A toggle below the visible class changes nothing, unless the visible colour is a
    // pattern: the solid beneath it shows through (a coast under city lights stayed land).
    const bool unchanged =
        r.last_toggled != 1 && r.last_toggled < r.visible_class && r.active_pattern == 0;
    r.last_toggled = 0;
    if (unchanged) return;
    const bool lit = (r.filled_classes & 2u) != 0;
    if (lit != ((r.crossing_count & 1) != 0) && r.crossing_count < 4)
        r.crossings[r.crossing_count++] = x;
    // The highest class from the highest touched down to 1 whose set is not empty.
    // Bit 0 set in place of class 0 gives 0 when no class above it is filled, with no branch.
    const uint32_t candidates = (r.filled_classes & ((2u << r.highest_touched) - 1u)) | 1u;
    const int16_t visible = static_cast<int16_t>(31 - std::countl_zero(candidates));
    r.visible_class = visible;
    r.highest_touched = visible;
    const bool night = (r.crossing_count & 1) == 0;
    uint16_t c = visible > 0 ? colour_set(visible)[0] : 0;
    if (night) c = night_fill_colour(c);
    if (colour_is_solid(c)) {
        solid_span_add(x, c);
        return;
    }
    if (c != r.active_pattern && r.pattern_count < PATTERN_SPAN_LIMIT) {
        g_engine.pattern[r.pattern_count++] = SpanEntry{x, c};
        r.active_pattern = c;
    }
    // The solid beneath the pattern: the first lower class whose colour is a solid 0xFFxx.
    uint16_t base = 0;
    for (int16_t k = static_cast<int16_t>(visible - 1); k >= 1; --k) {
        const uint16_t w = colour_set(k)[0];
        if ((w >> 8) == 0xFF) {
            base = w;
            break;
        }
    }
    if (night) base = 0;
    if (base != r.last_solid && r.solid_count < SOLID_SPAN_LIMIT) solid_entry_put(x, base);
}

void day_intervals_close() {
    RowState& r = g_engine.row;
    if ((r.crossing_count & 1) != 0) {
        r.crossings[r.crossing_count++] = 32767;
    } else if (r.crossing_count == 0) {
        r.crossing_count = 2;
        r.crossings[0] = r.crossings[1] = -32768;
    }
}

namespace {

// Whether every pixel of the run lies in one day interval of the row.
bool run_is_day(int32_t x, int32_t width) {
    const RowState& r = g_engine.row;
    const int32_t last = x + width - 1;
    for (int i = 0; i + 1 < r.crossing_count && i < 4; i += 2)
        if (r.crossings[i] <= x && last < r.crossings[i + 1]) return true;
    return false;
}

// The solid colour the row's list gives pixel x: that of the entry before the first one past
// x. Read left to right the scan goes on from where it stopped; a pixel to the left of the
// last one read starts it again.
struct SolidReader {
    int16_t next = 0;
    uint16_t colour = 0;
    int32_t last = -32768;
    uint16_t colour_at(int32_t x) {
        if (x < last) *this = SolidReader{};
        last = x;
        const RowState& r = g_engine.row;
        for (; next < r.solid_count && g_engine.solid[next].x <= x; ++next)
            colour = g_engine.solid[next].colour;
        return colour;
    }
};

} // namespace

void narrow_land_show(int16_t top) {
    RowState& r = g_engine.row;
    SolidReader solid;
    for (int16_t i = 0; i < r.island_stroke_count; ++i) {
        const IslandStroke& s = g_island_strokes[i];
        LineSpan& l = g_engine.lines[s.index];
        if (!run_is_day(l.x, l.width)) continue;
        if (s.by_water && solid.colour_at(l.x - 1) != COLOUR_LIT &&
            solid.colour_at(l.x + l.width) != COLOUR_LIT)
            continue;
        l.colour = static_cast<uint8_t>(s.word);
    }
    LineSpan land[2 * NARROW_LAND_LIMIT];
    int32_t n = 0;
    for (int16_t i = 0; i < r.narrow_count; ++i) {
        const NarrowLand& a = g_narrow_land[i];
        // Land narrower than a pixel is shown in the one its strokes take.
        const int16_t last_x = a.x1 > a.x0 ? static_cast<int16_t>(a.x1 - 1) : a.x0;
        for (int16_t x = a.x0; x <= last_x; ++x)
            if (x >= 0 && x <= ENGINE_RIGHT && row_is_day(x))
                land[n++] = LineSpan{x, 1, x == a.x0 ? a.first : a.last};
    }
    n = std::min<int32_t>(n, LINE_SPAN_LIMIT - r.line_count);
    if (n <= 0) return;
    LineSpan* const at = g_engine.lines + r.line_count - top;
    if (top > 0) std::memmove(at + n, at, static_cast<size_t>(top) * sizeof(LineSpan));
    std::copy(land, land + n, at);
    r.line_count = static_cast<int16_t>(r.line_count + n);
}

uint16_t night_fill_colour(uint16_t word) {
    return (word >> 8) == 0x07 ? COLOUR_LIGHTS : 0;
}

uint8_t night_line_colour(uint8_t colour) {
    return colour < sizeof NIGHT_LINE_MAP ? NIGHT_LINE_MAP[colour] : colour;
}

void line_spans_apply_night() {
    RowState& r = g_engine.row;
    if (r.crossings[0] <= 0 && r.crossings[1] >= ENGINE_RIGHT) return; // all day
    // Day interval boundaries, where a run may have to be split.
    int16_t bounds[4];
    int nb = 0;
    for (int i = 0; i < r.crossing_count && i < 4; ++i) bounds[nb++] = r.crossings[i];
    for (int16_t i = 0; i < r.line_count; ++i) { // split parts are walked too
        LineSpan& l = g_engine.lines[i];
        const bool day = row_is_day(l.x);
        if (l.width > 2) {
            const int32_t last = int32_t{l.x} + l.width - 1;
            int32_t split = -1;
            for (int b = 0; b < nb; ++b) {
                if (bounds[b] > l.x && bounds[b] <= last && (split < 0 || bounds[b] < split))
                    split = bounds[b];
            }
            if (split > 0 && r.line_count < LINE_SPAN_LIMIT) {
                g_engine.lines[r.line_count++] = LineSpan{
                    static_cast<int16_t>(split), static_cast<int16_t>(last - split + 1), l.colour};
                l.width = static_cast<int16_t>(split - l.x);
            }
        }
        if (!day) l.colour = night_line_colour(l.colour);
    }
}
