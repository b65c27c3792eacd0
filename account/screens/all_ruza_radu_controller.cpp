/*
 * A screen listing a place's reviews in two tabs, all and hot. On load, takeOverRequests borrows
 * the place screen's review request by saving its delegate and action and answering it here;
 * giveBackRequest restores them on the back button or on destruction. A separate request fetches
 * the hot pages. Reviews from both tabs live once in ruzaRaduDic by uid, and each tab keeps only
 * an ordered uid array into it, so one object serves both tabs. Likes recorded in ZanManager go
 * out through a JSON request and raise the counts only when the server accepts them.
 */
#include "account/screens/all_ruza_radu_controller.h"

#include <algorithm>

#include "account/records/user_info.h"
#include "account/records/zan_favor_manager.h"
#include "account/screens/ruza_radu_table.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/ui/containers/navigation_controller.h"
#include "protocol/data_operate_request.h"
#include "protocol/records/json_data_operate_result.h"
#include "search/records/poi.h"
#include "ui/buttons/custom_segmented_control.h"
#include "ui/lists/poi_no_result_view.h"

namespace {

bool loggedIn() {
    const auto& user = Context::current().userInfo();
    return user && user->isLoggedIn();
}

}  // namespace

AllRuzaRaduController::AllRuzaRaduController(std::shared_ptr<Poi> poi, std::shared_ptr<RuzaRaduRequest> request,
                                             std::weak_ptr<PublishRuzaRaduViewDelegate> delegate)
    : poi(std::move(poi)), request(std::move(request)), delegate(std::move(delegate)) {}

AllRuzaRaduController::~AllRuzaRaduController() {
    if (hotRuzaRaduRequest) hotRuzaRaduRequest->cancelRequest();
    if (jsonDataOperateRequest) jsonDataOperateRequest->cancelRequest();
    giveBackRequest();
}

std::shared_ptr<RuzaRadu> AllRuzaRaduController::pushPublishRuzaRaduViewWithPoi(const Poi& poi, bool& success) {
    const bool logged = loggedIn();
    // Bit 1 of the property counts when logged in, and bit 2 when logged out.
    const bool reviewed = ((poi.property & 1) && logged) || ((poi.property & 2) && !logged);
    auto refuse = [&](const char* key) {
        AuxiliaryFunc::showOkAlertViewWithMessage(AuxiliaryFunc::languageText(key));
        success = false;
        return nullptr;
    };
    // A place with a negative status refuses both new reviews and edits, with a text that depends
    // on whether the user has already reviewed.
    if (poi.status < 0) return refuse(reviewed ? "invalidatePoiCannotEdit" : "invalidatePoiCannotRuzaRadu");
    success = true;
    // Success with no review to return means a new review is written.
    if (!poi.ruzaRaduResult || poi.ruzaRaduResult->ruzaRaduArray.empty()) return nullptr;
    int expected = 0;
    if ((poi.property & 1) && logged) expected = 1;
    else if (!logged && (poi.property & 2)) expected = 2;
    // When neither bit matches the login state, the user has no review here, so a new one is
    // written.
    if (expected == 0) return nullptr;
    auto first = poi.ruzaRaduResult->ruzaRaduArray.front();
    // The front review is opened for editing only when its type matches the login state (1 logged
    // in, 2 logged out); otherwise the call is refused.
    if (first && first->getRuzaRaduType() == expected) return first;
    return refuse("cannotModifyRuzaRadu");
}

// Twenty reviews a page on iPad, ten elsewhere.
int AllRuzaRaduController::pageSize() const { return Context::current().isIpad() ? 20 : 10; }

bool AllRuzaRaduController::reviewedByUser() const {
    const bool logged = loggedIn();
    return poi && (((poi->property & 1) && logged) || ((poi->property & 2) && !logged));
}

void AllRuzaRaduController::takeOverRequests() {
    // Guarded so a second call cannot save this controller as the "previous" delegate.
    if (tookOver_) return;
    tookOver_ = true;
    auto self = std::static_pointer_cast<AllRuzaRaduController>(shared_from_this());
    if (request) {
        // Kept for giveBackRequest, which restores them.
        previousDelegate_ = request->delegate();
        previousAction_ = request->finishedRequestAction();
        request->setDelegate(self, requestAction(self, &AllRuzaRaduController::finishedRequestAction));
    }
    createHotRuzaRaduRequest();
}

