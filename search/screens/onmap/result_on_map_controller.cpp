/*
 * Base screen for every result map. It holds the results as values, owns the results view, and
 * owns a paged horizontal strip of bubbles under the map, one screen-width page per result. Paging
 * the strip moves the map to the matching pin, and a pin tip scrolls the strip to its page, so
 * pages and pins share indexes. Bubbles, places and detail screens come from subclass overrides.
 * viewWillAppear adopts the shared map view and attaches the strip, and viewWillDisappear detaches
 * it.
 */
#include "search/screens/onmap/result_on_map_controller.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/containers/navigation_controller.h"
#include "context/context.h"
#include "mapscreen/mapview/map_view.h"
#include "search/screens/local_search_controller.h"
#include "transit/screens/routes/traffic_type_view.h"
#include "ui/masks/prompt_view.h"

// The two unnamed ints, base index and first index, are not used here; subclasses pass them to
// their data source.
ResultOnMapController::ResultOnMapController(std::vector<kit::Value> resultArray, int, bool isList, int,
                                             std::shared_ptr<PlaceObject> basePlace)
    : titleText(Context::current().text("resultMap")), isList(isList), basePlace(std::move(basePlace)),
      resultArray_(std::move(resultArray)) {
    setEnableSwipeRightReturn(false);
}

ResultOnMapController::~ResultOnMapController() {
    // Deregisters the results view only when both the engine and the view exist.
    if (MapEngine* engine = Context::current().mapEngine().get(); engine && resultOnMapView_)
        engine->deregisterObject(resultOnMapView_);
}

void ResultOnMapController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(titleText);
    if (resultOnMapView_) view()->addSubview(resultOnMapView_);
}

void ResultOnMapController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Set again on each appearance, so the first pin tip after appearing leaves the location
    // bubble alone (see scrollToPinInfoView).
    firstTimeShowTipView = true;
    Context& c = Context::current();
    auto map = Context::current().mapView();
    c.setIsTouch(false);
    c.setIsLongPress(false);
    c.setIsLocating(false);
    // A pending location-pin removal runs once and clears its flag.
    if (c.getNeedRemoveLocationPinView() && map) {
        map->removeLocationPinInfoViewAndMapPoiPin();
        c.setNeedRemoveLocationPinView(false);
    }
    if (map && resultOnMapView_) {
        map->setNeedPopLocationPinViewLocateResult(false);
        map->setNeedResetZoomButtonPosition(false);
        // The map keeps the frame the map screen left it in: raised by the status and navigation
        // bars, so that it ends where the results view ends and its bottom strip stays on screen.
        resultOnMapView_->addSubview(map);
        map->hideClearButton(false);
        map->setSubViewRectWithFlag(true, 0);
    }
    if (resultOnMapView_) resultOnMapView_->viewWillAppear();
    if (map) {
        map->enterInitState();
        map->refreshMap();
    }
    // The strip is attached after the map has been moved into the results view and reset.
    addScrollView();
    showPromptViewIfNeeded();
}

void ResultOnMapController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (auto map = Context::current().mapView()) map->setNeedPopLocationPinViewLocateResult(true);
    if (resultOnMapView_) resultOnMapView_->viewWillDisappear();
    removeScrollView();
}

void ResultOnMapController::leftButtonItemClicked(kit::Control* sender) {
    if (auto map = Context::current().mapView()) map->removeLocationPinInfoViewAndMapPoiPin();
    BaseViewController::leftButtonItemClicked(sender);
}

void ResultOnMapController::addScrollView() {
    const float w = Context::current().screenWidth();
    // The strip is built and filled only once for each screen. Later appearances reuse the same
    // bubbles and only attach the strip again.
    if (!pinInfosScrollView_) {
        pinInfosScrollView_ = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, w, 0});
        pinInfosScrollView_->delegate = std::static_pointer_cast<ResultOnMapController>(shared_from_this());
        pinInfosScrollView_->showsHorizontalScrollIndicator = false;
        pinInfosScrollView_->pagingEnabled = true;
        fillScrollView();
    }
    if (auto map = Context::current().mapView()) {
        // The map handle is borrowed once and kept for later appearances.
        if (!mapHandle_) mapHandle_ = map->borrow();
        mapHandle_.addViewToBottomBarView(pinInfosScrollView_);
        map->hideBottomBarView(false, true);
    }
}

void ResultOnMapController::fillScrollView() {
    const float w = Context::current().screenWidth();
    const int count = static_cast<int>(resultArray_.size());
    float height = 0;
    for (int i = 0; i < count; ++i) {
        // An index without a bubble leaves an empty page, but the content width still counts it,
        // so pages stay aligned with pins. With 3 results and width 320, the content is 960 wide
        // and bubble i sits at x = 320i.
        auto bubble = getCurrentPinInfoView(i);
        if (!bubble) continue;
        kit::Rect f = bubble->frame();
        bubble->setFrame({i * w, f.origin.y, f.width(), f.height()});
        pinInfosScrollView_->addSubview(bubble);
        // The strip is as tall as its tallest bubble, or 0 when none was made.
        height = std::max(height, f.height());
    }
    kit::Rect f = pinInfosScrollView_->frame();
    pinInfosScrollView_->setFrame({f.origin.x, f.origin.y, f.width(), height});
    pinInfosScrollView_->setContentSize({count * w, height});
    // The opening page is clamped to the results: firstIndexInArray 7 with 5 results gives page 4,
    // and no results give 0.
    const int first = dataSource_ ? std::clamp(dataSource_->firstIndexInArray, 0, std::max(count - 1, 0)) : 0;
    pinInfosScrollView_->setContentOffset({first * w, 0});
}

