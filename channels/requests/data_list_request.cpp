/*
 * Holds the paging, filter-version and factory logic shared by all channel list requests.
 * createQueryPara appends the page start i, the filter, the cached filter versions, the data
 * version and the picture size after the base parameters, then lets the subclass add its own.
 * New-request and filter resets restart i at 0 with a fresh result from the subclass's makeResult.
 * A retrieve-more reset sets i to the count already loaded, so pages follow one another.
 * createWithDty maps a data type to its concrete class.
 */
#include "channels/requests/data_list_request.h"

#include <cstdio>

#include "channels/requests/channel_list_requests.h"
#include "channels/requests/film_request.h"
#include "channels/requests/group_purchase_request.h"
#include "context/context.h"

DataListRequest::DataListRequest(int dty, const char* nf, FilterDictionary* filterDic, std::weak_ptr<void> delegate,
                                 FinishedRequestAction finishedRequestAction)
    : PoiRequest(std::move(delegate), std::move(finishedRequestAction)), filterDic_(filterDic) {
    this->dty = dty;
    this->nf = nf;
}

std::shared_ptr<DataListRequest> DataListRequest::createWithDty(int dty, std::weak_ptr<void> delegate,
                                                                FinishedRequestAction action) {
    switch (dty) {
        case 2: return std::make_shared<GroupPurchaseRequest>(std::move(delegate), std::move(action));
        case 3: return std::make_shared<FilmNewsRequest>(std::move(delegate), std::move(action));
        case 4: return std::make_shared<FilmRequest>(std::move(delegate), std::move(action));
        case 13: return std::make_shared<ShowRequest>(std::move(delegate), std::move(action));
        case 14: return std::make_shared<ExhibitionRequest>(std::move(delegate), std::move(action));
        case 16: return std::make_shared<GroupPurchaseShopRequest>(std::move(delegate), std::move(action));
        // Any other data type gives null, so callers must check the result.
        default: return nullptr;
    }
}

std::string DataListRequest::pictureParameter(bool groupPurchase, bool tablet) {
    const int w = groupPurchase ? (tablet ? 276 : 230) : (tablet ? 118 : 98);
    const int h = tablet ? 168 : 140;
    char text[64];
    // For a group purchase on a tablet this gives "04:276_168_[10000000000000000000]"; for another
    // channel on a phone, "04:98_140_[10000000000000000000]".
    std::snprintf(text, sizeof text, "%s:%d_%d_[10000000000000000000]", "04", w, h);
    return text;
}

std::optional<std::string> DataListRequest::getFilterOptionVersion(int cityId) {
    FilterDictionary* dic = nullptr;
    int dataType = 1;
    // The whole-country key reads this channel's own dictionary with its data type; a real city id
    // reads the shared city dictionary with data type 1; ids 0 and below, other than that key,
    // give nothing.
    if (cityId == FilterOption::kWholeCountry) {
        dic = filterDic_;
        dataType = dty;
    } else if (cityId >= 1) {
        dic = Context::current().cityFilters();
    }
    if (!dic) return std::nullopt;
    // operator[] inserts an empty entry for an unseen key, so a missing option is built here and
    // cached, for example under "5" for city 5.
    std::shared_ptr<FilterOption>& option = (*dic)[std::to_string(cityId)];
    if (!option) option = FilterOption::initWithCityId(cityId, dataType);
    if (!option) {
        // A failed build removes the inserted null entry again, so the dictionary never keeps a
        // null option.
        dic->erase(std::to_string(cityId));
        return std::nullopt;
    }
    return option->getFilterVersion();
}

void DataListRequest::createQueryPara() {
    PoiRequest::createQueryPara();
    std::string& p = requestParameter_;
    p += "&i=" + std::to_string(i);
    if (flt) p += "&flt=" + withoutParameterBreaks(*flt);
    // Both versions are looked up on every send, so a cache updated since the last page is what
    // the next page reports.
    cfv = getFilterOptionVersion(c);
    if (cfv) p += "&cfv=" + withoutParameterBreaks(*cfv);
    nfv = getFilterOptionVersion(FilterOption::kWholeCountry);
    if (nfv) p += "&nfv=" + withoutParameterBreaks(*nfv);
    dbv = Context::current().setting("dbvStr");
    if (dbv) p += "&dbv=" + withoutParameterBreaks(*dbv);
    if (pic) p += "&pic=" + withoutParameterBreaks(*pic);
    appendOwnPara();
}

void DataListRequest::resetParaForNewRequest() {
    PoiRequest::resetParaForNewRequest();
    i = 0;
    setResult(makeResult());
}

void DataListRequest::resetForFilterRequest() {
    // Uses the base's retrieve-more reset, not resetParaForNewRequest, so overrides such as the
    // chosen point of the cinema and shop lists are not reapplied, while i and the result still
    // restart.
    PoiRequest::resetParaForRetrieveMore();
    i = 0;
    setResult(makeResult());
}

void DataListRequest::sendFilterRequest() {
    resetForFilterRequest();
    queryWithEncryptPara();
}

void DataListRequest::resetParaForRetrieveMore() {
    PoiRequest::resetParaForRetrieveMore();
    auto held = dataListResult();
    // With 20 items already loaded, the next page asks from i = 20.
    i = held ? static_cast<int>(held->dataListArray.size()) : 0;
}

void DataListRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) {
    auto held = dataListResult();
    if (map && !data.empty() && held) held->parseDataListResultWithXmap(map.get(), data);
}
