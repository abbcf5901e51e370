#include "mapc/check_lakes.h"

#include "mapc/planar.h"

#include <cmath>

namespace {

struct AskedLake {
    double lat, lon;
    const char* name;
};
// Large lakes once drawn wrongly or not at all (a shared ring, a thin line, left out).
constexpr AskedLake LARGE_LAKES[] = {
    {47.97, -87.06, "Lake Superior"},  {42.97, -87.04, "Lake Michigan"},
    {44.70, -82.34, "Lake Huron"},     {38.62, 42.94, "Lake Van"},
    {58.80, 27.39, "Lake Peipus"},     {58.53, 14.68, "Lake Vattern"},
    {57.37, -102.46, "Reindeer Lake"}, {54.16, 109.01, "Lake Baikal"},
    {60.80, 31.61, "Lake Ladoga"},
};
// Lakes under the 1:50m set's size (their rings come from GSHHG's lake level) and two that
// set draws with a handful of points; the points are the lake list's own.
constexpr AskedLake SMALL_LAKES[] = {
    {41.017, 20.724, "Lake Ohrid"},      {40.958, 21.003, "Lake Prespa"},
    {46.4, 6.5, "Lake Geneva"},          {47.6, 9.4, "Lake Constance"},
    {45.539, 10.643, "Lake Garda"},      {45.995, 8.692, "Lake Maggiore"},
    {46.010, 9.261, "Lake Como"},        {37.707, 31.547, "Lake Beysehir"},
    {37.988, 30.884, "Lake Egirdir"},    {46.985, 18.077, "Lake Balaton"},
    {40.276, 45.386, "Lake Sevan"},      {48.559, -71.970, "Lac Saint-Jean"},
    {44.481, -73.330, "Lake Champlain"}, {55.460, -115.039, "Lesser Slave Lake"},
    {60.019, -99.756, "Nueltin Lake"},   {61.485, 25.432, "Lake Paijanne"},
};
constexpr int ALTITUDE = 250;
// The list named 96 lakes before the smaller ones joined it; 138 more followed.
constexpr int LAKES_WITH_SMALLER_MIN = 220;

void ask_lake(const RegionForEye& region_for_eye, const AskedLake& k, CheckReport* rep) {
    Region r;
    if (!region_for_eye(k.lat, k.lon, ALTITUDE, &r)) {
        rep->errors.push_back("no region reads for an eye over " + std::string(k.name));
        return;
    }
    const int16_t t = pick_tolerance(static_cast<int16_t>(ALTITUDE), 504);
    const int16_t got =
        point_query(r, static_cast<Angle>(std::lround(k.lat * BAM_PER_DEG)),
                    wrap_i16(std::lround(k.lon * BAM_PER_DEG)), QUERY_MODE_ANYTHING, t);
    const std::string said =
        got >= 0 ? feature_name(r.features, static_cast<uint16_t>(got)) : "(none)";
    if (said != k.name)
        rep->errors.push_back(std::string("lake ") + k.name + ": its middle answers " + said);
    region_free(r);
}

} // namespace

void check_lakes(const RegionForEye& region_for_eye, CheckReport* rep) {
    if (rep->lakes < LAKES_WITH_SMALLER_MIN)
        rep->errors.push_back("only " + std::to_string(rep->lakes) +
                              " lakes in the files: the smaller lakes are missing");
    for (const AskedLake& k : LARGE_LAKES) ask_lake(region_for_eye, k, rep);
    for (const AskedLake& k : SMALL_LAKES) ask_lake(region_for_eye, k, rep);
}
