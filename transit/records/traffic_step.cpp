/*
 * Parses one route leg from its server map and composes its instruction line from language phrases
 * looked up by key. parseTrafficStepWithXmap fills the fields by key.
 * setStepDescriptionWithnextTrafficStep then picks the bus, car or walking composer, and the
 * walking one chooses a bus-plan or foot-plan form by looking at its neighbours. Each composer
 * appends the names and phrases it emphasises to attributeStrArray as it goes. The car and
 * foot-plan forms strip one trailing comma at the end.
 */
#include "transit/records/traffic_step.h"

#include <cstdio>

#include "context/auxiliary_func_alerts.h"
#include "protocol/auxiliary_func_arrays.h"

namespace {

std::string text(const char* key) { return AuxiliaryFunc::languageText(key); }

bool isEmpty(const TrafficStep::Text& value) { return !value || value->empty(); }

std::string withoutSpaces(std::string value) {
    // Only ASCII spaces are removed; other whitespace stays.
    std::erase(value, ' ');
    return value;
}

std::string kilometres(int64_t metres) {
    char buffer[64];
    // Two decimals, e.g. 1234 m gives "1.23" and 1500 gives "1.50".
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(metres) / 1000.0);
    return buffer;
}

void dropFinalComma(std::string& line) {
    // Only one trailing comma is removed; text ending in anything else is kept.
    if (!line.empty() && line.back() == ',') line.pop_back();
}

// The verb and facility phrases of a walking facility; none for other values.
std::optional<std::pair<const char*, const char*>> facility(int32_t extraInfo) {
    switch (extraInfo) {
        // The first item is the verb key and the second the facility key; both go through the
        // language lookup.
        case 1: return std::pair{"passThrough", "zhiTi"};
        case 2: return std::pair{"passThrough", "fuTi"};
        case 3: return std::pair{"passThrough", "jieTi"};
        case 4: return std::pair{"passThrough", "xiePo"};
        case 11:
        // 11 and 12 share the same phrases.
        case 12: return std::pair{"walkThrough", "renXingHengDao"};
        case 13: return std::pair{"walkThrough", "diXiaTongDao"};
        case 14: return std::pair{"walkOver", "guoJieTianQiao"};
        default: return std::nullopt;
    }
}

// The phrase of a turn: forward, backward, left, and right for anything else.
std::string turnPhrase(const std::string& turn, bool walking) {
    // Turn texts are compared with the looked-up words, so they must match exactly; any text that
    // matches none of them reads as right.
    if (turn == text("forward")) return text(walking ? "walkForward" : "straightDrive");
    if (turn == text("backward")) return text(walking ? "turnBackward" : "turnBack");
    if (turn == text("left")) return text(walking ? "toLeft" : "turnLeft");
    return text(walking ? "toRight" : "turnRight");
}

}  // namespace

