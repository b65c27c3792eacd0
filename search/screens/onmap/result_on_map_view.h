// Hosts the shared map view while a results screen shows, and manages one pin per result on
// the pin overlay: built north to south, zoomed to fit around the current result, re-imaged
// for the current one.
#pragma once

#include <map>
#include <memory>

#include "kit/ui/base/view.h"
#include "mapscreen/mapview/map_pins.h"
#include "mapscreen/mapview/map_view_handle.h"
#include "search/screens/onmap/result_on_map_view_data_source.h"
#include "protocol/records/place_object.h"

class ResultOnMapViewDelegate {
public:
    virtual ~ResultOnMapViewDelegate() = default;
    virtual void showTipViewOfPinIndex(int) {}
};

class ResultOnMapView : public kit::View {
public:
    ResultOnMapView(const kit::Rect& frame, std::weak_ptr<ResultOnMapViewDelegate> delegate,
                    std::shared_ptr<ResultOnMapViewDataSource> dataSource, std::shared_ptr<PlaceObject> basePlace);
    // Registers with the map engine; without a base place none is shown.
    static std::shared_ptr<ResultOnMapView> initWithFrame(const kit::Rect& frame,
                                                          std::weak_ptr<ResultOnMapViewDelegate> delegate,
                                                          std::shared_ptr<ResultOnMapViewDataSource> dataSource,
                                                          std::shared_ptr<PlaceObject> basePlace = nullptr);
    ~ResultOnMapView() override;
    std::string className() const override { return "ResultOnMapView"; }

    void viewWillAppear();
    void viewWillDisappear();
    void setViewState();
    void addOverlayItems();
    void setZoomLevel();
    void moveMapToPoiImageViewWithIndex(int index, bool animated);
    void moveMapToMapPinWithIndex(int index);
    void handlePinTouchedOfIndex(int index);
    void redrawMapPinsWithIndex(int index);
    void handleDistanceMeasuringMessage() { shouldNoResponsed_ = true; }

    int curIndex() const { return curIndex_; }
    int zoomLevel() const { return zoomLevel_; }
    const MapPins& mapPins() const { return mapPins_; }
    MapPoint leftTopLocation() const { return leftTopLocation_; }
    MapPoint rightBottomLocation() const { return rightBottomLocation_; }
    bool shouldNoResponsed() const { return shouldNoResponsed_; }

private:
    // The view's loan of the shared map view, taken on first use: the results' pin views.
    MapViewHandle& mapHandle();

    std::shared_ptr<ResultOnMapViewDataSource> dataSource_;
    std::weak_ptr<ResultOnMapViewDelegate> delegate_;
    int curIndex_ = -1;
    MapPins mapPins_;
    std::map<int, int> resultIdxToMapPinIdx_;
    MapPoint leftTopLocation_{}, rightBottomLocation_{};
    int zoomLevel_ = 16;
    bool shouldNoResponsed_ = false;
    bool shouldNotMoveMapWhenNextAppear_ = false;
    std::shared_ptr<PlaceObject> basePlace_;
    MapViewHandle mapHandle_;
};
