// A map screen world whose search host is a loopback protocol server, with the route search
// screen pushed on the map screen's stack and helpers to wait for its requests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "context/kovra_map_init.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/navigation_controller.h"
#include "context/server_url_list.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/protocol_server.h"
#include "tests/support/route_answer_builder.h"
#include "transit/stores/history_line_object_manager.h"
#include "transit/screens/routes/traffic_search_controller.h"
#include "kit/ui/controls/button.h"
#include "ui/waiting/loading_animation_view.h"

namespace route_testing {

using testing_support::ProtocolServer;
using Answer = testing_support::ProtocolServer::Answer;
constexpr const char* kSearchPath = "/ruvarovir/local";
constexpr double kWait = 10;  // real seconds; only reached when something is broken

inline testing_support::MapScreenSetup routeSetup(const ProtocolServer& server) {
    testing_support::MapScreenSetup setup;
    setup.profile.screenSize = {320, 568};
    setup.withScreens = true;
    setup.settings[ServerUrlList::kSearchHost.key] = server.host();
    // No first-start guide over the map screen.
    setup.settings["firstSetup"] = "NO";
    setup.settings["updateSetup"] = "NO";
    // The car mode's one-time preference hint only where a test asks for it.
    setup.settings["showCarBiasPrompt"] = "NO";
    return setup;
}

class RouteWorld {
public:
    RouteWorld() : world(routeSetup(server)) { world.showRoot(); }

    kit::NavigationController& nav() { return *world.navigation(); }
    testing_support::UiDriver& ui() { return world.driver; }
    std::vector<std::string>& codes() { return world.services->records; }

    // Pushes a new route search screen on the segment, as the map screen's route button does.
    std::shared_ptr<TrafficSearchController> openSearch(int segment = 0) {
        auto screen = TrafficSearchController::initWithSegmentIndex(segment);
        nav().pushViewController(screen, false);
        ui().settle(1);
        return screen;
    }

    // Runs the main loop (waiting in real time for the loopback server) until the condition
    // holds, then lets the screens settle on the virtual clock.
    bool waitFor(const std::function<bool()>& condition) {
        bool met = loop().runUntil(condition, kWait);
        ui().settle(1);
        return met;
    }
    // Until the screen's route request has its answer.
    bool searched(const TrafficSearchController& screen) {
        return waitFor([&] { return !screen.trafficRequest()->isLoading(); });
    }
    // The route requests that reached the search server (other services share its path).
    std::vector<ProtocolServer::Received> requests() const {
        std::vector<ProtocolServer::Received> routes;
        for (auto& r : server.received(kSearchPath))
            if (r.parameter("at") == "t") routes.push_back(r);
        return routes;
    }
    // Until n route requests reached the server and the shared waiting view is gone again.
    bool routesAnswered(size_t n) {
        return waitFor([&] {
            auto loading = world.context->loadingAnimationView();
            return requests().size() >= n && !(loading && loading->isLoading());
        });
    }
    // The first visible button drawn over the skin image.
    kit::Button* buttonWithImage(const std::string& imageName) {
        return ui().find<kit::Button>(
            [&](const kit::Button& b) { return b.describe().find("background=" + imageName) != std::string::npos; });
    }
    std::shared_ptr<HistoryLineObjectManager> history() const {
        return HistoryLineObjectManager::sharedHistoryLineObjectManager();
    }
    static kit::RunLoop& loop() { return kit::RunLoop::main(); }

    ProtocolServer server;
    testing_support::MapScreenWorld world;
};

}  // namespace route_testing
