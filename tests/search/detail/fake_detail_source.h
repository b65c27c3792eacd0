// A data source for the place detail view whose answers a test sets field by field.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/records/ruza_radu.h"
#include "search/screens/detail/poi_detail_base_view_protocols.h"
#include "search/records/description.h"
#include "transit/records/bus_line.h"

namespace detail_testing {

// The merchant block stub returns whatever `address` and `tel` hold, empty by default, and its
// index is always 0.
class FakeMerchant : public MerchantInfoViewDataSource {
public:
    std::optional<std::string> addressText() const override { return address; }
    std::optional<std::string> telText() const override { return tel; }
    int idx() const override { return 0; }
    std::optional<std::string> address, tel;
};

// Each accessor returns a public field, so a test sets the fields before the view reads them. Only
// the two button methods build new objects on each call.
class FakeDetailSource : public PoiDetailBaseViewDataSource {
public:
    std::string name() override { return placeName; }
    bool shouldShowDistance() override { return showDistance; }
    std::optional<std::string> distance() override { return distanceText; }
    std::shared_ptr<MerchantInfoViewDataSource> merchantInfoDataSource() override { return merchant; }
    std::shared_ptr<Description> descriptionDataSrouce() override { return description; }
    std::vector<int> dynamicPoiTagArray() override { return tags; }
    std::vector<std::shared_ptr<ChannelRecord>> gpDynamicPoiBaseTableDS() override { return groupPurchases; }
    std::vector<std::shared_ptr<DataListItem>> filmDynamicPoiBaseTableDS() override { return films; }
    std::vector<std::string> showDynamicPoiBaseTableDS() override { return shows; }
    std::vector<std::string> exhibitionDynamicPoiBaseTableDS() override { return exhibitions; }
    std::vector<std::string> couponDynamicPoiBaseTableDS() override { return coupons; }
    bool poiHasLines() override { return hasLines; }
    std::vector<std::shared_ptr<BusLine>> poiBusLineTableDS() override { return lines; }
    bool poiHasFood() override { return hasFood; }
    std::shared_ptr<RuzaRadu> ruzaRaduViewDataSource() override { return review; }
    bool shouldAddRuzaRaduTable() override { return reviewsLoaded; }
    int ruzaRaduMode() override { return reviewMode; }
    // `poiProperty` and `propertyIntValue` both read `property`, so one field drives both.
    int poiProperty() override { return property; }
    int propertyIntValue() override { return property; }
    std::optional<std::vector<std::string>> signatureDishesViewDataSource() override { return dishes; }
    bool shouldAddSignatureDishesTable() override { return dishesLoaded; }
    std::optional<std::string> jiuDianFuWu() override { return hotelServices; }
    std::optional<std::string> fangJianSheShi() override { return roomFacilities; }
    std::vector<std::shared_ptr<Poi>> recommandPoiTableDS() override { return recommendations; }
    bool showRecommandPoi() override { return showRecommendations; }
    std::vector<std::shared_ptr<ButtonProperty>> bottomButtonPropertyArray() override {
        // Four button properties in a fixed order, each on "blackBgImage". New objects are made on
        // every call, so two calls never return the same pointers.
        return {ButtonProperty::buttonPropertyWithTitle("周边", "arroundSearchButtonImage", "blackBgImage", ""),
                ButtonProperty::buttonPropertyWithTitle("收藏", "bookMarkButtonImage", "blackBgImage", ""),
                ButtonProperty::buttonPropertyWithTitle("分享", "sendMessageButtonImage", "blackBgImage", ""),
                ButtonProperty::buttonPropertyWithTitle("纠错", "debugButtonImage", "blackBgImage", "")};
    }
    std::shared_ptr<ButtonProperty> bookmarkImageTitle() override {
        // This single button property has empty strings for its last two arguments, unlike the bar
        // buttons above.
        return ButtonProperty::buttonPropertyWithTitle("取消收藏", "cancelBookmarkImage", "", "");
    }

    // The default name lets a view show a title without any setup.
    std::string placeName = "测试餐厅";
    bool showDistance = true;
    // This is empty by default while `showDistance` is true, so the view gets a distance request
    // with no text unless the test fills it.
    std::optional<std::string> distanceText;
    // `merchant` and `description` start non-null, while `review` starts null.
    std::shared_ptr<FakeMerchant> merchant = std::make_shared<FakeMerchant>();
    std::shared_ptr<Description> description = std::make_shared<Description>();
    std::vector<int> tags;
    std::vector<std::shared_ptr<ChannelRecord>> groupPurchases;
    std::vector<std::shared_ptr<DataListItem>> films;
    std::vector<std::string> shows, exhibitions, coupons;
    bool hasLines = false;
    std::vector<std::shared_ptr<BusLine>> lines;
    bool hasFood = false;
    std::shared_ptr<RuzaRadu> review;
    // Having data and being loaded are separate fields here. `shouldAddRuzaRaduTable` reads only
    // this flag, not whether `review` is set.
    bool reviewsLoaded = false;
    int reviewMode = 0;
    int property = 0;
    // The optional separates "no dishes given" from an empty list. `dishesLoaded` gates the table
    // on its own.
    std::optional<std::vector<std::string>> dishes;
    bool dishesLoaded = false;
    std::optional<std::string> hotelServices, roomFacilities;
    std::vector<std::shared_ptr<Poi>> recommendations;
    bool showRecommendations = false;
};

// This builds a `BusLine` with only `lineName` set, leaving every other field at its default.
inline std::shared_ptr<BusLine> busLine(const std::string& name) {
    auto line = std::make_shared<BusLine>();
    line->lineName = name;
    return line;
}

}  // namespace detail_testing
