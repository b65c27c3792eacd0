/*
 * Builds and runs the free-text "other error" report page. OtherErrorView is a scroll view that
 * holds a description text view and an optional phone field. It tells its owner about edits
 * through a weak OtherErrorViewDelegate. OtherErrorViewController hosts that view and turns its
 * confirm button on or off from those callbacks. On confirm, the controller checks the phone,
 * shows a waiting overlay and sends the report through one ReportErrorRequest, which it creates
 * lazily and reuses. The back button asks for confirmation once the view's contentChanged flag is
 * set, and only the alert's button 1 pops the page.
 */
#include "feedback/screens/errors/other_error_view_controller.h"

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "feedback/screens/report_waiting.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/label.h"
#include "ui/base/image_border_decorate_view.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/text_field_tip.h"

// The view can only be built here: build() calls shared_from_this(), which needs the object to be
// owned by a shared_ptr already, so it cannot run in the constructor.
std::shared_ptr<OtherErrorView> OtherErrorView::initWithDelegate(std::weak_ptr<OtherErrorViewDelegate> delegate) {
    auto page = std::make_shared<OtherErrorView>(ViewHelper::getCommonPageFrame());
    page->otherErrorViewdelegate_ = std::move(delegate);
    page->build();
    return page;
}

void OtherErrorView::build() {
    // The inherited delegate field is pointed at this view itself; scrollViewDidScroll below
    // compares its argument with this for that reason.
    auto self = std::static_pointer_cast<OtherErrorView>(shared_from_this());
    delegate = std::static_pointer_cast<kit::TextViewDelegate>(self);
    // Shared width of every row; with a 320-point frame it is 304, leaving 16 points for the left
    // and right margins.
    const float commontWidth = frame().size.width - 16;
    const kit::EdgeInsets insets = ViewHelper::getCommonEdgeInsets();

    topTextView_ = std::make_shared<kit::TextView>(kit::Rect{5, 6, commontWidth, 80});
    topTextView_->font = kit::Font::system(15);
    topTextView_->placeholder = "请详细描述报错内容";
    topTextView_->placeholderColor = kit::Color::white(2.0f / 3);
    topTextView_->tag = 1;
    topTextView_->setTextViewDelegate(std::static_pointer_cast<kit::TextViewDelegate>(self));
    // The text view is wrapped in a bordered container. That container is what gets added, and its
    // bottom edge places the next row.
    auto topFrame = ViewHelper::getBorderedViewOf(topTextView_, insets);
    addSubview(topFrame);

    // The label starts with zero height. The next lines fit it to its wrapped text, up to 1000
    // points tall, so the phone field lands 10 points below whatever height the text needs.
    auto label = std::make_shared<kit::Label>(kit::Rect{10, topFrame->frame().maxY() + 10, commontWidth, 0});
    label->font = kit::Font::system(14);
    label->textColor = kit::Color::white(2.0f / 3);
    label->numberOfLines = 0;
    label->text = Context::current().text("thxImproveMerchantInfo");
    label->setFrame({10, label->frame().origin.y, commontWidth, label->sizeThatFits({commontWidth, 1000}).height});
    addSubview(label);

    contactTF_ = TextField_Tip::create({5, label->frame().maxY() + 10, commontWidth, 52}, 0);
    contactTF_->tag = 2;
    contactTF_->keyboardType = kit::KeyboardType::NumberPad;
    contactTF_->backgroundColor = kit::Color::whiteColor();
    contactTF_->placeholder = "手机号(选填)";
    contactTF_->returnKeyType = kit::ReturnKeyType::Done;
    contactTF_->setLeftGap(9);
    // The adapter forwards the tip field's callbacks to this view's TextFieldTipDelegateProtocol
    // overrides; the member keeps it for as long as the view lives.
    tipDelegate_ =
        std::make_shared<TextFieldTipDelegateObject>(std::static_pointer_cast<TextFieldTipDelegateProtocol>(self));
    contactTF_->delegate = tipDelegate_;
    addSubview(ViewHelper::getBorderedViewOf(contactTF_, insets));

    // One point taller than the frame, so the page can always be dragged; that drag is what
    // triggers scrollViewDidScroll and dismisses the keyboard.
    setContentSize({frame().size.width, frame().size.height + 1});
}

std::string OtherErrorView::phoneNum() const { return contactTF_->text(); }

// Counts UTF-16 units. An empty field passes because the phone is optional; otherwise exactly
// kPhoneLength (11) is needed, so 10 digits fail and 11 pass.
bool OtherErrorView::validatePhoneNum() const {
    const size_t length = kit::utf16Length(contactTF_->text());
    return length == 0 || length == kPhoneLength;
}

// Each field type is dismissed in its own way. Clearing the pointer afterwards makes a second call
// do nothing.
void OtherErrorView::hideKeyPad() {
    if (currEditingView_ == topTextView_.get()) topTextView_->resignFirstResponder();
    if (currEditingView_ == contactTF_.get()) contactTF_->endEditing(true);
    currEditingView_ = nullptr;
}

void OtherErrorView::makeContentTextViewEditing() { topTextView_->becomeFirstResponder(); }

// The tip field's validity state follows the same rule that submission checks.
std::optional<bool> OtherErrorView::textFieldTextIsValidate(kit::TextField&) { return validatePhoneNum(); }

// Rejects the edit unless the incoming text passes isNumberStr and ViewHelper::textField accepts
// it under the 11-unit cap.
std::optional<bool> OtherErrorView::shouldChangeCharacters(kit::TextField& field, kit::Range range,
                                                           const std::string& text) {
    return AuxiliaryFunc::isNumberStr(text) &&
           ViewHelper::textField(field, range, &text, static_cast<unsigned>(kPhoneLength));
}

