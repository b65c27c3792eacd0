/*
 * Lays out the car and walking plan view on the app's shared map view. Loading first undoes any
 * earlier state. It then puts the map inside this view in its common state with pin bubbles off.
 * Finally it places a tip view, built from the data source's plan, into the map's bottom bar
 * through a borrowed map handle. resetStatus reverses these side effects, and a tap on the tip
 * goes to the delegate.
 */
#include "transit/screens/routes/plans/common_traffic_plan_view.h"

#include "context/context.h"
#include "mapscreen/mapview/map_view.h"

std::shared_ptr<CommonTrafficPlanView> CommonTrafficPlanView::initWithDataSource(
    std::weak_ptr<CommonTrafficPlanViewDataSource> dataSource, std::weak_ptr<CommonTrafficPlanViewDelegate> delegate) {
    auto view = std::make_shared<CommonTrafficPlanView>(
        kit::Rect{0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45 + 2});
    view->dataSource = std::move(dataSource);
    view->delegate = std::move(delegate);
    return view;
}

void CommonTrafficPlanView::loadViews() {
    // Starting with resetStatus removes this view's previous tip, so a reload does not stack a
    // second tip of its own in the bar.
    resetStatus();
    loadMapPart();
    loadTipPart();
}

void CommonTrafficPlanView::loadMapPart() {
    auto map = Context::current().mapView();
    if (!map) return;
    addSubview(map);
    map->enterInitState();
    map->setNeedPopLocationPinViewTouchResult(false);
    map->setNeedPopLocationPinViewLongPressResult(false);
    map->setNeedPopLocationPinViewLocateResult(false);
    map->removeLocationPinInfoViewAndMapPoiPin();
    map->hideClearButton(false);
    map->enterCommonStateIfNot();
    map->setSubViewRectWithFlag(true, 0);
    map->refreshMapImmediately();
}

void CommonTrafficPlanView::loadTipPart() {
    auto source = dataSource.lock();
    trafficPlanTipView = TrafficPlanTipView::initWithFrame(
        {0, 0, Context::current().screenWidth(), kTipHeight}, source ? source->trafficPlan() : nullptr,
        std::static_pointer_cast<CommonTrafficPlanView>(shared_from_this()), TrafficPlanTipView::kBehindTitle);
    auto map = Context::current().mapView();
    if (!map) return;
    // The handle is borrowed once and kept for later reloads.
    if (!mapHandle_) mapHandle_ = map->borrow();
    mapHandle_.addViewToBottomBarView(trafficPlanTipView);
    map->hideBottomBarView(false, true);
}

void CommonTrafficPlanView::resetStatus() {
    // The bar is hidden only while it holds nothing else: the mode switched to may already
    // have put its own tip there before this one is left.
    kit::View* bar = trafficPlanTipView ? trafficPlanTipView->superview() : nullptr;
    if (trafficPlanTipView) trafficPlanTipView->removeFromSuperview();
    if (auto map = Context::current().mapView()) {
        map->setNeedPopLocationPinViewTouchResult(true);
        map->setNeedPopLocationPinViewLongPressResult(true);
        map->setNeedPopLocationPinViewLocateResult(true);
        if (!bar || bar->subviews().empty()) map->hideBottomBarView(true, true);
        // The map is taken out only while this view holds it. If another view has already added
        // it, it is left there.
        if (map->superview() == this) map->removeFromSuperview();
    }
}

void CommonTrafficPlanView::trafficPlanTipViewButtonClicked(kit::Button&, const std::shared_ptr<TrafficPlan>&) {
    if (auto d = delegate.lock()) d->bottomTipClicked();
}
