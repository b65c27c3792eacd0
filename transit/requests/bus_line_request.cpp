/*
 * Builds the query of a bus line or stop search and parses its answer into a BusLineResult held by
 * the base request. The constructor fixes the action code, version, service URL and page size. A
 * new search restarts at offset 0 with an empty result, while retrieve-more continues from the
 * number of items the result already holds. After parsing, a stops-near search gets each stop's
 * distance from the searched (x, y).
 */
#include "transit/requests/bus_line_request.h"

#include <cstdio>

#include "context/auxiliary_func.h"
#include "context/context.h"

BusLineRequest::BusLineRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : BaseRequest(std::move(delegate), std::move(finishedRequestAction)) {
    at = "b";
    v = 13;
    requestUrl = searchServiceUrl();
    // Page size is 20 on iPad and 10 elsewhere, until setSearchNumber replaces it.
    s = Context::current().isIpad() ? 20 : 10;
}

void BusLineRequest::createQueryPara() {
    BaseRequest::createQueryPara();
    // An unset or empty k is left out of the query.
    if (k && !k->empty()) requestParameter_ += "&k=" + withoutParameterBreaks(*k);
    char piece[128];
    // The position goes out only when both coordinates are above 0.
    if (x > 0 && y > 0) {
        std::snprintf(piece, sizeof piece, "&x=%f&y=%f", static_cast<double>(x), static_cast<double>(y));
        requestParameter_ += piece;
    }
    if (bty > 0) requestParameter_ += "&bty=" + std::to_string(bty);
    // Paging always goes last; for example, i=10, s=10, w=1 gives "&i=10&s=10&w=1".
    std::snprintf(piece, sizeof piece, "&i=%d&s=%d&w=%d", i, s, w);
    requestParameter_ += piece;
}

void BusLineRequest::resetParaForNewRequest() {
    i = 0;
    setResult(std::make_shared<BusLineResult>());
}

void BusLineRequest::resetParaForRetrieveMore() {
    auto current = busLineResult();
    // A result holding 20 items makes the next page start at i=20.
    i = current ? static_cast<int>(current->heldCount()) : 0;
}

void BusLineRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                          const std::vector<uint8_t>& data) {
    auto current = busLineResult();
    if (!map || data.empty() || !current) return;
    current->parseBusLineResultWithXmap(map.get(), data);
    // Distances are measured from the same (x, y) the query sent.
    if (bty != kStopsNear) return;
    for (const auto& stop : current->stopArray)
        stop->setDistance(static_cast<float>(AuxiliaryFunc::distanceFromLocation(stop->location, kit::Point{x, y})));
}
