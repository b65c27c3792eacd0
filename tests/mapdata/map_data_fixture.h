// The engine facade over the small test country in an empty Documents folder, a loopback
// map-download server, and the server list pointing at it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/map_engine.h"
#include "engine/base/qx_cache.h"
#include "engine/base/qx_frame.h"
#include "engine/data/qx_region_file.h"
#include "engine/draw/qx_render.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/run_loop.h"
#include "mapdata/requests/download_map_request.h"
#include "context/server_url_list.h"
#include "tests/support/folder_map_engine_environment.h"
#include "tests/support/map_data_server.h"
#include "tests/support/region_builder.h"
#include "tests/support/resource_builder.h"
#include "tests/support/suggest_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

class MapDataFixture : public ::testing::Test {
protected:
    // Regions of the test country: 0 and 1 in Beijing, 2 in Guangzhou.
    static constexpr int kRegion = 2;
    static constexpr double kWait = 20;  // real seconds a loopback exchange may take at most

    void SetUp() override {
        testing_support::writeSmallCountryWithStyle(resources.path());
        env->resources = resources.str();
        env->documents = documents.str();
        engine = std::make_shared<MapEngine>(env);
        urls = testing_support::serverUrlsWithDownloadHost(server.host());
        context = {urls, engine, documents.str()};
    }
    void TearDown() override {
        qx_clear_caches();
        engine.reset();
        kit::RunLoop::main().discardAll();
    }

    std::string mapData() const { return documents.str() + "/mapdata"; }
    std::string dataPath() const { return mapData() + "/guangdong/guangzhou.dat"; }
    std::string metaPath(int rid = kRegion) const {
        return mapData() + "/downloadMap" + std::to_string(rid) + ".meta";
    }
    std::vector<uint8_t> stored() const { return testing_support::readFileBytes(dataPath()); }
    bool exists(const std::string& path) const { return std::filesystem::exists(path); }

    // Missing byte ranges of the region as the engine reports them.
    std::vector<_qx_lostdata> missingRanges(int rid = kRegion) {
        int total = 0, downloaded = 0;
        engine->getRegionStatWithRid(rid, &total, &downloaded);
        int count = 0;
        _qx_lostdata* lost = qx_get_lost_data_list(&count);
        return std::vector<_qx_lostdata>(lost, lost + count);
    }

    bool waitFor(const std::function<bool()>& done) {
        return kit::RunLoop::main().runUntil(done, kWait);
    }

    testing_support::TempDir resources, documents;
    kit::VirtualClock clock;
    testing_support::MapDataServer server;
    std::shared_ptr<testing_support::FolderMapEngineEnvironment> env =
        std::make_shared<testing_support::FolderMapEngineEnvironment>();
    std::shared_ptr<MapEngine> engine;
    std::shared_ptr<ServerUrlList> urls;
    MapDataContext context;
};
