// Recommended applications: the strip's items, its icons arriving in the background, its reload
// offer, and the list screen.
#include <gtest/gtest.h>

#include "kit/gfx/graphics_context.h"
#include "kit/runloop/operation_queue.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "personal/screens/app_recommend_item.h"
#include "personal/screens/app_recommend_view.h"
#include "tests/personal/more_world.h"

namespace {

using more_testing::MoreWorld;
using testing_support::ProtocolServer;
using testing_support::XValue;

// Builds a promotion item whose description is the name plus a suffix. Without an icon address the
// item keeps its placeholder picture.
std::shared_ptr<PromotionItem> app(const std::string& name, std::optional<std::string> icon = std::nullopt,
                                   std::string url = "http://apps.test/x") {
    auto item = std::make_shared<PromotionItem>();
    item->softwareName = name;
    item->softwareInfomation = name + "的说明";
    item->softwareUrl = std::move(url);
    item->imageUrl = std::move(icon);
    return item;
}

// Items named 应用1 to 应用n, all with the default address and no icon.
std::vector<std::shared_ptr<PromotionItem>> apps(int n) {
    std::vector<std::shared_ptr<PromotionItem>> out;
    for (int i = 1; i <= n; ++i) out.push_back(app("应用" + std::to_string(i)));
    return out;
}

// A 50 by 50 PNG of one colour, served below as a real icon.
std::vector<uint8_t> icon() {
    kit::ImageContext bitmap({50, 50}, 1, true);
    bitmap.context().setFillColor(kit::Color::rgb(0x2080E0));
    bitmap.context().fillRect({0, 0, 50, 50});
    return bitmap.image()->pngData();
}

class RecommendedAppsTest : public ::testing::Test {
protected:
    // Names shown by the strip's visible items.
    std::vector<std::string> shown(const AppRecommendList& strip) const {
        std::vector<std::string> out;
        // Items beyond the list are hidden, so this gives at most maxItemCount names.
        for (const auto& item : strip.appRecommendItems())
            if (!item->hidden) out.push_back(item->titleLabel()->text);
        return out;
    }
    std::string url(const std::string& path) const { return "http://" + world.server.host() + path; }

    MoreWorld world;
    std::shared_ptr<MoreView> more = world.openMore();
};

TEST_F(RecommendedAppsTest, TheStripShowsTheFirstApplicationsOfEachList) {
    // Before any list arrives, all five items show the loading text.
    const auto& strip = more->appRecommendList();
    EXPECT_EQ(strip->maxItemCount(), 5);
    EXPECT_EQ(shown(*strip), std::vector<std::string>(5, "加载中..."));
    struct Case {
        int count;
        std::vector<std::string> names;
    } cases[] = {
        {8, {"应用1", "应用2", "应用3", "应用4", "应用5"}},
        {3, {"应用1", "应用2", "应用3"}},
        {5, {"应用1", "应用2", "应用3", "应用4", "应用5"}},
    };
    // Eight apps show the first five. Three apps show three and hide the other two. Five fill the
    // strip exactly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        strip->reloadItems(apps(c.count));
        EXPECT_EQ(shown(*strip), c.names);
    }
    // A tap on an item opens its application; a placeholder opens nothing.
    world.takeCodes();
    // Item 1 logs MKA with its name and opens its address. An item made with no promotion item,
    // and a null pointer, log and open nothing.
    more->didSelectItem(strip->appRecommendItems()[1].get());
    more->didSelectItem(AppRecommendItem::initWithFrame({}, nullptr, "").get());
    more->didSelectItem(nullptr);
    EXPECT_EQ(world.takeCodes(), std::vector<std::string>{"MKA-应用2"});
    EXPECT_EQ(world.opened(), std::vector<std::string>{"http://apps.test/x"});
}

// A name stands in its icon's 50 points: one a little too long for 12-point type was cut.
TEST_F(RecommendedAppsTest, ANameALittleTooLongIsSetSmallerNotCut) {
    // Each name is measured against the 50-point label. Three characters at 12 points need 36.
    // Five at 10 need exactly 50. 4.5 ems need 49.5 at 11 points but 54 at 12. Nine characters
    // need 90 even at 10, the smallest size in these cases, so that name is still too wide.
    const struct {
        const char* name;
        float fontSize;
        bool whole;
    } cases[] = {
        {"记账本", 12, true},
        {"天气早知道", 10, true},
        {"健身圈App", 11, true},  // 4.5 ems
        {"一个很长的应用名字", 10, false},
    };
    auto& measurer = kit::Application::shared().textMeasurer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = AppRecommendItem::initWithFrame({0, 0, 50, 74}, nullptr, "加载中...");
        item->reloadItemData(app(c.name), nullptr);
        const auto& label = *item->titleLabel();
        EXPECT_EQ(label.text, c.name);
        EXPECT_EQ(label.font.size, c.fontSize);
        // The label keeps the full text in every case; this checks whether its measured width fits
        // the label's frame.
        EXPECT_EQ(measurer.measure(label.text, label.font).width <= label.frame().size.width, c.whole);
    }
}

