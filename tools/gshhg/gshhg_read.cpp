// Reading the binned shore file's arrays with the netCDF library.
#include "gshhg/gshhg.h"

#include <type_traits>

#ifdef BELVU_GSHHG_NETCDF
#include <netcdf.h>
#endif

#ifdef BELVU_GSHHG_NETCDF
namespace {

// One variable: its length along its single dimension (1 for a scalar) and its values.
struct Reader {
    int nc = 0;
    std::string why;

    bool length(const char* name, int* id, size_t* len) {
        int rc = nc_inq_varid(nc, name, id), ndims = 0, dim = 0;
        if (rc == NC_NOERR) rc = nc_inq_varndims(nc, *id, &ndims);
        if (rc == NC_NOERR && ndims != 1) rc = NC_EDIMSIZE;
        if (rc == NC_NOERR) rc = nc_inq_vardimid(nc, *id, &dim);
        if (rc == NC_NOERR) rc = nc_inq_dimlen(nc, dim, len);
        if (rc != NC_NOERR) why = std::string(name) + ": " + nc_strerror(rc);
        return rc == NC_NOERR;
    }
    int scalar(const char* name) {
        int id = 0, v = 0;
        size_t len = 0;
        if (why.empty() && length(name, &id, &len)) {
            const int rc = len == 1 ? nc_get_var_int(nc, id, &v) : NC_EDIMSIZE;
            if (rc != NC_NOERR) why = std::string(name) + ": " + nc_strerror(rc);
        }
        return v;
    }
    template <class T> void array(const char* name, std::vector<T>* out) {
        int id = 0;
        size_t len = 0;
        if (!why.empty() || !length(name, &id, &len)) return;
        out->assign(len, T{});
        int rc = NC_NOERR;
        if (len == 0) return;
        if constexpr (std::is_same_v<T, int32_t>)
            rc = nc_get_var_int(nc, id, out->data());
        else if constexpr (std::is_same_v<T, uint16_t>)
            rc = nc_get_var_ushort(nc, id, out->data()); // stored as short, read as 0..65535
        else
            rc = nc_get_var_double(nc, id, out->data());
        // Offsets are stored as signed shorts holding 0..65535: the library refuses the
        // conversion of negative values to unsigned, so read those as raw shorts instead.
        if constexpr (std::is_same_v<T, uint16_t>)
            if (rc == NC_ERANGE) {
                std::vector<short> raw(len);
                rc = nc_get_var_short(nc, id, raw.data());
                for (size_t i = 0; i < len; ++i) (*out)[i] = static_cast<uint16_t>(raw[i]);
            }
        if (rc != NC_NOERR) why = std::string(name) + ": " + nc_strerror(rc);
    }
};

} // namespace
#endif

bool gshhg_read_bins(const std::string& path, GshhgBins* out, std::string* error) {
#ifdef BELVU_GSHHG_NETCDF
    Reader r;
    int rc = nc_open(path.c_str(), NC_NOWRITE, &r.nc);
    if (rc != NC_NOERR) {
        *error = path + ": " + nc_strerror(rc);
        return false;
    }
    GshhgBins b;
    b.bin_minutes = r.scalar("Bin_size_in_minutes");
    b.bins_lon = r.scalar("N_bins_in_360_longitude_range");
    b.bins_lat = r.scalar("N_bins_in_180_degree_latitude_range");
    r.array("Id_of_first_segment_in_a_bin", &b.bin_first_piece);
    r.array("N_segments_in_a_bin", &b.bin_pieces);
    r.array("Embedded_npts_levels_exit_entry_for_a_segment", &b.piece_word);
    r.array("Id_of_first_point_in_a_segment", &b.piece_first_point);
    r.array("Id_of_GSHHS_ID", &b.piece_ring);
    r.array("Id_of_parent_polygons", &b.ring_parent);
    r.array("The_km_squared_area_of_polygons", &b.ring_area_km2);
    r.array("Relative_longitude_from_SW_corner_of_bin", &b.point_dx);
    r.array("Relative_latitude_from_SW_corner_of_bin", &b.point_dy);
    nc_close(r.nc);
    if (!r.why.empty()) {
        *error = path + ": " + r.why;
        return false;
    }
    *out = std::move(b);
    return true;
#else
    (void)out;
    *error = path + ": built without netCDF, the shore file cannot be read";
    return false;
#endif
}

bool gshhg_load_rings(const std::string& path, int level_lo, int level_hi,
                      std::vector<GshhgRing>* out, std::string* error) {
    GshhgBins bins;
    if (!gshhg_read_bins(path, &bins, error)) return false;
    if (gshhg_rings(bins, level_lo, level_hi, out, error)) return true;
    *error = path + ": " + *error;
    return false;
}
