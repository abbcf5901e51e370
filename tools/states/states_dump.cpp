// states-dump [--sharing] [--snap DEG] [SOURCE...]: per country the number of states, and per
// state its code, name and point count; with --sharing, how many border vertices neighbours
// share, after moving vertices within DEG of a neighbour's together when --snap is given.
// Without sources it reads the DCW file and the us-atlas file under the current folder.
#include "states/states.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

// Loads the sources in turn and prints the report of one before going on to the next; a source
// that fails is reported on stderr, skipped, and turns the exit status to 1. Snapping, when asked
// for, changes the loaded states in place before anything is counted, so the point counts, boxes
// and sharing figures describe the snapped geometry. Grouping by country holds pointers into the
// states vector, which must not grow or shrink after that.
int main(int argc, char** argv) {
    bool sharing = false;
    double snap = 0;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--sharing")
            sharing = true;
        else if (a == "--snap" && i + 1 < argc)
            snap = std::atof(argv[++i]);
        else if (a == "--help" || a == "-h") {
            std::puts("usage: states-dump [--sharing] [--snap DEG] [SOURCE.nc|SOURCE.json ...]");
            return 0;
        } else
            sources.push_back(a);
    }
    if (sources.empty()) sources = {STATES_DCW_FILE, states_us_atlas_file(".")};
    int status = 0;
    for (const std::string& src : sources) {
        std::vector<StateShape> states;
        std::string error;
        // The clock covers states_load alone; snapping starts after ms is taken.
        auto t0 = std::chrono::steady_clock::now();
        if (!states_load(src, &states, &error)) {
            std::fprintf(stderr, "states-dump: %s\n", error.c_str());
            status = 1;
            continue;
        }
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
        // states_snap_shared handles a whole country per call, so the map doubles as a record of
        // countries done. It replaces polygons but keeps the vector's elements and country codes,
        // so the loop over states stays valid while it runs.
        std::map<std::string, size_t> moved;
        if (snap > 0)
            for (const StateShape& s : states)
                if (!moved.count(s.country_iso2))
                    moved[s.country_iso2] = states_snap_shared(&states, s.country_iso2, snap);
        std::map<std::string, std::vector<const StateShape*>> by_country;
        size_t total = 0;
        for (const StateShape& s : states) {
            by_country[s.country_iso2].push_back(&s);
            total += state_point_count(s);
        }
        std::printf("%s: %zu states, %zu points, loaded in %.0f ms\n", src.c_str(), states.size(),
                    total, ms);
        for (const auto& [iso2, list] : by_country) {
            size_t points = 0;
            for (const StateShape* s : list) points += state_point_count(*s);
            std::printf("%s %zu states %zu points\n", iso2.c_str(), list.size(), points);
            if (snap > 0) std::printf("  snapped %zu vertices within %g deg\n", moved[iso2], snap);
            for (const StateShape* s : list) {
                // A state cut at the antimeridian shows as lon -180.00..180.00, since its box
                // spans the pieces on both sides.
                StateBox b = state_box(*s);
                std::printf("  %-4s %-40s %8zu points %4zu polygons  lon %.2f..%.2f lat %.2f..%.2f"
                            "%s%s\n",
                            s->code.c_str(), s->name.c_str(), state_point_count(*s),
                            s->polygons.size(), b.west, b.east, b.south, b.north,
                            s->alt_name.empty() ? "" : "  also ", s->alt_name.c_str());
            }
            if (sharing) {
                // 0.01 also stands in the text printed below; the two must change together.
                StateSharing m = states_measure_sharing(states, iso2, 0.01);
                // Shares are of the border vertices, not of all vertices: 3 exact out of 4 gives
                // 75. A country with no vertex near another state's, such as one with a single
                // state, gives 0 instead of a division by zero.
                auto pct = [&](size_t n) {
                    return m.border_vertices ? 100.0 * static_cast<double>(n) /
                                                   static_cast<double>(m.border_vertices)
                                             : 0.0;
                };
                std::printf("  sharing: %zu vertices, %zu near another state's (0.01 deg); of "
                            "those exact %.1f %%, <=1e-5 %.1f %%, <=1e-4 %.1f %%, <=1e-3 %.1f %%\n",
                            m.vertices, m.border_vertices, pct(m.exact), pct(m.within_1e5),
                            pct(m.within_1e4), pct(m.within_1e3));
            }
        }
    }
    return status;
}
