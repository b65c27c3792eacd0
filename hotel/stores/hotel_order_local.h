// A hotel order kept on the device: filled from a submitted order or from a server record, archived by its 22 properties.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/coder_base_class.h"
#include "kit/base/date.h"

class HotelOrder;
class Xmap;

class HotelOrderLocal : public CoderBaseClass {
public:
    static constexpr const char* kArchiveClassName = "HotelOrderLocal";

    // The order statuses; 1 and 2 are the open ones (refreshed and cancellable).
    enum Status { processing = 1, booked = 2, cancelled = 3, expired = 4, checkedIn = 5 };

    // A new record: time stamp now, place status 1, review mode 2, property bits 0.
    HotelOrderLocal();
    // The record of a submitted order (without the defaults above). An order whose status is
    // below 1 gets status 1 first.
    static std::shared_ptr<HotelOrderLocal> initWithHotelOrder(HotelOrder& order);
    // Sets the fields whose keys the server map holds; null changes nothing.
    void parseHotelOrderlocalWithXmap(const Xmap* map);

    std::string archiveClassName() const override { return kArchiveClassName; }
    // The 22 properties in declaration order; reading raises an empty or lower status to 1.
    std::vector<kit::ArchiveProperty> archiveProperties() override;

    // The status text of the detail screen, nothing for an unknown status.
    static std::optional<std::string> statusText(int64_t status);
    // "%f" with trailing zeros (and a bare point) removed: 268.000000 -> "268".
    static std::string priceText(double price);

    std::optional<std::string> hotelPoiId;
    std::optional<int64_t> hotelPoiStatus;
    std::optional<int64_t> hotelPoiRuzaRaduMode;
    std::optional<double> locationX;
    std::optional<double> locationY;
    std::optional<std::string> hotelName;
    std::optional<std::string> hotelAddr;
    std::optional<std::string> hotelPhone;
    std::optional<std::string> orderId;
    std::optional<std::string> price;
    std::optional<std::string> roomType;
    std::optional<kit::Date> checkInDate;
    std::optional<kit::Date> checkOutDate;
    std::optional<int64_t> orderStatus;
    std::optional<kit::Date> orderDate;
    std::optional<kit::Date> orderReservedDate;
    std::optional<std::string> payType;
    std::optional<std::string> peopleName;
    std::optional<kit::Date> timeStamp;
    std::optional<int64_t> hotelPoiProperty;
    std::optional<int64_t> vendorId;
    std::optional<bool> canNotBeCancel;

    // Numbers read as 0 when empty.
    int64_t getOrderStatus() const { return orderStatus.value_or(0); }
    int64_t getVendorId() const { return vendorId.value_or(0); }
    void setOrderStatus(int64_t status) { orderStatus = status; }

private:
    struct FromOrder {};
    explicit HotelOrderLocal(FromOrder) {}
};
