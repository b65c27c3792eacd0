// Pins and route lines drawn by the headless map view, probed pixel by pixel: placement at the
// icon's anchor, draw order, hidden pins, the falling pin keeping frames coming, lines under
// pins, and a tap found through the visible clusters.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "kit/gfx/image.h"
#include "kit/gl/display_link.h"
#include "kit/gl/gl_display.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/run_loop.h"
#include "render/base/geo_config.h"
#include "render/view/geo_map_view.h"
#include "render/overlays/geo_overlay.h"
#include "render/overlays/geo_shape.h"
#include "tests/support/gl_required.h"

namespace {

// Renders pins and polylines with a headless 256 by 256 map view centred at zoom 13 and checks
// single pixels of the result. SetUp renders the map for the centre, registers one pin overlay
// directly in the view's list and runs a first frame. frame() asks for a redraw and advances the
// virtual clock by one refresh interval so a drawing pass runs. addPin places a 16 by 16 icon at
// an offset in zoom-13 Mercator pixels from the centre, so an east offset appears as the same
// number of screen pixels to the right at zoom 13.
constexpr uint32_t kBackground = 0xFFF4F3EF;
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
constexpr int kSide = 256;  // the view, in pixels
constexpr int kMid = kSide / 2;

// Paints a whole ARGB32 cairo surface in one colour, each component from 0 to 1, destroys the
// context and wraps the surface as an image.
std::shared_ptr<kit::Image> solid(int w, int h, double r, double g, double b) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    return kit::Image::fromSurface(s);
}

// Associated object whose sortOrder decides draw order; the draw-order test shows a pin with 5
// drawn over one with 1 whatever the order in which they were added.
class Order : public GeoPinAssociate {
public:
    explicit Order(int32_t order) : order_(order) {}
    std::optional<int32_t> sortOrder() const override { return order_; }

private:
    int32_t order_;
};

class MapViewOverlaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* display = kit::GLDisplay::shared();
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        resetGeoConfig();
        applyRuntimeConfig();
        clock_ = std::make_unique<kit::VirtualClock>();
        GeoMapView::Options options;
        options.startThreads = false;
        view_ = std::make_unique<GeoMapView>(kit::Rect(0, 0, kSide, kSide), options);
        ASSERT_TRUE(view_->hasSurface());
        view_->zoomLevel = 13;
        view_->renderMap(GeoUtil::handlePortrayMapRequest(GeoUtil::posToMercPix(centre_, 13), 13));
        overlay_ = GeoOverlay::initWithName("PIN_OVERLAY");
        view_->overlays.push_back(overlay_);
        view_->startAnimation();
        frame();  // the first frame sets the background colour for the next ones
    }
    void TearDown() override {
        view_.reset();
        if (clock_) kit::RunLoop::main().discardAll();
        clock_.reset();
        resetGeoConfig();
    }

    // The redraw request comes before the clock moves, so the frame run by the advance draws the
    // current state.
    void frame() {
        view_->refreshMap();
        clock_->advance(kit::DisplayLink::kRefreshInterval);
    }
    // A pin a number of zoom-13 pixels east and north of the centre, anchored at its icon's
    // bottom middle.
    template <class Pin = GeoPin>
    std::shared_ptr<Pin> addPin(std::shared_ptr<kit::Image> image, double east = 0,
                                double north = 0) {
        auto icon = std::make_shared<GeoIcon>(image, GeoXYInteger{16, 16}, GeoXYInteger{8, 16});
        // No position is given at construction; the Mercator position is set right after, from the
        // centre plus the offsets.
        auto pin = std::make_shared<Pin>(std::nullopt, icon, std::nullopt, nullptr);
        const GeoXYDouble c = GeoUtil::posToMercPix(centre_, 13);
        pin->setMercXY(GeoXYDouble{c.x + east, c.y + north});
        overlay_->addPin(pin);
        return pin;
    }

    const GeoPosition centre_{23.2, 113.3};
    std::unique_ptr<kit::VirtualClock> clock_;
    std::unique_ptr<GeoMapView> view_;
    std::shared_ptr<GeoOverlay> overlay_;
};

