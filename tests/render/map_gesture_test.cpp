// Touch gestures on the map view, driven by synthetic touches through the window on the
// virtual clock: drag, fling, tap, double tap, long press, pinch, rotation, tilt and the
// one-finger zoom, with the map events they raise.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <vector>

#include "kit/gl/gl_display.h"
#include "kit/ui/base/window.h"
#include "render/base/geo_config.h"
#include "kit/gfx/image.h"
#include "render/view/geo_map_view.h"
#include "render/overlays/geo_overlay.h"
#include "render/overlays/geo_pin.h"
#include "tests/support/ui_driver.h"
#include "tests/support/gl_required.h"

namespace {

using kit::Point;
using kit::TouchPhase;

const GeoPosition kBeijing(39.9, 116.4);

struct Event {
    int32_t type;
    std::any param;
};

class MapGestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* display = kit::GLDisplay::shared();
        // The macro decides the outcome when the display has no framebuffer objects, before any
        // config, driver or view is created, so TearDown finds nothing to release.
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        // Config is reset here and again in TearDown so that a flag a test sets, such as
        // ENABLE_TILT in the tilt test, starts from the reset state in the next test.
        resetGeoConfig();
        applyRuntimeConfig();
        driver = std::make_unique<testing_support::UiDriver>();
        makeView();
    }
    void TearDown() override {
        // The view is detached from the window before the fixture drops its reference, and the
        // driver that provides the window goes last.
        if (view) view->removeFromSuperview();
        view.reset();
        driver.reset();
        resetGeoConfig();
    }

    // Replaces any existing view with a new one; SetUp calls it once, and the tilt test calls it
    // again after setting ENABLE_TILT so that the setting applies to a freshly built view.
    void makeView() {
        if (view) view->removeFromSuperview();
        view.reset();
        GeoMapView::Options options;
        // No tile threads are started: these tests check camera state and raised events, never
        // drawn pixels.
        options.startThreads = false;
        view = std::make_shared<GeoMapView>(kit::Rect(0, 0, 320, 480), options);
        ASSERT_TRUE(view->hasSurface());
        driver->window().addSubview(view);
        view->setFramebuffer();  // the drawable, and with it the display size
        centre(13);
        // One listener per type code from 0 to 13, each capturing its own code so that the
        // recorded Event says which code fired; refresh events are dropped so the exact sequences
        // compared through types() hold only gesture events.
        for (int32_t type = 0; type <= 13; ++type) {
            view->addEventListener(GeoEventListener::eventListenerWithCallback(
                                       [this, type](GeoEventSource*, const std::any& param) {
                                           if (type != GeoMapView::kEventMapRefreshed)
                                               events.push_back({type, param});
                                       }),
                                   type);
        }
        // The drag test expects one action code per move, and the pinch test reads the last one to
        // tell zooming in ("EBD") from zooming out ("EBE").
        view->recordUserAction = [this](const std::string& code) { actions.push_back(code); };
        view->startAnimation();
    }
    // The fractional level goes into zoomLevel, but the render request uses its integer part: for
    // centre(13.5) both the mercator pixel of kBeijing and the request are at level 13.
    void centre(float zoom) {
        const auto z = static_cast<int32_t>(zoom);
        view->zoomLevel = zoom;
        view->renderMap(GeoUtil::handlePortrayMapRequest(GeoUtil::posToMercPix(kBeijing, z), z));
    }
    void touch(int id, TouchPhase phase, Point p) {
        // Every touch is stamped with the current virtual time, which moves only through
        // driver->advance or the driver's drag, tap and press helpers, so the gesture timing
        // limits depend only on those calls.
        driver->window().sendTouch(id, phase, p, driver->now());
    }
    std::vector<int32_t> types() const {
        std::vector<int32_t> t;
        for (const Event& e : events) t.push_back(e.type);
        return t;
    }
    size_t count(int32_t type) const {
        size_t n = 0;
        for (const Event& e : events) n += e.type == type;
        return n;
    }
    // Scans from the back for the newest event of that type and returns nullptr when there is
    // none, so callers check the count first.
    const Event* last(int32_t type) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->type == type) return &*it;
        return nullptr;
    }
    // Metres between two positions (small distances).
    static double metres(const GeoPosition& a, const GeoPosition& b) {
        // k is metres per degree on a sphere of radius 6,371,000 m, about 111,195 m; longitude is
        // scaled by the cosine of a's latitude, so at 39.9° one hundred-thousandth of a degree
        // east is about 0.85 m.
        const double k = 6371000 * M_PI / 180;
        const double dx = (a.lon() - b.lon()) * k * std::cos(a.lat() * M_PI / 180);
        const double dy = (a.lat() - b.lat()) * k;
        return std::sqrt(dx * dx + dy * dy);
    }
    // Two fingers from (a0, b0) to (a1, b1) in steps, finger 1 then finger 2 each step; the
    // first step repeats the start so that the gesture measures from there.
    void twoFingers(Point a0, Point b0, Point a1, Point b1, int steps) {
        touch(1, TouchPhase::Began, a0);
        touch(2, TouchPhase::Began, b0);
        touch(1, TouchPhase::Moved, a0);
        touch(2, TouchPhase::Moved, b0);
        // Each step advances 10 ms and then puts both fingers at fraction i/steps of the way; with
        // 8 steps f runs 0.125, 0.25, up to 1, and finger 1 always moves before finger 2.
        for (int i = 1; i <= steps; ++i) {
            driver->advance(0.01);
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            touch(1, TouchPhase::Moved, {a0.x + (a1.x - a0.x) * f, a0.y + (a1.y - a0.y) * f});
            touch(2, TouchPhase::Moved, {b0.x + (b1.x - b0.x) * f, b0.y + (b1.y - b0.y) * f});
        }
        // Both fingers lift at the final points with no time passing, so the lift adds no motion
        // of its own.
        touch(1, TouchPhase::Ended, a1);
        touch(2, TouchPhase::Ended, b1);
    }

    std::unique_ptr<testing_support::UiDriver> driver;
    std::shared_ptr<GeoMapView> view;
    std::vector<Event> events;
    std::vector<std::string> actions;
};

