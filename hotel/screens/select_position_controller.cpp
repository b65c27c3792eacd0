/*
 * A screen for choosing the position of a hotel search, from a two-column list or by a typed
 * search. SelectPositionView puts a picker over a DefaultPickerDataSource inside a
 * ScrollSearchBarView, turns picker taps into MainSubIndex values and passes them to the
 * controller through a weak pointer. The controller owns that view and a
 * HotelCandidatePositionRequest. A typed text or a history word sends the request, and the answer
 * either fills the search table, reports a filter index or shows an alert. Every reporting path
 * checks and sets reported_, so the delegate hears at most one choice; then the controller logs
 * the tap count and pops the screen.
 */
#include "hotel/screens/select_position_controller.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/data_extensions.h"
#include "context/skin_config_manage.h"
#include "hotel/requests/hotel_candidate_position_request.h"
#include "kit/ui/containers/navigation_controller.h"
#include "search/screens/results/result_places.h"

// ---- the list page ----

std::shared_ptr<SelectPositionView> SelectPositionView::initWithCityId(int cityId,
                                                                       std::shared_ptr<DefaultPickerDataSource> dataSource,
                                                                       std::weak_ptr<SelectPositionController> delegate) {
    auto view = std::make_shared<SelectPositionView>();
    view->delegate_ = std::move(delegate);
    view->dataSource_ = std::move(dataSource);
    // The view is owned by a shared_ptr before build runs, because build calls shared_from_this,
    // which needs an owner.
    view->build(cityId);
    return view;
}

void SelectPositionView::build(int cityId) {
    Context& context = Context::current();
    const float width = context.screenWidth(), height = context.screenHeight();
    // The view is 45 points shorter than the screen and the picker 90 points shorter. The search
    // bar view gets the same frame as the view.
    setFrame(kit::Rect(0, 0, width, height - 45));
    customPickerView_ = std::make_shared<CustomPickerView>(kit::Rect(0, 0, width, height - 90));
    customPickerView_->multipleTouchEnabled = false;
    customPickerView_->delegate = std::static_pointer_cast<SelectPositionView>(shared_from_this());
    // Defaults are selected before the search bar view is built around the picker, so it receives
    // a picker that is already loaded and positioned.
    selectDefaults();
    // If the controller is already gone, the lock yields null and the search bar view gets no
    // delegate.
    std::shared_ptr<ScrollSearchBarViewDelegate> owner = delegate_.lock();
    scrollSearchBarView_ = ScrollSearchBarView::initWithCityId(cityId, customPickerView_, owner, 1, 0);
    scrollSearchBarView_->setFrame(kit::Rect(0, 0, width, height - 45));
    addSubview(scrollSearchBarView_);
}

void SelectPositionView::selectDefaults() {
    customPickerView_->dataSource = dataSource_;
    customPickerView_->reloadAllComponents();
    // With no data source the picker is still reloaded, so it shows empty, but no row is selected.
    if (!dataSource_) return;
    customPickerView_->selectRow(dataSource_->getDefaultSelectedForComponent(0), 0, false);
    customPickerView_->selectRow(dataSource_->getDefaultSelectedForComponent(1), 1, false);
}

void SelectPositionView::reloadCustomPickerViewWithDataSource(std::shared_ptr<DefaultPickerDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    selectDefaults();
}

void SelectPositionView::reloadRightScrollSearchBarViewWithDataSource(std::vector<std::shared_ptr<Poi>> places) {
    scrollSearchBarView_->reloadSearchTableViewWithDataSource(std::move(places));
}

int SelectPositionView::getIndexViewClickNum() const { return customPickerView_->indexViewClickNum; }

// A main row counts as a choice only when it has fewer than two sub rows, and it is reported as
// (mainIndex, 0). A row with two or more sub rows waits for a tap in the sub column. With no data
// source nothing is reported.
void SelectPositionView::customPickerViewSelectMainIndex(CustomPickerView&, int mainIndex) {
    Context::current().addRecord("HCA");
    if (!dataSource_ || dataSource_->getNumberOfRowsSubComponentWithMainIndex(mainIndex) >= 2) return;
    if (auto controller = delegate_.lock()) controller->leftViewAction(MainSubIndex(mainIndex, 0));
}

void SelectPositionView::customPickerViewDidSelectedTableCell(CustomPickerView&, const std::string& text) {
    // resolveSubTap matches against this text, so a sub tap resolves by the latest table cell text
    // the picker sent.
    didSelectTableCellText_ = text;
}

