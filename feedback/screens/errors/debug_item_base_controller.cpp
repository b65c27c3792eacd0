/*
 * Runs the error forms on a place. Set-up builds the content view through virtual hooks, and
 * viewDidLoad puts it on the page. The submit button builds the report text from that view and
 * sends it through one ReportErrorRequest, and the back button asks before dropping edits. Field
 * forms call setUpWithDefaultText and reason forms call setUpWithPoiUid; either must run before
 * viewDidLoad, which adds debugItemView_ only when it is set. The request is made on the first
 * submit and is cancelled when the page is leaving, when the waiting overlay is closed, or when
 * the user goes back unchanged.
 */
#include "feedback/screens/errors/debug_item_base_controller.h"

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "feedback/screens/report_waiting.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "ui/base/view_helper.h"

// Returns a new data source on each call, so each form sets all four values in one place.
std::shared_ptr<BorderTextFieldDataSourceImp> DebugItemBaseController::makeDataSource(
    const std::string& defaultText, const std::string& placeHolder, kit::KeyboardType keyboard,
    kit::ReturnKeyType returnKey) const {
    auto data = std::make_shared<BorderTextFieldDataSourceImp>();
    data->textValue = defaultText;
    data->placeHolderValue = placeHolder;
    data->keyboardType = keyboard;
    data->returnKey = returnKey;
    return data;
}

// dataSource_ must be set before the content hook runs, because the content view is built from it.
void DebugItemBaseController::setUpWithDefaultText(const std::string& defaultText, const std::string& poiUid) {
    poiUid_ = poiUid;
    dataSource_ = getTitleTextFieldDataSourceWithDefaultText(defaultText);
    debugItemView_ = getDebugContentViewWithDataSource(dataSource_);
    setEnableSwipeRightReturn(false);
}

void DebugItemBaseController::setUpWithPoiUid(const std::string& poiUid) {
    poiUid_ = poiUid;
    reasons_ = getRadioTitleArrayDataSource();
    // Forms that do not override the hook get the base default, which has no form delegate, so its
    // edits never enable submit.
    debugItemView_ = getRadioTitleViewWithDataSource(reasons_);
}

std::shared_ptr<DebugItemContentView> DebugItemBaseController::getDebugContentViewWithDataSource(
    const std::shared_ptr<BorderTextFieldDataSourceImp>& dataSource) {
    // shared_from_this needs the form to be owned by a shared_ptr, which the factories'
    // make_shared gives before they call setUp.
    auto self = std::dynamic_pointer_cast<SetSubmitButtonStateProtocol>(shared_from_this());
    // Passing true means the title field takes the keyboard as soon as the view is on a window.
    return DebugItemBaseView::create(ViewHelper::getCommonPageFrame(), self, dataSource, true);
}

std::shared_ptr<DebugItemContentView> DebugItemBaseController::getRadioTitleViewWithDataSource(
    const std::vector<std::string>&) {
    // Passing an empty delegate makes the view's textFieldDidChange return at once, so nothing is
    // filtered or enabled.
    return DebugItemBaseView::create(ViewHelper::getCommonPageFrame(), {}, nullptr, false);
}

void DebugItemBaseController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(formTitle());
    // Submit starts disabled, and the content view enables it through setSubmitButtonEnable.
    setRightConfirmBtnEnabled(false);
    addBgImageView("findBgImage");
    // Stays empty if no setUp call ran.
    if (debugItemView_) view()->addSubview(debugItemView_);
    if (kit::NavigationController* stack = navigationController()) stack->setNavigationBarHidden(false, true);
}

void DebugItemBaseController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // An empty code records nothing, which is the base class's default.
    if (!appearCode().empty()) Context::current().addRecord(appearCode());
}

void DebugItemBaseController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // An answer never reaches a form that has gone.
    if (reportErrorRequest_) reportErrorRequest_->cancelRequest();
}

void DebugItemBaseController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    if (!disappearCode().empty()) Context::current().addRecord(disappearCode());
}

void DebugItemBaseController::setSubmitButtonEnable(bool enable) { setRightConfirmBtnEnabled(enable); }

// A field form's text is "_code", then "-prefix:" with the changed title if it differs from the
// default, then "-" kUserPhone ":" with the phone if one was typed, then the form's own piece.
std::string DebugItemBaseController::assembleReportText() {
    std::string text;
    const std::optional<std::string> main = debugItemView_->getDebugMainInfo();
    if (main && !main->empty()) {
        text += "-" + getTitleTextFieldViewPrefixText() + ":";
        AuxiliaryFunc::appendDetailStr(*main, &text);
    }
    const std::string phone = debugItemView_->getUserPhoneNumber();
    if (!phone.empty()) {
        text += std::string("-") + ReportErrorRequest::kUserPhone + ":";
        AuxiliaryFunc::appendDetailStr(phone, &text);
    }
    // The "_code" prefix appears only when at least one piece was added. For example, on the
    // add-phone form, a typed phone with an unchanged area code gives "_" plus kAddPhone, followed
    // by only the phone piece.
    if (!text.empty()) text = "_" + std::to_string(getDebugErrorCode()) + text;
    appendOtherDetailStrToStr(text);
    return text;
}

