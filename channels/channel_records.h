// The records of the local-life channels, filled from one record map of an answer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/data_list_item.h"
#include "protocol/xobject.h"
#include "ui/picture.h"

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

class GroupPurchase : public CompletableChannelRecord {
public:
    void parseGroupPurchaseWithXmap(const Xmap* map) { parseWithXmap(map); }
};
class GroupPurchaseShop : public CompletableChannelRecord {
public:
    void parseGroupPurchaseShopWithXmap(const Xmap* map) { parseWithXmap(map); }
};
class FilmNews : public CompletableChannelRecord {
public:
    void parseFilmNewsWithXmap(const Xmap* map) { parseWithXmap(map); }
    void setDistance(std::optional<std::string> value) { distance = std::move(value); }
    // The cinema's distance text.
    std::optional<std::string> distance;
};
class Film : public CompletableChannelRecord {
public:
    // Key 1 the name, key 2 the list picture's address.
    void parseFilmWithXmap(const Xmap* map);
    std::optional<std::string> name;
    std::shared_ptr<Picture> listPicture = std::make_shared<Picture>();
    // The cinema's data for the film.
    std::shared_ptr<FilmNews> filmNews = std::make_shared<FilmNews>();
};
class Show : public CompletableChannelRecord {
public:
    void parseShowWithXmap(const Xmap* map) { parseWithXmap(map); }
};
class Exhibition : public CompletableChannelRecord {
public:
    void parseExhibitionWithXmap(const Xmap* map) { parseWithXmap(map); }
};
class Coupon : public ChannelRecord {
public:
    void parseCouponWithXmap(const Xmap* map) { parseWithXmap(map); }
    void setCouponId(std::string id) { couponId = std::move(id); }
    std::string couponId;
};
