// A title-less message alert without buttons that goes away by itself, for short confirmations.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/containers/alert_view.h"

class AutoDismissAlert : public kit::AlertViewDelegate,
                         public std::enable_shared_from_this<AutoDismissAlert> {
public:
    // How long a message stays on screen.
    static constexpr double kShowSeconds = 0.45;

    // Each message is an alert of its own, dismissed kShowSeconds after it was shown.
    void showAlertViewWithMsg(const std::string& msg);
    // Lays the alert out as one line.
    void willPresentAlertView(kit::AlertView& alert) override;
    void dismissAlertView(const std::shared_ptr<kit::AlertView>& alert);
    // The last alert shown, while it is on screen; else null.
    std::shared_ptr<kit::AlertView> currentAlert() const;

private:
    std::weak_ptr<kit::AlertView> alert_;
};
