// The screen that shows a result list on the shared map: the results view with its pins, a
// paged strip of result bubbles in the map's bottom bar, the bubbles' actions and the back
// behaviour. Concrete screens per kind of result answer the hooks.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "kit/base/value.h"
#include "kit/ui/containers/scroll_view.h"
#include "mapscreen/mapview/map_pin_info_view.h"
#include "mapscreen/mapview/map_screen_navigation.h"
#include "mapscreen/mapview/map_view_handle.h"
#include "search/screens/onmap/result_on_map_view.h"
#include "protocol/records/place_object.h"
#include "ui/base/base_view_controller.h"

class PromptView;

class ResultOnMapController : public BaseViewController,
                              public ResultMapScreen,
                              public ResultOnMapViewDelegate,
                              public MapPinInfoViewDelegate {
public:
    ResultOnMapController(std::vector<kit::Value> resultArray, int baseIndex, bool isList, int firstIndexInArray,
                          std::shared_ptr<PlaceObject> basePlace = nullptr);
    ~ResultOnMapController() override;
    std::string className() const override { return "ResultOnMapController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    // Hooks of the concrete screens.
    virtual std::shared_ptr<MapPinInfoView> getCurrentPinInfoView(int) { return nullptr; }
    virtual std::shared_ptr<PlaceObject> getCurrentPlaceObject(int) { return nullptr; }
    virtual void pushDetailViewWithResult(const kit::Value&) {}

    void showDetailClicked(int index) override;
    void searchAroundClicked(int index) override;
    void searchTrafficClicked(int index) override;
    std::optional<kit::Value> getDetailResultWithIndex(int index) const;
    void pushDetailViewWithIndex(int index);
    // Before a detail screen: drops the results map (and an older detail screen under it).
    void popToPrevControllerName(const std::string& prev, const std::string& next);
    void showTipViewOfPinIndex(int index) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    void setCurrentPageIndex(int page);
    void scrollToPinInfoView(int index);
    void setSlideLogWithLeftString(std::optional<std::string> left, std::optional<std::string> right);
    void setTitleText(std::string text) { titleText = std::move(text); }

    std::string titleText;
    bool isList;
    std::shared_ptr<PlaceObject> basePlace;
    int currentPageIndex = 0;
    bool firstTimeShowTipView = false;
    const std::shared_ptr<ResultOnMapView>& resultOnMapView() const { return resultOnMapView_; }
    const std::shared_ptr<kit::ScrollView>& pinInfosScrollView() const { return pinInfosScrollView_; }
    const std::vector<kit::Value>& resultArray() const { return resultArray_; }

protected:
    void addScrollView();
    void fillScrollView();
    void removeScrollView();
    void showPromptViewIfNeeded();

    std::vector<kit::Value> resultArray_;
    std::shared_ptr<ResultOnMapView> resultOnMapView_;
    std::shared_ptr<ResultOnMapViewDataSource> dataSource_;
    std::shared_ptr<kit::ScrollView> pinInfosScrollView_;
    std::shared_ptr<PromptView> resultPromptView_;
    std::optional<std::string> leftString_, rightString_;
    // The screen's loan of the shared map view: the pin bubbles' row in the bottom bar.
    MapViewHandle mapHandle_;
};
