// Checking built map files as the product reads them: structure first, then whether the
// product's own point query names the country the source outlines hold.
#pragma once

#include "mapc/attributes.h"
#include "mapc/topojson.h"

#include <string>
#include <vector>

struct CheckOptions {
    int samples = 5000;       // land points to test
    double margin_deg = 0.5;  // distance kept from every outline
    unsigned seed = 20240601; // the points are the same on every run
    std::vector<int> altitudes = {250, 1000, 3000, 10000};
};

struct CheckReport {
    std::vector<std::string> errors; // structural faults; any one fails the check
    int files = 0, areas = 0, arcs = 0, deltas = 0;
    int largest_part = 0, largest_group = 0;
    int tested = 0, correct = 0; // queries over all altitudes
    int water_answers = 0;       // queries answered by a lake or river, not counted in tested
    int lakes = 0;               // distinct lakes over every file
    std::vector<std::pair<int, double>> per_altitude; // altitude, share correct
    std::vector<std::string> misses;                  // a few wrong answers, for the record
    std::vector<std::string> open_rings; // area outlines not closed in their class; any one fails
};

// Checks geofiles.reg, every region file it names and world.glo in dir.
CheckReport map_check(const std::string& dir, const Topology& topo, const CountryFacts& facts,
                      const CheckOptions& options);
