/*
 * Parses two kinds of city answer records from key-value maps. Each pair is dispatched by its key
 * and skipped when its value is of the wrong kind. Coordinates arrive as integers scaled by
 * 100000, so 11639750 becomes 116.3975; the centre is divided in double and then narrowed to
 * float. Keys that are missing leave their fields as they were.
 */
#include "search/records/city_results.h"

#include "protocol/auxiliary_func_arrays.h"

void CityCenterAndBoundsResult::parseResultWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto number = xobject_cast<Xint>(pair.xObject);
        auto array = xobject_cast<Xarray>(pair.xObject);
        switch (pair.key) {
            case 1: if (number) center.x = static_cast<float>(static_cast<double>(number->value) / 100000.0); break;
            case 2: if (number) center.y = static_cast<float>(static_cast<double>(number->value) / 100000.0); break;
            case 3: if (array) AuxiliaryFunc::parseNormalFloatArray(lonArray, array.get()); break;
            case 4: if (array) AuxiliaryFunc::parseNormalFloatArray(latArray, array.get()); break;
            default: break;
        }
    }
}

void CityAndNumberResult::parseResultWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto number = xobject_cast<Xint>(pair.xObject);
        if (!number) continue;
        // The value is truncated to int, and a later pair with the same key overwrites an earlier
        // one.
        if (pair.key == 1) cityId = static_cast<int>(number->value);
        else if (pair.key == 2) resultNumberInCity = static_cast<int>(number->value);
    }
}
