// One leg of a route plan (walking, bus or car) and the instruction line composed for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/xobject.h"

class TrafficStep {
public:
    enum Type { kWalking = 1, kBus = 2, kCar = 3 };
    using Text = std::optional<std::string>;

    // Fills the fields from a step map; values of another kind than their key takes are ignored.
    void parseTrafficStepWithXmap(const Xmap* map);
    // Composes stepDescription for the step's kind from its own facts and its neighbours';
    // any other kind gets none.
    void setStepDescriptionWithnextTrafficStep(const TrafficStep* next, const TrafficStep* prev,
                                               const Text& actionOrient, bool isFirstItem);

    std::string getBusStepDescription();
    std::string getCarStepDescriptionWithnextTrafficStep(const TrafficStep* next, const Text& actionOrient,
                                                         bool isFirstStep);
    std::string getFootStepDescriptionWithnextTrafficStep(const TrafficStep* next, const TrafficStep* prev,
                                                          const Text& actionOrient, bool isFirstStep);
    std::string getFootStepDescriptionInBusPlanWithnextTrafficStep(const TrafficStep* next,
                                                                   const TrafficStep* prev, bool isFirstStep);
    std::string getFootStepDescriptionInFootPlanWithnextTrafficStep(const TrafficStep* next,
                                                                    const Text& actionOrient, bool isFirstStep);

    int32_t trafficStepType = 0;
    int64_t distance = 0;
    std::vector<float> lonArray, latArray;
    int32_t extraInfo = 0;
    Text currentFootRoadName, footTurnOrient;
    int32_t isFootRoundabout = 0;
    Text upStop, downStop, laststop;
    int32_t numCrossStation = 0;
    Text buslineName, originStationName, terminalStationName, tickePriceInfo, serviceTime, serviceCompany;
    Text currentCarRoadName, carTurnOrient, highwayEnter;
    int32_t isCarRoundabout = 0;
    int32_t isChargeSection = 0;
    Text rampInfo, highwayOrient;
    int32_t isNotSubway = 0;
    Text subWayEnter;
    Text stepDescription;
    // The parts of the text to emphasise, in the order they were added.
    std::vector<std::string> attributeStrArray;
};
