// places-dump: loads every source of point and water features and prints counts and samples.
//   places-dump [--sources NODE_MODULES] [--data DATA_PLACES] [--mwdb DIR] [--limit N]
#include "places/places.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Counts the lists that could not be loaded. main turns a count above zero into exit status 1, so
// one bad source does not keep the later ones from being printed.
int failures = 0;

// Warnings are printed even when the load itself failed. The result tells the caller whether the
// items may be used; main touches them only after true.
template <class T> bool report(const char* what, const Loaded<T>& l) {
    for (const std::string& w : l.warnings) std::printf("  warning: %s\n", w.c_str());
    if (!l.ok()) {
        std::printf("%s: ERROR %s\n", what, l.error.c_str());
        ++failures;
        return false;
    }
    std::printf("%s: %zu\n", what, l.items.size());
    return true;
}

void show(const Place& p) {
    std::printf("  %-32s %-3s kind %3d value %5d size %3d  %8.3f %9.3f  pop %lld %s\n",
                p.name.c_str(), p.country_iso2.c_str(), p.kind, p.value, p.size, p.lat, p.lon,
                static_cast<long long>(p.population), p.feature_code.c_str());
}

void show_places(const std::vector<Place>& items, size_t n) {
    for (size_t i = 0; i < items.size() && i < n; ++i) show(items[i]);
}

} // namespace

int main(int argc, char** argv) {
    std::string sources = BELVU_NODE_MODULES, data = BELVU_PLACES_DATA, mwdb = PLACES_MWDB_DIR;
    int limit = 5000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--sources"))
            sources = argv[i + 1];
        else if (!std::strcmp(argv[i], "--data"))
            data = argv[i + 1];
        else if (!std::strcmp(argv[i], "--mwdb"))
            mwdb = argv[i + 1];
        else if (!std::strcmp(argv[i], "--limit"))
            limit = std::atoi(argv[i + 1]);
        else {
            std::fprintf(
                stderr,
                "usage: places-dump [--sources DIR] [--data DIR] [--mwdb DIR] [--limit N]\n");
            return 2;
        }
    }

    auto cities = places_load_cities(sources, limit);
    if (report("cities", cities)) {
        int kinds[64] = {};
        for (const Place& p : cities.items) ++kinds[p.kind & 63];
        for (int k = 10; k <= 20; ++k)
            if (kinds[k]) std::printf("  kind %d: %d\n", k, kinds[k]);
        show_places(cities.items, 12);
        std::printf("  ...\n");
        if (cities.items.size() > 3)
            for (size_t i = cities.items.size() - 3; i < cities.items.size(); ++i)
                show(cities.items[i]);
        auto missing = places_countries_without_capital(sources, cities.items);
        if (report("atlas countries without a capital", missing))
            for (const std::string& m : missing.items)
                std::printf("  %s: %s\n", m.c_str(),
                            places_capital_exception(m.substr(0, m.rfind(" ("))));
    }
    auto airports = places_load_airports(sources, "large");
    if (report("airports (large)", airports)) show_places(airports.items, 5);
    auto peaks = places_load_peaks(data + "/peaks.csv");
    if (report("peaks and volcanoes", peaks)) show_places(peaks.items, 10);
    auto islands = places_load_islands(data + "/islands.csv");
    if (report("islands", islands)) show_places(islands.items, 5);
    auto water = places_load_water(data + "/water-bodies.csv");
    if (report("water bodies", water)) {
        int kinds[64] = {};
        for (const WaterBody& w : water.items) ++kinds[w.kind & 63];
        for (int k = 40; k <= 50; ++k)
            if (kinds[k]) std::printf("  kind %d: %d\n", k, kinds[k]);
    }
    for (const char* source : {PLACES_LAKES_PN2, PLACES_LAKES_GSHHG}) {
        auto lakes = places_load_lakes(data + "/lakes.csv", source);
        std::printf("lake outlines from %s\n", source);
        if (report("lakes", lakes))
            for (const Lake& k : lakes.items)
                std::printf("  %-24s kind %d %s, %zu points, %zu islands\n", k.name.c_str(), k.kind,
                            k.outline_is_circle ? "circle" : "outline", k.outline.size(),
                            k.islands.size());
    }
    auto rivers = places_load_rivers(data + "/rivers.csv", mwdb + "/RIVER.PNT");
    if (report("rivers", rivers))
        for (const River& v : rivers.items)
            std::printf("  %-24s %zu lines, %.0f of %.0f km\n", v.name.c_str(), v.lines.size(),
                        v.mapped_km, v.length_km);
    return failures == 0 ? 0 : 1;
}
