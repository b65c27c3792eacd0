/*
 * Shows one walking, bus or car plan, or one bus line, on the shared map, with a paging banner in
 * the bottom bar. The init functions choose the mode: trafficResult_ is 1 only for a plan of type
 * 1 to 3, and every other screen takes the bus-line paths. addOverlayItem builds a pin and a
 * banner text per node in the same order, so node i is pin i and banner page i + 1, with page 0
 * the summary. A banner page change runs didShowPageWithPageNum, which moves currentIndex,
 * recolors the current line or pin and pans the map. A pin tap pages the banner.
 */
#include "transit/screens/routes/details/traffic_result_on_map_view.h"

#include <algorithm>
#include <cstdio>

#include "context/skin_config_manage.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "context/context.h"
#include "mapscreen/mapview/map_view.h"
#include "render/tile_engine.h"
#include "personal/stores/traffic_bookmark.h"
#include "transit/screens/routes/plans/traffic_plan_tip_view.h"
#include "transit/records/traffic_step.h"
#include "context/context.h"
#include "ui/base/view_helper.h"
#include "transit/screens/buslines/bus_line_view_helper.h"

namespace {

// Action codes by kind (1 walking, 2 bus, 3 car, 4 bus line) and event.
constexpr const char* kCodes[4][5] = {
    {"TL", "TLF", "TLB", "TLC", "TLA"},
    {"TI", "TIE", "TIA", "TID", "TIC"},
    {"TJ", "TJF", "TJC", "TJB", "TJA"},
    {"TQ", "TQE", "TQA", "TQD", "TQC"},
};
constexpr const char* kTitleKeys[4] = {"footPlanMap", "busDetailMap", "carPlanMap", "busLineMap"};

// The non-negative remainder.
int ring(int value, int count) { return count > 0 ? ((value % count) + count) % count : 0; }

}  // namespace

TrafficResultOnMapView::TrafficResultOnMapView() { setEnableSwipeRightReturn(false); }

TrafficResultOnMapView::~TrafficResultOnMapView() { removePinAndLines(); }

std::shared_ptr<TrafficResultOnMapView> TrafficResultOnMapView::initWithTrafficPlanOrBusline(
    std::shared_ptr<TrafficPlan> plan, int32_t trafficPlanType, int currentIndex) {
    // Any other type or a null plan still gives a screen, but with no plan, zero nodes and
    // trafficResult_ 0, so it takes the bus-line paths with no bus line.
    auto screen = std::make_shared<TrafficResultOnMapView>();
    screen->trafficPlanType = trafficPlanType;
    screen->currentIndex = currentIndex;
    if (trafficPlanType >= 1 && trafficPlanType <= 3 && plan) {
        screen->trafficPlan = plan;
        screen->trafficResult_ = 1;
        screen->stepCount_ = static_cast<int>(plan->trafficStepArray.size());
        screen->iconCount_ = screen->stepCount_ + 2;
        // Walking routes are not kept among the recent routes.
        Context& context = Context::current();
        if (trafficPlanType != 1 && context.trafficRecentBrowser())
            context.trafficRecentBrowser()->addRecord(plan);
    }
    return screen;
}

std::shared_ptr<TrafficResultOnMapView> TrafficResultOnMapView::initWithBusline(std::shared_ptr<BusLine> line,
                                                                                 int currentIndex) {
    auto screen = std::make_shared<TrafficResultOnMapView>();
    // trafficResult_ stays 0, so isPlan() is false. A bus line has one node per stop, so
    // stepCount_ equals iconCount_.
    screen->trafficPlanType = kBusLineKind;
    screen->currentIndex = currentIndex;
    if (line) {
        screen->busline = line;
        screen->stepCount_ = screen->iconCount_ = static_cast<int>(line->stopArray.size());
    }
    return screen;
}

const char* TrafficResultOnMapView::code(int event) const {
    if (trafficPlanType < 1 || trafficPlanType > 4) return nullptr;
    return kCodes[trafficPlanType - 1][event];
}

// ---- lifecycle ----

void TrafficResultOnMapView::viewDidLoad() {
    TrafficMapBaseController::viewDidLoad();
    if (trafficPlanType >= 1 && trafficPlanType <= 4) setTitle(Context::current().text(kTitleKeys[trafficPlanType - 1]));
    if (const auto& skin = Context::current().skin()) view()->backgroundColor = skin->mapBackgroundColor();
}

