// The place record handed between the search, detail and bookmark screens.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/data_list_item.h"
#include "channels/records/shop_info_data_source_delegate.h"
#include "kit/base/geometry.h"
#include "protocol/xobject.h"

class BusLineResult;
class Coupon;
class DataListResult;
class Description;
class DynamicPoiAbstract;
class RuzaRadu;
class RuzaRaduResult;
class SignatureDishesResult;

class Poi : public DataListItem, public ShopInfoDataSourceDelegate {
public:
    // Version of the stored record format of every new record.
    static constexpr int kDataVersion = 13;
    // The fields a place list, position lookup or single-place retrieval asks for.
    static constexpr const char* kListFieldCodes = "000103040506070809" "0a0b11121314151617";

    Poi();
    ~Poi() override;

    void setUuid(const std::string& uuid) { this->uuid = uuid; }
    void setIndex(int index) { this->index = index; }
    void setCityId(int cityId) { this->cityId = cityId; }
    // The place is complete and is not asked for again.
    void setIsNewwest(bool newest) { isNewwest = newest; }

    // The Base64 text of the place's raw record bytes, as bookmarks store it.
    const std::optional<std::string>& base64Data() const { return base64Data_; }
    void setBase64Data(std::optional<std::string> data) { base64Data_ = std::move(data); }

    // Key 0 of the record map, 0 when the map, its pairs or the key are missing.
    static int getSubtypeWithData(const Xmap* map);
    // A hotel place for subtype 1, a plain place for 0, nothing for any other.
    static std::shared_ptr<Poi> poiWithSubType(int subType);
    // Fills the record from a place map; pairs without a value, and values of another kind
    // than their key takes, leave their fields unchanged.
    virtual void parsePoiWithXmap(const Xmap* map);
    // Keys the place record does not read; hotels read theirs here.
    virtual void parseForSubClass(const XkeyValuePair& pair);

    bool hasDecode() const { return hasDecode_; }
    // The position is known only when both degrees are above 0.
    bool hasLocation() const { return location.x > 0 && location.y > 0; }

    // Cuisines, else star level, else categories, else hospital level, else state rating, else
    // gas station brand; kept once found.
    std::optional<std::string> categoryDescription() const;
    // The first cuisine, else the first category, else the star level.
    std::optional<std::string> firstType() const;
    // The review to show: the row's own review, else the first review unless that one is the
    // user's own and a second exists.
    std::shared_ptr<RuzaRadu> getTheHotestRuzaRaduOrNewestRuzaRadu() const;
    bool ruzaRaduRequestSuccess() const { return ruzaRaduResult != nullptr; }

    std::optional<std::string> shopName() const override { return name; }

    std::optional<std::string> addressText() const override { return address; }
    // The reservation telephone when there is one, else the telephone.
    std::optional<std::string> telText() const override;

    // Where the record map lies in the answer it came from.
    DataRange dataRange;
    bool isAresult = false;
    int subtype = 0;
    std::optional<std::string> uuid;
    // x longitude, y latitude, degrees.
    kit::Point location;
    std::string name;
    std::shared_ptr<Description> description;
    std::optional<std::string> phoneNumber, reservationCall, address, url, distanceInfo, abstract;
    int ruzaRaduMode = 0;
    // Bit 1: the logged-in user reviewed the place; bit 2: an anonymous review from this device.
    int property = 0;
    // Negative: the place is no longer valid.
    int status = 0;
    // Whether an answer gave the three numbers above: a record that lacks them reads 0 there,
    // which is also a value the server sends.
    bool hasRuzaRaduMode = false, hasProperty = false, hasStatus = false;
    std::shared_ptr<RuzaRaduResult> ruzaRaduResult;
    // Index of the answer that held the record in its list result's raw answers; a record
    // made by hand has an empty dataRange, so it takes nothing from answer 0.
    int dataIndex = 0;
    int dataVersion = kDataVersion;
    std::optional<std::string> aliasForRecentBrowser, aliasForBookmark;
    int index = 0;
    bool isNewwest = false;
    int cityId = 0;
    std::vector<std::shared_ptr<DynamicPoiAbstract>> dyPoiAbstractArray;
    std::shared_ptr<DataListResult> filmListResult;
    std::shared_ptr<BusLineResult> busLineResult;
    std::optional<std::string> priceDesc;
    std::vector<std::shared_ptr<Coupon>> couponList;
    std::shared_ptr<RuzaRaduResult> hotRuzaRaduResult;
    std::shared_ptr<SignatureDishesResult> signatureDishesResult, allDishesResult;
    std::vector<std::string> recommandDishesIdArray;
    bool ruzaRaduResultIsNewwest = false;
    bool signatureDishesRequestSuccess = false;
    bool showRecommandPoi = true;
    bool shouldShowDistance = true;
    std::shared_ptr<RuzaRadu> oneRuzaRadu;
    std::optional<std::string> hotelFacilities;
    std::vector<std::shared_ptr<Poi>> recommandPoiArray;

protected:
    // For a hotel copied from a place.
    void copyBaseFields(const Poi& other);

private:
    bool hasDecode_ = false;
    mutable std::optional<std::string> categoryDescription_;
    std::optional<std::string> base64Data_;
};
