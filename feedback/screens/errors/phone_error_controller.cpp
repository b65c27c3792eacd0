/*
 * Builds the phone-error form, which plugs into DebugItemBaseController. PhoneErrorView stacks two
 * reason radio rows, a hint label and a DebugItemBaseView for the correct number inside its own
 * scroll view. It sits between that item view and the controller: the item view's submit-state
 * calls go to PhoneErrorView, which applies the reason rule before passing them on.
 * PhoneErrorController supplies the number field's data source, the content view and the reason
 * suffix. On non-iPad devices, editing lifts the page by kKeyboardLift; the first scroll after
 * that animation hides the keyboard and shrinks the content back.
 */
#include "feedback/screens/errors/phone_error_controller.h"

#include "context/context.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_helper.h"

std::shared_ptr<PhoneErrorView> PhoneErrorView::create(const kit::Rect& frame,
                                                       std::weak_ptr<SetSubmitButtonStateProtocol> delegate,
                                                       std::shared_ptr<BorderTextFieldDataSourceImp> dataSource) {
    auto view = std::make_shared<PhoneErrorView>(frame);
    view->delegate_ = std::move(delegate);
    Context& context = Context::current();
    const float width = frame.size.width;
    const float screenWidth = context.screenWidth();

    view->scrollBgView_ = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, screenWidth, context.screenHeight() - 45});
    view->scrollBgView_->showsVerticalScrollIndicator = true;
    view->scrollBgView_->showsHorizontalScrollIndicator = false;
    view->scrollBgView_->delegate = std::static_pointer_cast<kit::ScrollViewDelegate>(view);
    view->addSubview(view->scrollBgView_);

    // Default tag -1 means no reason is chosen at first. Row 0 is "cannot be reached" and row 1 is
    // "not this merchant". The view itself is the radio delegate, held weakly.
    view->radioTitleView_ = RadioTitleView::create({16, 16, width - 32, 0}, view, -1, {"打不通", "不是此商户"});
    view->scrollBgView_->addSubview(view->radioTitleView_);

    auto label = std::make_shared<kit::Label>(kit::Rect{16, view->radioTitleView_->frame().maxY() + 16,
                                                        screenWidth - 26, 0});
    label->numberOfLines = 0;
    label->font = kit::Font::system(14);
    label->textColor = kit::Color::white(2.0f / 3);
    label->text = "如知晓正确电话，请填写";
    label->setFrame({16, label->frame().origin.y, screenWidth - 26, label->sizeThatFits({screenWidth - 26, 1000}).height});
    view->scrollBgView_->addSubview(label);

    // Height starts at zero and is set just below from selfNeedHeight once the title length cap is
    // in place. The item view reports submit state to this view, not to the controller.
    view->debugItemView_ = DebugItemBaseView::create({0, label->frame().maxY(), screenWidth, 0},
                                                     std::static_pointer_cast<SetSubmitButtonStateProtocol>(view),
                                                     std::move(dataSource), false);
    view->debugItemView_->textFieldDelegate = std::static_pointer_cast<DebugItemTextFieldListener>(view);
    // Caps the correct-number field at 15 characters.
    view->debugItemView_->maxTitleTextLen = PhoneErrorController::kMaxPhoneLength;
    view->debugItemView_->setFrame(
        {0, label->frame().maxY(), screenWidth, view->debugItemView_->selfNeedHeight()});
    view->scrollBgView_->addSubview(view->debugItemView_);
    return view;
}

// Picking either reason records "SPA" or "SPB" and enables submit unconditionally.
void PhoneErrorView::radioButtonClicked(kit::Button& button) {
    Context::current().addRecord(button.tag == 0 ? "SPA" : "SPB");
    if (auto delegate = delegate_.lock()) delegate->setSubmitButtonEnable(true);
}

void PhoneErrorView::setSubmitButtonEnable(bool enable) {
    // Another place's number is worth a report even without the right one.
    if (auto delegate = delegate_.lock()) delegate->setSubmitButtonEnable(getRadioButtonTag() == 1 ? true : enable);
}

// A chosen reason plus a valid reporter phone is enough, even with the number field left empty;
// otherwise the item view's own check decides.
bool PhoneErrorView::debugContentIsValidate() {
    if (getRadioButtonTag() >= 0 && ContactPhone::isValid(debugItemView_->getUserPhoneNumber())) return true;
    return debugItemView_->debugContentIsValidate();
}

// Choosing a reason alone counts as a change.
bool PhoneErrorView::debugContentIsChanged() {
    return getRadioButtonTag() >= 0 || debugItemView_->debugContentIsChanged();
}

void PhoneErrorView::debugItemFieldDidBeginEditing(kit::TextField&) {
    // On iPad the page is never lifted.
    if (Context::current().isIpad()) return;
    const kit::Size size = scrollBgView_->frame().size;
    // Grows the content by the lift so the 105-point offset can be reached. The flag keeps scroll
    // events fired during this animation from undoing the lift.
    scrollBgView_->setContentSize({size.width, size.height + kKeyboardLift});
    animationFinished_ = false;
    scrollBgView_->setContentOffset({0, kKeyboardLift}, true);
}

// Re-arms scrollViewDidScroll once the lift animation ends.
void PhoneErrorView::scrollViewDidEndScrollingAnimation(kit::ScrollView&) { animationFinished_ = true; }

void PhoneErrorView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (Context::current().isIpad() || !animationFinished_) return;
    const kit::Size size = scrollView.frame().size;
    // Content equal to the frame means the page is not lifted, so there is nothing to undo.
    // Otherwise the first scroll hides the keyboard and restores the original size.
    if (scrollView.contentSize() == size) return;
    debugItemView_->hideKeyBoard();
    scrollView.setContentSize(size);
}

std::shared_ptr<PhoneErrorController> PhoneErrorController::initWithAreaCode(const std::string& areaCode,
                                                                            const std::string& poiUid) {
    auto form = std::make_shared<PhoneErrorController>();
    form->setUpWithDefaultText(areaCode, poiUid);
    return form;
}

std::shared_ptr<BorderTextFieldDataSourceImp> PhoneErrorController::getTitleTextFieldDataSourceWithDefaultText(
    const std::string& text) {
    // Number field setup: placeholder text, number pad keyboard and a Next return key.
    return makeDataSource(text, "可输入座机或手机", kit::KeyboardType::NumberPad, kit::ReturnKeyType::Next);
}

std::shared_ptr<DebugItemContentView> PhoneErrorController::getDebugContentViewWithDataSource(
    const std::shared_ptr<BorderTextFieldDataSourceImp>& dataSource) {
    // The controller, cast to SetSubmitButtonStateProtocol, is held weakly by the view. The member
    // is kept so appendOtherDetailStrToStr can read the chosen reason.
    phoneErrorView_ = PhoneErrorView::create(ViewHelper::getCommonPageFrame(),
                                             std::dynamic_pointer_cast<SetSubmitButtonStateProtocol>(shared_from_this()),
                                             dataSource);
    return phoneErrorView_;
}

void PhoneErrorController::appendOtherDetailStrToStr(std::string& text) {
    // No view or no reason (-1) appends nothing; for example "abc" with reason 0 becomes
    // "abc_551".
    const int reason = phoneErrorView_ ? phoneErrorView_->getRadioButtonTag() : -1;
    if (reason == 0) text += "_551";
    if (reason == 1) text += "_552";
}
