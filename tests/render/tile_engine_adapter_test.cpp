// The tile engine adapter over a map view in a window: projections between lon/lat, display
// pixels and frame points, moves and refusals, the service area, and map events reaching the
// application's handler as calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/qx_frame.h"
#include "kit/gfx/image.h"
#include "kit/gl/gl_display.h"
#include "kit/ui/base/window.h"
#include "render/base/geo_config.h"
#include "render/overlays/geo_overlay.h"
#include "render/overlays/geo_shape.h"
#include "render/labels/qx_grid.h"
#include "render/labels/qx_scale_view.h"
#include "render/tile_engine_geo_imp.h"
#include "tests/support/ui_driver.h"
#include "tests/support/gl_required.h"

namespace {

// MapPoint holds longitude in x and latitude in y, whereas GeoPosition is built latitude first;
// GeoPosition(39.91, 116.42) reaches the handler as {116.42, 39.91}.
constexpr MapPoint kBeijing{116.4f, 39.9f};

// Records each handler call as a string, along with any point it carries. movedOff formats its
// step as whole numbers. Refreshes are recorded only when refreshes is set, so frame refreshes do
// not pad the logs of the other tests.
struct RecordingHandler : MapEventHandler {
    std::vector<std::string> calls;
    std::vector<MapPoint> points;
    bool refreshes = false;
    void handleMapRefreshed() override {
        if (refreshes) calls.push_back("refreshed");
    }
    void handleMoveBegin() override { calls.push_back("moveBegin"); }
    void handleMovedOff(kit::Size step) override {
        calls.push_back("movedOff " + std::to_string(static_cast<int>(step.width)) + "," +
                        std::to_string(static_cast<int>(step.height)));
    }
    void handleMovedEnd() override { calls.push_back("movedEnd"); }
    void handleManualZoom() override { calls.push_back("manualZoom"); }
    void handleProgramZoom() override { calls.push_back("programZoom"); }
    void handleZoomEnd() override { calls.push_back("zoomEnd"); }
    void handleLongPressed(MapPoint p) override {
        calls.push_back("longPressed");
        points.push_back(p);
    }
    void handleLocationTouched(MapPoint p) override {
        calls.push_back("touched");
        points.push_back(p);
    }
    void handlePinLabelUpdated(MapPoint p) override {
        calls.push_back("pinLabel");
        points.push_back(p);
    }
    void handleRotateWithZRotation(float) override { calls.push_back("rotate"); }
};

struct CountingCommand : Command {
    int runs = 0;
    void execute() override { ++runs; }
};

class TileEngineAdapterTest : public ::testing::Test {
protected:
    // Tests are skipped or failed without framebuffer objects. With startThreads off, the map runs
    // only as far as driver->advance moves it, and contentScale 2 makes one frame point equal two
    // display pixels. After the initial move to zoom 13, the call log is cleared so each test
    // starts from an empty record.
    void SetUp() override {
        auto* display = kit::GLDisplay::shared();
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        resetGeoConfig();
        driver = std::make_unique<testing_support::UiDriver>();
        GeoMapView::Options options;
        options.startThreads = false;
        options.contentScale = 2;
        engine = TileEngineGeoImp::initWithTileMapViewRect(kit::Rect(0, 0, 320, 480), options);
        driver->window().addSubview(engine->tileMapView());
        engine->setMapEventHandler(handler);
        engine->setRecordUserAction([this](const std::string& code) { actions.push_back(code); });
        engine->moveMapToLocation(kBeijing, 13);
        driver->advance(0.1);
        handler->calls.clear();
    }
    void TearDown() override {
        // The view leaves the window before the adapter and driver go, since a test may already
        // have reset the engine.
        if (engine) engine->tileMapView()->removeFromSuperview();
        engine.reset();
        driver.reset();
        resetGeoConfig();
    }
    static void expectNear(MapPoint a, MapPoint b, float tolerance, const char* what) {
        EXPECT_NEAR(a.x, b.x, tolerance) << what;
        EXPECT_NEAR(a.y, b.y, tolerance) << what;
    }

