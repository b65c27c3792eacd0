/*
 * Handles the address input of a frequent place and the list that picks among search results. A
 * choice that already has a point goes straight to the delegate through answer: a history row with
 * coordinates, the current position, a map point or a chosen place. A bare word is trimmed,
 * recorded in history and sent as a place search for the city, behind a cancellable loading view.
 * The reply either raises an alert or pushes PopularPlaceAddrSelectController, whose choice comes
 * back through didSelectPoi to be recorded and answered. One request object is made on first use,
 * reused for every search and cancelled on destruction.
 */
#include "transit/screens/routes/input/popular_place_addr_input_controller.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/location_manager.h"
#include "context/skin_config_manage.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/controls/text_field.h"
#include "search/requests/reverse_locate_poi_request.h"
#include "search/stores/auxiliary_func_places.h"

namespace {

// A point counts as set only when both coordinates are positive, so {0, 0} means "no location".
bool hasPoint(kit::Point p) { return p.x > 0 && p.y > 0; }

// Strips spaces and tabs at both ends. For example, "  park\t" gives "park", and an all-blank text
// gives an empty string.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

PopularPlaceAddrInputController::PopularPlaceAddrInputController(std::weak_ptr<SetTextLocationProtocol> delegate,
                                                                 int cityId, std::string searchText)
    : AddrInputController(cityId, std::move(searchText)), delegate(std::move(delegate)), requestCityId_(cityId) {
    pinTitleType = kPinTitleType;
}

PopularPlaceAddrInputController::~PopularPlaceAddrInputController() {
    // Stops a search that is still in flight when the screen goes away.
    if (positionRequest_) positionRequest_->cancelRequest();
}

void PopularPlaceAddrInputController::makeRequest() {
    // The request is built once; later searches reuse it and change only the keyword.
    if (positionRequest_) return;
    std::weak_ptr<PopularPlaceAddrInputController> weak =
        std::static_pointer_cast<PopularPlaceAddrInputController>(shared_from_this());
    // The callback captures a weak pointer, so the request does not keep the controller alive and
    // a reply after destruction is dropped. A result that is not a ReverseLocatePoiResult arrives
    // as null and is reported as a network error.
    positionRequest_ = std::make_shared<ReverseLocatePoiRequest>(weak, [weak](const std::shared_ptr<RequestResult>& result) {
        if (auto self = weak.lock())
            self->reverseLocatePoiRequestFinished(std::dynamic_pointer_cast<ReverseLocatePoiResult>(result));
    });
    positionRequest_->setC(requestCityId_);
}

void PopularPlaceAddrInputController::answer(const std::string& text, const std::optional<std::string>& address,
                                             kit::Point location) {
    // Nothing happens when the delegate is already gone.
    if (auto target = delegate.lock()) target->setText(text, address, location);
}

void PopularPlaceAddrInputController::alert(const std::string& message, const std::optional<std::string>& button) {
    // Without a button title, the localized "ok" text is used.
    const std::string title = button.value_or(Context::current().text("ok"));
    AuxiliaryFunc::showAndRegisterAlertView(kit::AlertView::create("", message, {}, &title));
}

std::optional<bool> PopularPlaceAddrInputController::shouldReturn(kit::TextField& field) {
    takeText(field.text());
    // Always returns true, whatever the text led to.
    return true;
}

void PopularPlaceAddrInputController::takeText(const std::string& text) {
    // Typing exactly the localized "my position" text uses the current fix instead of starting a
    // search.
    if (!text.empty() && text == Context::current().text("myPosition"))
        currentPositionButtonClicked();
    else
        addHistoryWordAndSendRequest(text, std::nullopt, {0, 0});
}

void PopularPlaceAddrInputController::selectCellWithText(const std::string& text,
                                                         const std::optional<std::string>& address,
                                                         kit::Point location) {
    // A row with coordinates is answered at once; a row without them is handled like typed text.
    // The list is reloaded after either path.
    if (hasPoint(location))
        answer(text, address, location);
    else
        takeText(text);
    if (addrInputView) addrInputView->reloadBaseTableDataSource();
}

void PopularPlaceAddrInputController::currentPositionButtonClicked() {
    const kit::Point here = getCurrentLocation();
    // A fix is answered with the position's POI name, or an empty name if there is none. Without a
    // valid fix, an alert asks the user to retry and nothing is sent.
    if (hasPoint(here)) {
        answer(getCurrentLocationPoiName().value_or(""), std::nullopt, here);
        return;
    }
    alert(Context::current().text("locationFailAndRetry"));
}

void PopularPlaceAddrInputController::didSelectPoi(const std::shared_ptr<Poi>& poi) {
    if (!poi) return;
    // The place is recorded to history with its name, address and point before it is answered.
    AuxiliaryFunc::addHistoryWordWithString(poi->name, poi->address, poi->location);
    answer(poi->name, poi->address, poi->location);
}

void PopularPlaceAddrInputController::didSelectPinViewText(const std::string& text, MapPoint location) {
    // Map coordinates are passed on as a point with the same x and y, and without an address.
    answer(text, std::nullopt, {location.x, location.y});
}

void PopularPlaceAddrInputController::addHistoryWordAndSendRequest(const std::string& text,
                                                                   const std::optional<std::string>& address,
                                                                   kit::Point location) {
    const std::string word = trimmed(text);
    // A word that is blank after trimming raises an alert, and nothing is recorded or sent.
    if (word.empty()) {
        alert(Context::current().text("searchKeyNull"));
        return;
    }
    // The same trimmed word is both stored and searched.
    AuxiliaryFunc::addHistoryWordWithString(word, address, location);
    sendHotelCandidatePositionRequestWithText(word);
    endEditing();
}

void PopularPlaceAddrInputController::sendHotelCandidatePositionRequestWithText(const std::string& text) {
    // makeRequest creates the request only on the first search.
    makeRequest();
    if (auto loading = Context::current().loadingAnimationView()) {
        // This controller becomes the loading view's delegate, so its cancel button reaches
        // modalBlackBackGroundViewClosed.
        loading->setDelegate(std::static_pointer_cast<PopularPlaceAddrInputController>(shared_from_this()));
        loading->showModalBlackBgWithCancelBtnLoadingView();
    }
    // The keyword is the only field changed per search; the city was set when the request was
    // made.
    positionRequest_->k = text;
    positionRequest_->sendNewRequest();
}

void PopularPlaceAddrInputController::modalBlackBackGroundViewClosed() {
    if (positionRequest_) positionRequest_->cancelRequest();
}

void PopularPlaceAddrInputController::reverseLocatePoiRequestFinished(
    const std::shared_ptr<ReverseLocatePoiResult>& result) {
    // The loading view is hidden first, whatever the outcome.
    if (auto loading = Context::current().loadingAnimationView()) loading->hideLoadingView();
    if (!result) {
        alert(Context::current().text("netError"));
        return;
    }
    // Only codes 200 and 201 count as success. Any other code is shown with its description, or
    // with an empty message when none is known.
    if (result->responseCode != 200 && result->responseCode != 201) {
        alert(AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode).value_or(""));
        return;
    }
    // A successful reply with no places shows kNothingFound with a "确定" button.
    if (result->poiListArray.empty()) {
        alert(kNothingFound, std::string("确定"));
        return;
    }
    // The list reports its choice back to this controller, taken as a BookmarkFolderViewDelegate,
    // through didSelectPoi.
    auto list = PopularPlaceAddrSelectController::initWithDelegate(
        std::dynamic_pointer_cast<BookmarkFolderViewDelegate>(shared_from_this()), result->poiListArray);
    list->hidesBottomBarWhenPushed = true;
    // The list is pushed only when this screen sits inside a navigation controller.
    if (auto* nav = navigationController()) nav->pushViewController(list, true);
}

