/*
 * These functions make up the "address does not exist" error form. AddrNoExistView shows the radio
 * reasons, a contact phone below them and, only while the reason at kOtherReason is chosen, a
 * description box in the slot above the phone. Every reason change and every description edit
 * tells the weak delegate whether submit may be enabled. AddrNoExistController supplies the five
 * titles, whose positions are the radio tags, and appends the chosen reason and description to the
 * report text. When a field starts editing, movePage lifts the page. Once that animation has
 * ended, the next scroll hides the keyboard and shrinks the content back.
 */
#include "feedback/screens/errors/addr_no_exist_controller.h"

#include "context/auxiliary_func.h"
#include "context/context.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/text_field_tip.h"

namespace {

// These record codes are indexed by the radio tag, 0 to 4.
const char* const kReasonCodes[] = {"SQC", "SQD", "SQE", "SQF", "SQG"};

}  // namespace

std::shared_ptr<AddrNoExistView> AddrNoExistView::create(const kit::Rect& frame,
                                                         std::weak_ptr<SetSubmitButtonStateProtocol> delegate,
                                                         const std::vector<std::string>& radioTitleArray) {
    auto view = std::make_shared<AddrNoExistView>(frame);
    view->delegate_ = std::move(delegate);
    Context& context = Context::current();
    const float screenWidth = context.screenWidth();

    view->scrollBgView_ = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, screenWidth, context.screenHeight() - 45});
    view->scrollBgView_->showsVerticalScrollIndicator = true;
    view->scrollBgView_->showsHorizontalScrollIndicator = false;
    view->scrollBgView_->delegate = std::static_pointer_cast<kit::TextViewDelegate>(view);
    view->addSubview(view->scrollBgView_);

    view->radioTitleView_ = RadioTitleView::create({16, 16, frame.size.width - 32, 0},
                                                   std::static_pointer_cast<RadioTitleViewDelegate>(view), -1,
                                                   radioTitleArray);
    view->scrollBgView_->addSubview(view->radioTitleView_);
    // y0_ is the top of the slot below the radios, where the phone sits until a description box is
    // shown.
    view->y0_ = view->radioTitleView_->frame().maxY() + 8;

    view->borderImageView_ =
        ViewGenerator::getStretchableImageViewWithRect({8, view->y0_, screenWidth - 16, 86}, "borderImage");
    view->borderImageView_->userInteractionEnabled = true;
    view->inputTextView_ = std::make_shared<kit::TextView>(kit::Rect{3, 4, screenWidth - 22, 80});
    view->inputTextView_->font = kit::Font::system(15);
    view->inputTextView_->placeholder = "请详细描述报错内容";
    view->inputTextView_->placeholderColor = kit::Color::white(2.0f / 3);
    view->inputTextView_->setTextViewDelegate(std::static_pointer_cast<kit::TextViewDelegate>(view));
    view->borderImageView_->addSubview(view->inputTextView_);

    view->textFieldTipDelegateObject_ = std::make_shared<TextFieldTipDelegateObject>(
        std::static_pointer_cast<TextFieldTipDelegateProtocol>(view));
    view->contactInfoView_ = std::make_shared<ContactInfoView>(kit::Rect{8, view->y0_, screenWidth - 16, 0},
                                                               view->textFieldTipDelegateObject_, 1);
    view->scrollBgView_->addSubview(view->contactInfoView_);
    return view;
}

std::optional<std::string> AddrNoExistView::getInputTextViewText() const {
    // An empty view gives nullopt. Text made only of spaces gives an empty string after trimming,
    // which appendOtherDetailStrToStr skips.
    if (inputTextView_->text().empty()) return std::nullopt;
    return AuxiliaryFunc::strAfterTrim(inputTextView_->text());
}

std::string AddrNoExistView::getUserPhoneNumber() { return contactInfoView_->textField().text(); }

void AddrNoExistView::moveContactTo(float y) {
    kit::Rect frame = contactInfoView_->frame();
    frame.origin.y = y;
    contactInfoView_->setFrame(frame);
}

void AddrNoExistView::radioButtonClicked(kit::Button& button) {
    const int reason = button.tag;
    // Tags outside 0 to 4 send no record, which keeps the array index in range.
    if (reason >= 0 && reason < 5) Context::current().addRecord(kReasonCodes[reason]);
    if (auto delegate = delegate_.lock())
        delegate->setSubmitButtonEnable(reason != kOtherReason || !inputTextView_->text().empty());
    const bool shown = borderImageView_->superview() != nullptr;
    // The box is added or removed only when its state really changes. The phone moves to 8 below
    // the box, so with the box at y0_ and 86 high it lands at y0_ + 94, and returns to y0_ when
    // the box is removed.
    if (reason == kOtherReason && !shown) {
        scrollBgView_->addSubview(borderImageView_);
        moveContactTo(borderImageView_->frame().maxY() + 8);
    } else if (reason != kOtherReason && shown) {
        // Editing ends before the box is removed, so the keyboard does not stay up for a view that
        // has left the page.
        if (inputTextView_->isEditing()) inputTextView_->resignFirstResponder();
        borderImageView_->removeFromSuperview();
        moveContactTo(y0_);
    }
}