void AllRuzaRaduController::giveBackRequest() {
    // Both the back button and the destructor call this; only the first call after a takeover
    // acts.
    if (!tookOver_ || !request) return;
    tookOver_ = false;
    // Our pages stop here; the detail answers its own from now on.
    request->cancelRequest();
    request->setDelegate(previousDelegate_, previousAction_);
}

void AllRuzaRaduController::createHotRuzaRaduRequest() {
    auto self = std::static_pointer_cast<AllRuzaRaduController>(shared_from_this());
    hotRuzaRaduRequest = std::make_shared<RuzaRaduRequest>(
        self, requestAction(self, &AllRuzaRaduController::hotRuzaRaduRequestFinishedAction));
    hotRuzaRaduRequest->setS(pageSize());
    hotRuzaRaduRequest->setRef("POI");
    hotRuzaRaduRequest->setBias("hot");
    hotRuzaRaduRequest->setPoiId(poi->uuid);
    hotRuzaRaduRequest->setC(poi->cityId);
    // Reusing the place's hot result makes later pages collect in the result already held.
    if (poi->hotRuzaRaduResult) hotRuzaRaduRequest->setResult(poi->hotRuzaRaduResult);
}

void AllRuzaRaduController::addRuzaRaduArray(const std::vector<std::shared_ptr<RuzaRadu>>& list,
                                             std::vector<std::string>& uids,
                                             std::vector<std::shared_ptr<RuzaRadu>>* otherList) {
    // Only entries past those already indexed are added: with 10 uids and a list of 20, i starts
    // at 10.
    for (size_t i = uids.size(); i < list.size(); ++i) {
        const auto& review = list[i];
        if (!review || !review->uid) continue;
        const std::string& id = *review->uid;
        uids.push_back(id);
        auto old = ruzaRaduDic.find(id);
        // True only when another object already sits under this id; the newer object replaces it.
        const bool had = old != ruzaRaduDic.end() && old->second != review;
        ruzaRaduDic[id] = review;
        // Both tabs show one shared object per id, so a like raises both.
        if (had && otherList)
            for (auto& other : *otherList)
                if (other && other != review && other->uid == review->uid) other = review;
    }
}

std::shared_ptr<AllRuzaRaduView> AllRuzaRaduController::makeList(std::vector<std::string>& uids,
                                                                 const std::string& noRecordMessage) {
    auto self = std::static_pointer_cast<AllRuzaRaduController>(shared_from_this());
    // The source gets pointers to the controller's uid array and dictionary, so it always reads
    // the current contents.
    auto source = std::make_shared<AllRuzaRaduDataSource>(&uids, &ruzaRaduDic, noRecordMessage, self);
    auto list = AllRuzaRaduView::create(ruzaRaduViewRect, self, source);
    // The footer that loads more appears only when at least one full page is shown.
    if (list->tableViewPull && uids.size() >= static_cast<size_t>(pageSize())) list->tableViewPull->addFooterView();
    return list;
}

