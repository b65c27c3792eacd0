// The writing screen's sending: the review it works on, the entity string, the create and
// update requests and their answers, confirmations, drafts, the login prompt and session alerts.
#include <cstdlib>

#include "account/records/user_info.h"
#include "account/screens/level_image_view.h"
#include "account/screens/login_register_view.h"
#include "account/screens/publish_ruza_radu_text.h"
#include "account/screens/publish_ruza_radu_view.h"
#include "account/screens/user_center_view.h"
#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/location_manager.h"
#include "kit/base/utf16.h"
#include "kit/services/dictation.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/text_view.h"
#include "protocol/data_operate_request.h"
#include "protocol/data_operate_result.h"
#include "ui/inputs/custom_text_field.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

// Every value placed after a code in getEntityParameter's string goes through this. The
// two-character codes, and the colons and commas between pairs, do not.
std::string enc(const std::string& value) { return AuxiliaryFunc::encodeURL(value); }

}  // namespace

// There are three starting points. With a review given, the screen is in update mode and works on
// review->copy(), not the caller's object. Otherwise, with a poiUid, a stored draft for that place
// is taken up if one exists. Failing both, a fresh review is made below.
PublishRuzaRaduView::PublishRuzaRaduView(std::shared_ptr<RuzaRadu> review, std::optional<std::string> poiUid, int mode,
                                         std::weak_ptr<PublishRuzaRaduViewDelegate> delegate)
    : delegate(std::move(delegate)), mode(mode), poiUid_(std::move(poiUid)) {
    // The relay keeps a plain pointer back to this screen, so it is made first and cut loose in
    // the destructor by detachRelay.
    relay_ = makeRelay();
    if (review) {
        isUpdate = true;
        ruzaRadu = review->copy();
    } else if (poiUid_) {
        const auto& user = Context::current().userInfo();
        bool logged = user && user->isLoggedIn();
        // Logged-in and anonymous drafts sit in different dictionaries. Logged-in keys carry the
        // user id through goldStampKey, the same keys recordRuzaRadu writes, so a user finds only
        // their own draft for a place.
        if (auto* drafts = Context::current().ruzaRaduStampDic(logged)) {
            auto found = drafts->find(logged ? goldStampKey(*poiUid_, user->userId) : *poiUid_);
            // The stored draft itself, so that later changes reach it.
            if (found != drafts->end()) ruzaRadu = found->second.object<RuzaRadu>();
        }
    }
    // When there is neither an update copy nor a draft, a new review starts at star level 6 and is
    // tied to the place it is written for. Level 6 is the middle of the even levels 2 to 10 that
    // setRuzaRaduAnimation has tips for.
    if (!ruzaRadu) {
        ruzaRadu = std::make_shared<RuzaRadu>();
        ruzaRadu->starLevel = 6;
        ruzaRadu->poiUid = poiUid_;
    }
}

// The relay is detached before anything else, so text, dictation or city callbacks that still
// arrive find no screen. Both pending requests are then cancelled.
PublishRuzaRaduView::~PublishRuzaRaduView() {
    detachRelay();
    if (createDataOperateRequest) createDataOperateRequest->cancelRequest();
    if (updateDataOperateRequest) updateDataOperateRequest->cancelRequest();
}

// For example, place "p7" and user 42 give "p7_42".
std::string PublishRuzaRaduView::goldStampKey(const std::string& poiUid, int64_t userId) {
    return poiUid + "_" + std::to_string(userId);
}

bool PublishRuzaRaduView::loggedIn() const {
    const auto& user = Context::current().userInfo();
    return user && user->isLoggedIn();
}