TEST_F(MapGestureTest, DragKeepsTheGrabbedPlaceUnderTheFinger) {
    struct Case {
        Point from, to;
        int steps;
    } cases[] = {{{160, 240}, {260, 240}, 10},
                 {{100, 300}, {100, 150}, 5},
                 {{200, 100}, {120, 160}, 8},
                 {{20, 20}, {300, 460}, 20}};
    for (const Case& c : cases) {
        // The place under the start point is read before the drag; afterwards it must lie within
        // half a metre of the place under the end point.
        const GeoPosition grabbed = view->screenXYToPos({c.from.x, c.from.y});
        events.clear();
        actions.clear();
        driver->drag(c.from, c.to, c.steps, 1.0);
        const GeoPosition under = view->screenXYToPos({c.to.x, c.to.y});
        EXPECT_LT(metres(grabbed, under), 0.5) << c.to.x << "," << c.to.y;
        // One move begin, one step event per move with the step itself, then the end.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(GeoMapView::kEventMoveBegin, events.front().type);
        EXPECT_EQ(1u, count(GeoMapView::kEventMoveBegin));
        EXPECT_EQ(static_cast<size_t>(c.steps), count(GeoMapView::kEventMoveStep));
        EXPECT_EQ(static_cast<size_t>(c.steps), actions.size());
        // The step parameters must add up to the whole finger travel: from (160,240) to (260,240)
        // in 10 steps they sum to (100, 0).
        float sx = 0, sy = 0;
        for (const Event& e : events) {
            if (e.type != GeoMapView::kEventMoveStep) continue;
            const auto step = std::any_cast<GeoXYFloat>(e.param);
            sx += step.x;
            sy += step.y;
        }
        EXPECT_NEAR(c.to.x - c.from.x, sx, 1e-3);
        EXPECT_NEAR(c.to.y - c.from.y, sy, 1e-3);
        EXPECT_EQ(0u, count(GeoMapView::kEventTap)) << "a drag is no tap";
        driver->advance(3);  // let the fling run out
        // The move end is raised only after the fling has run out, so it is the last event and
        // comes exactly once.
        EXPECT_EQ(GeoMapView::kEventMoveEnd, events.back().type);
        EXPECT_EQ(1u, count(GeoMapView::kEventMoveEnd));
    }
}