// Records "SRA" for the description and "SRB" for the phone. Remembers the control for hideKeyPad
// and scrolls it into view inside this page.
void OtherErrorView::textDidBeginEditing(kit::View& control) {
    Context::current().addRecord(&control == topTextView_.get() ? "SRA" : "SRB");
    currEditingView_ = &control;
    ViewHelper::scrollUIView(control, *this);
}

// Both begin-editing overloads share the same logic.
void OtherErrorView::didBeginEditing(kit::TextField& field) { textDidBeginEditing(field); }
void OtherErrorView::didBeginEditing(kit::TextView& textView) { textDidBeginEditing(textView); }

// An edit in either field sets contentChanged, but the confirm button depends only on the
// description being non-blank after trimming. If the controller is gone, the lock fails and
// nothing is enabled.
void OtherErrorView::textDidChange() {
    contentChanged = true;
    if (auto listener = otherErrorViewdelegate_.lock())
        listener->setRightBtnEnabled(!AuxiliaryFunc::isEmptyAfterTrim(topTextView_->text()));
}

void OtherErrorView::textFieldDidChange(kit::TextField&) { textDidChange(); }
void OtherErrorView::didChange(kit::TextView&) { textDidChange(); }

// Dragging this page hides the keyboard; scroll callbacks from any other scroll view are ignored.
void OtherErrorView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (&scrollView == this) hideKeyPad();
}

// Only the place id is stored here; the page view is built later, in viewDidLoad.
std::shared_ptr<OtherErrorViewController> OtherErrorViewController::initWithPoiUUid(const std::string& uuid) {
    auto form = std::make_shared<OtherErrorViewController>();
    form->uuid_ = uuid;
    form->setEnableSwipeRightReturn(false);
    return form;
}

// Cancels any request still in flight when the controller is destroyed.
OtherErrorViewController::~OtherErrorViewController() {
    if (reportErrorRequest_) reportErrorRequest_->cancelRequest();
}

// Confirm stays off until the description has text. The controller passes itself as the view's
// delegate, and the view holds it only weakly.
void OtherErrorViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("其他错误");
    setRightConfirmBtnEnabled(false);
    addBgImageView("findBgImage");
    otherErrorView_ = OtherErrorView::initWithDelegate(
        std::dynamic_pointer_cast<OtherErrorViewDelegate>(shared_from_this()));
    view()->addSubview(otherErrorView_);
}

void OtherErrorViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The description takes the keyboard once the page is on a window, the first time only.
    if (!focused_ && otherErrorView_) otherErrorView_->makeContentTextViewEditing();
    // Set after the first appearance, so coming back from a pushed screen does not focus the
    // description again; "SR" is still recorded on every appearance.
    focused_ = true;
    Context::current().addRecord("SR");
}

void OtherErrorViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("SRC");
}

void OtherErrorViewController::setRightBtnEnabled(bool enabled) { setRightConfirmBtnEnabled(enabled); }

// Hides the keyboard first. If the phone is invalid, setState marks the phone field and nothing is
// sent. The description is sent as typed, untrimmed.
void OtherErrorViewController::rightButtonItemClicked(kit::Control*) {
    Context& context = Context::current();
    context.addRecord("SJA");
    otherErrorView_->hideKeyPad();
    if (!otherErrorView_->validatePhoneNum()) {
        otherErrorView_->contactTF()->setState();
        return;
    }
    auto self = std::static_pointer_cast<OtherErrorViewController>(shared_from_this());
    ReportWaiting::show(std::static_pointer_cast<LoadingAnimationViewDelegate>(self), context.text("reportErrorPrompt"));
    // Created on the first submit only; later submits reuse the same request and its callback.
    if (!reportErrorRequest_)
        reportErrorRequest_ = ReportErrorRequest::initWithPoiUUid(
            uuid_, self, requestAction(self, &OtherErrorViewController::requestFinished));
    reportErrorRequest_->sendOtherErrorWithContent(otherErrorView_->content(), otherErrorView_->phoneNum());
}

// The shared handler receives this page's navigation controller to act on the result.
void OtherErrorViewController::requestFinished(const std::shared_ptr<FeedbackResult>& result) {
    FeedbackRequest::commonHandleWithResult(result, navigationController());
}

// Closing the waiting overlay cancels the pending report.
void OtherErrorViewController::modalBlackBackGroundViewClosed() {
    if (reportErrorRequest_) reportErrorRequest_->cancelRequest();
}

// Without changes, the base class handles the back button as usual. With changes, an alert offers
// cancel and ok, in that order.
void OtherErrorViewController::leftButtonItemClicked(kit::Control* sender) {
    if (otherErrorView_ && otherErrorView_->contentChanged) {
        Context& context = Context::current();
        context.addRecord("EAE");
        const std::string cancel = context.text("cancel");
        showRegisteredAlert(kit::AlertView::create("", context.text("confirmDontReportError"),
                                                   std::dynamic_pointer_cast<kit::AlertViewDelegate>(shared_from_this()),
                                                   &cancel, {context.text("ok")}));
        return;
    }
    BaseViewController::leftButtonItemClicked(sender);
}

// The alert is unregistered first. Index 1 is the "ok" button, which pops this page; cancel (index
// 0) stays.
void OtherErrorViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    AuxiliaryFunc::unregisterAlertView(&alert);
    if (index == 1)
        if (kit::NavigationController* stack = navigationController()) stack->popViewController(true);
}
