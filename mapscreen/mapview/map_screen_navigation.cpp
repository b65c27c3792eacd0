#include "mapscreen/mapview/map_screen_navigation.h"

#include "context/kovra_map_init.h"
#include "kit/ui/navigation_controller.h"
#include "mapscreen/screens/map_view_controller.h"

kit::NavigationController* MapScreenNavigation::navigation() {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->mapViewController()) return nullptr;
    return context->mapViewController()->navigationController();
}

void MapScreenNavigation::push(const std::shared_ptr<kit::ViewController>& controller, bool animated) {
    if (kit::NavigationController* nav = navigation(); nav && controller)
        nav->pushViewController(controller, animated);
}

bool MapScreenNavigation::topIsResultMap() {
    kit::NavigationController* nav = navigation();
    auto top = nav ? nav->topViewController() : nullptr;
    return top && dynamic_cast<ResultMapScreen*>(top.get()) != nullptr;
}
