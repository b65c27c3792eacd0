#include "context/application_helper.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/scope_exit.h"

TEST(ApplicationHelper, NetworkActivityIndicatorFollowsTheCounter) {
    std::vector<bool> shown;
    ApplicationHelper::setNetworkActivityIndicatorHandler([&](bool v) { shown.push_back(v); });
    testing_support::ScopeExit restore([] { ApplicationHelper::setNetworkActivityIndicatorHandler(nullptr); });

    ApplicationHelper::increaseNetworkActivityIndicator();
    ApplicationHelper::increaseNetworkActivityIndicator();
    EXPECT_EQ(ApplicationHelper::networkActivityCount(), 2);
    EXPECT_TRUE(ApplicationHelper::isNetworkActivityIndicatorVisible());
    ApplicationHelper::decreaseNetworkActivityIndicator();
    EXPECT_TRUE(ApplicationHelper::isNetworkActivityIndicatorVisible());
    ApplicationHelper::decreaseNetworkActivityIndicator();
    EXPECT_FALSE(ApplicationHelper::isNetworkActivityIndicatorVisible());

    // Decreasing at 0 stays at 0; a later increase shows the indicator again.
    ApplicationHelper::decreaseNetworkActivityIndicator();
    EXPECT_EQ(ApplicationHelper::networkActivityCount(), 0);
    ApplicationHelper::increaseNetworkActivityIndicator();
    EXPECT_TRUE(ApplicationHelper::isNetworkActivityIndicatorVisible());
    ApplicationHelper::decreaseNetworkActivityIndicator();

    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
}
