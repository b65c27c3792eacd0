// Test-only builders of hotel answers: hotels and their room packages, the hotel list and its
// filters, the detail, the room-type check, the order and its guarantee demand, the stored
// orders of the order service, the vendors and the membership sign-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/place_answer_builder.h"
#include "tests/support/xobject_writer.h"

namespace testing_support {

struct HotelSpec {
    std::string uuid = "hotel1";
    std::string name = "hotel";
    double longitude = 113.3, latitude = 23.2;
    std::optional<std::string> address, distanceInfo, priceText, pictureUrl;
    // 0: booked up.
    int bookableRooms = 5;
    std::optional<std::string> introduction, roomFacilities, hotelFacilities, brandId;
    std::vector<XValue> packages;  // packageMap()s; only the detail sends them
};
// A hotel as a list row carries it; with packages and texts as the detail carries it.
XValue hotelMap(const HotelSpec& spec);

struct PackageSpec {
    std::string roomId = "R1", packageId = "P1", name = "room";
    std::string price = "300";
    int roomsLeft = 5;
    int vendorId = 3;
    std::optional<std::string> vendorName, vendorHotelId;  // nothing: not sent
    std::optional<std::string> bed, breakfast, broadband, brief;
};
XValue packageMap(const PackageSpec& spec);

// The filter data the hotel home asks for before any search: the city's areas, the stars and
// brands, the sort orders.
XValue hotelFilterAnswer(const FilterItems& areas, const FilterItems& kinds, const FilterItems& sorts);
// One page of the hotel list: `total` hotels in all, these on the page.
XValue hotelListAnswer(std::vector<XValue> hotels, int64_t total);
// The hotel detail (the retrieval of one hotel with its packages for the stay).
XValue hotelDetailAnswer(const HotelSpec& hotel);

struct ArrivalOption {
    std::string text;       // "18:00之前"
    std::string value;      // "yyyy-MM-dd HH:mm:ss"
    bool needsGuarantee = false;
    int guaranteeType = 0;
};
struct RoomTypeSpec {
    int code = 200;
    double unitPrice = 300, firstNightPrice = 300;
    int bookable = 5, least = 1;
    std::string guestType = "1";
    // Options for fewer than `guaranteeFromRooms` rooms, and for that many or more.
    int guaranteeFromRooms = 3;
    std::vector<ArrivalOption> fewRooms, manyRooms;
};
XValue roomTypeAnswer(const RoomTypeSpec& spec);

// The order answers: confirmed with its id, a card guarantee demanded ("type#deadline#bank…"),
// a membership demanded (822), or refused with a code and text.
XValue orderConfirmed(const std::string& orderId);
XValue guaranteeDemand(const std::string& type, const std::string& cancelDeadline, const std::vector<std::string>& banks);
XValue orderRefused(int code, const std::string& description);

struct OrderRecordSpec {
    std::string orderId, hotelUuid, hotelName, address, phone, roomType, guests;
    int status = 1;
    double longitude = 113.3, latitude = 23.2;
    double price = 300;
    int vendorId = 3;
    // Milliseconds since 1970.
    int64_t orderedAt = 0, checkIn = 0, checkOut = 0, reservedUntil = 0;
};
XValue orderRecordMap(const OrderRecordSpec& spec);
// The order service's answers: the synchronised records, the statuses of the asked orders,
// and an update (cancellation) done.
XValue orderSyncAnswer(std::vector<XValue> records);
XValue orderStatusAnswer(const std::vector<int64_t>& statuses);
XValue orderUpdated();

struct VendorSpec {
    int id = 3;
    std::string name;
    std::optional<std::string> service;  // nothing: the vendor sends none
    std::string phone;
};
XValue vendorAnswer(const std::vector<VendorSpec>& vendors);

// The membership sign-up: 200 carries the new membership card number as its text.
XValue signUpAnswer(int code, const std::string& cardNumberOrText);

}  // namespace testing_support
