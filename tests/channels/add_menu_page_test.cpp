// The add-menu page: the dish service's page on its own host setting, under its title.
#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "channels/screens/dishes/add_menu_info_controller.h"
#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "kit/services/outside_kits.h"
#include "kit/ui/containers/navigation_controller.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/scripted_web_pages.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_driver.h"
#include "ui/web/default_web_view.h"

namespace {

TEST(AddMenuPage, OpensTheDishServicePageOnItsOwnHost) {
    struct Case {
        std::map<std::string, std::string> settings;
        std::string url;
    } cases[] = {
        {{}, "http://dish.kovramap.cn/dish/13"},
        {{{"serverHostDishPage", "127.0.0.1:8123"}}, "http://127.0.0.1:8123/dish/13"},
        // The server list's hosts do not move it.
        {{{"serverHostSearch", "127.0.0.1:9"}}, "http://dish.kovramap.cn/dish/13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        testing_support::TempDir docs;
        testing_support::UiDriver ui;
        auto pages = std::make_shared<testing_support::ScriptedWebPages>();
        pages->answerEveryAddress = true;
        kit::OutsideKits kits;
        kits.webFetcher = pages;
        std::optional<AppDelegate::StandIns> standIns;
        standIns.emplace(kits);
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        KovraMapInit::Options options;
        options.withMap = false;
        options.withScreens = false;
        options.settings = testing_support::withLoopbackHosts(c.settings);
        auto context = std::make_unique<KovraMapInit>(options);
        auto screen = std::make_shared<AddMenuInfoController>();
        ui.setRoot(std::make_shared<kit::NavigationController>(screen));
        ui.settle(1);
        EXPECT_EQ(screen->title(), "添加菜单");
        ASSERT_TRUE(screen->webView);
        EXPECT_EQ(screen->webView->url(), c.url);
        EXPECT_EQ(pages->fetched(), std::vector<std::string>{c.url});
        EXPECT_FLOAT_EQ(screen->webView->frame().size.height, context->screenHeight() - 45);
        EXPECT_TRUE(screen->webView->hasBottomBar());
        EXPECT_TRUE(AddMenuInfoController::shouldAutorotateToInterfaceOrientation(1));
        EXPECT_FALSE(AddMenuInfoController::shouldAutorotateToInterfaceOrientation(3));
        ui.setRoot(nullptr);
        context.reset();
        kit::Paths::reset();
    }
}

}  // namespace
