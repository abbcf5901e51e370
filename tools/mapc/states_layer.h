// States and provinces of the federations, drawn over their countries in fill class 3 with
// nothing named outside them, each under its country's record.
#pragma once

#include "mapc/attributes.h"
#include "mapc/planar.h"
#include "mapc/points.h"
#include "mapc/topojson.h"

#include <string>
#include <vector>

constexpr uint8_t KIND_STATE = 81; // drawn in every style, a political unit for Find

struct StatesReport {
    int states = 0, rings = 0, points = 0;
    int countries = 0;
    int places_in_states = 0;
};

// Reads the DCW file and us-atlas (under npm_root/node_modules), adds every state as an area
// under its country's record, gives the record the kind whose subdivision word fits (2
// "State", 3 "Province", 4 "Region") and moves the points that lie in a state under it. A
// source that is missing or damaged adds a line to *errors.
StatesReport states_add(const std::string& dcw_file, const std::string& npm_root,
                        const Topology& topo, const CountryFacts& facts, PlanarMap* map,
                        std::vector<AreaAttributes>* attrs, std::vector<MapPoint>* points,
                        std::vector<std::string>* errors);