    std::unique_ptr<testing_support::UiDriver> driver;
    std::shared_ptr<TileEngineGeoImp> engine;
    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
    std::vector<std::string> actions;
};

TEST_F(TileEngineAdapterTest, CreationConfiguresAndWiresTheMapView) {
    EXPECT_EQ(18, MAX_ZOOMLEVEL);
    EXPECT_EQ(0xFFF4F3EFu, BACKGROUND_COLOR);
    EXPECT_FALSE(ENABLE_TILT);
    EXPECT_TRUE(engine->isDrawOn());
    EXPECT_TRUE(engine->tileMapView()->animating());
    EXPECT_FLOAT_EQ(2, engine->displaySizeToFrameSizeFactor());
    // Listeners are expected on these twelve event types and none on 6 or 9.
    for (int32_t type : {0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13}) {
        EXPECT_EQ(1u, engine->tileMapView()->eventListenerCount(type)) << type;
    }
    EXPECT_EQ(0u, engine->tileMapView()->eventListenerCount(6));
    EXPECT_EQ(0u, engine->tileMapView()->eventListenerCount(9));
}

TEST_F(TileEngineAdapterTest, ProjectionsRoundTrip) {
    expectNear(kBeijing, engine->getCenterLatlon(), 1e-5f, "centre");
    // The centre of the 320 × 480 frame is (160, 240), or (320, 480) in display pixels at factor
    // 2.
    expectNear({160, 240}, engine->getFramePointFromLatlon(kBeijing), 1e-2f, "centre frame");
    expectNear({320, 480}, engine->getActualPointFromLatlon(kBeijing), 1e-2f, "centre pixels");
    const MapPoint points[] = {{116.38f, 39.92f}, {116.41f, 39.88f}, {116.4f, 39.9f}, {116.43f, 39.93f}};
    for (const MapPoint& p : points) {
        const MapPoint frame = engine->getFramePointFromLatlon(p);
        const MapPoint actual = engine->getActualPointFromLatlon(p);
        expectNear({frame.x * 2, frame.y * 2}, actual, 1e-3f, "actual = frame x factor");
        expectNear(p, engine->getLatlonFromFramePoint(frame), 2e-5f, "frame round trip");
        expectNear(p, engine->getLatlonFromActualPoint(actual), 2e-5f, "actual round trip");
    }
    // Turned maps project the same way both ways.
    engine->rotateToDirection(M_PI / 6);
    driver->advance(0.1);
    EXPECT_NEAR(M_PI / 6, engine->getDirection(), 1e-5);
    for (const MapPoint& p : points) {
        expectNear(p, engine->getLatlonFromFramePoint(engine->getFramePointFromLatlon(p)), 2e-5f,
                   "rotated round trip");
    }
    const GeoPosition pos = TileEngineGeoImp::locationToGeoPos({116.4f, 39.9f});
    EXPECT_FLOAT_EQ(39.9f, static_cast<float>(pos.lat()));
    EXPECT_FLOAT_EQ(116.4f, TileEngineGeoImp::geoPosToLocation(pos).x);
    EXPECT_FLOAT_EQ(90, TileEngineGeoImp::directionToDegree(M_PI / 2));
}

TEST_F(TileEngineAdapterTest, ServiceAreaAndZoomLimits) {
    const GeoPosition beijing = TileEngineGeoImp::locationToGeoPos(kBeijing);
    struct Case {
        float zoom;
        bool in;
    } cases[] = {{8, true}, {10, true}, {9, false}, {4.9f, false}, {18.1f, false}, {18, true}};
    for (const Case& c : cases) {
        // The mercator pixels use the rounded zoom while isInChina gets the float itself; 4.9
        // rounds to 5 but is still refused.
        const int32_t z = static_cast<int32_t>(std::round(c.zoom));
        EXPECT_EQ(c.in, TileEngineGeoImp::isInChina(GeoUtil::posToMercPix(beijing, z), c.zoom)) << c.zoom;
    }
    EXPECT_FALSE(TileEngineGeoImp::isInChina(std::nullopt, 10));
    EXPECT_FALSE(TileEngineGeoImp::isInChina(GeoUtil::posToMercPix(GeoPosition(48.8, 2.3), 10), 10));
    EXPECT_FALSE(TileEngineGeoImp::inChina(std::nullopt));

    // A drag may not carry the map out of the country.
    engine->moveMapToLocation({73.0f, 39.9f}, 8);
    const MapPoint west = engine->getCenterLatlon();
    driver->drag({50, 240}, {300, 240}, 10, 2.0);
    driver->advance(2);
    EXPECT_LT(engine->getCenterLatlon().x, west.x);
    EXPECT_GT(engine->getCenterLatlon().x, 72.0f) << "held at the border";

    // Zoom-in is expected to be refused within 0.005 of 18 but allowed 0.02 below it; zoom-out
    // behaves the same way just above 5.
    engine->tileMapView()->zoomLevel = 17.995f;
    EXPECT_FALSE(engine->canZoomIn());
    engine->tileMapView()->zoomLevel = 17.98f;
    EXPECT_TRUE(engine->canZoomIn());
    engine->tileMapView()->zoomLevel = 5.005f;
    EXPECT_FALSE(engine->canZoomOut());
    engine->tileMapView()->zoomLevel = 5.02f;
    EXPECT_TRUE(engine->canZoomOut());
}

TEST_F(TileEngineAdapterTest, RefusedZoomLevelsChangeNothingAndEndNothing) {
    const MapPoint before = engine->getCenterLatlon();
    // Zooms 25, 2 and 30 are refused outright: the centre does not move, the level stays at 13 and
    // no event is raised.
    engine->moveMapToLocation({116.5f, 40.0f}, 25);
    engine->moveMapToLocation({116.5f, 40.0f}, 2);
    engine->zoomToLevel(30);
    EXPECT_EQ(13, engine->getZoomLevel());
    expectNear(before, engine->getCenterLatlon(), 1e-6f, "not moved");
    EXPECT_TRUE(handler->calls.empty());

    engine->zoomToLevel(13);
    EXPECT_TRUE(handler->calls.empty()) << "the same level is no program zoom";
    engine->zoomToLevel(15);
    EXPECT_EQ(15, engine->getZoomLevel());
    EXPECT_EQ((std::vector<std::string>{"programZoom"}), handler->calls);
}

TEST_F(TileEngineAdapterTest, PansEndWithTheirCommand) {
    auto command = std::make_shared<CountingCommand>();
    // The command runs only when the pan ends, not after 0.05 s. A program pan reports only
    // movedEnd, with no moveBegin.
    engine->panToLocation({116.45f, 39.92f}, command);
    driver->advance(0.05);
    EXPECT_EQ(0, command->runs);
    driver->advance(2.2);
    EXPECT_EQ(1, command->runs);
    expectNear({116.45f, 39.92f}, engine->getCenterLatlon(), 1e-4f, "at the target");
    EXPECT_EQ((std::vector<std::string>{"movedEnd"}), handler->calls);

    int called = 0;
    engine->panToLocation({116.4f, 39.9f}, 0.5, [&] { ++called; });
    driver->advance(1);
    EXPECT_EQ(1, called);

    // Content moves by the frame offset.
    const MapPoint at = engine->getLatlonFromFramePoint({100, 100});
    // Content follows the frame offset: the place at (100, 100) ends up near (130, 80).
    engine->panMapWithFrameX(30, -20);
    driver->advance(2.5);
    expectNear({130, 80}, engine->getFramePointFromLatlon(at), 0.05f, "moved content");
}

TEST_F(TileEngineAdapterTest, TouchesReachTheHandlerInOrder) {
    // Forty points in four steps is 10 points per step, reported as 20 display pixels each. "EBH"
    // is recorded once per step.
    driver->drag({100, 200}, {140, 200}, 4, 1.0);
    driver->advance(3);
    EXPECT_EQ((std::vector<std::string>{"moveBegin", "movedOff 20,0", "movedOff 20,0", "movedOff 20,0",
                                        "movedOff 20,0", "movedEnd"}),
              handler->calls)
        << "steps in display pixels";
    EXPECT_EQ(4u, std::count(actions.begin(), actions.end(), "EBH"));

    // A tap reports its place; a second one soon after zooms in about it.
    handler->calls.clear();
    handler->points.clear();
    // The place is taken before tapping because the double-tap zoom moves it. After the zoom to 14
    // it must still sit within half a point of (80, 120).
    const MapPoint place = engine->getLatlonFromFramePoint({80, 120});
    driver->tap({80, 120});
    driver->advance(0.3);
    driver->tap({80, 120});
    ASSERT_EQ((std::vector<std::string>{"touched", "touched", "manualZoom"}), handler->calls);
    expectNear(place, handler->points.front(), 2e-5f, "tapped place");
    EXPECT_EQ("EBC", actions.back());
    driver->advance(0.5);
    EXPECT_EQ(14, engine->getZoomLevel());
    expectNear({80, 120}, engine->getFramePointFromLatlon(place), 0.5f, "zoomed about the tap");
    EXPECT_EQ("zoomEnd", handler->calls.back());

    // A long press.
    handler->calls.clear();
    handler->points.clear();
    driver->advance(1);
    const MapPoint pressed = engine->getLatlonFromFramePoint({200, 300});
    driver->press({200, 300}, 1.2);
    EXPECT_EQ((std::vector<std::string>{"longPressed"}), handler->calls);
    expectNear(pressed, handler->points.front(), 2e-5f, "pressed place");
    EXPECT_EQ("EBG", actions.back());

    // A drag step of another kind is no step.
    handler->calls.clear();
    // A step event whose parameter is an int, not a GeoXYFloat, produces no movedOff call.
    engine->tileMapView()->executeEventListeners(GeoMapView::kEventMoveStep, 5);
    EXPECT_TRUE(handler->calls.empty());
    handler->refreshes = true;
    engine->refreshMap();
    driver->advance(0.05);
    EXPECT_EQ("refreshed", handler->calls.back());
}

TEST_F(TileEngineAdapterTest, EachMapEventBecomesItsHandlerCall) {
    // Each case raises the event directly with a std::any parameter. Types 6, 7 and 9, and type 8
    // with a position instead of a GeoXYFloat, are expected to call nothing.
    const GeoPosition at(39.91, 116.42);
    struct Case {
        int32_t type;
        std::any param;
        std::vector<std::string> calls;
    } cases[] = {{0, at, {"touched"}},
                 {1, {}, {"moveBegin"}},
                 {2, at, {"movedEnd"}},
                 {3, 14.0f, {"zoomEnd"}},
                 {5, at, {"longPressed"}},
                 {6, 30.0f, {}},
                 {7, 0, {}},
                 {8, GeoXYFloat{3, -4}, {"movedOff 3,-4"}},
                 {8, at, {}},
                 {9, {}, {}},
                 {11, at, {"manualZoom"}},
                 {12, at, {"pinLabel"}},
                 {13, 0.5f, {"rotate"}}};
    for (const Case& c : cases) {
        handler->calls.clear();
        handler->points.clear();
        engine->tileMapView()->executeEventListeners(c.type, c.param);
        EXPECT_EQ(c.calls, handler->calls) << c.type;
        if (!handler->points.empty()) expectNear({116.42f, 39.91f}, handler->points[0], 1e-5f, "point");
    }
    // Without a handler nothing is called and nothing fails.
    engine->setMapEventHandler(nullptr);
    engine->tileMapView()->executeEventListeners(0, at);
    EXPECT_EQ(nullptr, engine->mapEventHandler());

    // A view that outlives its adapter raises its events into nothing.
    auto view = engine->tileMapView();
    engine->setMapEventHandler(handler);
    handler->calls.clear();
    engine.reset();
    view->executeEventListeners(0, at);
    view->executeEventListeners(4, at);
    EXPECT_TRUE(handler->calls.empty());
    view->removeFromSuperview();
}

TEST_F(TileEngineAdapterTest, DrawingOffBlocksRefreshes) {
    auto* view = engine->tileMapView().get();
    const unsigned long frames = view->framesDrawn();
    // refreshMapImmediately draws exactly one frame at once. After drawOff, neither kind of
    // refresh draws and animation stops, until drawOn.
    engine->refreshMapImmediately();
    EXPECT_EQ(frames + 1, view->framesDrawn());
    engine->drawOff();
    EXPECT_FALSE(view->animating());
    engine->refreshMapImmediately();
    engine->refreshMap();
    driver->advance(0.5);
    EXPECT_EQ(frames + 1, view->framesDrawn());
    engine->drawOn();
    engine->refreshMap();
    driver->advance(0.05);
    EXPECT_GT(view->framesDrawn(), frames + 1);
}

TEST_F(TileEngineAdapterTest, LabelPickAndScaleBarPlace) {
    // With no picked label the position is (0, 0) and the name is empty.
    expectNear({0, 0}, engine->getPinLabelLatlon(), 0, "no picked label");
    EXPECT_EQ(std::nullopt, engine->getPinLabelName());
    EXPECT_FALSE(engine->pinPoiLabelWithPoint(kBeijing)) << "no labels on an empty map";
    // The bar's place is given in frame points and stored in display pixels, so x = 10 becomes 20.
    engine->setScaleTopLeftXY({10, 20});
    expectNear({10, 20}, engine->getScaleTopLeftXY(), 1e-5f, "scale bar in points");
    EXPECT_EQ(20, engine->tileMapView()->scaleView->topLeftXY().x);
}

TEST_F(TileEngineAdapterTest, NoLabelIsPlacedUnderTheScaleBar) {
    // The bar's length comes from the engine's tile size, unset while no engine runs here.
    struct TileSize {
        // The tile size is set to 512 for this test only. The destructor restores it even when an
        // ASSERT returns early.
        int kept = g_qx_engine.tile_size;
        TileSize() { g_qx_engine.tile_size = 512; }
        ~TileSize() { g_qx_engine.tile_size = kept; }
    } tileSize;
    engine->setScaleTopLeftXY({10, 400});
    auto& view = *engine->tileMapView();
    // One frame draws the bar; the next frame's labels keep out of where it stands.
    for (int frame = 0; frame < 2; ++frame) {
        engine->refreshMap();
        driver->advance(0.1);
    }
    qxRectInteger area;
    ASSERT_TRUE(view.scaleView->drawnArea(area));
    const GeoXYDouble at = view.scaleView->topLeftXY();
    EXPECT_LE(area.left, at.x);
    EXPECT_LE(area.top, at.y);
    EXPECT_GT(area.bottom, at.y + view.scaleView->labelHeight);
    ASSERT_TRUE(view.grid);
    // The rectangle lies inside the bar's drawn area near its bottom, and the grid is expected to
    // report it taken with a null owner.
    const qxRectInteger road(int32_t(at.x) + 4, int32_t(at.x) + 40, area.bottom - 6, area.bottom - 2);
    auto taken = view.grid->gridIntersect(road);
    ASSERT_TRUE(taken) << "a road name there meets the bar";
    EXPECT_EQ(taken->owner, nullptr);
}

TEST_F(TileEngineAdapterTest, MapEngineForwardsToTheAdapter) {
    int called = 0;
    engine->panToLocation({116.42f, 39.9f}, 2.0, [&] { ++called; });
    std::shared_ptr<MapTileEngine> seam = engine;
    // The seam is the same adapter seen as a MapTileEngine. The same two corners give zoom 13 with
    // an offset of 100 and 14 with none. The pan started before this still ends with its callback.
    EXPECT_EQ(13, seam->getScopeZoomLevelWithOffset(100, {116.39f, 39.91f}, {116.41f, 39.89f}));
    EXPECT_EQ(14, seam->getScopeZoomLevelWithOffset(0, {116.39f, 39.91f}, {116.41f, 39.89f}));
    EXPECT_TRUE(seam->captureView());
    driver->advance(2.5);
    EXPECT_EQ(1, called);
}

}  // namespace

