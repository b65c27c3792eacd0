// The hotel place: a place of subtype 1 with the hotel keys of its record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/records/poi.h"

// A picture of a place: its name and address.
struct PoiPicture {
    std::optional<std::string> picName;
    std::optional<std::string> picUrl;
};

// One bookable offer: one room type of the hotel sold as one package by one vendor.
class FangXingTaoCan {
public:
    // Keys 0 to 9 and 16 to 20 of a package map; others, and values of another kind, are skipped.
    void parseRoomTaoCanWithXmap(const Xmap& map);

    std::optional<std::string> fangXingId, taoCanId, mingCheng, louCeng, chuangXing, mianJi, daiKuan,
        zaoCan, jiaGe;
    int32_t canBeOrderNum = 0;
    bool needGuarantee = false;
    std::optional<std::string> subTitle;
    int32_t vendorId = 0;
    std::optional<std::string> vendorName;
    std::optional<std::string> vendorHotelId;
};

class HotelPoi : public Poi {
public:
    // Keys 81 to 89 (86 is the place record's own); values of another kind are ignored.
    void parseForSubClass(const XkeyValuePair& pair) override;
    // Every field of the place, the record's range and flags included.
    void copyWithPoi(const Poi& poi) { copyBaseFields(poi); }

    std::optional<std::string> dataSource;
    std::optional<std::string> brandId;
    std::optional<std::string> listPicUrl;
    std::vector<PoiPicture> pictureArray;
    // The room packages as received, and in display order (the server's order): a package's
    // index everywhere is its place in sortedFangXingArray.
    std::vector<std::shared_ptr<FangXingTaoCan>> fangXingArray;
    std::vector<std::shared_ptr<FangXingTaoCan>> sortedFangXingArray;
    void sortFangXingArray() { sortedFangXingArray = fangXingArray; }
    std::optional<std::string> canBeOrder;
    std::optional<std::string> roomFacilities;
    std::optional<std::string> longIntroduce;
};
