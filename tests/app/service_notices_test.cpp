// The app's wiring of what services announce to the views that show it.
#include <gtest/gtest.h>

#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "kit/runloop/notification_center.h"
#include "mapscreen/screens/navigation_bar_view.h"
#include "personal/screens/more_view.h"
#include "protocol/log_in_server.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace {

class ServiceNoticesTest : public ::testing::Test {
protected:
    // Points documents at a fresh temporary folder and resources at the source tree. It then
    // builds the context without a map, with its settings passed through withLoopbackHosts.
    void SetUp() override {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        KovraMapInit::Options o;
        o.withMap = false;
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        context = std::make_unique<KovraMapInit>(o);
    }
    void TearDown() override {
        // Destroys the context before clearing the paths, the reverse of the order SetUp set them.
        context.reset();
        kit::Paths::reset();
    }
    testing_support::TempDir docs;
    std::unique_ptr<KovraMapInit> context;
};

TEST_F(ServiceNoticesTest, AnOfferedUpgradeReachesTheNavigationBarAndTheMoreScreen) {
    ASSERT_TRUE(context->navigationBarView() && context->moreView());
    auto& bar = *context->navigationBarView();
    EXPECT_FALSE(context->moreView()->hasNewVersion());
    EXPECT_FALSE(bar.bannerImageView()->superview());

    // The URL is set on the upgrade record before the post. Both views are expected to have
    // changed by the time post returns.
    context->logInServer()->upgradeSoftwareVersion()->upgradeUrl = "http://up/app";
    kit::NotificationCenter::defaultCenter().post(LogInServer::kUpgradeOfferedNotification);
    EXPECT_TRUE(context->moreView()->hasNewVersion());
    EXPECT_TRUE(bar.bannerImageView()->superview());
}

}  // namespace