// Builds both requests and both confirmation alerts once, on first use; createDataOperateRequest
// doubles as the built flag. It needs shared_from_this, which cannot work inside the constructor,
// so every path that sends or shows these alerts calls it first. The give-up text is picked by
// isUpdate here, once.
void PublishRuzaRaduView::makeRequestsAndAlerts() {
    if (createDataOperateRequest) return;
    Context& context = Context::current();
    auto self = std::static_pointer_cast<PublishRuzaRaduView>(shared_from_this());
    createDataOperateRequest = std::make_shared<CreateRuzaRaduRequest>(
        self, requestAction(self, &PublishRuzaRaduView::finishedRequestAction));
    createDataOperateRequest->setC(1);
    updateDataOperateRequest = std::make_shared<UpdateDataOperateRequest>(
        self, requestAction(self, &PublishRuzaRaduView::updateDataOperateRequestFinishedAction));
    const std::string cancel = context.text("cancel");
    rewriteAlterView = kit::AlertView::create("", context.text("rewriteOldRuzaRadu"), self, &cancel, {context.text("ok")});
    giveUpRuzaRaduAlert = kit::AlertView::create(
        "", context.text(isUpdate ? "giveUpModifyRuzaRadu" : "giveUpCreateRuzaRadu"), self, &cancel, {context.text("ok")});
}

void PublishRuzaRaduView::showAlert(const std::shared_ptr<kit::AlertView>& alert) {
    AuxiliaryFunc::showAndRegisterAlertView(alert);
}

void PublishRuzaRaduView::popSelf() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

// Copies the form into ruzaRadu before an entity string is built or a draft is stored. It does
// nothing before build has made the views. Hidden items are reset rather than left with older
// values.
void PublishRuzaRaduView::setRuzaRaduElements() {
    if (!contentTextView) return;
    // The text is trimmed, then cut to kMaxChars UTF-16 units.
    ruzaRadu->content = kit::utf16Prefix(publish_text::trimmed(contentTextView->text()), kMaxChars);
    ruzaRadu->perCapita = 0;
    if (showsItem("perCapita") && !priceTextField->text().empty()) {
        // strtol stops at the first non-digit and gives 0 when there is none. The clamp keeps the
        // result inside int32_t, so "12a" gives 12 and "99999999999" gives 2147483647.
        long value = std::strtol(priceTextField->text().c_str(), nullptr, 10);
        ruzaRadu->perCapita = static_cast<int32_t>(std::clamp(value, 0L, 2147483647L));
    }
    ruzaRadu->recommendFood = std::string();
    if (showsItem("recommendFood") && !recommendFoodTextField->text().empty())
        ruzaRadu->recommendFood = recommendFoodTextField->text();
}

// Builds the comma-separated code:value string the requests send, or nothing while place or
// content is empty. For place p, content c and level 6 it starts
// "06:"+enc(p)+",01:"+enc(c)+",1f:"+enc("user")+",04:"+enc("6"). The same string, taken at the end
// of viewDidLoad as checkSumStr, tells leftButtonItemClicked whether anything changed, so whatever
// is added here also counts as a change.
std::optional<std::string> PublishRuzaRaduView::getEntityParameter() const {
    const RuzaRadu& r = *ruzaRadu;
    if (!r.poiUid || r.poiUid->empty() || !r.content || r.content->empty()) return std::nullopt;
    std::string entity = "06:" + enc(*r.poiUid) + ",01:" + enc(*r.content) + ",1f:" + enc("user") +
                         ",04:" + enc(std::to_string(r.starLevel));
    // Adds one code:value pair, but only for items the current mode shows.
    auto number = [&](const char* item, const char* code, int32_t value) {
        if (showsItem(item)) entity += std::string(",") + code + ":" + enc(std::to_string(value));
    };
    // setRuzaRaduElements leaves perCapita at 0 or more, so a shown but empty price goes out as
    // the encoded "0".
    if (showsItem("perCapita") && r.perCapita >= 0) entity += ",07:" + enc(std::to_string(r.perCapita));
    number("taste", "08", r.taste);
    number("guanYingXiaoGuo", "0d", r.guanYingXiaoGuo);
    number("fuWuPingJia", "09", r.service);
    number("environment", "0a", r.environment);
    number("medicalStandards", "0c", r.medicalStandards);
    if (showsItem("fenWei")) {
        std::string tags;
        // Tags are joined with commas first and encoded as one value. With no tags, "0e:" goes out
        // with nothing after it, as "0b:" does for an empty food below.
        for (const auto& tag : r.fenWeiArray) tags += (tags.empty() ? "" : ",") + tag;
        entity += ",0e:" + (tags.empty() ? std::string() : enc(tags));
    }
    if (showsItem("recommendFood"))
        entity += ",0b:" + (r.recommendFood && !r.recommendFood->empty() ? enc(*r.recommendFood) : std::string());
    return entity;
}

