/*
 * Shows one untitled message alert at a time and dismisses it after kShowSeconds on the main run
 * loop.
 */
#include "ui/auto_dismiss_alert.h"

#include "kit/ui/alert_view.h"

void AutoDismissAlert::showAlertViewWithMsg(const std::string& msg) {
    // The previous alert closes without animation, and its timer is cancelled, so the old timer
    // cannot fire during the new message.
    if (auto old = alert_.lock()) old->dismissWithClickedButtonIndex(0, false);
    dismiss_.cancel();
    auto alert = kit::AlertView::create("", msg);
    alert->show();
    alert_ = alert;
    std::weak_ptr<kit::AlertView> weak = alert;
    // The alert is captured weakly, so an alert that is already gone is not kept alive and is
    // simply skipped.
    dismiss_ = kit::RunLoop::main().after(kShowSeconds, [weak] {
        if (auto shown = weak.lock()) shown->dismissWithClickedButtonIndex(0, true);
    });
}

std::shared_ptr<kit::AlertView> AutoDismissAlert::currentAlert() const {
    auto alert = alert_.lock();
    // Null when the alert has been released or is no longer visible.
    return alert && alert->isVisible() ? alert : nullptr;
}
