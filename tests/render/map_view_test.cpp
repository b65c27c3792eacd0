// The map view over engine data: first frame, idle pause, revealed tiles, the level fade, teardown,
// and a view made while the GL driver still loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "engine/base/qx_frame.h"
#include "engine/base/qx_geometry.h"
#include "engine/draw/qx_style.h"
#include "kit/gfx/image.h"
#include "kit/gl/display_link.h"
#include "kit/gl/gl_display.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/named_thread.h"
#include "kit/runloop/run_loop.h"
#include "render/base/geo_config.h"
#include "render/view/geo_map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/overlays/qx_building.h"
#include "render/tiles/qx_tile_info.h"
#include "tests/support/region_builder.h"
#include "tests/support/resource_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tile_builder.h"
#include "tests/support/gl_required.h"
#include "tests/support/process_threads.h"
#include "tests/support/source_paths.h"

namespace {

using testing_support::TileFeature;
using testing_support::TileSpec;

constexpr int kWater = 3, kGreen = 4;  // area types of the delivered style file
constexpr int kBlock = 5;              // data tiles per side of the test region
constexpr uint32_t kBackground = 0xFFF4F3EF;

// One data tile filled by one area: water on the even squares of a chequerboard, green else.
TileSpec squareTile(int dx, int dy) {
    TileFeature f;
    f.type = (dx + dy) % 2 == 0 ? kWater : kGreen;
    f.points = {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}, {0, 256, 0}, {0, 0, 0}};
    TileSpec spec;
    spec.old_features.push_back(f);
    return spec;
}

class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* display = kit::GLDisplay::shared();
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        resetGeoConfig();
        applyRuntimeConfig();
        clock_ = std::make_unique<kit::VirtualClock>();
        const auto res = dir_ / "res", data = dir_ / "data";
        std::filesystem::create_directories(res);
        std::filesystem::copy_file(testing_support::sourceResources() + "/kovramapres/render_config.xml",
                                   res / "render_config.xml");
        testing_support::ResourceBuilder::smallCountry().write(res);
        qx_style_install_hooks();
        ASSERT_EQ(0, qx_init(res.c_str(), data.c_str(), 512));
        writeRegion(res, data);
    }
    void TearDown() override {
        view_.reset();
        if (clock_) {
            qx_destroy();
            kit::RunLoop::main().discardAll();
        }
        clock_.reset();
        resetGeoConfig();
    }

    void writeRegion(const std::filesystem::path& res, const std::filesystem::path& data) {
        qx_style_set city, national;
        ASSERT_EQ(0, qx_style_load((res / "render_config.xml").c_str(), &city, &national));
        int64_t gx, gy;
        qx_lonlat_to_global(113.3, 23.2, &gx, &gy);
        cx_ = static_cast<int>(gx >> 8);
        cy_ = static_cast<int>(gy >> 8);
        const auto region = testing_support::buildLevel16Block(
            static_cast<uint32_t>(cx_ - kBlock / 2), static_cast<uint32_t>(cy_ - kBlock / 2),
            kBlock, kBlock,
            [&](int dx, int dy) { return testing_support::build_tile(squareTile(dx, dy), city); });
        testing_support::writeRegionFiles((data / "guangdong" / "guangzhou.dat").string(), region,
                                          {});
    }

    void makeView(bool threads) {
        GeoMapView::Options options;
        options.startThreads = threads;
        view_ = std::make_unique<GeoMapView>(kit::Rect(0, 0, 1024, 1024), options);
        ASSERT_TRUE(view_->hasSurface());
    }
    // Centres the view on the middle of the region's centre data tile at zoom 16.
    void centre() {
        const int vx = cx_ - 32768, vy = 32767 - cy_;
        view_->zoomLevel = 16;
        view_->renderMap(
            GeoUtil::handlePortrayMapRequest({(vx + 0.5) * 512, (vy + 0.5) * 512}, 16));
        view_->fadingStartTime = clock_->now() - 1;
    }
    void frame() { clock_->advance(kit::DisplayLink::kRefreshInterval); }
    bool waitForTiles(unsigned long n) {
        return kit::RunLoop::main().runUntil(
            [&] { return view_->tileThreadPool->tilesStored() >= n; }, 30);
    }
    // A tile record of one solid colour at a view tile, as a render thread would store it.
    void storeSolidTile(GeoXYZ xyz, uint16_t rgb565,
                        const std::vector<std::shared_ptr<qxBuilding>>& buildings = {}) {
        std::vector<uint16_t> px(512 * 512, rgb565);
        const GLuint tex = GeoTileThreadPool::getTileTexRefWithBuf(px.data(), 512);
        ASSERT_NE(0u, tex);
        GeoTile tile = view_->mapLayers.front()->createTile();
        tile.xyz() = xyz;
        std::lock_guard<std::recursive_mutex> lock(view_->drawingLock);
        view_->tileThreadPool->addTileInfo({}, tex, tile, buildings);
    }

    testing_support::TempDir dir_;
    std::unique_ptr<kit::VirtualClock> clock_;
    std::unique_ptr<GeoMapView> view_;
    int cx_ = 0, cy_ = 0;
};

