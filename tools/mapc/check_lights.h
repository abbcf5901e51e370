// City lights in the built map files: how many each tier of files holds, and whether the
// product's renderer shows every city of the lights' population as at least one lit pixel on
// the night side, from eyes at every altitude.
#pragma once

#include <string>
#include <vector>

struct LitCity {
    std::string name;
    double lat = 0, lon = 0;
    double population = 0;
};

struct LightTierCount {
    std::string tier; // "world", "m" or "f" files
    int files = 0;
    int areas = 0;      // light areas (kind 183), distinct over the tier's files
    int light_only = 0; // cities kept only for their lights (kinds 34 to 36), distinct
    int cities = 0;     // cities with a light among them, by either record or as a lit city
};

struct LightFrameCount {
    int alt_km = 0;
    int in_view = 0; // cities of the list on the screen and clearly on the night side
    int shown = 0;   // those with a lit pixel on or next to their place
};

struct LightCheckReport {
    std::vector<LightTierCount> tiers;
    std::vector<LightFrameCount> frames; // by altitude, over every eye
    std::vector<std::string> errors;     // any one fails the check
    std::vector<std::string> dark;       // a few cities left dark, for the record
    // Spots inside two overlapping lights, seen at night from 250 km over Tokyo and London:
    // how many were on the screen, and how many of those showed no lit pixel.
    int overlaps_seen = 0, overlaps_dark = 0;
    std::vector<std::string> overlap_dark; // a few of the dark ones, for the record
};

// The cities: every one the files should light (from 150,000 people).
LightCheckReport lights_check(const std::string& dir, const std::vector<LitCity>& cities);
