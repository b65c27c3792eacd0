// The route map screen: one plan (walking, bus or car) or one bus line on the shared map, with a
// banner at the bottom that pages through a summary and every node; the page shown and the map
// follow each other.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/gfx/attributed_string.h"
#include "transit/records/bus_line.h"
#include "transit/screens/routes/details/traffic_map_base_controller.h"
#include "transit/records/traffic_plan.h"
#include "ui/buttons/banner_view.h"

class TrafficResultOnMapViewDelegate {
public:
    virtual ~TrafficResultOnMapViewDelegate() = default;
    // A bus line's stop became the current one.
    virtual void selectMapTipIndex(int) {}
};

class TrafficResultOnMapView : public TrafficMapBaseController, public BannerViewDelegate {
public:
    static constexpr int kBusLineKind = BusLine::kTrafficPlanType;
    static constexpr float kBarHeight = 75.0f;
    static constexpr float kNodeZoomLevel = 15;
    static constexpr const char* kBusLineName = "busline";

    // currentIndex: the first node shown, or -1 for the whole route.
    static std::shared_ptr<TrafficResultOnMapView> initWithTrafficPlanOrBusline(std::shared_ptr<TrafficPlan> plan,
                                                                                 int32_t trafficPlanType,
                                                                                 int currentIndex);
    static std::shared_ptr<TrafficResultOnMapView> initWithBusline(std::shared_ptr<BusLine> line, int currentIndex);
    TrafficResultOnMapView();
    ~TrafficResultOnMapView() override;
    std::string className() const override { return "TrafficResultOnMapView"; }
    void setDelegate(std::weak_ptr<TrafficResultOnMapViewDelegate> d) { delegate = std::move(d); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void addPinAndLines();
    void setCurrIndex(int index);
    void setResultMapInitStateWithIndex(int index);
    void showCurrentTip();
    void clickTrafficNodeAction(int node) override;
    void clickBusLineNodeAction(int node);
    void moveBannerViewToShowPageWithStepIndex(int node);
    void addOverlayItem();
    void panMapToPinWithIndex(int index);
    void setMaxMinLonlat();
    void addTrafficStepLineToMap(int step);
    void addLines();
    std::shared_ptr<kit::View> getContainViewWithRect(const kit::Rect& rect, const kit::AttributedString& text);
    std::shared_ptr<kit::View> getFirstBannerSubView(const kit::Rect& rect);
    std::vector<std::shared_ptr<kit::View>> getSubViewArrayForBannerViewWithRect(const kit::Rect& rect);
    void addBottomView();
    void didShowPageWithPageNum(int pageNum) override;

    int stepCount() const { return stepCount_; }
    int iconCount() const { return iconCount_; }
    int zoomLevel() const { return zoomLevel_; }
    const std::vector<kit::AttributedString>& stepDescriptionArray() const { return stepDescriptionArray_; }
    const std::shared_ptr<BannerView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<kit::View>& bottomView() const { return bottomView_; }

    std::shared_ptr<TrafficPlan> trafficPlan;
    std::shared_ptr<BusLine> busline;
    int32_t trafficPlanType = 0;
    // The current node; -1 while the whole route is shown.
    int currentIndex = -1;
    std::weak_ptr<TrafficResultOnMapViewDelegate> delegate;

private:
    // The kind's action code by event: 0 shown, 1 closed, 2 pin, 3 next node, 4 previous node.
    const char* code(int event) const;
    bool isPlan() const { return trafficResult_ == 1; }
    // The node's position: nothing for a node outside the route.
    std::optional<kit::Point> nodePosition(int index) const;
    std::string busStopImageName(int stop) const;

    int stepCount_ = 0;
    int iconCount_ = 0;
    int trafficResult_ = 0;
    int zoomLevel_ = 0;
    std::vector<kit::AttributedString> stepDescriptionArray_;
    std::shared_ptr<kit::View> bottomView_;
    std::shared_ptr<BannerView> bannerView_;
    bool shouldNotMoveMapWhenNextAppear_ = false;
};
