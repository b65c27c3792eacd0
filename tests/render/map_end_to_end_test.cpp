// The map view over a generated region, driven through the tile engine adapter as the
// application drives it: a pin and a route line added, the map dragged and pinch-zoomed by
// synthetic touches on the virtual clock, and what it shows checked by pixel probes.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/base/qx_frame.h"
#include "engine/base/qx_geometry.h"
#include "engine/draw/qx_style.h"
#include "kit/gfx/image.h"
#include "kit/gl/display_link.h"
#include "kit/gl/gl_display.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/window.h"
#include "render/tile_pin.h"
#include "render/poly_line.h"
#include "render/base/geo_config.h"
#include "render/view/geo_map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/base/geo_util.h"
#include "render/tile_engine_geo_imp.h"
#include "tests/support/region_builder.h"
#include "tests/support/resource_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tile_builder.h"
#include "tests/support/ui_driver.h"
#include "tests/support/gl_required.h"
#include "tests/support/source_paths.h"

namespace {

using kit::TouchPhase;

constexpr int kWater = 3, kGreen = 4;  // area types of the delivered style file
constexpr uint32_t kRouteRgb = 0x0000FF;
constexpr uint32_t kPinArgb = 0xFFFF00FF;  // magenta

// One data tile filled by one area: water on the even squares of a chequerboard, green else.
testing_support::TileSpec squareTile(int dx, int dy) {
    testing_support::TileFeature f;
    f.type = (dx + dy) % 2 == 0 ? kWater : kGreen;
    f.points = {{0, 0, 0}, {256, 0, 0}, {256, 256, 0}, {0, 256, 0}, {0, 0, 0}};
    testing_support::TileSpec spec;
    spec.old_features.push_back(f);
    return spec;
}

// A solid square picture for a pin.
std::shared_ptr<kit::Image> solidImage(int side, uint32_t argb) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return kit::Image::fromSurface(surface);
}

