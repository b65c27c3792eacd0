#include "channels/records/signature_dishes_result.h"

void SignatureDish::parseSignatureDishWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    parseWithXmap(map);
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto text = xobject_cast<Xstring>(pair.xObject);
        switch (pair.key) {
            case 1:
                if (auto v = xobject_cast<Xint>(pair.xObject)) dishId = std::to_string(v->value);
                break;
            case 2: if (text) linkUId = text->string; break;
            case 3: if (text) cityId = text->string; break;
            case 4: if (text) dishName = text->string; break;
            case 5: if (text) dishPrice = text->string; break;
            default: break;
        }
    }
}

void SignatureDishes::parseSignatureDishesWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (pair.key == 1) {
            auto array = xobject_cast<Xarray>(pair.xObject);
            if (!array || !array->elementArray) continue;
            for (const auto& element : *array->elementArray) {
                auto dishMap = xobject_cast<Xmap>(element);
                if (!dishMap) continue;
                auto dish = std::make_shared<SignatureDish>();
                dish->parseSignatureDishWithXmap(dishMap.get());
                signatureDishArray.push_back(std::move(dish));
            }
        } else if (pair.key == 2) {
            if (auto v = xobject_cast<Xstring>(pair.xObject)) description = v->string;
        }
    }
}

void SignatureDishesResult::parseSignatureDishesListResultWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (pair.key == 0) {
            if (auto v = xobject_cast<Xint>(pair.xObject)) responseCode = static_cast<int>(v->value);
        } else if (pair.key == 1) {
            if (auto v = xobject_cast<Xstring>(pair.xObject)) responseDes = v->string;
        } else if (pair.key == 2) {
            signatureDishes->parseSignatureDishesWithXmap(xobject_cast<Xmap>(pair.xObject).get());
        }
    }
}
