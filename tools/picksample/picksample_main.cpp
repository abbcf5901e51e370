// picksample: clicks the shipped map as a user checks it. The eye goes straight above sample
// places (cities of every country, land points well inside a country, open sea, lake middles)
// at several altitudes; each frame is drawn, then the screen centre is clicked through the
// program's own click path (screen_to_globe, then identify_point). At 250 km each city is
// also clicked on the pixel of its drawn symbol. Prints the rates and every failure; exits 1
// when a centre click names nothing, land well inside a country is named as sea, a lake
// middle is not named as its lake, or a city's symbol does not name the city.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "core/core.h"
#include "display/display.h"
#include "features/features.h"
#include "frame_setup.h"
#include "host/run.h"
#include "mapdata/mapdata.h"
#include "render/render.h"

namespace {

constexpr int ALTITUDES[] = {250, 1000, 3000, 10000, 15000};
constexpr int SYMBOL_ALTITUDE = 250;
constexpr const char* UTC = "1994-06-21T12:00";
constexpr double KM_PER_BAM = 40030.0 / 65536.0;

enum SampleKind { CITY, LAND, SEA, LAKE, SAMPLE_KINDS };
const char* const KIND_LABEL[SAMPLE_KINDS] = {"city", "land", "sea", "lake"};

struct Sample {
    SampleKind kind;
    Angle lat, lon;
    std::string name;    // the city or lake, the sea's name
    std::string country; // of a city or land point
};

double deg_of(Angle a) {
    return a * 360.0 / 65536.0;
}

// A fixed sequence, so that every run draws the same places.
struct Lcg {
    uint32_t s;
    double next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    }
};

bool is_political(uint8_t k) {
    return (k >= 2 && k <= 6) || k == 107;
}

// The country a feature stands under ("" when none within its parent chain).
std::string country_of(const TableHeader& t, int16_t i) {
    for (int step = 0; i >= 0 && i < t.total && step < FEATURE_PARENT_STEPS_MAX; ++step) {
        const uint8_t* f = table_element(t, static_cast<uint16_t>(i));
        if (is_political(feature_kind(f))) return feature_name(t, static_cast<uint16_t>(i));
        i = feature_parent(f);
    }
    return "";
}

enum Answer { NOTHING, SEA_BODY, INLAND_WATER, ON_LAND };

// Salt water by its kind's name; lakes, reservoirs and rivers apart; everything else is land.
Answer answer_of(const TableHeader& t, int16_t i) {
    if (i < 0 || i >= t.total) return NOTHING;
    const char* k = kind_name(table_element(t, static_cast<uint16_t>(i)));
    for (const char* sea :
         {"Ocean", "Sea", "Bay", "Harbor", "Gulf", "Sound", "Strait", "Basin", "Inlet", "Channel"})
        if (std::strcmp(k, sea) == 0) return SEA_BODY;
    for (const char* water : {"Lake", "Reserv", "River"})
        if (std::strcmp(k, water) == 0) return INLAND_WATER;
    return ON_LAND;
}

// The registry's region for an eye, loaded into g_region unless it is there already.
bool ensure_region(int alt, Angle lat, Angle lon) {
    const int16_t e = region_select(static_cast<int16_t>(alt), lat, lon);
    if (e < 0) return false;
    if (g_region.entry == e) return true;
    if (g_region.entry >= 0) region_free();
    g_region.entry = -1;
    if (!region_load(registry_name(g_registry, static_cast<uint16_t>(e)))) return false;
    g_region.entry = e;
    return true;
}

// A region of its own, read for the truth of a place: every area at its finest level, so the
// places' classes come from the full outlines, not from what a frame would draw.
struct TruthRegion {
    Region r;
    int16_t entry = -1;
    bool load(int16_t e) {
        if (entry == e) return true;
        if (entry >= 0) region_free(r);
        entry = -1;
        if (!region_load(registry_name(g_registry, static_cast<uint16_t>(e)), r)) return false;
        for (int i = 0; i < r.features.count1; ++i)
            feature_set_level(table_element(r.features, static_cast<uint16_t>(i)), 9);
        entry = e;
        return true;
    }
    ~TruthRegion() {
        if (entry >= 0) region_free(r);
    }
};