void TrafficResultOnMapView::viewWillAppear(bool animated) {
    TrafficMapBaseController::viewWillAppear(animated);
    auto map = Context::current().mapView();
    if (map) {
        // The one shared map view is added to this screen's view on each appearance.
        view()->addSubview(map);
        map->enterInitState();
        map->setSubViewRectWithFlag(true, 0);
    }
    if (auto engine = Context::current().tileEngine()) engine->refreshMapImmediately();
    // On a first appearance no pins exist yet and this does nothing. When the drawing was kept
    // through a disappearance, it pages the banner to the current node.
    showCurrentTip();
    // currentIndex is unchanged here, so setCurrIndex inside returns at once and only the camera
    // and the drawing are updated.
    setResultMapInitStateWithIndex(currentIndex);
    if (!bottomView_) addBottomView();
    if (map) {
        mapHandle().addViewToBottomBarView(bottomView_);
        map->hideBottomBarView(false, true);
        // The three setNeedPopLocationPinView flags are cleared while this screen shows;
        // viewWillDisappear sets them again.
        map->setNeedPopLocationPinViewTouchResult(false);
        map->setNeedPopLocationPinViewLongPressResult(false);
        map->setNeedPopLocationPinViewLocateResult(false);
        map->hideClearButton(false);
        map->removeLocationPinInfoViewAndMapPoiPin();
    }
}

void TrafficResultOnMapView::viewWillDisappear(bool animated) {
    // Set before the base runs, so that the next appearance leaves the camera where it was instead
    // of moving it to the current node.
    shouldNotMoveMapWhenNextAppear_ = true;
    // The base keeps or removes the route and stops listening for distance measuring.
    TrafficMapBaseController::viewWillDisappear(animated);
    if (bottomView_) bottomView_->removeFromSuperview();
    if (auto map = Context::current().mapView()) {
        map->hideBottomBarView(true, true);
        map->setNeedPopLocationPinViewTouchResult(true);
        map->setNeedPopLocationPinViewLongPressResult(true);
        map->setNeedPopLocationPinViewLocateResult(true);
    }
}

void TrafficResultOnMapView::viewDidDisappear(bool animated) {
    if (const char* c = code(1)) Context::current().addRecord(c);
    TrafficMapBaseController::viewDidDisappear(animated);
}

void TrafficResultOnMapView::viewDidAppear(bool animated) {
    if (const char* c = code(0)) Context::current().addRecord(c);
    TrafficMapBaseController::viewDidAppear(animated);
    if (auto map = Context::current().mapView()) map->enterCommonStateIfNot();
}

// ---- nodes ----

std::optional<kit::Point> TrafficResultOnMapView::nodePosition(int index) const {
    if (index < 0 || index >= iconCount_) return std::nullopt;
    if (isPlan()) return trafficPlan ? std::optional(nodeLocation(*trafficPlan, index)) : std::nullopt;
    if (!busline || static_cast<size_t>(index) >= busline->stopArray.size() || !busline->stopArray[index])
        return std::nullopt;
    return busline->stopArray[static_cast<size_t>(index)]->location;
}

std::string TrafficResultOnMapView::busStopImageName(int stop) const {
    // The end images take precedence over the current one: with currentIndex 0 the first stop
    // stays green.
    if (stop == 0) return "pinDownGreenImage";
    if (stop == iconCount_ - 1) return "pinDownRedImage";
    return stop == currentIndex ? "busPlanBusNodeImage" : "trafficNodeImage";
}

void TrafficResultOnMapView::addOverlayItem() {
    // Descriptions are rebuilt on each call and pushed in node order together with the pins, so
    // index i of stepDescriptionArray_ and of mapPins_ belong to the same node.
    stepDescriptionArray_.clear();
    if (isPlan()) {
        if (!trafficPlan) return;
        const TrafficPlan& plan = *trafficPlan;
        for (int node = 0; node < iconCount_; ++node) {
            if (node == 0) {
                stepDescriptionArray_.push_back(ViewHelper::getStepStringWithWholeText(plan.startName.value_or(""), nullptr));
            } else if (node == iconCount_ - 1) {
                stepDescriptionArray_.push_back(ViewHelper::getStepStringWithWholeText(plan.endName.value_or(""), nullptr));
            } else {
                // Node k shows step k - 1; a null step gives empty text and no attributes.
                const auto& step = plan.trafficStepArray[static_cast<size_t>(node - 1)];
                stepDescriptionArray_.push_back(ViewHelper::getStepStringWithWholeText(
                    step ? step->stepDescription.value_or("") : std::string(), step ? &step->attributeStrArray : nullptr));
            }
            addPinToMap(makeNodePin(pinImageName(plan, node), nodeLocation(plan, node), node,
                                    [](TrafficMapBaseController& s, int n) { s.clickTrafficNodeAction(n); }));
        }
        return;
    }
    if (!busline) return;
    for (int stop = 0; stop < iconCount_; ++stop) {
        const auto& s = busline->stopArray[static_cast<size_t>(stop)];
        char number[16];
        std::snprintf(number, sizeof number, "%d.", stop + 1);
        stepDescriptionArray_.push_back(
            ViewHelper::getStepStringWithWholeText(number + (s ? s->stopName.value_or("") : std::string()), nullptr));
        // A null stop still gets a pin, at the zero point, so pin indices stay aligned with stop
        // indices.
        addPinToMap(makeNodePin(busStopImageName(stop), s ? s->location : kit::Point{}, stop,
                                [](TrafficMapBaseController& screen, int n) {
                                    static_cast<TrafficResultOnMapView&>(screen).clickBusLineNodeAction(n);
                                }));
    }
}