void TrafficStep::parseTrafficStepWithXmap(const Xmap* map) {
    // A map with no pairs changes nothing.
    if (!map || !map->xkeyValuePairArray || map->xkeyValuePairArray->empty()) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (!pair.xObject) continue;
        auto number = xobject_cast<Xint>(pair.xObject);
        auto string = xobject_cast<Xstring>(pair.xObject);
        // Integer fields take only number values and text fields only strings, so a mistyped value
        // leaves the field as it was. Numbers are narrowed to 32 bits.
        auto setInt = [&](int32_t& field) {
            if (number) field = static_cast<int32_t>(number->value);
        };
        auto setText = [&](Text& field) {
            if (string) field = string->string;
        };
        switch (pair.key) {
            case 0: setInt(trafficStepType); break;
            case 1: if (number) distance = number->value; break;
            case 2: AuxiliaryFunc::parseAscendingFloatArray(lonArray, xobject_cast<Xarray>(pair.xObject).get()); break;
            case 3: AuxiliaryFunc::parseAscendingFloatArray(latArray, xobject_cast<Xarray>(pair.xObject).get()); break;
            case 16: setInt(extraInfo); break;
            // Road names, foot (17) and car (48) alike, lose their spaces before they are stored.
            case 17: if (string && string->string) currentFootRoadName = withoutSpaces(std::string(*string->string)); break;
            case 18: setText(footTurnOrient); break;
            case 19: setInt(isFootRoundabout); break;
            case 32: setText(upStop); break;
            case 33: setText(downStop); break;
            case 34: setText(laststop); break;
            case 35: setInt(numCrossStation); break;
            case 36: setText(buslineName); break;
            case 37: setText(originStationName); break;
            case 38: setText(terminalStationName); break;
            case 39: setText(tickePriceInfo); break;
            case 40: setText(serviceTime); break;
            case 41: setText(serviceCompany); break;
            case 48: if (string && string->string) currentCarRoadName = withoutSpaces(std::string(*string->string)); break;
            case 49: setText(carTurnOrient); break;
            case 50: setText(highwayEnter); break;
            case 51: setInt(isCarRoundabout); break;
            case 52: setInt(isChargeSection); break;
            case 53: setText(rampInfo); break;
            case 54: setText(highwayOrient); break;
            case 55: setInt(isNotSubway); break;
            case 56: setText(subWayEnter); break;
            default: break;
        }
    }
}

void TrafficStep::setStepDescriptionWithnextTrafficStep(const TrafficStep* next, const TrafficStep* prev,
                                                        const Text& actionOrient, bool isFirstItem) {
    // Any other step type leaves stepDescription as it was, so the plan later leaves such a step
    // out of its kept steps.
    switch (trafficStepType) {
        case kCar: stepDescription = getCarStepDescriptionWithnextTrafficStep(next, actionOrient, isFirstItem); break;
        case kBus: stepDescription = getBusStepDescription(); break;
        case kWalking:
            stepDescription = getFootStepDescriptionWithnextTrafficStep(next, prev, actionOrient, isFirstItem);
            break;
        default: break;
    }
}

std::string TrafficStep::getBusStepDescription() {
    std::string line;
    if (buslineName) line += text("by") + *buslineName;
    // The count shown is one more than numCrossStation, e.g. 3 shows 4. A negative count drops the
    // whole phrase.
    if (numCrossStation >= 0)
        line += "," + text("across") + std::to_string(numCrossStation + 1) + text("station") + ",";
    if (downStop) {
        line += text("arriveAt") + *downStop;
        attributeStrArray.push_back(*downStop);
    }
    // The entrance text gets a fixed suffix and is also emphasised.
    if (!isEmpty(subWayEnter)) {
        line += "," + *subWayEnter + "出站";
        attributeStrArray.push_back(*subWayEnter);
    }
    return line;
}

std::string TrafficStep::getFootStepDescriptionWithnextTrafficStep(const TrafficStep* next, const TrafficStep* prev,
                                                                   const Text& actionOrient, bool isFirstStep) {
    // A walking leg counts as part of a bus plan when either neighbour is a bus step or it has no
    // neighbours at all. A single walking step therefore gets the short distance-only form with no
    // turns.
    bool inBusPlan = (prev && prev->trafficStepType == kBus) || (next && next->trafficStepType == kBus) ||
                     (!next && !prev);
    if (inBusPlan) return getFootStepDescriptionInBusPlanWithnextTrafficStep(next, prev, isFirstStep);
    return getFootStepDescriptionInFootPlanWithnextTrafficStep(next, actionOrient, isFirstStep);
}

std::string TrafficStep::getFootStepDescriptionInBusPlanWithnextTrafficStep(const TrafficStep* next,
                                                                            const TrafficStep*, bool) {
    // Distance is always given in metres here, even above 1000.
    std::string line = text("onFootAbout") + std::to_string(distance) + text("meter");
    // The stop and entrance are named only when the next step has a boarding stop.
    if (next && next->upStop) {
        line += text("arriveAt") + *next->upStop;
        attributeStrArray.push_back(*next->upStop);
        if (!isEmpty(subWayEnter)) {
            line += "," + *subWayEnter + "进站";
            attributeStrArray.push_back(*subWayEnter);
        }
    }
    return line;
}