bool near(uint32_t argb, uint32_t rgb, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((argb >> shift) & 0xFF) -
                     static_cast<int>((rgb >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

class MapEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* display = kit::GLDisplay::shared();
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        resetGeoConfig();
        applyRuntimeConfig();
        driver_ = std::make_unique<testing_support::UiDriver>();
        const auto res = dir_.path() / "res", data = dir_.path() / "data";
        std::filesystem::create_directories(res);
        std::filesystem::copy_file(testing_support::sourceResources() + "/kovramapres/render_config.xml",
                                   res / "render_config.xml");
        testing_support::ResourceBuilder::smallCountry().write(res);
        qx_style_install_hooks();
        ASSERT_EQ(0, qx_init(res.c_str(), data.c_str(), 512));
        started_ = true;
        writeRegion(res, data);
    }
    void TearDown() override {
        if (engine_) {
            engine_->tileMapView()->tileThreadPool->stopAllThreads();
            engine_->tileMapView()->removeFromSuperview();
        }
        engine_.reset();
        if (started_) {
            qx_destroy();
            kit::RunLoop::main().discardAll();
        }
        driver_.reset();
        resetGeoConfig();
    }

    // A 3 x 3 block of data tiles of level 16 around the one holding the centre tile.
    void writeRegion(const std::filesystem::path& res, const std::filesystem::path& data) {
        qx_style_set city, national;
        ASSERT_EQ(0, qx_style_load((res / "render_config.xml").c_str(), &city, &national));
        int64_t gx, gy;
        ASSERT_TRUE(qx_lonlat_to_global(113.3, 23.2, &gx, &gy));
        cx_ = static_cast<int>(gx >> 8);
        cy_ = static_cast<int>(gy >> 8);
        const auto region = testing_support::buildLevel16Block(
            static_cast<uint32_t>(cx_ - 1), static_cast<uint32_t>(cy_ - 1), 3, 3,
            [&](int dx, int dy) { return testing_support::build_tile(squareTile(dx, dy), city); });
        testing_support::writeRegionFiles((data / "guangdong" / "guangzhou.dat").string(), region,
                                          {});
    }

    // The place at mercator pixels of zoom 16, as the application's lon/lat.
    static MapPoint location(double mercX, double mercY) {
        return TileEngineGeoImp::geoPosToLocation(GeoUtil::mercPixToPos({mercX, mercY}, 16));
    }

    // Frames until the render threads have filled the view and everything rests: nothing
    // queued, the frame loop paused and no tile stored for a while.
    void settle() {
        GeoMapView& view = *engine_->tileMapView();
        int quiet = 0;
        for (int i = 0; i < 600 && quiet < 3; ++i) {
            const unsigned long stored = view.tileThreadPool->tilesStored();
            driver_->advance(kit::DisplayLink::kRefreshInterval);
            const bool resting = view.isPaused() && view.tileThreadPool->queuedTiles().empty();
            const bool more = kit::RunLoop::main().runUntil(
                [&] { return view.tileThreadPool->tilesStored() > stored; }, resting ? 0.1 : 0.01);
            quiet = resting && !more ? quiet + 1 : 0;
        }
        engine_->refreshMapImmediately();
    }

    // The first column of a row whose colour differs from the row's left end, or nullopt.
    std::optional<int> edgeInRow(int y) const {
        const GeoMapView& view = *engine_->tileMapView();
        const uint32_t left = view.pixelAt(2, y);
        for (int x = 3; x < 318; ++x) {
            if (!near(view.pixelAt(x, y), left & 0xFFFFFF, 12)) return x;
        }
        return std::nullopt;
    }

    void twoFingers(kit::Point a0, kit::Point b0, kit::Point a1, kit::Point b1, int steps) {
        auto& window = driver_->window();
        window.sendTouch(1, TouchPhase::Began, a0, driver_->now());
        window.sendTouch(2, TouchPhase::Began, b0, driver_->now());
        window.sendTouch(1, TouchPhase::Moved, a0, driver_->now());
        window.sendTouch(2, TouchPhase::Moved, b0, driver_->now());
        for (int i = 1; i <= steps; ++i) {
            driver_->advance(0.01);
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            window.sendTouch(1, TouchPhase::Moved,
                             {a0.x + (a1.x - a0.x) * f, a0.y + (a1.y - a0.y) * f}, driver_->now());
            window.sendTouch(2, TouchPhase::Moved,
                             {b0.x + (b1.x - b0.x) * f, b0.y + (b1.y - b0.y) * f}, driver_->now());
        }
        window.sendTouch(1, TouchPhase::Ended, a1, driver_->now());
        window.sendTouch(2, TouchPhase::Ended, b1, driver_->now());
    }

    // The route colour at every eighth of the line between two places, as projected now.
    void expectRouteBetween(MapPoint a, MapPoint b, const char* when) {
        const GeoMapView& view = *engine_->tileMapView();
        for (int i = 1; i < 8; ++i) {
            const float f = static_cast<float>(i) / 8;
            const MapPoint p =
                engine_->getActualPointFromLatlon({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
            if (p.x < 2 || p.y < 2 || p.x > 318 || p.y > 478) continue;
            const uint32_t px = view.pixelAt(static_cast<int>(std::lround(p.x)),
                                             static_cast<int>(std::lround(p.y)));
            EXPECT_TRUE(near(px, kRouteRgb, 24))
                << when << ": route at " << p.x << "," << p.y << " shows " << std::hex << px;
        }
    }

    // The pin's colour over its 12-pixel square around the projected place, the map beside it.
    void expectPinAt(MapPoint p, const char* when) {
        const GeoMapView& view = *engine_->tileMapView();
        const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
        constexpr int kOffsets[][2] = {{0, 0}, {-4, -4}, {4, 4}, {-4, 4}, {4, -4}};
        for (const auto& [dx, dy] : kOffsets) {
            EXPECT_TRUE(near(view.pixelAt(x + dx, y + dy), kPinArgb & 0xFFFFFF, 8))
                << when << ": pin at " << x + dx << "," << y + dy;
        }
        EXPECT_FALSE(near(view.pixelAt(x + 10, y), kPinArgb & 0xFFFFFF, 8))
            << when << ": beside the pin";
    }

    testing_support::TempDir dir_;
    std::unique_ptr<testing_support::UiDriver> driver_;
    std::shared_ptr<TileEngineGeoImp> engine_;
    bool started_ = false;
    int cx_ = 0, cy_ = 0;
};

// At start the map asks for the tiles of where it opens before it draws: the render threads
// fill them in while no frame is drawn, and the first frame shows them.
TEST_F(MapEndToEndTest, TilesAskedForBeforeAnyFrameAreInTheFirstPicture) {
    GeoMapView::Options options;
    options.contentScale = 1;
    engine_ = TileEngineGeoImp::initWithTileMapViewRect(kit::Rect(0, 0, 320, 480), options);
    ASSERT_TRUE(engine_->tileMapView()->hasSurface());
    driver_->window().addSubview(engine_->tileMapView());
    engine_->setScaleTopLeftXY({10, 10});
    const double west = (cx_ - 32768) * 512.0, middleY = (32767 - cy_ + 0.5) * 512.0;
    engine_->moveMapToLocation(location(west + 60, middleY), 16);
    GeoMapView& view = *engine_->tileMapView();
    GeoTileThreadPool& pool = *view.tileThreadPool;
    const unsigned long framesBefore = view.framesDrawn();

    view.requestVisibleTiles();
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return pool.tilesInProgress() == 0 && pool.allThreadsWaiting(); }, 60));
    EXPECT_EQ(framesBefore, view.framesDrawn()) << "no frame asked for them";
    EXPECT_EQ(0u, view.framesWithTilesDrawn());
    EXPECT_GT(pool.tilesStored(), 0u);
    view.requestVisibleTiles();
    EXPECT_TRUE(pool.queuedTiles().empty()) << "tiles it has are not asked for again";

    engine_->refreshMapImmediately();
    EXPECT_EQ(1u, view.framesWithTilesDrawn()) << "the first frame drew them";
    const std::optional<int> edge = edgeInRow(300);
    ASSERT_TRUE(edge);
    EXPECT_NEAR(100, *edge, 2) << "the first frame shows the tiles";
}