void TrafficResultOnMapView::addTrafficStepLineToMap(int step) {
    MapViewHandle& map = mapHandle();
    if (!map || !trafficPlan) return;
    // Step s's line starts at node s + 1, so it is current when currentIndex is s + 1; e.g.
    // currentIndex 2 colors step 1.
    const uint32_t color = currentIndex == step + 1 ? kCurrentLineColor : kLineColor;
    map.addLines(stepLine(*trafficPlan, step, color), getTrafficLineNameByIndex(step));
}

void TrafficResultOnMapView::addLines() {
    MapViewHandle& map = mapHandle();
    if (!map) return;
    // One route at a time on the shared map.
    map.removeEveryLine();
    if (isPlan()) {
        for (int step = 0; step < stepCount_; ++step)
            if (step + 1 != currentIndex) addTrafficStepLineToMap(step);
        // The current step goes last, on top of the others.
        if (currentIndex >= 1 && currentIndex != iconCount_ - 1) addTrafficStepLineToMap(currentIndex - 1);
        return;
    }
    if (!busline) return;
    // A bus line is one polyline under a single name, so setCurrIndex changes pins, not line
    // colors, for it.
    PolyLine line(kLineColor, kLineWidth, 1.0f);
    const size_t count = std::min(busline->lonArray.size(), busline->latArray.size());
    for (size_t j = 0; j < count; ++j) line.addLocation({busline->lonArray[j], busline->latArray[j]});
    map.addLines(line, kBusLineName);
}

void TrafficResultOnMapView::addPinAndLines() {
    // The guard is the base's pinAndLineAdded_, so the base's removePinAndLines also reopens it.
    if (pinAndLineAdded_) return;
    addOverlayItem();
    addLines();
    pinAndLineAdded_ = true;
}

void TrafficResultOnMapView::setMaxMinLonlat() {
    if (isPlan()) {
        if (stepCount_ >= 1) setMaxMinLonlatWithTrafficPlan(trafficPlan.get());
        return;
    }
    if (!busline || busline->lonArray.empty() || busline->latArray.empty()) return;
    bool first = true;
    const size_t count = std::min(busline->lonArray.size(), busline->latArray.size());
    for (size_t j = 0; j < count; ++j) boxPoint({busline->lonArray[j], busline->latArray[j]}, first);
}

// ---- the current node ----

void TrafficResultOnMapView::setCurrIndex(int index) {
    // The same index changes nothing, so the line colors are not reset.
    if (index == currentIndex) return;
    if (isPlan()) {
        if (MapViewHandle& map = mapHandle()) {
            // The old node's line turns blue and the new one's red, found by name; node k's line
            // is step k - 1.
            map.setLineColor(kLineColor, getTrafficLineNameByIndex(currentIndex - 1));
            map.setLineColor(kCurrentLineColor, getTrafficLineNameByIndex(index - 1));
        }
        currentIndex = index;
        return;
    }
    auto pinAt = [&](int i) -> std::shared_ptr<MapPin> {
        return i >= 0 && static_cast<size_t>(i) < mapPins_.count() ? mapPins_.pins[static_cast<size_t>(i)] : nullptr;
    };
    const int old = currentIndex;
    // Only stops strictly between the first and the last are recolored, so the green and red end
    // pins never change. mapPins_ holds the pins in stop order.
    if (old > 0 && old < iconCount_ - 1)
        if (auto pin = pinAt(old)) pin->setImage(Context::current().image("trafficNodeImage"));
    currentIndex = index;
    if (index > 0 && index < iconCount_ - 1)
        if (auto pin = pinAt(index)) pin->setImage(Context::current().image("busPlanBusNodeImage"));
}

