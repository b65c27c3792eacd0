/*
 * Builds HotelOrderLocal records from three sources: a submitted HotelOrder, a server key/value
 * map, and the archive. The helpers turn optional numeric fields into archive properties that
 * write an empty value when the field is unset. Prices are stored as text through priceText, and
 * server times arrive as milliseconds.
 */
#include "hotel/stores/hotel_order_local.h"

#include <cstdio>

#include "context/auxiliary_func.h"
#include "hotel/records/hotel_order.h"
#include "kit/base/date_format.h"
#include "protocol/xobject.h"
#include "search/records/hotel_poi.h"

namespace {

kit::ArchiveProperty archivedInteger(std::string name, std::optional<int64_t>& field) {
    // The getter and setter capture the field by reference, so a property must not outlive its
    // record.
    return {std::move(name), [&field] { return field ? kit::ArchiveValue(*field) : kit::ArchiveValue(); },
            [&field](const kit::ArchiveValue& v) { field = v.integer(); }};
}

kit::ArchiveProperty archivedReal(std::string name, std::optional<double>& field) {
    return {std::move(name), [&field] { return field ? kit::ArchiveValue(*field) : kit::ArchiveValue(); },
            [&field](const kit::ArchiveValue& v) { field = v.real(); }};
}

kit::ArchiveProperty archivedBool(std::string name, std::optional<bool>& field) {
    return {std::move(name), [&field] { return field ? kit::ArchiveValue(*field) : kit::ArchiveValue(); },
            [&field](const kit::ArchiveValue& v) { field = v.boolean(); }};
}

// Milliseconds since 1970 to a date of whole seconds (truncated).
kit::Date fromMilliseconds(int64_t ms) { return kit::Date{static_cast<double>(ms / 1000)}; }

}  // namespace

HotelOrderLocal::HotelOrderLocal()
    : hotelPoiStatus(1), hotelPoiRuzaRaduMode(2), timeStamp(kit::Date::now()), hotelPoiProperty(0) {}

std::string HotelOrderLocal::priceText(double value) {
    char text[64];
    // "%f" always writes six decimals, for example 268.5 as "268.500000". If changeFloat gives
    // nothing, that raw text is kept.
    std::snprintf(text, sizeof text, "%f", value);
    return AuxiliaryFunc::changeFloat(std::string(text)).value_or(text);
}

std::optional<std::string> HotelOrderLocal::statusText(int64_t status) {
    switch (status) {
        case processing: return "处理中";
        case booked: return "预定成功";
        case cancelled: return "已取消";
        case expired: return "已过期";
        case checkedIn: return "已入住";
        default: return std::nullopt;
    }
}

std::shared_ptr<HotelOrderLocal> HotelOrderLocal::initWithHotelOrder(HotelOrder& order) {
    // The tag constructor leaves every field empty, so none of the default constructor's values
    // apply here. The time stamp is set further down.
    auto record = std::shared_ptr<HotelOrderLocal>(new HotelOrderLocal(FromOrder{}));
    if (const auto& poi = order.hotelPoi) {
        record->hotelPoiId = poi->uuid;
        record->hotelPoiStatus = poi->status;
        record->hotelPoiRuzaRaduMode = poi->ruzaRaduMode;
        record->locationX = poi->location.x;
        record->locationY = poi->location.y;
        record->hotelName = poi->name;
        record->hotelAddr = poi->address;
        // The reservation number is used when it is present and not empty; otherwise the plain
        // phone number.
        record->hotelPhone = poi->reservationCall && !poi->reservationCall->empty() ? poi->reservationCall
                                                                                    : poi->phoneNumber;
    }
    record->orderId = order.orderId;
    record->price = priceText(order.totalPrice());
    if (auto package = order.getSelectedFangXingTaoCan()) record->roomType = package->mingCheng;
    record->checkInDate = order.checkInDate;
    record->checkOutDate = order.checkOutDate;
    // The caller's order is changed as well, which is why it is passed by non-const reference.
    if (order.status < 1) order.status = 1;
    record->orderStatus = order.status;
    record->orderDate = order.orderDate;
    // The reservation date is set only when the current time option has a time value.
    if (auto option = order.getCurrentReservationTimeOption(); option && option->timeValue)
        record->orderReservedDate = kit::parseDate(*option->timeValue, "yyyy-MM-dd HH:mm:ss");
    std::string names;
    // Empty names are skipped: {"A", "", "B"} gives "A/B".
    for (const auto& name : order.guestNames) {
        if (name.empty()) continue;
        if (!names.empty()) names += '/';
        names += name;
    }
    record->peopleName = names;
    record->timeStamp = kit::Date::now();
    record->vendorId = order.vendorId;
    record->canNotBeCancel = order.canNotBeCancel;
    return record;
}

