// The map overlays of the current region: areas (detail level and colour for the frame),
// their arcs fed as filled and stroked chains, and the symbols of point features.
#include <algorithm>
#include <array>

#include "camera/camera.h"
#include "core/core.h"
#include "mapdata/mapdata.h"
#include "render/engine_internal.h"
#include "render/far_reach.h"
#include "render/lights.h"
#include "render/render.h"

namespace {

ScreenPoint project_geo(const Camera& c, Angle lat, Angle geo_lon) {
    ScreenPoint sp;
    project_point(c, vec_from_geo(lat, wrap_i16(int32_t{geo_lon} + c.earth_turn), c.radius), sp);
    return sp;
}

bool feature_index_ok(const TableHeader& features, int16_t i) {
    return i >= 0 && i < features.count1; // parents and arc sides are area features
}

// The political colour of area i: its number (or its country's, for a state of an unsplit
// country) into the rotated political palette; its ordinary colour without a number.
uint16_t political_colour(const TableHeader& features, int16_t i) {
    const uint8_t* f = table_element(features, static_cast<uint16_t>(i));
    int32_t n = static_cast<int8_t>(feature_political(f));
    const uint8_t kind = feature_kind(f);
    const int16_t parent = feature_parent(f);
    if (kind >= 79 && kind <= 102 && feature_index_ok(features, parent)) {
        const RenderSettings& s = g_render_settings;
        const bool split = s.split_country >= 2 || (s.split_country == 1 && parent == s.shown_unit);
        if (!split)
            n = static_cast<int8_t>(
                feature_political(table_element(features, static_cast<uint16_t>(parent))));
    }
    if (n <= 0) return feature_colour(f);
    const int32_t k = (n + g_render_settings.political_rotation - 1) % 5;
    return POLITICAL_PALETTE[k < 0 ? k + 5 : k];
}

} // namespace

bool screen_near(const ScreenPoint& p, int16_t m) {
    const int32_t width = int32_t{ENGINE_RIGHT} + 2 * m;
    const int32_t height = int32_t{ENGINE_BOTTOM} - ENGINE_TOP + 2 * m;
    if (width < 0 || height < 0) return false; // a margin that leaves nothing inside
    // One unsigned test per axis: a coordinate before the range's start wraps past its end.
    return static_cast<uint32_t>(int32_t{p.x} + m) <= static_cast<uint32_t>(width) &&
           static_cast<uint32_t>(int32_t{p.y} - ENGINE_TOP + m) <= static_cast<uint32_t>(height);
}

uint16_t area_colour_for_frame(TableHeader& features, uint16_t index) {
    uint8_t* f = table_element(features, index);
    uint16_t word;
    const uint8_t kind = feature_kind(f);
    if (g_render_settings.map_style == 0) {
        word = season_in_range(feature_season_start(f), feature_season_end(f),
                               g_render_settings.season_index)
                   ? feature_season_colour(f)
                   : feature_colour(f);
    } else if (kind_flags(kind) & KIND_FLAG_PARENT_COLOUR) {
        // An area without a parent has no parent colour to take: it keeps its own.
        const int16_t parent = feature_parent(f);
        word = feature_index_ok(features, parent) ? political_colour(features, parent)
                                                  : feature_colour(f);
    } else if (kind >= 79 && kind <= 128) {
        word = political_colour(features, static_cast<int16_t>(index));
    } else {
        word = feature_colour(f);
    }
    feature_set_frame_colour(f, word);
    return word;
}