TEST_F(MapGestureTest, FlingCarriesOnAndStopsWithOneMoveEnd) {
    const GeoPosition grabbed = view->screenXYToPos({100, 240});
    // 100 points in 0.1 s is fast enough that the map keeps moving after the lift, so no move end
    // has been raised yet.
    driver->drag({100, 240}, {200, 240}, 5, 0.1);  // 1000 points per second
    EXPECT_EQ(0u, count(GeoMapView::kEventMoveEnd));
    EXPECT_TRUE(view->moving());
    driver->advance(0.2);
    const GeoXYFloat mid = view->positionToScreenXY(grabbed);
    // The grabbed place sat under the finger at x = 200 when it lifted, so any x beyond 230 after
    // 0.2 s shows the fling carried it at least 30 more points.
    EXPECT_GT(mid.x, 230) << "the map carries on in the drag's direction";
    EXPECT_NEAR(240, mid.y, 0.5);
    driver->advance(3);
    EXPECT_FALSE(view->moving());
    EXPECT_EQ(1u, count(GeoMapView::kEventMoveEnd));
    const GeoXYFloat end = view->positionToScreenXY(grabbed);
    EXPECT_GT(end.x, mid.x);
    // The move end carries the centre where the fling stopped.
    const auto centre = std::any_cast<GeoPosition>(last(GeoMapView::kEventMoveEnd)->param);
    EXPECT_EQ(*view->getCenterPosition(), centre);
    driver->advance(1);
    EXPECT_EQ(end, view->positionToScreenXY(grabbed)) << "nothing moves after the end";

    // A finger that stops before lifting ends the move at once.
    events.clear();
    // A fresh touch id makes three 10-point moves at 20 ms intervals and then five moves in place
    // over 0.1 s: one begin, eight step events and the end.
    touch(7, TouchPhase::Began, {100, 100});
    for (int i = 1; i <= 3; ++i) {
        driver->advance(0.02);
        touch(7, TouchPhase::Moved, {100.0f + 10 * i, 100});
    }
    for (int i = 0; i < 5; ++i) {
        driver->advance(0.02);
        touch(7, TouchPhase::Moved, {130, 100});
    }
    touch(7, TouchPhase::Ended, {130, 100});
    // Because the finger rested before lifting, no fling starts, and the move has already ended by
    // the time of the lift.
    EXPECT_FALSE(view->moving());
    // Begin, a step event per move (the still ones carry no distance), the end.
    EXPECT_EQ((std::vector<int32_t>{1, 8, 8, 8, 8, 8, 8, 8, 8, 2}), types());
}

TEST_F(MapGestureTest, TapNeedsAShortQuickTouch) {
    struct Case {
        float dx, dy;
        double seconds;
        bool tap;
    } cases[] = {{19, 0, 0.29, true},  {10, 9, 0.29, true},   {21, 0, 0.29, false},
                 {11, 10, 0.2, false}, {0, 0, 0.31, false},  {0, 0, 0.0, true}};
    // Each case uses a new touch id, so no sample from an earlier finger is reused.
    int id = 10;
    for (const Case& c : cases) {
        driver->advance(1);  // no double tap with the previous case
        events.clear();
        touch(++id, TouchPhase::Began, {100, 100});
        driver->advance(c.seconds);
        touch(id, TouchPhase::Moved, {100 + c.dx, 100 + c.dy});
        touch(id, TouchPhase::Ended, {100 + c.dx, 100 + c.dy});
        driver->advance(3);  // a slow fling runs out
        EXPECT_EQ(c.tap ? 1u : 0u, count(GeoMapView::kEventTap)) << c.dx << " " << c.seconds;
        if (c.tap) {
            const auto at = std::any_cast<GeoPosition>(last(GeoMapView::kEventTap)->param);
            EXPECT_LT(metres(view->screenXYToPos({100 + c.dx, 100 + c.dy}), at), 0.5);
        } else {
            EXPECT_EQ(1u, count(GeoMapView::kEventMoveEnd)) << "a drag end";
        }
    }
}

TEST_F(MapGestureTest, DoubleTapWithinHalfASecond) {
    struct Case {
        double gap;
        size_t doubleTaps;
    } cases[] = {{0.4, 1}, {0.6, 0}};
    for (const Case& c : cases) {
        driver->advance(2);
        events.clear();
        // The second tap lands 5 points off the first; a gap of 0.4 s makes a double tap and 0.6 s
        // does not.
        driver->tap({150, 200});
        driver->advance(c.gap);
        driver->tap({155, 205});
        EXPECT_EQ(2u, count(GeoMapView::kEventTap)) << c.gap;
        EXPECT_EQ(c.doubleTaps, count(GeoMapView::kEventDoubleTap)) << c.gap;
        if (c.doubleTaps) {
            EXPECT_EQ((std::vector<int32_t>{0, 0, 4}), types()) << "the tap comes first";
            const auto at = std::any_cast<GeoPosition>(last(GeoMapView::kEventDoubleTap)->param);
            EXPECT_LT(metres(view->screenXYToPos({155, 205}), at), 0.5);
            // After a double tap the tap state is back to 0, while a second tap that comes too
            // late leaves it at 1, the same as a first tap.
            EXPECT_EQ(0, view->tapState());
        } else {
            EXPECT_EQ(1, view->tapState()) << "the second tap waits for a third";
        }
    }
}