// The submit button. A trimmed text under kMinChars units stops here with an alert. When logged
// in, an update first asks to overwrite, and a new review is sent at once. When not logged in, the
// cases are tried in this order: go back to the user centre if the main navigation can pop to it,
// keeping the text as a draft; otherwise an update asks to overwrite; otherwise a new review waits
// in shouldCreateRuzaRadu while the login screen is shown, and viewDidAppear sends it on return.
void PublishRuzaRaduView::rightButtonItemClicked(kit::Control*) {
    Context& context = Context::current();
    context.addRecord("SGM");
    contentTextView->setText(contentTextView->text());
    if (kit::utf16Length(publish_text::trimmed(contentTextView->text())) < static_cast<size_t>(kMinChars)) {
        const std::string ok = context.text("ok");
        showAlert(kit::AlertView::create("", "30字以上的高见才能发表哦！", {}, &ok));
        return;
    }
    hideKeyBoard();
    // rewriteAlterView has to exist before either branch below shows it.
    makeRequestsAndAlerts();
    if (loggedIn()) {
        if (isUpdate) showAlert(rewriteAlterView);
        else createNewRuzaRadu();
        return;
    }
    auto main = AuxiliaryFunc::mainNavigationController();
    if (main && AuxiliaryFunc::popViewController<UserCenterView>(main.get(), true)) {
        // Leaving without sending: the text stays as a draft.
        setRuzaRaduElements();
        recordRuzaRadu();
        return;
    }
    if (isUpdate) {
        showAlert(rewriteAlterView);
        return;
    }
    shouldCreateRuzaRadu = true;
    pushLoginRegisterView();
}

void PublishRuzaRaduView::pushLoginRegisterView() {
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<LoginRegisterView>(), true);
}

// The back button. The entity is rebuilt from the current form and compared with checkSumStr from
// viewDidLoad. If they are equal, including both empty, the screen leaves at once; if they differ,
// it asks through giveUpRuzaRaduAlert.
void PublishRuzaRaduView::leftButtonItemClicked(kit::Control* sender) {
    makeRequestsAndAlerts();
    setRuzaRaduElements();
    if (getEntityParameter() == checkSumStr) {
        BaseViewController::leftButtonItemClicked(sender);
        return;
    }
    showAlert(giveUpRuzaRaduAlert);
}

// A second length check on the send path. It is also reached from viewDidAppear and the overwrite
// alert, which skip rightButtonItemClicked's check. It counts the untrimmed text, and on failure
// it refreshes the counter before showing its alert.
bool PublishRuzaRaduView::isValidateContentViewText() {
    size_t length = kit::utf16Length(contentTextView->text());
    if (length >= static_cast<size_t>(kMinChars)) return true;
    setLeftCharLabelText(static_cast<int>(length));
    auto self = std::static_pointer_cast<PublishRuzaRaduView>(shared_from_this());
    const std::string ok = Context::current().text("ok");
    showAlert(kit::AlertView::create("", Context::current().text("lenIsNotEnough"), self, &ok));
    return false;
}

// The modal loading view shown here stays until the finished actions call hideLoading.
void PublishRuzaRaduView::setSendState() {
    if (auto loading = Context::current().loadingAnimationView()) loading->showModalBlackBgLoadingView();
    contentTextView->resignFirstResponder();
    priceTextField->resignFirstResponder();
    recommendFoodTextField->resignFirstResponder();
    fenWeiTextField->resignFirstResponder();
}

void PublishRuzaRaduView::createNewRuzaRadu() {
    makeRequestsAndAlerts();
    // Order matters here: the form is copied into ruzaRadu before getEntityParameter reads it.
    if (!isValidateContentViewText()) return;
    setRuzaRaduElements();
    setSendState();
    createDataOperateRequest->setEntity(getEntityParameter());
    createDataOperateRequest->sendSingleRequest();
}

