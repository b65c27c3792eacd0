// A 320 x 568 phone whose servers are one loopback protocol server, with a navigation stack of
// its own, for the bus-line search and result screens.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/navigation_controller.h"
#include "context/server_url_list.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/protocol_server.h"
#include "tests/support/route_answer_builder.h"
#include "ui/base/base_view_controller.h"
#include "ui/base/custom_navigation_controller.h"
#include "ui/waiting/loading_animation_view.h"

namespace busline_testing {

using testing_support::ProtocolServer;
using testing_support::StopSpec;
using testing_support::XValue;
using Answer = ProtocolServer::Answer;

// Every search in these tests goes to this path. The constructor scripts a 404 on it, so a search
// that a test has not scripted gets a failure status.
constexpr const char* kSearchPath = "/ruvarovir/local";

// Builds the setup for a 320 x 568 screen and points each of the six server kinds at one host.
// Every request the screens make then reaches the single loopback server.
inline testing_support::MapScreenSetup phoneWithServer(const std::string& host) {
    testing_support::MapScreenSetup setup;
    setup.profile.screenSize = {320, 568};
    for (const auto& kind : {ServerUrlList::kDownloadHost, ServerUrlList::kSearchHost, ServerUrlList::kUserHost,
                             ServerUrlList::kNoticeHost, ServerUrlList::kFileHost, ServerUrlList::kUploadHost})
        setup.settings[kind.key] = host;
    return setup;
}

// Stops named "<prefix>0", "<prefix>1" … along a line of the sample city.
inline std::vector<StopSpec> stopsNamed(const std::string& prefix, int count) {
    std::vector<StopSpec> stops;
    for (int n = 0; n < count; ++n)
        stops.push_back({prefix + std::to_string(n), 113.30 + n * 0.002, 23.12, {"1路", "2路"}});
    return stops;
}

// Builds count lines named "<prefix>0路", "<prefix>1路" and so on, each with three stops, and passes
// 1 with the lines list. The total is separate from count, so an answer can claim more lines than
// this page holds, which drives paging.
inline XValue linesAnswer(int count, int total, const std::string& prefix = "线") {
    std::vector<XValue> lines;
    for (int n = 0; n < count; ++n)
        lines.push_back(testing_support::busLineMap(prefix + std::to_string(n) + "路", 9000, stopsNamed("站", 3)));
    return testing_support::busLineAnswer(1, total, std::move(lines));
}

// The stop counterpart of linesAnswer: it passes 2, an empty lines list and the stop maps. Here
// too, total may exceed count.
inline XValue stopsAnswer(int count, int total, const std::string& prefix = "站") {
    std::vector<XValue> stops;
    for (const auto& stop : stopsNamed(prefix, count)) stops.push_back(testing_support::stopMap(stop));
    return testing_support::busLineAnswer(2, total, {}, std::move(stops));
}

class BuslineWorld : public ::testing::Test {
protected:
    // server is declared before world, so it is constructed first and server.host() is ready when
    // world's setup is built. If the two fields were reordered, world would be built from a server
    // that does not exist yet.
    BuslineWorld() : world(phoneWithServer(server.host())) {
        server.script(kSearchPath, Answer::status(404));
        // The suggestion path also fails by default, with a 503. A test scripts real answers over
        // these defaults.
        server.script("/suggest_lexicon", Answer::status(503));
        root = std::make_shared<BaseViewController>();
        nav = std::make_shared<CustomNavigationController>(root);
        // The navigation controller starts with an empty BaseViewController as its root. settle(1)
        // runs the UI once before the constructor ends.
        world.driver.setRoot(nav);
        world.driver.settle(1);
        // Records are cleared after setup, so a test sees only the entries its own actions log.
        world.services->records.clear();
    }
    ~BuslineWorld() override {
        // The destructor pops back to root without animation and settles. Only then does it
        // release any answers the server still holds, so the pushed screens are gone before those
        // answers arrive.
        nav->popToRootViewController(false);
        world.driver.settle(1);
        server.releaseHeld();
    }

    testing_support::UiDriver& ui() { return world.driver; }
    std::vector<std::string>& records() { return world.services->records; }
    kit::ViewController* top() { return nav->topViewController().get(); }
    void push(const std::shared_ptr<kit::ViewController>& screen) {
        nav->pushViewController(screen, false);
        // The push is not animated, and the settle lets the new screen load before the test looks
        // at top().
        ui().settle(1);
    }
    // Runs the loop until the condition holds (answers come from the server's thread).
    bool until(const std::function<bool()>& done) {
        // runUntil is given 10 as its limit. settle runs afterwards whether or not the condition
        // came true, and the returned flag says which.
        bool ok = kit::RunLoop::main().runUntil(done, 10);
        ui().settle(1);
        return ok;
    }
    // The bus-line and place searches only: a fix may send other requests on the same path.
    static bool isSearch(const ProtocolServer::Received& r) {
        const auto at = r.parameter("at");
        // Only the "at" values "b" and "s" count. Any other request on kSearchPath is skipped by
        // searches() and lastSearch().
        return at == "b" || at == "s";
    }
    size_t searches() const {
        size_t n = 0;
        // Adds the bool from isSearch, so each matching request counts 1.
        for (const auto& r : server.received(kSearchPath)) n += isSearch(r);
        return n;
    }
    std::optional<ProtocolServer::Received> lastSearch() const {
        std::optional<ProtocolServer::Received> found;
        for (const auto& r : server.received(kSearchPath))
            if (isSearch(r)) found = r;
        return found;
    }
    // Reads the loading animation view from the world's shared context, not from the screen on
    // top.
    bool loading() const { return world.context->loadingAnimationView()->isLoading(); }
    // The texts of the alerts on screen, oldest first.
    std::vector<std::string> alertMessages() const {
        std::vector<std::string> messages;
        for (const auto& alert : world.driver.alerts()) messages.push_back(alert->message());
        return messages;
    }
    // A fix in the sample city.
    void fix() {
        // The settle after the position change lets the screens react to it before the test
        // continues.
        world.fix(113.32, 23.13);
        ui().settle(1);
    }

    ProtocolServer server;
    testing_support::MapScreenWorld world;
    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<CustomNavigationController> nav;
};

}  // namespace busline_testing
