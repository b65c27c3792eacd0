// Taps on pins through synthetic touches, and the map view's overlay and shape registries.
#include <cairo.h>
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "kit/gfx/image.h"
#include "kit/gl/gl_display.h"
#include "kit/ui/base/window.h"
#include "render/base/geo_config.h"
#include "render/view/geo_map_view.h"
#include "render/overlays/geo_overlay.h"
#include "render/overlays/geo_shape.h"
#include "tests/support/ui_driver.h"
#include "tests/support/gl_required.h"

namespace {

const GeoPosition kBeijing(39.9, 116.4);
constexpr float kMidX = 160, kMidY = 240;  // the middle of the 320 x 480 view

std::shared_ptr<kit::Image> solidImage() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 30);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return kit::Image::fromSurface(s);
}

class PinTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* display = kit::GLDisplay::shared();
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        resetGeoConfig();
        applyRuntimeConfig();
        driver = std::make_unique<testing_support::UiDriver>();
        GeoMapView::Options options;
        options.startThreads = false;
        view = std::make_shared<GeoMapView>(kit::Rect(0, 0, 320, 480), options);
        ASSERT_TRUE(view->hasSurface());
        driver->window().addSubview(view);
        view->setFramebuffer();
        view->zoomLevel = 13;
        view->renderMap(
            GeoUtil::handlePortrayMapRequest(GeoUtil::posToMercPix(kBeijing, 13), 13));
        view->addEventListener(GeoEventListener::eventListenerWithCallback(
                                   [this](GeoEventSource*, const std::any&) { ++mapTaps; }),
                               GeoMapView::kEventTap);
        overlay = GeoOverlay::initWithName("PIN_OVERLAY");
        view->addOverlay(overlay);
        view->startAnimation();
    }
    void TearDown() override {
        if (view) view->removeFromSuperview();
        view.reset();
        driver.reset();
        resetGeoConfig();
    }

    // A pin with a 20 x 30 icon anchored at its bottom middle, east/north in zoom-13 pixels
    // of the centre; its taps are counted.
    std::shared_ptr<GeoPin> addPin(double east, double north, int* taps) {
        auto icon = std::make_shared<GeoIcon>(image, GeoXYInteger{20, 30}, GeoXYInteger{10, 30});
        auto pin = std::make_shared<GeoPin>(std::nullopt, icon, std::nullopt, nullptr);
        const GeoXYDouble c = GeoUtil::posToMercPix(kBeijing, 13);
        pin->setMercXY(GeoXYDouble{c.x + east, c.y + north});
        pin->addEventListener(GeoEventListener::eventListenerWithCallback(
                                  [taps, raw = pin.get()](GeoEventSource* source, const std::any& p) {
                                      EXPECT_EQ(raw, source);
                                      EXPECT_FALSE(p.has_value());
                                      ++*taps;
                                  }),
                              GeoPin::kEventTap);
        overlay->addPin(pin);
        return pin;
    }
    void tap(float x, float y) {
        driver->advance(1);  // never a double tap with the previous one
        driver->tap({x, y});
        driver->advance(0.1);
    }

    std::shared_ptr<kit::Image> image = solidImage();
    std::unique_ptr<testing_support::UiDriver> driver;
    std::shared_ptr<GeoMapView> view;
    std::shared_ptr<GeoOverlay> overlay;
    int mapTaps = 0;
};

TEST_F(PinTapTest, ATapOnTheIconGoesToThePinAndNotToTheMap) {
    int taps = 0, otherTaps = 0;
    addPin(0, 0, &taps);
    addPin(60, 0, &otherTaps);
    tap(kMidX + 5, kMidY - 20);
    EXPECT_EQ(1, taps);
    EXPECT_EQ(0, otherTaps);
    EXPECT_EQ(0, mapTaps);

    tap(kMidX + 60 - 9, kMidY - 2);  // inside the second icon's corner
    EXPECT_EQ(1, otherTaps);

    struct Miss {
        float x, y;
    } misses[] = {{kMidX, kMidY + 3}, {kMidX + 12, kMidY - 10}, {kMidX, kMidY - 33}};
    for (const Miss& m : misses) {
        tap(m.x, m.y);
        EXPECT_EQ(1, taps) << m.x << ", " << m.y;
    }
    EXPECT_EQ(3, mapTaps) << "missed taps reach the map";
}

