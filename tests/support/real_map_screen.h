// The map screen over the real renderer for end-to-end tests and benchmarks: the sample city
// served by a loopback map server, the application at a chosen screen with the GL map, and
// frames run on the virtual clock until the map rests.
#pragma once

// Header-only, like the world it builds on: the source resources folder is a test's own setting.
#include <map>
#include <memory>
#include <string>

#include "engine/data/qx_cities.h"
#include "engine/draw/qx_style.h"
#include "kit/gl/display_link.h"
#include "kit/runloop/run_loop.h"
#include "mapdata/downloads/qx_map_download_service.h"
#include "context/server_url_list.h"
#include "render/view/geo_map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/tile_engine_geo_imp.h"
#include "tests/support/map_data_server.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/sample_city.h"

namespace testing_support {

class RealMapScreen {
public:
    // The settings go to the application; the map centre starts on the sample city at zoom 16
    // unless they say otherwise, and the download host is the loopback server.
    RealMapScreen(kit::Size screen, std::map<std::string, std::string> settings);
    ~RealMapScreen();

    // Frames until the render threads have filled the view (downloading what is missing) and
    // the map rests: nothing queued, drawn or downloaded, the frame loop paused and no tile
    // stored for a while.
    void settleMap();

    MapDataServer server;
    std::unique_ptr<MapScreenWorld> world;
    // Null when the map could not be made.
    TileEngineGeoImp* geo = nullptr;
};

inline RealMapScreen::RealMapScreen(kit::Size screen, std::map<std::string, std::string> settings) {
    MapScreenWorld::Setup setup;
    setup.profile.screenSize = screen;
    setup.withScreens = true;
    setup.realMap = true;
    settings.emplace("mapCenterPointLon", std::to_string(kSampleCityLongitude));
    settings.emplace("mapCenterPointLat", std::to_string(kSampleCityLatitude));
    settings.emplace("zoomLevel", "16");
    settings.emplace("searchCityName", "广州");
    settings[ServerUrlList::kDownloadHost.key] = server.host();
    setup.settings = std::move(settings);
    // The map asks for the tiles where it opens while the application is being made, before
    // the engine that names the region and its style exist here: it waits for the region.
    server.holdAnswers();
    world = std::make_unique<MapScreenWorld>(setup);
    const int rid = qx_get_rid_by_dir("guangzhou");
    if (rid >= 0 && qx_style_city()) server.setRegion(rid, buildSampleCity(*qx_style_city()));
    server.releaseAnswers();
    geo = world->map ? world->map->geoTileEngine() : nullptr;
}

inline RealMapScreen::~RealMapScreen() { world.reset(); }

inline void RealMapScreen::settleMap() {
    if (!geo) return;
    GeoMapView& view = *geo->tileMapView();
    int quiet = 0;
    for (int i = 0; i < 900 && quiet < 4; ++i) {
        const unsigned long stored = view.tileThreadPool->tilesStored();
        world->driver.advance(kit::DisplayLink::kRefreshInterval);
        const qxMapDownloadService* downloads = world->map->mapDownloadService();
        const bool resting = view.isPaused() && view.tileThreadPool->queuedTiles().empty() &&
                             view.tileThreadPool->allThreadsWaiting() && view.tileThreadPool->tilesInProgress() == 0 &&
                             !(downloads && downloads->hasWaitingTask());
        const bool more = kit::RunLoop::main().runUntil([&] { return view.tileThreadPool->tilesStored() > stored; },
                                                        resting ? 0.1 : 0.01);
        quiet = resting && !more ? quiet + 1 : 0;
    }
    geo->refreshMapImmediately();
    kit::RunLoop::main().runUntilIdle();
}

}  // namespace testing_support
