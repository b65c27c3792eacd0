/*
 * Lets the user choose among candidate start stations and then end stations from a traffic
 * request's result. showsEnd_ picks which of the two arrays the table shows. The start list comes
 * first when it has entries. Each choice writes the station's name, location and address into the
 * request and informs the delegate. After the end choice, or when there are no end candidates,
 * both endpoints are added to the history and the request is sent again under a cover view. An
 * answer with plans fills the delegate, pops this screen and pushes the plan screen; any other
 * answer shows an alert and leaves the screen open.
 */
#include "transit/screens/routes/input/alternative_station_view.h"

#include "context/auxiliary_func_alerts.h"
#include "search/stores/auxiliary_func_places.h"
#include "context/skin_config_manage.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/table_view_cell.h"
#include "transit/records/plan_raw_record.h"
#include "transit/screens/routes/plans/traffic_plan_view_controller.h"
#include "ui/waiting/loading_animation_view.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

std::shared_ptr<LoadingAnimationView> sharedLoading() {
    return Context::current().loadingAnimationView();
}

}  // namespace

AlternativeStationView::AlternativeStationView(std::shared_ptr<TrafficRequest> request,
                                               std::weak_ptr<AlternativeStationViewDelegate> delegate)
    : trafficRequest(std::move(request)), delegate(std::move(delegate)) {
    // The result is taken once here. Later answers go to fillViewWithTrafficResult and do not
    // replace it.
    if (trafficRequest) trafficResult_ = trafficRequest->trafficResult();
    const float width = Context::current().screenWidth(), height = Context::current().screenHeight() - 45;
    baseTableView = kit::make<kit::TableView>(kit::Rect(0, 0, width, height));
    coverView_ = kit::make<kit::View>(kit::Rect(0, 0, width, height));
}

void AlternativeStationView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (auto* skin = Context::current().skin().get()) coverView_->backgroundColor = skin->bgColor();
    // These casts call shared_from_this, so the table gets its source and delegate only once the
    // screen is owned by a shared_ptr.
    baseTableView->dataSource = std::dynamic_pointer_cast<kit::TableViewDataSource>(shared_from_this());
    baseTableView->setDelegate(std::dynamic_pointer_cast<kit::TableViewDelegate>(shared_from_this()));
    if (Context::current().iosVersion() >= 7) baseTableView->separatorInset = {0, 0, 0, 0};
    view()->addSubview(baseTableView);
    // If there are no start candidates, the screen moves straight to the end list. If that list is
    // also empty, the request is sent during viewDidLoad.
    if (trafficResult_ && !trafficResult_->startAlternativeStationArray.empty()) {
        setTitle(Context::current().text("selectStartIs"));
        showsEnd_ = false;
        baseTableView->reloadData();
        return;
    }
    setEndTableView();
}

void AlternativeStationView::viewDidAppear(bool animated) {
    Context::current().addRecord("TF");
    BaseViewController::viewDidAppear(animated);
}

void AlternativeStationView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("TFC");
}

// Detaching the request before going back means an answer that arrives later has no screen to
// update.
void AlternativeStationView::leftButtonItemClicked(kit::Control* sender) {
    // A late answer must reach nobody once the screen is gone.
    if (trafficRequest) trafficRequest->setDelegate({}, {});
    BaseViewController::leftButtonItemClicked(sender);
}

const std::vector<std::shared_ptr<AlternativeStation>>& AlternativeStationView::shownStations() const {
    // A static empty list gives a valid reference when there is no result.
    static const std::vector<std::shared_ptr<AlternativeStation>> none;
    if (!trafficResult_) return none;
    return showsEnd_ ? trafficResult_->endAlternativeStationArray : trafficResult_->startAlternativeStationArray;
}

void AlternativeStationView::setEndTableView() {
    if (!trafficResult_ || trafficResult_->endAlternativeStationArray.empty()) {
        sendRequest();
        return;
    }
    setTitle(Context::current().text("selectEndIs"));
    showsEnd_ = true;
    baseTableView->reloadData();
}

int AlternativeStationView::numberOfRows(kit::TableView&, int) { return static_cast<int>(shownStations().size()); }

std::shared_ptr<kit::TableViewCell> AlternativeStationView::cellForRow(kit::TableView& table, kit::IndexPath path) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    // Cells are reused by identifier. The subtitle style provides the detail label used for the
    // address.
    if (!cell) cell = kit::TableViewCell::create(kit::TableViewCellStyle::Subtitle, kCellIdentifier);
    const auto& stations = shownStations();
    // A row outside the list, or holding a null station, gets a reused cell with its text left
    // unchanged.
    if (path.row < 0 || static_cast<size_t>(path.row) >= stations.size() || !stations[static_cast<size_t>(path.row)])
        return cell;
    const AlternativeStation& station = *stations[static_cast<size_t>(path.row)];
    auto* skin = Context::current().skin().get();
    cell->textLabel()->text = station.stationName.value_or("");
    cell->textLabel()->font = kit::Font::system(15);
    if (skin) cell->textLabel()->textColor = skin->boldContentFontColor();
    if (kit::Label* detail = cell->detailTextLabel()) {
        detail->text = station.address.value_or("");
        detail->font = kit::Font::system(13);
        detail->textColor = kit::Color::gray();
    }
    ViewHelper::setSelectedView(*cell);
    return cell;
}

