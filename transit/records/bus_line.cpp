/*
 * Reads bus stops, bus lines and bus-line search answers out of keyed protocol maps, where each
 * field arrives under an integer key. A search answer page parses its lines and stops. Each line
 * reads its own stops through the shared stop-array reader and then builds its summary texts from
 * what it read. A line records, by index, which kept raw page it came from, alongside its byte
 * range in that page.
 */
#include "transit/records/bus_line.h"

#include "protocol/auxiliary_func_arrays.h"
#include "context/language_format.h"

namespace {

// Coordinates arrive as integers in units of 1/100000 degree: 11640000 gives 116.4.
float degrees(int64_t value) { return static_cast<float>(static_cast<double>(value) / 100000.0); }

}  // namespace

void BusStop::parseBusStopWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto number = xobject_cast<Xint>(pair.xObject);
        switch (pair.key) {
            // A value of another kind than expected is skipped, and the field keeps its earlier
            // value.
            case 1: if (number) stopIndex = static_cast<int32_t>(number->value); break;
            case 2: if (number) location.x = degrees(number->value); break;
            case 3: if (number) location.y = degrees(number->value); break;
            case 16:
                if (auto text = xobject_cast<Xstring>(pair.xObject)) stopName = text->string;
                break;
            case 32:
                AuxiliaryFunc::parseStringArray(lineArray, xobject_cast<Xarray>(pair.xObject).get());
                break;
            default: break;
        }
    }
    allLineInfo.clear();
    for (const std::string& line : lineArray) {
        // Example: lines "1" and "5" give "1，5"; no lines give an empty text.
        if (!allLineInfo.empty()) allLineInfo += "，";
        allLineInfo += line;
    }
}

void BusLine::parseStopArray(std::vector<std::shared_ptr<BusStop>>& list, const Xarray* array) {
    if (!array || !array->elementArray || array->elementArray->empty()) return;
    for (const auto& element : *array->elementArray) {
        auto map = xobject_cast<Xmap>(element);
        if (!map) continue;
        auto stop = std::make_shared<BusStop>();
        stop->parseBusStopWithXmap(map.get());
        list.push_back(std::move(stop));
    }
}

void BusLine::parseBusLineWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    // The line counts as decoded as soon as the map has pairs, even if none of its keys is known.
    hasDecode_ = true;
    dataRange = map->dataRange;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto text = xobject_cast<Xstring>(pair.xObject);
        switch (pair.key) {
            case 1:
                if (auto number = xobject_cast<Xint>(pair.xObject)) totalLength = number->value;
                break;
            case 2:
                AuxiliaryFunc::parseAscendingFloatArray(lonArray, xobject_cast<Xarray>(pair.xObject).get());
                break;
            case 3:
                AuxiliaryFunc::parseAscendingFloatArray(latArray, xobject_cast<Xarray>(pair.xObject).get());
                break;
            // Key 16 sets the name only when the string is present, whereas key 17 stores the
            // optional as it comes.
            case 16: if (text && text->string) lineName = *text->string; break;
            case 17: if (text) serviceTime = text->string; break;
            case 32: parseStopArray(stopArray, xobject_cast<Xarray>(pair.xObject).get()); break;
            default: break;
        }
    }
    // Example: a totalLength of 12500 passes 12.5 to the "totalKiloMeter" text.
    totalLengthInfo = LanguageFormat::formatLanguageText(
        "totalKiloMeter", {static_cast<double>(totalLength) / 1000.0});
    acrossStopInfo = LanguageFormat::formatLanguageText(
        "acrossNumStop", {static_cast<int32_t>(stopArray.size())});
    // The end names are set only when there are stops; with a single stop, start and end are the
    // same name, and lineInfo below needs at least two stops.
    if (!stopArray.empty()) {
        startName = stopArray.front()->stopName;
        endName = stopArray.back()->stopName;
    }
    if (stopArray.size() >= 2) lineInfo = stopArray[1]->stopName;
}

bool BusLine::hasTotalLengthInfo() const { return totalLengthInfo && !totalLengthInfo->empty(); }

const std::vector<std::shared_ptr<Place>>& BusLine::busStopList() {
    // The list is built from stopArray on the first call; stops added later do not appear in it,
    // and a nameless stop gets an empty name.
    if (!busStopList_) {
        busStopList_.emplace();
        for (const auto& stop : stopArray)
            busStopList_->push_back(std::make_shared<Place>(stop->stopName.value_or(""), stop->location));
    }
    return *busStopList_;
}

void BusLineResult::parseBusLineResultWithXmap(const Xmap* map, const std::vector<uint8_t>& data) {
    // An empty body is refused before anything is kept, so page indexes count only pages that were
    // read.
    if (!map || !map->xkeyValuePairArray || data.empty()) return;
    // The copy is pushed before the lines are read because parseLineArray takes the page count
    // minus one as each line's page index; lines of the first page get 0.
    rawBusLineDataArray.push_back(data);
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto number = xobject_cast<Xint>(pair.xObject);
        switch (pair.key) {
            case 0: if (number) type = static_cast<int32_t>(number->value); break;
            case 1: if (number) totalNum = static_cast<int32_t>(number->value); break;
            case 16: parseLineArray(lineArray, xobject_cast<Xarray>(pair.xObject).get()); break;
            case 32: BusLine::parseStopArray(stopArray, xobject_cast<Xarray>(pair.xObject).get()); break;
            default: break;
        }
    }
}

void BusLineResult::parseLineArray(std::vector<std::shared_ptr<BusLine>>& list, const Xarray* array) {
    if (!array || !array->elementArray) return;
    for (const auto& element : *array->elementArray) {
        auto map = xobject_cast<Xmap>(element);
        if (!map) continue;
        auto line = std::make_shared<BusLine>();
        line->dataIndex = static_cast<int32_t>(rawBusLineDataArray.size()) - 1;
        line->parseBusLineWithXmap(map.get());
        list.push_back(std::move(line));
    }
}

size_t BusLineResult::heldCount() const {
    // kNothing, kUnsupported and any other type value count as holding nothing.
    if (type == kLines) return lineArray.size();
    if (type == kStops) return stopArray.size();
    return 0;
}
