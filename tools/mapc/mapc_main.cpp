#include "mapc/planar.h"
#include "mapc/simplify.h"
#include "mapc/topojson.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string text, err;
    if (!read_text_file(argv[1], &text)) return 1;
    Topology topo;
    if (!topojson_read(text, "countries", &topo, &err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    PlanarMap map = planar_build(topo, {});
    size_t pts = 0;
    int by_level[10] = {};
    int cut = 0;
    for (auto& a : map.arcs) {
        simplify_arc(a);
        pts += a.pts.size();
        for (auto l : a.level) by_level[l]++;
    }
    for (auto& e : map.extents) cut += e.cut;
    std::printf("areas %zu arcs %zu points %zu cut %d warnings %zu\n", map.areas.size(),
                map.arcs.size(), pts, cut, map.warnings.size());
    int acc = 0;
    for (int l = 1; l <= 9; ++l) {
        acc += by_level[l];
        std::printf("level %d: %d (cum %d)\n", l, by_level[l], acc);
    }
    for (auto& w : map.warnings) std::printf("warn %s\n", w.c_str());
    for (size_t c = 0; c < map.extents.size(); ++c)
        if (map.extents[c].cut)
            std::printf("cut %s r=%.1f\n", topo.countries[c].name.c_str(),
                        map.extents[c].radius_deg);
    return 0;
}
