// Places and hotels on the shared map: their pins, place or hotel bubbles, and their details.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kit/base/date.h"
#include "search/screens/onmap/result_on_map_controller.h"
#include "search/records/poi.h"

class PoiResultOnMapViewDataSource : public ResultOnMapViewDataSource {
public:
    PoiResultOnMapViewDataSource(int baseIndex, std::vector<std::shared_ptr<Poi>> resultArray, bool isList,
                                 int firstIndexInArray)
        : ResultOnMapViewDataSource(baseIndex, isList, firstIndexInArray), resultArray(std::move(resultArray)) {}
    int resultCount() const override { return static_cast<int>(resultArray.size()); }
    MapPoint location(int index) const override;
    std::optional<std::string> overlayImageName(int index, int currentIndex) const override;
    // Every place on the map carries its index in the whole list.
    bool showIndexLabel(int index) override;
    int mapTipType() const override { return 4; }

    std::vector<std::shared_ptr<Poi>> resultArray;
};

class PoiResultOnMapController : public ResultOnMapController {
public:
    // Creates the data source and the results view (with the base place's pin when given).
    static std::shared_ptr<PoiResultOnMapController> initWithResultArray(
        std::vector<std::shared_ptr<Poi>> results, int baseIndex, bool isList, int firstIndexInArray,
        std::shared_ptr<PlaceObject> basePlace, bool shouldReplace);
    // One place: base index its index, not a list.
    static std::shared_ptr<PoiResultOnMapController> initWithPoi(std::shared_ptr<Poi> poi, bool shouldReplace);
    PoiResultOnMapController(std::vector<std::shared_ptr<Poi>> results, bool isList);
    std::string className() const override { return "PoiResultOnMapController"; }

    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    std::shared_ptr<MapPinInfoView> getCurrentPinInfoView(int index) override;
    std::shared_ptr<PlaceObject> getCurrentPlaceObject(int index) override;
    void pushDetailViewWithResult(const kit::Value& result) override;
    void showDetailClicked(int index) override;
    void searchTrafficClicked(int index) override;

    bool fromCommonPoiList = false;
    bool showAsCommonPoi = false;
    bool needPopToRootView = false;
    std::optional<kit::Date> checkInDate, checkOutDate;
    std::vector<std::vector<uint8_t>> poiRawDataArray;

private:
    std::shared_ptr<Poi> poiAt(int index) const;
    std::vector<std::shared_ptr<Poi>> pois_;
    bool shouldReplace_ = false;
};
