// A map world for the nearby screens: the sample map, a loopback protocol server behind every
// search, a 320 x 568 phone, and the nearby screen pushed on a stack of its own.
#pragma once

#include <memory>
#include <string>

#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/navigation_controller.h"
#include "search/screens/local_search_controller.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/protocol_server.h"
#include "ui/base/base_view_controller.h"
#include "ui/base/custom_navigation_controller.h"

namespace nearby_testing {

constexpr const char* kSearchPath = "/ruvarovir/local";

inline testing_support::MapScreenSetup phoneSetup(const std::string& host) {
    testing_support::MapScreenSetup setup;
    setup.profile.screenSize = {320, 568};
    setup.settings = {{"serverHostSearch", host}, {"showLocalSearchPagePrompt", "NO"}};
    return setup;
}

class NearbyWorld {
public:
    NearbyWorld() : world(phoneSetup(server.host())) {
        root = std::make_shared<BaseViewController>();
        nav = std::make_shared<CustomNavigationController>(root);
        world.driver.setRoot(nav);
    }
    // The nearby screen around a place of the given name (the map centre's text, the user's
    // position's text or a place name) at a point of the sample city.
    std::shared_ptr<LocalSearchController> open(const std::string& name, kit::Point where = {113.32f, 23.13f},
                                                bool fromMainPage = false) {
        screen = LocalSearchController::initWithPlaceObject(std::make_shared<PlaceObject>(name, where), fromMainPage);
        nav->pushViewController(screen, false);
        world.driver.settle(1);
        return screen;
    }
    bool waitFor(const std::function<bool()>& done) { return kit::RunLoop::main().runUntil(done, 10); }
    // Waits for the screen's request to be answered (the loading panel goes).
    bool answered(size_t requestsBefore) {
        return waitFor([&] { return server.received(kSearchPath).size() > requestsBefore; }) &&
               waitFor([&] { return !loading(); });
    }
    bool loading() const {
        auto* context = world.context.get();
        return context && context->loadingAnimationView()->isLoading();
    }
    std::string topName() const { return nav->topViewController()->className(); }

    testing_support::ProtocolServer server;
    testing_support::MapScreenWorld world;
    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<CustomNavigationController> nav;
    std::shared_ptr<LocalSearchController> screen;
};

}  // namespace nearby_testing
