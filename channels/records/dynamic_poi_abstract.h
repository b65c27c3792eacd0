// One entry of a place's dynamic data: the channel item it links to and its one-line summary.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/channel_records.h"

class DynamicResultFactory {
public:
    // A new, empty record of the channel type (2, 4, 13, 14, 22, 24); nothing for another.
    static std::shared_ptr<ChannelRecord> createResultWithType(int type);
};

class DynamicPoiAbstract {
public:
    enum Type { kGroupPurchase = 2, kFilm = 4, kShow = 13, kExhibition = 14, kCoupon = 22, kDishes = 24 };

    // Pairs in the order received: key 1 the type (which makes the empty record), 2 the item's
    // id, 3 the summary, 4 the shop's id, 5 the item's record map.
    void parseDynamicPoiAbstractWithXmap(const Xmap* map);
    // Only a group purchase reads its record, with the ids known so far; other types keep
    // their empty record.
    void parseResultXmap(const Xmap* map, int withType);

    void setType(int value) { type = value; }
    void setMasterUid(std::optional<std::string> value) { masterUid = std::move(value); }
    void setAbstractInfo(std::optional<std::string> value) { abstractInfo = std::move(value); }
    void setSlaveUid(std::optional<std::string> value) { slaveUid = std::move(value); }
    void setResult(std::shared_ptr<ChannelRecord> value) { result = std::move(value); }

    int type = 0;
    std::optional<std::string> masterUid;
    std::optional<std::string> abstractInfo;
    std::optional<std::string> slaveUid;
    std::shared_ptr<ChannelRecord> result;
};
