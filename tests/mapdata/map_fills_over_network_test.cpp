// The map view from an empty data folder: the render threads find the data missing, the
// on-demand downloader fetches the meta block and then the ranges, and the map draws the same
// pixels as from the generated region file; a failed download is retried 15 s later.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/qx_geometry.h"
#include "engine/draw/qx_style.h"
#include "kit/gl/display_link.h"
#include "kit/gl/gl_display.h"
#include "mapdata/downloads/qx_map_download_service.h"
#include "render/base/geo_config.h"
#include "render/view/geo_map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "tests/mapdata/map_data_fixture.h"
#include "tests/support/tile_builder.h"
#include "tests/support/gl_required.h"

namespace {

using testing_support::MapDataServer;

constexpr int kWater = 3, kGreen = 4;  // area types of the delivered style file
constexpr int kBlock = 5;              // data tiles per side of the test region

testing_support::TileSpec squareTile(int dx, int dy) {
    testing_support::TileFeature f;
    f.type = (dx + dy) % 2 == 0 ? kWater : kGreen;
    f.points = {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}, {0, 256, 0}, {0, 0, 0}};
    testing_support::TileSpec spec;
    spec.old_features.push_back(f);
    return spec;
}

class MapFillsOverNetworkTest : public MapDataFixture {
protected:
    void SetUp() override {
        auto* display = kit::GLDisplay::shared();
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        MapDataFixture::SetUp();
        resetGeoConfig();
        applyRuntimeConfig();
        region = buildRegion();
        server.setRegion(kRegion, region);
    }
    void TearDown() override {
        closeView();
        resetGeoConfig();
        MapDataFixture::TearDown();
    }

    testing_support::BuiltRegion buildRegion() {
        qx_style_set city, national;
        EXPECT_EQ(0, qx_style_load((resources / "render_config.xml").c_str(), &city, &national));
        int64_t gx, gy;
        qx_lonlat_to_global(113.3, 23.2, &gx, &gy);
        cx = static_cast<int>(gx >> 8);
        cy = static_cast<int>(gy >> 8);
        return testing_support::buildLevel16Block(
            static_cast<uint32_t>(cx - kBlock / 2), static_cast<uint32_t>(cy - kBlock / 2), kBlock,
            kBlock,
            [&](int dx, int dy) { return testing_support::build_tile(squareTile(dx, dy), city); });
    }

    // A map view whose render threads hand missing data to the downloader.
    void openView() {
        GeoMapView::Options options;
        options.startThreads = false;
        view = std::make_unique<GeoMapView>(kit::Rect(0, 0, 1024, 1024), options);
        ASSERT_TRUE(view->hasSurface());
        GeoTileThreadPool* pool = view->tileThreadPool.get();
        forwarder = std::make_shared<MapDownloadTaskForwarder>(
            [pool] { pool->doDownloadSuccess(); }, [pool] { pool->doDownloadFailed(); });
        service = std::make_unique<qxMapDownloadService>(context);
        service->onDownloadDone = [] { kit::RunLoop::main().post([] {}); };
        pool->lostDataHandler = service->lostDataHandler(forwarder);
        service->startThread();
        pool->startAllThreads();
        const int vx = cx - 32768, vy = 32767 - cy;
        view->zoomLevel = 16;
        view->renderMap(GeoUtil::handlePortrayMapRequest({(vx + 0.5) * 512, (vy + 0.5) * 512}, 16));
        view->fadingStartTime = clock.now() - 1;
        view->startAnimation();
    }
    void closeView() {
        if (forwarder) forwarder->detach();  // no outcome reaches the pool from here on
        if (view) view->tileThreadPool->stopAllThreads();
        service.reset();
        view.reset();
        forwarder.reset();
    }
    void frame() { clock.advance(kit::DisplayLink::kRefreshInterval); }
    // Frames until the 9 visible tiles are stored; after each, the render threads do all the
    // frame gave them and the downloader the task they offered before the next frame.
    bool fill() {
        for (int i = 0; i < 50 && view->tileThreadPool->tilesStored() < 9; ++i) {
            frame();
            if (!waitFor([&] {
                    return view->tileThreadPool->allThreadsWaiting() && !service->hasWaitingTask();
                }))
                return false;
        }
        frame();
        frame();
        return view->tileThreadPool->tilesStored() >= 9;
    }
    std::vector<uint32_t> samples() const {
        std::vector<uint32_t> out;
        for (int y = 8; y < 1024; y += 16)
            for (int x = 8; x < 1024; x += 16) out.push_back(view->pixelAt(x, y));
        return out;
    }
    size_t count(const std::string& at) const {
        size_t n = 0;
        for (const auto& r : server.mapRequests()) n += r.at == at;
        return n;
    }

    testing_support::BuiltRegion region;
    int cx = 0, cy = 0;
    std::unique_ptr<GeoMapView> view;
    std::shared_ptr<MapDownloadTaskForwarder> forwarder;
    std::unique_ptr<qxMapDownloadService> service;
};

TEST_F(MapFillsOverNetworkTest, EmptyFolderFillsAndDrawsLikeTheGeneratedFile) {
    // The picture from the generated file.
    testing_support::writeRegionFiles(dataPath(), region, {});
    openView();
    ASSERT_TRUE(fill());
    const std::vector<uint32_t> reference = samples();
    ASSERT_GT(std::set<uint32_t>(reference.begin(), reference.end()).size(), 1u);
    closeView();
    engine->removeRegionDataWithRid(kRegion);
    qx_clear_caches();
    ASSERT_FALSE(exists(dataPath()));
    ASSERT_EQ(0u, server.mapRequests().size());

    // The same view from nothing, over the network.
    server.setChunking(5, 97);
    openView();
    ASSERT_TRUE(fill());
    EXPECT_EQ(reference, samples());
    EXPECT_EQ(1u, count("md"));
    EXPECT_EQ(1u, count("rq"));
    EXPECT_GE(count("td"), 1u);
    EXPECT_EQ(region.dataFile, stored());
}

// As at start: the view's tiles are asked before any frame, and every download that ends lets
// the render threads try what still waits, however the threads happen to sleep.
TEST_F(MapFillsOverNetworkTest, TilesAskedBeforeAnyFrameFillInWithoutAFrame) {
    server.setChunking(5, 97);
    openView();
    const unsigned long frames = view->framesDrawn();
    view->requestVisibleTiles();
    ASSERT_TRUE(waitFor([&] { return view->tileThreadPool->tilesStored() >= 9; }));
    EXPECT_EQ(frames, view->framesDrawn());
    EXPECT_EQ(1u, count("md"));
}

TEST_F(MapFillsOverNetworkTest, FailedDownloadIsRetriedFifteenSecondsLater) {
    server.pushFault(MapDataServer::Fault::status("md", 500));
    openView();
    frame();
    ASSERT_TRUE(
        kit::RunLoop::main().runUntil([&] { return service->downloadsDone() >= 1; }, kWait));
    ASSERT_EQ(1u, count("md"));
    // Frames go on, but nothing is asked again before the retry.
    for (int i = 0; i < 10; ++i) {
        clock.advance(1.4);
        kit::RunLoop::main().runUntilIdle();
    }
    EXPECT_EQ(1u, count("md"));
    EXPECT_EQ(0u, view->tileThreadPool->tilesStored());
    clock.advance(1.0);  // 15 s after the failure
    ASSERT_TRUE(fill());
    EXPECT_EQ(2u, count("md"));
    EXPECT_EQ(region.dataFile, stored());
}

}  // namespace
