/*
 * Assembles hotel-service answers as XValue maps keyed by small integers. Every top-level answer
 * goes through head, which puts the status code at key 0 and appends the extra pairs in the given
 * order. Hotels reuse placeMap with subtype 1 plus hotel-only extra keys. Optional spec fields are
 * sent only when set, and lists go through the shared maps and integers helpers.
 */
#include "tests/support/hotel_answers.h"

#include <utility>

namespace testing_support {
namespace {

// The code is always the first pair; the extras follow in the caller's order, moved one by one.
XValue head(int code, Pairs extra = {}) {
    Pairs pairs{{0, XValue::integer(code)}};
    for (auto& p : extra) pairs.push_back(std::move(p));
    return XValue::map(std::move(pairs));
}

XValue option(const ArrivalOption& o) {
    // needsGuarantee is sent as the integer 1 or 0.
    return XValue::map({{1, XValue::text(o.text)},
                        {2, XValue::integer(o.needsGuarantee ? 1 : 0)},
                        {3, XValue::integer(o.guaranteeType)},
                        {4, XValue::text(o.value)}});
}

XValue options(const std::vector<ArrivalOption>& list) {
    std::vector<XValue> items;
    for (const auto& o : list) items.push_back(option(o));
    return maps(std::move(items));
}

}  // namespace

XValue hotelMap(const HotelSpec& spec) {
    PlaceSpec place;
    place.subtype = 1;
    place.uuid = spec.uuid;
    place.name = spec.name;
    place.longitude = spec.longitude;
    place.latitude = spec.latitude;
    place.address = spec.address;
    place.distanceInfo = spec.distanceInfo;
    // Only set optional fields are appended. bookableRooms is always sent, so 0 (booked up) still
    // reaches the client.
    auto& extra = place.extra;
    if (spec.priceText) extra.push_back({23, XValue::text(*spec.priceText)});
    if (spec.brandId) extra.push_back({82, XValue::text(*spec.brandId)});
    if (spec.pictureUrl) extra.push_back({83, XValue::text(*spec.pictureUrl)});
    // Packages are sent only when the list is non-empty.
    if (!spec.packages.empty()) extra.push_back({85, maps(spec.packages)});
    if (spec.hotelFacilities) extra.push_back({86, XValue::text(*spec.hotelFacilities)});
    extra.push_back({87, XValue::integer(spec.bookableRooms)});
    if (spec.roomFacilities) extra.push_back({88, XValue::text(*spec.roomFacilities)});
    if (spec.introduction) extra.push_back({89, XValue::text(*spec.introduction)});
    return placeMap(place);
}

XValue packageMap(const PackageSpec& spec) {
    // Ids and name are always sent at keys 0 to 2, and price, roomsLeft and vendorId always
    // follow. Each optional text appears only when set.
    Pairs pairs{{0, XValue::text(spec.roomId)}, {1, XValue::text(spec.packageId)}, {2, XValue::text(spec.name)}};
    if (spec.bed) pairs.push_back({4, XValue::text(*spec.bed)});
    if (spec.broadband) pairs.push_back({6, XValue::text(*spec.broadband)});
    if (spec.breakfast) pairs.push_back({7, XValue::text(*spec.breakfast)});
    pairs.push_back({8, XValue::text(spec.price)});
    pairs.push_back({9, XValue::integer(spec.roomsLeft)});
    if (spec.brief) pairs.push_back({17, XValue::text(*spec.brief)});
    pairs.push_back({18, XValue::integer(spec.vendorId)});
    if (spec.vendorName) pairs.push_back({19, XValue::text(*spec.vendorName)});
    if (spec.vendorHotelId) pairs.push_back({20, XValue::text(*spec.vendorHotelId)});
    return XValue::map(std::move(pairs));
}

XValue hotelFilterAnswer(const FilterItems& areas, const FilterItems& kinds, const FilterItems& sorts) {
    // Areas travel with the "hc1" metadata, and kinds and sorts with "hn1".
    return head(200, {{17, integers({0, 0, 1, 2, 3, 4, 5, 6})},
                      {33, filterMetadata("hc1", areas)},
                      {34, filterMetadata("hn1", std::nullopt, kinds, sorts)}});
}

XValue hotelListAnswer(std::vector<XValue> hotels, int64_t total) {
    // Key 1 carries the overall total, which can exceed the number of hotels on this page.
    return head(200, {{3, XValue::map({{1, XValue::integer(total)}, {2, maps(std::move(hotels))}})},
                      // The filter bar's pickers come with every page.
                      {17, integers({0, 0, 1, 2, 3, 4, 5, 6})},
                      {18, integers({0, 0, 1, 2, 3, 4, 5})},
                      {19, integers({0, 0, 1, 2, 3})}});
}

XValue hotelDetailAnswer(const HotelSpec& hotel) { return head(200, {{2, hotelMap(hotel)}}); }

XValue roomTypeAnswer(const RoomTypeSpec& spec) {
    // The status comes from spec.code, so a non-200 answer still carries the whole body.
    return head(spec.code, {{2, XValue::real(spec.unitPrice)},
                            {3, XValue::integer(spec.bookable)},
                            {4, XValue::map({{1, XValue::integer(spec.guaranteeFromRooms)},
                                             {2, options(spec.fewRooms)},
                                             {3, options(spec.manyRooms)}})},
                            {5, XValue::text(spec.guestType)},
                            {6, XValue::real(spec.firstNightPrice)},
                            {7, XValue::integer(spec.least)}});
}

XValue orderConfirmed(const std::string& orderId) {
    return head(200, {{1, XValue::text("预订成功")}, {2, XValue::text(orderId)}});
}

XValue guaranteeDemand(const std::string& type, const std::string& cancelDeadline,
                       const std::vector<std::string>& banks) {
    // Parts are joined with "#". Type "1", deadline "D" and banks {"A", "B"} give "1#D#A#B"; with
    // no banks the result is just "1#D".
    std::string descriptor = type + "#" + cancelDeadline;
    for (const auto& bank : banks) descriptor += "#" + bank;
    return head(825, {{1, XValue::text(descriptor)}});
}

XValue orderRefused(int code, const std::string& description) { return head(code, {{1, XValue::text(description)}}); }

XValue orderRecordMap(const OrderRecordSpec& spec) {
    // Coordinates go out as integers through fixedDegrees, while price is a real.
    return XValue::map({{1, XValue::text(spec.orderId)},
                        {2, XValue::integer(spec.orderedAt)},
                        {3, XValue::integer(spec.status)},
                        {4, XValue::text(spec.hotelUuid)},
                        {5, XValue::text(spec.hotelName)},
                        {6, XValue::text(spec.address)},
                        {7, XValue::integer(fixedDegrees(spec.longitude))},
                        {8, XValue::integer(fixedDegrees(spec.latitude))},
                        {9, XValue::text(spec.phone)},
                        {10, XValue::text(spec.roomType)},
                        {12, XValue::real(spec.price)},
                        {13, XValue::integer(spec.vendorId)},
                        {14, XValue::integer(spec.reservedUntil)},
                        {15, XValue::integer(spec.checkIn)},
                        {16, XValue::integer(spec.checkOut)},
                        {18, XValue::text(spec.guests)}});
}

XValue orderSyncAnswer(std::vector<XValue> records) { return head(200, {{2, maps(std::move(records))}}); }

XValue orderStatusAnswer(const std::vector<int64_t>& statuses) { return head(200, {{2, integers(statuses)}}); }

XValue orderUpdated() { return head(200, {{1, XValue::text("ok")}}); }

XValue vendorAnswer(const std::vector<VendorSpec>& vendors) {
    std::vector<XValue> items;
    for (const auto& v : vendors) {
        Pairs pairs{{1, XValue::integer(v.id)}, {2, XValue::text(v.name)}};
        if (v.service) pairs.push_back({3, XValue::text(*v.service)});
        pairs.push_back({4, XValue::text(v.phone)});
        items.push_back(XValue::map(std::move(pairs)));
    }
    // The count at key 1 is the number of vendors built, so it always matches the list.
    const auto count = static_cast<int64_t>(items.size());
    return head(200, {{2, XValue::map({{1, XValue::integer(count)}, {2, maps(std::move(items))}})}});
}

XValue signUpAnswer(int code, const std::string& cardNumberOrText) {
    // The same shape for every code; the text is the card number on 200 and the message otherwise.
    return head(code, {{1, XValue::text(cardNumberOrText)}});
}

}  // namespace testing_support
