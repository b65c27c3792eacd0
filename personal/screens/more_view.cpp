#include "personal/screens/more_view.h"

#include "account/records/user_info.h"
#include "account/screens/user_center_view.h"
#include "account/screens/user_login_view_controller.h"
#include "kit/ui/controls/button.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "context/auxiliary_func_alerts.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapdata/screens/download_map_view.h"
#include "mapdata/screens/switch_city_controller.h"

void MoreView::resetUserCenterItem() {
    const auto& user = Context::current().userInfo();
    userCenterItem_ = user && user->isLoggedIn();
    if (userCenterButton_)
        userCenterButton_->setTitle(Context::current().text(userCenterItem_ ? "userCenterTitle" : "logIn"));
}

void MoreView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    userCenterButton_ = kit::Button::create(kit::ButtonType::Custom, {0, 8, Context::current().screenWidth(), 45});
    userCenterButton_->backgroundColor = kit::Color::whiteColor();
    userCenterButton_->setTitleColor(kit::Color::black());
    userCenterButton_->addTarget(std::static_pointer_cast<MoreView>(shared_from_this()), &MoreView::userCenterItemClicked,
                                 kit::ControlEventTouchUpInside);
    view()->addSubview(userCenterButton_);
    resetUserCenterItem();
}

void MoreView::userCenterItemClicked() {
    auto* stack = navigationController();
    if (!stack) return;
    resetUserCenterItem();
    std::shared_ptr<kit::ViewController> screen;
    if (userCenterItem_)
        screen = UserCenterView::create();
    else
        screen = UserLoginViewController::create();
    screen->hidesBottomBarWhenPushed = true;
    stack->pushViewController(screen, true);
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
