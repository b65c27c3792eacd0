/*
 * Builds one route plan from its server map and derives its display texts.
 * parseTrafficPlanWithXmap reads the scalar keys in a first pass and the steps (key 3) in a
 * second, so actionOrient and totalLength are set whatever order the keys arrive in.
 * parseTrafficStepArray composes each step's text with its neighbours, counts bus steps and fills
 * the summary strings. busStationList and addStation later turn the kept steps into a list of
 * distinct stops held in stationList_.
 */
#include "transit/records/traffic_plan.h"

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/language_format.h"

void TrafficPlan::parseTrafficPlanWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    dataRange = map->dataRange;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto number = xobject_cast<Xint>(pair.xObject);
        auto string = xobject_cast<Xstring>(pair.xObject);
        auto setText = [&](Text& field) {
            if (string) field = string->string;
        };
        switch (pair.key) {
            case 1: setText(planDescription); break;
            case 2: if (number) totalLength = number->value; break;
            case 16: setText(actionOrient); break;
            case 17: setText(carTimeEvaluation); break;
            case 18: setText(carTotalDistance); break;
            case 19: setText(carTrafficLightNum); break;
            case 20: setText(carTaxiCost); break;
            case 21: if (number) carBias = number->value; break;
            case 23: setText(footTimeEvaluation); break;
            case 24: setText(footTotalDistance); break;
            case 25: setText(footTaxiCost); break;
            case 33: setText(busTimeEvaluation); break;
            case 34: setText(busTotalDistance); break;
            case 35: setText(busTotalFootDistance); break;
            case 36: setText(busStopsNum); break;
            case 48: parsePlanTagArray(planTagArray, xobject_cast<Xarray>(pair.xObject).get()); break;
            default: break;
        }
    }
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (pair.key == 3) {
            if (auto array = xobject_cast<Xarray>(pair.xObject)) parseTrafficStepArray(trafficStepArray, array.get());
        }
    }
    // trafficStepArray holds only steps that got a description, so the ends are the first point of
    // the first kept step and the last point of the last one. With no kept steps both locations
    // keep their defaults.
    if (trafficStepArray.empty()) return;
    const TrafficStep& first = *trafficStepArray.front();
    if (!first.lonArray.empty() && !first.latArray.empty()) startLocation = {first.lonArray.front(), first.latArray.front()};
    const TrafficStep& last = *trafficStepArray.back();
    if (!last.lonArray.empty() && !last.latArray.empty()) endLocation = {last.lonArray.back(), last.latArray.back()};
}

