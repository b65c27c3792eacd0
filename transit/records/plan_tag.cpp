/*
 * Reads a plan tag's type and text from a keyed protocol map, skipping all other keys.
 */
#include "transit/records/plan_tag.h"

#include "protocol/xobject.h"

void PlanTag::parsePlanTagWithXmap(const Xmap* map) {
    // Without a map or its pairs, both fields keep their defaults or their earlier values.
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (pair.key == 1) {
            if (auto v = xobject_cast<Xint>(pair.xObject)) tagType = static_cast<int32_t>(v->value);
        } else if (pair.key == 2) {
            if (auto v = xobject_cast<Xstring>(pair.xObject)) tagDescription = v->string;
        }
    }
}
