// The records of the local-life channels, each filled from one record map of an answer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/channel_record.h"
#include "channels/records/coupon.h"
#include "channels/records/shop_info_data_source_delegate.h"
#include "kit/base/geometry.h"
#include "protocol/images/picture.h"
#include "protocol/xobject.h"

// Locations are x longitude, y latitude in degrees; texts are the server's display texts.
class GroupPurchaseShop : public CompletableChannelRecord, public ShopInfoDataSourceDelegate {
public:
    void parseWithXmap(const Xmap* map) override { parseGroupPurchaseShopWithXmap(map); }
    void parseGroupPurchaseShopWithXmap(const Xmap* map);
    // Keys 80 to 92; others are ignored.
    void parseGroupPurchaseShopWithXkeyValuePair(const XkeyValuePair& pair);

    std::optional<std::string> shopName() const override;
    std::optional<std::string> addressText() const override { return branchAddr; }
    std::optional<std::string> telText() const override { return branchTel; }
    std::optional<std::string> shopDistanceText() const override { return distance; }
    std::optional<std::string> shopDesText() const override { return "分店"; }

    std::optional<std::string> uuid;
    int branchId = 0;
    std::optional<std::string> groupPurchaseId, poiId, Level1Addr, Level2Addr;
    kit::Point location;
    std::string branchName;
    std::optional<std::string> branchTel, serviceTime, branchAddr, distance;
};

class GroupPurchase : public CompletableChannelRecord {
public:
    void parseWithXmap(const Xmap* map) override { parseGroupPurchaseWithXmap(map); }
    // Keys the deal does not know go to its shop.
    void parseGroupPurchaseWithXmap(const Xmap* map);
    // YES when the fast-purchase page is neither missing nor empty.
    bool supportFastPurchase() const;

    std::optional<std::string> uuid, name, type, cityId;
    std::shared_ptr<Picture> listPicture = std::make_shared<Picture>();
    std::shared_ptr<Picture> detailPicture = std::make_shared<Picture>();
    std::optional<std::string> detailInfo, startTime, endTime, price, originalPrice, discount, purchaseGuideline;
    int numPurchasePeople = 0;
    int supportRefund = 0, support7DayRefund = 0, supportExpiredRefund = 0, supportOverdueConsumerRefund = 0;
    std::optional<std::string> refundInfo, content;
    std::shared_ptr<Picture> contentPicture = std::make_shared<Picture>();
    // The partner offering the deal.
    int dataSource = 0;
    // The list cell's title.
    std::string introduction;
    std::optional<std::string> expiredDate, goodsId;
    int numBranch = 0;
    // 1: the list cell shows the no-appointment mark.
    int appointment = 0;
    std::optional<std::string> fastBuyUrl, graphicDetailUrl;
    std::shared_ptr<GroupPurchaseShop> groupPurchaseShop = std::make_shared<GroupPurchaseShop>();
};

// One showing of a film in a cinema.
class FilmSession {
public:
    void parseFilmSessionWithXmap(const Xmap* map);

    std::optional<std::string> uuid, filmNewsId, startTime, version;
    // Bits 1, 2, 4: showing day 0, 1, 2; bit 256: shown as selected.
    int flag = 0;
};

// One cinema showing one film.
class FilmNews : public CompletableChannelRecord, public ShopInfoDataSourceDelegate {
public:
    using Sessions = std::vector<std::shared_ptr<FilmSession>>;

    void parseWithXmap(const Xmap* map) override { parseFilmNewsWithXmap(map); }
    void parseFilmNewsWithXmap(const Xmap* map);
    // Keys 32 to 44; others are ignored.
    void parseFilmNewsWithXkeyValuePair(const XkeyValuePair& pair);
    // Three day lists; each showing goes to the day of its first day bit, none: dropped.
    void parseFilmSessionArrayWithXarray(const Xarray* array);

    std::optional<std::string> shopName() const override;
    std::optional<std::string> addressText() const override { return poiAddr; }
    std::optional<std::string> telText() const override { return poiTel; }
    std::optional<std::string> shopDistanceText() const override { return distance; }

    void setDistance(std::optional<std::string> value) { distance = std::move(value); }

    std::optional<std::string> uuid, cityId, poiId, filmId, level1Addr, level2Addr;
    kit::Point location;
    std::string poiName;
    std::optional<std::string> poiAddr, poiTel, distance;
    // Empty until key 44 arrived; then exactly three day lists.
    std::vector<Sessions> filmSessionArray;
};

class Film : public CompletableChannelRecord, public ShopInfoDataSourceDelegate {
public:
    void parseWithXmap(const Xmap* map) override { parseFilmWithXmap(map); }
    // Keys the film does not know go to its cinema.
    void parseFilmWithXmap(const Xmap* map);

    // Those of its cinema.
    std::optional<std::string> shopName() const override { return filmNews ? filmNews->shopName() : std::nullopt; }
    std::optional<std::string> addressText() const override {
        return filmNews ? filmNews->addressText() : std::nullopt;
    }
    std::optional<std::string> telText() const override { return filmNews ? filmNews->telText() : std::nullopt; }
    std::optional<std::string> shopDistanceText() const override {
        return filmNews ? filmNews->shopDistanceText() : std::nullopt;
    }
    std::optional<std::string> shopDesText() const override { return "影院"; }

    std::optional<std::string> uuid;
    std::string name;
    std::optional<std::string> alias, type;
    std::shared_ptr<Picture> listPicture = std::make_shared<Picture>();
    std::shared_ptr<Picture> detailPicture = std::make_shared<Picture>();
    std::optional<std::string> introduction, premiere, duration, language;
    // Popularity level.
    int hot = 0;
    std::optional<std::string> country, director, leadingActor;
    int numCinema = 0;
    std::shared_ptr<FilmNews> filmNews = std::make_shared<FilmNews>();
};

// Shows and exhibitions share keys 0 to 24.
class PlacedEventRecord : public CompletableChannelRecord, public ShopInfoDataSourceDelegate {
public:
    std::optional<std::string> addressText() const override { return address; }
    std::optional<std::string> shopDistanceText() const override { return distance; }

    std::optional<std::string> uid;
    std::string name;
    std::optional<std::string> cityId;
    std::shared_ptr<Picture> listPicture = std::make_shared<Picture>();
    std::shared_ptr<Picture> detailPicture = std::make_shared<Picture>();
    std::optional<std::string> description, linkUid;
    kit::Point location;
    std::optional<std::string> timeInfo, timeDesc, price, contactTel;
    std::string placeName;
    std::optional<std::string> address;
    int hot = 0;
    std::optional<std::string> url, adminname, areaname, source;
    std::optional<std::string> distance;

protected:
    // The shared keys; false for a key the two do not share.
    bool parseSharedPair(const XkeyValuePair& pair);
};

class Show : public PlacedEventRecord {
public:
    void parseWithXmap(const Xmap* map) override { parseShowWithXmap(map); }
    // Key 25 the booking telephone, 26 the distance.
    void parseShowWithXmap(const Xmap* map);

    std::optional<std::string> shopName() const override;
    std::optional<std::string> telText() const override;

    std::optional<std::string> orderTel;
    // Position number; not filled by parsing.
    int index = 0;
};

class Exhibition : public PlacedEventRecord {
public:
    void parseWithXmap(const Xmap* map) override { parseExhibitionWithXmap(map); }
    // Key 25 the distance.
    void parseExhibitionWithXmap(const Xmap* map);

    std::optional<std::string> shopName() const override;
    std::optional<std::string> telText() const override { return contactTel; }
};
