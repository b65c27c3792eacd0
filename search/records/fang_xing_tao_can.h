// One room package of a hotel: a room type sold as one offer by one vendor at one price.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Xmap;

class FangXingTaoCan {
public:
    // Keys 0 to 9 and 16 to 20; others, pairs without a value and values of another kind than
    // their key takes are ignored.
    void parseRoomTaoCanWithXmap(const Xmap* map);

    std::optional<std::string> fangXingId, taoCanId, mingCheng, louCeng, chuangXing, mianJi, daiKuan, zaoCan, jiaGe;
    // Rooms still bookable; 0 means full.
    int32_t canBeOrderNum = 0;
    bool needGuarantee = false;
    std::optional<std::string> subTitle;
    int32_t vendorId = 0;
    std::optional<std::string> vendorName;
    std::optional<std::string> vendorHotelId;
};
