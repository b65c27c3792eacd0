// The More screen's openers: the screens of its rows that sit above the personal screens.
#include "app/screen_openers_wiring.h"

#include "channels/screens/order_list_view_controller.h"
#include "context/kovra_map_init.h"
#include "feedback/screens/add_merchant_view.h"
#include "feedback/screens/satisfaction/user_satisfaction_view.h"
#include "feedback/screens/user_feedback_view.h"
#include "kit/ui/containers/web_view.h"
#include "transit/screens/alarms/bus_alarm_view_controller.h"
#include "ui/base/screen_openers.h"
#include "ui/base/view_helper.h"

namespace {
// A web page under its title, until the channels' web screen serves the notices.
class NoticePageScreen : public BaseViewController {
public:
    NoticePageScreen(std::string url, std::string title) : url_(std::move(url)), title_(std::move(title)) {}
    std::string className() const override { return "NoticePageScreen"; }
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        setTitle(title_);
        webView_ = std::make_shared<kit::WebView>(ViewHelper::getCommonPageFrame());
        webView_->loadUrl(url_);
        view()->addSubview(webView_);
    }

private:
    std::string url_, title_;
    std::shared_ptr<kit::WebView> webView_;
};
}  // namespace

void wireMoreScreenOpeners(ScreenOpeners& openers) {
    openers.makeOrderList = [] { return std::make_shared<OrderListViewController>(); };
    openers.busAlarmScreen = []() -> ScreenOpeners::Screen {
        KovraMapInit* context = KovraMapInit::shared();
        return context ? context->busAlarmViewController() : nullptr;
    };
    openers.makeAddMerchant = [](int cityId) { return std::make_shared<AddMerchantView>(cityId, std::nullopt); };
    openers.makeUserSatisfaction = [] { return UserSatisfactionView::init(); };
    openers.makeUserFeedback = [] { return UserFeedbackView::init(); };
    openers.makeWebScreen = [](std::string url, std::string, std::string title) {
        return std::make_shared<NoticePageScreen>(std::move(url), std::move(title));
    };
}
