#include "kit/net/reachability.h"

#include <gtest/gtest.h>

namespace {

TEST(Reachability, FlagsAnswerAsSet) {
    kit::Reachability r;
    EXPECT_TRUE(r.isReachable());
    EXPECT_TRUE(r.isReachableViaWiFi());
    EXPECT_TRUE(r.isHostReachable("search.example"));
    EXPECT_FALSE(r.isHostReachable(""));

    r.setViaWiFi(false);
    EXPECT_TRUE(r.isReachable());
    EXPECT_FALSE(r.isReachableViaWiFi());

    r.setHostReachable("down.example", false);
    EXPECT_FALSE(r.isHostReachable("down.example"));
    EXPECT_TRUE(r.isHostReachable("up.example"));

    r.setReachable(false);
    EXPECT_FALSE(r.isReachableViaWiFi());
    EXPECT_FALSE(r.isHostReachable("up.example"));

    r.reset();
    EXPECT_TRUE(r.isHostReachable("down.example"));
    EXPECT_TRUE(r.isReachableViaWiFi());
}

}  // namespace
