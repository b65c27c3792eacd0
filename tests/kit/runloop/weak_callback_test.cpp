#include "kit/runloop/weak_callback.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Screen {
    int total = 0;
    void add(int n) { total += n; }
};

TEST(WeakCallback, CallsWhileTheOwnerLivesAndNothingAfter) {
    auto screen = std::make_shared<Screen>();
    std::function<void(int)> byLambda = kit::weakCallback(screen, [](Screen& s, int n) { s.add(n); });
    std::function<void(int)> byMethod = kit::weakMethod(screen, &Screen::add);
    byLambda(2);
    byMethod(3);
    EXPECT_EQ(screen->total, 5);
    screen.reset();
    byLambda(2);  // no dangling access: nothing happens
    byMethod(3);
}

}  // namespace