int16_t truth_query(TruthRegion& tr, double lat, double lon) {
    const Angle a = static_cast<Angle>(std::lround(lat * 65536.0 / 360.0));
    const Angle o = wrap_i16(std::lround(lon * 65536.0 / 360.0));
    return point_query(tr.r, a, o, QUERY_MODE_ANYTHING, 1);
}

// A place is well inside its class when the points 1.5 degrees of arc around it agree.
bool well_inside(TruthRegion& tr, double lat, double lon, Answer want, const std::string& country) {
    for (int k = 0; k < 8; ++k) {
        const double b = k * M_PI / 4;
        const double la = lat + 1.5 * std::cos(b);
        const double lo = lon + 1.5 * std::sin(b) / std::cos(la * M_PI / 180);
        const int16_t i = truth_query(tr, la, lo);
        if (answer_of(tr.r.features, i) != want) return false;
        if (want == ON_LAND && country_of(tr.r.features, i) != country) return false;
    }
    return true;
}

// Cities of every country from the 250 km files: up to per_country each, drawn at random.
void add_cities(std::vector<Sample>* out, int per_country, Lcg& rng) {
    std::map<std::string, std::vector<Sample>> by_country;
    std::map<std::pair<int, int>, bool> seen;
    for (int e = 0; e < g_registry.total; ++e) {
        const RegionBounds b = registry_bounds(g_registry, static_cast<uint16_t>(e));
        if (b.alt_low > SYMBOL_ALTITUDE || b.alt_high <= SYMBOL_ALTITUDE) continue;
        TruthRegion tr;
        if (!tr.load(static_cast<int16_t>(e))) continue;
        const TableHeader& t = tr.r.features;
        for (int i = t.count1 + 1; i < t.total; ++i) {
            const uint8_t* f = table_element(t, static_cast<uint16_t>(i));
            if (feature_kind(f) < 10 || feature_kind(f) > 20) continue;
            if (std::abs(int{feature_lat(f)}) > 15000) continue; // beyond 82 degrees
            if (seen[{feature_lat(f), feature_lon(f)}]) continue;
            seen[{feature_lat(f), feature_lon(f)}] = true;
            const std::string country = country_of(t, static_cast<int16_t>(i));
            by_country[country].push_back({CITY, feature_lat(f), feature_lon(f),
                                           feature_name(t, static_cast<uint16_t>(i)), country});
        }
    }
    // Cities once named only by their country when clicked on their symbols, and coastal
    // towns that once gave no answer or the wrong sea: always in the sample.
    static const char* const ALWAYS[] = {"Salihorsk",   "Daugavpils", "Winterthur", "Vantaa",
                                         "Pecs",        "Luxembourg", "Seraing",    "Guanare",
                                         "Belize City", "Tanga",      "Benguela",   "Mossel Bay"};
    for (const char* name : ALWAYS) {
        bool found = false;
        for (auto& [country, cities] : by_country) {
            for (size_t k = 0; k < cities.size() && !found; ++k) {
                if (cities[k].name != name) continue;
                out->push_back(cities[k]);
                cities.erase(cities.begin() + static_cast<long>(k));
                found = true;
            }
        }
        if (!found) std::printf("city not in the map: %s\n", name);
    }
    for (auto& [country, cities] : by_country) {
        for (int n = 0; n < per_country && !cities.empty(); ++n) {
            const size_t k = static_cast<size_t>(rng.next() * static_cast<double>(cities.size()));
            out->push_back(cities[k]);
            cities.erase(cities.begin() + static_cast<long>(k));
        }
    }
}

