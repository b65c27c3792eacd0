#include "ui/base/custom_navigation_controller.h"

#include "context/image_often_used.h"
#include "context/kovra_map_init.h"
#include "context/context.h"

void CustomNavigationController::viewDidLoad() {
    if (navigationBar()) navigationBar()->tintColor = kit::Color::purple();
    kit::NavigationController::viewDidLoad();
    KovraMapInit* context = KovraMapInit::shared();
    if (navigationBar() && context && context->imageOftenUsed())
        navigationBar()->backgroundImage = context->imageOftenUsed()->navigationBarBackgroundImage;
    if (Context::current().iosVersion() >= 7) {
        auto self = std::dynamic_pointer_cast<CustomNavigationController>(shared_from_this());
        setDelegate(std::weak_ptr<kit::NavigationControllerDelegate>(self));
    }
}

void CustomNavigationController::willShowViewController(kit::ViewController&, bool) {
    if (KovraMapInit* context = KovraMapInit::shared()) context->setIsNavigationControllerIsPushing(true);
}

void CustomNavigationController::didShowViewController(kit::ViewController&, bool) {
    if (KovraMapInit* context = KovraMapInit::shared()) context->setIsNavigationControllerIsPushing(false);
}