TEST_F(MapViewTest, BeforeCentringFramesClearAndPause) {
    makeView(false);
    view_->startAnimation();
    frame();
    EXPECT_EQ(1u, view_->framesDrawn());
    EXPECT_TRUE(view_->isPaused());
    EXPECT_EQ(0xFFFFFFFFu, view_->pixelAt(10, 10));  // white until the first frame set the colour
    view_->refreshMap();
    frame();
    EXPECT_EQ(kBackground, view_->pixelAt(10, 10));
    view_->configureTileGridWithWidth(640, 960);
    EXPECT_EQ(20, view_->getMinTileCacheCount());
}

TEST_F(MapViewTest, RenderThreadsFillTheFirstFrameWhereTheCameraSays) {
    makeView(true);
    centre();
    view_->startAnimation();
    frame();  // asks for the 3 x 3 visible tiles
    ASSERT_TRUE(waitForTiles(9));
    frame();
    frame();
    const uint32_t water = view_->pixelAt(512, 512);   // centre tile (even square)
    const uint32_t corner = view_->pixelAt(100, 100);  // north-west tile, even too
    const uint32_t west = view_->pixelAt(100, 512);    // odd square
    const uint32_t north = view_->pixelAt(512, 100);
    EXPECT_EQ(water, corner);
    EXPECT_EQ(west, north);
    EXPECT_NE(water, west);
    for (uint32_t p : {water, west}) {
        EXPECT_NE(kBackground, p);
        EXPECT_NE(0xFFFFFFFFu, p);
    }
    EXPECT_TRUE(view_->isPaused()) << "an idle, complete map stops drawing";
    auto image = view_->captureView();
    ASSERT_TRUE(image);
    const auto png = std::filesystem::temp_directory_path() / "kovramap_map_view.png";
    EXPECT_TRUE(image->writePng(png.string()));
    std::printf("map view picture: %s\n", png.c_str());

    // A pan by code: the content moves one tile to the left, the east column is new.
    const unsigned long before = view_->tileThreadPool->tilesStored();
    view_->moveViewX(-512, 0, 16);
    view_->refreshMap();
    frame();
    ASSERT_TRUE(waitForTiles(before + 3));
    frame();
    frame();
    EXPECT_EQ(west, view_->pixelAt(512, 512)) << "the east neighbour is now in the middle";
    EXPECT_EQ(water, view_->pixelAt(1000, 512));
}

TEST_F(MapViewTest, RevealedSideIsRequestedFirst) {
    makeView(false);
    centre();
    view_->startAnimation();
    view_->moveViewX(600, 0, 16);  // content to the right: the west side is revealed
    frame();
    const auto queue = view_->tileThreadPool->queuedTiles();
    ASSERT_FALSE(queue.empty());
    const int32_t cx = view_->centerXYZ.x;
    EXPECT_LE(queue.front().xyz().x - cx, 0);
    EXPECT_EQ(1, queue.back().xyz().x - cx);
}

TEST_F(MapViewTest, BuildingsStandInEveryFrameAndTilesWithoutThemStayFlat) {
    makeView(false);
    centre();
    const GeoXYZ c = view_->centerXYZ;
    // A block in the middle of the centre tile; its neighbours have none.
    const auto block = std::make_shared<qxBuilding>(
        std::vector<qxOutlinePoint>{{156, 156, 0}, {356, 156, 0}, {356, 356, 0}, {156, 356, 0}, {156, 156, 0}},
        std::vector<int32_t>{}, 30.0f);
    storeSolidTile(c, 0xF800, {block});
    storeSolidTile({c.x + 1, c.y, 16}, 0xF800);
    view_->startAnimation();
    frame();
    const uint32_t roof = view_->pixelAt(512, 512);
    EXPECT_NE(0xFFFF0000u, roof) << "the block stands on the tile";
    EXPECT_EQ(0xFFFF0000u, view_->pixelAt(900, 512)) << "the neighbour is bare";
    // Later frames draw it again over depths of their own, not the first frame's.
    for (int i = 0; i < 2; ++i) {
        view_->refreshMap();
        frame();
        EXPECT_EQ(roof, view_->pixelAt(512, 512));
    }
}