// Random points of the sphere, kept when their class holds 1.5 degrees around them.
void add_points(std::vector<Sample>* out, Answer want, int count, Lcg& rng) {
    TruthRegion tr;
    int kept = 0;
    for (int draws = 0; kept < count && draws < count * 400; ++draws) {
        const double lat = std::asin(2 * rng.next() - 1) * 180 / M_PI;
        const double lon = 360 * rng.next() - 180;
        if (std::abs(lat) > 80) continue;
        const Angle a = static_cast<Angle>(std::lround(lat * 65536.0 / 360.0));
        const Angle o = wrap_i16(std::lround(lon * 65536.0 / 360.0));
        const int16_t e = region_select(SYMBOL_ALTITUDE, a, o);
        if (e < 0 || !tr.load(e)) continue;
        const int16_t i = truth_query(tr, deg_of(a), deg_of(o));
        if (answer_of(tr.r.features, i) != want) continue;
        const std::string country = want == ON_LAND ? country_of(tr.r.features, i) : "";
        if (want == ON_LAND && country.empty()) continue;
        if (!well_inside(tr, deg_of(a), deg_of(o), want, country)) continue;
        out->push_back({want == ON_LAND ? LAND : SEA, a, o,
                        feature_name(tr.r.features, static_cast<uint16_t>(i)), country});
        ++kept;
    }
}

// Middles of large lakes, each well inside its water.
struct LakeMiddle {
    double lat, lon;
    const char* name;
};
constexpr LakeMiddle LAKES[] = {
    {47.97, -87.06, "Lake Superior"},    {42.97, -87.04, "Lake Michigan"},
    {44.70, -82.34, "Lake Huron"},       {42.20, -81.20, "Lake Erie"},
    {43.65, -77.80, "Lake Ontario"},     {38.62, 42.94, "Lake Van"},
    {58.80, 27.39, "Lake Peipus"},       {58.53, 14.68, "Lake Vattern"},
    {59.00, 13.60, "Lake Vanern"},       {57.37, -102.46, "Reindeer Lake"},
    {54.16, 109.01, "Lake Baikal"},      {60.80, 31.61, "Lake Ladoga"},
    {61.70, 35.50, "Lake Onega"},        {-1.00, 33.00, "Lake Victoria"},
    {-6.50, 29.80, "Lake Tanganyika"},   {-12.50, 34.40, "Lake Malawi"},
    {66.00, -120.50, "Great Bear Lake"}, {61.50, -114.50, "Great Slave Lake"},
    {52.80, -98.00, "Lake Winnipeg"},    {-15.80, -69.40, "Lake Titicaca"},
    {42.45, 77.30, "Issyk-Kul"},         {11.60, -85.40, "Lake Nicaragua"},
    {42.0, 51.0, "Caspian Sea"},
};

// The lakes of the list that the map holds (a lake left out of the map is reported apart).
void add_lakes(std::vector<Sample>* out, std::vector<std::string>* absent) {
    for (const LakeMiddle& k : LAKES) {
        const Angle a = static_cast<Angle>(std::lround(k.lat * 65536.0 / 360.0));
        const Angle o = wrap_i16(std::lround(k.lon * 65536.0 / 360.0));
        const int16_t e = region_select(SYMBOL_ALTITUDE, a, o);
        TruthRegion tr;
        bool held = false;
        if (e >= 0 && tr.load(e)) {
            const TableHeader& t = tr.r.features;
            for (int i = 0; i < t.count1 && !held; ++i)
                held = std::strcmp(feature_name(t, static_cast<uint16_t>(i)), k.name) == 0;
        }
        if (!held) {
            absent->push_back(std::string(k.name) + " (not in the map)");
            continue;
        }
        // The middle is taken from the lake's own ring: an island or a cape of the ring there
        // is the map's shape, not a fault of the click.
        const int16_t i = truth_query(tr, deg_of(a), deg_of(o));
        if (i < 0 ||
            std::strcmp(feature_name(tr.r.features, static_cast<uint16_t>(i)), k.name) != 0) {
            absent->push_back(std::string(k.name) + " (its ring does not hold the point)");
            continue;
        }
        out->push_back({LAKE, a, o, k.name, ""});
    }
}

// The eye straight above (lat, lon) at alt, the frame drawn as the program draws it.
bool draw_above(Angle lat, Angle lon, int alt) {
    FrameRequest r;
    r.lat_deg = deg_of(lat);
    r.lon_deg = deg_of(lon);
    r.alt_km = alt;
    r.utc = UTC;
    if (!frame_prepare(r).empty()) return false;
    if (!ensure_region(alt, g_camera.lat, camera_geo_lon(g_camera))) return false;
    frame_draw();
    return error_ok();
}