void HotelOrderLocal::parseHotelOrderlocalWithXmap(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const auto& pair : *map->xkeyValuePairArray) {
        // Each value is tried as text and as an integer. A text field only takes text, and a date
        // field only takes an integer, read as milliseconds.
        auto text = xobject_cast<Xstring>(pair.xObject);
        auto number = xobject_cast<Xint>(pair.xObject);
        std::optional<std::string>* textField = nullptr;
        std::optional<kit::Date>* dateField = nullptr;
        switch (pair.key) {
            case 1: textField = &orderId; break;
            case 2: dateField = &orderDate; break;
            case 3: if (number) orderStatus = number->value; break;
            case 4: textField = &hotelPoiId; break;
            case 5: textField = &hotelName; break;
            case 6: textField = &hotelAddr; break;
            // Coordinates come as integers scaled by 100000: 11640000 becomes 116.4.
            case 7: if (number) locationX = static_cast<double>(number->value) / 100000.0; break;
            case 8: if (number) locationY = static_cast<double>(number->value) / 100000.0; break;
            case 9: textField = &hotelPhone; break;
            case 10: textField = &roomType; break;
            case 12:
                // A price may come as a real or an integer, and either goes through priceText.
                if (auto d = xobject_cast<Xdouble>(pair.xObject)) price = priceText(d->doubleValue);
                else if (number) price = priceText(static_cast<double>(number->value));
                break;
            case 13: if (number) vendorId = number->value; break;
            // Keys 14 and 20 both set the reservation date, so the later pair in the map wins.
            // Keys with no case are ignored.
            case 14:
            case 20: dateField = &orderReservedDate; break;
            case 15: dateField = &checkInDate; break;
            case 16: dateField = &checkOutDate; break;
            case 18: textField = &peopleName; break;
            default: break;
        }
        if (textField && text) *textField = text->string;
        if (dateField && number) *dateField = fromMilliseconds(number->value);
    }
}

std::vector<kit::ArchiveProperty> HotelOrderLocal::archiveProperties() {
    kit::ArchiveProperty status = archivedInteger("orderStatus", orderStatus);
    // The helper's setter is replaced so an archived status that is missing or below 1 reads as 1,
    // for example 0 gives 1. The getter is unchanged.
    status.set = [this](const kit::ArchiveValue& v) {
        orderStatus = v.integer();
        if (!orderStatus || *orderStatus < 1) orderStatus = 1;
    };
    // Each property is read and written under its own name.
    return {
        kit::archived("hotelPoiId", hotelPoiId),
        archivedInteger("hotelPoiStatus", hotelPoiStatus),
        archivedInteger("hotelPoiRuzaRaduMode", hotelPoiRuzaRaduMode),
        archivedReal("locationX", locationX),
        archivedReal("locationY", locationY),
        kit::archived("hotelName", hotelName),
        kit::archived("hotelAddr", hotelAddr),
        kit::archived("hotelPhone", hotelPhone),
        kit::archived("orderId", orderId),
        kit::archived("price", price),
        kit::archived("roomType", roomType),
        kit::archived("checkInDate", checkInDate),
        kit::archived("checkOutDate", checkOutDate),
        std::move(status),
        kit::archived("orderDate", orderDate),
        kit::archived("orderReservedDate", orderReservedDate),
        kit::archived("payType", payType),
        kit::archived("peopleName", peopleName),
        kit::archived("timeStamp", timeStamp),
        archivedInteger("hotelPoiProperty", hotelPoiProperty),
        archivedInteger("vendorId", vendorId),
        archivedBool("canNotBeCancel", canNotBeCancel),
    };
}
