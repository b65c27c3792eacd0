// The phone-error form: why the place's number is wrong (cannot be reached, not this place),
// the right number when known, and the reporter's phone.
#pragma once

#include <memory>
#include <string>

#include "feedback/screens/errors/debug_item_base_controller.h"
#include "feedback/screens/errors/radio_title_view.h"
#include "kit/ui/containers/scroll_view.h"

// Content view of the phone-error form; it applies the reason rule to the item view's submit-state
// calls before passing them to the controller.
class PhoneErrorView : public DebugItemContentView,
                       public kit::ScrollViewDelegate,
                       public RadioTitleViewDelegate,
                       public SetSubmitButtonStateProtocol,
                       public DebugItemTextFieldListener {
public:
    // How far the page moves up while a field is edited.
    static constexpr float kKeyboardLift = 105;

    // The frame's width sizes the radio rows, while the inner scroll view and the item view take
    // the full screen width.
    static std::shared_ptr<PhoneErrorView> create(const kit::Rect& frame,
                                                  std::weak_ptr<SetSubmitButtonStateProtocol> delegate,
                                                  std::shared_ptr<BorderTextFieldDataSourceImp> dataSource);
    explicit PhoneErrorView(const kit::Rect& frame) : DebugItemContentView(frame) {}
    std::string className() const override { return "PhoneErrorView"; }

    // -1 until a reason is picked; otherwise the row index.
    int getRadioButtonTag() const { return radioTitleView_->getRadioButtonTag(); }

    // Both checks count a chosen reason; the three overrides below just delegate to the item view.
    bool debugContentIsValidate() override;
    bool debugContentIsChanged() override;
    std::optional<std::string> getDebugMainInfo() override { return debugItemView_->getDebugMainInfo(); }
    std::string getUserPhoneNumber() override { return debugItemView_->getUserPhoneNumber(); }
    void hideKeyBoard() override { debugItemView_->hideKeyBoard(); }

    void radioButtonClicked(kit::Button& button) override;
    // Called by the item view. Reason 1 forces submit on; otherwise the given value is forwarded.
    void setSubmitButtonEnable(bool enable) override;
    // Lifts the page for the keyboard; see kKeyboardLift.
    void debugItemFieldDidBeginEditing(kit::TextField& field) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(kit::ScrollView& scrollView) override;

    const std::shared_ptr<kit::ScrollView>& scrollBgView() const { return scrollBgView_; }
    const std::shared_ptr<RadioTitleView>& radioTitleView() const { return radioTitleView_; }
    const std::shared_ptr<DebugItemBaseView>& debugItemView() const { return debugItemView_; }
    bool animationFinished() const { return animationFinished_; }

private:
    // Weak, because the controller owns this view through phoneErrorView_.
    std::weak_ptr<SetSubmitButtonStateProtocol> delegate_;
    // The scroll view inside this view; it is both lifted for the keyboard and watched for
    // scrolls.
    std::shared_ptr<kit::ScrollView> scrollBgView_;
    std::shared_ptr<RadioTitleView> radioTitleView_;
    std::shared_ptr<DebugItemBaseView> debugItemView_;
    // True while no lift animation is running. It starts true so scrolls are handled before any
    // edit.
    bool animationFinished_ = true;
};

// Fills in the DebugItemBaseController hooks for phone errors: the error code, prefix, title and
// record codes.
class PhoneErrorController : public DebugItemBaseController {
public:
    // Correct-number cap, longer than the 11-unit reporter phone.
    static constexpr size_t kMaxPhoneLength = 15;

    static std::shared_ptr<PhoneErrorController> initWithAreaCode(const std::string& areaCode,
                                                                  const std::string& poiUid);
    std::string className() const override { return "PhoneErrorController"; }
    int getDebugErrorCode() const override { return ReportErrorRequest::kPhoneError; }
    std::string getTitleTextFieldViewPrefixText() const override { return ReportErrorRequest::kMerchantPhone; }
    std::shared_ptr<BorderTextFieldDataSourceImp> getTitleTextFieldDataSourceWithDefaultText(
        const std::string& text) override;
    std::shared_ptr<DebugItemContentView> getDebugContentViewWithDataSource(
        const std::shared_ptr<BorderTextFieldDataSourceImp>& dataSource) override;
    // "_551" for a number that cannot be reached, "_552" for another place's number.
    void appendOtherDetailStrToStr(std::string& text) override;
    std::string formTitle() const override { return "电话错误"; }
    // Record codes for appearing and disappearing.
    std::string appearCode() const override { return "SP"; }
    std::string disappearCode() const override { return "SPC"; }

    const std::shared_ptr<PhoneErrorView>& phoneErrorView() const { return phoneErrorView_; }

private:
    // Kept so the reason can be read when the report text is assembled.
    std::shared_ptr<PhoneErrorView> phoneErrorView_;
};
