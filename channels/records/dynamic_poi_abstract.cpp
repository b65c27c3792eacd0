#include "channels/records/dynamic_poi_abstract.h"

#include "channels/records/signature_dishes_result.h"

namespace {

std::shared_ptr<ChannelRecord> recordOfType(int type) {
    switch (type) {
        case DynamicPoiAbstract::kGroupPurchase: return std::make_shared<GroupPurchase>();
        case DynamicPoiAbstract::kFilm: return std::make_shared<Film>();
        case DynamicPoiAbstract::kShow: return std::make_shared<Show>();
        case DynamicPoiAbstract::kExhibition: return std::make_shared<Exhibition>();
        case DynamicPoiAbstract::kCoupon: return std::make_shared<Coupon>();
        case DynamicPoiAbstract::kDishes: return std::make_shared<SignatureDish>();
        default: return nullptr;
    }
}

}  // namespace

void DynamicPoiAbstract::parseDynamicPoiAbstractWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto text = xobject_cast<Xstring>(pair.xObject);
        switch (pair.key) {
            case 1:
                if (auto v = xobject_cast<Xint>(pair.xObject)) {
                    type = static_cast<int>(v->value);
                    result = recordOfType(type);
                }
                break;
            case 2: if (text) masterUid = text->string; break;
            case 3: if (text) abstractInfo = text->string; break;
            case 4: if (text) slaveUid = text->string; break;
            case 5:
                if (auto v = xobject_cast<Xmap>(pair.xObject); v && result) {
                    if (auto dish = std::dynamic_pointer_cast<SignatureDish>(result))
                        dish->parseSignatureDishWithXmap(v.get());
                    else
                        result->parseWithXmap(v.get());
                }
                break;
            default: break;
        }
    }
}