void PublishRuzaRaduView::updateRuzaRadu() {
    makeRequestsAndAlerts();
    if (!isValidateContentViewText()) return;
    setRuzaRaduElements();
    setSendState();
    updateDataOperateRequest->setDty(11);
    // This uid is the one the review was opened with, or one stored from a create answer that
    // returned 601.
    updateDataOperateRequest->setDataId(ruzaRadu->uid);
    updateDataOperateRequest->setEntity(getEntityParameter());
    updateDataOperateRequest->sendSingleRequest();
}

namespace {

void hideLoading() {
    if (auto loading = Context::current().loadingAnimationView()) loading->hideLoadingView();
}

// Who wrote it, as the server will show it.
void stampAuthor(RuzaRadu& review, const std::optional<std::string>& timeStamp) {
    // Fills the date, client id and author fields from the answer's time stamp and the current
    // login before the review goes to the delegate. An empty nick falls back to a language text,
    // and anonymous authors get user id -1.
    Context& context = Context::current();
    review.date = timeStamp;
    review.clientId = context.setting("uuid");
    const auto& user = context.userInfo();
    if (user && user->isLoggedIn()) {
        review.author = user->nick && !user->nick->empty() ? *user->nick : context.text("kovraRegisterUser");
        review.userId = user->userId;
    } else {
        review.author = context.text("kovraUser");
        review.userId = -1;
    }
}

}  // namespace

// Handles the answer to a create. No result at all gives a network alert. Code 200 stores the new
// uid, stamps the author and passes the review to the delegate. Code 601 takes the uid, date and
// zanNum from the answer and asks to overwrite, so that ok turns it into an update of that review.
// Any other code raises a code-specific alert, which comes back through alertViewDidDismiss and is
// matched by its message.
void PublishRuzaRaduView::finishedRequestAction(const std::shared_ptr<CreateRuzaRaduResult>& result) {
    hideLoading();
    auto self = std::static_pointer_cast<PublishRuzaRaduView>(shared_from_this());
    if (!result) {
        AuxiliaryFunc::showOkAlertViewWithMessage(Context::current().text("netError"), self);
        return;
    }
    if (result->responseCode == 200) {
        ruzaRadu->uid = result->ruzaRaduUid;
        stampAuthor(*ruzaRadu, result->timeStamp);
        if (auto d = delegate.lock()) d->makeStampAction(ruzaRadu);
        return;
    }
    if (result->responseCode == 601) {
        ruzaRadu->uid = result->ruzaRaduUid;
        ruzaRadu->date = result->timeStamp;
        ruzaRadu->zanNum = result->zanNum;
        showAlert(rewriteAlterView);
        return;
    }
    AuxiliaryFunc::popAlertViewWithResponseCode(result->responseCode, self,
                                                AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode));
}

// Handles the answer to an update: as for a create, but with no 601 case and the uid left as it
// was.
void PublishRuzaRaduView::updateDataOperateRequestFinishedAction(const std::shared_ptr<UpdateDataOpResult>& result) {
    hideLoading();
    auto self = std::static_pointer_cast<PublishRuzaRaduView>(shared_from_this());
    if (!result) {
        AuxiliaryFunc::showOkAlertViewWithMessage(Context::current().text("netError"), self);
        return;
    }
    if (result->responseCode == 200) {
        stampAuthor(*ruzaRadu, result->timeStamp);
        if (auto d = delegate.lock()) d->makeStampAction(ruzaRadu);
        return;
    }
    AuxiliaryFunc::popAlertViewWithResponseCode(result->responseCode, self,
                                                AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode));
}