// The click of the main loop: the pick, then the identification.
int16_t click(int16_t x, int16_t y) {
    g_identification = identification_defaults();
    screen_to_globe(g_camera, x, y);
    identify_point(g_camera);
    return g_identification.point_valid ? g_identification.feature : -2;
}

std::string said(int16_t f) {
    if (f == -2) return "(no point)";
    if (f < 0) return "(a bare point)";
    const TableHeader& t = g_region.features;
    const uint8_t* r = table_element(t, static_cast<uint16_t>(f));
    std::string s = std::string(kind_name(r)) + ": " + feature_name(t, static_cast<uint16_t>(f));
    const std::string c = country_of(t, f);
    if (!c.empty() && c != feature_name(t, static_cast<uint16_t>(f))) s += " (" + c + ")";
    return s;
}

// The drawn symbol of the city at (lat, lon) in the loaded region, or -1.
int16_t city_feature(const Sample& s) {
    const TableHeader& t = g_region.features;
    for (int i = t.count1 + 1; i < t.total; ++i) {
        const uint8_t* f = table_element(t, static_cast<uint16_t>(i));
        if (feature_lat(f) == s.lat && feature_lon(f) == s.lon &&
            s.name == feature_name(t, static_cast<uint16_t>(i)))
            return static_cast<int16_t>(i);
    }
    return -1;
}

ScreenPoint symbol_pixel(Angle lat, Angle lon) {
    ScreenPoint sp{};
    project_point(g_camera,
                  vec_from_geo(lat, wrap_i16(int32_t{lon} + g_camera.earth_turn), g_camera.radius),
                  sp);
    return sp;
}

struct Tally {
    int tried = 0, right = 0, nothing = 0, as_sea = 0, as_land = 0;
};

} // namespace

