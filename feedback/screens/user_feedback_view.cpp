/*
 * Runs the free-text feedback screen: a text view that dictation can append to, a phone field that
 * is filtered as it changes, and a send button enabled only while the trimmed text is not empty.
 * Sending joins the trimmed text and the phone text with a newline and covers the screen with the
 * waiting view. A 200 answer stores the success text and pops, and viewDidDisappear shows that
 * text afterwards. The request is cancelled when the screen starts to disappear, on back, and from
 * the waiting view's cancel cross.
 */
#include "feedback/screens/user_feedback_view.h"

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "feedback/screens/errors/debug_item_base_view.h"
#include "feedback/screens/report_waiting.h"
#include "kit/ui/base/window.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/masks/auto_dismiss_alert.h"

std::shared_ptr<UserFeedbackView> UserFeedbackView::init() {
    auto screen = std::make_shared<UserFeedbackView>();
    screen->setUp();
    return screen;
}

void UserFeedbackView::setUp() {
    // Right-swipe back is off, so leaving goes through leftButtonItemClicked, which cancels the
    // request.
    setEnableSwipeRightReturn(false);
    auto self = std::static_pointer_cast<UserFeedbackView>(shared_from_this());
    // Made here and not in viewDidLoad, so they exist before the view loads; viewDidLoad only lays
    // them out.
    contentTextView_ = std::make_shared<kit::TextView>();
    feedbackRequest_ =
        std::make_shared<FeedbackRequest>(self, requestAction(self, &UserFeedbackView::feedbackRequestFinished));
    hideKeyboardButton_ = kit::Button::create(kit::ButtonType::Custom);
    // The phone field's delegate object, built around this screen.
    textFieldTipDelegateObject_ =
        std::make_shared<TextFieldTipDelegateObject>(std::static_pointer_cast<TextFieldTipDelegateProtocol>(self));
}

void UserFeedbackView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle(context.text("userFeedback"));
    setRightConfirmBtnEnabled(false);
    addBgImageView("findBgImage");
    const float width = context.screenWidth();
    auto self = std::static_pointer_cast<UserFeedbackView>(shared_from_this());

    hideKeyboardButton_->setFrame({0, 0, width, context.screenHeight()});
    hideKeyboardButton_->backgroundColor = kit::Color::clear();
    hideKeyboardButton_->addTarget(self, &UserFeedbackView::hideKeyBoardButtonClicked, kit::ControlEventTouchUpInside);
    // Added first and sized to the whole screen, so it lies under the panel and takes taps outside
    // it, which go to hideKeyBoardButtonClicked.
    view()->addSubview(hideKeyboardButton_);

    // Height 0 for now; it is set once the phone field's bottom is known.
    panel_ = std::make_shared<kit::View>(kit::Rect{0, 0, width, 0});
    panel_->backgroundColor = kit::Color::whiteColor();
    view()->addSubview(panel_);

    contentTextView_->setFrame({8, 8, width - 16, 80});
    contentTextView_->font = kit::Font::system(15);
    contentTextView_->placeholderColor = kit::Color::white(2.0f / 3);
    contentTextView_->placeholder = context.text("inputFeedbackContent");
    contentTextView_->setTextViewDelegate(std::static_pointer_cast<kit::TextViewDelegate>(self));
    panel_->addSubview(contentTextView_);

    std::weak_ptr<UserFeedbackView> weak = self;
    // The button's action holds the screen weakly, so the button does not keep the screen alive.
    microphoneButton_ = ViewHelper::getMicrophoneButtonWithTarget([weak](kit::Button&) {
        if (auto screen = weak.lock()) screen->p_startListenning();
    });
    const kit::Size mic = microphoneButton_->frame().size;
    // Right-aligned, with its bottom 5 points below the text view's bottom (88 + 5).
    microphoneButton_->setFrame({width - mic.width, contentTextView_->frame().maxY() - mic.height + 5, mic.width,
                                 mic.height});
    panel_->addSubview(microphoneButton_);

    const float lineY = contentTextView_->frame().maxY() + 8;
    panel_->addSubview(ViewGenerator::getStretchableImageViewWithRect({0, lineY, width, 1}, "xianImage"));

    phoneNumberTextField_ = TextField_Tip::create({1, lineY + 1, width - 2, 45}, 0);
    phoneNumberTextField_->setLeftGap(13);
    phoneNumberTextField_->keyboardType = kit::KeyboardType::NumberPad;
    phoneNumberTextField_->placeholder = context.text("inputTel");
    phoneNumberTextField_->clearButtonMode = kit::TextFieldViewMode::WhileEditing;
    phoneNumberTextField_->delegate = textFieldTipDelegateObject_;
    panel_->addSubview(phoneNumberTextField_);

    // 8 + 80 + 8 puts the line at 96 and the field at 97, so the panel is 97 + 45 = 142 high.
    panel_->setFrame({0, 0, width, phoneNumberTextField_->frame().maxY()});
    ViewHelper::addSawtoothHLineImageViewToBottom(*panel_);

    dictation_ = ViewHelper::getIflyRecognizerViewWithCenter(view()->center());
    // Without a recognizer, the microphone button only records its action.
    if (dictation_) dictation_->setDelegate(std::static_pointer_cast<kit::DictationDelegate>(self));
}