TEST_F(MapGestureTest, LongPressReportsItsPlaceAndIsNoTap) {
    // Holding for 1.0 s raises a long press and holding for 0.9 s, below, does not, which brackets
    // the hold time.
    driver->press({80, 300}, 1.0);
    ASSERT_EQ(1u, count(GeoMapView::kEventLongPress));
    const auto at = std::any_cast<GeoPosition>(last(GeoMapView::kEventLongPress)->param);
    EXPECT_LT(metres(view->screenXYToPos({80, 300}), at), 0.5);
    EXPECT_EQ(0u, count(GeoMapView::kEventTap));

    events.clear();
    // The one-second gap keeps this press from pairing with the previous touch.
    driver->advance(1);
    driver->press({80, 300}, 0.9);
    EXPECT_EQ(0u, count(GeoMapView::kEventLongPress));

    // Moving farther than 20 pixels cancels the press.
    events.clear();
    driver->advance(1);
    touch(30, TouchPhase::Began, {80, 300});
    driver->advance(0.2);
    touch(30, TouchPhase::Moved, {80, 325});
    driver->advance(1.5);
    touch(30, TouchPhase::Ended, {80, 325});
    EXPECT_EQ(0u, count(GeoMapView::kEventLongPress));
}

TEST_F(MapGestureTest, PinchZoomsByTheRatioOfTheFingersDistance) {
    struct Case {
        float startZoom;
        float from, to;  // distance between the fingers
        int steps;
        float zoom;      // expected level after the pinch
    } cases[] = {{13, 120, 240, 8, 14},  {13, 300, 150, 8, 12}, {13, 150, 150 * std::sqrt(2.0f), 4, 13.5f},
                 {8, 120, 120 * std::pow(2.0f, 0.6f), 1, 10},  // 8.6 would show tile level 9
                 {11, 400, 400 * std::pow(2.0f, -1.6f), 1, 8}};
    // The expected change is log2 of the distance ratio: 120 to 240 gives +1, 300 to 150 gives −1,
    // and a ratio of √2 gives +0.5.
    for (const Case& c : cases) {
        centre(c.startZoom);
        events.clear();
        actions.clear();
        const GeoPosition middle = view->screenXYToPos({160, 240});
        // The fingers stay symmetric about (160, 240), so their midpoint is the view's centre
        // throughout.
        twoFingers({160, 240 - c.from / 2}, {160, 240 + c.from / 2}, {160, 240 - c.to / 2},
                   {160, 240 + c.to / 2}, c.steps);
        EXPECT_NEAR(c.zoom, view->zoomLevel, 1e-3) << c.from << "->" << c.to;
        EXPECT_EQ(static_cast<size_t>(c.steps), count(GeoMapView::kEventZoomStep));
        EXPECT_EQ(c.to > c.from ? "EBD" : "EBE", actions.back());
        // The two cases whose final level is not the start level plus log2 of the ratio are not
        // checked for the midpoint.
        if (c.zoom != 10 && c.zoom != 8) {
            EXPECT_LT(metres(middle, view->screenXYToPos({160, 240})), 1) << "about the midpoint";
        }
        EXPECT_EQ(0u, count(GeoMapView::kEventMoveBegin)) << "two fingers do not drag";
        // A second apart, the next case's touches are not taken as part of this gesture.
        driver->advance(1);
    }
}

