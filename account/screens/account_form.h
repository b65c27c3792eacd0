// What the account forms share: field rules, the boxes their fields sit in, and the one-shot
// marks (a forced failure and a waiting tip) that the next check of a field shows.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "context/auxiliary_func.h"
#include "ui/base/base_view_controller.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/inputs/text_field_tip_delegate_object.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

namespace AccountText {

// Lengths are counted in UTF-16 units, as the forms' limits are.
size_t length(const std::string& text);
// The longest beginning of at most `units` units that ends on a whole character.
std::string cutToUnits(const std::string& text, size_t units);
// Without its last character (a whole one, never half a surrogate pair).
std::string dropLastCharacter(const std::string& text);
// Cut to `units`, then shortened from the end until only decimal digits are left.
std::string digitsOnly(const std::string& text, size_t units);

// Wrong on submit: empty, shorter than 11 or not all digits.
bool phoneIsWrong(const std::string& text);
// Wrong on submit: empty, 1 to 5 long, or other than letters, digits and "_".
bool passwordIsWrong(const std::string& text);
// Unmarked when the user merely leaves the field: empty, or right.
bool phoneLooksValid(const std::string& text);
bool passwordLooksValid(const std::string& text);

}  // namespace AccountText

// A screen of validating fields. Each field has a rule, a one-shot force flag and a waiting
// tip text: the next check of the field fails when the flag is set (clearing it) and shows the
// tip (clearing it too); without a tip the field shows the red cross.
class AccountFormScreen : public BaseViewController, public TextFieldTipDelegateProtocol {
public:
    static constexpr float kFieldHeight = 46;

    // Gives the keyboard to the field chosen by focusOnAppear, the first time the screen shows,
    // and records the screen's appearance code.
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::optional<bool> textFieldTextIsValidate(kit::TextField& field) override;
    std::optional<std::string> getTipMessage(kit::TextField& field) override;
    std::optional<bool> shouldBeginEditing(kit::TextField& field) override;
    void didBeginEditing(kit::TextField& field) override;
    void textFieldDidChange(kit::TextField& field) override;

    // The field's one-shot marks, as the screen sets them.
    bool forced(const kit::TextField& field) const;
    std::optional<std::string> waitingTip(const kit::TextField& field) const;

protected:
    struct FieldRule {
        std::function<bool(const std::string&)> valid;  // besides the force flag
        std::function<std::string(const std::string&)> limit;  // applied on every edit
        std::string beginCode;  // recorded when editing begins
    };
    // The codes recorded each time the screen has appeared and has disappeared.
    void recordAppearanceAs(std::string appeared, std::string disappeared) {
        appearedCode_ = std::move(appeared);
        disappearedCode_ = std::move(disappeared);
    }

    // A field of the screen, its tip delegate and rule; the field takes the screen's look.
    std::shared_ptr<TextField_Tip> addField(int tipLabelPos, const std::string& placeholderKey,
                                            bool secure, bool numberPad, FieldRule rule);
    // The field that takes the keyboard when the screen opens (it must be on the window).
    void focusOnAppear(const std::shared_ptr<kit::TextField>& field) { initialResponder_ = field; }
    // Sets the force flag (and the tip, when given) for the next check.
    void force(const std::shared_ptr<TextField_Tip>& field,
               std::optional<std::string> tip = std::nullopt);
    // Forces the mark and shows it at once.
    void markWrong(const std::shared_ptr<TextField_Tip>& field, std::optional<std::string> tip);

    // The stretched box behind fields, taking touches, and a divider inside it at y.
    std::shared_ptr<kit::ImageView> addBox(const std::shared_ptr<kit::View>& parent, kit::Rect frame);
    static void addDivider(kit::View& box, float y);
    // Places a field in its box: (3, y, box width − 6, 46), left gap 11, clear.
    static void placeField(kit::View& box, const std::shared_ptr<TextField_Tip>& field, float y);
    // The transparent button over the screen whose tap ends editing.
    std::shared_ptr<kit::Button> addHideKeyboardButton(const std::shared_ptr<kit::View>& parent);
    virtual void hideKeyBoard() {}
    // The centred 80 x 30 text button "forgetPassword", its top at y.
    std::shared_ptr<kit::Button> makeForgetPasswordButton(float y, float fontSize = 15);
    virtual void forgetPasswordBtnClick() {}

    // The form of the phone and password changes: the title, the tick button, the background,
    // the button that ends editing and one box with the three fields in order; returns the box.
    std::shared_ptr<kit::ImageView> layOutThreeFieldForm(const std::string& titleKey,
                                                         const std::array<std::shared_ptr<TextField_Tip>, 3>& fields);
    static void endEditing(std::initializer_list<std::shared_ptr<TextField_Tip>> fields);

    // How a refusal that concerns no field is told: an "ok" alert, or the alert for its code
    // (which offers the login for a session that ended).
    enum class RefusalAlert { ok, forCode };
    // The answer of a form's request has come: the loading view goes; without an answer the
    // user reads "netError" and the result is false.
    bool answerCame(bool hasResult, RefusalAlert alert);
    // A refused request: the code's text under the field named for the code, else in an alert.
    void showRefusal(int code, std::initializer_list<std::pair<int, std::shared_ptr<TextField_Tip>>> fieldsByCode,
                     RefusalAlert alert);
    // The success alert, then back to the screen below.
    void showSuccessAlertThenPop(const std::shared_ptr<kit::AlertView>& alert);
    // A closed session alert ("reLogIn", "logInAtTheSameTime") goes to the session handling;
    // false for every other alert.
    bool sessionAlertClosed(kit::AlertView& alert, int index);

    // An alert with an empty title, the message and "ok", the screen as delegate, listed.
    void showOkAlert(const std::string& message);
    // A button-less alert with the message, the screen as delegate, listed.
    std::shared_ptr<kit::AlertView> makeSuccessAlert(const std::string& messageKey);
    // Shows the success alert and dismisses it after 0.5 s (while the screen lives), then
    // runs `then`.
    void showSuccessAlertThen(const std::shared_ptr<kit::AlertView>& alert, std::function<void()> then);
    // Lays the known success messages out on one line.
    void willPresentAlertView(kit::AlertView& alert) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    // Every closed alert; the alert is already off the context's list.
    virtual void alertClosed(kit::AlertView&, int) {}

    std::shared_ptr<AccountFormScreen> selfPtr() {
        return std::static_pointer_cast<AccountFormScreen>(shared_from_this());
    }
    template <class T>
    std::shared_ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

private:
    void hideKeyboardTapped() { hideKeyBoard(); }
    void forgetPasswordTapped() { forgetPasswordBtnClick(); }

    struct Field {
        std::weak_ptr<TextField_Tip> field;
        std::shared_ptr<TextFieldTipDelegateObject> delegate;
        FieldRule rule;
        bool force = false;
        std::optional<std::string> tip;
    };
    Field* fieldOf(const kit::TextField& field);
    const Field* fieldOf(const kit::TextField& field) const;
    std::vector<Field> fields_;
    std::weak_ptr<kit::TextField> initialResponder_;
    std::string appearedCode_, disappearedCode_;
    std::shared_ptr<kit::Button> hideKeyBoardBtn_;
};
