// Choosing the reader by the source's name, and the ASCII form of names.
#include "states/states.h"
#include "states/states_readers.h"

// The suffix of the source picks the reader: .nc goes to states_read_dcw, .json to
// states_read_topojson, whose arcs states_from_topology then stitches into shapes unless the
// caller asked for the topology itself. Both loaders empty *out before reading and again on
// failure, so a caller gets a complete result or an empty one. The suffix must match in lower
// case.
std::string states_us_atlas_file(const std::string& npm_root) {
    return npm_root + "/node_modules/us-atlas/states-10m.json";
}

namespace {

bool ends_with(const std::string& s, const std::string& tail) {
    // The length test comes first because the subtraction would wrap round for a shorter name.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

bool states_load(const std::string& source, std::vector<StateShape>* out, std::string* error) {
    out->clear();
    bool ok = false;
    if (ends_with(source, ".nc")) {
        ok = states_read_dcw(source, out, error);
    } else if (ends_with(source, ".json")) {
        StateTopology topo;
        ok = states_read_topojson(source, &topo, error);
        if (ok) *out = states_from_topology(topo);
    } else {
        *error = source + ": not a .nc or .json source";
    }
    // A reader may have added states before it failed, as the DCW reader does.
    if (!ok) out->clear();
    return ok;
}

bool states_load_topology(const std::string& source, StateTopology* out, std::string* error) {
    *out = StateTopology{};
    if (!ends_with(source, ".json")) {
        *error = source + ": only a TopoJSON source has shared arcs";
        return false;
    }
    if (states_read_topojson(source, out, error)) return true;
    *out = StateTopology{};
    return false;
}