void DebugItemBaseController::rightButtonItemClicked(kit::Control*) {
    Context::current().addRecord("SNC");
    // A failed check has already shown its own alert or marked the field, so this simply returns.
    if (!debugItemView_ || !debugItemView_->debugContentIsValidate()) return;
    // Without a uid nothing is sent and no overlay is shown.
    if (poiUid_.empty()) return;
    auto self = std::static_pointer_cast<DebugItemBaseController>(shared_from_this());
    // The overlay goes up before the text is built, so an empty text must take it down again
    // below.
    ReportWaiting::show(std::static_pointer_cast<LoadingAnimationViewDelegate>(self),
                        Context::current().text("reportErrorPrompt"));
    const std::string text = assembleReportText();
    if (text.empty()) {
        ReportWaiting::hide();
        return;
    }
    // The request is created once and reused for later submits, and its answer comes back to
    // debugRequestFinished on this form.
    if (!reportErrorRequest_)
        reportErrorRequest_ = ReportErrorRequest::initWithPoiUUid(
            poiUid_, self, requestAction(self, &DebugItemBaseController::debugRequestFinished));
    reportErrorRequest_->sendErrorWithMdStr(text);
}

void DebugItemBaseController::debugRequestFinished(const std::shared_ptr<FeedbackResult>& result) {
    // Error and success handling both go through the common handler, using this form's navigation
    // stack.
    FeedbackRequest::commonHandleWithResult(result, navigationController());
}

void DebugItemBaseController::modalBlackBackGroundViewClosed() {
    if (reportErrorRequest_) reportErrorRequest_->cancelRequest();
}

void DebugItemBaseController::leftButtonItemClicked(kit::Control* sender) {
    // The question is asked only if the fields differ from the snapshot taken when the view was
    // built. The tag lets alertViewClickedButtonAtIndex tell this alert apart.
    if (debugItemView_ && debugItemView_->debugContentIsChanged()) {
        Context& context = Context::current();
        const std::string cancel = context.text("cancel");
        auto alert = kit::AlertView::create("", context.text("confirmDontReportError"),
                                            std::dynamic_pointer_cast<kit::AlertViewDelegate>(shared_from_this()),
                                            &cancel, {context.text("ok")});
        alert->tag = giveUpAlertTag;
        showRegisteredAlert(alert);
        return;
    }
    // With nothing changed, the form cancels any request and leaves without asking.
    if (reportErrorRequest_) reportErrorRequest_->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}

void DebugItemBaseController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    // Every alert is unregistered first, whatever its tag.
    AuxiliaryFunc::unregisterAlertView(&alert);
    // Only index 1 on the give-up alert pops the page; the pending request is then cancelled by
    // viewWillDisappear.
    if (alert.tag == giveUpAlertTag && index == 1)
        if (kit::NavigationController* stack = navigationController()) stack->popViewController(true);
}

// ---- the address and add-phone forms ----

std::shared_ptr<AddrErrorController> AddrErrorController::initWithDefaultAddr(const std::string& addr,
                                                                             const std::string& poiUid) {
    // make_shared comes before setUp because the hooks that setUp calls use shared_from_this.
    auto form = std::make_shared<AddrErrorController>();
    form->setUpWithDefaultText(addr, poiUid);
    return form;
}

std::shared_ptr<BorderTextFieldDataSourceImp> AddrErrorController::getTitleTextFieldDataSourceWithDefaultText(
    const std::string& text) {
    // The default keyboard leaves the view's digit filter off, so any text is kept.
    return makeDataSource(text, "请输入正确商户地址", kit::KeyboardType::Default, kit::ReturnKeyType::Done);
}

std::shared_ptr<AddPhoneController> AddPhoneController::initWithAreaCode(const std::string& areaCode,
                                                                        const std::string& poiUid) {
    auto form = std::make_shared<AddPhoneController>();
    form->setUpWithDefaultText(areaCode, poiUid);
    return form;
}

std::shared_ptr<BorderTextFieldDataSourceImp> AddPhoneController::getTitleTextFieldDataSourceWithDefaultText(
    const std::string& text) {
    // NumberPad turns on the view's title filter, which keeps digits and dashes.
    return makeDataSource(text, "可输入座机或手机", kit::KeyboardType::NumberPad, kit::ReturnKeyType::Next);
}

std::shared_ptr<DebugItemContentView> AddPhoneController::getDebugContentViewWithDataSource(
    const std::shared_ptr<BorderTextFieldDataSourceImp>& dataSource) {
    auto content = DebugItemBaseController::getDebugContentViewWithDataSource(dataSource);
    // The 15-character cap is set after the view is built, so it applies only to later edits and
    // does not cut a longer default text.
    if (auto base = std::dynamic_pointer_cast<DebugItemBaseView>(content)) base->maxTitleTextLen = kMaxPhoneLength;
    return content;
}
