// A place detail world: the map-screen context on a virtual clock, a navigation stack as the
// window's root, and one protocol server for every request, its search path split by kind.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "context/soft_setting_config.h"
#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"
#include "protocol/decode_xobject.h"
#include "context/server_url_list.h"
#include "search/records/poi.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/protocol_server.h"
#include "tests/support/route_answer_builder.h"
#include "ui/base/base_view_controller.h"
#include "ui/base/custom_navigation_controller.h"

namespace detail_testing {

using testing_support::ProtocolServer;
using testing_support::XValue;
using Answer = ProtocolServer::Answer;

// Every request the detail screens send arrives on this one path. `script`, `sent` and `last`
// below tell the requests apart by the kind `requestKind` gives them, not by the path.
constexpr const char* kSearchPath = "/ruvarovir/local";
// This timeout goes to every `runUntil` wait in `until` and `drain`. A passing test ends its waits
// well before it.
constexpr double kWait = 10;  // real seconds; only reached when something is broken

// The kinds of request the detail screens send on the search path.
inline std::string requestKind(const ProtocolServer::Received& r) {
    // The checks run in a fixed order, so the first match wins: any request with "op" is
    // "retrieve" even if it also carries `dty=11`. A request that matches none of the checks,
    // including one without `dty`, counts as "places".
    if (r.parameter("op")) return "retrieve";
    if (r.parameter("at") == "b") return "bus";
    auto dty = r.parameter("dty").value_or("");
    if (dty == "11") return "reviews";
    if (dty == "24") return "dishes";
    if (dty == "4") return "films";
    return "places";
}

// The answer envelope has the status code at key 0 and "ok" at key 1, with no body at key 2. For
// example, `codeOnly(500)` makes a side request fail inside a well-formed answer.
inline XValue codeOnly(int code) {
    return XValue::map({{0, XValue::integer(code)}, {1, XValue::text("ok")}});
}

// This is the same envelope as `codeOnly` with the `placeMap` body under key 2. `completePlace`
// below parses that same map.
inline XValue placeAnswer(const testing_support::PlaceSpec& spec, int code = 200) {
    return XValue::map({{0, XValue::integer(code)}, {1, XValue::text("ok")}, {2, testing_support::placeMap(spec)}});
}

// `total` is written as given and is independent of `reviews.size()`, so an answer can claim more
// reviews than it carries.
inline XValue reviewsAnswer(std::vector<XValue> reviews, int total, int code = 200) {
    return XValue::map({{0, XValue::integer(code)},
                        {1, XValue::text("ok")},
                        {2, XValue::map({{1, XValue::integer(total)}, {2, testing_support::maps(std::move(reviews))}})}});
}

inline XValue dishesAnswer(const std::vector<std::string>& names) {
    std::vector<XValue> dishes;
    // Dish ids at key 1 are 1-based. For names {"a","b"} the entries are {1:1, 4:"a"} and {1:2,
    // 4:"b"}.
    for (size_t n = 0; n < names.size(); ++n)
        dishes.push_back(XValue::map({{1, XValue::integer(static_cast<int64_t>(n + 1))}, {4, XValue::text(names[n])}}));
    return XValue::map({{0, XValue::integer(200)}, {1, XValue::text("ok")},
                        {2, XValue::map({{1, testing_support::maps(std::move(dishes))}})}});
}

inline XValue filmsAnswer(const std::vector<std::pair<std::string, std::string>>& namesAndPictures) {
    std::vector<XValue> films;
    // Each film's picture URL sits one map deeper, under key 4 and then key 1.
    for (const auto& [name, url] : namesAndPictures)
        films.push_back(XValue::map({{1, XValue::text(name)}, {4, XValue::map({{1, XValue::text(url)}})}}));
    return XValue::map({{0, XValue::integer(200)},
                        {1, XValue::text("ok")},
                        {2, XValue::map({{2, testing_support::maps(std::move(films))}})}});
}

// `server` is declared before `world`, so it is built first and its host exists when the
// constructor body runs. It is destroyed last, after the navigation stack and world are gone.
class DetailWorld : public ::testing::Test {
protected:
    DetailWorld() : world(setup()) {
        // Every host kind is pointed at the loopback server. `resetUrlList` comes after the
        // settings so the list is rebuilt from them.
        auto& settings = *world.context->softSettingConfig();
        for (const auto& kind : {ServerUrlList::kDownloadHost, ServerUrlList::kSearchHost, ServerUrlList::kUserHost,
                                 ServerUrlList::kNoticeHost, ServerUrlList::kFileHost, ServerUrlList::kUploadHost})
            settings.setValue(server.host(), kind.key);
        world.context->serverUrlList()->resetUrlList();
        // A plain 404 is scripted on the bare path before the split by `requestKind` is installed.
        // Per-kind answers then go under path + "#" + kind through `script`.
        server.script(kSearchPath, Answer::status(404));
        server.scriptBy(kSearchPath, requestKind);
        // The root of the stack is an empty `BaseViewController`. This is why `navigationStack()`
        // begins with "BaseViewController" in the tests.
        list = std::make_shared<BaseViewController>();
        navigation = std::make_shared<CustomNavigationController>(list);
        world.driver.setRoot(navigation);
        world.driver.settle(1);
        // Records logged while the window was set up are dropped, so a test sees only its own.
        world.services->records.clear();
    }
    ~DetailWorld() override {
        // The stack is popped without animation and settled before `world` is torn down, so no
        // pushed screen is still on the window then.
        navigation->popToRootViewController(false);
        world.driver.settle(1);
    }
    static testing_support::MapScreenSetup setup() {
        testing_support::MapScreenSetup s;
        s.profile.screenSize = {320, 568};
        s.withScreens = true;
        return s;
    }
    // Answers are queued under the key path + "#" + kind, for example `kSearchPath` + "#dishes".
    void script(const std::string& kind, std::vector<Answer> answers) {
        server.script(std::string(kSearchPath) + "#" + kind, std::move(answers));
    }
    size_t sent(const std::string& kind) const {
        size_t n = 0;
        // Only requests on the search path count, so picture fetches never show up here. The
        // result is 0 when none of the given kind arrived.
        for (const auto& r : server.received(kSearchPath))
            if (requestKind(r) == kind) ++n;
        return n;
    }
    std::optional<ProtocolServer::Received> last(const std::string& kind) const {
        std::optional<ProtocolServer::Received> found;
        for (const auto& r : server.received(kSearchPath))
            if (requestKind(r) == kind) found = r;
        return found;
    }
    // Runs the loop (and the clock's due timers) until the condition holds.
    bool until(const std::function<bool()>& condition) {
        // This returns false when the condition still fails after `kWait`. The settle runs either
        // way, so the screen reflects whatever did arrive.
        bool ok = kit::RunLoop::main().runUntil(condition, kWait);
        world.driver.settle(1);
        return ok;
    }
    // Lets the held answers go and waits until the client has no transfer open, so every
    // answer that was still wanted has been delivered (or dropped) before the test looks.
    void releaseAndDrain() {
        server.releaseHeld();
        drain();
    }
    void drain() {
        auto& loop = kit::RunLoop::main();
        // The zero-timeout runs before and after the wait flush work already queued on the loop.
        // The middle wait expects every transfer to close within `kWait`.
        loop.runUntil([] { return false; }, 0);
        EXPECT_TRUE(loop.runUntil([] { return kit::HttpClient::shared().openTransfers() == 0; }, kWait));
        loop.runUntil([] { return false; }, 0);
        world.driver.settle(1);
    }
    // A copy is returned, so records logged later do not change a value a test already holds.
    std::vector<std::string> codes() const { return world.services->records; }

    ProtocolServer server;
    testing_support::MapScreenWorld world;
    std::shared_ptr<BaseViewController> list;
    std::shared_ptr<CustomNavigationController> navigation;
};

// A complete place as the retrieve answer gives it, read into a record.
inline std::shared_ptr<Poi> completePlace(const testing_support::PlaceSpec& spec) {
    // The record is built by encoding the spec's map to bytes and decoding them back, then parsing
    // the result into a fresh `Poi`.
    auto bytes = testing_support::placeMap(spec).encode();
    auto poi = std::make_shared<Poi>();
    poi->parsePoiWithXmap(xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes)).get());
    poi->setIsNewwest(true);
    return poi;
}

}  // namespace detail_testing