int main(int argc, char** argv) {
    std::string map_dir;
    int per_country = 1, land = 120, sea = 60;
    uint32_t seed = 20260101u;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--verbose") {
            verbose = true;
        } else if (i + 1 < argc && a == "--map") {
            map_dir = argv[++i];
        } else if (i + 1 < argc && a == "--cities") {
            per_country = std::atoi(argv[++i]);
        } else if (i + 1 < argc && a == "--land") {
            land = std::atoi(argv[++i]);
        } else if (i + 1 < argc && a == "--sea") {
            sea = std::atoi(argv[++i]);
        } else if (i + 1 < argc && a == "--seed") {
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: picksample --map DIR [--cities N] [--land N] [--sea N] "
                                 "[--seed N] [--verbose]\n");
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::current_path(map_dir, ec);
    if (map_dir.empty() || ec) {
        std::fprintf(stderr, "picksample: cannot enter the map folder %s\n", map_dir.c_str());
        return 2;
    }
    HostConfig cfg;
    cfg.heap_kb = 1024;
    host_open_headless(cfg);
    display_enter_graphics();
    palette_load(1);
    if (!registry_load()) {
        std::fprintf(stderr, "picksample: cannot read geofiles.reg\n");
        return 1;
    }
    g_view_options = view_options_defaults();
    g_region.entry = -1;

    std::vector<Sample> samples;
    std::vector<std::string> absent;
    Lcg rng{seed};
    add_cities(&samples, per_country, rng);
    add_points(&samples, ON_LAND, land, rng);
    add_points(&samples, SEA_BODY, sea, rng);
    add_lakes(&samples, &absent);
    int count[SAMPLE_KINDS] = {};
    for (const Sample& s : samples) ++count[s.kind];
    std::printf("samples: %d cities, %d land points, %d sea points, %d lakes\n", count[CITY],
                count[LAND], count[SEA], count[LAKE]);
    for (const std::string& n : absent) std::printf("lake left out: %s\n", n.c_str());

    int failures = 0;
    const auto fail = [&](const char* what, const Sample& s, int alt, int16_t got) {
        ++failures;
        std::printf("FAIL %s: %s %s%s%s at %.4f %.4f from %d km: %s\n", what, KIND_LABEL[s.kind],
                    s.name.c_str(), s.country.empty() ? "" : ", ", s.country.c_str(), deg_of(s.lat),
                    deg_of(s.lon), alt, said(got).c_str());
        if (std::getenv("PICKSAMPLE_DEBUG") == nullptr) return;
        // The query's classes as the click left them: which rays named which area.
        const TableHeader& t = g_region.features;
        const auto nm = [&](int16_t i) {
            return i >= 0 && i < t.total ? feature_name(t, static_cast<uint16_t>(i)) : "-";
        };
        std::printf("  pick %d %d (place %d %d), tolerance %d\n", g_camera.pick_lat,
                    g_camera.pick_lon, s.lat, s.lon, g_point_query.tolerance);
        for (int i = t.count1; i < t.total; ++i) {
            const uint8_t* f = table_element(t, static_cast<uint16_t>(i));
            if (!kind_is_water_point(feature_kind(f))) continue;
            const int32_t d =
                fx_hypot2(fx_mul(wrap_i16(int32_t{g_camera.pick_lon} - feature_lon(f)),
                                 fx_cos(g_camera.pick_lat)),
                          wrap_i16(int32_t{g_camera.pick_lat} - feature_lat(f)));
            if (d < 4 * feature_magnitude(f))
                std::printf("  water %s at %d, radius %d\n", nm(static_cast<int16_t>(i)), d,
                            feature_magnitude(f));
        }
        for (int i = 0; i < g_region.arcs.total; ++i) {
            const uint8_t* a = table_element(g_region.arcs, static_cast<uint16_t>(i));
            const int16_t b = arc_side_b(a), sa = arc_side_a(a);
            const int16_t side = b >= 0 ? b : sa;
            if (side < 0 || country_of(t, side) != s.country) continue;
            const int lb = b >= 0 ? feature_level(table_element(t, static_cast<uint16_t>(b))) : -1;
            const int la =
                sa >= 0 ? feature_level(table_element(t, static_cast<uint16_t>(sa))) : -1;
            std::printf("  arc %d kind %x sides %s/%s levels %d/%d min %d first %d %d\n", i,
                        arc_kind(a), nm(b), nm(sa), lb, la, arc_min_level(a), arc_lat(a),
                        arc_lon(a));
        }
        for (int c = 0; c < QUERY_CLASS_COUNT; ++c) {
            const QueryClass& q = g_point_query.classes[c];
            if (q.parallel_dist == QUERY_NONE && q.meridian_dist == QUERY_NONE) continue;
            std::printf("  class %d: parallel %s (%d) meridian %s (%d)\n", c, nm(q.parallel_area),
                        q.parallel_dist, nm(q.meridian_area), q.meridian_dist);
        }
    };
    // Where the centre click lands against the place below the eye, in km (north positive).
    double north_sum = 0;
    int north_n = 0;
    for (int alt : ALTITUDES) {
        Tally tally[SAMPLE_KINDS];
        for (const Sample& s : samples) {
            if (!draw_above(s.lat, s.lon, alt)) {
                fail("frame", s, alt, -2);
                continue;
            }
            const int16_t got = click(SCREEN_CENTRE_X, SCREEN_CENTRE_Y);
            if (alt == SYMBOL_ALTITUDE && g_identification.point_valid) {
                north_sum += (g_camera.pick_lat - s.lat) * KM_PER_BAM;
                ++north_n;
            }
            const TableHeader& t = g_region.features;
            const Answer a = got >= 0 ? answer_of(t, got) : NOTHING;
            Tally& k = tally[s.kind];
            ++k.tried;
            if (got == -2 || (got < 0 && g_identification.pole_region == 0)) {
                ++k.nothing;
                fail("centre click names nothing", s, alt, got);
                continue;
            }
            if (a == SEA_BODY) ++k.as_sea;
            if (a == ON_LAND) ++k.as_land;
            const std::string name = got >= 0 ? feature_name(t, static_cast<uint16_t>(got)) : "";
            switch (s.kind) {
            case CITY:
                if (name == s.name || country_of(t, got) == s.country) ++k.right;
                break;
            case LAND:
                if (a == ON_LAND && country_of(t, got) == s.country) ++k.right;
                if (a == SEA_BODY) fail("inland named as sea", s, alt, got);
                break;
            case SEA:
                if (a == SEA_BODY) ++k.right;
                // Open sea 1.5 degrees from any coast is never land close to the ground.
                if (alt == SYMBOL_ALTITUDE && a == ON_LAND)
                    fail("open sea named as land", s, alt, got);
                break;
            case LAKE:
                if (name == s.name)
                    ++k.right;
                else if (alt == SYMBOL_ALTITUDE)
                    fail("lake not named as itself", s, alt, got);
                break;
            default:
                break;
            }
            if (verbose)
                std::printf("  %d km %s %s: %s\n", alt, KIND_LABEL[s.kind], s.name.c_str(),
                            said(got).c_str());
        }
        for (int kind = 0; kind < SAMPLE_KINDS; ++kind) {
            const Tally& k = tally[kind];
            if (k.tried == 0) continue;
            std::printf(
                "%5d km %-5s %4d clicks: %5.1f %% right, %d nothing, %d as sea, %d as land\n", alt,
                KIND_LABEL[kind], k.tried, 100.0 * k.right / k.tried, k.nothing, k.as_sea,
                k.as_land);
        }
    }
    std::printf("centre clicks at %d km: the picked point lies %.2f km north of the place on "
                "average\n",
                SYMBOL_ALTITUDE, north_n > 0 ? north_sum / north_n : 0.0);

    // Each city clicked on the pixel of its drawn symbol.
    int symbols = 0, named = 0, overlapped = 0, hidden = 0;
    double symbol_north = 0, symbol_far = 0; // the picked point against the city, km
    for (const Sample& s : samples) {
        if (s.kind != CITY) continue;
        if (!draw_above(s.lat, s.lon, SYMBOL_ALTITUDE)) continue;
        const int16_t f = city_feature(s);
        if (f < 0 ||
            !feature_on_screen(table_element(g_region.features, static_cast<uint16_t>(f)))) {
            ++hidden;
            continue;
        }
        const ScreenPoint sp = symbol_pixel(s.lat, s.lon);
        ++symbols;
        const int16_t got = click(sp.x, sp.y);
        if (g_camera.pick_valid) {
            symbol_north += (g_camera.pick_lat - s.lat) * KM_PER_BAM;
            symbol_far = std::max(symbol_far, std::abs(g_camera.pick_lat - s.lat) * KM_PER_BAM);
        }
        if (got == f) {
            ++named;
            continue;
        }
        // Another point feature drawn on the very same pixel (an airport beside its town): the
        // click is on both symbols and either answer is right.
        if (got >= 0 && got >= g_region.features.count1) {
            const uint8_t* o = table_element(g_region.features, static_cast<uint16_t>(got));
            const ScreenPoint op = symbol_pixel(feature_lat(o), feature_lon(o));
            if (feature_on_screen(o) && op.x == sp.x && op.y == sp.y) {
                ++overlapped;
                continue;
            }
        }
        fail("city symbol does not name the city", s, SYMBOL_ALTITUDE, got);
        std::printf("  clicked %d,%d: the pick lies %d north, %d east of the city (binary "
                    "angle), tolerance %d\n",
                    sp.x, sp.y, wrap_i16(int32_t{g_camera.pick_lat} - s.lat),
                    fx_mul(wrap_i16(int32_t{g_camera.pick_lon} - s.lon), fx_cos(s.lat)),
                    g_point_query.tolerance);
    }
    std::printf("city symbols at %d km: %d clicked, %d named the city, %d another symbol on the "
                "same pixel, %d not drawn\n",
                SYMBOL_ALTITUDE, symbols, named, overlapped, hidden);
    std::printf("clicks on city symbols: the picked point lies %.2f km north of the city on "
                "average, at most %.2f km north or south\n",
                symbols > 0 ? symbol_north / symbols : 0.0, symbol_far);
    std::printf("%d failures\n", failures);
    region_free();
    registry_free();
    host_close();
    return failures == 0 ? 0 : 1;
}
