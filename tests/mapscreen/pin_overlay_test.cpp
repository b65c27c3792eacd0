// The pin overlay over the shared map: marker visibility, placement, hit tests, removal, blink.
#include <gtest/gtest.h>

#include "kit/gfx/image.h"
#include "kit/ui/base/application.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "mapscreen/mapview/target_action_command.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

// Makes a pin with a blank image of the given size at the geographic point under a frame point.
// Alignment 1 centres the view on the point. Alignment 0 rests the bottom on the point, then
// applies offsetY.
std::shared_ptr<MapPin> pinAt(MapScreenWorld& w, kit::Point screen, kit::Size size, int aligment = 1,
                              float offsetY = 0) {
    auto pin = MapPin::initWithImage(kit::Image::blank(size), w.engine->getLatlonFromFramePoint({screen.x, screen.y}),
                                     0, offsetY, nullptr);
    pin->setAligment(aligment);
    return pin;
}

TEST(PinOverlay, MarkerHiddenUntilAValidFixAndInTheCompassState) {
    MapScreenWorld w;
    auto overlay = w.map->getMapPinOverlay();
    ASSERT_TRUE(overlay);
    const auto& marker = *overlay->currentPositionView();
    // (-1, -1) is not a usable fix, so the marker stays hidden after the refresh.
    overlay->handleLocationUpdateEvent({-1, -1});
    overlay->handleMapRefreshed();
    EXPECT_TRUE(marker.hidden) << "no fix yet";
    w.fix(113.3, 23.1);
    EXPECT_FALSE(marker.hidden);
    // In state 2 the marker hides even when a location update arrives. It comes back in state 0
    // and hides again on a location failure.
    overlay->handleMapStateChanged(2);
    overlay->handleLocationUpdateEvent(w.context->locationManager()->location());
    EXPECT_TRUE(marker.hidden) << "the compass draws its own pin";
    overlay->handleMapStateChanged(0);
    EXPECT_FALSE(marker.hidden);
    overlay->handleLocationFailEvent();
    EXPECT_TRUE(marker.hidden);
}

TEST(PinOverlay, PlacementRuleAndSynchronisation) {
    MapScreenWorld w;
    auto overlay = w.map->getMapPinOverlay();
    // For a 20 × 30 bottom-aligned pin at y 200 with offset 5, the centre is 200 − 15 + 5 = 190.
    // The centred pin at y 60 keeps its centre at 60.
    auto bottom = pinAt(w, {100, 200}, {20, 30}, 0, 5);
    auto centred = pinAt(w, {50, 60}, {20, 30}, 1);
    auto bottomView = overlay->addPinImageView(bottom);
    auto centredView = overlay->addPinImageView(centred);
    EXPECT_NEAR(100, bottomView->center().x, 0.01);
    EXPECT_NEAR(190, bottomView->center().y, 0.01);
    EXPECT_NEAR(60, centredView->center().y, 0.01);
    // Synchronising puts the centre exactly on the point, at 200. The next map refresh applies the
    // alignment rule again, giving 190.
    overlay->syncronizeMapPin(bottom);
    EXPECT_NEAR(200, bottomView->center().y, 0.01) << "synchronised onto the point";
    overlay->handleMapRefreshed();
    EXPECT_NEAR(190, bottomView->center().y, 0.01) << "the refresh applies the rule again";
}

TEST(PinOverlay, HitTestPicksTheEarliestAddedAndRunsItsCommand) {
    MapScreenWorld w;
    auto overlay = w.map->getMapPinOverlay();
    std::vector<int> taps;
    // Two 40-wide pins at x 100 and 110 overlap, so x 105 lies inside both.
    auto first = pinAt(w, {100, 100}, {40, 40});
    auto second = pinAt(w, {110, 100}, {40, 40});
    first->setClickCommand(std::make_shared<TargetActionCommand>([&](const kit::Value&) { taps.push_back(1); }, kit::Value()));
    second->setClickCommand(std::make_shared<TargetActionCommand>([&](const kit::Value&) { taps.push_back(2); }, kit::Value()));
    overlay->addPinImageView(first);
    auto secondView = overlay->addPinImageView(second);
    const MapPoint between = w.engine->getLatlonFromFramePoint({105, 100});
    // The hit test returns the earliest-added pin (index 0) and −1 where no pin is.
    EXPECT_EQ(0, overlay->getClickedPinImageViewIndexWithLocation(between));
    EXPECT_EQ(-1, overlay->getClickedPinImageViewIndexWithLocation(w.engine->getLatlonFromFramePoint({300, 400})));
    // Touching runs only the first pin's command. It raises that view to the top of the overlay
    // without a focus transform.
    overlay->handleLocationTouched(between);
    EXPECT_EQ(std::vector<int>{1}, taps);
    EXPECT_EQ(overlay->pinImageViewArray()[0].get(), overlay->subviews().back().get()) << "focus brings it to the top";
    EXPECT_TRUE(overlay->pinImageViewArray()[0]->transform().isIdentity()) << "no focus animation asked";
    (void)secondView;
}

TEST(PinOverlay, RemovalKeepsPinsAndViewsTogether) {
    MapScreenWorld w;
    auto overlay = w.map->getMapPinOverlay();
    auto a = pinAt(w, {10, 10}, {5, 5}), b = pinAt(w, {20, 20}, {5, 5});
    overlay->addPinImageView(a);
    auto bView = overlay->addPinImageView(b);
    // Removing a pin that was never added changes nothing, so the count stays 2.
    overlay->removePinImageView(pinAt(w, {1, 1}, {1, 1}));
    EXPECT_EQ(2u, overlay->mapPins().count());
    // removeLastPinImageView drops b together with its view.
    overlay->removeLastPinImageView();
    EXPECT_EQ(1u, overlay->mapPins().count());
    EXPECT_EQ(1u, overlay->pinImageViewArray().size());
    EXPECT_FALSE(bView->superview()) << "the last pin's view goes with it";
    // Removing all pins empties the views but keeps the current-position marker in place.
    overlay->removeAllPinImageViews();
    EXPECT_EQ(0u, overlay->pinImageViewArray().size());
    EXPECT_TRUE(overlay->currentPositionView()->superview()) << "the marker stays";
}

TEST(PinOverlay, OneBlinkTimerAfterBackgroundAndForegrounds) {
    MapScreenWorld w;
    auto overlay = w.map->getMapPinOverlay();
    EXPECT_TRUE(overlay->blinkTimerRunning());
    // Going to the background stops both timers, the overlay's and the map view's.
    w.driver.enterBackground();
    EXPECT_FALSE(overlay->blinkTimerRunning());
    EXPECT_FALSE(w.map->blinkTimerRunning());
    w.driver.enterForeground();
    // A second foreground notification must not start a second timer.
    kit::NotificationCenter::defaultCenter().post(kit::Application::kWillEnterForegroundNotification);
    EXPECT_TRUE(overlay->blinkTimerRunning());
    EXPECT_TRUE(w.map->blinkTimerRunning());
    // One timer flips the picture once per half second; two would flip it back.
    auto first = overlay->currentPositionView()->image;
    ASSERT_TRUE(first);
    // One timer flips the image within half a second; a second timer would flip it back to the
    // first picture.
    w.driver.advance(0.5);
    EXPECT_NE(first, overlay->currentPositionView()->image);
}

}  // namespace
