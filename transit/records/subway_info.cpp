/*
 * Turns the subway maps of a station place into records. Each parse method walks the map's pairs
 * through eachPair and copies text values by key with takeText. A nested array goes to fillList,
 * which builds one child record per map element by calling the child's own parse method. This is
 * how a line fills its directions and an exit its nearby stations, so a whole tree fills from one
 * top call.
 */
#include "transit/records/subway_info.h"

namespace {

// Walks the pairs that carry a value, in order.
template <class F>
void eachPair(const Xmap* map, F&& f) {
    // With no map or no pair array there is nothing to walk, and the caller's fields stay as they
    // were.
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray)
        if (pair.xObject) f(pair);
}

void takeText(std::optional<std::string>& field, const XkeyValuePair& pair) {
    // A value that is not a string leaves the field untouched, so a wrongly typed pair never
    // clears an earlier text.
    if (auto text = xobject_cast<Xstring>(pair.xObject)) field = text->string;
}

// Replaces the list by one record per map element; a missing or empty array leaves it.
template <class Record>
void fillList(std::vector<std::shared_ptr<Record>>& list, const Xarray* array,
              void (Record::*parse)(const Xmap*)) {
    // This is checked before clearing, so an array with no elements keeps the previous list
    // instead of emptying it.
    if (!array || !array->elementArray || array->elementArray->empty()) return;
    list.clear();
    for (const auto& element : *array->elementArray) {
        auto map = xobject_cast<Xmap>(element);
        // Elements that are not maps are skipped, so the list may be shorter than the array.
        if (!map) continue;
        auto record = std::make_shared<Record>();
        ((*record).*parse)(map.get());
        list.push_back(std::move(record));
    }
}

}  // namespace

void SubwayDirection::parseSubwayDirectionWithXmap(const Xmap* map) {
    eachPair(map, [this](const XkeyValuePair& pair) {
        if (pair.key == 1) takeText(direction, pair);
        else if (pair.key == 2) takeText(startTime, pair);
        else if (pair.key == 3) takeText(endTime, pair);
    });
}

void SubwayTime::parseSubwayTimeWithXmap(const Xmap* map) {
    eachPair(map, [this](const XkeyValuePair& pair) {
        if (pair.key == 1) takeText(subway, pair);
        else if (pair.key == 2) parseSubwayDirectionArrayWithXarray(xobject_cast<Xarray>(pair.xObject).get());
    });
}

void SubwayTime::parseSubwayDirectionArrayWithXarray(const Xarray* array) {
    fillList(directions, array, &SubwayDirection::parseSubwayDirectionWithXmap);
}

void NearbyStation::parseNearbyStationWithXmap(const Xmap* map) {
    eachPair(map, [this](const XkeyValuePair& pair) {
        if (pair.key == 1) takeText(station, pair);
    });
}

void SubwayExitInfo::parseSubWayExitInfoWithXmap(const Xmap* map) {
    eachPair(map, [this](const XkeyValuePair& pair) {
        if (pair.key == 1) takeText(exit, pair);
        else if (pair.key == 2) takeText(mark, pair);
        else if (pair.key == 3) parseNearbyStationsWithXarray(xobject_cast<Xarray>(pair.xObject).get());
    });
}

void SubwayExitInfo::parseNearbyStationsWithXarray(const Xarray* array) {
    fillList(stations, array, &NearbyStation::parseNearbyStationWithXmap);
}
