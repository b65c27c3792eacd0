// The records of the local-life channels, filled from one record map of an answer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/data_list_item.h"
#include "kit/base/geometry.h"
#include "protocol/xobject.h"
#include "protocol/images/picture.h"

// Each keeps where its record lies in the answer; the fields belong to the channel screens.
class ChannelRecord : public DataListItem {
public:
    void parseWithXmap(const Xmap* map) {
        if (map) dataRange = map->dataRange;
    }
    DataRange dataRange;
};

class CompletableChannelRecord : public ChannelRecord {
public:
    void setIsNewwest(bool newest) { isNewwest = newest; }
    bool isNewwest = false;
};

// Locations are x longitude, y latitude in degrees.
class GroupPurchaseShop : public CompletableChannelRecord {
public:
    void parseGroupPurchaseShopWithXmap(const Xmap* map) { parseWithXmap(map); }
    std::string branchName;
    kit::Point location;
    // The branch address.
    std::optional<std::string> addressText;
};
class GroupPurchase : public CompletableChannelRecord {
public:
    void parseGroupPurchaseWithXmap(const Xmap* map) { parseWithXmap(map); }
    std::string introduction;
    std::optional<std::string> price, originalPrice;
    std::shared_ptr<GroupPurchaseShop> groupPurchaseShop;
    std::optional<std::string> uuid;
};
// The cinema a film is shown in.
class FilmNews : public CompletableChannelRecord {
public:
    void parseFilmNewsWithXmap(const Xmap* map) { parseWithXmap(map); }
    std::string poiName;
    kit::Point location;
    void setDistance(std::optional<std::string> value) { distance = std::move(value); }
    // The cinema's distance text.
    std::optional<std::string> distance;
};
class Film : public CompletableChannelRecord {
public:
    void parseFilmWithXmap(const Xmap* map) { parseWithXmap(map); }
    std::string name;
    int hot = 0;
    std::shared_ptr<FilmNews> filmNews;
    // The poster in lists.
    std::shared_ptr<Picture> listPicture = std::make_shared<Picture>();
    // The cinema's address.
    std::optional<std::string> addressText;
    std::optional<std::string> uuid;
};
// Exhibitions and shows carry the same fields.
class PlacedEventRecord : public CompletableChannelRecord {
public:
    std::string name;
    int hot = 0;
    std::string placeName;
    std::optional<std::string> address;
    kit::Point location;
    std::optional<std::string> uid;
};
class Show : public PlacedEventRecord {
public:
    void parseShowWithXmap(const Xmap* map) { parseWithXmap(map); }
};
class Exhibition : public PlacedEventRecord {
public:
    void parseExhibitionWithXmap(const Xmap* map) { parseWithXmap(map); }
};
class Coupon : public ChannelRecord {
public:
    void parseCouponWithXmap(const Xmap* map) { parseWithXmap(map); }
    void setCouponId(std::string id) { couponId = std::move(id); }
    std::string couponId;
};