void TrafficResultOnMapView::setResultMapInitStateWithIndex(int index) {
    setCurrIndex(index);
    MapEngine* engine = Context::current().mapEngine().get();
    // -1 shows the whole route: manual zoom is reset, the map is fitted to the box and the
    // resulting zoom is saved for panMapToPinWithIndex.
    if (index == -1) {
        if (auto map = Context::current().mapView()) map->setManualZoom(false);
        setMaxMinLonlat();
        fitMapToBox();
        if (engine) zoomLevel_ = engine->getZoomLevel();
        addPinAndLines();
        return;
    }
    // The skip lasts for one call: after a disappearance the camera stays put once, and later
    // calls move it again.
    if (shouldNotMoveMapWhenNextAppear_) {
        shouldNotMoveMapWhenNextAppear_ = false;
    } else if (auto at = nodePosition(index)) {
        zoomLevel_ = static_cast<int>(kNodeZoomLevel);
        if (engine) engine->moveMapToLocation({at->x, at->y}, kNodeZoomLevel);
    }
    addPinAndLines();
    showCurrentTip();
}

void TrafficResultOnMapView::showCurrentTip() {
    // Only a node that has a pin is paged to, which skips -1 and any call made before the pins are
    // drawn.
    if (currentIndex >= 0 && static_cast<size_t>(currentIndex) < mapPins_.count())
        moveBannerViewToShowPageWithStepIndex(currentIndex);
}

void TrafficResultOnMapView::moveBannerViewToShowPageWithStepIndex(int node) {
    // Banner page 0 is the summary, so node n is page n + 1; e.g. node 0, the start, is page 1.
    if (bannerView_) bannerView_->setCurrentPageStatusWithPageNum(node + 1);
}

void TrafficResultOnMapView::panMapToPinWithIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= mapPins_.count()) return;
    MapEngine* engine = Context::current().mapEngine().get();
    if (!engine) return;
    auto map = Context::current().mapView();
    if (map && !map->manualZoom) {
        // Without manual zoom the map zooms in to at least level 15 but never out: a saved 12
        // becomes 15, while 17 stays 17. After a manual zoom the user's level is kept.
        zoomLevel_ = std::max(zoomLevel_, static_cast<int>(kNodeZoomLevel));
        engine->zoomToLevel(static_cast<float>(zoomLevel_));
    }
    engine->panToLocation(mapPins_.pins[static_cast<size_t>(index)]->location);
}

void TrafficResultOnMapView::clickTrafficNodeAction(int node) {
    // Ignored from a distance-measuring notice until the screen appears again, when the base
    // clears shouldNoResponsed_.
    if (shouldNoResponsed_) return;
    if (trafficPlanType >= 1 && trafficPlanType <= 3) Context::current().addRecord(code(2));
    moveBannerViewToShowPageWithStepIndex(node);
}

void TrafficResultOnMapView::clickBusLineNodeAction(int node) {
    if (shouldNoResponsed_) return;
    Context::current().addRecord(code(2));
    moveBannerViewToShowPageWithStepIndex(node);
}

void TrafficResultOnMapView::didShowPageWithPageNum(int page) {
    const int count = static_cast<int>(stepDescriptionArray_.size());
    auto map = Context::current().mapView();
    if (page == 0) {
        setResultMapInitStateWithIndex(-1);
        if (map) map->enterCommonStateIfNot();
        return;
    }
    if (page < 0 || page > count) return;
    const int node = page - 1;
    // A move to the next or previous node is logged, with wrap-around from ring. E.g. with 5 nodes
    // and currentIndex 4, node 0 counts as next. From -1, node 0 is next and node 3 is previous.
    if (const char* next = code(3); next && node == ring(currentIndex + 1, count))
        Context::current().addRecord(next);
    else if (const char* previous = code(4); previous && node == ring(currentIndex - 1, count))
        Context::current().addRecord(previous);
    setCurrIndex(node);
    panMapToPinWithIndex(currentIndex);
    if (map) map->enterCommonStateIfNot();
    if (!isPlan())
        if (auto d = delegate.lock()) d->selectMapTipIndex(currentIndex);
}

// ---- the banner ----

