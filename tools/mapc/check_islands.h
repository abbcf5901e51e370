// Island groups drawn by the product's own renderer by day from 3000 and 5000 km: each must
// show at least half its real land area as land-coloured pixels, so that small islands do
// not vanish under their own coast strokes.
#pragma once

#include <string>
#include <vector>

struct IslandCount {
    std::string group;
    int alt_km = 0;
    int land_pixels = 0;    // pixels of the group's boxes drawn in a land colour
    double real_pixels = 0; // the group's land area over the area of a pixel below the eye
    int least = 0;          // fewer land pixels than this fail
};

struct IslandReport {
    std::vector<IslandCount> counts;
    std::vector<std::string> errors; // a frame that could not be drawn, or a group too small
};

// Draws each group from straight above its middle at local noon (the host is opened headless
// and closed again).
IslandReport island_check(const std::string& dir);
// Prints the counts and the errors; true when there are no errors.
bool island_check_print(const IslandReport& report);
