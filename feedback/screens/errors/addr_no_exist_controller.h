// The place-missing form: one of five reasons ("其他" with a description), and the reporter's
// phone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feedback/screens/errors/debug_item_base_controller.h"
#include "feedback/screens/errors/radio_title_view.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/text_view.h"

namespace kit {
class ImageView;
}

// The reason form's content: a radio list of reasons and a bordered description box inside a
// scroll view, with the contact box below. The view listens to its own radio list and description
// box itself, and it gets the contact field's events through its tip delegate object.
class AddrNoExistView : public DebugItemContentView,
                        public TextFieldTipDelegateProtocol,
                        public RadioTitleViewDelegate,
                        public kit::TextViewDelegate {
public:
    // This is the radio tag of "其他", the reason whose typed description goes into the report.
    static constexpr int kOtherReason = 4;

    // The form is held only weakly, so the view does not keep its form alive; the titles fill the
    // radio list.
    static std::shared_ptr<AddrNoExistView> create(const kit::Rect& frame,
                                                   std::weak_ptr<SetSubmitButtonStateProtocol> delegate,
                                                   const std::vector<std::string>& radioTitleArray);
    explicit AddrNoExistView(const kit::Rect& frame) : DebugItemContentView(frame) {}
    std::string className() const override { return "AddrNoExistView"; }

    int getRadioButtonTag() const { return radioTitleView_->getRadioButtonTag(); }
    // Trimmed of white space and line breaks; nothing without text.
    std::optional<std::string> getInputTextViewText() const;

    bool debugContentIsValidate() override;
    bool debugContentIsChanged() override;
    // This always gives nothing, so assembleReportText adds no "-prefix:" piece for this form. The
    // chosen reason reaches the text through the form's appendOtherDetailStrToStr instead.
    std::optional<std::string> getDebugMainInfo() override { return std::nullopt; }
    // With no main piece, this phone is the only thing that can make assembleReportText start with
    // "_" and the code.
    std::string getUserPhoneNumber() override;
    void hideKeyBoard() override;

    void radioButtonClicked(kit::Button& button) override;
    // The contact field.
    void textFieldDidChange(kit::TextField& field) override;
    std::optional<bool> textFieldTextIsValidate(kit::TextField& field) override;
    void didBeginEditing(kit::TextField& field) override;
    // The description.
    void didBeginEditing(kit::TextView& textView) override;
    void didChange(kit::TextView& textView) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(kit::ScrollView& scrollView) override;

    const std::shared_ptr<kit::ScrollView>& scrollBgView() const { return scrollBgView_; }
    const std::shared_ptr<RadioTitleView>& radioTitleView() const { return radioTitleView_; }
    const std::shared_ptr<kit::ImageView>& borderImageView() const { return borderImageView_; }
    const std::shared_ptr<kit::TextView>& inputTextView() const { return inputTextView_; }
    const std::shared_ptr<ContactInfoView>& contactInfoView() const { return contactInfoView_; }
    bool animationFinished() const { return animationFinished_; }

private:
    void moveContactTo(float y);
    void movePage(float y);

    std::weak_ptr<SetSubmitButtonStateProtocol> delegate_;
    std::shared_ptr<kit::ScrollView> scrollBgView_;
    std::shared_ptr<RadioTitleView> radioTitleView_;
    std::shared_ptr<kit::ImageView> borderImageView_;
    std::shared_ptr<kit::TextView> inputTextView_;
    std::shared_ptr<ContactInfoView> contactInfoView_;
    // It is owned here because the contact box holds its delegate only weakly.
    std::shared_ptr<TextFieldTipDelegateObject> textFieldTipDelegateObject_;
    float y0_ = 0;
    bool animationFinished_ = true;
};

// The place-missing form is built through the base's setUpWithPoiUid, which asks
// getRadioTitleArrayDataSource for the titles and then getRadioTitleViewWithDataSource for the
// content view.
class AddrNoExistController : public DebugItemBaseController {
public:
    static std::shared_ptr<AddrNoExistController> initWithPoiUid(const std::string& poiUid);
    std::string className() const override { return "AddrNoExistController"; }
    // "_" and this code open the text only when a phone was typed. With no phone, the text is just
    // the reason piece that appendOtherDetailStrToStr adds.
    int getDebugErrorCode() const override { return ReportErrorRequest::kPlaceMissing; }
    std::vector<std::string> getRadioTitleArrayDataSource() override;
    std::shared_ptr<DebugItemContentView> getRadioTitleViewWithDataSource(const std::vector<std::string>& titles) override;
    // "_511" to "_515"; the description of "其他" follows as "-" and the text, as typed.
    void appendOtherDetailStrToStr(std::string& text) override;
    std::string formTitle() const override { return "地点不存在"; }
    std::string appearCode() const override { return "SQ"; }
    std::string disappearCode() const override { return "SQH"; }

    const std::shared_ptr<AddrNoExistView>& addrNoExistView() const { return addrNoExistView_; }

private:
    // This pointer keeps its own type because the base's view pointer is private and typed only as
    // the content interface.
    std::shared_ptr<AddrNoExistView> addrNoExistView_;
};