MainSubIndex SelectPositionView::resolveSubTap(int mainIndex, int subIndex) const {
    // Indexes are remapped only for taps in the grouped column, after
    // mainIndexOfNeedGroupedSubTable has run. Every other tap passes through unchanged.
    if (!needGroupSubTable_ || mainIndex != groupedMainIndex_ || !dataSource_) return MainSubIndex(mainIndex, subIndex);
    // The top item added by addUngroupedItemOnGroupedSubTableTop stands for the whole main row,
    // which is reported as sub index -1.
    if (didSelectTableCellText_ == Context::current().text("allArea")) return MainSubIndex(mainIndex, -1);
    const int mains = dataSource_->getNumberOfRowsMainComponent();
    // Index 0 of the main column and of each sub array is skipped. The first equal text wins. For
    // example, a text equal to sub 3 of main 2 gives (2, 3). No match gives (0, 0).
    for (int m = 1; m < mains; ++m) {
        const auto subs = dataSource_->getSubArrayWithMainIndex(m);
        for (size_t s = 1; s < subs.size(); ++s)
            if (subs[s] == didSelectTableCellText_) return MainSubIndex(m, static_cast<int>(s));
    }
    return MainSubIndex(0, 0);
}

void SelectPositionView::customPickerViewSelectSubIndexWithMainIndex(CustomPickerView&, int subIndex, int mainIndex) {
    if (auto controller = delegate_.lock()) controller->leftViewAction(resolveSubTap(mainIndex, subIndex));
}

void SelectPositionView::needScrollEvent(kit::ScrollView& scrollView) {
    if (scrollSearchBarView_) scrollSearchBarView_->scrollViewDidScroll(scrollView);
}

int SelectPositionView::mainIndexOfNeedGroupedSubTable() {
    needGroupSubTable_ = true;
    // Grouping applies to main row 0 only when that row has sub rows. Otherwise the index is -1,
    // which matches no main index, so resolveSubTap passes every tap through.
    groupedMainIndex_ = dataSource_ && dataSource_->getNumberOfRowsSubComponentWithMainIndex(0) > 0 ? 0 : -1;
    return groupedMainIndex_;
}

std::optional<std::string> SelectPositionView::addUngroupedItemOnGroupedSubTableTop() {
    // Uses the same condition as grouping, so the top item appears exactly when main row 0 is
    // grouped.
    if (dataSource_ && dataSource_->getNumberOfRowsSubComponentWithMainIndex(0) > 0)
        return Context::current().text("allArea");
    return std::nullopt;
}

// ---- the screen ----

SelectPositionController::SelectPositionController(int cityId, std::shared_ptr<PickerObject> pickerObject,
                                                   std::shared_ptr<SelectPositionDelegate> delegate, int positionMode)
    : cityId_(cityId), pickerObject_(std::move(pickerObject)), delegate_(std::move(delegate)), positionMode_(positionMode) {
    hotelCandidatePositionRequest_ = std::make_shared<HotelCandidatePositionRequest>();
    // The request is built with the city here, so a search can be sent as soon as the view exists.
    // The destructor cancels whatever is still pending.
    hotelCandidatePositionRequest_->setC(cityId);
}

SelectPositionController::~SelectPositionController() { hotelCandidatePositionRequest_->cancelRequest(); }

std::shared_ptr<SelectPositionController> SelectPositionController::self() {
    // Requires the controller to be owned by a shared_ptr; viewDidLoad and the request handlers
    // depend on this.
    return std::static_pointer_cast<SelectPositionController>(shared_from_this());
}

void SelectPositionController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle(positionMode_ == 0 ? "选择位置" : "切换位置");
    if (context.skin()) view()->backgroundColor = context.skin()->bgColor();
    // Answers to the candidate request are routed to hotelDetailRetrieveDataRequestFinish.
    hotelCandidatePositionRequest_->setDelegate(
        self(), requestAction(self(), &SelectPositionController::hotelDetailRetrieveDataRequestFinish));
    // The view gets a weak pointer back to the controller, which holds the view strongly, so the
    // two do not keep each other alive.
    selectPositionView_ = SelectPositionView::initWithCityId(
        cityId_, std::make_shared<DefaultPickerDataSource>(pickerObject_), self());
    view()->addSubview(selectPositionView_);
}

void SelectPositionController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void SelectPositionController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("HC");
}

