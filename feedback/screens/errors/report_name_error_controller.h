// The name-error form: the place's name corrected, its merchant type (from the category
// picker) and the reporter's phone; its page is the layout "ReportNameErrorView".
#pragma once

#include <memory>
#include <string>

#include "feedback/requests/report_error_request.h"
#include "kit/ui/containers/scroll_view.h"
#include "search/records/poi.h"
#include "ui/base/base_view_controller.h"
#include "ui/inputs/text_field_tip_delegate_object.h"
#include "ui/waiting/loading_animation_view.h"

class FeedbackResult;
class FilterDataSource;
class TextField_Tip;

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit

// Serves as delegate for its own tip text field and for the loading animation through its bases,
// and as the owner object whose outlets and actions the layout fills in.
class ReportNameErrorController : public BaseViewController,
                                  public TextFieldTipDelegateProtocol,
                                  public LoadingAnimationViewDelegate {
public:
    static constexpr const char* kLayoutName = "ReportNameErrorView";
    static constexpr int kPhoneFieldTag = 2;
    // Expected character count for the reporter's phone.
    static constexpr size_t kPhoneLength = 11;

    // The only way in: the place given here is kept in poi_ and read back through poi().
    static std::shared_ptr<ReportNameErrorController> initWithPoi(std::shared_ptr<Poi> poi);
    ~ReportNameErrorController() override;
    std::string className() const override { return "ReportNameErrorController"; }

    // The page built in code, under the layout's name; the owner's outlets and actions are set.
    static void registerLayout();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    void modalBlackBackGroundViewClosed() override;

    // The layout's actions.
    void textFieldDidChanged(kit::Control& field);
    // The three touch phases of merchantTypeBtn; the release inside the button is the one separate
    // from a drag that ends outside it.
    void merchantTypeTouchDown();
    void merchantTypeTouchUpInside();
    void merchantTypeTouchUpOutSide();
    // The category picker's answer.
    void filterFinishedWithMainIndex(int mainIndex, int subIndex);

    // A const check of the phone field's current text; it changes no state.
    bool validatePhoneNum() const;

    std::optional<bool> textFieldTextIsValidate(kit::TextField& field) override;
    std::optional<bool> shouldChangeCharacters(kit::TextField& field, kit::Range range,
                                               const std::string& text) override;
    void didBeginEditing(kit::TextField& field) override;
    void didEndEditing(kit::TextField& field) override;
    std::optional<bool> shouldReturn(kit::TextField& field) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    // Receives the outcome of the request held in reportErrorRequest_.
    void requestFinished(const std::shared_ptr<FeedbackResult>& result);

    // Outlets of the layout.
    std::shared_ptr<kit::ScrollView> nameErrorView;
    // Outlets are raw, non-owning pointers and stay null until the layout sets them.
    kit::TextField* nameTF = nullptr;
    TextField_Tip* phoneNumTF = nullptr;
    kit::Button* merchantTypeBtn = nullptr;
    kit::Label* merchantTypeContentLabel = nullptr;
    // Grey text shown while the type label is empty; never sent.
    kit::Label* merchantTypePlaceholderLabel = nullptr;
    kit::ImageView* topBorderImageView = nullptr;
    kit::ImageView* contactBorderImageView = nullptr;
    kit::ImageView* lineImageView = nullptr;
    kit::ImageView* triangleImageView = nullptr;

    const std::shared_ptr<Poi>& poi() const { return poi_; }
    bool contentChanged() const { return contentChanged_; }
    const std::shared_ptr<ReportErrorRequest>& reportErrorRequest() const { return reportErrorRequest_; }

private:
    void initializeView();
    // Puts a chosen merchant type into the label pair below.
    void showMerchantType(const std::string& type);
    void endEditing();

    // Shared ownership keeps the place alive for the whole form, even if the screen that opened it
    // is gone.
    std::shared_ptr<Poi> poi_;
    // Held so a request can outlive a single call; exposed read-only by reportErrorRequest().
    std::shared_ptr<ReportErrorRequest> reportErrorRequest_;
    std::shared_ptr<TextFieldTipDelegateObject> tipDelegateObject_;
    std::shared_ptr<FilterDataSource> merchantTypeDS_;
    // Non-owning pointer to the field being edited, or null when none is.
    kit::TextField* currEditingTF_ = nullptr;
    // Starts false; contentChanged() reports it.
    bool contentChanged_ = false;
    bool focused_ = false;
};
