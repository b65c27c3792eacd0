// Sends a hotel order to the hotel-order service and reads its answer into the order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotel/requests/request_fields.h"
#include "protocol/data_operate_request.h"
#include "protocol/request_result.h"

class CreditCardGuarantee;
class HotelOrder;
class Xmap;

class HotelOrderResult : public RequestResult {
public:
    HotelOrderResult() = default;
    explicit HotelOrderResult(std::shared_ptr<HotelOrder> order) : hotelOrder(std::move(order)) {}

    // Pairs in map order: 0 code; 1 a guarantee descriptor when the code read so far is 825
    // (a new guarantee of the order), else the description; 2 the order id when the code read
    // so far is 200.
    void parseResultWithXmap(const Xmap& map);
    // "type#deadline#bank#bank…": with fewer than three parts the guarantee stays empty.
    // Empty bank names are left out, so the guarantee screen never offers a blank bank.
    static std::shared_ptr<CreditCardGuarantee> parseResponseDes(const std::string& descriptor);

    int32_t responseCode = 0;
    std::optional<std::string> responseDes;
    std::shared_ptr<HotelOrder> hotelOrder;
};

// A data-operation create of data type 0 on the hotel-order URL; its 23 fields travel as
// typed, in declaration order, after the family's pieces.
class HotelOrderCreateRequest : public CreateDataOperateRequest {
public:
    HotelOrderCreateRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    // Fills the fields from the order and sends it; the answer is read into the order. A
    // package index outside the hotel's list, or card data bound for a URL that is not HTTPS,
    // sends nothing: the finish action receives no result on the next turn of the run loop.
    void sendHotelOrderCreateRequest(const std::shared_ptr<HotelOrder>& order);
    // Whether the fields now carry card, verification, expiry or identity data.
    bool carriesCardData() const;
    // Whether the last send was held back because its card data would have gone to a URL that
    // is not HTTPS (a setting points the order service elsewhere).
    bool refusedForPlainUrl() const { return refusedForPlainUrl_; }

    std::optional<std::string> hotelid, brand, roomtype, pkgid, checkindate, checkoutdate, rtime, numrooms,
        totalprice, username, mobile, membernum, guests, guesttype, vendorid, bankname, creditcardno, verifycode,
        validyear, validmonth, cardholdername, idcardtype, idcardno;

    static const std::array<RequestTextField<HotelOrderCreateRequest>, 23> kFields;

protected:
    void appendOwnPieces() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
    // The family's retries, but always to this request's own URL: falling back to the search
    // server would send the order (and its card data) to another service, in the clear.
    void requestFailed(HttpConnection& connection) override;

private:
    // Hands "no result" to the finish action on the next turn, unless this request is gone.
    void failOnNextTurn();

    bool refusedForPlainUrl_ = false;
};
