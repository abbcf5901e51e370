// States and provinces of the large federations, read from open sources for the map compiler:
// the Digital Chart of the World as packed for GMT (netCDF, eight countries) and the US Census
// outlines as TopoJSON (shared arcs).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

using StatePoint = std::pair<double, double>; // longitude, latitude in degrees
// A closed ring (first point == last). Longitudes lie in -180..180 and no ring crosses the
// antimeridian: rings that did are cut there, with points at exactly 180 or -180.
using StateRing = std::vector<StatePoint>;
// Outer ring first, counter-clockwise in the (lon, lat) plane; then its holes, clockwise.
using StatePolygon = std::vector<StateRing>;

struct StateShape {
    std::string country_iso2; // "US", "AU", ...
    std::string name;         // ASCII, accents dropped: "Sao Paulo"
    std::string alt_name;     // a second name the source gives ("Hong Kong"), else empty
    std::string code;         // the source's state code: "TX", "NSW", "MOW"
    std::vector<StatePolygon> polygons;
};

// The same states as a topology of shared arcs, from a TopoJSON source. Arcs are in degrees;
// a ring is a list of arc references, ~i meaning arc i reversed; rings keep the source's
// orientation (exterior clockwise, as world-atlas has them).
struct StateTopology {
    struct State {
        std::string country_iso2, name, alt_name, code;
        std::vector<std::vector<std::vector<int>>> polygons; // polygon -> rings -> arc refs
    };
    std::vector<std::vector<StatePoint>> arcs;
    std::vector<State> states;
};

// Where the sources are installed: the Debian package's file, and the npm package's file
// under a folder holding node_modules.
inline constexpr const char* STATES_DCW_FILE = "/usr/share/gmt-dcw/dcw-gmt.nc";
std::string states_us_atlas_file(const std::string& npm_root);

// Reads every state of `source`, chosen by its name: "*.nc" a DCW netCDF file (its state names
// from dcw-states.txt beside it), "*.json" a us-atlas states topology (the 50 states and DC;
// the insular areas are countries of their own on the world map and are left out). False with
// a message naming the file on any error; *out is then empty.
bool states_load(const std::string& source, std::vector<StateShape>* out, std::string* error);

// The shared-arc form, for TopoJSON sources only (a netCDF source has no arcs: false).
bool states_load_topology(const std::string& source, StateTopology* out, std::string* error);
// Stitches a topology's arcs into rings, oriented and cut as StateShape says.
std::vector<StateShape> states_from_topology(const StateTopology& topo);

// Geometry helpers.
struct StateBox {
    double west = 0, south = 0, east = 0, north = 0;
};
StateBox state_box(const StateShape& s);
size_t state_point_count(const StateShape& s);
// Even-odd over all rings: inside an outer ring and not inside one of its holes.
bool state_contains(const StateShape& s, double lon, double lat);
// Twice the signed area in square degrees (positive counter-clockwise).
double ring_area2(const StateRing& r);

// Whether neighbouring states of one country share their border vertices. A vertex of one
// state counts as a border vertex when another state of the country has a vertex within
// near_deg of it; the counts say how close the nearest such vertex is.
struct StateSharing {
    size_t vertices = 0;        // all ring vertices of the country's states (closing points not)
    size_t border_vertices = 0; // with another state's vertex within near_deg
    size_t exact = 0;           // ... at exactly the same coordinates
    size_t within_1e5 = 0;      // ... within 1e-5 degrees (about 1 m), exact ones included
    size_t within_1e4 = 0;      // ... within 1e-4 degrees
    size_t within_1e3 = 0;      // ... within 1e-3 degrees
};
StateSharing states_measure_sharing(const std::vector<StateShape>& states,
                                    const std::string& country_iso2, double near_deg);
// Moves each vertex of a state onto the nearest vertex of an earlier state of the country
// within tolerance_deg, so borders digitised alike but quantised apart become exactly shared.
// Returns the number of vertices moved; rings that collapse are dropped.
size_t states_snap_shared(std::vector<StateShape>* states, const std::string& country_iso2,
                          double tolerance_deg);

// Internals shared by the readers, exposed for their tests.

// Turns loose rings of one state (any orientation, holes not marked) into polygons: a ring
// inside an odd number of the others is a hole of the smallest ring around it; repeated points
// and rings without area are dropped. Longitudes may run past 180 (0..360 as the DCW has
// them); the result is oriented and cut at the antimeridian.
std::vector<StatePolygon> states_assemble(std::vector<StateRing> rings);
// Orients a polygon and cuts it where it crosses the antimeridian; longitudes in, unwrapped
// along the polygon, may run from -360 to 360; out, every polygon lies in -180..180.
std::vector<StatePolygon> states_cut_antimeridian(StatePolygon poly);