TEST_F(MapViewOverlaysTest, APinsIconSitsOnItsAnchor) {
    addPin(solid(16, 16, 1, 0, 0));
    frame();
    // With the anchor at the middle the icon spans x from kMid - 8 to kMid + 7 and y from kMid -
    // 16 to kMid - 1; probes inside are red and those 2 or more pixels outside are background.
    EXPECT_EQ(kRed, view_->pixelAt(kMid, kMid - 8));
    EXPECT_EQ(kRed, view_->pixelAt(kMid - 7, kMid - 15));
    EXPECT_EQ(kRed, view_->pixelAt(kMid + 6, kMid - 2));
    EXPECT_EQ(kBackground, view_->pixelAt(kMid, kMid + 2)) << "below the anchor";
    EXPECT_EQ(kBackground, view_->pixelAt(kMid - 10, kMid - 8));
    EXPECT_EQ(kBackground, view_->pixelAt(kMid + 10, kMid - 8));
    EXPECT_EQ(kBackground, view_->pixelAt(kMid, kMid - 18));
    EXPECT_TRUE(view_->isPaused()) << "a plain pin does not keep the frames coming";

    // Zooming in doubles the distance of an off-centre pin from the centre.
    overlay_->clear();
    // 20 pixels east at zoom 13 is 40 pixels at zoom 14, as the probes at kMid + 40 and kMid + 20
    // confirm.
    addPin(solid(16, 16, 1, 0, 0), 20, 0);
    view_->zoomLevel = 14;
    // The map is rendered again for the centre's pixel at zoom 14, since the Mercator scale
    // doubles with each level.
    view_->renderMap(GeoUtil::handlePortrayMapRequest(GeoUtil::posToMercPix(centre_, 14), 14));
    frame();
    EXPECT_EQ(kRed, view_->pixelAt(kMid + 40, kMid - 8));
    EXPECT_EQ(kBackground, view_->pixelAt(kMid + 20, kMid - 8));
}

TEST_F(MapViewOverlaysTest, DrawOrderVisibilityAndSharedTextures) {
    auto top = addPin(solid(16, 16, 1, 0, 0));
    // Sort order 5 against 1: the red pin must be on top though it was added first.
    top->setAssociatedObject(std::make_shared<Order>(5));
    auto under = addPin(solid(16, 16, 0, 1, 0));  // added later, drawn first
    under->setAssociatedObject(std::make_shared<Order>(1));
    frame();
    EXPECT_EQ(kRed, view_->pixelAt(kMid, kMid - 8));

    top->setVisible(false);
    frame();
    EXPECT_EQ(kGreen, view_->pixelAt(kMid, kMid - 8));

    // A pin without a Mercator position is not drawn, so the background shows.
    under->setMercXY(std::nullopt);
    frame();
    EXPECT_EQ(kBackground, view_->pixelAt(kMid, kMid - 8));

    // Equal icons share one texture of the pool.
    overlay_->clear();
    auto image = solid(16, 16, 0, 0, 1);
    addPin(image, -40);
    addPin(image, 40);
    // Counted before the frame: two pins with the same image add only one texture to the pool.
    const int32_t before = view_->iconPool->count();
    frame();
    EXPECT_EQ(before + 1, view_->iconPool->count());
    EXPECT_EQ(0xFF0000FFu, view_->pixelAt(kMid - 40, kMid - 8));
    EXPECT_EQ(0xFF0000FFu, view_->pixelAt(kMid + 40, kMid - 8));
}

TEST_F(MapViewOverlaysTest, AFallingPinKeepsTheFramesComingUntilItLands) {
    auto pin = addPin<FallingAnimationPin>(solid(16, 16, 1, 0, 0));
    frame();  // anchored on the top edge: the icon is still above the view
    EXPECT_TRUE(pin->animating());
    EXPECT_FALSE(view_->isPaused());
    EXPECT_EQ(kBackground, view_->pixelAt(kMid, kMid - 8));
    // Nine more intervals, 0.15 s as the message says, bring the anchor to kMid / 2, half way down
    // to its place.
    for (int i = 0; i < 9; ++i) clock_->advance(kit::DisplayLink::kRefreshInterval);
    EXPECT_EQ(kRed, view_->pixelAt(kMid, kMid / 2 - 8)) << "half way down after 0.15 s";
    EXPECT_EQ(kBackground, view_->pixelAt(kMid, kMid - 8));
    // At most 25 more frames, stopping as soon as the pin lands; the check after the loop fails if
    // it has not.
    for (int i = 0; i < 25 && pin->animating(); ++i) {
        clock_->advance(kit::DisplayLink::kRefreshInterval);
    }
    EXPECT_FALSE(pin->animating());
    // Once landed, a last frame draws it at its anchor and the view pauses again.
    frame();
    EXPECT_EQ(kRed, view_->pixelAt(kMid, kMid - 8));
    EXPECT_TRUE(view_->isPaused());
}

