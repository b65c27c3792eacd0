// The hotel place: a place of subtype 1 with the hotel keys of its record and its room packages.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/records/fang_xing_tao_can.h"
#include "search/records/hotel_list_picture.h"
#include "search/records/poi.h"

// A picture of a place: its name and address.
struct PoiPicture {
    std::optional<std::string> picName;
    std::optional<std::string> picUrl;
};

class HotelPoi : public Poi {
public:
    using FangXingList = std::vector<std::shared_ptr<FangXingTaoCan>>;

    // Keys 81 to 89 (86 is the place record's own); values of another kind are ignored.
    void parseForSubClass(const XkeyValuePair& pair) override;
    // Every field of the place, the record's range and flags included.
    void copyWithPoi(const Poi& poi) { copyBaseFields(poi); }

    // The packages as received, in the same order: the server's order is the one shown.
    void sortFangXingArray();
    // The list picture of the address sized for the device (placeholder without address).
    void createHotelListPicture(const std::optional<std::string>& url);
    // The package at a position of the shown list; nothing outside it.
    std::shared_ptr<FangXingTaoCan> fangXingAt(size_t index) const;
    size_t fangXingCount() const { return sortedFangXingArray ? sortedFangXingArray->size() : 0; }

    std::optional<std::string> dataSource;
    std::optional<std::string> brandId;
    std::optional<std::string> listPicUrl;
    std::shared_ptr<HotelListPicture> listPicture;
    std::vector<PoiPicture> pictureArray;
    // Nothing until packages are read; the detail screen clears it before each retrieve.
    std::optional<FangXingList> fangXingArray;
    // The list every screen shows and indexes packages by.
    std::optional<FangXingList> sortedFangXingArray;
    std::optional<std::string> canBeOrder;
    std::optional<std::string> roomFacilities;
    std::optional<std::string> longIntroduce;
};
