// The content of the error forms: the corrected value (the title field) over the reporter's
// contact phone, and what a form asks of its content.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/base/view.h"
#include "ui/inputs/border_text_field_view.h"
#include "ui/inputs/text_field_tip_delegate_object.h"

class TextField_Tip;

// How a content view tells its form whether the report may be sent.
class SetSubmitButtonStateProtocol {
public:
    virtual ~SetSubmitButtonStateProtocol() = default;
    virtual void setSubmitButtonEnable(bool enable) = 0;
};

// Told when a field of a content view begins or ends editing (the page that holds it moves for
// the keyboard).
class DebugItemTextFieldListener {
public:
    virtual ~DebugItemTextFieldListener() = default;
    virtual void debugItemFieldDidBeginEditing(kit::TextField&) {}
    virtual void debugItemFieldDidEndEditing(kit::TextField&) {}
};

// What the form asks of its content view.
class DebugItemBaseViewProtocol {
public:
    virtual ~DebugItemBaseViewProtocol() = default;
    // YES when the content may be sent; when not, the view shows why.
    virtual bool debugContentIsValidate() = 0;
    virtual bool debugContentIsChanged() = 0;
    // The corrected value, or nothing.
    virtual std::optional<std::string> getDebugMainInfo() = 0;
    virtual std::string getUserPhoneNumber() = 0;
    virtual void hideKeyBoard() = 0;
};

class DebugItemContentView : public kit::View, public DebugItemBaseViewProtocol {
public:
    using kit::View::View;
};

// Phone numbers the contact fields take: digits only, at most 11; a number of 1 to 10 digits
// cannot be sent.
namespace ContactPhone {
constexpr size_t kMaxLength = 11;
// Without its last whole character (a surrogate pair goes as one).
std::string withoutLastCharacter(const std::string& text);
// Cut to 11 characters, then the last character dropped until only digits remain.
std::string filtered(const std::string& text);
bool isValid(const std::string& text);
}  // namespace ContactPhone

// The contact box: a grey thank-you line over a bordered phone field.
class ContactInfoView : public kit::View {
public:
    ContactInfoView(const kit::Rect& frame, std::weak_ptr<kit::TextFieldDelegate> delegate, int textFieldTag);
    std::string className() const override { return "ContactInfoView"; }
    const std::shared_ptr<BorderTextFieldView>& borderTextFieldView() const { return borderTextFieldView_; }
    TextField_Tip& textField() const;

private:
    std::shared_ptr<BorderTextFieldView> borderTextFieldView_;
};

class DebugItemBaseView : public DebugItemContentView, public TextFieldTipDelegateProtocol {
public:
    static constexpr int kTitleFieldTag = 2;
    static constexpr int kContactFieldTag = 1;
    static constexpr size_t kDefaultMaxTitleTextLen = 2048;

    // With focus YES the title field takes the keyboard as soon as it is on a window.
    static std::shared_ptr<DebugItemBaseView> create(const kit::Rect& frame,
                                                     std::weak_ptr<SetSubmitButtonStateProtocol> delegate,
                                                     std::shared_ptr<BorderTextFieldDataSourceImp> dataSource,
                                                     bool textFieldBecomeFirstResponder);
    explicit DebugItemBaseView(const kit::Rect& frame) : DebugItemContentView(frame) {}
    std::string className() const override { return "DebugItemBaseView"; }

    std::weak_ptr<SetSubmitButtonStateProtocol> delegate;
    std::weak_ptr<DebugItemTextFieldListener> textFieldDelegate;
    size_t maxTitleTextLen = kDefaultMaxTitleTextLen;

    bool debugContentIsValidate() override;
    bool debugContentIsChanged() override;
    std::optional<std::string> getDebugMainInfo() override;
    std::string getUserPhoneNumber() override;
    void hideKeyBoard() override;

    // The fields' events, through the tip object.
    std::optional<bool> textFieldTextIsValidate(kit::TextField& field) override;
    void textFieldDidChange(kit::TextField& field) override;
    void didBeginEditing(kit::TextField& field) override;
    void didEndEditing(kit::TextField& field) override;

    TextField_Tip& titleField() const;
    TextField_Tip& contactField() const;
    const std::shared_ptr<BorderTextFieldView>& titleBorderTextFieldView() const { return titleBorderTextFieldView_; }
    const std::shared_ptr<ContactInfoView>& contactInfoView() const { return contactInfoView_; }
    float selfNeedHeight() const { return selfNeedHeight_; }
    kit::TextField* currentTextField() const { return currentTextField_; }

    void didMoveToWindow() override;

private:
    void build(bool focus);

    std::shared_ptr<BorderTextFieldDataSourceImp> dataSource_;
    std::shared_ptr<TextFieldTipDelegateObject> textFieldTipDelegateObject_;
    std::shared_ptr<BorderTextFieldView> titleBorderTextFieldView_;
    std::shared_ptr<ContactInfoView> contactInfoView_;
    std::string checkStr_;
    kit::TextField* currentTextField_ = nullptr;
    bool recordExceptFirstTime_ = false;
    bool focusPending_ = false;
    float selfNeedHeight_ = 0;
};
