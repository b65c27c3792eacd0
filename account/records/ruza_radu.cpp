#include "account/records/ruza_radu.h"

#include <algorithm>

#include "account/records/user_info.h"
#include "account/records/zan_favor_manager.h"
#include "context/context.h"
#include "protocol/data_operate_result.h"
#include "protocol/xobject.h"

namespace {

// Tags arrive as one text; full-width commas count as commas.
void appendTags(std::vector<std::string>& tags, std::string text) {
    static const std::string fullWidthComma = "，";
    for (size_t at = text.find(fullWidthComma); at != std::string::npos; at = text.find(fullWidthComma, at + 1))
        text.replace(at, fullWidthComma.size(), ",");
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        tags.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

}  // namespace

void RuzaRadu::parseRuzaRaduWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        auto textValue = xobject_cast<Xstring>(pair.xObject);
        std::optional<std::string> text = textValue ? textValue->string : std::nullopt;
        auto number = xobject_cast<Xint>(pair.xObject);
        auto int32 = [&](int32_t& field) {
            if (number) field = static_cast<int32_t>(number->value);
        };
        auto string = [&](std::optional<std::string>& field) {
            if (textValue) field = text;
        };
        switch (pair.key) {
            case 0: string(uid); break;
            case 1: string(content); break;
            case 2: string(author); break;
            case 3: string(date); break;
            case 4: int32(starLevel); break;
            case 6: string(poiUid); break;
            case 7: int32(perCapita); break;
            case 8: int32(taste); break;
            case 9: int32(service); break;
            case 10: int32(environment); break;
            case 11: string(recommendFood); break;
            case 12: int32(medicalStandards); break;
            case 13: int32(guanYingXiaoGuo); break;
            case 14: if (text) appendTags(fenWeiArray, *text); break;
            case 15: int32(status); break;
            case 16: int32(ruzaRaduMode); break;
            case 17: string(poiName); break;
            case 18: if (number) userId = number->value; break;
            case 19: string(cityId); break;
            case 20: string(url); break;
            case 21: string(clientId); break;
            case 31: string(source); break;
            case 32: if (number) zanNum = number->value; break;
            default: break;
        }
    }
}

int RuzaRadu::getRuzaRaduType() const {
    Context& context = Context::current();
    const UserInfo* user = context.userInfo().get();
    if (user && user->isLoggedIn()) return userId == user->userId ? 1 : 0;
    auto uuid = context.setting("uuid");
    return userId < 0 && clientId && uuid && *clientId == *uuid ? 2 : 0;
}

int64_t RuzaRadu::getZanNum() const {
    if (uid && ZanManager::sharedZanManager()->getZanFavorType(*uid) == 1) return zanNum + 1;
    return zanNum;
}

void RuzaRaduResult::parseRuzaRaduResultWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        switch (pair.key) {
            case 0: if (auto code = responseCodeValue(pair.xObject)) responseCode = *code; break;
            case 1: if (auto text = xobject_cast<Xstring>(pair.xObject)) responseDes = text->string; break;
            case 2: parseRuzaRaduInfoWithXmap(xobject_cast<Xmap>(pair.xObject).get()); break;
            default: break;
        }
    }
}

void RuzaRaduResult::parseRuzaRaduInfoWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        switch (pair.key) {
            case 1:
                if (auto number = xobject_cast<Xint>(pair.xObject)) totalNumOnServer = static_cast<int>(number->value);
                break;
            case 2: parseRuzaRaduArrayWithXarray(xobject_cast<Xarray>(pair.xObject).get()); break;
            case 3: if (auto text = xobject_cast<Xstring>(pair.xObject)) info = text->string; break;
            default: break;
        }
    }
}

void RuzaRaduResult::parseRuzaRaduArrayWithXarray(const Xarray* array) {
    if (!array || !array->elementArray || array->elementArray->empty()) return;
    bool after = direction == "after";
    size_t head = 0;
    if (ref == "POI" && after) {
        const UserInfo* user = Context::current().userInfo().get();
        if (user && user->isLoggedIn() && !ruzaRaduArray.empty() && ruzaRaduArray[0]->getRuzaRaduType() == 1) head = 1;
        if (head < ruzaRaduArray.size() && ruzaRaduArray[head]->getRuzaRaduType() == 2) ++head;
    }
    size_t inserted = 0;
    for (const auto& element : *array->elementArray) {
        if (!element) continue;
        auto review = std::make_shared<RuzaRadu>();
        review->parseRuzaRaduWithXmap(xobject_cast<Xmap>(element).get());
        // Every list finds its reviews by id: one without is left out.
        if (!review->uid) continue;
        if (auto old = ruzaRaduDic.find(*review->uid); old != ruzaRaduDic.end()) {
            auto listed = std::find(ruzaRaduArray.begin(), ruzaRaduArray.end(), old->second);
            if (listed != ruzaRaduArray.end()) ruzaRaduArray.erase(listed);
        }
        if (after)
            ruzaRaduArray.insert(ruzaRaduArray.begin() + static_cast<long>(std::min(head + inserted, ruzaRaduArray.size())),
                                 review);
        else
            ruzaRaduArray.push_back(review);
        ++inserted;
        ruzaRaduDic[*review->uid] = review;
        if (review->date) {
            if (!theNewTimeStamp || *theNewTimeStamp < *review->date) theNewTimeStamp = review->date;
            if ((ref == "USER" || review->getRuzaRaduType() == 0) && (!oldTimeStamp || *oldTimeStamp > *review->date))
                oldTimeStamp = review->date;
        }
    }
    if (!oldTimeStamp && !ruzaRaduArray.empty()) oldTimeStamp = ruzaRaduArray.back()->date;
    sortRuzaRaduArray();
}

void RuzaRaduResult::sortRuzaRaduArray() {
    // Ownership asks the context: worked out once per review, not once per comparison.
    struct Entry {
        bool own;
        const std::string* date;
        std::shared_ptr<RuzaRadu> review;
    };
    static const std::string none;
    std::vector<Entry> entries;
    entries.reserve(ruzaRaduArray.size());
    for (auto& review : ruzaRaduArray)
        entries.push_back({review && review->isOwn(), review && review->date ? &*review->date : &none, review});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.own != b.own) return a.own;
        return !a.own && *a.date > *b.date;
    });
    for (size_t i = 0; i < entries.size(); ++i) ruzaRaduArray[i] = std::move(entries[i].review);
}

void RuzaRaduResult::setNewAndOldTimeStamp(const std::optional<std::string>& stamp) {
    if (!stamp) return;
    if (!theNewTimeStamp || *theNewTimeStamp < *stamp) theNewTimeStamp = stamp;
    if (!oldTimeStamp || *oldTimeStamp > *stamp) oldTimeStamp = stamp;
}

std::shared_ptr<RuzaRadu> RuzaRaduResult::ruzaRaduWithId(const std::string& id) const {
    auto found = ruzaRaduDic.find(id);
    return found == ruzaRaduDic.end() ? nullptr : found->second;
}
