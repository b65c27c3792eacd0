// What one room package costs for a stay, how many rooms can be booked and its latest-arrival options.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Xmap;

// One latest-arrival choice.
class ReservationTimeOption {
public:
    // Keys 1 to 4 of an option map; values of another kind are skipped.
    void parseWithXmap(const Xmap& map);

    std::optional<std::string> timeText;
    int32_t needGuaranteeFlag = 0;
    int32_t guaranteeType = 0;
    // "yyyy-MM-dd HH:mm:ss", sent as the order's latest arrival time.
    std::optional<std::string> timeValue;
};

// Which options apply to a room count.
class GuaranteeRule {
public:
    // From this room count on the second list applies.
    int32_t needGuaranteeCount = 0;
    std::vector<std::shared_ptr<ReservationTimeOption>> reservationTimeOptions1;
    std::vector<std::shared_ptr<ReservationTimeOption>> reservationTimeOptions2;

    // The list for the count (compared as a signed number), else the other one when it is
    // empty.
    const std::vector<std::shared_ptr<ReservationTimeOption>>& getReservationTimeOptionsByOrderRoomNumber(
        uint32_t roomCount) const;
};

class RoomTypeDynamicInfo {
public:
    double unitPrice = 0;
    int32_t numOfCanBeOrder = 0;
    std::shared_ptr<GuaranteeRule> guaranteeRule = std::make_shared<GuaranteeRule>();
    std::optional<std::string> guestType;
    double oneRoomFirstNightPrice = 0;
    int32_t numOfLeastOrder = 0;
};
