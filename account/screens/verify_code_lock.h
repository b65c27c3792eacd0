// The code button of the forms that ask for an SMS code, with its 60-second lock and countdown.
#pragma once

#include <memory>
#include <string>

#include "kit/base/geometry.h"
#include "kit/gfx/font.h"

namespace kit {
class Button;
class Label;
class Timer;
class View;
}  // namespace kit

// Free (enabled, "tapForVerifyCode" at first and "resent" after a lock) or locked (disabled,
// blank title, the seconds left shown in the countdown label) for at most 60 seconds. The
// timers hold the form weakly and stop with the lock; when the last tick and the 60-second
// timer fall together the lock ends once.
class VerifyCodeLock {
public:
    static constexpr int kSeconds = 60;

    // The button at (0, 4, 120, 38) with its label; the label's font and colour differ by form.
    VerifyCodeLock(kit::Font labelFont, kit::Color labelColor);
    ~VerifyCodeLock();
    VerifyCodeLock(const VerifyCodeLock&) = delete;
    VerifyCodeLock& operator=(const VerifyCodeLock&) = delete;

    const std::shared_ptr<kit::Button>& button() const { return getVerifyCodeBtn_; }
    const std::shared_ptr<kit::Label>& label() const { return leftTimeLabel_; }
    int disableDuration() const { return disableDuration_; }
    bool isLocked() const;

    // Disables the button, blanks its title and counts down from 60 while `form` lives.
    void start(const std::shared_ptr<void>& form);
    // Ends the lock at once: both timers stop, the label hides and empties, the button is
    // enabled with the title.
    void setGetVerifyCodeBtnEnable(const std::string& title);

private:
    void setLeftTimeLabelText();
    void setGetVerifyCodeBtnEnableWithTitle();
    void showSeconds();

    std::shared_ptr<kit::Button> getVerifyCodeBtn_;
    std::shared_ptr<kit::Label> leftTimeLabel_;
    std::shared_ptr<kit::Timer> enableTimer_, leftTimer_;
    int disableDuration_ = 0;
};