void UserFeedbackView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("MH");
}

void UserFeedbackView::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Any answer still pending is dropped once the screen starts leaving.
    feedbackRequest_->cancelRequest();
}

void UserFeedbackView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context& context = Context::current();
    // Shown only after the screen is gone, then cleared so it appears once.
    if (alertMessage && context.autoDismissAlert()) context.autoDismissAlert()->showAlertViewWithMsg(*alertMessage);
    alertMessage.reset();
    context.addRecord("MHD");
}

void UserFeedbackView::updateSendButton() {
    // Whitespace-only text counts as empty.
    setRightConfirmBtnEnabled(!AuxiliaryFunc::isEmptyAfterTrim(contentTextView_->text()));
}

void UserFeedbackView::p_startListenning() {
    Context::current().addRecord("MHE");
    // Typing ends before the recognizer starts.
    if (contentTextView_->isEditing()) contentTextView_->resignFirstResponder();
    if (dictation_) dictation_->start();
}

void UserFeedbackView::dictationResult(const std::string& text, bool) {
    // Each result is appended and does not replace what was typed.
    contentTextView_->setText(contentTextView_->text() + text);
}

// The send button is rechecked only when dictation ends, not after each result.
void UserFeedbackView::dictationEnded(int) { updateSendButton(); }

void UserFeedbackView::hideKeyBoard() {
    if (contentTextView_->isEditing()) contentTextView_->resignFirstResponder();
    phoneNumberTextField_->endEditing(true);
}

void UserFeedbackView::rightButtonItemClicked(kit::Control*) {
    Context& context = Context::current();
    context.addRecord("MHC");
    // When the text is empty after trimming, an alert with only ok appears and nothing is sent.
    if (AuxiliaryFunc::isEmptyAfterTrim(contentTextView_->text())) {
        const std::string ok = context.text("ok");
        AuxiliaryFunc::showAndRegisterAlertView(kit::AlertView::create("", context.text("feedbackIsNull"), {}, &ok));
        return;
    }
    hideKeyBoard();
    // When ContactPhone::isValid rejects the phone text, nothing is sent and no waiting view
    // appears.
    if (!ContactPhone::isValid(phoneNumberTextField_->text())) return;
    sendFeedback();
    ReportWaiting::show(std::static_pointer_cast<LoadingAnimationViewDelegate>(
        std::static_pointer_cast<UserFeedbackView>(shared_from_this())));
}

void UserFeedbackView::sendFeedback() {
    const std::string trimmed = AuxiliaryFunc::strAfterTrim(contentTextView_->text());
    // Written back so the view shows exactly what is sent.
    contentTextView_->setText(trimmed);
    // For example, "  slow map  " with an empty phone field sends "slow map\n".
    feedbackRequest_->setFe(trimmed + "\n" + phoneNumberTextField_->text());
    feedbackRequest_->sendFeedbackRequest();
}

void UserFeedbackView::feedbackRequestFinished(const std::shared_ptr<FeedbackResult>& result) {
    ReportWaiting::hide();
    // A non-200 result and a missing result both lead to the failure alert.
    if (result && result->responseCode == 200) {
        // viewDidDisappear shows this after the pop.
        alertMessage = Context::current().text("successToSubmitFeedback");
        if (kit::NavigationController* stack = navigationController()) stack->popViewController(true);
        return;
    }
    ReportWaiting::showFailure(result != nullptr);
}

void UserFeedbackView::modalBlackBackGroundViewClosed() { feedbackRequest_->cancelRequest(); }

void UserFeedbackView::leftButtonItemClicked(kit::Control* sender) {
    feedbackRequest_->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}

std::optional<bool> UserFeedbackView::shouldBeginEditing(kit::TextView&) {
    Context::current().addRecord("MHA");
    return true;
}

void UserFeedbackView::didChange(kit::TextView&) { updateSendButton(); }

std::optional<bool> UserFeedbackView::shouldBeginEditing(kit::TextField&) {
    Context::current().addRecord("MHB");
    return true;
}

void UserFeedbackView::didBeginEditing(kit::TextField& field) {
    // Makes the field's window the key window when another window is key.
    if (kit::Window* window = field.window(); window && !window->isKeyWindow()) window->makeKeyAndVisible();
}

// Reports whether the phone text passes ContactPhone::isValid, the same check that sending uses.
std::optional<bool> UserFeedbackView::textFieldTextIsValidate(kit::TextField& field) {
    return ContactPhone::isValid(field.text());
}

void UserFeedbackView::textFieldDidChange(kit::TextField& field) {
    const std::string filtered = ContactPhone::filtered(field.text());
    // The text is replaced only when filtering changed it.
    if (filtered != field.text()) field.setText(filtered);
}
