/*
 * Shows the answer to a bus-line request as a paged list and acts on taps. The factory builds the
 * controller and then calls wire(), which sends the request's answers to
 * fillViewWithBuslineResult; further pages arrive there when scrolling reaches the bottom. In the
 * common list, a tapped line pushes its detail view. A tapped stop sends busStopRequest, and
 * busLineRequestFinish turns that answer into a new list of this kind. In the alarm list, a stop
 * becomes an alarm at once, while a line first opens a picker of its stops.
 */
#include "transit/screens/buslines/busline_result_controller.h"

#include <algorithm>

#include "context/auxiliary_func_alerts.h"
#include "context/data_extensions.h"
#include "context/location_manager.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/ui/containers/navigation_controller.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/alarms/alarm_station_mask_view_with_table.h"
#include "transit/screens/alarms/bus_alarm_view_controller.h"
#include "transit/screens/buslines/busline_detail_view.h"
#include "context/context.h"

namespace {

// The context's loading view, which may be null; every caller checks it before use.
std::shared_ptr<LoadingAnimationView> sharedLoading() { return Context::current().loadingAnimationView(); }

// The map engine's city id for a point read as longitude x and latitude y, or 0 when there is no
// map engine.
int cityAt(kit::Point location) {
    Context& c = Context::current();
    return c.mapEngine() ? c.mapEngine()->getCityIdFromLonLat(MapPoint{location.x, location.y}) : 0;
}

}  // namespace

// The data source is built once from the request's key and result as they stand now; a null
// request gives it no key and no result.
BuslineResultController::BuslineResultController(std::shared_ptr<BusLineRequest> request)
    : busLineRequest(std::move(request)) {
    dataSource = BuslineResultViewDataSource::initWithKey(busLineRequest ? busLineRequest->k : std::nullopt,
                                                          busLineRequest ? busLineRequest->busLineResult() : nullptr);
    busStopRequest = std::make_shared<BusLineRequest>();
}

// wire() needs shared_from_this, which cannot work inside the constructor, so it runs here once
// the shared pointer exists.
std::shared_ptr<BuslineResultController> BuslineResultController::initWithBusLineRequest(
    std::shared_ptr<BusLineRequest> request) {
    auto controller = std::make_shared<BuslineResultController>(std::move(request));
    controller->wire();
    return controller;
}

// Only busStopRequest is cancelled here; busLineRequest may be the stop request of the list that
// pushed this one.
BuslineResultController::~BuslineResultController() {
    if (busStopRequest) busStopRequest->cancelRequest();
}

std::shared_ptr<BuslineResultController> BuslineResultController::self() {
    return std::static_pointer_cast<BuslineResultController>(shared_from_this());
}

// The wired_ flag turns a second call into a no-op, so viewDidLoad can call it again for lists
// made through the protected constructor.
void BuslineResultController::wire() {
    if (wired_) return;
    wired_ = true;
    std::weak_ptr<BuslineResultController> weak = self();
    if (busLineRequest)
        busLineRequest->setDelegate(weak, [weak](const std::shared_ptr<RequestResult>& result) {
            if (auto list = weak.lock()) list->fillViewWithBuslineResult(result);
        });
    retargetBusStopRequest();
}

// Points busStopRequest's answers at this list's busLineRequestFinish. A list pushed from
// busLineRequestFinish wires the same request object as its own busLineRequest and moves its
// answers to itself, so this must run again before each new send.
void BuslineResultController::retargetBusStopRequest() {
    if (!busStopRequest) return;
    std::weak_ptr<BuslineResultController> weak = self();
    busStopRequest->setDelegate(weak, [weak](const std::shared_ptr<RequestResult>& result) {
        if (auto list = weak.lock()) list->busLineRequestFinish(result);
    });
}

// ---- screen ----

void BuslineResultController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Repeated for a list made without the factory; after the first call it does nothing.
    wire();
    if (auto* skin = Context::current().skin().get()) view()->backgroundColor = skin->bgColor();
    addBuslineResultView();
    // The request's current result is drawn at once, and later pages come through the wired
    // callback.
    fillViewWithBuslineResult(getBuslineResult());
}

void BuslineResultController::addBuslineResultView() {
    buslineResultView = BuslineResultView::initWithFrame(view()->bounds(),
                                                         std::static_pointer_cast<BuslineResultViewDelegate>(self()),
                                                         dataSource);
    view()->addSubview(buslineResultView);
}

