/*
 * Parses a latest-arrival option from its keyed map, and chooses which of a rule's two option
 * lists applies to a room count.
 */
#include "hotel/records/room_type_dynamic_info.h"

#include "protocol/xobject.h"

void ReservationTimeOption::parseWithXmap(const Xmap& map) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
        auto text = xobject_cast<Xstring>(pair.xObject);
        // Both casts are tried for every pair, and each case uses only the one of its own kind.
        auto number = xobject_cast<Xint>(pair.xObject);
        switch (pair.key) {
            case 1: if (text) timeText = text->string; break;
            case 2: if (number) needGuaranteeFlag = static_cast<int32_t>(number->value); break;
            case 3: if (number) guaranteeType = static_cast<int32_t>(number->value); break;
            case 4: if (text) timeValue = text->string; break;
            default: break;
        }
    }
}

const std::vector<std::shared_ptr<ReservationTimeOption>>&
GuaranteeRule::getReservationTimeOptionsByOrderRoomNumber(uint32_t roomCount) const {
    // The count is compared as a signed number, so values above INT32_MAX turn negative and take
    // the first list. With needGuaranteeCount 3, three rooms take list 2 and two rooms take list
    // 1.
    const bool second = static_cast<int32_t>(roomCount) >= needGuaranteeCount;
    const auto& taken = second ? reservationTimeOptions2 : reservationTimeOptions1;
    // An empty chosen list falls back to the other list, which may itself be empty.
    if (!taken.empty()) return taken;
    return second ? reservationTimeOptions1 : reservationTimeOptions2;
}
