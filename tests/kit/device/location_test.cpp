#include <gtest/gtest.h>

#include <cmath>

#include "kit/device/scripted_location_provider.h"
#include "kit/runloop/run_loop.h"

namespace {

TEST(GeodesicDistanceTest, MatchesKnownDistances) {
    struct Case {
        double lat1, lon1, lat2, lon2, metres, tolerance;
    } cases[] = {
        {39.9, 116.4, 39.9, 116.4, 0, 0},
        {0, 0, 0, 1, 111319.49, 0.01},            // one degree along the equator
        {0, 0, 1, 0, 110574.39, 0.01},            // one degree along a meridian
        {-37.951033416666665, 144.42486788888888, -37.65282114166667, 143.92649552777777, 54972.271, 0.01},  // the worked example of the inverse formula
        {39.9, 116.4, 39.9, 116.40585, 500, 2},   // the scale of the position reports
        {0, 0, 0.5, 179.7, 19936288, 20000},      // nearly antipodal: no convergence, falls back
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(kit::geodesicDistance(c.lat1, c.lon1, c.lat2, c.lon2), c.metres, c.tolerance)
            << c.lat2 << "," << c.lon2;
        EXPECT_NEAR(kit::geodesicDistance(c.lat2, c.lon2, c.lat1, c.lon1), c.metres, c.tolerance);
    }
    EXPECT_TRUE(std::isnan(kit::geodesicDistance(NAN, 0, 0, 0)));
}

struct Listener : kit::LocationDelegate {
    std::vector<std::string> events;
    void locationDidUpdate(const kit::LocationFix& f, const std::optional<kit::LocationFix>& old) override {
        events.push_back("fix " + std::to_string(int(f.latitude)) + (old ? " after " + std::to_string(int(old->latitude)) : ""));
    }
    void headingDidUpdate(const kit::Heading& h) override {
        events.push_back("heading " + std::to_string(int(h.magneticHeading)));
    }
    void locationDidFail(kit::LocationErrorCode c) override {
        events.push_back("fail " + std::to_string(int(c)));
    }
};

TEST(ScriptedLocationProviderTest, DeliversOnlyWhileRunningAndToALiveDelegate) {
    kit::ScriptedLocationProvider provider;
    auto listener = std::make_shared<Listener>();
    provider.setDelegate(listener);

    EXPECT_FALSE(provider.deliverFix({30, 120}));  // not started
    provider.startUpdatingLocation(kit::kLocationAccuracyBest, 10);
    EXPECT_EQ(provider.distanceFilter(), 10);
    EXPECT_TRUE(provider.deliverFix({30, 120}));
    EXPECT_TRUE(provider.deliverFix({31, 121}));
    EXPECT_FALSE(provider.deliverHeading({90}));  // heading not started
    provider.startUpdatingHeading(2);
    EXPECT_TRUE(provider.deliverHeading({90}));
    EXPECT_TRUE(provider.deliverFailure(kit::LocationErrorCode::HeadingFailure));
    provider.setServicesEnabled(false);
    EXPECT_FALSE(provider.deliverFix({32, 122}));
    EXPECT_EQ(listener->events, (std::vector<std::string>{"fix 30", "fix 31 after 30", "heading 90", "fail 3"}));

    provider.setHeadingAvailable(false);
    provider.startUpdatingHeading(2);
    EXPECT_FALSE(provider.isUpdatingHeading());
    listener.reset();
    provider.setServicesEnabled(true);
    EXPECT_FALSE(provider.deliverFix({33, 123}));  // delegate gone
}

TEST(ScriptedLocationProviderTest, FixedFixArrivesThroughTheRunLoopAfterStart) {
    kit::ScriptedLocationProvider provider;
    auto listener = std::make_shared<Listener>();
    provider.setDelegate(listener);
    provider.setFixedFix(kit::LocationFix{39, 116, 5});
    provider.startUpdatingLocation(kit::kLocationAccuracyBest, 10);
    EXPECT_TRUE(listener->events.empty());
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"fix 39"}));
    {
        kit::ScriptedLocationProvider gone;
        gone.setDelegate(listener);
        gone.setFixedFix(kit::LocationFix{10, 10, 5});
        gone.startUpdatingLocation(kit::kLocationAccuracyBest, 10);
    }
    kit::RunLoop::main().runUntilIdle();  // a provider destroyed before delivery delivers nothing
    EXPECT_EQ(listener->events.size(), 1u);
}

}  // namespace