TEST_F(MapEndToEndTest, DraggedAndPinchedMapWithPinAndRoute) {
    GeoMapView::Options options;
    options.contentScale = 1;
    engine_ = TileEngineGeoImp::initWithTileMapViewRect(kit::Rect(0, 0, 320, 480), options);
    ASSERT_TRUE(engine_->tileMapView()->hasSurface());
    driver_->window().addSubview(engine_->tileMapView());
    engine_->setScaleTopLeftXY({10, 10});  // the scale bar out of the probed rows

    // The centre data tile's west edge 60 pixels left of the view's centre: water meets green
    // at x = 100.
    const double west = (cx_ - 32768) * 512.0, middleY = (32767 - cy_ + 0.5) * 512.0;
    engine_->moveMapToLocation(location(west + 60, middleY), 16);

    auto pin = std::make_shared<TilePin>();
    pin->image = solidImage(12, kPinArgb);
    const MapPoint pinPlace = location(west + 40, middleY - 40);  // at (140, 280)
    pin->location = {pinPlace.x, pinPlace.y};
    engine_->addPin(pin, TileEngineGeoImp::kPinOverlay);
    const MapPoint routeFrom = location(west - 200, middleY - 120),
                   routeTo = location(west + 400, middleY - 120);
    PolyLine route;
    route.geoPostions = {TileEngineGeoImp::locationToGeoPos(routeFrom),
                         TileEngineGeoImp::locationToGeoPos(routeTo)};
    route.rgbColor = kRouteRgb;
    route.width = 8;
    engine_->addLines(route, "RouteLine");
    settle();
    const std::optional<int> edge = edgeInRow(300);
    ASSERT_TRUE(edge);
    EXPECT_NEAR(100, *edge, 2) << "water meets green where the camera says";
    const MapPoint pinAt = engine_->getActualPointFromLatlon(pinPlace);
    EXPECT_NEAR(140, pinAt.x, 1);
    EXPECT_NEAR(280, pinAt.y, 1);
    expectPinAt(pinAt, "at rest");
    expectRouteBetween(routeFrom, routeTo, "at rest");

    // A slow drag (no fling): the map, the pin and the route move with the finger.
    driver_->drag({200, 300}, {240, 260}, 4, 1.0);
    settle();
    const std::optional<int> dragged = edgeInRow(300);
    ASSERT_TRUE(dragged);
    EXPECT_NEAR(*edge + 40, *dragged, 2) << "the map moved by the drag";
    const MapPoint pinDragged = engine_->getActualPointFromLatlon(pinPlace);
    EXPECT_NEAR(pinAt.x + 40, pinDragged.x, 1);
    EXPECT_NEAR(pinAt.y - 40, pinDragged.y, 1);
    expectPinAt(pinDragged, "dragged");
    expectRouteBetween(routeFrom, routeTo, "dragged");
    EXPECT_EQ(16, engine_->getZoomLevel());

    // Fingers moving apart to twice their distance zoom in one level about their midpoint.
    const MapPoint middle = engine_->getLatlonFromFramePoint({160, 240});
    twoFingers({160, 180}, {160, 300}, {160, 120}, {160, 360}, 6);
    settle();
    EXPECT_NEAR(17, engine_->getZoomLevel(), 1e-3);
    const MapPoint middleNow = engine_->getFramePointFromLatlon(middle);
    EXPECT_NEAR(160, middleNow.x, 1);
    EXPECT_NEAR(240, middleNow.y, 1);
    const std::optional<int> zoomed = edgeInRow(300);
    ASSERT_TRUE(zoomed);
    EXPECT_NEAR(160 + (*dragged - 160) * 2, *zoomed, 3) << "the edge twice as far from the centre";
    const MapPoint pinZoomed = engine_->getActualPointFromLatlon(pinPlace);
    EXPECT_NEAR(160 + (pinDragged.x - 160) * 2, pinZoomed.x, 1);
    EXPECT_NEAR(240 + (pinDragged.y - 240) * 2, pinZoomed.y, 1);
    expectPinAt(pinZoomed, "zoomed");
    expectRouteBetween(routeFrom, routeTo, "zoomed");
}

}  // namespace
