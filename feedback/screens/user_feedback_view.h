// Free feedback about the application, typed or dictated, with an optional phone number.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/services/dictation.h"
#include "kit/ui/controls/text_view.h"
#include "protocol/feedback_request.h"
#include "ui/base/base_view_controller.h"
#include "ui/inputs/text_field_tip_delegate_object.h"
#include "ui/waiting/loading_animation_view.h"

class TextField_Tip;

namespace kit {
class Button;
}

// The screen is its own delegate for the text view, the tip text field, the dictation session and
// the loading animation, so those controls call back into the methods declared below.
class UserFeedbackView : public BaseViewController,
                         public TextFieldTipDelegateProtocol,
                         public kit::TextViewDelegate,
                         public kit::DictationDelegate,
                         public LoadingAnimationViewDelegate {
public:
    static std::shared_ptr<UserFeedbackView> init();
    std::string className() const override { return "UserFeedbackView"; }

    // Replaces the stored message; passing nothing clears it.
    void setAlertMessage(std::optional<std::string> message) { alertMessage = std::move(message); }
    std::optional<std::string> alertMessage;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    // The null default lets the method be called directly as well as from a bar button.
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    void p_startListenning();
    // Forwards to hideKeyBoard, so a button action and direct callers take the same path.
    void hideKeyBoardButtonClicked() { hideKeyBoard(); }
    void hideKeyBoard();
    void sendFeedback();
    void feedbackRequestFinished(const std::shared_ptr<FeedbackResult>& result);
    void modalBlackBackGroundViewClosed() override;

    // The text view and the phone field.
    std::optional<bool> shouldBeginEditing(kit::TextView& textView) override;
    void didChange(kit::TextView& textView) override;
    std::optional<bool> shouldBeginEditing(kit::TextField& field) override;
    using kit::TextViewDelegate::didBeginEditing;  // both delegates name it
    void didBeginEditing(kit::TextField& field) override;
    // Returns an optional so that nothing can stand for no answer, as opposed to true or false.
    std::optional<bool> textFieldTextIsValidate(kit::TextField& field) override;
    void textFieldDidChange(kit::TextField& field) override;

    // Dictation: recognised pieces are appended to the text.
    void dictationResult(const std::string& text, bool last) override;
    void dictationEnded(int errorCode) override;

    // The getters return references to the owning pointers, so callers can copy them to share
    // ownership but cannot reseat the members.
    const std::shared_ptr<kit::TextView>& contentTextView() const { return contentTextView_; }
    const std::shared_ptr<TextField_Tip>& phoneNumberTextField() const { return phoneNumberTextField_; }
    const std::shared_ptr<kit::Button>& hideKeyboardButton() const { return hideKeyboardButton_; }
    const std::shared_ptr<kit::Button>& microphoneButton() const { return microphoneButton_; }
    const std::shared_ptr<kit::View>& panel() const { return panel_; }
    const std::shared_ptr<FeedbackRequest>& feedbackRequest() const { return feedbackRequest_; }
    const std::shared_ptr<kit::DictationSession>& dictation() const { return dictation_; }

private:
    void setUp();
    void updateSendButton();

    std::shared_ptr<kit::TextView> contentTextView_;
    std::shared_ptr<TextField_Tip> phoneNumberTextField_;
    std::shared_ptr<FeedbackRequest> feedbackRequest_;
    std::shared_ptr<kit::Button> hideKeyboardButton_;
    std::shared_ptr<kit::Button> microphoneButton_;
    std::shared_ptr<kit::View> panel_;
    std::shared_ptr<TextFieldTipDelegateObject> textFieldTipDelegateObject_;
    std::shared_ptr<kit::DictationSession> dictation_;
};
