/*
 * Looks up cached partners by id, falls back to a counted request, and writes the partner names to
 * Documents as an XML property list.
 */
#include "channels/records/group_purchase_corp_list.h"

#include "context/context.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/base/plist.h"

void GroupPurchaseCorpList::sendNewRequest() {
    if (isLoading) return;
    Context& context = Context::current();
    if (context.mapEngine())
        cityId = context.mapEngine()->getCityIdFromCityName(context.selectedCity());
    ++requestsSent;
}

bool GroupPurchaseCorpList::writeRecord() const {
    // Only the names are written, not the partner records.
    kit::PlistValue::Array names(corpNames.begin(), corpNames.end());
    return kit::writePropertyListXml(kit::Paths::documents() / kFileName,
                                     kit::PlistValue(std::move(names)));
}

std::shared_ptr<GroupPurchaseCorp> GroupPurchaseCorpList::getGroupPurchaseCorpWithKey(
    const std::optional<std::string>& key) {
    if (!key) return nullptr;
    // A key mapped to null counts as missing and triggers a request.
    if (auto found = groupPurchaseCorpDic.find(*key); found != groupPurchaseCorpDic.end() && found->second)
        return found->second;
    sendNewRequest();
    return nullptr;
}