TEST_F(MapGestureTest, TwoFingerTwistRotatesOnlyWhenAllowed) {
    // The fingers start 200 points apart on a horizontal line and end at the same distance, turned
    // by degrees about (160, 240), so the distance ratio stays 1 and the zoom must not change.
    const auto twist = [&](double degrees) {
        const double r = 100, a = degrees * M_PI / 180;
        const Point a0{160 - 100, 240}, b0{160 + 100, 240};
        const Point a1{static_cast<float>(160 - r * std::cos(a)), static_cast<float>(240 - r * std::sin(a))};
        const Point b1{static_cast<float>(160 + r * std::cos(a)), static_cast<float>(240 + r * std::sin(a))};
        twoFingers(a0, b0, a1, b1, 12);
    };
    twist(24);
    EXPECT_EQ(0, view->zRotation()) << "rotation is off until enabled";
    EXPECT_EQ(0u, count(GeoMapView::kEventRotate));

    view->setEnableRotating(true);
    events.clear();
    twist(24);
    const float turned = view->zRotation();
    // The turn must be real (over 10°) but may trail the fingers' 24° without passing it.
    EXPECT_GT(std::fabs(turned), 10);
    EXPECT_LE(std::fabs(turned), 24.01);
    ASSERT_GT(count(GeoMapView::kEventRotate), 0u);
    EXPECT_FLOAT_EQ(static_cast<float>(view->direction()),
                    std::any_cast<float>(last(GeoMapView::kEventRotate)->param));
    ASSERT_EQ(1u, count(GeoMapView::kEventRotationEnd));
    EXPECT_EQ(static_cast<int>(turned), std::any_cast<int>(last(GeoMapView::kEventRotationEnd)->param));
    EXPECT_NEAR(13, view->zoomLevel, 1e-3) << "a twist is no pinch";
}

TEST_F(MapGestureTest, TwoFingersUpOrDownTiltWhenTiltIsOn) {
    // Both fingers move 80 points down together while staying 120 apart, a motion that neither
    // pinches nor twists.
    const auto push = [&] { twoFingers({100, 200}, {220, 200}, {100, 280}, {220, 280}, 10); };
    push();
    EXPECT_EQ(0, view->xRotation()) << "tilt is off in this configuration";
    EXPECT_EQ(0u, count(GeoMapView::kEventTiltEnd));

    ENABLE_TILT = true;
    makeView();
    events.clear();
    push();
    EXPECT_LT(view->xRotation(), -5);
    EXPECT_GE(view->xRotation(), -45);
    ASSERT_EQ(1u, count(GeoMapView::kEventTiltEnd));
    EXPECT_EQ(static_cast<int>(view->xRotation()), std::any_cast<int>(last(GeoMapView::kEventTiltEnd)->param));
}

TEST_F(MapGestureTest, TapThenDragDownZoomsWithOneFinger) {
    // A tap followed 0.2 s later by a downward drag is a one-finger zoom; the centre must stay
    // within a metre.
    const GeoPosition centre = *view->getCenterPosition();
    driver->tap({160, 240});
    EXPECT_EQ(1, view->tapState());
    driver->advance(0.2);
    events.clear();
    driver->drag({160, 240}, {160, 400}, 8, 0.4);
    EXPECT_GT(view->zoomLevel, 13.2f) << "dragging down zooms in";
    EXPECT_EQ(0, view->tapState()) << "lifting the finger ends the one-finger zoom";
    EXPECT_GT(count(GeoMapView::kEventZoomStep), 0u);
    EXPECT_EQ(0u, count(GeoMapView::kEventMoveBegin)) << "the map does not pan meanwhile";
    EXPECT_LT(metres(centre, *view->getCenterPosition()), 1);

    // Afterwards a drag pans again.
    driver->advance(1);
    events.clear();
    driver->drag({100, 100}, {150, 100}, 5, 1);
    EXPECT_EQ(1u, count(GeoMapView::kEventMoveBegin));
}

TEST_F(MapGestureTest, HeldTouchAfterATapDoesNotStickTheMap) {
    driver->tap({160, 240});
    driver->advance(0.2);
    // The second touch is held for 0.5 s after the tap; the map must still pan on the next drag.
    driver->press({160, 240}, 0.5);  // second touch: neither tap nor one-finger zoom
    driver->advance(1);
    events.clear();
    driver->drag({100, 100}, {150, 100}, 5, 1);
    EXPECT_EQ(1u, count(GeoMapView::kEventMoveBegin)) << "drags move the map again";
}

TEST_F(MapGestureTest, TouchesBeforeTheFirstCentreDoNothing) {
    // With no centre set, the drag, tap and press below must raise no event at all.
    view->centerXY.reset();
    driver->drag({100, 100}, {200, 200}, 5, 0.2);
    driver->tap({50, 50});
    driver->press({50, 50}, 1.2);
    EXPECT_TRUE(events.empty());
}

