#include "account/records/ruza_radu.h"

#include <algorithm>

#include "account/records/user_info.h"
#include "context/context.h"
#include "context/soft_setting_config.h"
#include "protocol/xobject.h"

void RuzaRadu::parseRuzaRaduWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto text = xobject_cast<Xstring>(pair.xObject);
        auto number = xobject_cast<Xint>(pair.xObject);
        switch (pair.key) {
            case 0: if (text) uid = text->string; break;
            case 1: if (text) content = text->string; break;
            case 2: if (text) author = text->string; break;
            case 3: if (text) date = text->string; break;
            case 4: if (number) starLevel = static_cast<int32_t>(number->value); break;
            case 16: if (number) ruzaRaduMode = static_cast<int32_t>(number->value); break;
            case 17: if (text) poiName = text->string; break;
            case 18: if (number) userId = number->value; break;
            case 19: if (text) cityId = text->string; break;
            case 21: if (text) clientId = text->string; break;
            default: break;
        }
    }
}

int RuzaRadu::getRuzaRaduType() const {
    Context& context = Context::current();
    const UserInfo* user = context.userInfo().get();
    if (user && user->isLoggedIn()) return userId == user->userId ? 1 : 0;
    std::optional<std::string> uuid;
    if (context.softSettingConfig())
        uuid = context.softSettingConfig()->getConfigStringValueFromKey("uuid");
    return userId < 0 && clientId && uuid && *clientId == *uuid ? 2 : 0;
}

void RuzaRaduResult::sortRuzaRaduArray() {
    std::stable_sort(ruzaRaduArray.begin(), ruzaRaduArray.end(),
                     [](const std::shared_ptr<RuzaRadu>& a, const std::shared_ptr<RuzaRadu>& b) {
                         bool ownA = a && a->getRuzaRaduType() > 0, ownB = b && b->getRuzaRaduType() > 0;
                         if (ownA != ownB) return ownA;
                         if (ownA) return false;
                         return (a ? a->date.value_or("") : "") > (b ? b->date.value_or("") : "");
                     });
}

void RuzaRaduResult::parseRuzaRaduResultWithXmap(const Xmap* map) {
    if (!map) return;
    if (auto code = map->get<Xint>(0)) setResponseCode(static_cast<int>(code->value));
    if (auto text = map->get<Xstring>(1)) responseDes = text->string;
    if (auto list = map->get<Xarray>(2); list && list->elementArray) {
        for (const auto& element : *list->elementArray) {
            auto reviewMap = xobject_cast<Xmap>(element);
            if (!reviewMap) continue;
            auto review = std::make_shared<RuzaRadu>();
            review->parseRuzaRaduWithXmap(reviewMap.get());
            ruzaRaduArray.push_back(std::move(review));
        }
    }
    if (auto total = map->get<Xint>(3)) setTotalNumOnServer(static_cast<int>(total->value));
}
