// A light global context on a temporary Documents folder, every server host at one protocol server.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/kovra_map_init.h"
#include "context/soft_setting_config.h"
#include "kit/base/paths.h"
#include "kit/net/reachability.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/run_loop.h"
#include "protocol/base_request.h"
#include "context/server_url_list.h"
#include "tests/support/protocol_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace request_testing {

using testing_support::ProtocolServer;
using testing_support::XValue;
using Answer = testing_support::ProtocolServer::Answer;

// Real seconds; only reached when something is broken. Generous: on a busy machine three sends
// of an endless answer up to its bound took more than 10 s.
constexpr double kWait = 60;

// What a delegate heard: one entry per finish action, null for "nothing".
struct Listener {
    std::vector<std::shared_ptr<RequestResult>> results;
    void finished(const std::shared_ptr<RequestResult>& result) { results.push_back(result); }
};

// The answer map convention: code, description, payload pairs.
inline XValue responseMap(int code, std::vector<std::pair<uint8_t, XValue>> more = {}) {
    std::vector<std::pair<uint8_t, XValue>> pairs{{0, XValue::integer(code)},
                                                  {1, XValue::text("ok")}};
    for (auto& p : more) pairs.push_back(std::move(p));
    return XValue::map(std::move(pairs));
}

class RequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        kit::Reachability::shared().reset();
        makeContext(false);
    }
    void TearDown() override {
        context.reset();
        BaseRequest::setDeviceLocationSource(nullptr);
        kit::Reachability::shared().reset();
        kit::Paths::reset();
    }

    // withMap brings the map engine, which turns city names and positions into city ids.
    void makeContext(bool withMap) {
        context.reset();
        KovraMapInit::Options o;
        o.withMap = withMap;
        o.withScreens = false;
        // The hosts from the start: what the context asks for as it starts reaches this server.
        for (const auto& kind : {ServerUrlList::kDownloadHost, ServerUrlList::kSearchHost, ServerUrlList::kUserHost,
                                 ServerUrlList::kNoticeHost, ServerUrlList::kFileHost, ServerUrlList::kUploadHost})
            o.settings[kind.key] = server.host();
        context = std::make_unique<KovraMapInit>(o);
        pointHostsAt(server.host());
    }

    // Every default host (search, user, notice, file, download, upload) at `host`.
    void pointHostsAt(const std::string& host) {
        auto& settings = *context->softSettingConfig();
        for (const auto& kind : {ServerUrlList::kDownloadHost, ServerUrlList::kSearchHost,
                                 ServerUrlList::kUserHost, ServerUrlList::kNoticeHost,
                                 ServerUrlList::kFileHost, ServerUrlList::kUploadHost})
            settings.setValue(host, kind.key);
        context->serverUrlList()->resetUrlList();
    }

    void setDeviceLocation(MapPoint location) {
        BaseRequest::setDeviceLocationSource([location] { return location; });
    }

    bool waitFor(const std::function<bool()>& pred) { return loop.runUntil(pred, kWait); }
    // Blocks until the answer of a request is queued on the main loop, without running it.
    bool waitForQueuedAnswer() { return loop.waitForPosted(kWait); }

    kit::VirtualClock clock;
    kit::RunLoop& loop = kit::RunLoop::main();
    testing_support::TempDir docs;
    ProtocolServer server;
    std::unique_ptr<KovraMapInit> context;
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

}  // namespace request_testing
