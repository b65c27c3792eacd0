/*
 * Runs the route search screen. It holds a start and end PlaceObject pair shared with its data
 * source, checks them, fills one TrafficRequest and sends it. The reply then pushes the plan
 * screen, pushes the station chooser or shows an alert. While a search runs, a full-screen cover
 * with the loading indicator blocks the screen and the search button is disabled;
 * setUnloadingState undoes this when the reply comes. Picks from recent routes, frequent places,
 * input screens and stations change the places and may search at once. hasPushController_ and
 * cancelPushController_ keep a back tap or a late reply from acting at the wrong time.
 */
#include "transit/screens/routes/traffic_search_controller.h"

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "search/stores/auxiliary_func_places.h"
#include "context/location_manager.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/base/utf16.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/mapview/map_view.h"
#include "personal/stores/popular_place_object_manager.h"
#include "transit/screens/routes/input/popular_place_addr_input_controller.h"
#include "transit/screens/alarms/bus_alarm_view_controller.h"
#include "transit/screens/buslines/busline_input_controller.h"
#include "transit/stores/history_line_object_manager.h"
#include "transit/records/plan_raw_record.h"
#include "transit/screens/routes/input/traffic_input_controller.h"
#include "transit/screens/routes/input/traffic_search_view_data_source_imp.h"
#include "transit/records/travel_mode.h"
#include "ui/buttons/custom_segmented_control.h"
#include "ui/waiting/loading_animation_view.h"
#include "context/context.h"

namespace {

int currentCityId() {
    Context& context = Context::current();
    // Without a map engine, the city id is 0.
    return context.mapEngine() ? context.mapEngine()->getCurrentCityId() : 0;
}

kit::Point deviceLocation() {
    Context& context = Context::current();
    // A missing location manager gives (-1, -1), which validStartTextAndEndText reports with
    // kNoFixText.
    if (!context.locationManager()) return {-1, -1};
    MapPoint p = context.locationManager()->location();
    return {p.x, p.y};
}

std::shared_ptr<LoadingAnimationView> sharedLoading() {
    return Context::current().loadingAnimationView();
}

// Only an exact match with the context's "myPosition" text counts.
bool isMyPosition(const std::string& name) { return name == Context::current().text("myPosition"); }

}  // namespace

TrafficSearchController::TrafficSearchController(int segmentIndex) {
    segmentedControl_->setSelectedSegmentIndex(segmentIndex);
    coverView_ = std::make_shared<kit::View>(kit::Rect{0, 0, Context::current().screenWidth(), Context::current().screenHeight()});
    // The delegate is set at every search: the station chooser takes the request over meanwhile.
    trafficRequest_ = std::make_shared<TrafficRequest>();
    // For this name, the stored zero point is not what a search sends: searchLocationOf asks for
    // the device location instead.
    startPlaceObject_ = std::make_shared<PlaceObject>(Context::current().text("myPosition"), kit::Point{0, 0});
    endPlaceObject_ = std::make_shared<PlaceObject>("", kit::Point{0, 0});
    // The data source is given the same place objects, so name and address edits made here show in
    // its rows.
    dataSource_ = std::make_shared<TrafficSearchViewDataSourceImp>(startPlaceObject_, endPlaceObject_);
}

TrafficSearchController::~TrafficSearchController() {
    // Stops a pending tip timer so it does not fire after the screen is gone.
    if (setSuccessTipImageViewTimer_) setSuccessTipImageViewTimer_->invalidate();
}

std::shared_ptr<TrafficSearchController> TrafficSearchController::self() {
    return std::static_pointer_cast<TrafficSearchController>(shared_from_this());
}