// Render threads hold no GL context: a record they store becomes a texture in the frame that
// first draws it; a drawn record they push out gives its texture back in the view's context at
// the next frame (made again for the next tile drawn, or deleted), never leaked on their thread.
TEST_F(MapViewTest, RecordsFromThreadsWithoutAContextAreMadeAndReleasedByFrames) {
    makeView(false);
    centre();
    view_->startAnimation();
    const GeoXYZ c = view_->centerXYZ;
    auto storeFromThread = [&](std::vector<GeoXYZ> tiles, uint16_t rgb565) {
        std::thread([&] {
            for (const GeoXYZ& xyz : tiles) {
                GeoTile tile = view_->mapLayers.front()->createTile();
                tile.xyz() = xyz;
                auto pixels = std::make_unique<uint16_t[]>(512 * 512);
                std::fill_n(pixels.get(), 512 * 512, rgb565);
                std::lock_guard<std::recursive_mutex> lock(view_->drawingLock);
                view_->tileThreadPool->addTileInfo({}, std::move(pixels), 512, tile, {});
            }
        }).join();
    };
    GeoTile centreTile = view_->mapLayers.front()->createTile();
    centreTile.xyz() = c;
    auto textureAtCentre = [&] {
        auto record = view_->tileInfos->objectForKey(centreTile);
        return record && *record ? (*record)->texRef() : 0u;
    };
    storeFromThread({c}, 0xF800);
    EXPECT_EQ(0u, textureAtCentre()) << "no texture before a frame draws it";
    frame();
    EXPECT_EQ(0xFFFF0000u, view_->pixelAt(512, 512));
    const GLuint tex = textureAtCentre();
    ASSERT_NE(0u, tex);

    // Enough tiles far away to push every earlier record out.
    std::vector<GeoXYZ> far;
    for (int i = 0; i < view_->tileInfos->size(); ++i) far.push_back({c.x + 100 + i, c.y, 16});
    storeFromThread(far, 0xF800);
    EXPECT_FALSE(view_->tileInfos->containsKey(centreTile));
    EXPECT_TRUE(glIsTexture(tex)) << "kept until the view's context can release it";
    frame();
    storeFromThread({c}, 0x07E0);
    frame();
    EXPECT_EQ(0xFF00FF00u, view_->pixelAt(512, 512));
    EXPECT_EQ(tex, textureAtCentre()) << "the released texture is made again";

    storeFromThread(far, 0xF800);
    view_->clearTileImageMemoryCache();
    EXPECT_FALSE(glIsTexture(tex)) << "clearing the caches deletes the spare textures too";
}

TEST_F(MapViewTest, DataArrivingTriesTheLastAskedTilesAgainWithoutAFrame) {
    makeView(true);
    centre();
    view_->startAnimation();
    frame();  // asks for the 3 x 3 visible tiles
    ASSERT_TRUE(waitForTiles(9));
    GeoTileThreadPool& pool = *view_->tileThreadPool;
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return pool.tilesInProgress() == 0; }, 30));
    {
        std::lock_guard<std::recursive_mutex> lock(view_->drawingLock);
        view_->tileInfos->removeAllObjects();
    }
    const unsigned long frames = view_->framesDrawn();
    pool.doDownloadSuccess();
    ASSERT_TRUE(waitForTiles(18)) << "the nine tiles drawn again";
    EXPECT_EQ(frames, view_->framesDrawn()) << "no frame asked for them";
}

TEST_F(MapViewTest, NewLevelFadesInOverTheOldOne) {
    makeView(false);
    centre();
    const GeoXYZ c = view_->centerXYZ;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) storeSolidTile({c.x + dx, c.y + dy, 16}, 0xF800);  // red
    view_->startAnimation();
    frame();
    EXPECT_EQ(0xFFFF0000u, view_->pixelAt(512, 512));

    view_->zoomViewTo(17, {512, 512});
    const double t0 = view_->fadingStartTime;
    ASSERT_EQ(17, view_->centerXYZ.z);
    view_->refreshMap();
    frame();
    EXPECT_EQ(0xFFFF0000u, view_->pixelAt(512, 512)) << "the old level stands in";

    const GeoXYZ n = view_->centerXYZ;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) storeSolidTile({n.x + dx, n.y + dy, 17}, 0x001F);  // blue
    clock_->advance(t0 + 0.1 - clock_->now() - kit::DisplayLink::kRefreshInterval);
    view_->refreshMap();
    frame();
    const double f = (clock_->now() - t0) / 0.2;
    const double alpha = (225 * f + 30) / 255;
    const uint32_t mid = view_->pixelAt(512, 512);
    EXPECT_NEAR(255 * alpha, mid & 0xFF, 4);
    EXPECT_NEAR(255 * (1 - alpha), (mid >> 16) & 0xFF, 4);
    EXPECT_FALSE(view_->isPaused()) << "fading keeps the loop running";

    clock_->advance(0.2);
    frame();
    EXPECT_EQ(0xFF0000FFu, view_->pixelAt(512, 512));
    EXPECT_EQ(0, view_->mapLayers.front()->zoomLayerDrawPercent);
    EXPECT_TRUE(view_->isPaused());
}

