// The More screen's openers: the screens of its rows that sit above the personal screens.
#include "app/screen_openers_wiring.h"

#include "channels/screens/orders/order_list_view_controller.h"
#include "context/kovra_map_init.h"
#include "feedback/screens/add_merchant_view.h"
#include "feedback/screens/satisfaction/user_satisfaction_view.h"
#include "feedback/screens/user_feedback_view.h"
#include "transit/screens/alarms/bus_alarm_view_controller.h"
#include "ui/base/screen_openers.h"

void wireMoreScreenOpeners(ScreenOpeners& openers) {
    openers.makeOrderList = [] {
        auto screen = std::make_shared<OrderListViewController>();
        screen->setShowHotelEntry(true);
        return screen;
    };
    openers.busAlarmScreen = []() -> ScreenOpeners::Screen {
        KovraMapInit* context = KovraMapInit::shared();
        return context ? context->busAlarmViewController() : nullptr;
    };
    openers.makeAddMerchant = [](int cityId) { return std::make_shared<AddMerchantView>(cityId, std::nullopt); };
    openers.makeUserSatisfaction = [] { return UserSatisfactionView::init(); };
    openers.makeUserFeedback = [] { return UserFeedbackView::init(); };
}
