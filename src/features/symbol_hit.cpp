// The drawn symbol under a clicked pixel. The symbol is placed by projecting its position in
// whole kilometres and the click is turned back into a position by the pick's own whole-km
// search, each off by up to a kilometre or two near the ground; measured on the globe, a
// click on a city's symbol at 250 km could land beyond the pick tolerance (about 4 px) and
// name only the country, or a neighbour. Compared on the screen, where both are drawn, the
// symbol the user clicked is the one found.
#include "camera/camera.h"
#include "features/ident_internal.h"
#include "mapdata/mapdata.h"

namespace {

// Every symbol bitmap lies within 3 px of its place (the 8x8 cell has its middle there).
constexpr int32_t SYMBOL_REACH = 3;

int32_t abs32(int32_t v) {
    return v < 0 ? -v : v;
}

} // namespace

int16_t drawn_symbol_at(const Camera& c, const TableHeader& features) {
    if (c.pick_x < 0 || c.pick_y < 0) return -1;
    const Projector k = projector_of(c);
    int16_t found = -1;
    int32_t best = SYMBOL_REACH + 1;
    for (int32_t i = features.count1; i < features.total; ++i) {
        const uint8_t* f = table_element(features, static_cast<uint16_t>(i));
        if (!feature_on_screen(f) || !(kind_flags(feature_kind(f)) & KIND_FLAG_POINT)) continue;
        ScreenPoint sp;
        projector_project(k,
                          vec_from_geo(feature_lat(f),
                                       wrap_i16(int32_t{feature_lon(f)} + c.earth_turn), c.radius),
                          sp);
        const int32_t dx = abs32(int32_t{c.pick_x} - sp.x), dy = abs32(int32_t{c.pick_y} - sp.y);
        const int32_t d = dx > dy ? dx : dy;
        if (d < best) { // the first of equals, as the query takes them
            best = d;
            found = static_cast<int16_t>(i);
        }
    }
    return found;
}
