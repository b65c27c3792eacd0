// Pins: icons as pool keys, orientation, draw order, placement, and the pop-up and falling
// animations on the virtual clock.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "kit/gfx/image.h"
#include "kit/runloop/clock.h"
#include "render/view/geo_map_mode.h"
#include "render/view/geo_map_view.h"
#include "render/overlays/geo_overlay.h"
#include "render/overlays/geo_pin.h"
#include "render/base/geo_util.h"
#include "tests/render/gl_fixture.h"

namespace {

class Associate : public GeoPinAssociate {
public:
    explicit Associate(std::optional<int32_t> order) : order_(order) {}
    std::optional<int32_t> sortOrder() const override { return order_; }

private:
    std::optional<int32_t> order_;
};

std::shared_ptr<GeoPin> plainPin(std::optional<int32_t> order = std::nullopt) {
    auto pin = std::make_shared<GeoPin>(GeoPosition(39.9, 116.4), nullptr, std::nullopt, nullptr);
    if (order) pin->setAssociatedObject(std::make_shared<Associate>(order));
    return pin;
}

TEST(GeoIconTest, EqualIconsShareTheImageObject) {
    auto image = kit::Image::blank({8, 8});
    auto twin = kit::Image::blank({8, 8});  // the same picture, another object
    const GeoIcon a(image, {8, 8}, {4, 8});
    const GeoIcon b(image, {8, 8}, {4, 8});
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a == GeoIcon(twin, {8, 8}, {4, 8}));
    EXPECT_FALSE(a == GeoIcon(image, {8, 9}, {4, 8}));
    EXPECT_FALSE(a == GeoIcon(image, {8, 8}, {4, 7}));
    // Without an image: ((size hash x 53 + 14045) + offset hash) x 53.
    const GeoIcon bare(nullptr, {1, 2}, {3, 4});
    const uint32_t sizeHash = 1 * 29 + 2 + 2523, offsetHash = 3 * 29 + 4 + 2523;
    EXPECT_EQ((sizeHash * 53 + 14045 + offsetHash) * 53, bare.hash());
}

TEST(GeoIconTest, TheIconRectangleAroundTheAnchorIsOpen) {
    const GeoIcon icon(nullptr, {20, 30}, {10, 30});  // anchored at the bottom middle
    EXPECT_TRUE(icon.contains(0, -1));
    EXPECT_TRUE(icon.contains(-9.9f, -29.9f));
    EXPECT_FALSE(icon.contains(-10, -5));
    EXPECT_FALSE(icon.contains(10, -5));
    EXPECT_FALSE(icon.contains(0, 0));
    EXPECT_FALSE(icon.contains(0, -30));
}

TEST(GeoRotationTiltTest, AnglesKeepTheirCosineAndSine) {
    GeoRotationTilt rt;
    EXPECT_EQ(1.0f, rt.cosR());
    EXPECT_EQ(0.0f, rt.sinR());
    EXPECT_EQ(1.0f, rt.cosT());
    EXPECT_EQ(0.0f, rt.sinT());
    rt.setRotation(90);
    EXPECT_NEAR(0.0f, rt.cosR(), 1e-6);
    EXPECT_FLOAT_EQ(1.0f, rt.sinR());
    rt.setTilt(-30);
    EXPECT_FLOAT_EQ(-0.5f, rt.sinT());
    EXPECT_EQ(0, rt.rotateRelativeTo());
    EXPECT_EQ(1, GeoRotationTilt::rotationTiltWithRotateRelative(1, 2)->rotateRelativeTo());
}

TEST(GeoPinTest, DrawOrderComesFromTheApplicationPin) {
    EXPECT_EQ(INT32_MIN, plainPin()->drawOrder());
    EXPECT_EQ(INT32_MIN, plainPin(std::nullopt)->drawOrder());
    auto notAnApplicationPin = plainPin();
    notAnApplicationPin->setAssociatedObject(std::make_shared<GeoPinAssociate>());
    EXPECT_EQ(INT32_MIN, notAnApplicationPin->drawOrder());
    EXPECT_EQ(INT32_MAX, plainPin(INT32_MAX)->drawOrder());

    const auto a = plainPin(5), b = plainPin(), c = plainPin(-2), d = plainPin(5);
    const auto sorted = GeoMapView::getSortedPins({a, b, c, d});
    EXPECT_EQ((std::vector<std::shared_ptr<GeoPin>>{b, c, a, d}), sorted) << "stable, ascending";
}

TEST(GeoPinTest, PositionsRoundTripAtZoomThirteen) {
    auto pin = plainPin();
    ASSERT_TRUE(pin->mercXY());
    EXPECT_EQ(GeoUtil::posToMercPix(GeoPosition(39.9, 116.4), 13), *pin->mercXY());
    EXPECT_NEAR(39.9, pin->position()->lat(), 1e-9);
    EXPECT_NEAR(116.4, pin->position()->lon(), 1e-9);
    pin->setPosition(std::nullopt);
    EXPECT_FALSE(pin->mercXY());
    EXPECT_FALSE(pin->position());
    EXPECT_TRUE(pin->visible());
}

