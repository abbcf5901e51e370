// Information topics of the larger cities, as text-compiler source: keyed by the city's name
// and its parent's name (its state, or else its country), as identification looks them up.
#pragma once

#include "mapc/attributes.h"
#include "mapc/planar.h"
#include "mapc/points.h"

#include <string>
#include <vector>

// Cities from this population, and every national capital, get a topic.
constexpr double CITY_TOPIC_POPULATION = 500000;

struct CityTopicReport {
    int topics = 0;
    int same_key = 0; // a second city keyed like an earlier one (left out)
};

// The source text ("@names City | Parent" and the lines), in the points' order.
std::string city_topics_source(const std::vector<MapPoint>& points, const PlanarMap& map,
                               const std::vector<AreaAttributes>& attrs, CityTopicReport* report);