namespace {

TEST_F(TileEngineAdapterTest, PinsFollowTheApplicationsPins) {
    auto* view = engine->tileMapView().get();
    auto overlay = view->getOverlayByName("PIN_OVERLAY");
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(view->getOverlayByName("TIP_OVERLAY"));
    auto command = std::make_shared<CountingCommand>();
    auto pin = std::make_shared<TilePin>();
    // A 40 × 60 picture at scale 2 gives an 80 × 120 icon in display pixels. With pinType 2, the
    // pin becomes a FallingAnimationPin.
    pin->image = kit::Image::blank({40, 60}, 2);
    pin->location = {kBeijing.x, kBeijing.y};
    pin->offsetY = 30;
    pin->pinType = 2;
    pin->clickCommand = command;
    engine->addPin(pin, "PIN_OVERLAY");
    ASSERT_EQ(1, overlay->size());
    auto geoPin = overlay->getAtIndex(0);
    EXPECT_EQ(geoPin, pin->geoPin());
    EXPECT_EQ((GeoXYInteger{80, 120}), geoPin->icon()->size);
    EXPECT_EQ((GeoXYInteger{40, 0}), geoPin->icon()->offset);
    EXPECT_TRUE(dynamic_cast<FallingAnimationPin*>(geoPin.get()));
    EXPECT_EQ(0, engine->getIndexOfPin(pin, "PIN_OVERLAY"));
    EXPECT_EQ(-1, engine->getIndexOfPin(pin, "TIP_OVERLAY"));

    // A tap on the pin runs its command and is no map tap.
    driver->advance(1);
    driver->tap({160, 255});  // 30 pixels below the anchor, inside the icon
    // The pin takes the tap, so its command runs and no "touched" call reaches the map handler.
    EXPECT_EQ(1, command->runs);
    EXPECT_TRUE(std::find(handler->calls.begin(), handler->calls.end(), "touched") == handler->calls.end());

    // The renderer pin follows the application's pin.
    auto other = kit::Image::blank({10, 10});
    pin->location = {116.41f, 39.91f};
    pin->direction = M_PI / 2;
    pin->image = other;
    // Syncing copies position, picture and direction (π/2 becomes 90 degrees) but keeps the icon's
    // size and anchor.
    engine->syncronizeMapPin(pin, "PIN_OVERLAY");
    EXPECT_NEAR(116.41, geoPin->position()->lon(), 1e-5);
    EXPECT_EQ(other, geoPin->icon()->image);
    EXPECT_FLOAT_EQ(90, geoPin->rotationTilt()->rotation());
    EXPECT_EQ((GeoXYInteger{80, 120}), geoPin->icon()->size) << "size and anchor stay";

    engine->removePin(pin, "PIN_OVERLAY");
    EXPECT_EQ(0, overlay->size());
    // Removing a pin that is already gone, or syncing it, changes nothing; its index stays -1.
    engine->removePin(pin, "PIN_OVERLAY");
    engine->syncronizeMapPin(pin, "PIN_OVERLAY");
    EXPECT_EQ(-1, engine->getIndexOfPin(pin, "PIN_OVERLAY"));

    // The kind of pin by type; no picture or no such overlay adds nothing.
    struct Case {
        int32_t type;
        const char* kind;
    } cases[] = {{0, "plain"}, {1, "popup"}, {2, "falling"}, {7, "falling"}, {-1, "falling"}};
    for (const Case& c : cases) {
        auto p = std::make_shared<TilePin>();
        p->image = other;
        p->location = {kBeijing.x, kBeijing.y};
        p->pinType = c.type;
        engine->addPin(p, "PIN_OVERLAY");
        auto made = p->geoPin();
        ASSERT_TRUE(made);
        const char* kind = dynamic_cast<PopupPin*>(made.get())              ? "popup"
                           : dynamic_cast<FallingAnimationPin*>(made.get()) ? "falling"
                                                                             : "plain";
        EXPECT_STREQ(c.kind, kind) << c.type;
    }
    auto bare = std::make_shared<TilePin>();
    bare->location = {kBeijing.x, kBeijing.y};
    engine->addPin(bare, "PIN_OVERLAY");
    auto lost = std::make_shared<TilePin>();
    lost->image = other;
    engine->addPin(lost, "NO_OVERLAY");
    // The five typed pins are in the overlay. The pin without a picture and the one aimed at a
    // missing overlay add nothing and get no renderer pin.
    EXPECT_EQ(5, overlay->size());
    EXPECT_FALSE(bare->geoPin());
    EXPECT_FALSE(lost->geoPin());
    EXPECT_EQ(0, view->getOverlayByName("TIP_OVERLAY")->size());
    // Draw order comes from the application's pin.
    pin->isTopMost = true;
    // Adding the pin again with isTopMost set gives it the largest int32 draw order.
    engine->addPin(pin, "PIN_OVERLAY");
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), pin->geoPin()->drawOrder());
}