// For example, a list of stops that disappears records "TOC", and a list of lines scrolled to its
// end records "TNA".
std::string BuslineResultController::code(const std::string& suffix) const {
    return (dataSource && dataSource->resultType() == BusLineResult::kLines ? "TN" : "TO") + suffix;
}

void BuslineResultController::viewDidAppear(bool animated) {
    Context::current().addRecord(code(""));
    BaseViewController::viewDidAppear(animated);
}

void BuslineResultController::viewDidDisappear(bool animated) {
    Context::current().addRecord(code("C"));
    BaseViewController::viewDidDisappear(animated);
}

// Both requests are cancelled before going back, so neither answers a list that is leaving.
void BuslineResultController::leftButtonItemClicked(kit::Control* sender) {
    if (busLineRequest) busLineRequest->cancelRequest();
    if (busStopRequest) busStopRequest->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}

std::shared_ptr<BusLineResult> BuslineResultController::getBuslineResult() {
    return busLineRequest ? busLineRequest->busLineResult() : nullptr;
}

std::optional<std::string> BuslineResultController::getSearchKey() {
    return busLineRequest ? busLineRequest->k : std::nullopt;
}

void BuslineResultController::sendRetriveMoreBusLineRequest() {
    if (busLineRequest) busLineRequest->sendRetriveMoreBusLineRequest();
}

void BuslineResultController::otherActionWithIndex(int) {}

int BuslineResultController::requestBty() const { return busLineRequest ? busLineRequest->bty : 0; }

int BuslineResultController::requestCity() const { return busLineRequest ? busLineRequest->c : 0; }

// ---- showing results ----

void BuslineResultController::showAlert(const std::string& message) {
    // The alert has an empty title and a single button labelled with the "ok" text. It is
    // registered so that alertViewClickedButtonAtIndex can unregister it.
    const std::string ok = Context::current().text("ok");
    AuxiliaryFunc::showAndRegisterAlertView(
        kit::AlertView::create("", message, std::static_pointer_cast<kit::AlertViewDelegate>(self()), &ok));
}

// Runs for the first page from viewDidLoad and for every later page from the request. Nothing
// happens before the view exists. A null result shows the network-error state in the table rather
// than an alert. The branch follows the data source's result type, not the answer passed in.
void BuslineResultController::fillViewWithBuslineResult(const std::shared_ptr<RequestResult>& result) {
    if (!buslineResultView) return;
    buslineResultView->finishLoad();
    if (!result) {
        buslineResultView->setNetErrorStatusWithText();
        return;
    }
    switch (dataSource->resultType()) {
        case BusLineResult::kLines:
        case BusLineResult::kStops:
            setTitleViewTextWithText(getTitleTextWithResultType(dataSource->resultType()));
            buslineResultView->refreshTableView();
            break;
        case BusLineResult::kNothing: showAlert(Context::current().text("sorryCannotFindTrafficInfo")); break;
        case BusLineResult::kUnsupported: showAlert(Context::current().text("buslineUnsupported")); break;
        default: break;
    }
}

// The search kind decides the title first, so a nearby-stops search is titled as local stops
// whatever came back. Only other kinds fall back to the result type. A nullopt leaves the current
// title, because setTitleViewTextWithText ignores it.
std::optional<std::string> BuslineResultController::getTitleTextWithResultType(int resultType) {
    switch (requestBty()) {
        case BusLineRequest::kStopsNear: return Context::current().text("localBusstop");
        case BusLineRequest::kLinesNear: return Context::current().text("localBusline");
        case BusLineRequest::kStopsByName: return Context::current().text("busStopList");
        case BusLineRequest::kLinesByName: return Context::current().text("busLineList");
        default: break;
    }
    if (resultType == BusLineResult::kLines) return Context::current().text("busLineList");
    if (resultType == BusLineResult::kStops) return Context::current().text("busStopList");
    return std::nullopt;
}

void BuslineResultController::setTitleViewTextWithText(const std::optional<std::string>& text) {
    if (text) setTitle(*text);
}

void BuslineResultController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int) {
    // An empty list has nothing to stay for.
    if (dataSource && dataSource->resultObtainedCount() == 0)
        if (auto* navigation = navigationController()) navigation->popViewController(true);
    // Unregistered whether or not the list was popped, so the alert never stays registered.
    AuxiliaryFunc::unregisterAlertView(&alert);
}

