// The offline map screens' world: the context with its engine over the sample country, a
// driven window on the virtual clock, a loopback map server holding generated regions and the
// download host pointing at it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/qx_cache.h"
#include "kit/net/http_client.h"
#include "kit/net/reachability.h"
#include "kit/runloop/run_loop.h"
#include "mapdata/requests/download_map_request.h"
#include "context/server_url_list.h"
#include "tests/support/map_data_server.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/region_builder.h"

namespace offline_test {

// Engine ids of the sample country.
constexpr int kBeijing = 1;     // regions 0 and 1
constexpr int kGuangzhou = 2;   // region 2
constexpr int kShenzhen = 3;    // region 3
constexpr int kShanghai = 7;    // no regions
constexpr double kWait = 20;    // real seconds a loopback exchange may take at most

class OfflineWorld {
public:
    explicit OfflineWorld(bool withScreens = false) : world(setup(withScreens, server)) {
        regions[0] = testing_support::buildRegion(testing_support::simpleRegionSpec({120, 50, 30}, {1, 3, 0, 7, 0, 1}));
        regions[1] = testing_support::buildRegion(testing_support::simpleRegionSpec({60, 20}));
        regions[2] = testing_support::buildRegion(testing_support::simpleRegionSpec({90, 40, 20}));
        regions[3] = testing_support::buildRegion(testing_support::simpleRegionSpec({80, 30, 10}));
        for (auto& [rid, region] : regions) server.setRegion(rid, region);
    }
    ~OfflineWorld() {
        kit::Reachability::shared().reset();
        settle();
        qx_clear_caches();
    }

    static testing_support::MapScreenSetup setup(bool withScreens, testing_support::MapDataServer& server) {
        testing_support::MapScreenSetup s;
        s.withScreens = withScreens;
        s.settings[ServerUrlList::kDownloadHost.key] = server.host();
        // No first-run education pages over the map screen.
        s.settings["firstSetup"] = "NO";
        s.settings["updateSetup"] = "NO";
        return s;
    }

    MapDataContext context() const { return MapDataContext::of(*world.context); }
    std::string mapData() const { return world.docs.str() + "/mapdata"; }
    std::vector<std::string>& records() { return world.services->records; }
    testing_support::UiDriver& ui() { return world.driver; }

    bool waitFor(const std::function<bool()>& done) { return kit::RunLoop::main().runUntil(done, kWait); }
    // Lets the loop run until no exchange is open.
    void settle() {
        waitFor([] { return kit::HttpClient::shared().openTransfers() == 0; });
        kit::RunLoop::main().runUntilIdle();
    }
    size_t requestsOf(const std::string& at) const {
        size_t n = 0;
        for (const auto& r : server.mapRequests()) n += r.at == at;
        return n;
    }
    int64_t citySize(std::initializer_list<int> rids) {
        int64_t total = 0;
        for (int rid : rids) total += int64_t(regions[rid].dataFile.size());
        return total;
    }

    testing_support::MapDataServer server;
    std::map<int, testing_support::BuiltRegion> regions;
    testing_support::MapScreenWorld world;
};

}  // namespace offline_test
