// The Digital Chart of the World's states as packed for GMT in one netCDF file, with their
// names in dcw-states.txt beside it.
#include "states/states_readers.h"

#include <fstream>
#include <sstream>

#ifdef BELVU_STATES_NETCDF
#include <netcdf.h>
#endif

namespace {

// The names file drives the load: read_names turns its lines into entries, and the country and
// state codes of an entry give the names of the two netCDF variables that read_state decodes into
// loose rings. states_assemble then makes polygons of them. states_read_dcw stops at the first
// failure and may leave earlier states in *out, so the caller must discard them.
struct Entry {
    std::string iso2, code, name;
};

bool read_names(const std::string& path, std::vector<Entry>* out, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Entry e;
        words >> e.iso2 >> e.code;
        std::getline(words >> std::ws, e.name);
        // Words missing from a short line leave their fields empty, so this one test covers them
        // too. "BR SP Sao Paulo" passes with "Sao Paulo" as the name, since getline takes the rest
        // of the line.
        if (e.iso2.size() != 2 || e.code.empty() || e.name.empty()) {
            *error = path + ":" + std::to_string(number) + ": not 'CC CODE Name'";
            return false;
        }
        out->push_back(std::move(e));
    }
    return true;
}

// "Quebec (Québec)" is the name and a second one.
void split_name(const std::string& full, StateShape* s) {
    size_t open = full.find(" (");
    if (open != std::string::npos && full.back() == ')') {
        s->name = ascii_name(full.substr(0, open));
        s->alt_name = ascii_name(full.substr(open + 2, full.size() - open - 3));
        if (s->alt_name == s->name) s->alt_name.clear();
    } else {
        s->name = ascii_name(full);
    }
}

std::string dir_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

#ifdef BELVU_STATES_NETCDF

struct Axis {
    std::vector<unsigned short> v;
    double min = 0, scale = 0;
};

bool read_axis(int nc, const std::string& var, Axis* a, std::string* why) {
    int id = 0, ndims = 0, dim = 0;
    size_t len = 0;
    int rc = nc_inq_varid(nc, var.c_str(), &id);
    if (rc == NC_NOERR) rc = nc_inq_varndims(nc, id, &ndims);
    // nc_inq_vardimid writes one id per dimension, and dim has room for one.
    if (rc == NC_NOERR && ndims != 1) {
        *why = var + " is not one-dimensional";
        return false;
    }
    if (rc == NC_NOERR) rc = nc_inq_vardimid(nc, id, &dim);
    if (rc == NC_NOERR) rc = nc_inq_dimlen(nc, dim, &len);
    if (rc == NC_NOERR) rc = nc_get_att_double(nc, id, "min", &a->min);
    if (rc == NC_NOERR) rc = nc_get_att_double(nc, id, "scale", &a->scale);
    if (rc == NC_NOERR) {
        a->v.resize(len);
        if (len > 0) rc = nc_get_var_ushort(nc, id, a->v.data());
    }
    if (rc != NC_NOERR) {
        *why = var + ": " + nc_strerror(rc);
        return false;
    }
    // read_state divides by the scale; the negated test also turns away NaN.
    if (!(a->scale > 0)) {
        *why = var + ": scale is not positive";
        return false;
    }
    return true;
}

constexpr unsigned short RING_START = 65535;

bool read_state(int nc, const Entry& e, StateShape* s, std::string* why) {
    Axis lon, lat;
    std::string var = e.iso2 + e.code;
    if (!read_axis(nc, var + "_lon", &lon, why) || !read_axis(nc, var + "_lat", &lat, why))
        return false;
    if (lon.v.size() != lat.v.size()) {
        *why = var + ": longitudes and latitudes differ in number";
        return false;
    }
    std::vector<StateRing> rings;
    for (size_t k = 0; k < lon.v.size(); ++k) {
        // A ring also opens on the first point when the data has no leading marker. Markers in a
        // row leave empty rings, which states_assemble drops.
        if (lon.v[k] == RING_START || rings.empty()) rings.emplace_back();
        if (lon.v[k] == RING_START) continue;
        // With min -10 and scale 100 a stored 250 becomes -7.5.
        rings.back().push_back({lon.min + lon.v[k] / lon.scale, lat.min + lat.v[k] / lat.scale});
    }
    s->country_iso2 = e.iso2;
    s->code = e.code;
    split_name(e.name, s);
    s->polygons = states_assemble(std::move(rings));
    return true;
}

#endif

} // namespace

bool states_read_dcw(const std::string& path, std::vector<StateShape>* out, std::string* error) {
    std::vector<Entry> names;
    if (!read_names(dir_of(path) + "/dcw-states.txt", &names, error)) return false;
#ifdef BELVU_STATES_NETCDF
    int nc = 0;
    int rc = nc_open(path.c_str(), NC_NOWRITE, &nc);
    if (rc != NC_NOERR) {
        *error = path + ": " + nc_strerror(rc);
        return false;
    }
    bool ok = true;
    for (const Entry& e : names) {
        StateShape s;
        std::string why;
        if (!read_state(nc, e, &s, &why)) {
            *error = path + ": " + why;
            ok = false;
            break;
        }
        out->push_back(std::move(s));
    }
    // The loop breaks rather than returns, so the file is closed after a failure too.
    nc_close(nc);
    return ok;
#else
    *error = path + ": built without netCDF";
    return false;
#endif
}