TEST_F(MapViewTest, DestructionJoinsBusyAndWaitingThreads) {
    makeView(true);
    centre();
    view_->startAnimation();
    frame();  // threads now busy with the first tiles or waiting for more
    ASSERT_GT(testing_support::threadsNamed("tile render"), 0u);
    view_.reset();
    EXPECT_EQ(testing_support::threadsNamed("tile render"), 0u) << "the view's render threads outlive it";
}

// The program loads the GL driver on a thread of its own and makes the map view meanwhile. The
// driver's load is held back here until the test lets it go.
class MapViewWhileTheDriverLoadsTest : public MapViewTest {
protected:
    void holdTheDriverBack() {
        loader_ = kit::GLDisplay::loadInBackground({}, [held = driverIn_.get_future().share()] {
            held.wait();
        });
    }
    // The loading thread makes the view's GL and posts it to the main loop before it ends.
    void letTheDriverIn() {
        driverIn_.set_value();
        loader_.join();
    }

    std::promise<void> driverIn_;
    kit::NamedThread loader_;
};

TEST_F(MapViewWhileTheDriverLoadsTest, FrameAskedBeforeTheDriverIsInIsDrawnOnceItIs) {
    holdTheDriverBack();
    GeoMapView::Options options;
    options.startThreads = false;
    view_ = std::make_unique<GeoMapView>(kit::Rect(0, 0, 1024, 1024), options);
    // All but GL is ready: the camera at the view's size, the caches, the tile requests.
    EXPECT_EQ(1024, view_->displaySize.x);
    centre();
    view_->requestVisibleTiles();
    EXPECT_EQ(9u, view_->tileThreadPool->queuedTiles().size());
    view_->startAnimation();
    frame();
    frame();
    EXPECT_EQ(0u, view_->framesDrawn());
    EXPECT_FALSE(view_->isPaused()) << "the frame is only put off";
    EXPECT_FALSE(view_->captureView());

    letTheDriverIn();
    view_->drawFrame();  // before the main loop took the view's GL: the frame takes it
    EXPECT_EQ(1u, view_->framesDrawn());
    EXPECT_EQ(0xFFFFFFFFu, view_->pixelAt(10, 10)) << "the clear colour set on the loading thread";
    kit::RunLoop::main().runUntilIdle();  // the view's GL, posted, is already taken
    frame();
    EXPECT_EQ(2u, view_->framesDrawn());
    EXPECT_EQ(kBackground, view_->pixelAt(10, 10));
    EXPECT_TRUE(view_->hasSurface());
}

TEST_F(MapViewWhileTheDriverLoadsTest, ViewGoneBeforeTheDriverIsInLeavesNothingBehind) {
    holdTheDriverBack();
    GeoMapView::Options options;
    options.startThreads = false;
    view_ = std::make_unique<GeoMapView>(kit::Rect(0, 0, 1024, 1024), options);
    view_.reset();
    letTheDriverIn();
    EXPECT_EQ(0u, kit::RunLoop::main().runUntilIdle()) << "no GL made for a view that went";
    makeView(false);  // a view made after the load has its GL at once
    view_->startAnimation();
    frame();
    EXPECT_EQ(1u, view_->framesDrawn());
}

TEST(TileAddressTest, ViewTilesBecomeEngineTiles) {
    struct Case {
        GeoXYZ view, engine;
    } cases[] = {{{-16384, 0, 15}, {0, 16383, 15}},
                 {{16383, 16383, 15}, {32767, 0, 15}},
                 {{10000, 3000, 15}, {26384, 13383, 15}}};
    for (const Case& c : cases) EXPECT_EQ(c.engine, GeoTileThreadPool::engineTileOf(c.view));
}

}  // namespace
