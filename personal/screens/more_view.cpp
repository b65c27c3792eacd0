#include "personal/screens/more_view.h"

#include "account/records/user_info.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "context/auxiliary_func_alerts.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapdata/screens/download_map_view.h"
#include "mapdata/screens/switch_city_controller.h"

void MoreView::resetUserCenterItem() {
    Context& context = Context::current();
    auto session = context.userInfo() ? context.userInfo()->sessionId : std::nullopt;
    userCenterItem_ = session && !session->empty();
}

void MoreView::downloadMapView() {
    Context& context = Context::current();
    auto stack = AuxiliaryFunc::mainNavigationController();
    if (context.downloadMapView() && stack) stack->pushViewController(context.downloadMapView(), true);
}

void MoreView::switchCityView() {
    auto screen = SwitchCityController::initWithNibName();
    screen->hidesBottomBarWhenPushed = true;
    if (auto stack = AuxiliaryFunc::mainNavigationController()) stack->pushViewController(screen, true);
}

void MoreView::reloadApps() {
    Context::current().addRecord("MAQ");
    if (const auto& logIn = Context::current().callbacks().logIn) logIn();
}
