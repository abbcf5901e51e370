#include "mapc/census.h"

#include <cstdio>
#include <fstream>

namespace {

bool read_bytes(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The range takes in both capital kinds, 15 and 19, so a capital is counted among the cities too.
bool is_city_kind(int k) {
    return k >= PLACE_KIND_CITY_HUGE && k <= 20;
}
bool is_capital_kind(int k) {
    return k == PLACE_KIND_NATIONAL_CAPITAL || k == PLACE_KIND_TOWN_NATIONAL_CAPITAL;
}

} // namespace

void census_add(const TableHeader& features, bool world, PlaceCensus* census) {
    ++census->files;
    for (int16_t i = 0; i < features.total; ++i) {
        const uint8_t* f = table_element(features, static_cast<uint16_t>(i));
        const std::string name = feature_name(features, static_cast<uint16_t>(i));
        const int kind = feature_kind(f);
        if (name.empty() || kind == 0) continue; // the origin slot
        PlaceKey key{name, feature_lat(f), feature_lon(f)};
        // Areas fill the indices below count1 and points follow; the continue keeps areas out of
        // the city and capital sets.
        if (i < features.count1) {
            census->areas_by_kind[kind].insert(key);
            continue;
        }
        // The set drops repeats: a town stored in three tiles stays one key as long as its name
        // and both angles agree.
        census->points_by_kind[kind].insert(key);
        if (is_city_kind(kind)) census->cities.insert(key);
        if (is_capital_kind(kind))
            (world ? census->capitals_in_world : census->capitals_in_regions).insert(key);
    }
}

PlaceCensus census_of_dir(const std::string& dir, std::vector<std::string>* errors) {
    PlaceCensus census;
    std::vector<uint8_t> bytes;
    TableHeader registry;
    if (!read_bytes(dir + "/geofiles.reg", &bytes)) {
        errors->push_back("geofiles.reg cannot be read");
        return census;
    }
    {
        MapMemorySource src(bytes.data(), bytes.size());
        if (!registry_read(src, registry)) {
            errors->push_back("geofiles.reg does not read back");
            registry_free(registry); // a table that failed keeps its blocks until freed
            return census;
        }
    }
    for (int16_t e = 0; e < registry.total; ++e) {
        const std::string name = registry_name(registry, static_cast<uint16_t>(e));
        std::vector<uint8_t> rb;
        Region r;
        if (!read_bytes(dir + "/" + name + ".geo", &rb)) {
            errors->push_back(name + ".geo cannot be read");
            continue;
        }
        MapMemorySource src(rb.data(), rb.size());
        if (region_read(src, r))
            census_add(r.features, false, &census);
        else
            errors->push_back(name + ".geo does not read back");
        region_free(r);
    }
    registry_free(registry);
    std::vector<uint8_t> wb;
    WorldFile world;
    if (!read_bytes(dir + "/world.glo", &wb)) {
        errors->push_back("world.glo cannot be read");
        return census;
    }
    MapMemorySource src(wb.data(), wb.size());
    if (world_file_read(src, world))
        census_add(world.features, true, &census);
    else
        errors->push_back("world.glo does not read back");
    world_file_free(world);
    return census;
}

std::vector<std::string> census_lines(const PlaceCensus& c) {
    std::vector<std::string> out;
    char line[160];
    std::snprintf(line, sizeof line, "%zu distinct cities in %d files (at least %zu wanted)",
                  c.cities.size(), c.files, CENSUS_CITIES_MIN);
    out.push_back(line);
    auto add = [&](const std::map<int, std::set<PlaceKey>>& by_kind, const char* what) {
        for (const auto& [kind, keys] : by_kind) {
            // A kind whose name text is empty is printed as a dash, so the column is never blank.
            const char* word = kind_name_text(kind_name_number(static_cast<uint8_t>(kind)));
            std::snprintf(line, sizeof line, "  %-6s kind %3d %-12s %6zu", what, kind,
                          word[0] ? word : "-", keys.size());
            out.push_back(line);
        }
    };
    add(c.points_by_kind, "point");
    add(c.areas_by_kind, "area");
    return out;
}

// The position goes through places_bam so that the key is in the same 16-bit units census_add
// takes from the features; the lookup has no tolerance.
std::vector<CapitalWanted> census_capitals_of(const std::vector<Place>& cities) {
    std::vector<CapitalWanted> out;
    for (const Place& p : cities)
        if (is_capital_kind(p.kind))
            out.push_back({{p.name, places_bam(p.lat), places_bam(p.lon)},
                           p.name + " (" + p.country_iso2 + ")"});
    return out;
}

std::vector<std::string> census_missing_capitals(const PlaceCensus& c,
                                                 const std::vector<CapitalWanted>& wanted) {
    std::vector<std::string> out;
    for (const CapitalWanted& w : wanted) {
        const bool regions = c.capitals_in_regions.count(w.key) > 0;
        const bool world = c.capitals_in_world.count(w.key) > 0;
        // Only a capital present in both sets passes; one found in a region but not in the world
        // file is reported as "not in world.glo".
        if (regions && world) continue;
        out.push_back(w.label + ": " +
                      (regions ? "not in world.glo"
                       : world ? "in no region file"
                               : "in no file"));
    }
    return out;
}
