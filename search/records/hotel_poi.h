// The hotel place: a place of subtype 1 with the hotel keys of its record.
#pragma once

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
    // The room packages as received; the hotel screens read them.
    std::vector<std::shared_ptr<Xmap>> fangXingArray;
    std::optional<std::string> canBeOrder;
    std::optional<std::string> roomFacilities;
    std::optional<std::string> longIntroduce;
};