bool area_box_visible(const uint8_t* area) {
    const Camera& c = g_camera;
    const Angle lat = feature_lat(area), lon = feature_lon(area);
    const Angle hh = feature_half_height(area), hw = feature_half_width(area);
    const int sign[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    int32_t x0 = 32767, x1 = -32768, y0 = 32767, y1 = -32768;
    for (const auto& s : sign) {
        const ScreenPoint p =
            project_geo(c, wrap_i16(lat + s[0] * int32_t{hh}), wrap_i16(lon + s[1] * int32_t{hw}));
        x0 = std::min<int32_t>(x0, p.x);
        x1 = std::max<int32_t>(x1, p.x);
        y0 = std::min<int32_t>(y0, p.y);
        y1 = std::max<int32_t>(y1, p.y);
    }
    return !(x0 > ENGINE_RIGHT || x1 < 0 || y0 > ENGINE_BOTTOM || y1 < ENGINE_TOP);
}

namespace {

uint8_t area_detail_level_with(const Projector& proj, const uint8_t* area) {
    const Camera& c = g_camera;
    const Vec3 centre = vec_from_geo(feature_lat(area),
                                     wrap_i16(int32_t{feature_lon(area)} + c.earth_turn), c.radius);
    ScreenPoint sp;
    projector_project(proj, centre, sp);
    const int32_t d = sp.depth;
    int32_t s = d <= 200 ? c.focal : int32_t{c.focal} * 256 / d;
    const uint32_t size = feature_size(area);
    if (static_cast<uint16_t>(size * size) <= d) return 0; // too far away
    bool near = screen_near(sp, 50);
    if (!near) {
        const int32_t hw = feature_half_width(area), hh = feature_half_height(area);
        const uint16_t r = wrap_u16(((hw > hh ? hw : hh) >> 6) * c.scale);
        if (r > 200) near = area_box_visible(area);
    }
    if (!near || s == 0) return 0;
    const int16_t k = depth_index(c, centre);
    s *= g_render_settings.detail_factor;
    if (k > 6) s /= 2;
    int level = 1;
    while (s > 8 && level < 9) {
        s /= 2;
        ++level;
    }
    if ((feature_colour(area) >> 8) != 0xFF) --level;
    return static_cast<uint8_t>(level < 0 ? 0 : level);
}

ScreenPoint project_geo_with(const Projector& k, const Camera& c, Angle lat, Angle geo_lon) {
    ScreenPoint sp;
    projector_project(k, vec_from_geo(lat, wrap_i16(int32_t{geo_lon} + c.earth_turn), c.radius),
                      sp);
    return sp;
}

// The light of a city whose symbol shows nothing at this depth, at night: kept apart from the
// symbol walk, which every point of the region goes through by day as well.
[[gnu::noinline]] void light_place(const Projector& k, const LightFrame& lights,
                                   const uint8_t* point) {
    const Camera& c = g_camera;
    const Vec3 v = vec_from_geo(feature_lat(point),
                                wrap_i16(int32_t{feature_lon(point)} + c.earth_turn), c.radius);
    ScreenPoint sp;
    projector_project(k, v, sp);
    light_mark_add(lights, c, v, sp,
                   light_code(feature_magnitude(point), sp.depth, c.focal, false));
}

[[gnu::always_inline]] inline void
symbol_feature_place_with(const Projector& k, const LightFrame& lights, uint8_t* point) {
    const Camera& c = g_camera;
    feature_set_on_screen(point, false);
    const uint8_t kind = feature_kind(point);
    if ((kind_flags(kind) & KIND_FLAG_STYLES) == 0) {
        // A city kept here only for its light has no symbol, and no on-screen flag.
        if (lights.on && kind_is_light_only(kind) &&
            point_in_view(c, feature_lon(point), feature_lat(point)))
            light_place(k, lights, point);
        return;
    }
    if (!point_in_view(c, feature_lon(point), feature_lat(point))) return;
    const ScreenPoint sp = project_geo_with(k, c, feature_lat(point), feature_lon(point));
    const int16_t d = sp.depth;
    const uint32_t size = feature_size(point);
    const int16_t q = wrap_i16(static_cast<int32_t>(size * size));
    if (d / 2 >= q) {
        // Too far for its symbol: a lit city still shows its light at night.
        if (lights.on && kind_is_lit_city(kind)) light_place(k, lights, point);
        return;
    }
    if (!screen_near(sp, -4)) return;
    uint8_t code = 0;
    if (d < q) {
        code = static_cast<uint8_t>((kind - 9) * 4);
        if (d < q / 2) code = static_cast<uint8_t>(code + 2);
    } else if (lights.on && kind_is_lit_city(kind)) {
        // The distant dot shows nothing at night: a lit city's light does instead.
        code = light_code(feature_magnitude(point), d, c.focal, true);
    }
    symbol_add(sp.x, sp.y, code);
    feature_set_on_screen(point, true);
}

} // namespace

uint8_t area_detail_level(const uint8_t* area) {
    return area_detail_level_with(projector_of(g_camera), area);
}

namespace {

// The detail level of an area side for this frame; 0 for no area or one not drawn.
int side_level(const TableHeader& features, int16_t i) {
    if (!feature_index_ok(features, i)) return 0;
    return feature_level(table_element(features, static_cast<uint16_t>(i)));
}

// The arc's level: one side's level, or the rounded mean when both sides have one.
int arc_frame_level(const TableHeader& features, const uint8_t* arc) {
    const int b = side_level(features, arc_side_b(arc));
    const int a = side_level(features, arc_side_a(arc));
    return b > 0 && a > 0 ? (b + a + 1) / 2 : b + a;
}

// A side's colour word for this frame; 0 for a side without a level.
uint16_t side_colour(const TableHeader& features, int16_t i) {
    if (side_level(features, i) == 0) return 0;
    return feature_frame_colour(table_element(features, static_cast<uint16_t>(i)));
}

struct ArcFeedState {
    bool prev_near = true; // before the first point this counts as near
    // The last point projected, and how far from it points surely lie off the screen (-2
    // while not yet worked out).
    Angle anchor_lat = 0, anchor_lon = 0;
    int32_t reach = -1;
};

// What the walk needs of this frame, held in the walk's own registers and stack.
struct ArcFrame {
    Projector proj;
    FarFrame far;
    int16_t radius;
    Angle earth_turn;
    bool fits; // projector_fits(proj, radius)
};

// One point of the walk that passed the level test.
// Fits: projector_fits holds for the walk's sphere, so the short projection is exact.
// Roomy: the engine had room for every point of the arc when its walk began.
template <bool Fits, bool Roomy>
inline void arc_point_feed(ChainBuilder& chain, ArcFeedState& st, const ArcFrame& fr, Angle lat,
                           Angle lon, int point_level) {
    const Camera& c = g_camera;
    const FarFrame& far = fr.far;
    if (!st.prev_near && point_level > 3) {
        // A fine point after one that was not near is fed only if it is near itself; one
        // surely far from the screen is passed over as projecting it would have.
        if (st.reach == -2)
            st.reach =
                far_reach(c, far, st.anchor_lat, wrap_i16(int32_t{st.anchor_lon} + c.earth_turn));
        if (st.reach >= 0 && angle_distance(st.anchor_lat, st.anchor_lon, lat, lon) <= st.reach)
            return;
    }
    ScreenPoint sp;
    const Vec3 p = vec_from_geo(lat, wrap_i16(int32_t{lon} + fr.earth_turn), fr.radius);
    if constexpr (Fits)
        projector_project_fitting(fr.proj, p, sp);
    else
        projector_project(fr.proj, p, sp);
    const bool n = screen_near(sp, ARC_NEAR_MARGIN);
    // Off-screen stretches keep only their coarse points: enough for the fill toggles.
    if (st.prev_near || n || point_level <= 3) chain_feed_point<Roomy>(chain, sp.x, sp.y);
    st.prev_near = n;
    st.anchor_lat = lat;
    st.anchor_lon = lon;
    st.reach = -2;
}

// The walk of an arc's points, fed into the chain begun for it.
template <bool Fits, bool Roomy>
void arc_walk_feed(ChainBuilder& chain, const ArcWalk& w, const ArcFrame& frame, int level) {
    const ArcFrame fr = frame;
    ArcFeedState st;
    // The deltas summed in 32 bits (at most 32767 steps of +-128 from a 16-bit start), so the
    // sums wrapped to 16 bits where used are the wrapped running position.
    int32_t lon = w.lon, lat = w.lat;
    const uint8_t* d = w.delta;
    const uint8_t* const end = d + ARC_DELTA_SIZE * static_cast<uint16_t>(w.left);
    if (w.level <= level)
        arc_point_feed<Fits, Roomy>(chain, st, fr, wrap_i16(lat), wrap_i16(lon), w.level);
    for (; d != end; d += ARC_DELTA_SIZE) {
        // Points above the arc's level only move the position on.
        lon += static_cast<int8_t>(d[0]);
        lat += static_cast<int8_t>(d[1]);
        const int point_level = static_cast<int8_t>(d[2]);
        if (point_level <= level)
            arc_point_feed<Fits, Roomy>(chain, st, fr, wrap_i16(lat), wrap_i16(lon), point_level);
    }
}

// arc_feed with this frame's far-point bound, for an arc whose level for the frame (given)
// has reached its minimum.
template <bool Fits>
void arc_feed_with(const Region& region, const uint8_t* arc, const ArcFrame& frame, int level) {
    const TableHeader& features = region.features;
    const uint16_t colour_b = side_colour(features, arc_side_b(arc));
    const uint16_t colour_a = side_colour(features, arc_side_a(arc));
    uint8_t e = arc_kind(arc);
    if (e == ARC_KIND_QUERY_ONLY) return;
    if ((e & 0x0F) != 0) {
        if (colour_a == colour_b) {
            if ((e & 0x20) == 0) return;
            e = static_cast<uint8_t>(e & 0xF0); // stroke only
        } else if ((e >> 4) == 1 && g_overlay_colours.border_colour == 0) {
            e = static_cast<uint8_t>(e & 0x0F); // fill, no stroke
        }
    }
    const Angle first_lat = arc_lat(arc);
    if (first_lat > 15400 || first_lat < -15400) e = static_cast<uint8_t>(e & 0x0F);
    ChainBuilder chain;
    engine_chain_begin(chain, e, colour_a, colour_b);
    const ArcWalk w = arc_walk_begin(region, arc);
    if (engine_room_for(int32_t{w.left} + 1))
        arc_walk_feed<Fits, true>(chain, w, frame, level);
    else
        arc_walk_feed<Fits, false>(chain, w, frame, level);
}

// Feeds the arc unless its level for this frame is below its minimum.
void arc_feed_if_drawn(const Region& region, const uint8_t* arc, const ArcFrame& frame) {
    const int level = arc_frame_level(region.features, arc);
    if (level < arc_min_level(arc)) return;
    if (frame.fits)
        arc_feed_with<true>(region, arc, frame, level);
    else
        arc_feed_with<false>(region, arc, frame, level);
}

// The detail level of every area of the feature table for this frame, by index: a copy of
// what map_overlay_produce writes into the records, made as it writes them, so that the arc
// loop reads two bytes an arc instead of two records. Every entry from the table's area count
// on is kept 0, so a side's index (negative ones read as 32768 and above) needs no range test.
uint8_t g_area_levels[65536];
int32_t g_area_levels_end = 0; // entries from here on are all 0

// Zeroes what an earlier, larger area table left past this one's count.
void area_levels_trim(int32_t count) {
    if (g_area_levels_end > count)
        std::fill(g_area_levels + count, g_area_levels + g_area_levels_end, uint8_t{0});
    g_area_levels_end = count;
}

// arc_frame_level of two side levels (each 0..9 as area_detail_level gives them), by
// (b << 4) | a: one load instead of the test of both sides.
constexpr std::array<uint8_t, 256> ARC_LEVEL_OF_SIDES = [] {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 16; ++b)
        for (int a = 0; a < 16; ++a)
            t[static_cast<size_t>(b << 4 | a)] =
                static_cast<uint8_t>(b > 0 && a > 0 ? (b + a + 1) / 2 : b + a);
    return t;
}();

struct SideLevels {
    int level(int16_t i) const { return g_area_levels[static_cast<uint16_t>(i)]; }
    // arc_frame_level.
    int arc_level(const uint8_t* arc) const {
        return ARC_LEVEL_OF_SIDES[static_cast<size_t>(level(arc_side_b(arc)) << 4 |
                                                      level(arc_side_a(arc)))];
    }
};

// Every arc of the table in order. Most arcs of a view are refused by their two side levels,
// so the records of each part are stepped through rather than located one by one.
template <bool Fits> void arcs_feed(const Region& region, const ArcFrame& frame) {
    const TableHeader& arcs = region.arcs;
    const SideLevels levels;
    const int32_t total = arcs.total > 0 ? arcs.total : 0;
    const int32_t in_first = std::clamp<int32_t>(static_cast<uint16_t>(arcs.count1), 0, total);
    const struct {
        const uint8_t* block;
        int32_t count;
        uint16_t size;
    } parts[2] = {{arcs.block1, in_first, static_cast<uint16_t>(arcs.size1)},
                  {arcs.block2, total - in_first, static_cast<uint16_t>(arcs.size2)}};
    for (const auto& part : parts) {
        const uint8_t* arc = part.block;
        for (int32_t k = 0; k < part.count; ++k, arc += part.size) {
            const int level = levels.arc_level(arc);
            if (level >= arc_min_level(arc)) arc_feed_with<Fits>(region, arc, frame, level);
        }
    }
}

ArcFrame arc_frame_of(const Camera& c) {
    const Projector proj = projector_of(c);
    return ArcFrame{proj, far_frame(c), c.radius, c.earth_turn, projector_fits(proj, c.radius)};
}

} // namespace

