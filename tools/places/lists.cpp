// The hand-made lists: peaks and volcanoes, islands, water bodies.
#include "places/places.h"

#include "places/source_text.h"

#include "fixmath/fixmath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// Parses the list into rows of the expected columns; the error names the line.
bool rows_of(const std::string& text, const std::vector<std::string>& columns,
             std::vector<CsvLine>* rows, std::string* error) {
    std::vector<std::string> header;
    // A failure in places_csv returns with its own message in error; rows_of adds none.
    if (!places_csv(text, &header, rows, error)) return false;
    // The comparison is exact in spelling, order and count, because the parsers below address
    // their fields by number.
    if (header != columns) {
        std::string want;
        for (const std::string& c : columns) want += (want.empty() ? "" : ",") + c;
        *error = "the header line must read " + want;
        return false;
    }
    // With the field count checked here once, callers may index r.fields up to the last column
    // without a bounds test.
    for (const CsvLine& r : *rows)
        if (r.fields.size() != columns.size()) {
            *error = "line " + std::to_string(r.number) + ": " + std::to_string(r.fields.size()) +
                     " fields, " + std::to_string(columns.size()) + " wanted";
            return false;
        }
    return true;
}

// Latitude and longitude fields in degrees, checked.
bool position(const CsvLine& r, size_t at, double* lat, double* lon, std::string* error) {
    // at is the latitude's index and the longitude sits right after it. The range tests run only
    // once both fields have parsed; exactly 90 and 180 degrees pass.
    if (!places_number(r.fields[at], lat) || !places_number(r.fields[at + 1], lon) ||
        std::abs(*lat) > 90 || std::abs(*lon) > 180) {
        *error = "line " + std::to_string(r.number) + ": not a position";
        return false;
    }
    return true;
}

bool name_of(const CsvLine& r, std::string* name, std::string* error) {
    // The name is the first column of all three lists. This fails on a character without an ASCII
    // form and also on a name left empty by the clean-up.
    if (!places_ascii_name(r.fields[0], name)) {
        *error = "line " + std::to_string(r.number) + ": no name";
        return false;
    }
    return true;
}

template <class T>
Loaded<T> from_file(const std::string& path, Loaded<T> (*parse)(const std::string&)) {
    std::string text;
    if (!places_read_file(path, &text)) {
        Loaded<T> out;
        out.error = path + ": cannot be read";
        return out;
    }
    Loaded<T> out = parse(text);
    if (!out.ok()) out.error = path + ": " + out.error;
    return out;
}

// Returns a fresh result, so a parser that gives up halfway drops the rows it had already
// gathered.
template <class T> Loaded<T> fail(const std::string& error) {
    Loaded<T> out;
    out.error = error;
    return out;
}

} // namespace

Loaded<Place> places_parse_peaks(const std::string& text) {
    std::vector<CsvLine> rows;
    std::string error;
    if (!rows_of(text, {"name", "kind", "lat", "lon", "elevation_ft", "country", "highest_of"},
                 &rows, &error))
        return fail<Place>(error);
    Loaded<Place> out;
    for (const CsvLine& r : rows) {
        Place p;
        double ft = 0;
        if (!name_of(r, &p.name, &error) || !position(r, 2, &p.lat, &p.lon, &error))
            return fail<Place>(error);
        // The value word is shown unsigned; the product keeps elevations in a signed word.
        if (!places_number(r.fields[4], &ft) || ft < 1 || ft > 32767 || ft != std::floor(ft))
            return fail<Place>("line " + std::to_string(r.number) +
                               ": elevation must be whole feet, 1..32767");
        if (r.fields[1] == "peak")
            p.kind = PLACE_KIND_PEAK;
        else if (r.fields[1] == "volcano")
            p.kind = PLACE_KIND_VOLCANO;
        else
            return fail<Place>("line " + std::to_string(r.number) +
                               ": kind must be peak or volcano");
        p.elevation_ft = static_cast<int>(ft);
        p.value = p.elevation_ft;
        p.country_iso2 = r.fields[5];
        p.feature_code = r.fields[6].empty() ? r.fields[1] : "highest of " + r.fields[6];
        // Higher peaks show from farther; a continent's highest from far up.
        double altitude = 6000.0 * std::pow(ft / 29032.0, 3.0);
        // The cube makes visibility fall fast with height: 29032 ft gives 6000 km, half of that
        // only 750 km. A row with highest_of set is raised to 4000 km at least.
        if (!r.fields[6].empty()) altitude = std::max(altitude, 4000.0);
        p.size = places_size_for_altitude(std::max(altitude, 300.0));
        // The bonus exceeds the largest elevation allowed (32767), so the highest_of rows sort
        // before the others and by elevation among themselves.
        p.importance = ft + (r.fields[6].empty() ? 0 : 100000);
        out.items.push_back(std::move(p));
    }
    // A stable sort leaves rows of equal importance in list order.
    std::stable_sort(out.items.begin(), out.items.end(),
                     [](const Place& a, const Place& b) { return a.importance > b.importance; });
    return out;
}