void AllRuzaRaduController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    takeOverRequests();
    Context& context = Context::current();
    const float width = context.screenWidth(), height = context.screenHeight();
    auto self = std::static_pointer_cast<AllRuzaRaduController>(shared_from_this());
    setTitle(context.text("commentList"));
    if (context.skin()) view()->backgroundColor = context.skin()->bgColor();

    segmentedControl = CustomTitleSegmentedControl::initSegmentedControlWithTitles({"全部点评", "热门点评"});
    segmentedControl->addTarget(std::static_pointer_cast<AllRuzaRaduController>(self), &AllRuzaRaduController::segmentAction);
    segmentedControl->setSelectedSegmentIndex(0);
    segmentedControl->setHasNoSelectedStates(false);
    navigationItem().setTitleView(segmentedControl);

    // Without the write mode, the list reaches 43 points above the bottom; with it, a write bar
    // takes the space and the list stops 88 points above.
    if (poi->ruzaRaduMode < 1) {
        ruzaRaduViewRect = {0, 0, width, height - 43};
    } else {
        std::weak_ptr<AllRuzaRaduController> weak = self;
        writeBar = kit::make<RuzaRaduTextView>(
            [weak] { if (auto s = weak.lock()) s->pushPublishRuzaRaduView(); },
            context.text(reviewedByUser() ? "newFeeling" : "pleaseRuzaRadu"), height - 88);
        view()->addSubview(writeBar);
        ruzaRaduViewRect = {0, 0, width, height - 88};
    }
    netErrorView = std::make_shared<POINoResultView>(ruzaRaduViewRect);
    netErrorView->hidden = true;
    netErrorView->addTarget(self, &AllRuzaRaduController::refreshButtonClicked);

    // A static empty list gives the reference a target when the place has no result.
    static const std::vector<std::shared_ptr<RuzaRadu>> none;
    addRuzaRaduArray(poi->ruzaRaduResult ? poi->ruzaRaduResult->ruzaRaduArray : none, allRuzaRaduUidArray,
                     poi->hotRuzaRaduResult ? &poi->hotRuzaRaduResult->ruzaRaduArray : nullptr);
    allRuzaRaduView = makeList(allRuzaRaduUidArray, "");
    view()->addSubview(allRuzaRaduView);
    // With hot reviews already known, their tab is built at once but hidden.
    if (poi->hotRuzaRaduResult) addHotRuzaRaduView(true);
    // Added last, so the error view lies above both lists.
    view()->addSubview(netErrorView);
    // Likes still pending from earlier are sent as soon as the screen opens.
    sendJsonDataOperateRequest();
}

void AllRuzaRaduController::addHotRuzaRaduView(bool hidden) {
    if (!poi->hotRuzaRaduResult) return;
    addRuzaRaduArray(poi->hotRuzaRaduResult->ruzaRaduArray, hotRuzaRaduUidArray,
                     poi->ruzaRaduResult ? &poi->ruzaRaduResult->ruzaRaduArray : nullptr);
    if (hotRuzaRaduView) hotRuzaRaduView->removeFromSuperview();
    hotRuzaRaduView = makeList(hotRuzaRaduUidArray, "暂无热门点评！");
    hotRuzaRaduView->hidden = hidden;
    // Inserted at the bottom, below the all list, the write bar and the error view.
    view()->insertSubview(hotRuzaRaduView, 0);
}

void AllRuzaRaduController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("SF");
}

void AllRuzaRaduController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("SFF");
}

void AllRuzaRaduController::leftButtonItemClicked(kit::Control* sender) {
    // Pending work stops before the request goes back to the place screen.
    if (hotRuzaRaduRequest) hotRuzaRaduRequest->cancelRequest();
    if (jsonDataOperateRequest) jsonDataOperateRequest->cancelRequest();
    giveBackRequest();
    BaseViewController::leftButtonItemClicked(sender);
}

void AllRuzaRaduController::pushPublishRuzaRaduView() {
    bool success = false;
    auto review = pushPublishRuzaRaduViewWithPoi(*poi, success);
    // A refusal has already shown its alert, so nothing opens.
    if (!success) return;
    auto self = std::static_pointer_cast<AllRuzaRaduController>(shared_from_this());
    auto screen = std::make_shared<PublishRuzaRaduView>(review, poi->uuid, poi->ruzaRaduMode, self);
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}

void AllRuzaRaduController::makeStampAction(const std::shared_ptr<RuzaRadu>& ruzaRadu) {
    if (auto d = delegate.lock()) d->makeStampAction(ruzaRadu);
}

void AllRuzaRaduController::logOutAcion() {
    resetTable();
    if (auto d = delegate.lock()) d->logOutAcion();
}

void AllRuzaRaduController::resetTable() {
    // The place's reviews are re-sorted before the tables reload.
    if (poi->ruzaRaduResult) poi->ruzaRaduResult->sortRuzaRaduArray();
    // After a login change the layout is worked out anew: a review that is no longer the
    // user's leaves the own section.
    for (const auto& list : {allRuzaRaduView, hotRuzaRaduView}) {
        if (!list) continue;
        list->dataSource->setTableMode(true);
        if (list->tableViewPull) list->tableViewPull->reloadData();
    }
    if (writeBar) writeBar->setEditButtonTitle(Context::current().text(reviewedByUser() ? "newFeeling" : "pleaseRuzaRadu"));
}

