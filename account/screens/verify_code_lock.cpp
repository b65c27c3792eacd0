/*
 * Drives a get-verification-code button that locks itself for kSeconds after each request and
 * counts down on a label laid over it. start disables the button and runs two timers: a one-shot
 * that fires after kSeconds and a one-second repeater that decrements disableDuration_ and redraws
 * the count. Whichever reaches the end first re-enables the button with the resend title and stops
 * both; the other then finds the button unlocked. Both timers act only while the form passed to
 * start still lives.
 */
#include "account/screens/verify_code_lock.h"

#include "context/context.h"
#include "context/language_format.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "ui/base/base_view_controller.h"

VerifyCodeLock::VerifyCodeLock(kit::Font labelFont, kit::Color labelColor) {
    Context& context = Context::current();
    getVerifyCodeBtn_ = kit::Button::create(kit::ButtonType::Custom, {0, 4, 120, 38});
    if (auto image = context.image("verifyCodeBgImage")) getVerifyCodeBtn_->setBackgroundImage(image->stretchable(9, 9));
    getVerifyCodeBtn_->setTitle(context.text("tapForVerifyCode"));
    getVerifyCodeBtn_->setTitleColor(kit::Color::whiteColor());
    getVerifyCodeBtn_->setTitleColor(kit::Color::white(2.0f / 3), kit::ControlStateDisabled);
    getVerifyCodeBtn_->setTitleFont(kit::Font::boldSystem(13));

    leftTimeLabel_ = kit::make<kit::Label>(kit::Rect{4, 0, 120 - 6, 38});
    leftTimeLabel_->numberOfLines = 2;
    leftTimeLabel_->textAlignment = kit::TextAlignment::Center;
    leftTimeLabel_->textColor = labelColor;
    leftTimeLabel_->font = labelFont;
    leftTimeLabel_->backgroundColor = kit::Color::clear();
    leftTimeLabel_->hidden = true;
    getVerifyCodeBtn_->addSubview(leftTimeLabel_);
}

VerifyCodeLock::~VerifyCodeLock() {
    // The timer closures hold a raw this, so they are stopped before the lock goes away.
    if (enableTimer_) enableTimer_->invalidate();
    if (leftTimer_) leftTimer_->invalidate();
}

// The lock has no flag of its own; the button's enabled state is the lock.
bool VerifyCodeLock::isLocked() const { return !getVerifyCodeBtn_->enabled(); }

void VerifyCodeLock::start(const std::shared_ptr<void>& form) {
    getVerifyCodeBtn_->setEnabled(false);
    // Both titles are cleared so only the countdown label shows while locked.
    getVerifyCodeBtn_->setTitle("");
    getVerifyCodeBtn_->setTitle("", kit::ControlStateDisabled);
    disableDuration_ = kSeconds;
    showSeconds();
    leftTimeLabel_->hidden = false;
    // Restarting drops the previous countdown so two never run together.
    if (enableTimer_) enableTimer_->invalidate();
    if (leftTimer_) leftTimer_->invalidate();
    std::weak_ptr<void> owner = form;
    enableTimer_ = kit::Timer::schedule(kSeconds, false, [owner, this](kit::Timer&) {
        if (owner.lock()) setGetVerifyCodeBtnEnableWithTitle();
    });
    leftTimer_ = kit::Timer::schedule(1.0, true, [owner, this](kit::Timer& timer) {
        if (owner.lock())
            setLeftTimeLabelText();
        else
            timer.invalidate();
    });
}

void VerifyCodeLock::setLeftTimeLabelText() {
    // After the first tick the label shows kSeconds - 1; on the kSeconds-th tick the count reaches
    // 0 and the button unlocks.
    --disableDuration_;
    if (disableDuration_ <= 0) {
        // The last tick ends the lock; the 60-second timer then finds nothing to do.
        setGetVerifyCodeBtnEnable(Context::current().text("resent"));
        return;
    }
    showSeconds();
}

void VerifyCodeLock::setGetVerifyCodeBtnEnableWithTitle() {
    // Dropped before the call below so the already-fired timer is not invalidated again.
    enableTimer_.reset();  // it has ended
    if (isLocked()) setGetVerifyCodeBtnEnable(Context::current().text("resent"));
}

void VerifyCodeLock::setGetVerifyCodeBtnEnable(const std::string& title) {
    if (enableTimer_) enableTimer_->invalidate();
    enableTimer_.reset();
    if (leftTimer_) leftTimer_->invalidate();
    leftTimer_.reset();
    leftTimeLabel_->hidden = true;
    leftTimeLabel_->text.clear();
    getVerifyCodeBtn_->setTitle(title);
    // The disabled title is set too, so the text is the same whatever the state.
    getVerifyCodeBtn_->setTitle(title, kit::ControlStateDisabled);
    getVerifyCodeBtn_->setEnabled(true);
    leftTimeLabel_->setNeedsDisplay();
}

void VerifyCodeLock::showSeconds() {
    leftTimeLabel_->text = LanguageFormat::format(Context::current().text("fetchVerifyCode"), {int32_t{disableDuration_}});
    leftTimeLabel_->setNeedsDisplay();
}