void SelectPositionController::reloadWithpickerObject(const std::shared_ptr<PickerObject>& pickerObject) {
    // pickerObject_ is updated even before the view is built, and the view then starts from the
    // new object.
    pickerObject_ = pickerObject;
    if (selectPositionView_)
        selectPositionView_->reloadCustomPickerViewWithDataSource(std::make_shared<DefaultPickerDataSource>(pickerObject));
}

void SelectPositionController::logChoiceAndClose() {
    const int taps = selectPositionView_ ? selectPositionView_->getIndexViewClickNum() : 0;
    // A missing view counts as 0 taps. For example, 3 index taps record "HCB-3".
    Context::current().addRecord("HCB-" + std::to_string(taps));
    // Keeps the controller alive to the end of this method, even if popping drops the navigation
    // stack's reference.
    auto keep = self();
    // The delegate is released before the pop, so nothing further reaches it from this screen.
    delegate_.reset();
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void SelectPositionController::leftViewAction(const MainSubIndex& index) {
    if (reported_) return;
    reported_ = true;
    if (delegate_) delegate_->filterFinishedWithMainIndex(index.mainIndex, index.subIndex);
    logChoiceAndClose();
}

void SelectPositionController::searchButtonClicked(const std::string& text) { sendHotelCandidatePositionRequestWithText(text); }

void SelectPositionController::historyTableCellSelected(const std::string& word) {
    sendHotelCandidatePositionRequestWithText(word);
}

void SelectPositionController::sendHotelCandidatePositionRequestWithText(const std::string& text) {
    // The loading view's cancel button leads to modalBlackBackGroundViewClosed, which cancels this
    // request.
    if (auto waiting = Context::current().loadingAnimationView()) {
        waiting->setDelegate(self());
        waiting->showModalBlackBgWithCancelBtnLoadingView();
    }
    // The text stays in the request, and a filter-index answer reports it back as the filter name.
    hotelCandidatePositionRequest_->k = text;
    hotelCandidatePositionRequest_->sendNewRequest();
}

void SelectPositionController::modalBlackBackGroundViewClosed() { hotelCandidatePositionRequest_->cancelRequest(); }

void SelectPositionController::showAlert(const std::string& message) {
    // The not-found message gets a fixed button label; every other message uses the context's "ok"
    // text.
    const std::string ok = message == "抱歉找不到目标位置" ? std::string("确定") : Context::current().text("ok");
    AuxiliaryFunc::showAndRegisterAlertView(kit::AlertView::create("", message, {}, nullptr, {ok}));
}

void SelectPositionController::hotelDetailRetrieveDataRequestFinish(const std::shared_ptr<RequestResult>& answer) {
    auto keep = self();
    // The loading view is hidden before any branch, so every outcome, error or success, removes
    // it.
    if (auto waiting = Context::current().loadingAnimationView()) waiting->hideLoadingView();
    auto result = std::dynamic_pointer_cast<HotelCandidatePositionResult>(answer);
    // Checked in order: not a candidate result shows a network error; a code other than 200 shows
    // that code's description, or an empty message when there is none; candidates fill the search
    // table and the screen stays open; a filter index is reported once; anything else means not
    // found.
    if (!result) {
        showAlert(Context::current().text("netError"));
        return;
    }
    if (result->responseCode != 200) {
        showAlert(AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode).value_or(""));
        return;
    }
    if (!result->candidateListArray.empty()) {
        selectPositionView_->reloadRightScrollSearchBarViewWithDataSource(result->candidateListArray);
        return;
    }
    if (result->hasFilterIndex) {
        if (reported_) return;
        reported_ = true;
        if (delegate_)
            delegate_->filterFinishedWithFilterIndex(result->filterIndex, hotelCandidatePositionRequest_->k.value_or(""));
        logChoiceAndClose();
        return;
    }
    showAlert("抱歉找不到目标位置");
}

void SelectPositionController::selectSpecificPositionFinishedWithPoi(const std::shared_ptr<Poi>& poi) {
    // A null place, or a choice already reported, is ignored.
    if (!poi || reported_) return;
    // The stored raw place data of the last candidate answer is attached to the place before the
    // delegate receives it.
    if (auto result = hotelCandidatePositionRequest_->candidateResult())
        ResultPlaces::attachStoredRecord(*poi, result->rawPoiDataArray);
    reported_ = true;
    if (delegate_) delegate_->filterFinishedWithPosition(poi);
    logChoiceAndClose();
}
