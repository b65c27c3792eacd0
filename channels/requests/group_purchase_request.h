// The group-purchase list request (data type 2).
#pragma once

#include "channels/requests/data_list_request.h"

class GroupPurchaseRequest : public DataListRequest {
public:
    static constexpr int kDataType = 2;
    static constexpr const char* kFields = "00200304" "0b0c101f" "50585c56" "57232425";
    GroupPurchaseRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

protected:
    std::shared_ptr<DataListResult> makeResult() const override;
};
