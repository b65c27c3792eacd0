// One abstract of a place's dynamic data (group purchase, film, show, exhibition, coupon, dishes).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/channel_records.h"

class DynamicPoiAbstract {
public:
    enum Type { kGroupPurchase = 2, kFilm = 4, kShow = 13, kExhibition = 14, kCoupon = 22, kDishes = 24 };

    // Key 1 the data type (which also makes the entry's empty record), 2 the master uid, 3 the
    // abstract text, 4 the slave uid, 5 the record's own map. Values of another kind are ignored.
    void parseDynamicPoiAbstractWithXmap(const Xmap* map);

    int type = 0;
    std::optional<std::string> masterUid;
    std::optional<std::string> abstractInfo;
    std::optional<std::string> slaveUid;
    // The entry's record, of the class its type names; none for other types.
    std::shared_ptr<ChannelRecord> result;
};