// On a 768-wide tablet the strip is 752 wide, 16 less than the screen, and holds 12 items instead
// of the phone's 5.
TEST(RecommendedAppsOnATablet, AStrip752PointsWideHoldsTwelveItems) {
    testing_support::MapScreenSetup setup;
    setup.profile.screenSize = {768, 1024};
    setup.profile.idiom = kit::DeviceIdiom::Pad;
    setup.withScreens = true;
    testing_support::MapScreenWorld w(setup);
    auto more = w.context->moreView();
    EXPECT_EQ(more->appRecommendList()->frame().size.width, 752);
    EXPECT_EQ(more->appRecommendList()->maxItemCount(), 12);
}

TEST_F(RecommendedAppsTest, IconsArriveInTheBackgroundAndFadeIn) {
    // a.png is served as an image and none.png answers 404; 丙 has no icon address at all.
    world.server.script("/icons/a.png", ProtocolServer::Answer::raw(icon()));
    world.server.script("/icons/none.png", ProtocolServer::Answer::status(404));
    const auto& strip = more->appRecommendList();
    auto placeholder = world.w.context->image("appRecommendLoadImage");
    strip->reloadItems({app("甲", url("/icons/a.png")), app("乙", url("/icons/none.png")), app("丙")});
    // Waits for every download queued by the strip to finish.
    strip->operationQueue().waitUntilAllFinished();
    const auto& items = strip->appRecommendItems();
    ASSERT_TRUE(items[0]->imageView()->image);
    EXPECT_NE(items[0]->imageView()->image, placeholder);
    EXPECT_EQ(items[1]->imageView()->image, placeholder) << "no bytes: the placeholder stays";
    EXPECT_EQ(items[2]->imageView()->image, placeholder) << "no address: the placeholder stays";
    // A downloaded icon is written to the image cache under its address.
    EXPECT_TRUE(world.w.context->imgCache()->imageIsExist(url("/icons/a.png")));
    // The next showing takes the icon from the cache without asking again.
    strip->reloadItems({app("甲", url("/icons/a.png"))});
    // With the icon cached, nothing is queued and the server still saw only one request.
    EXPECT_EQ(strip->operationQueue().operationCount(), 0u);
    EXPECT_EQ(world.server.receivedCount("/icons/a.png"), 1u);
}

TEST_F(RecommendedAppsTest, AFailedBootstrapOffersAReload) {
    // Every bootstrap request answers 500, so the login fails.
    world.server.script(LogInServer::kBootstrapPath, ProtocolServer::Answer::status(500));
    const size_t before = world.server.receivedCount(LogInServer::kBootstrapPath);
    world.w.context->logInServer()->logIn();
    // Waits for both the failure flag and no open transfer, so nothing is still in flight when the
    // strip is checked.
    ASSERT_TRUE(world.waitFor([&] {
        return world.w.context->logInServer()->LogFailed() && kit::HttpClient::shared().openTransfers() == 0;
    }));
    world.w.driver.settle(1);
    // Reloading table 3 redraws the strip with its refresh view shown.
    more->table(3)->reloadData();
    world.w.driver.settle(1);
    const auto& strip = more->appRecommendList();
    ASSERT_FALSE(strip->refreshView()->hidden);
    EXPECT_TRUE(world.w.driver.findText(AppRecommendList::kRefreshText));
    world.takeCodes();
    const size_t asked = world.server.receivedCount(LogInServer::kBootstrapPath);
    EXPECT_GT(asked, before);
    // Table 3 lies below the first 568 points (its top is 638 without a banner), so the view is
    // scrolled to the bottom before the tap.
    more->bgScrollView()->setContentOffset({0, more->bgScrollView()->maximumOffset().y});
    ASSERT_TRUE(world.w.driver.tap(*strip->refreshButton()));
    EXPECT_TRUE(strip->refreshView()->hidden);
    // The tap hides the refresh view, logs MAQ and sends a new bootstrap request.
    EXPECT_EQ(world.takeCodes(), std::vector<std::string>{"MAQ"});
    EXPECT_TRUE(world.waitFor([&] { return world.server.receivedCount(LogInServer::kBootstrapPath) > asked; }));
}