void AllRuzaRaduController::zanButtonClicked(const std::string& ruzaRaduId) {
    // The like is stored first; a failed send leaves it pending for the next sync.
    ZanManager::sharedZanManager()->addZanFavorWithId(ruzaRaduId);
    sendJsonDataOperateRequest();
}

void AllRuzaRaduController::sendJsonDataOperateRequest() {
    // Created once and reused for every sync.
    if (!jsonDataOperateRequest) {
        auto self = std::static_pointer_cast<AllRuzaRaduController>(shared_from_this());
        jsonDataOperateRequest = std::make_shared<JsonDataOperateRequest>(
            self, requestAction(self, &AllRuzaRaduController::jsonDataOperateRequestFinished));
        jsonDataOperateRequest->setC(1);
    }
    auto pending = ZanManager::sharedZanManager()->getAllFailZanFavor();
    // Nothing pending means no request.
    if (pending.empty()) return;
    jsonDataOperateRequest->setRuzaRaduZanJsonContent(pending);
    // Kept so the answer counts exactly the ids that were sent.
    sentLikes_ = pending;
    jsonDataOperateRequest->sendSingleRequest();
}

void AllRuzaRaduController::jsonDataOperateRequestFinished(const std::shared_ptr<JsonDataOperateResult>& result) {
    if (!result || result->responseCode != 200) return;  // still pending: the next sync sends them
    auto store = ZanManager::sharedZanManager();
    // Exactly the ids this send carried: a like entered meanwhile waits for the next one.
    for (const auto& id : sentLikes_) {
        // Only entries whose stored type is 1 raise a count.
        if (store->getZanFavorType(id) != 1) continue;
        // The dictionary holds the objects both tabs show, so one increment updates each tab.
        if (auto found = ruzaRaduDic.find(id); found != ruzaRaduDic.end() && found->second) ++found->second->zanNum;
    }
    store->zanFavorSuccess(sentLikes_);
    sentLikes_.clear();
}

void AllRuzaRaduController::hasScrolledToBottom(UITableViewPull&) {
    // The visible tab decides which request pages on; the current count is kept so the answer can
    // tell how many rows are new.
    if (allRuzaRaduView && !allRuzaRaduView->hidden) {
        Context::current().addRecord("SFB");
        lastAllRuzaRaduNum = allRuzaRaduUidArray.size();
        if (!request) return;
        request->setDirection("before");
        request->sendRetriveMoreRequest();
    } else if (hotRuzaRaduView && !hotRuzaRaduView->hidden) {
        lastHotRuzaRaduNum = hotRuzaRaduUidArray.size();
        hotRuzaRaduRequest->setDirection("before");
        hotRuzaRaduRequest->sendRetriveMoreRequest();
    }
}

void AllRuzaRaduController::didSelectIndexPath(kit::IndexPath path, kit::TableView&, AllRuzaRaduView& list) {
    // Only rows with a positive review type open the editor.
    if (list.dataSource->getRuzaRaduTypeAtIndexPath(path) <= 0) return;
    Context::current().addRecord("SFC");
    pushPublishRuzaRaduView();
}

void AllRuzaRaduController::segmentAction(CustomSegmentedControl& control) {
    netErrorView->hidden = true;
    if (control.getSelectedSegmentIndex() == 1) {
        Context::current().addRecord("SFH");
        allRuzaRaduView->hidden = true;
        if (hotRuzaRaduView) hotRuzaRaduView->hidden = false;
        // Hot reviews already loaded are only redrawn; otherwise the first hot page is fetched.
        if (poi->hotRuzaRaduResult) {
            if (hotRuzaRaduView) hotRuzaRaduView->resetTable();
        } else {
            sendFirstHotRuzaRaduRequest();
        }
        return;
    }
    Context::current().addRecord("SFG");
    allRuzaRaduView->hidden = false;
    allRuzaRaduView->resetTable();
    if (hotRuzaRaduView) hotRuzaRaduView->hidden = true;
}

void AllRuzaRaduController::sendFirstHotRuzaRaduRequest() {
    hotRuzaRaduRequest->sendNewRequest();
    // The loading view's cancel reaches modalBlackBackGroundViewClosed, which stops the hot
    // request.
    if (auto loading = Context::current().loadingAnimationView()) {
        loading->setDelegate(std::static_pointer_cast<AllRuzaRaduController>(shared_from_this()));
        loading->showModalBlackBgWithCancelBtnLoadingView();
    }
}

