// Airports of npm airports: open ones with a position, by size class.
#include "places/places.h"

#include "places/source_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using json = nlohmann::json;

namespace {
// Ranks the size classes so that they can be compared. An unknown or empty class gets 0, which is
// below any floor the parser accepts.
int class_rank(const std::string& size) {
    if (size == "large") return 3;
    if (size == "medium") return 2;
    if (size == "small") return 1;
    return 0;
}

// Positions come as strings in this source; numbers are taken too.
bool degrees(const json& a, const char* key, double* out) {
    // The test must come first, as reading a missing key of a const JSON object is undefined.
    if (!a.contains(key)) return false;
    const json& v = a[key];
    if (v.is_number()) {
        *out = v.get<double>();
        return true;
    }
    return v.is_string() && places_number(v.get<std::string>(), out);
}
} // namespace

// Keeps airports of the class `smallest` and above: "medium" gives a floor of 2 and lets medium
// and large ones through. Entries with an unfit type, status, size or position are skipped
// silently, those without a usable name are counted for one warning.
Loaded<Place> places_parse_airports(const std::string& text, const std::string& smallest) {
    Loaded<Place> out;
    const int floor_rank = class_rank(smallest);
    if (floor_rank == 0) {
        out.error = "airports: unknown size class " + smallest;
        return out;
    }
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        out.error = "airports: not a JSON array";
        return out;
    }
    int unnamed = 0;
    for (const json& a : doc) {
        if (!a.is_object() || a.value("type", "") != "airport" || !a.contains("status") ||
            a["status"] != 1)
            continue;
        const std::string size =
            a.contains("size") && a["size"].is_string() ? a["size"].get<std::string>() : "";
        const int rank = class_rank(size);
        if (rank < floor_rank) continue;
        Place p;
        // A latitude or longitude that is missing or cannot be read drops the airport before the
        // range test looks at it.
        if (!degrees(a, "lat", &p.lat) || !degrees(a, "lon", &p.lon) || std::abs(p.lat) > 90 ||
            std::abs(p.lon) > 180)
            continue;
        const std::string name =
            a.contains("name") && a["name"].is_string() ? a["name"].get<std::string>() : "";
        if (!places_ascii_name(name, &p.name)) {
            ++unnamed;
            continue;
        }
        p.kind = PLACE_KIND_AIRPORT;
        p.value = 0; // the source gives no elevation
        p.country_iso2 =
            a.contains("iso") && a["iso"].is_string() ? a["iso"].get<std::string>() : "";
        p.feature_code = size;
        // The rank chooses the altitude from which the size is derived: 1500 for large, 500 for
        // medium and 250 for small.
        p.size = places_size_for_altitude(rank == 3 ? 1500 : rank == 2 ? 500 : 250);
        p.importance = rank;
        out.items.push_back(std::move(p));
    }
    if (unnamed > 0)
        out.warnings.push_back("airports: " + std::to_string(unnamed) +
                               " left out, their names have no Latin form");
    // Large airports come first, and the stable sort keeps the source's order within a class.
    std::stable_sort(out.items.begin(), out.items.end(),
                     [](const Place& a, const Place& b) { return a.importance > b.importance; });
    return out;
}

// Adds only the reading of the file to the parser above, so the parser can be run on text from
// elsewhere. An unreadable file is an error, not an empty list.
Loaded<Place> places_load_airports(const std::string& node_modules, const std::string& smallest) {
    std::string text;
    const std::string path = node_modules + "/airports/airports.json";
    if (!places_read_file(path, &text)) {
        Loaded<Place> out;
        out.error = path + ": cannot be read";
        return out;
    }
    return places_parse_airports(text, smallest);
}
