// A title-less message alert that goes away by itself, for short confirmations.
#pragma once

#include <memory>
#include <string>

#include "kit/runloop/run_loop.h"

namespace kit {
class AlertView;
}

class AutoDismissAlert {
public:
    // How long a message stays on screen.
    static constexpr double kShowSeconds = 1.5;

    // A newer message replaces one still shown.
    void showAlertViewWithMsg(const std::string& msg);
    // The alert on screen now, or null.
    std::shared_ptr<kit::AlertView> currentAlert() const;

private:
    std::weak_ptr<kit::AlertView> alert_;
    kit::DelayedCall dismiss_;
};
