/*
 * Resolves the app's map-screen navigation controller through the screen openers held by the
 * current context, and builds push and top-of-stack checks on it. Each step returns null, false or
 * does nothing while the openers, their callback or the controller are absent.
 */
#include "mapscreen/mapview/map_screen_navigation.h"

#include "context/context.h"
#include "kit/ui/containers/navigation_controller.h"
#include "ui/base/screen_openers.h"

const ScreenOpeners* MapScreenNavigation::openers() {
    return Context::current().screenOpeners().get();
}

kit::NavigationController* MapScreenNavigation::navigation() {
    const ScreenOpeners* o = openers();
    return o && o->mapScreenNavigation ? o->mapScreenNavigation() : nullptr;
}

void MapScreenNavigation::push(const std::shared_ptr<kit::ViewController>& controller, bool animated) {
    if (kit::NavigationController* nav = navigation(); nav && controller)
        nav->pushViewController(controller, animated);
}

bool MapScreenNavigation::topIsResultMap() {
    kit::NavigationController* nav = navigation();
    auto top = nav ? nav->topViewController() : nullptr;
    // The cast needs the top screen to also derive from ResultMapScreen; any other top screen, or
    // an empty stack, gives false.
    return top && dynamic_cast<ResultMapScreen*>(top.get()) != nullptr;
}