// The two owned alerts are told apart by address, all others by their message text. Button index 1
// is treated as ok, and each branch records which button was pressed.
void PublishRuzaRaduView::alertViewDidDismiss(kit::AlertView& alert, int buttonIndex) {
    Context& context = Context::current();
    auto self = std::static_pointer_cast<PublishRuzaRaduView>(shared_from_this());
    // The message is copied before the alert is unregistered; the matching below uses this copy.
    const std::string message = alert.message();
    AuxiliaryFunc::unregisterAlertView(&alert);
    if (&alert == rewriteAlterView.get()) {
        context.addRecord(buttonIndex == 1 ? "SGP" : "SGQ");
        if (buttonIndex == 1) updateRuzaRadu();
        return;
    }
    // Giving up still stores the form as a draft, which leftButtonItemClicked has just filled. It
    // then stops both requests and leaves.
    if (&alert == giveUpRuzaRaduAlert.get()) {
        context.addRecord(buttonIndex == 1 ? "SGN" : "SGO");
        if (buttonIndex != 1) return;
        recordRuzaRadu();
        createDataOperateRequest->cancelRequest();
        updateDataOperateRequest->cancelRequest();
        popSelf();
        return;
    }
    // Session alerts. The three actions hold only weak pointers, so a screen closed in the
    // meantime is simply skipped. handleSessionInvalid decides from the message and button which
    // action runs.
    if (message == context.text("reLogIn") || message == context.text("logInAtTheSameTime")) {
        std::weak_ptr<PublishRuzaRaduView> weak = self;
        AuxiliaryFunc::handleSessionInvalid(
            message, buttonIndex, self, [weak] { if (auto s = weak.lock()) s->sendNewRequestWhenAppear(); },
            [weak] { if (auto s = weak.lock()) s->popViewAndSendNewRequestWhenAppear(); },
            [weak] { if (auto s = weak.lock()) s->sendNewRequest(); });
        return;
    }
    // Each of these messages closes the screen; only a data error keeps the text as a draft first.
    for (const char* key : {"dataGetError", "invalidatePoiCannotRuzaRadu", "ruzaRaduNoExist", "poiInvalidate"}) {
        if (message != context.text(key)) continue;
        // The text written so far is not lost with the screen.
        if (std::string(key) == "dataGetError") recordRuzaRadu();
        popSelf();
        return;
    }
}

// Sends at once, then tells the delegate.
void PublishRuzaRaduView::sendNewRequest() {
    createNewRuzaRadu();
    if (auto d = delegate.lock()) d->logOutAcion();
}

// Defers the send to the next viewDidAppear instead of sending now.
void PublishRuzaRaduView::sendNewRequestWhenAppear() {
    shouldCreateRuzaRadu = true;
    if (auto d = delegate.lock()) d->logOutAcion();
}

// Pops the main navigation first; the send is still deferred to the next appearance.
void PublishRuzaRaduView::popViewAndSendNewRequestWhenAppear() {
    if (auto main = AuxiliaryFunc::mainNavigationController()) main->popViewController(true);
    sendNewRequestWhenAppear();
}

// Stores the review under the same key the constructor reads, in the logged-in or anonymous
// dictionary. A review without a place is not stored, and nothing is stored while the dictionary
// is unavailable.
void PublishRuzaRaduView::recordRuzaRadu() {
    if (!ruzaRadu->poiUid || ruzaRadu->poiUid->empty()) return;
    const auto& user = Context::current().userInfo();
    bool logged = user && user->isLoggedIn();
    auto* drafts = Context::current().ruzaRaduStampDic(logged);
    if (!drafts) return;
    (*drafts)[logged ? goldStampKey(*ruzaRadu->poiUid, user->userId) : *ruzaRadu->poiUid] = kit::Value(ruzaRadu);
}

// Reached through the relay as a city observer; the form is saved as a draft.
void PublishRuzaRaduView::handleChangeCityEvent() {
    setRuzaRaduElements();
    recordRuzaRadu();
}

// Each appearance registers the city observer that viewWillDisappear removes, so only a visible
// screen saves drafts on a city change. It also scrolls the form back to the top.
void PublishRuzaRaduView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    addCityObserver();
    if (topBgView) topBgView->setContentOffset({0, 0});
    Context::current().addRecord("SG");
    if (!shouldCreateRuzaRadu) return;
    // Cleared as the send starts: a later appearance after a failed send sends nothing again.
    shouldCreateRuzaRadu = false;
    // Both the create request and the overwrite alert are needed below.
    makeRequestsAndAlerts();
    if (isUpdate) showAlert(rewriteAlterView);
    else createNewRuzaRadu();
}

// Disappearing cancels any request in flight, even when the login screen is pushed on top; the
// deferred flag carries a pending send across instead.
void PublishRuzaRaduView::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    removeCityObserver();
    if (createDataOperateRequest) createDataOperateRequest->cancelRequest();
    if (updateDataOperateRequest) updateDataOperateRequest->cancelRequest();
}

void PublishRuzaRaduView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("SGR");
}
