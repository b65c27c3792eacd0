#include "ui/masks/auto_dismiss_alert.h"

#include "context/auxiliary_func_alerts.h"
#include "kit/runloop/run_loop.h"

void AutoDismissAlert::showAlertViewWithMsg(const std::string& msg) {
    auto alert = kit::AlertView::create("", msg, weak_from_this());
    AuxiliaryFunc::showAndRegisterAlertView(alert);
    alert_ = alert;
    std::weak_ptr<AutoDismissAlert> weakSelf = weak_from_this();
    std::weak_ptr<kit::AlertView> weakAlert = alert;
    // The alert is dismissed on time even when its shower is gone.
    kit::RunLoop::main().after(kShowSeconds, [weakSelf, weakAlert] {
        auto shown = weakAlert.lock();
        if (!shown) return;
        if (auto self = weakSelf.lock())
            self->dismissAlertView(shown);
        else {
            shown->dismissWithClickedButtonIndex(0, false);
            AuxiliaryFunc::unregisterAlertView(shown.get());
        }
    });
}

void AutoDismissAlert::willPresentAlertView(kit::AlertView& alert) {
    AuxiliaryFunc::setSingleLineAlertViewFrame(alert);
}

void AutoDismissAlert::dismissAlertView(const std::shared_ptr<kit::AlertView>& alert) {
    if (!alert) return;
    if (alert->isVisible()) alert->dismissWithClickedButtonIndex(0, false);
    AuxiliaryFunc::unregisterAlertView(alert.get());
}

std::shared_ptr<kit::AlertView> AutoDismissAlert::currentAlert() const {
    auto alert = alert_.lock();
    return alert && alert->isVisible() ? alert : nullptr;
}