void AllRuzaRaduController::refreshButtonClicked() { sendFirstHotRuzaRaduRequest(); }

void AllRuzaRaduController::modalBlackBackGroundViewClosed() {
    if (hotRuzaRaduRequest) hotRuzaRaduRequest->cancelRequest();
}

void AllRuzaRaduController::finishedRequestAction(const std::shared_ptr<RuzaRaduResult>& result) {
    if (result)
        addRuzaRaduArray(result->ruzaRaduArray, allRuzaRaduUidArray,
                         poi->hotRuzaRaduResult ? &poi->hotRuzaRaduResult->ruzaRaduArray : nullptr);
    // Runs with a null result too, so the table shows the network error.
    handleRuzaRaduResult(result, allRuzaRaduView.get(), *request, lastAllRuzaRaduNum);
}

void AllRuzaRaduController::hotRuzaRaduRequestFinishedAction(const std::shared_ptr<RuzaRaduResult>& result) {
    if (auto loading = Context::current().loadingAnimationView()) loading->hideLoadingView();
    // The first hot result becomes the place's own and builds the tab, hidden unless the hot tab
    // is showing; later results only add rows.
    if (poi->hotRuzaRaduResult || !result) {
        if (result)
            addRuzaRaduArray(result->ruzaRaduArray, hotRuzaRaduUidArray,
                             poi->ruzaRaduResult ? &poi->ruzaRaduResult->ruzaRaduArray : nullptr);
    } else {
        poi->hotRuzaRaduResult = result;
        addHotRuzaRaduView(segmentedControl->getSelectedSegmentIndex() != 1);
    }
    // A failed request with no hot rows to show puts the error view over the lists; with rows, the
    // table shows the error instead.
    if (!result && hotRuzaRaduUidArray.empty()) {
        netErrorView->showNetProblemView();
        netErrorView->hidden = false;
        view()->bringSubviewToFront(netErrorView.get());
        return;
    }
    netErrorView->hidden = true;
    if (hotRuzaRaduView) handleRuzaRaduResult(result, hotRuzaRaduView.get(), *hotRuzaRaduRequest, lastHotRuzaRaduNum);
}

void AllRuzaRaduController::handleRuzaRaduResult(const std::shared_ptr<RuzaRaduResult>& result, AllRuzaRaduView* list,
                                                 RuzaRaduRequest& from, size_t lastNum) {
    UITableViewPull* table = list ? list->tableViewPull.get() : nullptr;
    // Loading ends for the table whatever the outcome.
    if (table) table->finishLoad();
    if (!result) {
        if (table) table->setNetErrorStatusWithText(Context::current().text("xuNetError"));
        return;
    }
    if (result->responseCode == 200) {
        if (!list) return;
        list->resetTable();
        if (!table) return;
        table->egoRefreshScrollViewDataSourceDidFinishedLoading();
        const size_t count = result->ruzaRaduArray.size();
        // A page shorter than the page size means the end was reached: with 10 rows before, 17
        // after and size 10, the 7 new rows remove the footer for "before" or no direction.
        if (count - lastNum < static_cast<size_t>(from.s)) {
            if (!from.direction || *from.direction == "before") {
                table->setContentInset({});
                table->removeFooterView();
            } else {
                // In any other direction, the footer stays and is only moved.
                table->setFooterViewFrameY();
            }
        } else {
            table->addFooterViewIfNeededOrSetFooterViewFrameY();
        }
        return;
    }
    auto self = std::static_pointer_cast<AllRuzaRaduController>(shared_from_this());
    // Any other code gets its own alert, which offers the login when the session ended.
    AuxiliaryFunc::popAlertViewWithResponseCode(result->responseCode, self,
                                                AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode));
}

void AllRuzaRaduController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    Context& context = Context::current();
    const std::string message = alert.message();
    // Session alerts go to the session handling with the chosen button; every alert is then
    // unregistered.
    if (message == context.text("reLogIn") || message == context.text("logInAtTheSameTime"))
        AuxiliaryFunc::handleSessionInvalid(message, index, {}, {}, {}, {});
    AuxiliaryFunc::unregisterAlertView(&alert);
}
