/*
 * Builds the query of the place list search and keeps the paging offset in step with the result
 * held. A new search or a filter change restarts at offset 0 with a fresh PoiSearchResult for city
 * c, while fetching more sets i to what is already held. The query carries either an id list
 * alone, or the filter, bias, both filter metadata versions and the word. The filter versions come
 * from dictionaries in the context, with an entry created on first use.
 */
#include "search/requests/poi_list_request.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"

PoiListRequest::PoiListRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : PoiRequest(std::move(delegate), std::move(finishedRequestAction)) {
    dty = 1;
    nf = Poi::kListFieldCodes;
}

std::optional<std::string> PoiListRequest::getFilterOptionVersion(int cityId) {
    Context& context = Context::current();
    FilterDictionary* dic = nullptr;
    int dataType = 1;
    // The whole-country entry lives in the place dictionary and is made for this request's data
    // type; a city entry is always made with data type 1.
    if (cityId == FilterOption::kWholeCountry) {
        dic = context.placeFilters();
        dataType = dty;
    } else if (cityId >= 1) {
        // Ids of 0 or below, other than the whole-country value, get no dictionary and so no
        // version.
        dic = context.cityFilters();
    }
    if (!dic) return std::nullopt;
    // Looking up with [] adds an empty slot for a new key, which the next line fills.
    std::shared_ptr<FilterOption>& option = (*dic)[std::to_string(cityId)];
    if (!option) option = FilterOption::initWithCityId(cityId, dataType);
    return option ? option->getFilterVersion() : std::nullopt;
}

void PoiListRequest::computeSearchRegion() {
    // A chosen point wins; the user's location counts only when it lies in the searched city c;
    // otherwise the city's name comes from the map engine.
    if (x > 0 && y > 0) {
        searchRegion = AuxiliaryFunc::languageText("selectPosition");
    } else if (lx > 0 && ly > 0 && lc == c) {
        searchRegion = AuxiliaryFunc::languageText("myCurrentPosition");
    } else {
        MapEngine* engine = mapEngine();
        searchRegion = engine ? engine->getCityNameFromCityId(c) : std::nullopt;
    }
}

void PoiListRequest::createQueryPara() {
    PoiRequest::createQueryPara();
    std::string& p = requestParameter_;
    p += "&i=" + std::to_string(i);
    // An id list query stands alone: no filter, bias, versions or word, and searchRegion, cfv and
    // nfv keep their earlier values.
    if (idlist) {
        p += "&idlist=" + withoutParameterBreaks(*idlist);
        return;
    }
    if (flt) p += "&flt=" + withoutParameterBreaks(*flt);
    if (bias) p += "&bias=" + withoutParameterBreaks(*bias);
    computeSearchRegion();
    cfv = getFilterOptionVersion(c);
    if (cfv) p += "&cfv=" + withoutParameterBreaks(*cfv);
    nfv = getFilterOptionVersion(FilterOption::kWholeCountry);
    if (nfv) p += "&nfv=" + withoutParameterBreaks(*nfv);
    if (k) p += "&k=" + withoutParameterBreaks(*k);
}

void PoiListRequest::resetParaForNewRequest() {
    PoiRequest::resetParaForNewRequest();
    i = 0;
    setResult(std::make_shared<PoiSearchResult>(c));
}

void PoiListRequest::resetForFilterRequest() {
    // The base's retrieve-more reset keeps the word, location and address, and the offset and
    // result are then reset as for page one.
    PoiRequest::resetParaForRetrieveMore();
    i = 0;
    setResult(std::make_shared<PoiSearchResult>(c));
}

void PoiListRequest::sendFilterRequest() {
    resetForFilterRequest();
    queryWithEncryptPara();
}

void PoiListRequest::resetParaForRetrieveMore() {
    PoiRequest::resetParaForRetrieveMore();
    auto held = poiSearchResult();
    // Example: with 20 places held the next page asks from i=20; a bus line result counts its
    // lines instead, and no result gives 0.
    if (!held) i = 0;
    else if (held->isBuslineResult) i = held->busLineResult ? static_cast<int>(held->busLineResult->lineArray.size()) : 0;
    else i = held->receivedRecordCount();
}

void PoiListRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) {
    auto held = poiSearchResult();
    // An empty answer, or a held result of another type, is ignored.
    if (map && !data.empty() && held) held->parseDataListResultWithXmap(map.get(), data);
}