// Each scroll to the end records "A" and asks the request for the next page, which comes back
// through fillViewWithBuslineResult.
void BuslineResultController::hasScrolledToBottom(UITableViewPull&) {
    Context::current().addRecord(code("A"));
    sendRetriveMoreBusLineRequest();
}

// ---- choosing ----

void BuslineResultController::didSelectObjectAtIndex(int index) {
    // Any type other than kCommonList, not only kBusAlarmList, takes the alarm path.
    if (type == kCommonList)
        didSelectObjectForCommonTypeAtIndex(index);
    else
        didSelectObjectForBusAlarmTypeAtIndex(index);
}

void BuslineResultController::didSelectObjectForCommonTypeAtIndex(int index) {
    // Recorded before the index is checked, so taps on rows past the results are counted too.
    Context::current().addRecord(code("B"));
    if (index < 0) return;
    if (static_cast<size_t>(index) >= dataSource->resultObtainedCount()) {
        otherActionWithIndex(index);
        return;
    }
    const BuslineResultObject object = dataSource->objectAtIndex(static_cast<unsigned>(index));
    if (dataSource->resultType() == BusLineResult::kLines && object.line) {
        auto line = object.line;
        auto result = getBuslineResult();
        // The line's own bytes of the answer, so that it can be bookmarked later.
        if (!line->base64Data && line->dataIndex >= 0 && result &&
            static_cast<size_t>(line->dataIndex) < result->rawBusLineDataArray.size()) {
            // The result is cached on the line, so encoding happens only on the first tap. For
            // example, dataIndex 2 with range {120, 80} encodes 80 bytes starting at byte 120 of
            // the third raw answer.
            const auto& raw = result->rawBusLineDataArray[static_cast<size_t>(line->dataIndex)];
            auto text = getBase64EncodeDataWithRange(raw, line->dataRange.location, line->dataRange.length);
            line->base64Data = std::string(text.begin(), text.end());
        }
        auto detail = BuslineDetailView::initWithBusline(line);
        // The search key is passed on as the stop name for the detail view's default highlight.
        detail->setDefaultHightlightIndexWithStopName(getSearchKey());
        if (auto* navigation = navigationController()) navigation->pushViewController(detail, true);
        return;
    }
    if (dataSource->resultType() != BusLineResult::kStops || !object.stop) return;
    const auto& stop = object.stop;
    // The place-search form has no request of its own for a stop's lines.
    if (!busStopRequest || !stop->stopName || stop->stopName->empty()) return;
    // The loading view gets this list as its delegate, so modalBlackBackGroundViewClosed can
    // cancel busStopRequest.
    if (auto loading = sharedLoading()) {
        loading->setDelegate(std::static_pointer_cast<LoadingAnimationViewDelegate>(self()));
        loading->showModalBlackBgWithCancelBtnLoadingView();
    }
    // A nearby-stops list looks the city up from the stop's position. A stops-by-name list keeps
    // the request's city. Any other list uses the request's city when the stop sits at (0, 0), and
    // the looked-up city otherwise.
    int city;
    if (requestBty() == BusLineRequest::kStopsNear)
        city = cityAt(stop->location);
    else if (requestBty() == BusLineRequest::kStopsByName)
        city = requestCity();
    else
        city = stop->location.x == 0 && stop->location.y == 0 ? requestCity() : cityAt(stop->location);
    busStopRequest->c = city;
    busStopRequest->k = stop->stopName;
    // The list of that stop's lines took the request over the last time.
    retargetBusStopRequest();
    busStopRequest->sendNewBusLineRequest();
}

void BuslineResultController::busLineRequestFinish(const std::shared_ptr<RequestResult>& answer) {
    // Hidden first, whatever the answer, so the modal loading view never stays over an alert.
    if (auto loading = sharedLoading()) loading->hideLoadingView();
    // A missing answer, or one that is not a BusLineResult, counts as a network error.
    auto result = std::dynamic_pointer_cast<BusLineResult>(answer);
    if (!result) {
        showAlert(Context::current().text("netError"));
        return;
    }
    switch (result->type) {
        case BusLineResult::kNothing: showAlert(Context::current().text("sorryCannotFindTrafficInfo")); return;
        case BusLineResult::kUnsupported: showAlert(Context::current().text("buslineUnsupported")); return;
        case BusLineResult::kLines: {
            // The new list takes busStopRequest as its own busLineRequest and wires its answers to
            // itself; this is why retargetBusStopRequest runs before every later send from this
            // list.
            auto lines = initWithBusLineRequest(busStopRequest);
            if (auto* navigation = navigationController()) navigation->pushViewController(lines, true);
            return;
        }
        // Any other type, stops included, gets an alert with an empty message.
        default: showAlert(""); return;
    }
}