std::shared_ptr<kit::View> TrafficResultOnMapView::getContainViewWithRect(const kit::Rect& rect,
                                                                         const kit::AttributedString& text) {
    auto page = kit::make<kit::View>(rect);
    auto measure = kit::make<kit::Label>();
    // A plain label measures the text in the banner font with no line limit. The height is capped
    // at 35, and the two-line label is centered vertically; e.g. in a 75-high page a 35-high label
    // starts at y 20.
    measure->font = kit::Font::system(13);
    measure->numberOfLines = 0;
    measure->text = text.text();
    const float height = std::min(35.0f, measure->sizeThatFits({rect.size.width, 2000}).height);
    auto label = kit::make<kit::AttributedLabel>(
        kit::Rect(0, (rect.size.height - height) / 2, rect.size.width, height));
    label->font = kit::Font::system(13);
    label->numberOfLines = 2;
    label->lineBreakMode = kit::LineBreakMode::TruncateTail;
    label->textAlignment = kit::TextAlignment::Center;
    label->backgroundColor = kit::Color::clear();
    label->autoresizingMask = kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight;
    label->setAttributedText(text);
    page->addSubview(label);
    return page;
}

std::shared_ptr<kit::View> TrafficResultOnMapView::getFirstBannerSubView(const kit::Rect& rect) {
    // A plan's summary is its tip view; a bus line's summary is a white page with its length and
    // service time.
    if (isPlan()) return TrafficPlanTipView::initWithFrame(rect, trafficPlan, {}, TrafficPlanTipView::kBehindTitle);
    auto page = kit::make<kit::View>(rect);
    page->backgroundColor = kit::Color::whiteColor();
    if (!busline) return page;
    const std::string description = busline->totalLengthInfo.value_or("") + "          " +
                                    Context::current().text("operationTime") + " " + busline->serviceTime.value_or("");
    if (auto block = BusLineViewHelper::getbusLineDescriptionWithBusline(busline.get(), rect.size.width,
                                                                  rect.size.height - 20, description)) {
        kit::Rect frame = block->frame();
        frame.origin.y = 10;
        block->setFrame(frame);
        page->addSubview(block);
    }
    return page;
}

std::vector<std::shared_ptr<kit::View>> TrafficResultOnMapView::getSubViewArrayForBannerViewWithRect(
    const kit::Rect& rect) {
    std::vector<std::shared_ptr<kit::View>> pages;
    // No descriptions means no pages, and addBottomView then builds no banner.
    if (stepDescriptionArray_.empty()) return pages;
    // The list is a copy of the last node's page, the summary, every node's page, then a copy of
    // the summary. E.g. nodes A, B, C give C, S, A, B, C, S, so each end repeats the page beyond
    // the other end.
    pages.push_back(getContainViewWithRect(rect, stepDescriptionArray_.back()));
    pages.push_back(getFirstBannerSubView(rect));
    for (const auto& text : stepDescriptionArray_) pages.push_back(getContainViewWithRect(rect, text));
    pages.push_back(getFirstBannerSubView(rect));
    return pages;
}

void TrafficResultOnMapView::addBottomView() {
    const float width = Context::current().screenWidth();
    bottomView_ = kit::make<kit::View>(kit::Rect(0, 0, width, kBarHeight));
    bottomView_->backgroundColor = kit::Color::whiteColor();
    auto left = kit::make<kit::ImageView>(Context::current().image("leftChevronBigImage"));
    kit::Size leftSize = left->frame().size;
    left->setFrame(kit::Rect(6, (kBarHeight - leftSize.height) / 2, leftSize.width, leftSize.height));
    auto right = kit::make<kit::ImageView>(Context::current().image("rightChevronBigImage"));
    kit::Size rightSize = right->frame().size;
    right->setFrame(
        kit::Rect(width - 6 - rightSize.width, (kBarHeight - rightSize.height) / 2, rightSize.width, rightSize.height));
    bottomView_->addSubview(left);
    bottomView_->addSubview(right);
    // The banner sits between the chevrons with 6-point edges and 4-point gaps. E.g. width 320 and
    // 20-point chevrons give x 30 and width 260; the width never goes below 0.
    const float x = 6 + leftSize.width + 4;
    const kit::Rect rect(x, 0, std::max(0.f, width - 6 - rightSize.width - 4 - x), kBarHeight);
    auto pages = getSubViewArrayForBannerViewWithRect(rect);
    if (pages.empty()) return;
    bannerView_ = BannerView::create(rect, pages, 0, false, true);
    bannerView_->hidePageController(true);
    // The banner opens on page currentIndex + 1: the summary for -1, otherwise the node's page.
    bannerView_->setCurrentPageStatusWithPageNum(currentIndex + 1);
    bannerView_->setDelegate(std::static_pointer_cast<TrafficResultOnMapView>(shared_from_this()));
    bottomView_->addSubview(bannerView_);
}
