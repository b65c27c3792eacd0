#include "app/service_notices_wiring.h"

#include "context/kovra_map_init.h"
#include "kit/runloop/notification_center.h"
#include "mapscreen/screens/navigation_bar_view.h"
#include "protocol/feedback_request.h"
#include "protocol/log_in_server.h"
#include "ui/masks/auto_dismiss_alert.h"
#include "ui/waiting/loading_animation_view.h"

void wireServiceNotices(KovraMapInit& context) {
    auto& center = kit::NotificationCenter::defaultCenter();
    if (const auto& alert = context.autoDismissAlert()) {
        std::weak_ptr<AutoDismissAlert> weakAlert = alert;
        center.addObserver(alert, FeedbackRequest::kReportHandledNotification,
                           [weakAlert](const kit::Notification& note) {
                               if (KovraMapInit* shared = KovraMapInit::shared())
                                   if (auto loading = shared->loadingAnimationView()) loading->hideLoadingView();
                               auto accepted = note.userInfo.find("accepted");
                               auto message = note.userInfo.find("message");
                               if (accepted == note.userInfo.end() || !accepted->second.toBool() ||
                                   message == note.userInfo.end() || !message->second.string())
                                   return;
                               if (auto strong = weakAlert.lock()) strong->showAlertViewWithMsg(*message->second.string());
                           });
    }
    if (const auto& bar = context.navigationBarView()) {
        std::weak_ptr<NavigationBarView> weakBar = bar;
        center.addObserver(bar, LogInServer::kUpgradeOfferedNotification, [weakBar](const kit::Notification&) {
            if (auto strong = weakBar.lock()) strong->setBannerImageView();
        });
    }
}