TEST_F(PinTapTest, HiddenOrUnplacedPinsAreNotHit) {
    int taps = 0;
    auto pin = addPin(0, 0, &taps);
    pin->setVisible(false);
    tap(kMidX, kMidY - 10);
    pin->setVisible(true);
    pin->setMercXY(std::nullopt);
    tap(kMidX, kMidY - 10);
    EXPECT_EQ(0, taps);
    EXPECT_EQ(2, mapTaps);
}

TEST_F(PinTapTest, AClusteringOverlayHandsTheWholeClusterToItsListener) {
    int taps = 0;
    const auto a = addPin(0, 0, &taps);
    const auto b = addPin(3, 0, &taps);
    std::vector<std::shared_ptr<GeoPin>> received;
    overlay->setClustering(true);
    overlay->setClusterTouchEventListener(GeoEventListener::eventListenerWithCallback(
        [&](GeoEventSource* source, const std::any& p) {
            EXPECT_EQ(nullptr, source);
            received = std::any_cast<std::vector<std::shared_ptr<GeoPin>>>(p);
        }));
    tap(kMidX, kMidY - 10);
    EXPECT_EQ((std::vector<std::shared_ptr<GeoPin>>{a, b}), received);
    EXPECT_EQ(0, taps);

    // Without clustering one of the two answers.
    overlay->setClustering(false);
    tap(kMidX, kMidY - 10);
    EXPECT_EQ(1, taps);
    EXPECT_EQ(0, mapTaps);
}

TEST_F(PinTapTest, RegistriesRefuseTakenNamesAndClearingKeepsTheOverlays) {
    EXPECT_EQ(overlay, view->getOverlayByName("PIN_OVERLAY"));
    EXPECT_EQ(nullptr, view->getOverlayByName("TIP_OVERLAY"));
    try {
        view->addOverlay(GeoOverlay::initWithName("PIN_OVERLAY"));
        ADD_FAILURE() << "a second PIN_OVERLAY was added";
    } catch (const GeoException& e) {
        EXPECT_EQ("DuplicateOverlayName", e.name);
        EXPECT_EQ("Duplicate overlay name", e.reason);
    }
    view->addOverlay(nullptr);
    EXPECT_EQ(1u, view->overlays.size());

    const std::vector<GeoPosition> two = {kBeijing, GeoPosition(39.91, 116.41)};
    auto first = GeoPolyline::initWithPositions(two, "traffic_0", view->displaySize);
    view->addShape(first);
    view->addShape(GeoPolyline::initWithPositions(two, "traffic_1", view->displaySize));
    try {
        view->addShape(GeoPolyline::initWithPositions(two, "traffic_0", view->displaySize));
        ADD_FAILURE() << "a second traffic_0 was added";
    } catch (const GeoException& e) {
        EXPECT_EQ("DuplicateShapeName", e.name);
        EXPECT_EQ("Duplicate shape name", e.reason);
    }
    EXPECT_EQ(first, view->getShapeByName("traffic_0"));
    EXPECT_EQ(first, view->removeShapeByName("traffic_0"));
    EXPECT_EQ(nullptr, view->removeShapeByName("traffic_0"));
    EXPECT_EQ(1u, view->shapes.size());

    int taps = 0;
    addPin(0, 0, &taps);
    view->clearMap();
    EXPECT_TRUE(view->shapes.empty());
    EXPECT_EQ(0, overlay->size());
    EXPECT_EQ(overlay, view->getOverlayByName("PIN_OVERLAY")) << "still there for new pins";
    tap(kMidX, kMidY - 10);
    EXPECT_EQ(0, taps);
    EXPECT_EQ(1, mapTaps);
}

}  // namespace