void AddrNoExistView::didChange(kit::TextView& textView) {
    // The text view is on the page only while the description reason is chosen, so its trimmed
    // text alone decides.
    if (auto delegate = delegate_.lock())
        delegate->setSubmitButtonEnable(!AuxiliaryFunc::isEmptyAfterTrim(textView.text()));
}

void AddrNoExistView::textFieldDidChange(kit::TextField& field) {
    const std::string filtered = ContactPhone::filtered(field.text());
    if (filtered != field.text()) field.setText(filtered);
}

std::optional<bool> AddrNoExistView::textFieldTextIsValidate(kit::TextField& field) {
    // Only the contact field is checked, and any other field passes.
    if (&field == &contactInfoView_->textField()) return ContactPhone::isValid(field.text());
    return true;
}

void AddrNoExistView::hideKeyBoard() {
    if (inputTextView_->isEditing()) inputTextView_->resignFirstResponder();
    contactInfoView_->textField().endEditing(true);
}

bool AddrNoExistView::debugContentIsValidate() {
    if (inputTextView_->isEditing()) inputTextView_->resignFirstResponder();
    TextField_Tip& contact = contactInfoView_->textField();
    contact.endEditing(true);
    // Once more: a field that was not being edited shows its verdict now.
    contact.endEditing(true);
    // With no reason chosen the form is invalid whatever the phone holds.
    if (getRadioButtonTag() < 0) return false;
    return ContactPhone::isValid(contact.text());
}

bool AddrNoExistView::debugContentIsChanged() {
    // The description needs no check of its own, because it can only be filled once a reason is
    // chosen.
    return getRadioButtonTag() >= 0 || !contactInfoView_->textField().text().empty();
}

void AddrNoExistView::movePage(float y) {
    const kit::Size size = scrollBgView_->frame().size;
    // The content grows only when the offset y would otherwise lie past its end.
    if (scrollBgView_->contentSize().height < size.height + y) scrollBgView_->setContentSize({size.width, size.height + y});
    // While this flag is false, scrollViewDidScroll ignores the animated move instead of treating
    // it as the user scrolling away.
    animationFinished_ = false;
    scrollBgView_->setContentOffset({0, y}, true);
}

void AddrNoExistView::didBeginEditing(kit::TextField& field) {
    Context& context = Context::current();
    context.addRecord("SQB");
    if (context.isIpad()) return;
    const kit::Rect inPage = field.convertRectTo(field.bounds(), scrollBgView_.get());
    // The point 45 below the field comes to rest 200 points above the page's bottom.
    movePage(inPage.maxY() + 45 - (context.screenHeight() - 245));
}

void AddrNoExistView::didBeginEditing(kit::TextView& textView) {
    Context& context = Context::current();
    context.addRecord("SQA");
    if (context.isIpad()) return;
    const kit::Rect inPage = textView.convertRectTo(textView.bounds(), scrollBgView_.get());
    // The text view's top comes to rest 8 points below the page's top.
    movePage(inPage.origin.y - 8);
}

void AddrNoExistView::scrollViewDidEndScrollingAnimation(kit::ScrollView& scrollView) {
    if (&scrollView == scrollBgView_.get()) animationFinished_ = true;
}

void AddrNoExistView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (&scrollView != scrollBgView_.get() || Context::current().isIpad() || !animationFinished_) return;
    const kit::Size size = scrollView.frame().size;
    // A content size equal to the frame means nothing was lifted, so the keyboard is left alone.
    if (scrollView.contentSize() == size) return;
    hideKeyBoard();
    scrollView.setContentSize(size);
}

std::shared_ptr<AddrNoExistController> AddrNoExistController::initWithPoiUid(const std::string& poiUid) {
    auto form = std::make_shared<AddrNoExistController>();
    form->setUpWithPoiUid(poiUid);
    // Swiping right does not close this form.
    form->setEnableSwipeRightReturn(false);
    return form;
}

std::vector<std::string> AddrNoExistController::getRadioTitleArrayDataSource() {
    // The positions become the radio tags, which radioButtonClicked and appendOtherDetailStrToStr
    // read as reason numbers.
    return {"停业中", "已拆迁", "已搬迁", "没找到", "其他"};
}

std::shared_ptr<DebugItemContentView> AddrNoExistController::getRadioTitleViewWithDataSource(
    const std::vector<std::string>& titles) {
    addrNoExistView_ = AddrNoExistView::create(
        ViewHelper::getCommonPageFrame(), std::dynamic_pointer_cast<SetSubmitButtonStateProtocol>(shared_from_this()),
        titles);
    return addrNoExistView_;
}

void AddrNoExistController::appendOtherDetailStrToStr(std::string& text) {
    const int reason = addrNoExistView_ ? addrNoExistView_->getRadioButtonTag() : -1;
    if (reason < 0 || reason > AddrNoExistView::kOtherReason) return;
    // The reason is appended as 511 + tag, so tag 1 appends "_512". A description follows only for
    // kOtherReason, as "-" and the trimmed text.
    text += "_" + std::to_string(511 + reason);
    if (reason != AddrNoExistView::kOtherReason) return;
    const std::optional<std::string> description = addrNoExistView_->getInputTextViewText();
    if (description && !description->empty()) text += "-" + *description;
}
