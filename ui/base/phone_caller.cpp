#include "ui/base/phone_caller.h"

#include <algorithm>
#include <cstring>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"

namespace {

// Digits and the dialling marks a "tel:" address may carry; anything else is no number.
bool isDiallable(const std::string& number) {
    return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c != '\0' && std::strchr("+*#,;-.()", c) != nullptr);
    });
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void unlistSheet(const kit::View* sheet) {
    auto* sheets = Context::current().actionSheets();
    if (!sheets) return;
    std::erase_if(*sheets, [sheet](const std::weak_ptr<kit::View>& w) {
        auto v = w.lock();
        return !v || v.get() == sheet;
    });
}

}  // namespace

void PhoneCaller::showCallerWithPhoneNumber(const std::string& number,
                                            std::weak_ptr<kit::AlertViewDelegate> alertDelegate) {
    showCallerWithPhoneNumbers({number}, std::move(alertDelegate));
}

void PhoneCaller::showCallerWithPhoneNumbers(const std::vector<std::string>& numbers,
                                             std::weak_ptr<kit::AlertViewDelegate> alertDelegate) {
    if (numbers.empty()) return;
    if (numbers.size() == 1)
        dailingSkipSheet(numbers.front(), std::move(alertDelegate));
    else
        showCallerWithTitle(kSheetTitle, numbers, std::move(alertDelegate));
}

void PhoneCaller::showCallerWithTitle(const std::string& title, const std::string& number,
                                      std::weak_ptr<kit::AlertViewDelegate> alertDelegate) {
    showCallerWithTitle(title, std::vector<std::string>{number}, std::move(alertDelegate));
}

void PhoneCaller::dismissShownSheet() {
    if (!actionSheet_) return;
    // A sheet still shown would otherwise stay on screen and listed, answering for old numbers.
    auto old = std::move(actionSheet_);
    old->delegate.reset();
    if (old->isVisible()) old->dismissWithClickedButtonIndex(old->numberOfButtons() - 1, false);
    unlistSheet(old.get());
}

void PhoneCaller::showCallerWithTitle(const std::string& title, const std::vector<std::string>& numbers,
                                      std::weak_ptr<kit::AlertViewDelegate> alertDelegate) {
    dismissShownSheet();
    delegate_ = std::move(alertDelegate);
    numberArray_ = numbers;
    if (numbers.empty()) return;
    std::vector<std::string> buttons(numbers.begin(),
                                     numbers.begin() + std::min<size_t>(numbers.size(), kMaxNumbersInSheet));
    std::string cancel = AuxiliaryFunc::languageText("cancel");
    Context& context = Context::current();
    bool tablet = context.isIpad();
    if (tablet) {
        // A tablet's sheet has no cancel button of its own; the last button plays it.
        actionSheet_ = kit::ActionSheet::create(title, weak_from_this(), nullptr, nullptr, buttons);
        actionSheet_->addButtonWithTitle(cancel);
    } else {
        actionSheet_ = kit::ActionSheet::create(title, weak_from_this(), &cancel, nullptr, buttons);
    }
    // Both the main stack's view and the key window put the sheet at the bottom of the key window.
    actionSheet_->showInView(nullptr);
    if (auto* sheets = context.actionSheets()) {
        bool listed = std::any_of(sheets->begin(), sheets->end(),
                                  [this](const std::weak_ptr<kit::View>& w) { return w.lock() == actionSheet_; });
        if (!listed) sheets->push_back(actionSheet_);
    }
}

void PhoneCaller::actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) {
    unlistSheet(&sheet);
    int last = sheet.numberOfButtons() - 1;
    if (index < 0 || index == last) {
        sheet.dismissWithClickedButtonIndex(last, true);
        if (index == last) Context::current().addRecord("ECB");
        return;
    }
    if (index >= static_cast<int>(numberArray_.size())) return;
    std::string number = numberArray_[size_t(index)];
    dialing(number);
    Context::current().addRecord("ECA-" + number);
}

void PhoneCaller::dailingSkipSheet(const std::string& number, std::weak_ptr<kit::AlertViewDelegate> alertDelegate) {
    delegate_ = std::move(alertDelegate);
    dialing(number);
}

void PhoneCaller::dialing(const std::string& number) {
    std::string dialled = replaceAll(number, "转", ",,");
    std::string address = "tel:" + dialled;
    if (isDiallable(dialled) && urlOpener && urlOpener->canOpenUrl(address) && urlOpener->openUrl(address)) return;
    std::string ok = AuxiliaryFunc::languageText("ok");
    auto alert = kit::AlertView::create(AuxiliaryFunc::languageText("pleaseConfirmSimInserted"), "", delegate_,
                                        nullptr, {ok});
    AuxiliaryFunc::showAndRegisterAlertView(alert);
}
