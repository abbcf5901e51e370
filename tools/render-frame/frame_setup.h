// Setting up one globe frame outside the program: the eye, the moment (and so the Sun), the
// style and overlay settings, the map region, then drawing it into the emulated screen and
// writing the screen as a PNG. Shared by render-frame, the render goldens and the benchmark.
#pragma once

#include <string>

struct FrameRequest {
    double lat_deg = 0, lon_deg = 0; // the eye's geographic position
    int alt_km = 10000;
    double elev_deg = 0, azim_deg = 0, tilt_deg = 0;
    int lens_mm = 28;
    std::string utc = "1994-03-21T12:00"; // YYYY-MM-DDTHH:MM
    int style = 1;                        // 0 physical, 1 political, 2 polit plus
    int grid = 4;                         // grid increment choice 0..6, -1 for no grid
    bool tropics = false;
    int split = 0; // 0 none, 1 one (shown_unit), 2 all
    int shown_unit = -1;
    int rotation = 0;    // political colouring 1..5 ("A".."E"), 0 none chosen
    std::string map_dir; // folder with geofiles.reg and the region files; "" for none
    std::string region;  // region base name to load instead of asking the registry
};

// Camera, Sun, bands and settings from the request (the map is not touched). "" or an error.
std::string frame_prepare(const FrameRequest& request);
// Loads the region for the request's eye (or the named one) from map_dir; "" or an error.
std::string frame_load_map(const FrameRequest& request);
// Releases the region and the registry.
void frame_unload_map();
// render_frame into the screen (the emulated adapter must be in graphics mode).
void frame_draw();
// The screen as a 640x480 PNG; "" or an error.
std::string frame_write_png(const std::string& path);

// Writes a small hand-made region (fixture.geo) and its registry into folder: two countries,
// two states, a metro area, a river and a few symbols around 0..40E, 0..20N. "" or an error.
std::string frame_fixture_write(const std::string& folder);
