#include "ui/base/custom_navigation_controller.h"

#include "context/image_often_used.h"
#include "context/context.h"

void CustomNavigationController::viewDidLoad() {
    if (navigationBar()) navigationBar()->tintColor = kit::Color::purple();
    kit::NavigationController::viewDidLoad();
    Context& context = Context::current();
    if (navigationBar() && context.imageOftenUsed())
        navigationBar()->backgroundImage = context.imageOftenUsed()->navigationBarBackgroundImage;
    if (Context::current().iosVersion() >= 7) {
        auto self = std::dynamic_pointer_cast<CustomNavigationController>(shared_from_this());
        setDelegate(std::weak_ptr<kit::NavigationControllerDelegate>(self));
    }
}

void CustomNavigationController::willShowViewController(kit::ViewController&, bool) {
    Context::current().setIsNavigationControllerIsPushing(true);
}

void CustomNavigationController::didShowViewController(kit::ViewController&, bool) {
    Context::current().setIsNavigationControllerIsPushing(false);
}