Loaded<Place> places_load_peaks(const std::string& csv_path) {
    return from_file<Place>(csv_path, places_parse_peaks);
}

// One bad row rejects the whole list. The size follows the square root of the area: 10000 km2
// gives 100 * 4 = 400 km and so size 15. The lower clamp gives islands of up to 5625 km2 the same
// 300 km.
Loaded<Place> places_parse_islands(const std::string& text) {
    std::vector<CsvLine> rows;
    std::string error;
    if (!rows_of(text, {"name", "lat", "lon", "area_km2", "country"}, &rows, &error))
        return fail<Place>(error);
    Loaded<Place> out;
    for (const CsvLine& r : rows) {
        Place p;
        double area = 0;
        if (!name_of(r, &p.name, &error) || !position(r, 1, &p.lat, &p.lon, &error))
            return fail<Place>(error);
        if (!places_number(r.fields[3], &area) || area <= 0)
            return fail<Place>("line " + std::to_string(r.number) + ": area must be positive");
        p.kind = PLACE_KIND_ISLAND;
        p.country_iso2 = r.fields[4];
        p.feature_code = "island";
        // An island shows while it would be a few pixels across, as areas do.
        p.size = places_size_for_altitude(std::clamp(std::sqrt(area) * 4.0, 300.0, 12000.0));
        p.importance = area;
        out.items.push_back(std::move(p));
    }
    std::stable_sort(out.items.begin(), out.items.end(),
                     [](const Place& a, const Place& b) { return a.importance > b.importance; });
    return out;
}

Loaded<Place> places_load_islands(const std::string& csv_path) {
    return from_file<Place>(csv_path, places_parse_islands);
}

// The bodies stay in list order, unsorted; places_water_at returns an index into that order and
// settles ties by it.
Loaded<WaterBody> places_parse_water(const std::string& text) {
    static const std::map<std::string, int> kinds = {
        {"sea", 40},    {"ocean", 41}, {"bay", 42},   {"gulf", 43},  {"sound", 44},
        {"strait", 45}, {"basin", 46}, {"river", 47}, {"inlet", 48}, {"channel", 49}};
    std::vector<CsvLine> rows;
    std::string error;
    if (!rows_of(text, {"name", "kind", "lat", "lon", "radius_km"}, &rows, &error))
        return fail<WaterBody>(error);
    Loaded<WaterBody> out;
    for (const CsvLine& r : rows) {
        WaterBody w;
        if (!name_of(r, &w.name, &error) || !position(r, 2, &w.lat, &w.lon, &error))
            return fail<WaterBody>(error);
        auto k = kinds.find(r.fields[1]);
        if (k == kinds.end())
            return fail<WaterBody>("line " + std::to_string(r.number) + ": unknown kind " +
                                   r.fields[1]);
        w.kind = k->second;
        // Beyond half a turn the program's distance (a 16-bit root) could never reach it.
        if (!places_number(r.fields[4], &w.radius_km) || w.radius_km <= 0 || w.radius_km > 20000)
            return fail<WaterBody>("line " + std::to_string(r.number) +
                                   ": radius must be 0..20000 km");
        // The limit of 20000 km comes to 32743 here, just under the half turn of 32768.
        w.value = places_radius_bam(w.radius_km);
        out.items.push_back(std::move(w));
    }
    return out;
}

Loaded<WaterBody> places_load_water(const std::string& csv_path) {
    return from_file<WaterBody>(csv_path, places_parse_water);
}

// Works in binary angles throughout, on a flat approximation around the clicked point, and
// compares distances with the radius each body carries in value.
int places_water_at(const std::vector<WaterBody>& bodies, double lat, double lon) {
    const Angle plat = places_bam(lat), plon = places_bam(lon);
    const Q14 cos_lat = fx_cos(plat);
    int best = -1;
    int32_t best_d = INT32_MAX;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const int32_t radius = bodies[i].value;
        // The unsigned 16-bit cast wraps the difference, so it is taken modulo a full turn.
        const auto d_lat =
            static_cast<Angle>(static_cast<uint16_t>(plat - places_bam(bodies[i].lat)));
        // A centre farther off in latitude alone than its radius is skipped before the costlier
        // distance.
        if (std::abs(int32_t{d_lat}) > radius) continue;
        // Wrapping matters at the date line: from 179 east to a centre at 179 west the raw
        // difference is 65172, which becomes -364, or 2 degrees.
        const auto d_lon =
            static_cast<Angle>(static_cast<uint16_t>(plon - places_bam(bodies[i].lon)));
        // The cosine shrinks the east-west part; at latitude 60 a degree of longitude counts half.
        const int32_t d = fx_hypot2(fx_mul(d_lon, cos_lat), d_lat);
        // The strict comparison with best_d lets the earlier body win a tie.
        if (d <= radius && d < best_d) {
            best_d = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}
