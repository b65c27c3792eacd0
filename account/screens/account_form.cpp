/*
 * Helpers and a base screen for account forms. The AccountText functions measure and trim text in
 * UTF-16 units, and the validity tests use those lengths. AccountFormScreen registers each field
 * with addField and keeps its rule, force flag and tip in fields_. The text-field delegate calls
 * then find that entry by the field's address. A check consumes the force flag, and getTipMessage
 * consumes the tip. The remaining methods lay out boxes and buttons, and show and dismiss the
 * alerts that answer a form's request.
 */
#include "account/screens/account_form.h"

#include <vector>

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/base/utf16.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/window.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/image_view.h"
#include "ui/waiting/loading_animation_view.h"

namespace AccountText {

namespace {

// Byte offsets where each character starts, with the text's end last.
std::vector<size_t> characterStarts(const std::string& text) {
    // For "aé" the starts are {0, 1, 3}: "é" takes two bytes in UTF-8, and 3 is the end.
    std::vector<size_t> starts;
    size_t at = 0;
    while (at < text.size()) {
        starts.push_back(at);
        const kit::Utf8Char ch = kit::decodeUtf8(text, at);
        // A byte that does not decode (zero bytes) still moves on by one, so the loop always ends.
        at += ch.bytes ? ch.bytes : 1;
    }
    // The end offset makes the second-last entry the start of the last character.
    starts.push_back(text.size());
    return starts;
}

}  // namespace

// Counted in UTF-16 units, so a character outside the basic plane counts as 2.
size_t length(const std::string& text) { return kit::utf16Length(text); }

std::string cutToUnits(const std::string& text, size_t units) {
    size_t used = 0, at = 0;
    while (at < text.size()) {
        const kit::Utf8Char ch = kit::decodeUtf8(text, at);
        // A character is taken only when all its units fit: "a😀" cut to 2 units gives "a", since
        // the emoji needs 2 more.
        if (used + ch.utf16Units() > units) break;
        used += ch.utf16Units();
        at += ch.bytes ? ch.bytes : 1;
    }
    return text.substr(0, at);
}

std::string dropLastCharacter(const std::string& text) {
    const auto starts = characterStarts(text);
    // Empty text gives only {0}, so it comes back unchanged.
    if (starts.size() < 2) return text;
    return text.substr(0, starts[starts.size() - 2]);
}

std::string digitsOnly(const std::string& text, size_t units) {
    // Each pass drops one whole character, until isNumberStr accepts the rest or nothing is left:
    // "12a3" becomes "12a", then "12".
    std::string cut = cutToUnits(text, units);
    while (!cut.empty() && !AuxiliaryFunc::isNumberStr(cut)) cut = dropLastCharacter(cut);
    return cut;
}

bool phoneIsWrong(const std::string& text) {
    // A 10-unit number is wrong; an 11-unit number of digits passes.
    return text.empty() || length(text) < 11 || !AuxiliaryFunc::isNumberStr(text);
}

bool passwordIsWrong(const std::string& text) {
    const size_t n = length(text);
    // Lengths 1 to 5 fail outright; from 6 on, the format decides.
    return (n >= 1 && n <= 5) || !AuxiliaryFunc::isRightPasswordFormat(text) || text.empty();
}

bool phoneLooksValid(const std::string& text) {
    // Empty passes, so leaving an untouched field shows no mark; otherwise the phone needs 11
    // units or more.
    return text.empty() || (length(text) > 10 && AuxiliaryFunc::isNumberStr(text));
}

bool passwordLooksValid(const std::string& text) {
    // Empty passes as well; otherwise the password needs 6 units or more in the right format.
    return text.empty() || (length(text) > 5 && AuxiliaryFunc::isRightPasswordFormat(text));
}

}  // namespace AccountText

// Linear search by address over the registered fields; an expired field never matches, and a field
// not added through addField gives null.
AccountFormScreen::Field* AccountFormScreen::fieldOf(const kit::TextField& field) {
    for (auto& f : fields_)
        if (f.field.lock().get() == &field) return &f;
    return nullptr;
}