std::string TrafficStep::getFootStepDescriptionInFootPlanWithnextTrafficStep(const TrafficStep* next,
                                                                             const Text& actionOrient,
                                                                             bool isFirstStep) {
    std::string line;
    // The heading is stated only on the plan's first step, and only when it has text.
    if (isFirstStep && !isEmpty(actionOrient)) {
        line += text("fromStart") + *actionOrient + text("actionorient") + ",";
        attributeStrArray.push_back(*actionOrient);
    }
    // A road name takes priority over the roundabout flag; with neither, there is no road phrase.
    if (!isEmpty(currentFootRoadName)) {
        line += text("following") + *currentFootRoadName;
        attributeStrArray.push_back(*currentFootRoadName);
    } else if (isFootRoundabout == 1) {
        line += text("followingRoundabout");
    }
    // A zero or negative distance adds no walk phrase; 850 gives metres and 1500 gives "1.50"
    // kilometres.
    if (distance > 0 && distance < 1000)
        line += text("walk") + std::to_string(distance) + text("meter") + ",";
    else if (distance >= 1000)
        line += text("walk") + kilometres(distance) + text("kiloMeter") + ",";
    if (auto phrases = facility(extraInfo)) line += text(phrases->first) + text(phrases->second);
    // This checks only that a turn is present, so an empty turn text still goes through
    // turnPhrase.
    if (footTurnOrient) {
        std::string phrase = turnPhrase(*footTurnOrient, true);
        line += phrase;
        attributeStrArray.push_back(phrase);
    }
    // Names the road or roundabout this leg leads into, taken from the next step.
    if (next && !isEmpty(next->currentFootRoadName)) {
        line += text("goInto") + *next->currentFootRoadName;
        attributeStrArray.push_back(*next->currentFootRoadName);
    } else if (next && next->isFootRoundabout == 1) {
        line += text("goIntoRoundabout");
    }
    dropFinalComma(line);
    return line;
}

std::string TrafficStep::getCarStepDescriptionWithnextTrafficStep(const TrafficStep* next, const Text& actionOrient,
                                                                  bool isFirstStep) {
    std::string line;
    if (isFirstStep && !isEmpty(actionOrient)) {
        line += text("fromStart") + *actionOrient + text("actionorient") + ",";
        attributeStrArray.push_back(*actionOrient);
    }
    if (!isEmpty(currentCarRoadName)) {
        line += text("following") + *currentCarRoadName + text("drive");
        attributeStrArray.push_back(*currentCarRoadName);
    } else if (isCarRoundabout == 1) {
        line += text("followingRoundabout") + text("drive");
    } else {
        // With neither a road name nor a roundabout, only the drive verb comes before the
        // distance.
        line += text("drive");
    }
    // Unlike walking, every distance below 1000, zero and negatives included, is written in
    // metres, so a car line always states a distance.
    if (distance < 1000)
        line += std::to_string(distance) + text("meter") + ",";
    else
        line += kilometres(distance) + text("kiloMeter") + ",";
    if (carTurnOrient) {
        std::string phrase = turnPhrase(*carTurnOrient, false);
        line += phrase;
        attributeStrArray.push_back(phrase);
    }
    if (next && !isEmpty(next->currentCarRoadName)) {
        line += text("goInto") + *next->currentCarRoadName;
        attributeStrArray.push_back(*next->currentCarRoadName);
    } else if (next && next->isCarRoundabout == 1) {
        line += text("goIntoRoundabout");
    }
    // The distance phrase always ends in a comma, so without a turn or a next road this removes
    // it.
    dropFinalComma(line);
    return line;
}