void BuslineResultController::modalBlackBackGroundViewClosed() {
    if (busStopRequest) busStopRequest->cancelRequest();
}

// ---- choosing a stop for an alarm ----

void BuslineResultController::didSelectObjectForBusAlarmTypeAtIndex(int index) {
    // Unlike the common list, nothing is recorded for these taps.
    if (index < 0) return;
    if (static_cast<size_t>(index) >= dataSource->resultObtainedCount()) {
        otherActionWithIndex(index);
        return;
    }
    const BuslineResultObject object = dataSource->objectAtIndex(static_cast<unsigned>(index));
    // A stop needs a non-empty name to become an alarm; a line instead opens the picker of its
    // stops.
    if (dataSource->resultType() == BusLineResult::kStops && object.stop && object.stop->stopName &&
        !object.stop->stopName->empty())
        p_addAlarmStationWithBusStop(object.stop);
    else if (dataSource->resultType() == BusLineResult::kLines && object.line)
        p_showAlarmStationListWithBusLine(object.line);
}

bool BuslineResultController::locationUsableForAlarm() {
    auto location = Context::current().locationManager();
    // With no location manager, the check passes.
    if (!location) return true;
    const MapPoint here = location->location();
    // Only a failed location stops it: while still locating the alarm is added.
    if (here.x == 0 && here.y == 0) {
        location->setShouldAlert(true);
        location->setLocationFailState();
        return false;
    }
    return true;
}

void BuslineResultController::addAlarmForPlace(const std::shared_ptr<Place>& place) {
    auto alarms = Context::current().alarmManager();
    if (!alarms || !place) return;
    // The entry is added first, so it stays even when going back to the alarm list is not
    // possible.
    alarms->addEntry(AlarmEntry::defaultAlarmWithStaton(place));
    p_backToBusAlarmViewController();
}

void BuslineResultController::p_addAlarmStationWithBusStop(const std::shared_ptr<BusStop>& stop) {
    if (!stop || !locationUsableForAlarm()) return;
    addAlarmForPlace(Place::initWithName(stop->stopName.value_or(""), stop->location));
}

void BuslineResultController::p_showAlarmStationListWithBusLine(const std::shared_ptr<BusLine>& line) {
    // The line is kept so that a row picked later can be mapped back to its place.
    currBusLine = line;
    std::vector<kit::Value> names;
    // A null place keeps its row with an empty name, so picker rows stay aligned with busStopList
    // for maskTableCellClicked.
    for (const auto& place : line->busStopList()) names.emplace_back(place ? place->name : std::string());
    stationPicker_ = MaskViewWithTable::initWithDelegate<AlarmStationMaskViewWithTable>(
        std::static_pointer_cast<MaskViewWithTableDelegate>(self()), std::move(names), -1);
    stationPicker_->show();
}

void BuslineResultController::maskTableCellClicked(int row) {
    if (!currBusLine) return;
    const auto& places = currBusLine->busStopList();
    if (row < 0 || static_cast<size_t>(row) >= places.size()) return;
    if (!locationUsableForAlarm()) return;
    // A null place at that row is passed on, and addAlarmForPlace then ignores it.
    addAlarmForPlace(places[static_cast<size_t>(row)]);
}

void BuslineResultController::p_backToBusAlarmViewController() {
    auto alarms = Context::current().busAlarmViewController();
    auto* navigation = navigationController();
    // Only a list on the stack can be gone back to; otherwise the alarm stays added and this
    // list stays.
    if (!alarms || !navigation) return;
    const auto& stack = navigation->viewControllers();
    if (std::find(stack.begin(), stack.end(), alarms) == stack.end()) return;
    // Marks the alarm list before it shows again, then returns to it without animation, dropping
    // every screen above it.
    alarms->setAlarmAddedJustNow(true);
    navigation->popToViewController(alarms.get(), false);
}