TEST(GeoPinTest, EqualityNeedsAMessage) {
    auto icon = std::make_shared<GeoIcon>(nullptr, GeoXYInteger{1, 1}, GeoXYInteger{0, 0});
    GeoPin a(GeoPosition(1, 2), icon, std::nullopt, nullptr);
    GeoPin b(GeoPosition(1, 2), icon, std::nullopt, nullptr);
    EXPECT_FALSE(a.isEqual(b));
    a.setMessage("here");
    b.setMessage("here");
    EXPECT_TRUE(a.isEqual(b));
    b.setPosition(GeoPosition(1, 3));
    EXPECT_FALSE(a.isEqual(b));
}

TEST(GeoPinTest, PlacementFollowsTheCameraAsTheOrientationSays) {
    GeoMapMode camera;
    ENABLE_ROTATE = true;
    ENABLE_TILT = true;
    camera.setZRotation(30, {320, 480});
    camera.setXRotation(-20, {320, 480});
    auto pin = std::make_shared<GeoPin>(std::nullopt, nullptr, std::nullopt,
                                        GeoRotationTilt::rotationTiltWithRotateRelative(1, 0));
    pin->setMercXY(GeoXYDouble{100, 50});
    pin->rotationTilt()->setRotation(10);
    pin->rotationTilt()->setTilt(5);
    GeoPinPlacement p = pin->placement(2, 150, 400, camera);
    EXPECT_FLOAT_EQ(50, p.x);   // 2 x 100 - 150
    EXPECT_FLOAT_EQ(300, p.y);  // 400 - 2 x 50
    EXPECT_FLOAT_EQ(30, p.zRotation);
    EXPECT_FLOAT_EQ(25, p.tilt) << "upright: the map's tilt is cancelled";
    EXPECT_FLOAT_EQ(40, p.rotation) << "turns with the map";
    EXPECT_EQ(1, p.scale);

    auto screenPin = std::make_shared<GeoPin>(std::nullopt, nullptr, std::nullopt,
                                              GeoRotationTilt::rotationTiltWithRotateRelative(0, 1));
    screenPin->setMercXY(GeoXYDouble{0, 0});
    screenPin->rotationTilt()->setRotation(10);
    screenPin->rotationTilt()->setTilt(5);
    p = screenPin->placement(1, 0, 0, camera);
    EXPECT_FLOAT_EQ(5, p.tilt);
    EXPECT_FLOAT_EQ(10, p.rotation);
    EXPECT_FALSE(screenPin->drawPinWithScale(1, 0, 0, camera)) << "plain pins are placed by the view";
    ENABLE_ROTATE = false;
    ENABLE_TILT = false;
}

// The animated kinds multiply the GL matrix, so they are drawn with a context current.
class PinAnimationTest : public RenderGLTest {
protected:
    kit::VirtualClock clock;
    GeoMapMode camera;
};

TEST_F(PinAnimationTest, APopupPinGrowsOverThreeTenthsOfASecondFromItsFirstDraw) {
    auto pin = std::make_shared<PopupPin>(std::nullopt, nullptr, std::nullopt, nullptr);
    pin->setMercXY(GeoXYDouble{10, 20});
    clock.advance(5);  // time before the first draw does not count
    EXPECT_FALSE(pin->animating());
    auto p = pin->drawPinWithScale(1, 0, 100, camera);
    ASSERT_TRUE(p);
    EXPECT_NEAR(0.0f, p->scale, 1e-6);
    EXPECT_TRUE(pin->animating());
    EXPECT_FLOAT_EQ(10, p->x);
    EXPECT_FLOAT_EQ(80, p->y);
    clock.advance(0.15);
    EXPECT_NEAR(0.5f, pin->drawPinWithScale(1, 0, 100, camera)->scale, 1e-5);
    EXPECT_TRUE(pin->animating());
    clock.advance(0.15);
    EXPECT_EQ(1.0f, pin->drawPinWithScale(1, 0, 100, camera)->scale);
    EXPECT_FALSE(pin->animating());
    clock.advance(10);
    EXPECT_EQ(1.0f, pin->drawPinWithScale(1, 0, 100, camera)->scale) << "never restarts";
    EXPECT_FALSE(pin->animating());
}

TEST_F(PinAnimationTest, AFallingPinLandsWhereItWasAtItsFirstDraw) {
    auto pin = std::make_shared<FallingAnimationPin>(std::nullopt, nullptr, std::nullopt, nullptr);
    pin->setMercXY(GeoXYDouble{40, 0});
    auto p = pin->drawPinWithScale(1, 0, 300, camera);  // its place: 300 pixels below the top
    ASSERT_TRUE(p);
    EXPECT_NEAR(0.0f, p->y, 1e-4);
    EXPECT_FLOAT_EQ(40, p->x);
    EXPECT_TRUE(pin->animating());
    clock.advance(0.15);
    // The map moves 100 pixels down during the fall: the pin keeps falling to its old place.
    EXPECT_NEAR(150.0f, pin->drawPinWithScale(1, 0, 400, camera)->y, 1e-3);
    clock.advance(0.149);
    EXPECT_NEAR(299.0f, pin->drawPinWithScale(1, 0, 400, camera)->y, 0.1);
    clock.advance(0.001);
    EXPECT_EQ(400.0f, pin->drawPinWithScale(1, 0, 400, camera)->y) << "then follows the map";
    EXPECT_FALSE(pin->animating());
}

}  // namespace
