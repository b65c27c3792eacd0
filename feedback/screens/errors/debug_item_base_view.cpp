/*
 * Builds and runs the content of the field error forms: a title field with the corrected value
 * above a contact box with the reporter's phone. Both fields report to one tip delegate object
 * that forwards to this view. Each edit is filtered as it is typed, and each title edit tells the
 * form whether submit is allowed. The form later asks the view to validate, whether anything
 * changed since it was built, and for the two values it sends. ContactPhone holds the phone rules,
 * with lengths counted in UTF-16 units.
 */
#include "feedback/screens/errors/debug_item_base_view.h"

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/base/utf16.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/controls/text_input.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/text_field_tip.h"

namespace {

// Dashes are removed only for the digit test; the field keeps them.
std::string withoutDashes(std::string text) {
    std::erase(text, '-');
    return text;
}

}  // namespace

namespace ContactPhone {

std::string withoutLastCharacter(const std::string& text) {
    // characterBefore at the end gives the range of the last character, where a surrogate pair
    // counts as one, and the prefix stops at its start.
    const kit::Range last = kit::characterBefore(text, kit::utf16Length(text));
    return kit::utf16Prefix(text, last.location);
}

std::string filtered(const std::string& text) {
    // For example, "1381234567890" (13 digits) is first cut to "13812345678".
    std::string out = kit::utf16Length(text) > kMaxLength ? kit::utf16Prefix(text, kMaxLength) : text;
    while (!out.empty() && !AuxiliaryFunc::isNumberStr(out)) out = withoutLastCharacter(out);
    return out;
}

// filtered caps the text at 11, so only an empty phone or exactly 11 characters passes; "1381234"
// is refused.
bool isValid(const std::string& text) { return text.empty() || kit::utf16Length(text) >= kMaxLength; }

}  // namespace ContactPhone

ContactInfoView::ContactInfoView(const kit::Rect& frame, std::weak_ptr<kit::TextFieldDelegate> delegate,
                                 int textFieldTag)
    : kit::View(frame) {
    const float width = frame.size.width;
    auto label = std::make_shared<kit::Label>(kit::Rect{8, 0, width - 16, 0});
    label->numberOfLines = 0;
    label->font = kit::Font::system(14);
    label->textColor = kit::Color::white(2.0f / 3);
    label->text = Context::current().text("thxImproveMerchantInfo");
    // The label is inset 8 on each side, and its height fits its text within a 1000-point limit.
    label->setFrame({8, 0, width - 16, label->sizeThatFits({width - 16, 1000}).height});
    addSubview(label);

    BorderTextFieldDataSourceImp data;
    data.placeHolderValue = Context::current().text("inputTel");
    data.keyboardType = kit::KeyboardType::NumberPad;
    data.returnKey = kit::ReturnKeyType::Done;
    borderTextFieldView_ = std::make_shared<BorderTextFieldView>(
        kit::Rect{0, label->frame().maxY() + 8, width, 50}, std::move(delegate), data, textFieldTag);
    addSubview(borderTextFieldView_);
    // The box's height is set to the field's bottom, so the height 0 that callers pass is
    // replaced.
    setFrame({frame.origin.x, frame.origin.y, width, borderTextFieldView_->frame().maxY()});
}

TextField_Tip& ContactInfoView::textField() const { return *borderTextFieldView_->textFieldTip(); }

std::shared_ptr<DebugItemBaseView> DebugItemBaseView::create(const kit::Rect& frame,
                                                             std::weak_ptr<SetSubmitButtonStateProtocol> delegate,
                                                             std::shared_ptr<BorderTextFieldDataSourceImp> dataSource,
                                                             bool textFieldBecomeFirstResponder) {
    auto view = std::make_shared<DebugItemBaseView>(frame);
    view->delegate = std::move(delegate);
    // The delegate and data source are set before build, because build reads dataSource_.
    view->dataSource_ = std::move(dataSource);
    view->build(textFieldBecomeFirstResponder);
    return view;
}

void DebugItemBaseView::build(bool focus) {
    const float width = frame().size.width;
    // This works only for a view made with make_shared, which is why build is reached only through
    // create.
    auto self = std::static_pointer_cast<DebugItemBaseView>(shared_from_this());
    textFieldTipDelegateObject_ =
        std::make_shared<TextFieldTipDelegateObject>(std::static_pointer_cast<TextFieldTipDelegateProtocol>(self));
    BorderTextFieldDataSourceImp empty;
    // Without a data source the title field starts empty, with the default placeholder and
    // keyboard.
    const BorderTextFieldDataSource& data = dataSource_ ? *dataSource_ : empty;
    titleBorderTextFieldView_ = std::make_shared<BorderTextFieldView>(
        kit::Rect{8, 8, width - 16, 50}, textFieldTipDelegateObject_, data, kTitleFieldTag);
    addSubview(titleBorderTextFieldView_);
    contactInfoView_ = std::make_shared<ContactInfoView>(
        kit::Rect{8, titleBorderTextFieldView_->frame().maxY() + 8, width - 16, 0}, textFieldTipDelegateObject_,
        kContactFieldTag);
    addSubview(contactInfoView_);
    selfNeedHeight_ = contactInfoView_->frame().maxY();
    // This snapshot is what debugContentIsChanged compares against.
    checkStr_ = titleField().text() + contactField().text();
    if (focus) {
        // The first focus is set by code, so the next title didBeginEditing skips its record.
        recordExceptFirstTime_ = true;
        focusPending_ = true;
    }
}