const AccountFormScreen::Field* AccountFormScreen::fieldOf(const kit::TextField& field) const {
    // Reuses the search; the cast only drops const for the lookup and changes nothing.
    return const_cast<AccountFormScreen*>(this)->fieldOf(field);
}

void AccountFormScreen::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (auto field = initialResponder_.lock()) field->becomeFirstResponder();
    // Cleared so the keyboard is given only on the first appearance.
    initialResponder_.reset();
    if (!appearedCode_.empty()) Context::current().addRecord(appearedCode_);
}

void AccountFormScreen::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    if (!disappearedCode_.empty()) Context::current().addRecord(disappearedCode_);
}

std::shared_ptr<kit::ImageView> AccountFormScreen::layOutThreeFieldForm(
    const std::string& titleKey, const std::array<std::shared_ptr<TextField_Tip>, 3>& fields) {
    Context& context = Context::current();
    setTitle(context.text(titleKey));
    setRightButtonItemWithTick();
    addBgImageView("findBgImage");
    auto root = view();
    // Added before the box, so the box lies above the button: touches on the box reach its fields,
    // and touches elsewhere end editing.
    hideKeyBoardBtn_ = addHideKeyboardButton(root);
    // Eight points in from each side; 141 high holds three 46-high fields at 3, 48 and 93, the
    // last ending at 139.
    auto box = addBox(root, {8, 8, context.screenWidth() - 16, 141});
    addDivider(*box, 48);
    addDivider(*box, 93);
    placeField(*box, fields[0], 3);
    placeField(*box, fields[1], 48);
    placeField(*box, fields[2], 93);
    return box;
}

void AccountFormScreen::endEditing(std::initializer_list<std::shared_ptr<TextField_Tip>> fields) {
    for (const auto& field : fields) field->endEditing();
}

bool AccountFormScreen::answerCame(bool hasResult, RefusalAlert alert) {
    Context& context = Context::current();
    // The loading view goes whether or not an answer came.
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    if (hasResult) return true;
    if (alert == RefusalAlert::ok)
        showOkAlert(context.text("netError"));
    else
        AuxiliaryFunc::popAlertViewWithResponseCode(0, std::static_pointer_cast<kit::AlertViewDelegate>(selfPtr()),
                                                    context.text("netError"));
    return false;
}

// The first pair whose code matches gets the mark under its field and no alert is shown.
void AccountFormScreen::showRefusal(int code,
                                    std::initializer_list<std::pair<int, std::shared_ptr<TextField_Tip>>> fieldsByCode,
                                    RefusalAlert alert) {
    const auto message = AuxiliaryFunc::getResponseDesWithResponseCode(code);
    for (const auto& [fieldCode, field] : fieldsByCode) {
        if (fieldCode != code) continue;
        markWrong(field, message);
        return;
    }
    // The code's alert shows even without a text; the "ok" alert needs a text.
    if (alert == RefusalAlert::forCode)
        AuxiliaryFunc::popAlertViewWithResponseCode(code, std::static_pointer_cast<kit::AlertViewDelegate>(selfPtr()),
                                                    message);
    else if (message)
        showOkAlert(*message);
}

void AccountFormScreen::showSuccessAlertThenPop(const std::shared_ptr<kit::AlertView>& alert) {
    std::weak_ptr<AccountFormScreen> weak = selfPtr();
    // Weak capture: if the screen is gone by the time the delay ends, nothing is popped.
    showSuccessAlertThen(alert, [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        if (auto* stack = screen->navigationController()) stack->popViewController(true);
    });
}

bool AccountFormScreen::sessionAlertClosed(kit::AlertView& alert, int index) {
    Context& context = Context::current();
    const std::string message = alert.message();
    // Matched by the message's text, since the alert carries no other tag.
    if (message != context.text("reLogIn") && message != context.text("logInAtTheSameTime")) return false;
    AuxiliaryFunc::handleSessionInvalid(message, index, {}, {}, {}, {});
    return true;
}

