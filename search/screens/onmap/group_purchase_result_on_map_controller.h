// Group-purchase offers on the shared map at their shops, from the offer list or an offer's detail.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/records/channel_records.h"
#include "search/screens/onmap/channel_result_on_map_controller.h"

class GroupPurchaseResultOnMapViewDataSource : public ChannelResultOnMapViewDataSource {
public:
    GroupPurchaseResultOnMapViewDataSource(int baseIndex, std::vector<std::shared_ptr<GroupPurchase>> resultArray,
                                           bool isList, int firstIndexInArray)
        : ChannelResultOnMapViewDataSource(baseIndex, static_cast<int>(resultArray.size()), isList, firstIndexInArray, 7),
          resultArray(std::move(resultArray)) {}
    // The shop's location; (0, 0) without a shop.
    MapPoint location(int index) const override;
    std::vector<std::shared_ptr<GroupPurchase>> resultArray;
};

class GroupPurchaseResultOnMapController : public ChannelResultOnMapController {
public:
    // The place goes to the screen, and to the map as a pin only in a list.
    static std::shared_ptr<GroupPurchaseResultOnMapController> initWithResultArray(
        std::vector<std::shared_ptr<GroupPurchase>> results, int baseIndex, bool isList, std::string flt,
        std::string scope, kit::Point location, int firstIndexInArray, std::shared_ptr<PlaceObject> specifyPlace);
    GroupPurchaseResultOnMapController(const std::vector<std::shared_ptr<GroupPurchase>>& results, int baseIndex,
                                       bool isList, int firstIndexInArray, std::shared_ptr<PlaceObject> specifyPlace);
    std::string className() const override { return "GroupPurchaseResultOnMapController"; }

    std::shared_ptr<MapPinInfoView> getCurrentPinInfoView(int index) override;
    std::shared_ptr<PlaceObject> getCurrentPlaceObject(int index) override;
    // The detail-screen class that may lie under this screen.
    void setNextClass(std::string name) { nextClass = std::move(name); }

    std::string flt, scope;
    std::string nextClass;

protected:
    std::shared_ptr<kit::ViewController> detailScreen(const kit::Value& result) override;
    std::string nextClassName() const override { return nextClass; }

private:
    kit::Point location_;
};