void DebugItemBaseView::didMoveToWindow() {
    // The field can take the keyboard only once it is on a window.
    if (focusPending_ && window()) {
        focusPending_ = false;
        titleField().becomeFirstResponder();
    }
}

TextField_Tip& DebugItemBaseView::titleField() const { return *titleBorderTextFieldView_->textFieldTip(); }
TextField_Tip& DebugItemBaseView::contactField() const { return contactInfoView_->textField(); }

void DebugItemBaseView::textFieldDidChange(kit::TextField& field) {
    // With no form listening, nothing is filtered either.
    if (delegate.expired()) return;
    // Contact edits are filtered and then return before the submit state is updated, so the phone
    // never changes the submit button.
    if (&field == &contactField()) {
        const std::string filtered = ContactPhone::filtered(field.text());
        if (filtered != field.text()) field.setText(filtered);
        return;
    }
    if (&field != &titleField()) return;
    // The default cap is 2048; AddPhoneController lowers it to 15.
    if (kit::utf16Length(field.text()) > maxTitleTextLen)
        ViewHelper::setTextField(field, static_cast<unsigned>(maxTitleTextLen));
    if (dataSource_ && dataSource_->keyboardType == kit::KeyboardType::NumberPad) {
        std::string text = field.text();
        // For example, "010-123a" loses "a" and stays "010-123".
        while (!text.empty() && !AuxiliaryFunc::isNumberStr(withoutDashes(text)))
            text = ContactPhone::withoutLastCharacter(text);
        if (text != field.text()) field.setText(text);
    }
    const std::string trimmed = AuxiliaryFunc::strAfterTrim(field.text());
    // Submit is allowed only for a non-empty title that differs from the default. On the add-phone
    // form, typing back the exact default area code disables it.
    const bool allowed = !trimmed.empty() && (!dataSource_ || trimmed != dataSource_->textValue);
    if (auto listener = delegate.lock()) listener->setSubmitButtonEnable(allowed);
}

std::optional<bool> DebugItemBaseView::textFieldTextIsValidate(kit::TextField& field) {
    // Only the contact field can be invalid, which covers 1 to 10 digits.
    if (&field == &contactField()) return ContactPhone::isValid(field.text());
    return true;
}

void DebugItemBaseView::didBeginEditing(kit::TextField& field) {
    // The field is remembered so that hideKeyBoard can end its editing.
    currentTextField_ = &field;
    Context& context = Context::current();
    if (&field == &titleField()) {
        if (recordExceptFirstTime_)
            recordExceptFirstTime_ = false;
        else
            context.addRecord("SNA");
    } else if (&field == &contactField()) {
        context.addRecord("SNB");
    }
    if (auto listener = textFieldDelegate.lock()) listener->debugItemFieldDidBeginEditing(field);
}

void DebugItemBaseView::didEndEditing(kit::TextField& field) {
    // This clears only when the field ending is the one that was recorded.
    if (currentTextField_ == &field) currentTextField_ = nullptr;
    if (auto listener = textFieldDelegate.lock()) listener->debugItemFieldDidEndEditing(field);
}

void DebugItemBaseView::hideKeyBoard() {
    // This does nothing when no field is editing or the field is not a TextField_Tip.
    if (auto* field = dynamic_cast<TextField_Tip*>(currentTextField_)) field->endEditing(true);
}

bool DebugItemBaseView::debugContentIsValidate() {
    // The keyboard closes before the fields are checked.
    hideKeyBoard();
    // An empty title shows an alert and blocks sending.
    if (titleField().text().empty()) {
        const std::string ok = "确定";
        AuxiliaryFunc::showAndRegisterAlertView(kit::AlertView::create("", "电话号码长度不够", {}, &ok));
        return false;
    }
    if (ContactPhone::isValid(contactField().text())) return true;
    // A phone of the wrong length marks the contact field through setState and blocks sending.
    contactField().setState();
    return false;
}

bool DebugItemBaseView::debugContentIsChanged() { return titleField().text() + contactField().text() != checkStr_; }

std::optional<std::string> DebugItemBaseView::getDebugMainInfo() {
    const std::string& text = titleField().text();
    // An unchanged title gives nothing, so assembleReportText adds no main piece.
    if (dataSource_ && text == dataSource_->textValue) return std::nullopt;
    return text;
}

std::string DebugItemBaseView::getUserPhoneNumber() { return contactField().text(); }
