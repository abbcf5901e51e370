// A hand-made binned shore file for the tests: 4 x 2 bins of 90 degrees, row 0 to the north,
// pieces given by bin, ring, level and offsets; written under the file's own variable names.
#pragma once

#include "gshhg/gshhg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#ifdef BELVU_GSHHG_NETCDF
#include <netcdf.h>
#endif

namespace {

struct ShorePiece {
    int bin, ring, level;
    bool closed;
    std::vector<std::pair<int, int>> pts; // offsets from the bin's south-west corner
};

GshhgBins shore_bins(const std::vector<ShorePiece>& shore, std::vector<int32_t> parents,
                     std::vector<double> areas) {
    GshhgBins b;
    b.bin_minutes = 90 * 60;
    b.bins_lon = 4;
    b.bins_lat = 2;
    b.ring_parent = std::move(parents);
    b.ring_area_km2 = std::move(areas);
    for (int bin = 0; bin < 8; ++bin) {
        b.bin_first_piece.push_back(static_cast<int32_t>(b.piece_word.size()));
        int n = 0;
        for (const ShorePiece& p : shore) {
            if (p.bin != bin) continue;
            const int side = p.closed ? 4 : 1;
            b.piece_word.push_back(static_cast<int32_t>(p.pts.size()) << 9 | p.level << 6 |
                                   side << 3 | (p.closed ? 4 : 3));
            b.piece_first_point.push_back(static_cast<int32_t>(b.point_dx.size()));
            b.piece_ring.push_back(p.ring);
            for (auto [x, y] : p.pts) {
                b.point_dx.push_back(static_cast<uint16_t>(x));
                b.point_dy.push_back(static_cast<uint16_t>(y));
            }
            ++n;
        }
        b.bin_pieces.push_back(n);
    }
    return b;
}

#ifdef BELVU_GSHHG_NETCDF

void put(int nc, const char* name, int dim, nc_type type, const void* data) {
    int id = 0;
    ASSERT_EQ(nc_def_var(nc, name, type, 1, &dim, &id), NC_NOERR);
    ASSERT_EQ(nc_enddef(nc), NC_NOERR);
    int rc = NC_NOERR;
    if (type == NC_INT)
        rc = nc_put_var_int(nc, id, static_cast<const int*>(data));
    else if (type == NC_SHORT)
        rc = nc_put_var_short(nc, id, static_cast<const short*>(data));
    else
        rc = nc_put_var_double(nc, id, static_cast<const double*>(data));
    ASSERT_EQ(rc, NC_NOERR) << name;
    ASSERT_EQ(nc_redef(nc), NC_NOERR);
}

// The arrays under the shore file's own names and types: offsets 0..65535 as signed shorts.
void write_shore_file(const std::filesystem::path& path, const GshhgBins& b) {
    int nc = 0;
    ASSERT_EQ(nc_create(path.c_str(), NC_CLOBBER, &nc), NC_NOERR);
    int one = 0, rings = 0, bins = 0, pieces = 0, points = 0;
    nc_def_dim(nc, "Dimension_of_scalar", 1, &one);
    nc_def_dim(nc, "Dimension_of_polygon_array", b.ring_parent.size(), &rings);
    nc_def_dim(nc, "Dimension_of_bin_arrays", b.bin_pieces.size(), &bins);
    nc_def_dim(nc, "Dimension_of_segment_arrays", b.piece_word.size(), &pieces);
    nc_def_dim(nc, "Dimension_of_point_arrays", b.point_dx.size(), &points);
    put(nc, "Bin_size_in_minutes", one, NC_INT, &b.bin_minutes);
    put(nc, "N_bins_in_360_longitude_range", one, NC_INT, &b.bins_lon);
    put(nc, "N_bins_in_180_degree_latitude_range", one, NC_INT, &b.bins_lat);
    put(nc, "Id_of_parent_polygons", rings, NC_INT, b.ring_parent.data());
    put(nc, "The_km_squared_area_of_polygons", rings, NC_DOUBLE, b.ring_area_km2.data());
    put(nc, "Id_of_first_segment_in_a_bin", bins, NC_INT, b.bin_first_piece.data());
    std::vector<short> n(b.bin_pieces.begin(), b.bin_pieces.end());
    put(nc, "N_segments_in_a_bin", bins, NC_SHORT, n.data());
    put(nc, "Embedded_npts_levels_exit_entry_for_a_segment", pieces, NC_INT, b.piece_word.data());
    put(nc, "Id_of_first_point_in_a_segment", pieces, NC_INT, b.piece_first_point.data());
    put(nc, "Id_of_GSHHS_ID", pieces, NC_INT, b.piece_ring.data());
    std::vector<short> dx, dy;
    for (uint16_t v : b.point_dx) dx.push_back(static_cast<short>(v));
    for (uint16_t v : b.point_dy) dy.push_back(static_cast<short>(v));
    put(nc, "Relative_longitude_from_SW_corner_of_bin", points, NC_SHORT, dx.data());
    put(nc, "Relative_latitude_from_SW_corner_of_bin", points, NC_SHORT, dy.data());
    ASSERT_EQ(nc_close(nc), NC_NOERR);
}

#endif

} // namespace