void arc_feed(const Region& region, const uint8_t* arc) {
    arc_feed_if_drawn(region, arc, arc_frame_of(g_camera));
}

void symbol_feature_place(uint8_t* point) {
    symbol_feature_place_with(projector_of(g_camera), light_frame_of(g_camera), point);
}

void map_overlay_produce() {
    Region& region = g_region;
    TableHeader& features = region.features;
    const Camera& c = g_camera;
    const int16_t style = g_render_settings.map_style;
    const uint8_t style_bit = static_cast<uint8_t>(style >= 0 && style <= 2 ? 1u << style : 0u);
    const ArcFrame frame = arc_frame_of(c);
    for (int16_t i = 0; i < features.count1; ++i) {
        uint8_t* f = table_element(features, static_cast<uint16_t>(i));
        feature_set_level(f, 0);
        g_area_levels[i] = 0;
        feature_set_frame_colour(f, 0);
        if ((kind_flags(feature_kind(f)) & style_bit) == 0) continue;
        if (!point_in_view(c, feature_lon(f), feature_lat(f))) continue;
        const uint8_t level = area_detail_level_with(frame.proj, f);
        feature_set_level(f, level);
        g_area_levels[i] = level;
        if (level > 0) area_colour_for_frame(features, static_cast<uint16_t>(i));
    }
    area_levels_trim(features.count1 > 0 ? features.count1 : 0);
    if (frame.fits)
        arcs_feed<true>(region, frame);
    else
        arcs_feed<false>(region, frame);
    const LightFrame lights = light_frame_of(c);
    // Every point lies in the table's second part: its records are stepped through.
    const int32_t first_point = int32_t{features.count1} + 1;
    uint8_t* f = first_point < features.total
                     ? table_element(features, static_cast<uint16_t>(first_point))
                     : nullptr;
    const auto point_size = static_cast<uint16_t>(features.size2);
    for (int32_t i = first_point; i < features.total; ++i, f += point_size) {
        // By day a city kept only for its light has nothing to draw (and is never on the
        // screen): passed over at once, as a day view has thousands of them.
        if (!lights.on && kind_is_light_only(feature_kind(f))) continue;
        if (g_overlay_colours.city_colour != 0) {
            symbol_feature_place_with(frame.proj, lights, f);
        } else {
            feature_set_on_screen(f, false);
        }
    }
}
