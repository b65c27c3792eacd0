// A map screen world on a 320×568 phone whose servers are one protocol server, for the search
// screens: open the input or a list, answer searches, read the action log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/navigation_controller.h"
#include "context/server_url_list.h"
#include "search/screens/search_input_view_controller.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/protocol_server.h"

namespace search_testing {

using testing_support::ProtocolServer;
using Answer = testing_support::ProtocolServer::Answer;

constexpr const char* kSearchPath = "/ruvarovir/local";
constexpr const char* kLexiconPath = "/suggest_lexicon";

inline testing_support::MapScreenSetup phoneWithServer(const std::string& host) {
    testing_support::MapScreenSetup setup;
    setup.profile.screenSize = {320, 568};
    setup.withScreens = true;
    // No first-start pictures or prompts over the map screen.
    setup.settings = {{"firstSetup", "NO"}, {"updateSetup", "NO"}, {"showMainPagePrompt", "NO"}};
    for (const auto& kind : {ServerUrlList::kDownloadHost, ServerUrlList::kSearchHost, ServerUrlList::kUserHost,
                             ServerUrlList::kNoticeHost, ServerUrlList::kFileHost, ServerUrlList::kUploadHost})
        setup.settings[kind.key] = host;
    return setup;
}

class SearchScreenTest : public ::testing::Test {
protected:
    SearchScreenTest() {
        // Nothing is asked of the lexicon service unless a test says so.
        server.script(kLexiconPath, Answer::status(503));
        world = std::make_unique<testing_support::MapScreenWorld>(phoneWithServer(server.host()));
        world->showRoot();
    }
    ~SearchScreenTest() override {
        world.reset();
        server.releaseHeld();
    }

    testing_support::UiDriver& ui() { return world->driver; }
    kit::NavigationController& navigation() { return *world->navigation(); }
    std::vector<std::string>& records() { return world->services->records; }
    kit::ViewController* top() { return navigation().topViewController().get(); }
    template <class T>
    T* topAs() { return dynamic_cast<T*>(top()); }

    std::shared_ptr<SearchInputViewController> openInput(std::optional<std::string> text = std::nullopt,
                                                         std::shared_ptr<PlaceObject> place = nullptr) {
        auto input = std::make_shared<SearchInputViewController>(std::move(text), std::move(place));
        navigation().pushViewController(input, false);
        ui().settle(1);
        return input;
    }
    // Runs the loop until the predicate holds (answers come from the server thread).
    bool until(const std::function<bool()>& done) {
        bool ok = kit::RunLoop::main().runUntil(done, 10);
        ui().settle(1);
        return ok;
    }
    size_t searches() const { return server.receivedCount(kSearchPath); }

    ProtocolServer server;
    std::unique_ptr<testing_support::MapScreenWorld> world;
};

}  // namespace search_testing
