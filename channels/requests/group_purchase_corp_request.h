// The partner request (data type 15): every partner, or the order pages of some.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/group_purchase_corp.h"
#include "protocol/poi_request.h"

class GroupPurchaseCorpRequest : public PoiRequest {
public:
    static constexpr const char* kAllFields = "1f7078727374757677";
    static constexpr const char* kOrderPageFields = "1f72";

    GroupPurchaseCorpRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    std::shared_ptr<GrpPchseCorpResult> corpResult() const {
        return std::dynamic_pointer_cast<GrpPchseCorpResult>(result());
    }
    // The order pages of the listed partners that lack fast purchase: their ids joined by "_".
    void requestNonFastPurGroupPurchaseCorpUrlWithCorpArray(const std::vector<std::shared_ptr<GroupPurchaseCorp>>& corps);
    void setIds(std::optional<std::string> value) { ids = std::move(value); }

    std::optional<std::string> ids;

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
