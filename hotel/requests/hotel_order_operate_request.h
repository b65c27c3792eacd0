// Questions about orders already made: synchronise the list, ask an order's status, cancel one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/base_request.h"
#include "protocol/request_result.h"

class HotelOrderLocal;
class Xmap;
class Xobject;

// Version 13, no action type (no retry), the hotel-order URL as it is at creation. No device
// position and no session travel: the common pieces, "&lt=2", "&op=", then the own pieces.
class HotelOrderOperateRequest : public BaseRequest {
public:
    HotelOrderOperateRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction,
                             std::string op);

    // A fresh result, then the enciphered send.
    void sendHotelOrderOperateRequest() { sendRequest(); }

    std::string op;

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
    virtual void appendOwnPieces() = 0;
    virtual std::shared_ptr<RequestResult> makeResult() const = 0;
};

// The part every answer shares: key 0 code, key 1 description.
class HotelOrderOperateResult : public RequestResult {
public:
    virtual void parseResultWithXmap(const Xmap& map);

    int32_t responseCode = 0;
    std::optional<std::string> responseDes;

protected:
    virtual void parsePayload(const std::shared_ptr<Xobject>&) {}
};

class HotelOrderRetrieveOperateResult : public HotelOrderOperateResult {
public:
    // The statuses in the order of the ids asked for.
    std::vector<int64_t> orderStatusArray;

protected:
    void parsePayload(const std::shared_ptr<Xobject>& payload) override;
};

class HotelOrderUpdateOperateResult : public HotelOrderOperateResult {};

class HotelOrderSyncOperateResult : public HotelOrderOperateResult {
public:
    // The server's records in its order, each made with the record's defaults.
    std::vector<std::shared_ptr<HotelOrderLocal>> orderArray;

protected:
    void parsePayload(const std::shared_ptr<Xobject>& payload) override;
};

class HotelOrderRetrieveOperateRequest : public HotelOrderOperateRequest {
public:
    HotelOrderRetrieveOperateRequest(std::weak_ptr<void> delegate = {},
                                     FinishedRequestAction finishedRequestAction = {});
    std::optional<std::string> orderids;

protected:
    void appendOwnPieces() override;
    std::shared_ptr<RequestResult> makeResult() const override;
};

class HotelOrderUpdateOperateRequest : public HotelOrderOperateRequest {
public:
    HotelOrderUpdateOperateRequest(std::weak_ptr<void> delegate = {},
                                   FinishedRequestAction finishedRequestAction = {});
    std::optional<std::string> orderid;
    // 1 cancels the order.
    int32_t action = 0;

protected:
    void appendOwnPieces() override;
    std::shared_ptr<RequestResult> makeResult() const override;
};

class HotelOrderSyncOperateRequest : public HotelOrderOperateRequest {
public:
    static constexpr const char* kRecordFields = "0102030405060708090a0b0c0d0e0f101112131420";

    HotelOrderSyncOperateRequest(std::weak_ptr<void> delegate = {},
                                 FinishedRequestAction finishedRequestAction = {});
    std::optional<std::string> idfilter;
    std::optional<std::string> nf = std::string(kRecordFields);

protected:
    void appendOwnPieces() override;
    std::shared_ptr<RequestResult> makeResult() const override;
};
