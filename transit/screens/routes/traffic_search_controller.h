// The route search screen: the start and end places, their checks, the one route request and
// what its answer opens (the plan screen, the station chooser or an alert); every answered
// search is kept among the recent routes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "personal/screens/set_text_location_protocol.h"
#include "protocol/records/place_object.h"
#include "transit/screens/routes/input/alternative_station_view.h"
#include "transit/screens/routes/input/history_line_controller.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "transit/screens/routes/input/traffic_search_base_controller.h"
#include "transit/screens/routes/input/traffic_search_view.h"
#include "transit/requests/traffic_request.h"

// Declared only, because each of these types is used here just inside a std::shared_ptr member.
class TrafficSearchViewDataSourceImp;
class PopularPlaceObject;
namespace kit {
class ImageView;
class Timer;
}  // namespace kit

// Acts as the delegate of its own search view, the station chooser, the history list and the plan
// screen, and as the receiver of place answers, so each of those screens calls back into this one
// object; every method marked override comes from one of these bases.
class TrafficSearchController : public TrafficSearchBaseController,
                                public TrafficSearchViewDelegate,
                                public AlternativeStationViewDelegate,
                                public SetTextLocationProtocol,
                                public HistoryLineControllerDelegate,
                                public TrafficPlanViewControllerDelegate {
public:
    // Fixed message texts with static storage, so a pointer to any of them stays valid after this
    // controller is gone; kSetSuccessTipSeconds is a duration in seconds.
    static constexpr const char* kNoRouteText = "抱歉无法找到路线";
    static constexpr const char* kLocationServicesOffText =
        "请打开系统设置中“隐私→定位服务”，允许“柯芙拉地图”使用您的位置。";
    static constexpr const char* kNoFixText = "定位失败，请稍后重试";
    static constexpr double kSetSuccessTipSeconds = 3.0;

    // Opens on the segment (0 bus, 1 car, 2 walking).
    explicit TrafficSearchController(int segmentIndex = 0);
    // Builds the controller already owned by a std::shared_ptr. TrafficTypeView creates it this
    // way, pushes it, and only then fills in the places. This factory does not check the segment
    // index.
    static std::shared_ptr<TrafficSearchController> initWithSegmentIndex(int segmentIndex) {
        return std::make_shared<TrafficSearchController>(segmentIndex);
    }
    ~TrafficSearchController() override;
    std::string className() const override { return "TrafficSearchController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void segmentAction(CustomSegmentedControl& control) override;

    // Places (SetStartEndTextLocationProtocol).
    void setStartText(const std::optional<std::string>& text, const std::optional<std::string>& address,
                      kit::Point location) override;
    // TrafficTypeView calls this with its destination's name, address and location after
    // pushViewController and after any setStartText call. From that sheet the start is therefore
    // already set when the end arrives.
    void setEndText(const std::optional<std::string>& text, const std::optional<std::string>& address,
                    kit::Point location) override;
    void setOnlyStartText(const std::optional<std::string>& text, const std::optional<std::string>& address,
                          kit::Point location) override;
    void setOnlyEndText(const std::optional<std::string>& text, const std::optional<std::string>& address,
                        kit::Point location) override;
    // The frequent-place input's answer (SetTextLocationProtocol).
    void setText(const std::string& text, const std::optional<std::string>& address, kit::Point location) override;

    // TrafficSearchViewDelegate
    void didSelectPopularPlaceTableCellWithIndex(kit::IndexPath path) override;
    void didSelectHistoryTableCellWithIndex(kit::IndexPath path) override;
    void swapButtonClicked() override;
    void textFieldBeginEdtingWithTag(int tag) override;
    void buttonsViewButtonLabelImageView(ButtonsView& row, kit::Button& button, LabelImgView& view) override;

    // AlternativeStationViewDelegate
    void setStartTextAndLocationWithAlternativeStation(const std::shared_ptr<AlternativeStation>& station) override;
    void setEndTextAndLocationWithAlternativeStation(const std::shared_ptr<AlternativeStation>& station) override;
    void finishFillStartAndEndPoint() override;

    // TrafficPlanViewControllerDelegate
    void swapStartEnd() override;
    void setSelectSegmentIndex(int index) override;

    // HistoryLineControllerDelegate
    void didSelectHistoryLineObject(const std::shared_ptr<HistoryLineObject>& route) override;
    void clickRightButtonItem() override;

    bool validStartTextAndEndText();
    void trafficSearch();
    void fillViewWithTrafficResult(const std::shared_ptr<RequestResult>& result);
    void pushTrafficResultViewWithTrafficResult(const std::shared_ptr<TrafficResult>& result);
    void pushAlternativeStationViewWithTrafficResult(const std::shared_ptr<TrafficResult>& result);
    void addHistoryLine();
    void addHistoryLineAndReloadHistoryLineView();
    void setStartEndWithHistoryLineObject(const HistoryLineObject& route);
    void setRightButtonItemStatus();
    void setUnloadingState();
    void showLocationFailAlertView(const std::string& message);
    void showSetSuccessTipView();
    void removeSetSuccessTipImageViewFromSuperview();
    void pushBuslineInputController(int searchType);
    void alarmButtonClicked();

    // The accessors hand out const references to the members. These stay valid while the
    // controller lives and show whatever the member holds when read. The two place pointers are
    // null until something assigns them.
    const std::shared_ptr<PlaceObject>& startPlaceObject() const { return startPlaceObject_; }
    const std::shared_ptr<PlaceObject>& endPlaceObject() const { return endPlaceObject_; }
    const std::shared_ptr<TrafficRequest>& trafficRequest() const { return trafficRequest_; }
    const std::shared_ptr<TrafficSearchView>& trafficSearchView() const { return trafficSearchView_; }
    const std::shared_ptr<kit::View>& coverView() const { return coverView_; }
    const std::shared_ptr<kit::ImageView>& setSuccessTipImageView() const { return setSuccessTipImageView_; }
    bool cancelPushController() const { return cancelPushController_; }
    bool hasPushController() const { return hasPushController_; }

private:
    std::shared_ptr<TrafficSearchController> self();
    // The location a place stands for at search time: the device's for "myPosition".
    kit::Point searchLocationOf(const PlaceObject& place) const;
    void popBackToThis(bool animated);
    void showOkAlert(const std::string& message);

    // All members start empty: the shared pointers are null, both flags are false and the cell
    // index is 0.
    std::shared_ptr<TrafficSearchView> trafficSearchView_;
    std::shared_ptr<TrafficRequest> trafficRequest_;
    std::shared_ptr<kit::View> coverView_;
    bool cancelPushController_ = false;
    bool hasPushController_ = false;
    std::shared_ptr<TrafficSearchViewDataSourceImp> dataSource_;
    std::shared_ptr<PopularPlaceObject> currentPopularPlaceObject_;
    size_t currentCellIndex_ = 0;
    std::shared_ptr<kit::ImageView> setSuccessTipImageView_;
    std::shared_ptr<kit::Timer> setSuccessTipImageViewTimer_;
    std::shared_ptr<PlaceObject> startPlaceObject_, endPlaceObject_;
};
