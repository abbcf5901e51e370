// Whole frames of the built map files drawn by the product's own renderer, from many eyes:
// the engine's point store holds a fixed number of points a frame, and a view that asks for
// more must not go unnoticed.
#pragma once

#include <string>
#include <vector>

struct FrameSweepOptions {
    int views = 1500; // random eyes, uniform on the globe, 250..15000 km, raised 0..60 degrees
    unsigned seed = 1994062; // the same eyes on every run
};

struct FrameSweepReport {
    int views = 0;
    int largest_points = 0, capacity = 0; // most points stored in one frame, and the store
    int largest_active_edges = 0;
    int coarser = 0;                // frames drawn a detail level or two coarser to fit the engine
    int full = 0;                   // frames that filled its point store or edge table even so
    std::vector<std::string> worst; // a few of them, for the record
    std::string error;              // a frame that could not be set up
    std::string map_dir;
    std::vector<std::string> fill_faults; // places drawn as sea that are land, or the reverse
};

// Draws the views into the emulated screen (the host is opened headless and closed again).
FrameSweepReport frame_sweep(const std::string& dir, const FrameSweepOptions& options);
