// Whole shore rings (land, lakes, islands in lakes) rebuilt from the binned netCDF shore file
// of Debian's gmt-gshhg packages. The file cuts every ring into pieces, one per bin of a
// regular grid (row 0 at the north pole), each piece's points as 16-bit offsets from its bin's
// south-west corner; a piece that leaves its bin ends on the bin's edge exactly where the
// ring's next piece, in the neighbouring bin, begins. Each piece names its ring, so the rings
// come back whole by joining the pieces of one ring end to start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GshhgPoint {
    double lat = 0;
    double lon = 0;
};

// Ring levels of the shore file.
constexpr int GSHHG_LAND = 1;
constexpr int GSHHG_LAKE = 2;
constexpr int GSHHG_ISLAND_IN_LAKE = 3;
constexpr int GSHHG_POND = 4;

struct GshhgRing {
    int id = 0;              // the ring's number in the file
    int level = 0;           // GSHHG_LAND .. GSHHG_POND (6: an ice shelf's grounding line)
    int parent = 0;          // the ring that holds it, -1 for none
    double area_km2 = 0;     // as the file states it
    bool river_lake = false; // a lake that is the wide part of a river (stated as a negative area)
    // Closed (first point repeated last); longitudes run on without a jump, starting in
    // -180..180, so a ring across the date line goes past 180.
    std::vector<GshhgPoint> pts;
};

// The file's arrays, as stored (the packed piece word unpacked by gshhg_rings).
struct GshhgBins {
    int bin_minutes = 0; // a bin's width and height
    int bins_lon = 0, bins_lat = 0;
    std::vector<int32_t> bin_first_piece; // per bin
    std::vector<int32_t> bin_pieces;      // per bin
    // Per piece: points << 9 | level << 6 | exit side << 3 | entry side (4: none, closed).
    std::vector<int32_t> piece_word;
    std::vector<int32_t> piece_first_point;
    std::vector<int32_t> piece_ring;
    std::vector<int32_t> ring_parent; // per ring
    std::vector<double> ring_area_km2;
    std::vector<uint16_t> point_dx, point_dy; // 1/65535 of a bin from its south-west corner
};

// Reads the arrays of a binned shore file (binned_GSHHS_?.nc); false with a reason.
bool gshhg_read_bins(const std::string& path, GshhgBins* out, std::string* error);

// The whole rings whose level lies in [level_lo, level_hi], by ring number. False (and no
// rings) when the arrays disagree or a ring's pieces do not join into one closed ring.
bool gshhg_rings(const GshhgBins& bins, int level_lo, int level_hi, std::vector<GshhgRing>* out,
                 std::string* error);

// Both steps for one file.
bool gshhg_load_rings(const std::string& path, int level_lo, int level_hi,
                      std::vector<GshhgRing>* out, std::string* error);

// Where Debian's gmt-gshhg-high puts the high-resolution shore file.
constexpr const char* GSHHG_HIGH_FILE = "/usr/share/gmt-gshhg/binned_GSHHS_h.nc";