TEST_F(RecommendedAppsTest, TheListScreenShowsEveryApplicationAndOpensOnlyWebAddresses) {
    // Eight apps: the first address contains spaces, the second has a non-web scheme, and the rest
    // have no address.
    ASSERT_TRUE(world.bootstrap(XValue::map({{3, world.promotions({{"甲", "", "http://apps.test/a b c"},
                                                                    {"乙", "", "javascript:alert(1)"},
                                                                    {"丙", "", ""}, {"丁", "", ""},
                                                                    {"戊", "", ""}, {"己", "", ""},
                                                                    {"庚", "", ""}, {"辛", "", ""}})}})));
    more->didSelectRow(*more->table(3), {0, 1});
    world.w.driver.settle(1);
    auto* screen = dynamic_cast<AppRecommendView*>(world.w.driver.topScreen());
    ASSERT_TRUE(screen);
    // Lays out the table so its rows exist before they are counted.
    screen->baseTableView->layoutIfNeeded();
    EXPECT_EQ(screen->list().size(), 8u);
    EXPECT_EQ(screen->baseTableView->numberOfRows(0), 8);
    EXPECT_GE(screen->heightForRow(*screen->baseTableView, {0, 0}).value_or(0), 73);
    world.takeCodes();
    // Both taps log MKA with the name. Only the first opens, with its spaces removed; the second's
    // non-web address opens nothing.
    screen->didSelectRow(*screen->baseTableView, {0, 0});
    screen->didSelectRow(*screen->baseTableView, {0, 1});
    EXPECT_EQ(world.takeCodes(), (std::vector<std::string>{"MKA-甲", "MKA-乙"}));
    EXPECT_EQ(world.opened(), std::vector<std::string>{"http://apps.test/abc"});

    // Back on the More screen the strip shows the first five.
    world.w.navigation()->popViewController(false);
    world.w.driver.settle(1);
    EXPECT_EQ(shown(*more->appRecommendList()), (std::vector<std::string>{"甲", "乙", "丙", "丁", "戊"}));
}

TEST_F(RecommendedAppsTest, AnIconThatIsNoImageIsNotAskedAgainWhileTheListIsShown) {
    // The icon address answers with bytes that are text, not an image.
    world.server.script("/icons/text.png", ProtocolServer::Answer::raw({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'c', 'o', 'n'}));
    ASSERT_TRUE(world.bootstrap(XValue::map({{3, world.promotions({{"甲", "/icons/text.png", "http://apps.test/"}})}})));
    auto screen = std::make_shared<AppRecommendView>();
    world.w.navigation()->pushViewController(screen, false);
    world.w.driver.settle(1);
    screen->baseTableView->layoutIfNeeded();
    const auto asked = [&] { return world.server.receivedCount("/icons/text.png"); };
    // Waits until a second request arrives, or one request with the queue empty. The result is not
    // asserted; the count below decides.
    world.waitFor([&] { return asked() > 1 || (asked() == 1 && screen->operationQueue().operationCount() == 0); });
    world.w.driver.settle(1);
    EXPECT_EQ(asked(), 1u);
}

TEST_F(RecommendedAppsTest, AnEmptyListSaysSoAndLeavingDropsQueuedIcons) {
    auto empty = std::make_shared<AppRecommendView>();
    world.w.navigation()->pushViewController(empty, false);
    world.w.driver.settle(1);
    // With no list, the screen shows the noAppRecommendInfo text.
    EXPECT_TRUE(world.w.driver.findText(world.text("noAppRecommendInfo")));
    world.w.navigation()->popViewController(false);
    world.w.driver.settle(1);

    // The server keeps each request for this icon open until releaseHeld.
    world.server.script("/icons/slow.png", ProtocolServer::Answer::hold());
    std::vector<std::array<std::string, 3>> slow;
    for (int i = 0; i < 6; ++i) slow.push_back({"慢" + std::to_string(i), "/icons/slow.png", "http://apps.test/"});
    ASSERT_TRUE(world.bootstrap(XValue::map({{3, world.promotions(slow)}})));
    auto screen = std::make_shared<AppRecommendView>();
    world.w.navigation()->pushViewController(screen, false);
    world.w.driver.settle(1);
    screen->baseTableView->layoutIfNeeded();
    // Two held requests mean two downloads are running at once. The other four wait in the queue,
    // so there are at least six operations.
    ASSERT_TRUE(world.waitFor([&] { return world.server.heldCount() == 2; }));
    EXPECT_GE(screen->operationQueue().operationCount(), 6u);
    world.takeCodes();
    // Leaving the screen drops the queued downloads and logs MKB.
    world.w.navigation()->popViewController(false);
    world.w.driver.settle(1);
    EXPECT_EQ(screen->operationQueue().operationCount(), 2u) << "only the two running downloads are left";
    const auto codes = world.takeCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), "MKB"), codes.end());
    // Releasing the held requests lets the two running downloads end.
    world.server.releaseHeld();
    screen->operationQueue().waitUntilAllFinished();
    EXPECT_EQ(screen->operationQueue().operationCount(), 0u);
}

}  // namespace
