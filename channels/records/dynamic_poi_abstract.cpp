/*
 * Reads a place's dynamic abstract: its type, ids, text and a result map. The factory creates the
 * record class that matches the type. Only group purchase results are filled from the map; other
 * known types keep a fresh, unfilled record, and unknown types get none.
 */
#include "channels/records/dynamic_poi_abstract.h"

#include "channels/records/signature_dishes_result.h"

std::shared_ptr<ChannelRecord> DynamicResultFactory::createResultWithType(int type) {
    switch (type) {
        case DynamicPoiAbstract::kGroupPurchase: return std::make_shared<GroupPurchase>();
        case DynamicPoiAbstract::kFilm: return std::make_shared<Film>();
        case DynamicPoiAbstract::kShow: return std::make_shared<Show>();
        case DynamicPoiAbstract::kExhibition: return std::make_shared<Exhibition>();
        case DynamicPoiAbstract::kCoupon: return std::make_shared<Coupon>();
        case DynamicPoiAbstract::kDishes: return std::make_shared<SignatureDish>();
        // An unknown type gives null.
        default: return nullptr;
    }
}

void DynamicPoiAbstract::parseDynamicPoiAbstractWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (!pair.xObject) continue;
        auto text = xobject_cast<Xstring>(pair.xObject);
        switch (pair.key) {
            case 1:
                if (auto v = xobject_cast<Xint>(pair.xObject)) {
                    type = static_cast<int>(v->value);
                    // A later key 1 replaces the record made by an earlier one.
                    result = DynamicResultFactory::createResultWithType(type);
                }
                break;
            case 2: if (text) masterUid = text->string; break;
            case 3: if (text) abstractInfo = text->string; break;
            case 4: if (text) slaveUid = text->string; break;
            // The type, masterUid and slaveUid seen so far are used, so keys 1, 2 and 4 must come
            // before key 5 in the pair array to reach the deal.
            case 5: parseResultXmap(xobject_cast<Xmap>(pair.xObject).get(), type); break;
            default: break;
        }
    }
}

void DynamicPoiAbstract::parseResultXmap(const Xmap* map, int withType) {
    if (!map || withType != kGroupPurchase) return;
    auto deal = std::dynamic_pointer_cast<GroupPurchase>(result);
    if (!deal) return;
    // The ids are set before parsing, so deal key 0 and shop key 80 in the map overwrite them.
    deal->uuid = masterUid;
    deal->groupPurchaseShop->uuid = slaveUid;
    deal->parseGroupPurchaseWithXmap(map);
}