void TrafficSearchController::viewDidLoad() {
    TrafficSearchBaseController::viewDidLoad();
    trafficSearchView_ = TrafficSearchView::initWithFrame(
        {0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45}, dataSource_, self());
    setRightButtonItemStatus();
    view()->addSubview(trafficSearchView_);
    if (auto* skin = Context::current().skin().get()) coverView_->backgroundColor = skin->bgColor();
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

void TrafficSearchController::viewWillAppear(bool animated) {
    TrafficSearchBaseController::viewWillAppear(animated);
    // Back taps are accepted again once this screen reappears after a pushed one.
    hasPushController_ = false;
}

void TrafficSearchController::viewDidAppear(bool animated) {
    Context::current().addRecord("TA");
    TrafficSearchBaseController::viewDidAppear(animated);
}

void TrafficSearchController::viewWillDisappear(bool animated) {
    Context::current().addRecord("TAT");
    TrafficSearchBaseController::viewWillDisappear(animated);
}

void TrafficSearchController::leftButtonItemClicked(kit::Control* sender) {
    // Back is ignored once a result or chooser screen has been pushed for this search.
    if (hasPushController_) return;
    // Marks the search as abandoned so that fillViewWithTrafficResult drops a late reply.
    cancelPushController_ = true;
    trafficRequest_->cancelRequest();
    if (auto loading = sharedLoading()) loading->hideLoadingView();
    // The base records "EAE" and pops.
    TrafficSearchBaseController::leftButtonItemClicked(sender);
}

void TrafficSearchController::segmentAction(CustomSegmentedControl& control) {
    static const char* const kCodes[] = {"TAA", "TAB", "TAC"};
    int index = control.getSelectedSegmentIndex();
    // Only records the choice; nothing is searched or switched here.
    if (index >= 0 && index < 3) Context::current().addRecord(kCodes[index]);
}

void TrafficSearchController::rightButtonItemClicked(kit::Control*) {
    Context::current().addRecord("TAD");
    trafficSearch();
}

// ---- checks and search ----

void TrafficSearchController::showOkAlert(const std::string& message) {
    AuxiliaryFunc::showOkAlertViewWithMessage(message);
}

void TrafficSearchController::showLocationFailAlertView(const std::string& message) { showOkAlert(message); }

bool TrafficSearchController::validStartTextAndEndText() {
    // Names are checked, and added to the history of words, trimmed of spaces and tabs. The
    // request later takes the untrimmed names.
    std::string start = kit::trimSpacesAndTabs(startPlaceObject_->name), end = kit::trimSpacesAndTabs(endPlaceObject_->name);
    if (start.empty()) {
        showOkAlert(Context::current().text("startStationNull"));
        return false;
    }
    if (end.empty()) {
        showOkAlert(Context::current().text("endStationNull"));
        return false;
    }
    // Each side named "myPosition" needs a usable device point. A point of (0, 0) is reported with
    // the location-services text. A point with both coordinates below zero is reported with the
    // no-fix text.
    for (const std::string* name : {&start, &end}) {
        if (!isMyPosition(*name)) continue;
        kit::Point here = deviceLocation();
        if (here.x == 0 && here.y == 0) {
            showLocationFailAlertView(kLocationServicesOffText);
            return false;
        }
        if (here.x < 0 && here.y < 0) {
            showLocationFailAlertView(kNoFixText);
            return false;
        }
    }
    // Both places enter the history of words only after every check has passed.
    AuxiliaryFunc::addHistoryWordWithString(start, startPlaceObject_->address, startPlaceObject_->location());
    AuxiliaryFunc::addHistoryWordWithString(end, endPlaceObject_->address, endPlaceObject_->location());
    return true;
}

kit::Point TrafficSearchController::searchLocationOf(const PlaceObject& place) const {
    return isMyPosition(place.name) ? deviceLocation() : place.location();
}

void TrafficSearchController::trafficSearch() {
    if (!validStartTextAndEndText()) return;
    std::weak_ptr<TrafficSearchController> weak = self();
    // The reply handler holds the screen weakly, so a reply after the screen is gone is dropped.
    trafficRequest_->setDelegate(weak, [weak](const std::shared_ptr<RequestResult>& result) {
        if (auto screen = weak.lock()) screen->fillViewWithTrafficResult(result);
    });
    trafficRequest_->startName = startPlaceObject_->name;
    trafficRequest_->endName = endPlaceObject_->name;
    trafficRequest_->c = currentCityId();
    trafficRequest_->startLocation = searchLocationOf(*startPlaceObject_);
    trafficRequest_->endLocation = searchLocationOf(*endPlaceObject_);
    int32_t type = getTrafficRequestType();
    // A negative type from getTrafficRequestType ends the search silently, before any control is
    // disabled or the cover is shown.
    if (type < 0) return;
    trafficRequest_->type = type;
    // Unselected segments are disabled so the mode can't change mid-search; setUnloadingState
    // enables the control again.
    segmentedControl_->setAllUnselectedSegmentDisable();
    setRightButtonItemEnabled(false);
    if (auto loading = sharedLoading()) {
        loading->showLoadingView();
        if (loading->aiv()) coverView_->addSubview(loading->aiv());
    }
    // The cover spans the whole screen and blocks taps until the reply arrives.
    view()->addSubview(coverView_);
    trafficRequest_->sendRequest();
}

void TrafficSearchController::setUnloadingState() {
    coverView_->removeFromSuperview();
    if (auto loading = sharedLoading()) loading->hideLoadingView();
    segmentedControl_->setSegmentedcontrolEnabled(true);
    setRightButtonItemStatus();
}

void TrafficSearchController::fillViewWithTrafficResult(const std::shared_ptr<RequestResult>& answer) {
    // An abandoned search leaves the screen untouched, even its cover.
    if (cancelPushController_) return;
    setUnloadingState();
    auto result = std::dynamic_pointer_cast<TrafficResult>(answer);
    bool showAlert = false;
    // A reply that is not a TrafficResult, or has result type 0, is still saved as a recent route
    // before the alert.
    if (!result || result->resultType == 0) {
        addHistoryLineAndReloadHistoryLineView();
        showAlert = true;
    } else if (result->resultType == TrafficResult::kAlternativeStations &&
               (!result->startAlternativeStationArray.empty() || !result->endAlternativeStationArray.empty())) {
        // Set before the push so that a back tap in between is ignored. The route is not saved as
        // recent on this path.
        hasPushController_ = true;
        pushAlternativeStationViewWithTrafficResult(result);
        return;
    } else {
        addHistoryLineAndReloadHistoryLineView();
        // Any other result type is saved as a recent route. Only a plans result with at least one
        // plan opens the plan screen; everything else falls through to the alert.
        if (result->resultType == TrafficResult::kPlans && !result->trafficPlanArray.empty()) {
            hasPushController_ = true;
            pushTrafficResultViewWithTrafficResult(result);
            return;
        }
        showAlert = true;
    }
    if (!showAlert) return;
    // A missing text (no state text, no "netError" in the table) becomes the no-route text; an
    // empty state text shows nothing.
    std::string message;
    if (result)
        message = result->resultStateDes ? *result->resultStateDes : std::string(kNoRouteText);
    else
        message = Context::current().text("netError").empty() ? std::string(kNoRouteText) : Context::current().text("netError");
    if (!message.empty()) showOkAlert(message);
}

void TrafficSearchController::pushTrafficResultViewWithTrafficResult(const std::shared_ptr<TrafficResult>& result) {
    if (!result) return;
    int32_t type = trafficRequest_->type;
    // For car and walking searches, the first plan gets its base64 data filled from the result
    // before the plan screen is built.
    if (type == TravelMode::code(RouteRequestType::car) || type == TravelMode::code(RouteRequestType::walking)) {
        if (!result->trafficPlanArray.empty() && result->trafficPlanArray.front())
            PlanRawRecord::fillBase64Data(*result->trafficPlanArray.front(), *result);
    }
    // The plan screen shares this request, so it sees this search's result and places. It reports
    // swaps and mode changes back here through the delegate.
    auto plans = TrafficPlanViewController::initWithTrafficRequest(trafficRequest_);
    plans->setDelegate(self());
    if (auto* nav = navigationController()) nav->pushViewController(plans, true);
}

void TrafficSearchController::pushAlternativeStationViewWithTrafficResult(const std::shared_ptr<TrafficResult>&) {
    // The chooser is given this same request and this screen.
    auto chooser = std::make_shared<AlternativeStationView>(trafficRequest_, self());
    if (auto* nav = navigationController()) nav->pushViewController(chooser, true);
}

// ---- recent routes ----

void TrafficSearchController::addHistoryLine() {
    auto route = std::make_shared<HistoryLineObject>();
    route->startName = startPlaceObject_->name;
    route->startAddress = startPlaceObject_->address;
    route->startLocation = startPlaceObject_->location();
    route->endName = endPlaceObject_->name;
    route->endAddress = endPlaceObject_->address;
    route->endLocation = endPlaceObject_->location();
    // Saves the route from the current places, in their order after any swap.
    HistoryLineObjectManager::sharedHistoryLineObjectManager()->addObject(route);
}

void TrafficSearchController::addHistoryLineAndReloadHistoryLineView() {
    addHistoryLine();
    if (trafficSearchView_) trafficSearchView_->reloadHistoryLineView();
}

void TrafficSearchController::setStartEndWithHistoryLineObject(const HistoryLineObject& route) {
    // A missing stored location becomes (0, 0), and a name equal to "myPosition" takes the current
    // device location instead.
    kit::Point start = route.startLocation.value_or(kit::Point{0, 0});
    kit::Point end = route.endLocation.value_or(kit::Point{0, 0});
    if (route.startName && isMyPosition(*route.startName)) start = deviceLocation();
    if (route.endName && isMyPosition(*route.endName)) end = deviceLocation();
    setOnlyStartText(route.startName, route.startAddress, start);
    setOnlyEndText(route.endName, route.endAddress, end);
}

void TrafficSearchController::didSelectHistoryTableCellWithIndex(kit::IndexPath path) {
    // Row 0 opens the full recent-route list; row n picks the data source's route n - 1.
    if (path.row == 0) {
        Context::current().addRecord("TAM");
        auto list = std::make_shared<HistoryLineController>(self());
        list->hidesBottomBarWhenPushed = true;
        if (auto* nav = navigationController()) nav->pushViewController(list, true);
        return;
    }
    Context::current().addRecord("TAN");
    auto route = dataSource_->getHistoryLineObjectWithIndex(static_cast<size_t>(path.row - 1));
    if (!route) return;
    setStartEndWithHistoryLineObject(*route);
    setRightButtonItemStatus();
    trafficSearch();
}

void TrafficSearchController::didSelectHistoryLineObject(const std::shared_ptr<HistoryLineObject>& route) {
    if (!route) return;
    // A route picked in the list first brings the stack back to this screen, without animation,
    // and then searches.
    popBackToThis(false);
    setStartEndWithHistoryLineObject(*route);
    setRightButtonItemStatus();
    trafficSearch();
}

void TrafficSearchController::clickRightButtonItem() {
    if (trafficSearchView_) trafficSearchView_->reloadHistoryLineView();
}

// ---- places ----

void TrafficSearchController::popBackToThis(bool animated) {
    auto* nav = navigationController();
    if (!nav) return;
    const auto& stack = nav->viewControllers();
    // Does nothing when this screen is not on the navigation stack or is already on top.
    if (std::find(stack.begin(), stack.end(), shared_from_this()) == stack.end()) return;
    if (nav->topViewController().get() != this) nav->popToViewController(this, animated);
}

void TrafficSearchController::setOnlyStartText(const std::optional<std::string>& text,
                                               const std::optional<std::string>& address, kit::Point location) {
    // A missing name becomes empty, which hides the search button and stops automatic searches.
    startPlaceObject_->name = text.value_or("");
    startPlaceObject_->setAddress(address);
    startPlaceObject_->setLocation(location);
    if (trafficSearchView_) trafficSearchView_->setStartText(startPlaceObject_->name);
}

void TrafficSearchController::setOnlyEndText(const std::optional<std::string>& text,
                                             const std::optional<std::string>& address, kit::Point location) {
    endPlaceObject_->name = text.value_or("");
    endPlaceObject_->setAddress(address);
    endPlaceObject_->setLocation(location);
    if (trafficSearchView_) trafficSearchView_->setEndText(endPlaceObject_->name);
}

void TrafficSearchController::setStartText(const std::optional<std::string>& text,
                                           const std::optional<std::string>& address, kit::Point location) {
    setOnlyStartText(text, address, location);
    popBackToThis(false);
    setRightButtonItemStatus();
    // A new start searches at once only if an end name is already set; setEndText does the same
    // the other way round.
    if (!endPlaceObject_->name.empty()) trafficSearch();
}

void TrafficSearchController::setEndText(const std::optional<std::string>& text,
                                         const std::optional<std::string>& address, kit::Point location) {
    setOnlyEndText(text, address, location);
    popBackToThis(false);
    setRightButtonItemStatus();
    if (!startPlaceObject_->name.empty()) trafficSearch();
}

void TrafficSearchController::textFieldBeginEdtingWithTag(int tag) {
    // Tag 0 edits the start; any other tag edits the end.
    bool isEnd = tag != 0;
    auto input = std::make_shared<TrafficInputController>(
        self(), currentCityId(), isEnd ? endPlaceObject_->name : startPlaceObject_->name, isEnd);
    input->hidesBottomBarWhenPushed = true;
    if (auto* nav = navigationController()) nav->pushViewController(input, true);
}

void TrafficSearchController::swapButtonClicked() {
    // Only the pointers swap. The data source swaps its own pair in the same step so its rows
    // follow the new order.
    startPlaceObject_.swap(endPlaceObject_);
    dataSource_->swapStartEndPlace();
}

void TrafficSearchController::swapStartEnd() {
    swapButtonClicked();
    // Also rewrites the view's start and end texts from the swapped places.
    if (trafficSearchView_) trafficSearchView_->updateStartEndText();
}

// Set directly on the control, so no segment action runs and nothing is recorded.
void TrafficSearchController::setSelectSegmentIndex(int index) { segmentedControl_->setSelectedSegmentIndex(index); }

void TrafficSearchController::setRightButtonItemStatus() {
    // The search button shows when both untrimmed names are non-empty. Names made only of blanks
    // pass here and are caught by validStartTextAndEndText.
    if (!startPlaceObject_->name.empty() && !endPlaceObject_->name.empty())
        setRightButtonItemWithImage(Context::current().image("searchImage"));
    else
        setRightButtonItemNull();
}

// ---- station chooser ----

void TrafficSearchController::setStartTextAndLocationWithAlternativeStation(
    const std::shared_ptr<AlternativeStation>& station) {
    // A null station changes nothing. Otherwise the station's name, address and location replace
    // the start's, without starting a search.
    if (station) setOnlyStartText(station->stationName, station->address, station->location);
}

void TrafficSearchController::setEndTextAndLocationWithAlternativeStation(
    const std::shared_ptr<AlternativeStation>& station) {
    if (station) setOnlyEndText(station->stationName, station->address, station->location);
}

void TrafficSearchController::finishFillStartAndEndPoint() { addHistoryLineAndReloadHistoryLineView(); }

// ---- frequent place ----

void TrafficSearchController::didSelectPopularPlaceTableCellWithIndex(kit::IndexPath path) {
    auto place = dataSource_->getPopularPlaceObjectWithIndex(static_cast<size_t>(path.row));
    // A frequent place with an address becomes the end and is searched at once. One without an
    // address opens the address input for that row.
    if (place && !place->addr.empty()) {
        Context::current().addRecord("TAL");
        setOnlyEndText(place->addr, place->addr1, place->location.value_or(kit::Point{0, 0}));
        setRightButtonItemStatus();
        trafficSearch();
        return;
    }
    Context::current().addRecord("TAK");
    // The row and its place object are kept for setText to update and reload.
    currentCellIndex_ = static_cast<size_t>(path.row);
    currentPopularPlaceObject_ =
        PopularPlaceObjectManager::sharedPopularPlaceObjectManager()->getPopularPlaceObjectWithIndex(currentCellIndex_);
    auto input = std::make_shared<PopularPlaceAddrInputController>(
        self(), currentCityId(), currentPopularPlaceObject_ ? currentPopularPlaceObject_->addr : std::string());
    input->hidesBottomBarWhenPushed = true;
    if (auto* nav = navigationController()) nav->pushViewController(input, true);
}

void TrafficSearchController::setText(const std::string& text, const std::optional<std::string>& address,
                                      kit::Point location) {
    if (currentPopularPlaceObject_) {
        currentPopularPlaceObject_->setAddr(text);
        currentPopularPlaceObject_->setAddr1(address);
        currentPopularPlaceObject_->setLocation(location);
    }
    // The manager saves even when no place object was found for the row.
    PopularPlaceObjectManager::sharedPopularPlaceObjectManager()->save();
    if (trafficSearchView_) trafficSearchView_->reloadPopularPlaceTableCellWithRow(currentCellIndex_);
    showSetSuccessTipView();
    popBackToThis(true);
}

void TrafficSearchController::showSetSuccessTipView() {
    // Any earlier tip and its timer are removed first, so only one tip shows and an old timer
    // can't remove the new one.
    removeSetSuccessTipImageViewFromSuperview();
    setSuccessTipImageView_ = std::make_shared<kit::ImageView>(Context::current().image("setSuccessTipImage"));
    kit::Size size = setSuccessTipImageView_->frame().size;
    // Centred across the screen, with its bottom 10 points above the 45-point bottom band. On a
    // 320-point-wide screen, a 200-wide image starts at x 60.
    setSuccessTipImageView_->setFrame({(Context::current().screenWidth() - size.width) / 2,
                                       Context::current().screenHeight() - 45 - 10 - size.height, size.width, size.height});
    view()->addSubview(setSuccessTipImageView_);
    std::weak_ptr<TrafficSearchController> weak = self();
    // A one-shot timer that holds the screen weakly, so a screen already gone is not touched.
    setSuccessTipImageViewTimer_ = kit::Timer::schedule(kSetSuccessTipSeconds, false, [weak](kit::Timer&) {
        if (auto screen = weak.lock()) screen->removeSetSuccessTipImageViewFromSuperview();
    });
}

void TrafficSearchController::removeSetSuccessTipImageViewFromSuperview() {
    if (setSuccessTipImageViewTimer_) setSuccessTipImageViewTimer_->invalidate();
    setSuccessTipImageViewTimer_.reset();
    if (setSuccessTipImageView_) setSuccessTipImageView_->removeFromSuperview();
    setSuccessTipImageView_.reset();
}

// ---- bottom bar ----

void TrafficSearchController::buttonsViewButtonLabelImageView(ButtonsView&, kit::Button&, LabelImgView& view) {
    // Tag 0 opens the alarm screen, tags 1 and 2 open the busline input with search types 4 and 3,
    // and tag 3 calls subwayMap on the map view. Any other tag does nothing.
    switch (view.tag) {
        case 0:
            Context::current().addRecord("TAU");
            alarmButtonClicked();
            break;
        case 1:
            Context::current().addRecord("TAG");
            pushBuslineInputController(4);
            break;
        case 2:
            Context::current().addRecord("TAI");
            pushBuslineInputController(3);
            break;
        case 3: {
            Context::current().addRecord("TAJ");
            Context& context = Context::current();
            if (context.mapView()) context.mapView()->subwayMap();
            break;
        }
        default: break;
    }
}

void TrafficSearchController::alarmButtonClicked() {
    auto alarms = Context::current().busAlarmViewController();
    // Without a shared alarm screen, nothing is pushed.
    if (!alarms) return;
    alarms->hidesBottomBarWhenPushed = true;
    if (auto* nav = navigationController()) nav->pushViewController(alarms, true);
}

void TrafficSearchController::pushBuslineInputController(int searchType) {
    // The busline input opens with the current city and the common list.
    auto input = BuslineInputController::initWithCityId(currentCityId(), searchType, BuslineInputController::kCommonList);
    input->hidesBottomBarWhenPushed = true;
    if (auto* nav = navigationController()) nav->pushViewController(input, true);
}
