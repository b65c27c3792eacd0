/*
 * Fills the subway time and exit records from keyed maps, reading each pair by its integer key.
 * Unknown keys, and values of the wrong type, are skipped. For a repeated key, the last usable
 * value wins.
 */
#include "transit/subway_info.h"

namespace {

// The list is replaced only when the value is an array. Any other value keeps the previous list.
// Elements that are not maps are dropped.
void appendMaps(std::vector<std::shared_ptr<Xmap>>& list, const std::shared_ptr<Xobject>& value) {
    auto array = xobject_cast<Xarray>(value);
    if (!array || !array->elementArray) return;
    list.clear();
    for (const auto& element : *array->elementArray)
        if (auto map = xobject_cast<Xmap>(element)) list.push_back(map);
}

}  // namespace

void SubwayTime::parseSubwayTimeWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (pair.key == 1) {
            // A non-string value keeps the earlier lineName.
            if (auto v = xobject_cast<Xstring>(pair.xObject)) lineName = v->string;
        } else if (pair.key == 2) {
            appendMaps(directionArray, pair.xObject);
        }
    }
}

void SubwayExitInfo::parseSubWayExitInfoWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (pair.key == 1) {
            if (auto v = xobject_cast<Xstring>(pair.xObject)) exitName = v->string;
        } else if (pair.key == 2) {
            if (auto v = xobject_cast<Xstring>(pair.xObject)) landmark = v->string;
        } else if (pair.key == 3) {
            appendMaps(stationArray, pair.xObject);
        }
    }
}
