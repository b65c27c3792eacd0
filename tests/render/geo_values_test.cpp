/*
 * Tests the value types: GeoPosition normalisation, equality, hash and text; the centre and
 * containment of GeoBoundingBox; unit conversion in GeoLength; and listener lists on
 * GeoEventSource. Each test builds its own values, so no state is shared between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/base/geo_position.h"

namespace {

TEST(GeoValuesTest, PositionsAreNormalisedAtConstruction) {
    struct Case {
        double lat, lon, wantLat, wantLon;
    };
    // Longitude 180 wraps to −180 and 190.25 to −169.75, both by subtracting 360. Latitude 100
    // becomes −80 and 90.5 becomes −89.5, both by subtracting 180. Exactly ±90 stays.
    for (const Case& c : {Case{90, 180, 90, -180}, Case{-90, -180, -90, -180},
                          Case{-10.5, -0.25, -10.5, -0.25}, Case{100, 0, -80, 0},
                          Case{90.5, 190.25, -89.5, -169.75}, Case{39.9, 116.4, 39.9, 116.4}}) {
        const GeoPosition p(c.lat, c.lon);
        EXPECT_DOUBLE_EQ(p.lat(), c.wantLat) << c.lat;
        EXPECT_DOUBLE_EQ(p.lon(), c.wantLon) << c.lon;
    }
    // Nothing non-finite reaches an integer conversion.
    EXPECT_FALSE(std::isfinite(GeoPosition(NAN, INFINITY).lon()));
    EXPECT_TRUE(std::isfinite(GeoPosition(1e300, -1e300).lat()));
}

TEST(GeoValuesTest, EqualityHashAndDescription) {
    const GeoPosition a(39.9, 116.4), b(39.9, 116.4), c(39.9, 116.5);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a.description(), "39.900000 116.400000");
    // The hash mixes the raw words: (latLow + 679) ^ latHigh, * 97 + lonLow, ^ lonHigh.
    const GeoPosition zero(0, 0);
    EXPECT_EQ(zero.hash(), 679u * 97u);
}

TEST(GeoValuesTest, BoxesAndLengths) {
    const GeoBoundingBox box(GeoPosition(10, 100), GeoPosition(20, 120));
    const GeoPosition centre = box.getCenterPosition();
    EXPECT_DOUBLE_EQ(centre.lat(), 15);
    EXPECT_DOUBLE_EQ(centre.lon(), 110);
    // Containment excludes the edges, so the minimum latitude 10 and the maximum longitude 120 are
    // both outside.
    EXPECT_TRUE(box.contains(centre));
    EXPECT_FALSE(box.contains(GeoPosition(10, 110)));
    EXPECT_FALSE(box.contains(GeoPosition(15, 120)));
    EXPECT_EQ(box.description(), " min: 10.000000 100.000000 max: 20.000000 120.000000");

    // Unit 1 is kilometres (× 1000), unit 2 is miles (× 1609.344) and unit 0 is metres. The
    // unknown unit 7 converts to 0 and prints as M.
    EXPECT_DOUBLE_EQ(GeoLength(2, 1).toMeters(), 2000);
    EXPECT_DOUBLE_EQ(GeoLength(1, 2).toMeters(), 1609.344);
    EXPECT_DOUBLE_EQ(GeoLength(5, 0).toMeters(), 5);
    const GeoLength odd(3, 7);
    EXPECT_DOUBLE_EQ(odd.toMeters(), 0);
    EXPECT_EQ(odd.description(), "3.000000 M");
    EXPECT_EQ(GeoLength(1.5, 1).description(), "1.500000 KM");
    EXPECT_EQ(GeoLength(1, 2).description(), "1.000000 MI");
}

TEST(GeoValuesTest, EventListenersRunInOrderOncePerRegistration) {
    GeoEventSource source;
    std::vector<std::string> calls;
    auto first = GeoEventListener::eventListenerWithCallback(
        [&](GeoEventSource* s, const std::any& p) {
            EXPECT_EQ(s, &source);
            calls.push_back("first " + std::to_string(std::any_cast<int>(p)));
        });
    auto second = GeoEventListener::eventListenerWithCallback(
        [&](GeoEventSource*, const std::any& p) { calls.push_back(p.has_value() ? "x" : "second"); });

    // Event 3 has no list yet, so executing it must do nothing.
    source.executeEventListeners(3, 1);  // no list: nothing happens
    EXPECT_TRUE(source.addEventListener(first, 3));
    EXPECT_TRUE(source.addEventListener(second, 3));
    // Adding the same listener twice is accepted, and both copies run in the order they were
    // added.
    EXPECT_TRUE(source.addEventListener(first, 3));
    source.executeEventListeners(3, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "x", "first 7"}));

    calls.clear();
    // Removing first from event 3 takes out both copies, and removing it from event 9, which has
    // no list, is harmless. An empty std::any makes the second listener take its "second" branch.
    source.removeEventListener(first, 3);
    source.removeEventListener(first, 9);
    source.executeEventListeners(3, std::any());
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    source.removeEventListeners(3);
    EXPECT_EQ(source.eventListenerCount(3), 0u);
}

}  // namespace
