#include <gtest/gtest.h>

#include <vector>

#include "kit/gl/display_link.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/run_loop.h"

namespace {

TEST(DisplayLinkTest, RefreshesOnlyWhileRunning) {
    kit::VirtualClock clock;
    std::vector<double> stamps;
    kit::DisplayLink link([&](double t) { stamps.push_back(t); });
    EXPECT_TRUE(link.isPaused());
    clock.advance(0.1);
    EXPECT_TRUE(stamps.empty());

    const double start = clock.now();
    link.setPaused(false);
    link.setPaused(false);  // resuming a running link adds no second timer
    clock.advance(kit::DisplayLink::kRefreshInterval * 3 + 0.001);
    ASSERT_EQ(stamps.size(), 3u);
    EXPECT_NEAR(stamps[0], start + kit::DisplayLink::kRefreshInterval, 1e-9);

    link.setPaused(true);
    clock.advance(1.0);
    EXPECT_EQ(link.frameCount(), 3u);
}

TEST(DisplayLinkTest, ATargetMayPauseItFromItsRefreshAndDestructionStopsIt) {
    kit::VirtualClock clock;
    int frames = 0;
    {
        kit::DisplayLink* self = nullptr;
        kit::DisplayLink link([&](double) {
            if (++frames == 2) self->setPaused(true);  // the idle map stops its own loop
        });
        self = &link;
        link.setPaused(false);
        clock.advance(1.0);
        EXPECT_EQ(frames, 2);
        link.setPaused(false);
    }
    clock.advance(1.0);
    EXPECT_EQ(frames, 2);
}

}  // namespace
