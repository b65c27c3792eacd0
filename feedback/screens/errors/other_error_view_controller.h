// The other-error form: any error of a place described in free text, and the reporter's phone.
#pragma once

#include <memory>
#include <string>

#include "feedback/requests/report_error_request.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/text_view.h"
#include "ui/base/base_view_controller.h"
#include "ui/inputs/text_field_tip_delegate_object.h"
#include "ui/waiting/loading_animation_view.h"

class FeedbackResult;
class TextField_Tip;

// Receives the description's non-blank state each time either field of OtherErrorView changes.
class OtherErrorViewDelegate {
public:
    virtual ~OtherErrorViewDelegate() = default;
    virtual void setRightBtnEnabled(bool enabled) = 0;
};

// Acts as its own text view delegate and tip-field delegate, so both inputs report back to this
// class.
class OtherErrorView : public kit::ScrollView, public TextFieldTipDelegateProtocol, public kit::TextViewDelegate {
public:
    // The reporter's phone must be empty or exactly this many UTF-16 units; this is also the
    // typing cap.
    static constexpr size_t kPhoneLength = 11;

    // The only way to get a built view, because building needs shared ownership.
    static std::shared_ptr<OtherErrorView> initWithDelegate(std::weak_ptr<OtherErrorViewDelegate> delegate);
    explicit OtherErrorView(const kit::Rect& frame) : kit::ScrollView(frame) {}
    std::string className() const override { return "OtherErrorView"; }

    // The description as typed, and the phone.
    std::string content() const { return topTextView_->text(); }
    std::string phoneNum() const;
    // Set true by any edit in either field and never cleared by this class; the controller reads
    // it to decide whether to confirm leaving.
    bool contentChanged = false;

    bool validatePhoneNum() const;
    void hideKeyPad();
    void makeContentTextViewEditing();

    std::optional<bool> textFieldTextIsValidate(kit::TextField& field) override;
    std::optional<bool> shouldChangeCharacters(kit::TextField& field, kit::Range range,
                                               const std::string& text) override;
    void didBeginEditing(kit::TextField& field) override;
    void textFieldDidChange(kit::TextField& field) override;
    void didBeginEditing(kit::TextView& textView) override;
    void didChange(kit::TextView& textView) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    // Accessors for the two inputs; the controller uses contactTF to mark an invalid phone.
    const std::shared_ptr<kit::TextView>& topTextView() const { return topTextView_; }
    const std::shared_ptr<TextField_Tip>& contactTF() const { return contactTF_; }

private:
    void build();
    void textDidBeginEditing(kit::View& control);
    void textDidChange();

    // Weak, because the controller owns this view through otherErrorView_; a strong pointer would
    // make a cycle.
    std::weak_ptr<OtherErrorViewDelegate> otherErrorViewdelegate_;
    std::shared_ptr<kit::TextView> topTextView_;
    std::shared_ptr<TextField_Tip> contactTF_;
    // Held here so the tip-field adapter lives as long as the view.
    std::shared_ptr<TextFieldTipDelegateObject> tipDelegate_;
    // Non-owning pointer to the control being edited, used only for address comparison in
    // hideKeyPad.
    kit::View* currEditingView_ = nullptr;
};

// Hosts OtherErrorView, enables confirm from its delegate calls, and acts as the waiting overlay's
// delegate so closing the overlay can cancel the request.
class OtherErrorViewController : public BaseViewController,
                                 public OtherErrorViewDelegate,
                                 public LoadingAnimationViewDelegate {
public:
    static std::shared_ptr<OtherErrorViewController> initWithPoiUUid(const std::string& uuid);
    ~OtherErrorViewController() override;
    std::string className() const override { return "OtherErrorViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    void setRightBtnEnabled(bool enabled) override;
    void modalBlackBackGroundViewClosed() override;
    void requestFinished(const std::shared_ptr<FeedbackResult>& result);

    const std::string& uuid() const { return uuid_; }
    const std::shared_ptr<OtherErrorView>& otherErrorView() const { return otherErrorView_; }
    const std::shared_ptr<ReportErrorRequest>& reportErrorRequest() const { return reportErrorRequest_; }

private:
    std::string uuid_;
    std::shared_ptr<OtherErrorView> otherErrorView_;
    // Created on the first submit and reused afterwards; it is cancelled in the destructor and
    // when the overlay closes.
    std::shared_ptr<ReportErrorRequest> reportErrorRequest_;
    // Guards the one-time focus of the description in viewDidAppear.
    bool focused_ = false;
};
