/*
 * Pages through a place's dishes. A new request starts a fresh result; each further page sets
 * offset i to the count of dishes already held. The query then adds i and, once a result exists, a
 * non-empty bias.
 */
#include "search/requests/signature_dishes_request.h"

SignatureDishesRequest::SignatureDishesRequest(std::weak_ptr<void> delegate,
                                               FinishedRequestAction finishedRequestAction)
    : PoiRequest(std::move(delegate), std::move(finishedRequestAction)) {
    dty = 24;
    nf = "0102030405070809";
}

void SignatureDishesRequest::createQueryPara() {
    PoiRequest::createQueryPara();
    requestParameter_ += "&i=" + std::to_string(i);
    // The bias goes out only after a result has been set, and never when empty.
    if (result() && bias && !bias->empty()) requestParameter_ += "&bias=" + withoutParameterBreaks(*bias);
}

void SignatureDishesRequest::resetParaForNewRequest() {
    PoiRequest::resetParaForNewRequest();
    setResult(std::make_shared<SignatureDishesResult>());
}

void SignatureDishesRequest::resetParaForRetrieveMore() {
    auto held = signatureDishesResult();
    // Example: 15 dishes held give i=15; no result or no list gives 0. The base reset is not
    // called here.
    i = held && held->signatureDishes ? static_cast<int>(held->signatureDishes->signatureDishArray.size()) : 0;
}

void SignatureDishesRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                                  const std::vector<uint8_t>& data) {
    auto held = signatureDishesResult();
    // Only the map is read; the bytes just have to be non-empty.
    if (map && !data.empty() && held) held->parseSignatureDishesListResultWithXmap(map.get());
}
