#include "channels/requests/data_list_request.h"

#include "context/context.h"

DataListRequest::DataListRequest(int dty, std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : PoiRequest(std::move(delegate), std::move(finishedRequestAction)) {
    this->dty = dty;
}

FilterDictionary* DataListRequest::filtersDictionary() const {
    Context& context = Context::current();
    switch (dty) {
        case 2: return context.groupPurchaseFilters();
        case 4: return context.filmFilters();
        case 13: return context.showFilters();
        case 14: return context.exhibitionFilters();
        default: return nullptr;
    }
}

void DataListRequest::createQueryPara() {
    PoiRequest::createQueryPara();
    requestParameter_ += "&i=" + std::to_string(i);
    if (flt) requestParameter_ += "&flt=" + withoutParameterBreaks(*flt);
    if (pic) requestParameter_ += "&pic=" + withoutParameterBreaks(*pic);
    if (FilterDictionary* dic = filtersDictionary(); dic && c >= 1) {
        std::shared_ptr<FilterOption>& option = (*dic)[std::to_string(c)];
        if (!option) option = FilterOption::initWithCityId(c, dty);
        if (option) {
            if (auto version = option->getFilterVersion()) requestParameter_ += "&cfv=" + withoutParameterBreaks(*version);
        }
    }
    if (k) requestParameter_ += "&k=" + withoutParameterBreaks(*k);
}

void DataListRequest::resetParaForNewRequest() {
    PoiRequest::resetParaForNewRequest();
    i = 0;
    auto fresh = std::make_shared<DataListResult>(c);
    fresh->dty = dty;
    fresh->filtersDic = filtersDictionary();
    setResult(fresh);
}

void DataListRequest::resetParaForRetrieveMore() {
    PoiRequest::resetParaForRetrieveMore();
    auto held = dataListResult();
    i = held ? static_cast<int>(held->dataListArray.size()) : 0;
}

void DataListRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) {
    auto held = dataListResult();
    if (map && !data.empty() && held) held->parseDataListResultWithXmap(map.get(), data);
}