std::optional<bool> AccountFormScreen::textFieldTextIsValidate(kit::TextField& field) {
    Field* f = fieldOf(field);
    if (!f) return true;
    // A field without a valid rule passes unless it is forced.
    const bool valid = (!f->rule.valid || f->rule.valid(field.text())) && !f->force;
    // A forced mark shows once.
    if (!valid) f->force = false;
    return valid;
}

std::optional<std::string> AccountFormScreen::getTipMessage(kit::TextField& field) {
    Field* f = fieldOf(field);
    if (!f) return std::nullopt;
    auto tip = std::move(f->tip);
    // Moving out of an optional leaves it holding an emptied string, so it is reset to make the
    // tip show once.
    f->tip.reset();
    return tip;
}

std::optional<bool> AccountFormScreen::shouldBeginEditing(kit::TextField& field) {
    // Editing is always allowed; only the record depends on the rule.
    if (Field* f = fieldOf(field); f && !f->rule.beginCode.empty()) Context::current().addRecord(f->rule.beginCode);
    return true;
}

void AccountFormScreen::didBeginEditing(kit::TextField& field) {
    // A field on a window that is not key makes that window key, so the keyboard can come up.
    if (kit::Window* window = field.window(); window && !window->isKeyWindow()) window->makeKeyAndVisible();
}

void AccountFormScreen::textFieldDidChange(kit::TextField& field) {
    Field* f = fieldOf(field);
    if (!f || !f->rule.limit) return;
    std::string limited = f->rule.limit(field.text());
    // The text is written back only when the limit changed it, so an edit within the limit leaves
    // the field untouched.
    if (limited != field.text()) field.setText(limited);
}

bool AccountFormScreen::forced(const kit::TextField& field) const {
    const Field* f = fieldOf(field);
    return f && f->force;
}

std::optional<std::string> AccountFormScreen::waitingTip(const kit::TextField& field) const {
    const Field* f = fieldOf(field);
    // A copy: unlike getTipMessage, this does not consume the tip.
    return f ? f->tip : std::nullopt;
}

std::shared_ptr<TextField_Tip> AccountFormScreen::addField(int tipLabelPos, const std::string& placeholderKey,
                                                           bool secure, bool numberPad, FieldRule rule) {
    // The 304 x 45 frame holds only until placeField sets the field's frame in its box.
    auto field = TextField_Tip::create({0, 0, 304, 45}, tipLabelPos);
    // The delegate object points back at the screen weakly; fields_ keeps the delegate object
    // itself alive.
    auto delegate = std::make_shared<TextFieldTipDelegateObject>(
        std::weak_ptr<TextFieldTipDelegateProtocol>(std::static_pointer_cast<TextFieldTipDelegateProtocol>(selfPtr())));
    field->delegate = delegate;
    field->placeholder = Context::current().text(placeholderKey);
    field->secureTextEntry = secure;
    if (numberPad) field->keyboardType = kit::KeyboardType::NumberPad;
    field->backgroundColor = kit::Color::clear();
    field->setLeftGap(11);
    // A new field starts unforced and with no tip.
    fields_.push_back({field, delegate, std::move(rule), false, std::nullopt});
    return field;
}

void AccountFormScreen::force(const std::shared_ptr<TextField_Tip>& field, std::optional<std::string> tip) {
    Field* f = fieldOf(*field);
    if (!f) return;
    f->force = true;
    // Without a new tip, a tip set earlier stays waiting.
    if (tip) f->tip = std::move(tip);
}

void AccountFormScreen::markWrong(const std::shared_ptr<TextField_Tip>& field, std::optional<std::string> tip) {
    force(field, std::move(tip));
    field->setState();
}

std::shared_ptr<kit::ImageView> AccountFormScreen::addBox(const std::shared_ptr<kit::View>& parent, kit::Rect frame) {
    auto box = kit::make<kit::ImageView>(frame);
    box->image = getStrechableImageWithName("borderImage");
    box->userInteractionEnabled = true;
    parent->addSubview(box);
    return box;
}