TEST_F(MapGestureTest, TapsOnAPinGoToThePinNotTheMap) {
    auto overlay = GeoOverlay::initWithName("PIN_OVERLAY");
    view->addOverlay(overlay);
    const GeoPosition at = view->screenXYToPos({100, 100});
    // 20 x 30 pixels standing on its anchor at the bottom middle.
    auto icon = std::make_shared<GeoIcon>(kit::Image::blank({20, 30}), GeoXYInteger{20, 30},
                                          GeoXYInteger{10, 30});
    auto pin = std::make_shared<GeoPin>(at, icon, std::nullopt, GeoRotationTilt::rotationTilt());
    int taps = 0;
    pin->addEventListener(GeoEventListener::eventListenerWithCallback(
                              [&](GeoEventSource* source, const std::any&) {
                                  EXPECT_EQ(pin.get(), source);
                                  ++taps;
                              }),
                          GeoPin::kEventTap);
    overlay->addPin(pin);
    view->setEnableRotating(true);
    struct Case {
        float rotation;
        float dx, dy;  // from the pin's place on screen
        bool hit;
    } cases[] = {{0, 0, -15, true},  {0, 9, -29, true},  {0, 0, 5, false}, {0, 12, -15, false},
                 {30, 0, -15, true}, {30, 0, -35, false}, {-120, -8, -2, true}, {-120, 0, 3, false}};
    for (const Case& c : cases) {
        // The rotation is set before the pin's screen point is read, so the offsets are measured
        // from where the rotated map now shows the pin.
        view->mapMode.setZRotation(c.rotation, view->displaySize);
        const GeoXYFloat p = view->positionToScreenXY(at);
        events.clear();
        taps = 0;
        driver->advance(1);
        driver->tap({p.x + c.dx, p.y + c.dy});
        EXPECT_EQ(c.hit ? 1 : 0, taps) << c.rotation << " " << c.dx << "," << c.dy;
        // A tap that hits the pin is not passed on to the map as well.
        EXPECT_EQ(c.hit ? 0u : 1u, count(GeoMapView::kEventTap));
    }

    // Hidden pins let taps through to the map.
    view->mapMode.setZRotation(0, view->displaySize);
    view->hideOverlays();
    driver->advance(1);
    taps = 0;
    events.clear();
    // With no rotation, (100, 85) is 15 points above the pin's place at (100, 100), inside the
    // icon, yet with the overlays hidden the map gets the tap.
    driver->tap({100, 85});
    EXPECT_EQ(0, taps);
    EXPECT_EQ(1u, count(GeoMapView::kEventTap));
    view->showOverlays();

    // Pins clustered together go to their overlay's cluster listener.
    auto twin = std::make_shared<GeoPin>(at, icon, std::nullopt, GeoRotationTilt::rotationTilt());
    overlay->addPin(twin);
    overlay->setClustering(true);
    size_t clustered = 0;
    overlay->setClusterTouchEventListener(GeoEventListener::eventListenerWithCallback(
        [&](GeoEventSource* source, const std::any& param) {
            EXPECT_EQ(nullptr, source);
            clustered = std::any_cast<std::vector<std::shared_ptr<GeoPin>>>(param).size();
        }));
    driver->advance(1);
    taps = 0;
    driver->tap({100, 85});
    EXPECT_EQ(2u, clustered);
    EXPECT_EQ(0, taps);
}

TEST(TouchRecordTest, RingKeepsTheNewestSamples) {
    // Capacity 5: after samples 0 to 6, samples 5 and 6 have wrapped into slots 0 and 1, so index
    // is 1, the oldest slot holds sample 2, and the slot at index holds time 6.
    TouchRecord r(5);
    EXPECT_EQ(-1, r.index);
    for (int i = 0; i < 7; ++i) touch_record_add(r, i, static_cast<float>(i), 0);
    EXPECT_EQ(5, r.size);
    EXPECT_EQ(1, r.index);
    EXPECT_EQ(2, r.screenXYs[static_cast<size_t>(r.oldest())].x);
    EXPECT_EQ(6, r.times[static_cast<size_t>(r.index)]);
    // (3,4) from the origin is a 3-4-5 triangle, giving (0.6, 0.8); two identical points give the
    // zero vector.
    EXPECT_EQ((GeoXYFloat{0.6f, 0.8f}), unit_vector_between(3, 4, 0, 0));
    EXPECT_EQ((GeoXYFloat{0, 0}), unit_vector_between(1, 1, 1, 1));
}

}  // namespace
