/*
 * Maps a record's subtype key to a Poi class and, when parsing, keeps only the record's data
 * range.
 */
#include "search/poi.h"

int Poi::getSubtypeWithData(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return 0;
    auto subtype = map->get<Xint>(0);
    return subtype ? static_cast<int>(subtype->value) : 0;
}

std::shared_ptr<Poi> Poi::poiWithSubType(int subType) {
    if (subType == 1) return std::make_shared<HotelPoi>();
    if (subType == 0) return std::make_shared<Poi>();
    // Callers must handle nullptr for any subtype other than 0 or 1.
    return nullptr;
}

void Poi::parsePoiWithXmap(const Xmap* map) {
    if (map) dataRange = map->dataRange;
}