void AccountFormScreen::addDivider(kit::View& box, float y) {
    // Inset 2 points from each side of the box, 1 point high.
    auto line = kit::make<kit::ImageView>(kit::Rect{2, y, box.frame().size.width - 4, 1});
    line->image = getStrechableImageWithName("lineImage");
    box.addSubview(line);
}

void AccountFormScreen::placeField(kit::View& box, const std::shared_ptr<TextField_Tip>& field, float y) {
    // Inset 3 points from each side of the box.
    field->setFrame({3, y, box.frame().size.width - 6, kFieldHeight});
    box.addSubview(field);
}

std::shared_ptr<kit::Button> AccountFormScreen::addHideKeyboardButton(const std::shared_ptr<kit::View>& parent) {
    Context& context = Context::current();
    auto button = kit::Button::create(kit::ButtonType::Custom,
                                      {0, 0, context.screenWidth(), context.screenHeight()});
    button->backgroundColor = kit::Color::clear();
    button->addTarget(selfPtr(), &AccountFormScreen::hideKeyboardTapped, kit::ControlEventTouchUpInside);
    parent->addSubview(button);
    return button;
}

std::shared_ptr<kit::Button> AccountFormScreen::makeForgetPasswordButton(float y, float fontSize) {
    Context& context = Context::current();
    // Centred: on a 320-wide screen, x is (320 − 80) / 2 = 120.
    auto button = kit::Button::create(kit::ButtonType::Custom, {(context.screenWidth() - 80) / 2, y, 80, 30});
    button->setTitle(context.text("forgetPassword"));
    button->setTitleFont(kit::Font::system(fontSize));
    // Grey only when a skin is loaded; otherwise the button keeps its default colour.
    if (SkinConfigManage* skin = context.skin().get()) button->setTitleColor(skin->grayColor());
    button->backgroundColor = kit::Color::clear();
    button->addTarget(selfPtr(), &AccountFormScreen::forgetPasswordTapped, kit::ControlEventTouchUpInside);
    return button;
}

void AccountFormScreen::showOkAlert(const std::string& message) {
    // An empty message shows no alert.
    if (message.empty()) return;
    AuxiliaryFunc::showOkAlertViewWithMessage(message, std::static_pointer_cast<kit::AlertViewDelegate>(selfPtr()));
}

std::shared_ptr<kit::AlertView> AccountFormScreen::makeSuccessAlert(const std::string& messageKey) {
    return kit::AlertView::create("", Context::current().text(messageKey),
                                  std::static_pointer_cast<kit::AlertViewDelegate>(selfPtr()));
}

void AccountFormScreen::showSuccessAlertThen(const std::shared_ptr<kit::AlertView>& alert,
                                             std::function<void()> then) {
    AuxiliaryFunc::showAndRegisterAlertView(alert);
    std::weak_ptr<kit::AlertView> weakAlert = alert;
    // The delayed block is tied to the screen; the alert is held weakly, so an alert already gone
    // is not dismissed again.
    kit::RunLoop::main().after(0.5, selfPtr(), [weakAlert, then = std::move(then)] {
        if (auto shown = weakAlert.lock()) {
            shown->dismissWithClickedButtonIndex(0, false);
            AuxiliaryFunc::unregisterAlertView(shown.get());
        }
        // `then` runs even when the alert was closed before the delay ended.
        then();
    });
}

void AccountFormScreen::willPresentAlertView(kit::AlertView& alert) {
    Context& context = Context::current();
    for (const char* key : {"successToResetPwd", "successToRegister", "successToModifyPhoneNum",
                            "successToModifyPwd", "successToSetNick", "successToModifyNick"}) {
        // The first matching success text gets the one-line frame; any other alert keeps its
        // layout.
        if (alert.message() == context.text(key)) {
            AuxiliaryFunc::setSingleLineAlertViewFrame(alert);
            return;
        }
    }
}

void AccountFormScreen::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    // Unregistered before the hook runs, so alertClosed sees the alert already off the list.
    AuxiliaryFunc::unregisterAlertView(&alert);
    alertClosed(alert, index);
}
