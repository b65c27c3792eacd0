/*
 * Parses the partner-list answer. GrpPchseCorpResult takes the response head, then hands key 2's
 * map to parseCorpListWithXmap. That method reads the partner count and passes the array to
 * parseCorpListWithXArray, which adds one GroupPurchaseCorp per map element. Each partner field is
 * set only when its value has the expected type.
 */
#include "channels/records/group_purchase_corp.h"

void GroupPurchaseCorp::parseGroupPurchaseCorpWithXmap(const Xmap* map, const std::vector<uint8_t>*) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        // All three casts are tried for each pair; a value of the wrong type for its key leaves
        // the field unchanged.
        auto text = xobject_cast<Xstring>(pair.xObject);
        auto number = xobject_cast<Xint>(pair.xObject);
        auto bytes = xobject_cast<XbinaryData>(pair.xObject);
        switch (pair.key) {
            case 31: if (number) corpId = static_cast<int>(number->value); break;
            case 112: if (text) tel = text->string; break;
            case 114: if (text) url = text->string; break;
            case 115: if (text) tips = text->string; break;
            // Absent binary data becomes an empty vector, so the logo stays present.
            case 116: if (bytes) longLogo = bytes->binaryData.value_or(std::vector<uint8_t>{}); break;
            case 117: if (text) name = text->string; break;
            case 118: if (text) refundDes = text->string; break;
            // Only the low byte counts: 0x101 gives true and 0x100 gives false.
            case 119: if (number) supportFastPurchase = static_cast<uint8_t>(number->value & 0xFF) != 0; break;
            case 120: if (bytes) logo = bytes->binaryData.value_or(std::vector<uint8_t>{}); break;
            default: break;
        }
    }
}

void GrpPchseCorpResult::parseCorpResultWithXmap(const Xmap* map, const std::vector<uint8_t>* data) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        // Pairs taken as the response head are not tested as payload.
        if (readResponseHead(pair, responseCode, responseDes)) continue;
        if (pair.key == 2) parseCorpListWithXmap(xobject_cast<Xmap>(pair.xObject).get(), data);
    }
}

void GrpPchseCorpResult::parseCorpListWithXmap(const Xmap* map, const std::vector<uint8_t>* data) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (pair.key == 1) {
            // The count is stored as sent and is not compared with corpArray.
            if (auto v = xobject_cast<Xint>(pair.xObject)) corpsNum_ = static_cast<int>(v->value);
        } else if (pair.key == 2) {
            parseCorpListWithXArray(xobject_cast<Xarray>(pair.xObject).get(), data);
        }
    }
}

void GrpPchseCorpResult::parseCorpListWithXArray(const Xarray* array, const std::vector<uint8_t>* data) {
    if (!array || !array->elementArray) return;
    for (const auto& element : *array->elementArray) {
        auto map = xobject_cast<Xmap>(element);
        // Non-map elements are skipped, so corpArray can hold fewer partners than the count.
        // Records are appended, so a second parse adds to the list.
        if (!map) continue;
        auto corp = std::make_shared<GroupPurchaseCorp>();
        corp->parseGroupPurchaseCorpWithXmap(map.get(), data);
        corpArray.push_back(std::move(corp));
    }
}