void TrafficPlan::parseTrafficStepArray(std::vector<std::shared_ptr<TrafficStep>>& list, const Xarray* array) {
    // raw keeps every parsed step, including those whose text comes out empty, so each step's
    // neighbours are its true neighbours in the answer.
    list.clear();
    std::vector<std::shared_ptr<TrafficStep>> raw;
    if (array && array->elementArray) {
        for (const auto& element : *array->elementArray) {
            auto map = xobject_cast<Xmap>(element);
            if (!map) continue;
            auto step = std::make_shared<TrafficStep>();
            step->parseTrafficStepWithXmap(map.get());
            raw.push_back(std::move(step));
        }
    }
    std::string lineText;
    for (size_t k = 0; k < raw.size(); ++k) {
        TrafficStep& step = *raw[k];
        const TrafficStep* next = k + 1 < raw.size() ? raw[k + 1].get() : nullptr;
        const TrafficStep* prev = k > 0 ? raw[k - 1].get() : nullptr;
        // isFirstItem is true only for raw index 0; if that step gets no text, no kept step
        // carries the starting heading.
        step.setStepDescriptionWithnextTrafficStep(next, prev, actionOrient, k == 0);
        // Each bus step counts, named or not. From the second bus on, names are joined with an
        // arrow, e.g. lines "1" and "5" give "1→5".
        if (step.trafficStepType == TrafficStep::kBus) {
            ++transferTimes;
            if (step.buslineName && !step.buslineName->empty()) {
                if (transferTimes > 1 && !lineText.empty()) lineText += "→";
                lineText += *step.buslineName;
            }
        }
        if (step.stepDescription && !step.stepDescription->empty()) list.push_back(raw[k]);
    }
    // If no bus line was named, the text of the second raw step stands in, provided there are at
    // least two steps.
    if (lineText.empty() && raw.size() >= 2 && raw[1]->stepDescription) lineText = *raw[1]->stepDescription;
    busLineInfo = lineText;
    if (transferTimes == 0 && lineText.empty()) busLineInfo = AuxiliaryFunc::languageText("onFootOnly");
    // transferTimes counts bus steps, so 1 means a direct ride and 3 is shown as 2 transfers.
    if (transferTimes == 0)
        transferTimesInfo = AuxiliaryFunc::languageText("onFootOnly");
    else if (transferTimes == 1)
        transferTimesInfo = AuxiliaryFunc::languageText("directlyGo");
    else
        transferTimesInfo = LanguageFormat::formatLanguageText("transferTimes", {int32_t{transferTimes - 1}});
    // 850 gives totalMeter with 850; 2500 gives totalKiloMeter with 2.5; a negative length also
    // takes the kilometre form.
    if (totalLength >= 0 && totalLength < 1000)
        totalLengthInfo = LanguageFormat::formatLanguageText("totalMeter", {int64_t{totalLength}});
    else
        totalLengthInfo = LanguageFormat::formatLanguageText("totalKiloMeter", {static_cast<double>(totalLength) / 1000.0});
}

void TrafficPlan::parsePlanTagArray(std::vector<std::shared_ptr<PlanTag>>& list, const Xarray* array) {
    // A missing array leaves the tags as they were; a present but empty one clears them.
    if (!array || !array->elementArray) return;
    list.clear();
    for (const auto& element : *array->elementArray) {
        auto map = xobject_cast<Xmap>(element);
        if (!map) continue;
        auto tag = std::make_shared<PlanTag>();
        tag->parsePlanTagWithXmap(map.get());
        list.push_back(std::move(tag));
    }
}

std::optional<std::vector<std::shared_ptr<Place>>> TrafficPlan::busStationList() {
    stationList_.clear();
    std::map<std::string, std::shared_ptr<Place>> byName;
    const TrafficStep* previous = nullptr;
    for (const auto& step : trafficStepArray) {
        // A boarding stop is skipped when it has the same name as the stop the previous step (of
        // any kind) left at. For example, leaving at X and boarding again at X lists X once.
        bool boardsHere = step->upStop && !(previous && previous->downStop && *previous->downStop == *step->upStop);
        if (boardsHere && !step->lonArray.empty() && !step->latArray.empty())
            addStation(std::make_shared<Place>(*step->upStop, kit::Point{step->lonArray.front(), step->latArray.front()}),
                       byName);
        if (step->downStop) {
            kit::Point end{step->lonArray.empty() ? 0.0f : step->lonArray.back(),
                           step->latArray.empty() ? 0.0f : step->latArray.back()};
            addStation(std::make_shared<Place>(*step->downStop, end), byName);
        }
        previous = step.get();
    }
    if (stationList_.empty()) return std::nullopt;
    return stationList_;
}

void TrafficPlan::addStation(const std::shared_ptr<Place>& station,
                             std::map<std::string, std::shared_ptr<Place>>& nameToStationDictionary) {
    // A repeated name is dropped only when it lies within 200 of the last stop kept under that
    // name. A farther one is added and becomes the new reference: X at 0, X at 500 m, then X 100 m
    // from the second gives two entries.
    auto found = nameToStationDictionary.find(station->name);
    if (found != nameToStationDictionary.end() &&
        AuxiliaryFunc::distanceFromLocation(found->second->latlon, station->latlon) < 200)
        return;
    nameToStationDictionary[station->name] = station;
    stationList_.push_back(station);
}