void ResultOnMapController::removeScrollView() {
    if (pinInfosScrollView_) pinInfosScrollView_->removeFromSuperview();
    if (auto map = Context::current().mapView()) map->hideBottomBarView(true, true);
}

void ResultOnMapController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
    if (&scrollView != pinInfosScrollView_.get()) return;
    const float w = Context::current().screenWidth();
    // The page is the offset divided by the width and truncated, so an offset of 650 at width 320
    // gives page 2.
    setCurrentPageIndex(static_cast<int>(std::trunc(scrollView.contentOffset().x / w)));
}

void ResultOnMapController::setCurrentPageIndex(int page) {
    // Slide logs are sent only in list mode, and by comparing with the old page before it is
    // replaced. Landing on the same page logs nothing.
    if (isList) {
        if (page > currentPageIndex && rightString_) Context::current().addRecord(*rightString_);
        if (page < currentPageIndex && leftString_) Context::current().addRecord(*leftString_);
    }
    currentPageIndex = page;
    if (resultOnMapView_) resultOnMapView_->moveMapToMapPinWithIndex(page);
}

void ResultOnMapController::showTipViewOfPinIndex(int index) {
    const int kind = dataSource_ ? dataSource_->mapTipType() : 0;
    // Only tip types 4, 6, 7 and 8 scroll the strip; other types ignore pin tips.
    if (kind == 4 || kind == 6 || kind == 7 || kind == 8) scrollToPinInfoView(index);
}

void ResultOnMapController::scrollToPinInfoView(int index) {
    // The first tip after an appearance keeps the location bubble; every later tip hides it.
    if (firstTimeShowTipView) {
        firstTimeShowTipView = false;
    } else if (auto map = Context::current().mapView()) {
        map->disappearLocationPinInfoView();
    }
    if (pinInfosScrollView_)
        pinInfosScrollView_->setContentOffset({index * Context::current().screenWidth(), 0});
}

void ResultOnMapController::setSlideLogWithLeftString(std::optional<std::string> left, std::optional<std::string> right) {
    leftString_ = std::move(left);
    rightString_ = std::move(right);
}

std::optional<kit::Value> ResultOnMapController::getDetailResultWithIndex(int index) const {
    // An out-of-range index gives nothing, so pushDetailViewWithIndex does nothing.
    if (index < 0 || index >= static_cast<int>(resultArray_.size())) return std::nullopt;
    return resultArray_[static_cast<size_t>(index)];
}

void ResultOnMapController::pushDetailViewWithIndex(int index) {
    if (auto result = getDetailResultWithIndex(index)) pushDetailViewWithResult(*result);
}

void ResultOnMapController::showDetailClicked(int index) { pushDetailViewWithIndex(index); }

void ResultOnMapController::searchAroundClicked(int index) {
    auto place = getCurrentPlaceObject(index);
    if (!place) return;
    // The push is animated unless the local-search prompt setting is "YES".
    MapScreenNavigation::push(std::make_shared<LocalSearchController>(place, false),
                              Context::current().setting("showLocalSearchPagePrompt") != "YES");
}

void ResultOnMapController::searchTrafficClicked(int index) {
    auto place = getCurrentPlaceObject(index);
    Context& c = Context::current();
    if (place && c.trafficTypeView()) c.trafficTypeView()->showWithPlaceObject(place);
}

// Pops without animation before a new push. If the screen just under this one is named next and a
// third screen exists, it pops to the one under that, dropping both. If that screen is named prev,
// it pops only this screen. Otherwise the stack is left unchanged. For example, root, list, detail
// and map, with next naming detail, leaves root and list.
void ResultOnMapController::popToPrevControllerName(const std::string& prev, const std::string& next) {
    kit::NavigationController* nav = MapScreenNavigation::navigation();
    if (!nav) return;
    const auto stack = nav->viewControllers();
    const size_t n = stack.size();
    if (n < 2 || !stack[n - 2]) return;
    const std::string below = stack[n - 2]->className();
    if (n >= 3 && below == next) {
        nav->popToViewController(stack[n - 3].get(), false);
    } else if (below == prev) {
        nav->popToViewController(stack[n - 2].get(), false);
    }
}

void ResultOnMapController::showPromptViewIfNeeded() {
    // The prompt is shown only in list mode and only while its setting is "YES".
    if (!isList || Context::current().setting("showResultMapPrompt") != "YES") return;
    resultPromptView_ = PromptView::initWithKey("showResultMapPrompt");
    const kit::Size size = resultPromptView_->bounds().size;
    // The clear hint sits in the top-right corner, and the slide hint is centred along the bottom
    // edge.
    if (auto image = Context::current().image("topClearPromptViewImage"))
        resultPromptView_->addImageWithImage(image, {size.width - image->size().width, 0});
    if (auto image = Context::current().image("bottomSlidePromptViewImage"))
        resultPromptView_->addImageWithImage(
            image, {(size.width - image->size().width) / 2, size.height - image->size().height});
    resultPromptView_->show();
}
