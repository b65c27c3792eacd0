/*
 * Builds and reads the channel overview of a city. The request always sends the supported types
 * and the picture size, plus the stored data version when the store has one. FindResult reads one
 * DynamicPoiResult per channel and writes any new data-version file to the store at once. It then
 * adds empty entries for the city's channels that the answer left out. The list is sorted by data
 * type, so its order does not depend on the answer.
 */
#include "channels/requests/find_channel_request.h"

#include <algorithm>
#include <cstdlib>

#include "channels/records/find_cdv.h"
#include "context/context.h"

std::shared_ptr<DynamicPoiResult> DynamicPoiResult::initNullResultWithDty(int dty) {
    auto entry = std::make_shared<DynamicPoiResult>();
    entry->dty = dty;
    entry->numAllCity = 0;
    entry->numNearResult = 0;
    // Unlike a default entry, which starts with a Picture and counts of -1, this one has no
    // picture at all.
    entry->picInfo.reset();
    return entry;
}

void DynamicPoiResult::parseDynamicPoiResultWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        // Values that are not integers leave the defaults in place, so a missing count stays -1.
        auto number = xobject_cast<Xint>(pair.xObject);
        switch (pair.key) {
            case 1: if (number) dty = static_cast<int>(number->value); break;
            case 2: if (number) numAllCity = static_cast<int>(number->value); break;
            case 3: if (number) numNearResult = static_cast<int>(number->value); break;
            case 4:
                if (auto picture = xobject_cast<Xmap>(pair.xObject)) {
                    // An entry whose picture was reset to null gets a new one before parsing.
                    if (!picInfo) picInfo = std::make_shared<Picture>();
                    picInfo->parsePictureWithXmap(picture);
                }
                break;
            default: break;
        }
    }
}

int FindResult::indexOfDty(int dty, const std::vector<std::string>& array) {
    for (size_t n = 0; n < array.size(); ++n)
        if (std::atoi(array[n].c_str()) == dty) return static_cast<int>(n);
    return -1;
}

void FindResult::parseFindResultWithXmap(const Xmap* map, const std::vector<uint8_t>&) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (readResponseHead(pair, responseCode, responseDes)) continue;
        switch (pair.key) {
            case 2: parseChannelList(xobject_cast<Xmap>(pair.xObject).get()); break;
            case 3:
                // Without a store the new file is dropped.
                if (auto v = xobject_cast<Xstring>(pair.xObject); v && store_) store_->writeCdvInfoMetaStr(v->string);
                break;
            default: break;
        }
    }
}

void FindResult::parseChannelList(const Xmap* map) {
    if (!map) return;
    auto array = map->get<Xarray>(1);
    if (!array || !array->elementArray) return;
    // The old list is cleared only when the answer carries an array, so a missing or mistyped list
    // keeps it.
    dataListArray.clear();
    for (const auto& element : *array->elementArray) {
        auto entry = std::make_shared<DynamicPoiResult>();
        entry->parseDynamicPoiResultWithXmap(xobject_cast<Xmap>(element).get());
        dataListArray.push_back(std::move(entry));
    }
    // The channels the city has but the answer left out get empty entries.
    if (FindCdv* store = store_.get(); store && store->cdvInfo()) {
        auto found = store->cdvInfo()->cdvDic.find(std::to_string(cid));
        if (found != store->cdvInfo()->cdvDic.end() && found->second) {
            // A copy, so removing answered types leaves the store's list intact; each answered
            // type removes one occurrence.
            std::vector<std::string> missing = found->second->resultArray;
            for (const auto& entry : dataListArray) {
                int at = indexOfDty(entry->dty, missing);
                if (at >= 0) missing.erase(missing.begin() + at);
            }
            // For city channels "2", "4", "13", "14" and an answer with 4 and 13, empty entries
            // for 2 and 14 are added.
            for (const auto& type : missing) dataListArray.push_back(DynamicPoiResult::initNullResultWithDty(std::atoi(type.c_str())));
        }
    }
    // Sorting by type gives 2, 4, 13, 14 in that example; the stable sort keeps equal types in
    // their prior order.
    std::stable_sort(dataListArray.begin(), dataListArray.end(),
                     [](const auto& a, const auto& b) { return a->dty < b->dty; });
}

FindChannelRequest::FindChannelRequest(std::shared_ptr<FindCdv> store, std::weak_ptr<void> delegate,
                                       FinishedRequestAction finishedRequestAction)
    : PoiRequest(std::move(delegate), std::move(finishedRequestAction)), store_(std::move(store)) {
    dty = 100;
    s = 1;
    nf = "04";
    spt = "2:4:13:14";
    const int side = Context::current().isIpad() ? 480 : 400;
    // On a phone this is "04:400_400_[0000]".
    pic = "04:" + std::to_string(side) + "_" + std::to_string(side) + "_[0000]";
    setResult(std::make_shared<FindResult>(c, store_));
}

void FindChannelRequest::createQueryPara() {
    PoiRequest::createQueryPara();
    requestParameter_ += "&spt=" + withoutParameterBreaks(spt) + "&pic=" + withoutParameterBreaks(pic);
    // The version is read from the store on each send; without a store none is sent.
    cdv = store_ ? store_->getCdvInfoVersion() : std::nullopt;
    if (cdv) requestParameter_ += "&cdv=" + withoutParameterBreaks(*cdv);
}

void FindChannelRequest::resetParaForNewRequest() {
    PoiRequest::resetParaForNewRequest();
    // The fresh result takes the current city c, so a city changed since construction is used for
    // filling in missing channels.
    setResult(std::make_shared<FindResult>(c, store_));
}

void FindChannelRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) {
    if (!map || data.empty()) return;
    if (auto found = findResult()) found->parseFindResultWithXmap(map.get(), data);
}
