// The hotel order being made, the guarantee the server demands, and the cached guest name and phone.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotel/records/room_type_dynamic_info.h"
#include "kit/base/date.h"

class FangXingTaoCan;
class HotelPoi;

// Built from the answer's descriptor (type, deadline, banks); the card fields are filled by
// the guarantee screen just before the order is sent again.
class CreditCardGuarantee {
public:
    std::optional<std::string> type;
    // "yyyy年MM月dd日 HH:mm"
    std::optional<std::string> cancelDeadLine;
    std::vector<std::string> bankList;
    std::optional<std::string> selectedBank;
    std::optional<std::string> creditcardno;
    std::optional<std::string> verifycode;
    std::optional<std::string> validyear;
    std::optional<std::string> validmonth;
    std::optional<std::string> cardholdername;
    std::optional<std::string> idcardtype;
    std::optional<std::string> idcardno;

    // The eight entered fields; the answer's type, deadline and banks stay.
    void clearCardFields();
};

class HotelOrder {
public:
    std::optional<std::string> orderId;
    std::shared_ptr<HotelPoi> hotelPoi;
    std::shared_ptr<RoomTypeDynamicInfo> roomTypeDynamicInfo;
    uint32_t selectedFanXingTaoCanIndex = 0;
    std::optional<kit::Date> checkInDate;
    std::optional<kit::Date> checkOutDate;
    std::shared_ptr<CreditCardGuarantee> creditCardGuarantee;
    uint32_t selectedReservationTimeOptionIndex = 0;
    uint32_t reservationNum = 0;
    int32_t status = 0;
    std::optional<kit::Date> orderDate;
    bool canNotBeCancel = false;
    std::optional<std::string> phoneNumber;
    std::optional<std::string> memberCardNumer;
    std::vector<std::string> guestNames;
    int32_t vendorId = 0;

    // Rooms times the unit price, computed on every read. Kept a double: a float loses the
    // cents of larger totals (3 x 1234.56 would no longer be 3703.68).
    double totalPrice() const;
    // The chosen package of the hotel's display list; null when the index lies outside it.
    std::shared_ptr<FangXingTaoCan> getSelectedFangXingTaoCan() const;
    // The chosen latest-arrival option among those that apply to the room count; null when
    // the index is not below their number or there is no room-type information.
    std::shared_ptr<ReservationTimeOption> getCurrentReservationTimeOption() const;
    // The first guest name, or nothing.
    std::optional<std::string> getOrderPersonName() const;
    // The first guest name and the phone become the cached guest data, written at once.
    void saveUserInfo() const;

    // The cached guest data: an XML property list "hotelInfoDic" in Documents with the keys
    // "hotelUserName" and "hotelPhoneNumber", read once per context on first use.
    static constexpr const char* kCacheFileName = "hotelInfoDic";
    static void createCachedUserInfoIfNesessary();
    static std::optional<std::string> getCachedUserName();
    static std::optional<std::string> getCachedPhoneNumber();
    // In memory only (the file is not written); nothing removes the entry.
    static void setCachedUserName(const std::optional<std::string>& name);
    static void setCachedPhoneNumber(const std::optional<std::string>& phone);
    // Writes the dictionary (owner-only, atomically) when it has been made.
    static void saveCachedUserInfo();
    static void saveUserName(const std::optional<std::string>& name, const std::optional<std::string>& phone);
};