void PopularPlaceAddrSelectController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& c = Context::current();
    setTitle("确定地点");
    // The table fills the screen except for 45 points at the bottom.
    baseTableView = kit::make<kit::TableView>(kit::Rect(0, 0, c.screenWidth(), c.screenHeight() - 45));
    baseTableView->separatorInset = {0, 0, 0, 0};
    auto self = std::static_pointer_cast<PopularPlaceAddrSelectController>(shared_from_this());
    // The controller is both the data source and the delegate of its table.
    baseTableView->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self);
    baseTableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    view()->addSubview(baseTableView);
}

std::shared_ptr<kit::TableViewCell> PopularPlaceAddrSelectController::cellForRow(kit::TableView& table,
                                                                                kit::IndexPath path) {
    static const std::string kIdentifier = "PopularPlaceAddrSelectControllerCellReuseIdentifier";
    auto cell = table.dequeueReusableCell(kIdentifier);
    // Fonts, colours and the selected background are set only when a cell is created, since reused
    // cells keep them.
    if (!cell) {
        cell = kit::TableViewCell::create(kit::TableViewCellStyle::Subtitle, kIdentifier);
        SkinConfigManage* skin = Context::current().skin().get();
        cell->textLabel()->font = kit::Font::system(15);
        if (skin) cell->textLabel()->textColor = skin->boldContentFontColor();
        cell->detailTextLabel()->font = kit::Font::system(13);
        auto selected = kit::make<kit::View>(cell->bounds());
        if (skin) selected->backgroundColor = skin->cellSelectedColor();
        cell->setSelectedBackgroundView(selected);
    }
    // Text is written only for a row inside the list that holds a place.
    if (path.row >= 0 && static_cast<size_t>(path.row) < places_.size() && places_[path.row]) {
        cell->textLabel()->text = places_[path.row]->name;
        cell->detailTextLabel()->text = places_[path.row]->address.value_or("");
    }
    return cell;
}

void PopularPlaceAddrSelectController::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    // The row is deselected at once, without animation.
    table.deselectRow(path, false);
    // Rows outside the list are ignored. A valid row's place goes to the delegate, and
    // PopularPlaceAddrInputController ignores a null one.
    if (path.row < 0 || static_cast<size_t>(path.row) >= places_.size()) return;
    if (auto target = delegate.lock()) target->didSelectPoi(places_[path.row]);
}