TEST_F(TileEngineAdapterTest, LinesByName) {
    auto* view = engine->tileMapView().get();
    PolyLine line;
    line.geoPostions = {GeoPosition(39.9, 116.4), GeoPosition(39.92, 116.43)};
    line.rgbColor = 0xFF0000;
    line.alpha = 0.5f;
    line.width = 3;
    // Only the first "route" is added: a taken name and a name with a leading blank are refused.
    // Width 3 in points becomes a stroke of 6 display pixels.
    engine->addLines(line, "route");
    engine->addLines(line, "route");   // the name is taken: logged, not added
    engine->addLines(line, " route");  // not a shape name: logged, not added
    ASSERT_EQ(1u, view->shapes.size());
    auto route = std::dynamic_pointer_cast<GeoPolyline>(view->getShapeByName("route"));
    ASSERT_TRUE(route);
    EXPECT_EQ(0xFF0000u, route->fillColor());
    EXPECT_FLOAT_EQ(0.5f, route->opacity());
    EXPECT_EQ(6, route->strokeSize()) << "points to display pixels";
    engine->setLineColor(0x00FF00, "route");
    // Setting the colour of a name that has no line changes nothing. Removing "route" twice leaves
    // only "walk", and removeAllLines empties the shapes.
    engine->setLineColor(0x0000FF, "walk");
    EXPECT_EQ(0x00FF00u, route->fillColor());
    engine->addLines(line, "walk");
    engine->removeLineByName("route");
    engine->removeLineByName("route");
    ASSERT_EQ(1u, view->shapes.size());
    engine->removeAllLines();
    EXPECT_TRUE(view->shapes.empty());
}

}  // namespace