TEST_F(MapViewOverlaysTest, RouteLinesAreDrawnUnderThePins) {
    const GeoXYDouble c = GeoUtil::posToMercPix(centre_, 13);
    std::vector<GeoPosition> points;
    // 41 points 10 pixels apart, from 200 west to 200 east of the centre, all on one row.
    for (int i = -20; i <= 20; ++i) {
        points.push_back(GeoUtil::mercPixToPos({c.x + i * 10, c.y - 40}, 13));
    }
    auto line = GeoPolyline::initWithPositions(points, "traffic_0", view_->displaySize);
    line->setFillColor(0xFFFF0000);
    view_->shapes.push_back(line);
    addPin(solid(16, 16, 0, 1, 0), 0, -48);  // over the line
    frame();
    // The stroke covers kMid + 40 and kMid + 41 while kMid + 30 and kMid + 50 are background, so
    // the stroke is less than 10 pixels to each side of its row.
    EXPECT_EQ(kRed, view_->pixelAt(kMid - 60, kMid + 40)) << "the middle of the stroke";
    EXPECT_EQ(kRed, view_->pixelAt(kMid + 90, kMid + 41));
    EXPECT_EQ(kBackground, view_->pixelAt(kMid, kMid + 50)) << "5 pixels beyond its edge";
    EXPECT_EQ(kBackground, view_->pixelAt(kMid, kMid + 30));
    EXPECT_EQ(kGreen, view_->pixelAt(kMid, kMid + 38)) << "the pin covers the line";
    // Writes the frame as a PNG under the system temporary directory and prints its path; the test
    // fails if writing fails.
    const auto dir = std::filesystem::temp_directory_path() / "kovramap-screens";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "pins_and_route.png").string();
    ASSERT_TRUE(view_->captureView()->writePng(path));
    std::printf("pins and route picture: %s\n", path.c_str());

    line->setVisible(false);
    frame();
    EXPECT_EQ(kBackground, view_->pixelAt(kMid - 60, kMid + 40));

    // Zoomed out to 10, the line is thinned and drawn every third point, still through the
    // same places.
    line->setVisible(true);
    // At zoom 10 each zoom-13 pixel is an eighth: the 400 pixel line becomes 50, from kMid - 25 to
    // kMid + 25, and its row 40 pixels off becomes 5, so probes at kMid ± 20 hit it and kMid + 30
    // lies past its end.
    view_->zoomLevel = 10;
    view_->renderMap(GeoUtil::handlePortrayMapRequest(GeoUtil::posToMercPix(centre_, 10), 10));
    frame();
    EXPECT_EQ(kRed, view_->pixelAt(kMid - 20, kMid + 5));
    EXPECT_EQ(kRed, view_->pixelAt(kMid + 20, kMid + 5));
    EXPECT_EQ(kBackground, view_->pixelAt(kMid + 30, kMid + 5)) << "past the line's end";
}

TEST_F(MapViewOverlaysTest, ATapFindsThePinThroughTheVisibleClusters) {
    auto near = addPin(solid(16, 16, 1, 0, 0));
    // 300 pixels east puts this pin outside the 256 pixel view.
    auto far = addPin(solid(16, 16, 0, 1, 0), 300, 0);
    frame();
    const int32_t z = view_->centerXYZ.z;
    // Converts the tap to Mercator at the current z, asks the overlay for visible clusters in the
    // tiles touched within 100 of that point, and tests only the first drawable pin of each
    // cluster against its icon, measured from the pin's screen position.
    const auto hit = [&](float px, float py) -> std::shared_ptr<GeoPin> {
        const GeoXYDouble mc = view_->screenXYConvToMercXY(px, py, static_cast<float>(z));
        for (const auto& cluster :
             overlay_->getVisiblePinsAtZ(z, GeoUtil::getTouchTilesAtMerc(mc, z, 100.0))) {
            for (const auto& pin : cluster) {
                if (!pin->drawable()) continue;
                const GeoXYFloat at = view_->mercXYToScreenXYConv(*pin->mercXY(), 13);
                if (pin->icon()->contains(px - at.x, py - at.y)) return pin;
                break;  // only a cluster's first drawable pin is tried
            }
        }
        return nullptr;
    };
    EXPECT_EQ(near, hit(kMid + 3, kMid - 10));
    // A tap just below the anchor lies outside the icon, which extends only upward from it.
    EXPECT_EQ(nullptr, hit(kMid + 3, kMid + 3));
    EXPECT_EQ(nullptr, hit(kMid + 150, kMid - 10)) << "the far pin is off screen and far away";

    int taps = 0;
    near->addEventListener(GeoEventListener::eventListenerWithCallback(
                               [&](GeoEventSource* source, const std::any&) {
                                   EXPECT_EQ(near.get(), source);
                                   ++taps;
                               }),
                           GeoPin::kEventTap);
    // The listeners of the pin found by the tap are called directly; the listener checks that the
    // source is that pin.
    hit(kMid, kMid - 4)->executeEventListeners(GeoPin::kEventTap, {});
    EXPECT_EQ(1, taps);
    (void)far;
}

}  // namespace
