// Pins, pin lists, tap commands and lines: defaults, top-most order, the icon rule.
#include <gtest/gtest.h>

#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "mapscreen/mapview/map_pin.h"
#include "mapscreen/mapview/map_pins.h"
#include "render/poly_line.h"
#include "mapscreen/mapview/target_action_command.h"
#include "render/overlays/geo_pin.h"
#include "render/tile_engine_geo_imp.h"

namespace {

TEST(MapPin, ImagePinDefaultsAndTopMostOrder) {
    auto pin = MapPin::initWithImage(kit::Image::blank({10, 10}), {116.4f, 39.9f}, nullptr);
    EXPECT_EQ(0, pin->offsetX);
    EXPECT_EQ(0, pin->offsetY);
    EXPECT_EQ(1, pin->aligment);
    EXPECT_EQ(0, pin->pinType);
    // A new image pin has no sort order and is neither top-most, hidden nor animating.
    EXPECT_EQ(0, pin->sortOrder());
    EXPECT_FALSE(pin->topMost() || pin->hidden || pin->showFocusAnimation);
    pin->setSortOrder(7);
    pin->setTopMost(true);
    // While top-most, the pin reports the largest int as its sort order. Clearing top-most gives
    // back the stored 7.
    EXPECT_EQ(2147483647, pin->sortOrder());
    pin->setTopMost(false);
    EXPECT_EQ(7, pin->sortOrder());
    auto viewPin = MapPin::initWithImageView(std::make_shared<kit::ImageView>());
    // A pin made from an image view has alignment 0 and no image, unlike an image pin's 1.
    EXPECT_EQ(0, viewPin->aligment);
    EXPECT_FALSE(viewPin->image);
}

TEST(MapPins, IndexesTopMostAndRemoval) {
    MapPins list;
    auto a = std::make_shared<MapPin>(), b = std::make_shared<MapPin>(), stranger = std::make_shared<MapPin>();
    list.addMapPin(a);
    // A null pin is not added, so the list holds two pins.
    list.addMapPin(nullptr);
    list.addMapPin(b);
    ASSERT_EQ(2u, list.count());
    // An index is a position among the added pins, so b is 1.
    EXPECT_EQ(1u, list.getPinIndex(b));
    EXPECT_EQ(MapPins::kNotFound, list.getPinIndex(stranger));
    // Removing at kNotFound leaves the list as it was.
    list.removeMapPinAtIndex(list.getPinIndex(stranger));
    EXPECT_EQ(2u, list.count());
    struct Case {
        int64_t index;
        bool aTop, bTop;
    } cases[] = {{0, true, false}, {1, false, true}, {5, false, false}, {-1, false, false}};
    for (const auto& c : cases) {
        list.setTopMost(c.index);
        EXPECT_EQ(c.aTop, a->topMost()) << c.index;
        EXPECT_EQ(c.bTop, b->topMost()) << c.index;
    }
    // Removing the last pin drops b.
    list.removeLastMapPin();
    EXPECT_EQ(a, list.getLastMapPin());
    list.clearPin();
    EXPECT_FALSE(list.getLastMapPin());
    // Removing from an empty list must do nothing.
    list.removeLastMapPin();
}

TEST(MapPin, IconRuleAndImageReplacement) {
    auto icon = TileEngineGeoImp::iconForPin(kit::Image::blank({40, 60}, 2), 0, 5);
    ASSERT_TRUE(icon);
    // The icon size is in pixels: 40 × 60 points at scale 2 give 80 × 120.
    EXPECT_EQ((GeoXYInteger{80, 120}), icon->size);
    EXPECT_EQ((GeoXYInteger{40, 50}), icon->offset);

    // A pin the renderer does not draw only stores the picture.
    auto pin = MapPin::initWithImage(kit::Image::blank({10, 10}), {116.4f, 39.9f}, nullptr);
    auto other = kit::Image::blank({20, 30}, 2);
    // Without a renderer pin, the new image is only stored on the pin.
    pin->setImage(other);
    EXPECT_EQ(other, pin->image);

    auto drawn = std::make_shared<GeoPin>(GeoPosition(39.9, 116.4), TileEngineGeoImp::iconForPin(other, 0, 0),
                                          std::nullopt, GeoRotationTilt::rotationTilt());
    pin->setGeoPin(drawn);
    auto before = drawn->icon();
    // A null image leaves the renderer's icon in place.
    pin->setImage(nullptr);
    EXPECT_EQ(before, drawn->icon()) << "nil leaves the renderer icon";
    pin->setImage(kit::Image::blank({40, 60}, 2));
    // A real image replaces the renderer's icon, sized in pixels as above.
    EXPECT_EQ((GeoXYInteger{80, 120}), drawn->icon()->size);
}

struct Target {
    // The values the action has delivered, in order.
    std::vector<int> got;
    void take(const kit::Value& v) { got.push_back(static_cast<int>(v.toInt())); }
};

TEST(TargetActionCommand, SendsItsParameterWhileTheTargetLives) {
    auto target = std::make_shared<Target>();
    auto command = TargetActionCommand::initWithTarget<Target>(
        target, [](Target& t, const kit::Value& v) { t.take(v); }, kit::Value(3));
    command->execute();
    EXPECT_EQ(std::vector<int>{3}, target->got);
    // With no action, execute sends nothing.
    auto mute = TargetActionCommand::initWithTarget<Target>(target, nullptr, kit::Value(4));
    mute->execute();
    target.reset();
    // After the last shared_ptr to the target is reset, executing again must not reach it.
    command->execute();  // the target is gone: nothing happens
}

TEST(PolyLine, AddsLatitudeFromYAndLongitudeFromX) {
    PolyLine line(0xFF0000, 3, 0.5f);
    // The point is {x = longitude, y = latitude}. Float storage is why the check tolerates 1e-5.
    line.addLocation({116.4f, 39.9f});
    ASSERT_EQ(1u, line.geoPostions.size());
    EXPECT_NEAR(39.9, line.geoPostions[0].lat(), 1e-5);
    EXPECT_NEAR(116.4, line.geoPostions[0].lon(), 1e-5);
    // The colour is kept exactly as given.
    EXPECT_EQ(0xFF0000u, line.rgbColor);
}

}  // namespace
