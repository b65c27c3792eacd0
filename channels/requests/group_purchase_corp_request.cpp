#include "channels/requests/group_purchase_corp_request.h"

GroupPurchaseCorpRequest::GroupPurchaseCorpRequest(std::weak_ptr<void> delegate,
                                                   FinishedRequestAction finishedRequestAction)
    : PoiRequest(std::move(delegate), std::move(finishedRequestAction)) {
    dty = 15;
    nf = kAllFields;
    setResult(std::make_shared<GrpPchseCorpResult>());
}

void GroupPurchaseCorpRequest::createQueryPara() {
    PoiRequest::createQueryPara();
    if (ids) requestParameter_ += "&ids=" + withoutParameterBreaks(*ids);
}

void GroupPurchaseCorpRequest::resetParaForNewRequest() {
    PoiRequest::resetParaForNewRequest();
    setResult(std::make_shared<GrpPchseCorpResult>());
}

void GroupPurchaseCorpRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                                    const std::vector<uint8_t>& data) {
    if (!map || data.empty()) return;
    if (auto corps = corpResult()) corps->parseCorpResultWithXmap(map.get(), &data);
}

void GroupPurchaseCorpRequest::requestNonFastPurGroupPurchaseCorpUrlWithCorpArray(
    const std::vector<std::shared_ptr<GroupPurchaseCorp>>& corps) {
    std::string joined;
    for (const auto& corp : corps) {
        if (!corp || corp->supportFastPurchase) continue;
        if (!joined.empty()) joined += "_";
        joined += std::to_string(corp->corpId);
    }
    ids = joined;
    nf = kOrderPageFields;
    sendNewRequest();
}