void AlternativeStationView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, true);
    const auto& stations = shownStations();
    if (path.row < 0 || static_cast<size_t>(path.row) >= stations.size()) return;
    auto station = stations[static_cast<size_t>(path.row)];
    // Without a request there is nowhere to store the choice, so the tap is ignored.
    if (!station || !trafficRequest) return;
    auto target = delegate.lock();
    if (!showsEnd_) {
        Context::current().addRecord("TFA-" + station->stationName.value_or(""));
        if (target) target->setStartTextAndLocationWithAlternativeStation(station);
        trafficRequest->startName = station->stationName;
        trafficRequest->startLocation = station->location;
        trafficRequest->startAddress = station->address;
        // A start choice always moves on to the end list, or sends the request when there are no
        // end candidates.
        setEndTableView();
        return;
    }
    Context::current().addRecord("TFB-" + station->stationName.value_or(""));
    if (target) target->setEndTextAndLocationWithAlternativeStation(station);
    trafficRequest->endName = station->stationName;
    trafficRequest->endLocation = station->location;
    trafficRequest->endAddress = station->address;
    sendRequest();
}

void AlternativeStationView::sendRequest() {
    if (!trafficRequest) return;
    // Both endpoints are stored as history words before sending, including names just taken from
    // the candidate lists.
    AuxiliaryFunc::addHistoryWordWithString(trafficRequest->startName.value_or(""), trafficRequest->startAddress,
                                            trafficRequest->startLocation);
    AuxiliaryFunc::addHistoryWordWithString(trafficRequest->endName.value_or(""), trafficRequest->endAddress,
                                            trafficRequest->endLocation);
    if (auto loading = sharedLoading()) {
        loading->showLoadingView();
        // The shared loading indicator is moved into the cover view, and the cover is placed over
        // the table while the request runs.
        if (loading->aiv()) coverView_->addSubview(loading->aiv());
    }
    view()->addSubview(coverView_);
    // The callback holds the screen weakly, so the request never keeps the screen alive. An answer
    // that arrives after the screen is destroyed is dropped.
    std::weak_ptr<AlternativeStationView> weak = std::static_pointer_cast<AlternativeStationView>(shared_from_this());
    trafficRequest->setDelegate(weak, [weak](const std::shared_ptr<RequestResult>& result) {
        if (auto screen = weak.lock()) screen->fillViewWithTrafficResult(result);
    });
    trafficRequest->sendRequest();
}

void AlternativeStationView::fillViewWithTrafficResult(const std::shared_ptr<RequestResult>& answer) {
    // The loading state is cleared for every answer, whether it succeeds or fails.
    if (auto loading = sharedLoading()) loading->hideLoadingView();
    coverView_->removeFromSuperview();
    auto result = std::dynamic_pointer_cast<TrafficResult>(answer);
    if (result && result->resultType == TrafficResult::kPlans && !result->trafficPlanArray.empty()) {
        auto target = delegate.lock();
        if (target) {
            target->setOnlyStartText(trafficRequest->startName, trafficRequest->startAddress,
                                     trafficRequest->startLocation);
            target->setOnlyEndText(trafficRequest->endName, trafficRequest->endAddress, trafficRequest->endLocation);
            target->finishFillStartAndEndPoint();
        }
        // This reference keeps the screen alive through the pop below, which may release the last
        // owner while this method still uses its members.
        auto keep = shared_from_this();
        // Leaving the screen detaches the request, as the back button does.
        trafficRequest->setDelegate({}, {});
        auto nav = AuxiliaryFunc::mainNavigationController();
        if (nav) nav->popViewController(false);
        // Only car and walking requests copy encoded data from the first plan into the result.
        if (trafficRequest->type == TrafficRequest::kCar || trafficRequest->type == TrafficRequest::kWalking) {
            if (result->trafficPlanArray.front()) PlanRawRecord::fillBase64Data(*result->trafficPlanArray.front(), *result);
        }
        auto plans = TrafficPlanViewController::initWithTrafficRequest(trafficRequest);
        // The plan screen reports to the same delegate as this screen, or to none if that delegate
        // is gone.
        plans->setDelegate(std::dynamic_pointer_cast<TrafficPlanViewControllerDelegate>(target));
        if (nav) nav->pushViewController(plans, true);
        return;
    }
    std::string message;
    // A result that is not a TrafficResult, including a null one, gets the network-error text. A
    // TrafficResult with no plans shows its own state description, and an empty description shows
    // no alert.
    if (result)
        message = result->resultStateDes.value_or("");
    else
        message = Context::current().text("netError");
    if (!message.empty()) AuxiliaryFunc::showOkAlertViewWithMessage(message);
}
