// The group-purchase list request (data type 2).
#pragma once

#include "channels/requests/data_list_request.h"

class GroupPurchaseRequest : public DataListRequest {
public:
    static constexpr int kDataType = 2;
    GroupPurchaseRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {})
        : DataListRequest(kDataType, std::move(delegate), std::move(finishedRequestAction)) {}
};
