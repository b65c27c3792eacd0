// The More screen: its tables and rows, the guard that lets one tap open one screen, the
// survey mark, and the banner of the upgrade offer and the notices.
#include <gtest/gtest.h>

#include "account/records/user_info.h"
#include "channels/screens/orders/order_list_view_controller.h"
#include "context/auxiliary_func_alerts.h"
#include "context/config_manage.h"
#include "context/skin_config_manage.h"
#include "context/soft_setting_config.h"
#include "kit/gfx/graphics_context.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "personal/screens/about_us_view.h"
#include "personal/screens/bookmark_view.h"
#include "personal/screens/help_view.h"
#include "personal/screens/notice_pictures.h"
#include "personal/screens/notice_view.h"
#include "personal/screens/sys_setting_view.h"
#include "ui/buttons/banner_view.h"
#include "ui/buttons/custom_page_control.h"
#include "tests/personal/more_world.h"

namespace {

using more_testing::MoreWorld;
using testing_support::XValue;

// Draws a 40 by 20 bitmap at scale 1 filled with one colour and returns it as PNG bytes. Tests put
// these in the image cache and tell two pictures apart by a pixel's colour, such as the centre
// pixel (20, 10).
std::vector<uint8_t> picture(kit::Color color) {
    kit::ImageContext bitmap({40, 20}, 1, true);
    bitmap.context().setFillColor(color);
    bitmap.context().fillRect({0, 0, 40, 20});
    return bitmap.image()->pngData();
}

// Each test gets its own world and a More screen already pushed. The stack starts as the root and
// MoreView, so a screen opened from a row lands third.
class MoreScreenTest : public ::testing::Test {
protected:
    // Writes a session id and the given nick into the context's user info, then has the screen
    // rebuild its login row. std::nullopt stands for a logged-in user without a nick, and the
    // state lasts for the rest of the test.
    void logIn(std::optional<std::string> nick) {
        auto& user = *world.w.context->userInfo();
        user.sessionId = "s-1";
        user.nick = std::move(nick);
        more->resetUserCenterItem();
    }
    // Pops back to the More screen without animation and lets the driver settle, so the screen's
    // appearance code runs before the next step.
    void back() {
        world.w.navigation()->popToViewController(more.get(), false);
        world.w.driver.settle(1);
    }
    // The banner's views in order: "up" the upgrade page, "n<id>" a notice page.
    std::vector<std::string> bannerPages() const {
        std::vector<std::string> out;
        if (!more->bannerView()) return out;
        // Only the scroll view's subviews count as pages; a subview that is neither a notice page
        // nor a LabelImgView adds nothing to the list.
        for (const auto& v : more->bannerView()->scrollView()->subviews()) {
            if (auto* page = dynamic_cast<NoticeView*>(v.get()))
                out.push_back("n" + std::to_string(page->notice->noticeId));
            else if (dynamic_cast<LabelImgView*>(v.get()))
                out.push_back("up");
        }
        return out;
    }
    // Returns the first subview of the banner's scroll view that is a T, or null when there is
    // none or no banner at all. In a looping banner this is the leading copy, not necessarily the
    // first real page.
    template <typename T>
    std::shared_ptr<T> firstPage() const {
        if (!more->bannerView()) return nullptr;
        for (const auto& v : more->bannerView()->scrollView()->subviews())
            if (auto page = std::dynamic_pointer_cast<T>(v)) return page;
        return nullptr;
    }
    // The tables sit in one background view. Its top is 0 without a banner and 70, the banner's
    // height, with one.
    float tablesY() const { return more->tableBgView()->frame().origin.y; }

    // Declared before more, so the world already exists when openMore runs in more's initializer;
    // members are built in declaration order.
    MoreWorld world;
    std::shared_ptr<MoreView> more = world.openMore();
};

// Each table's place on the screen is its superview's origin plus its own. The tops 11, 250, 489
// and 638 follow from the heights with a gap of 14 between tables: 11 + 225 + 14 = 250 and 489 +
// 135 + 14 = 638.
TEST_F(MoreScreenTest, TablesStandWhereTheirRowsAdd) {
    const float y[] = {11, 250, 489, 638}, height[] = {225, 225, 135, 175};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* table = more->table(i);
        ASSERT_TRUE(table && table->superview());
        EXPECT_EQ(table->superview()->frame().origin.y + table->frame().origin.y, y[i]);
        EXPECT_EQ(table->frame().size.height, height[i]);
        EXPECT_EQ(table->superview()->frame().origin.x + table->frame().origin.x, 8);
    }
    // The scroll content ends 55 below the last table's bottom, which is 638 + 175 = 813.
    EXPECT_EQ(more->bgScrollView()->contentSize().height, 813 + 55);
    // Logged out, the first row of the first table reads the logIn text. Table 3 holds two rows:
    // the strip's row and the one that opens the full list.
    EXPECT_EQ(more->rows(0)[0], world.text("logIn"));
    EXPECT_EQ(more->rows(3), (std::vector<std::string>{"你可能喜欢的应用", "更多应用"}));
}

TEST_F(MoreScreenTest, EachRowOpensItsScreenOnceAndLogsItsCode) {
    struct Case {
        int table, row;
        bool loggedIn;
        std::string screen;
        std::vector<std::string> codes;
    } cases[] = {
        {0, 0, false, "UserLoginViewController", {"MAG"}},
        {0, 0, true, "UserCenterView", {"MAF"}},
        {0, 1, false, "OrderListViewController", {"MAV"}},
        {0, 2, false, "BookmarkView", {"MAK"}},
        {0, 3, false, "PopularPlaceController", {"MAW"}},
        {0, 4, false, "BusAlarmViewController", {}},
        {1, 0, false, "SwitchCityController", {"MAH"}},
        {1, 1, false, "DownloadMapView", {"MAJ"}},
        {1, 2, false, "RecentBrowserView", {"MAL"}},
        {1, 3, false, "IWantRuzaRaduView", {"MAC"}},
        {1, 4, false, "AddMerchantView", {"MAM"}},
        {2, 0, false, "UserSatisfactionView", {"MAT"}},
        {2, 2, false, "UserFeedbackView", {"MAP"}},
        {3, 1, false, "AppRecommendView", {"MAN"}},
    };
    // The cases run in order on one screen. After the logged-in case, every later row is tapped
    // while logged in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        if (c.loggedIn) logIn("小明");
        // Clears the codes left by earlier steps, so only this tap's codes are compared.
        world.takeCodes();
        // The stack must grow by exactly one despite the two taps below.
        const size_t depth = world.stack().size();
        // A second tap while the first screen is on its way is ignored.
        more->didSelectRow(*more->table(c.table), {0, c.row});
        more->didSelectRow(*more->table(c.table), {0, c.row});
        // The guard is already set before the driver settles the push.
        EXPECT_TRUE(more->isControllerPushed());
        world.w.driver.settle(1);
        ASSERT_EQ(world.stack().size(), depth + 1);
        // The recent list is a bookmark screen of its own kind.
        if (c.screen == "RecentBrowserView")
            EXPECT_TRUE(dynamic_cast<RecentBrowserView*>(world.w.driver.topScreen()));
        else if (c.screen == "OrderListViewController") {
            auto* orders = dynamic_cast<OrderListViewController*>(world.w.driver.topScreen());
            EXPECT_TRUE(orders && orders->showHotelEntry()) << "the hub's way in lists hotel orders too";
        } else
            EXPECT_EQ(world.stack().back(), c.screen);
        auto codes = world.takeCodes();
        // Codes equal to MAS are dropped wherever they appear, and the rest is cut to the expected
        // length, so only the leading codes are compared. For the alarm row, whose expected list
        // is empty, nothing is compared at all.
        codes.erase(std::remove_if(codes.begin(), codes.end(), [](const std::string& code) { return code == "MAS"; }),
                    codes.end());
        codes.resize(std::min(codes.size(), c.codes.size()));
        EXPECT_EQ(codes, c.codes);
        back();
        EXPECT_FALSE(more->isControllerPushed()) << "appearing again frees the rows";
    }
    // The strip's row never reacts and never takes the guard.
    more->didSelectRow(*more->table(3), {0, 0});
    EXPECT_FALSE(more->isControllerPushed());
    // The settings button logs even while the guard holds.
    world.takeCodes();
    // Both clicks are logged as MAI, and SysSettingView ends on top. codes() reads the record
    // without clearing it.
    more->rightButtonItemClicked(nullptr);
    more->rightButtonItemClicked(nullptr);
    world.w.driver.settle(1);
    EXPECT_EQ(world.stack().back(), "SysSettingView");
    EXPECT_EQ(std::count(world.codes().begin(), world.codes().end(), "MAI"), 2);
}

TEST_F(MoreScreenTest, TheHubAndItsNeighboursStayUprightAndTheHubBringsTheTabBarBack) {
    // A screen opened from the hub hides the tab bar; back on the hub it shows again.
    more->rightButtonItemClicked(nullptr);
    world.w.driver.settle(1);
    auto* settings = world.w.driver.topScreen();
    ASSERT_EQ(world.stack().back(), "SysSettingView");
    AuxiliaryFunc::hideTabBar(true, settings);
    EXPECT_TRUE(more->tabBarHidden());
    back();
    EXPECT_FALSE(more->tabBarHidden());
    AuxiliaryFunc::hideTabBar(true, nullptr);  // no screen: nothing
    EXPECT_FALSE(more->tabBarHidden());

    using kit::InterfaceOrientation;
    // The hub and three neighbouring screens allow only upright portrait; upside down and both
    // landscapes are refused.
    const std::shared_ptr<kit::ViewController> screens[] = {more, std::make_shared<SysSettingView>(),
                                                            std::make_shared<AboutUsView>(),
                                                            std::make_shared<HelpView>()};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen->className());
        EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::Portrait));
        for (auto turned : {InterfaceOrientation::PortraitUpsideDown, InterfaceOrientation::LandscapeLeft,
                            InterfaceOrientation::LandscapeRight})
            EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(turned));
    }
}

TEST_F(MoreScreenTest, TheLoginRowShowsTheUserAndTheCityRowTheSelectedCity) {
    // Gives the text of a row's accessory label, or an empty string when the row has no cell or
    // its accessory is not a label.
    auto accessoryText = [&](int table, int row) -> std::string {
        auto cell = more->table(table)->cellForRow({0, row});
        auto* label = cell ? dynamic_cast<kit::Label*>(cell->accessoryView().get()) : nullptr;
        return label ? label->text : "";
    };
    world.w.context->setSelectedCity("广州");
    // With a session but no nick, viewWillAppear and a settle refresh the rows. The first row then
    // shows the user-centre title with the register-user text as its accessory, and the city row
    // shows the selected city.
    logIn(std::nullopt);
    more->viewWillAppear(false);
    world.w.driver.settle(1);
    EXPECT_EQ(more->rows(0)[0], world.text("userCenterTitle"));
    EXPECT_EQ(accessoryText(0, 0), world.text("kovraRegisterUser"));
    EXPECT_EQ(accessoryText(1, 0), "广州");
    logIn("小明");
    // With a nick, the accessory label shows it in the skin's common yellow colour.
    auto cell = more->table(0)->cellForRow({0, 0});
    auto* nick = dynamic_cast<kit::Label*>(cell->accessoryView().get());
    ASSERT_TRUE(nick);
    EXPECT_EQ(nick->text, "小明");
    EXPECT_EQ(nick->textColor, world.w.context->skin()->commonYellowColor());
    // Removing the session id and rebuilding the row returns it to the logged-out state: the logIn
    // text and no accessory at all.
    world.w.context->userInfo()->sessionId.reset();
    more->resetUserCenterItem();
    EXPECT_EQ(more->rows(0)[0], world.text("logIn"));
    EXPECT_FALSE(more->table(0)->cellForRow({0, 0})->accessoryView());
}

TEST_F(MoreScreenTest, TheStorePageKeepsTheRowsBusyUntilTheUserComesBack) {
    // The store row opens an address through the phone caller's opener instead of pushing a
    // screen, and the guard stays set afterwards.
    more->didSelectRow(*more->table(2), {0, 1});
    EXPECT_EQ(world.opened(), std::vector<std::string>{"https://www.kovramap.cn/app/rate"});
    EXPECT_TRUE(more->isControllerPushed());
    // While the guard holds, the bookmark row pushes nothing.
    more->didSelectRow(*more->table(0), {0, 2});
    world.w.driver.settle(1);
    EXPECT_EQ(world.stack().back(), "MoreView");
    // Here it is the foreground notification that frees the guard.
    world.enterForeground();
    EXPECT_FALSE(more->isControllerPushed());

    // An address the system cannot open frees the rows at once.
    world.w.context->setSetting("appStoreUrl", "itms-apps://kovramap");
    // A failed open frees the guard right away and adds nothing to the opened list, which still
    // holds only the first address.
    more->didSelectRow(*more->table(2), {0, 1});
    EXPECT_FALSE(more->isControllerPushed());
    EXPECT_EQ(world.opened().size(), 1u);
}

TEST_F(MoreScreenTest, TheSurveyMarkGoesOnceTheSurveyWasOpened) {
    // Searches the survey row's cell and all its nested subviews for an image view showing the
    // context's newImage picture. It compares picture objects, not pixels.
    auto hasMark = [&] {
        auto cell = more->table(2)->cellForRow({0, 0});
        bool found = false;
        if (cell) {
            auto mark = world.w.context->image("newImage");
            std::function<void(kit::View&)> visit = [&](kit::View& v) {
                if (auto* image = dynamic_cast<kit::ImageView*>(&v); image && image->image == mark) found = true;
                for (const auto& sub : v.subviews()) visit(*sub);
            };
            visit(*cell);
        }
        return found;
    };
    // The world's setup writes showSatifactionIcon as NO, so the mark starts hidden; after YES it
    // shows once the table is reloaded.
    EXPECT_FALSE(hasMark());
    world.w.context->setSetting("showSatifactionIcon", "YES");
    more->table(2)->reloadData();
    EXPECT_TRUE(hasMark());
    more->didSelectRow(*more->table(2), {0, 0});
    world.w.driver.settle(1);
    EXPECT_EQ(world.stack().back(), "UserSatisfactionView");
    // Opening the survey writes NO back into the settings file, read here through a fresh
    // ConfigManage on that path. The mark is gone once the hub shows again.
    EXPECT_EQ(ConfigManage(SoftSettingConfig::settingsPath()).getConfigStringValueFromKey("showSatifactionIcon"), "NO");
    back();
    EXPECT_FALSE(hasMark());
}

TEST_F(MoreScreenTest, TheBannerShowsTheOfferAndTheNoticesWhosePicturesAreHere) {
    // Only picture b is in the image cache; a stays missing until the end of the test.
    const std::string a = "http://pics.test/a.png", b = "http://pics.test/b.png";
    world.cacheImage(b, picture(kit::Color::red()));
    struct Case {
        const char* name;
        bool upgrade;
        std::vector<std::shared_ptr<Notice>> notices;
        std::vector<std::string> pages;
        bool pageControl;
        float tablesY;
    } cases[] = {
        {"nothing: no banner", false, {}, {}, false, 0},
        {"the offer alone", true, {}, {"up"}, false, 70},
        {"offer and two notices", true, {MoreWorld::notice(1, b), MoreWorld::notice(2, "")},
         {"n2", "up", "n1", "n2", "up"}, true, 70},
        {"no picture address", false, {MoreWorld::notice(3, "")}, {"n3"}, false, 70},
        {"a picture still missing", false, {MoreWorld::notice(1, a), MoreWorld::notice(2, b)}, {"n2"}, false, 70},
    };
    // The cases run one after another on the same screen. Each one sets the offer and the notice
    // list, rebuilds the banner and lets it settle.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        more->setHasNewVersion(c.upgrade);
        more->setNoticeArray(c.notices);
        more->reloadScrollView();
        world.w.driver.settle(0.5);
        // With more than one page the banner wraps. The real pages up, n1, n2 are framed by a copy
        // of the last in front and a copy of the first behind, giving n2, up, n1, n2, up. A single
        // page gets no copies and no visible page control. A notice whose picture address is set
        // but not yet cached is left out, as n1 is in the last case.
        EXPECT_EQ(bannerPages(), c.pages);
        // Any page pushes the tables down by the banner's 70, and the content height grows by the
        // same amount: 70 + 813 + 55 = 938.
        EXPECT_EQ(tablesY(), c.tablesY);
        EXPECT_EQ(more->bgScrollView()->contentSize().height, c.tablesY + 813 + 55);
        if (more->bannerView()) {
            EXPECT_EQ(more->bannerView()->frame(), (kit::Rect{0, 0, 320, 70}));
            EXPECT_EQ(more->bannerView()->pageControl() && !more->bannerView()->pageControl()->hidden,
                      c.pageControl);
        }
    }
    // The missing picture arrives: the banner is rebuilt with both notices.
    auto late = more->noticeArray()[0];
    EXPECT_EQ(more->watchedNotices(), 1u);
    world.cacheImage(a, picture(kit::Color::rgb(0x0000FF)));
    late->setDataReceived(true);
    EXPECT_EQ(bannerPages(), (std::vector<std::string>{"n2", "n1", "n2", "n1"}));
    EXPECT_EQ(more->watchedNotices(), 0u);
}

TEST_F(MoreScreenTest, RebuildsReuseDecodedPicturesUntilTheirFilesChange) {
    const std::string a = "http://pics.test/keep.png";
    world.cacheImage(a, picture(kit::Color::red()));
    // The image shown by the first notice page's picture view, or null when there is no page or no
    // picture view.
    auto shown = [&]() -> std::shared_ptr<kit::Image> {
        auto page = firstPage<NoticeView>();
        return page && page->labelImgView()->contentImageView() ? page->labelImgView()->contentImageView()->image
                                                               : nullptr;
    };
    more->setNoticeArray({MoreWorld::notice(1, a)});
    more->reloadScrollView();
    const auto first = shown();
    ASSERT_TRUE(first);
    // A second rebuild with an unchanged file hands back the very same image object.
    more->reloadScrollView();
    EXPECT_EQ(shown(), first) << "decoded once";
    // A new picture under the same address shows on the next rebuild.
    world.cacheImage(a, picture(kit::Color::rgb(0x0000FF)));
    more->reloadScrollView();
    ASSERT_TRUE(shown());
    EXPECT_NE(shown(), first);
    // The centre pixel of the 40 by 20 picture tells the new blue picture from the old red one.
    EXPECT_EQ(shown()->colorAt(20, 10), kit::Color::rgb(0x0000FF));

    // The kept pictures stay bounded, by count and by bytes.
    NoticePictures pictures;
    const auto& cache = *world.w.context->imgCache();
    for (size_t i = 0; i <= NoticePictures::kMaxPictures; ++i) {
        const std::string url = "http://pics.test/many" + std::to_string(i) + ".png";
        world.cacheImage(url, picture(kit::Color::red()));
        EXPECT_TRUE(pictures.picture(cache, url));
    }
    EXPECT_EQ(pictures.count(), NoticePictures::kMaxPictures);
    kit::ImageContext big({800, 600}, 2, true);  // 1600 × 1200 pixels: over half the byte bound
    world.cacheImage("http://pics.test/big1.png", big.image()->pngData());
    world.cacheImage("http://pics.test/big2.png", big.image()->pngData());
    // Both big pictures are still returned even though together they pass the byte bound; what is
    // kept afterwards stays within kMaxBytes.
    EXPECT_TRUE(pictures.picture(cache, "http://pics.test/big1.png"));
    EXPECT_TRUE(pictures.picture(cache, "http://pics.test/big2.png"));
    EXPECT_LE(pictures.bytes(), NoticePictures::kMaxBytes);
    // A picture gone from the image cache is gone here too.
    std::filesystem::remove(cache.imgCacheDirName() / "big2.png");
    EXPECT_FALSE(pictures.picture(cache, "http://pics.test/big2.png"));
    // An address that was never cached gives nothing either.
    EXPECT_FALSE(pictures.picture(cache, "http://pics.test/never.png"));
}

TEST_F(MoreScreenTest, NoticeWatchesEndWithTheNoticeOrTheScreen) {
    const std::string a = "http://pics.test/late.png";
    auto notice = MoreWorld::notice(1, a);
    more->setNoticeArray({notice});
    // Each rebuild while the picture is missing registers one more watch on the notice, so two
    // rebuilds leave two.
    more->reloadScrollView();
    more->reloadScrollView();
    EXPECT_EQ(more->watchedNotices(), 2u);
    // Two registrations: each is told once, each removes itself and rebuilds.
    world.cacheImage(a, picture(kit::Color::red()));
    notice->setDataReceived(true);
    EXPECT_EQ(more->watchedNotices(), 0u);
    // A single notice makes a single page with no wraparound copies.
    EXPECT_EQ(bannerPages(), std::vector<std::string>{"n1"});

    // A list replaced while a picture is missing leaves nothing behind.
    auto waiting = MoreWorld::notice(2, "http://pics.test/never.png");
    // The weak pointer shows whether anything still holds the notice after the test drops its own
    // pointer and the list is emptied.
    std::weak_ptr<Notice> gone = waiting;
    more->setNoticeArray({waiting});
    more->reloadScrollView();
    waiting.reset();
    more->setNoticeArray({});
    more->reloadScrollView();
    EXPECT_TRUE(gone.expired());

    // A screen that goes ends its registrations.
    auto kept = MoreWorld::notice(3, "http://pics.test/never.png");
    {
        // A second MoreView registers its own watch on the notice; destroying it at the end of the
        // block removes that watch.
        auto other = std::make_shared<MoreView>();
        other->setNoticeArray({kept});
        other->reloadScrollView();
        EXPECT_EQ(kept->dataReceivedObserverCount(), 1u);
    }
    EXPECT_EQ(kept->dataReceivedObserverCount(), 0u);
    // Marking data received after the screen is gone must reach no observer.
    kept->setDataReceived(true);
}

TEST_F(MoreScreenTest, OnlyAWebNoticeOpensAndOnlyOnce) {
    struct Case {
        const char* name;
        std::shared_ptr<Notice> notice;
        bool opens;
    } cases[] = {
        {"another type", MoreWorld::notice(1, "", "http://127.0.0.1:9/1", 1), false},
        {"no address", MoreWorld::notice(2, "", ""), false},
        {"not a web address", MoreWorld::notice(3, "", "javascript:alert(1)"), false},
        {"a web notice", MoreWorld::notice(4, "", "http://127.0.0.1:9/4"), true},
    };
    // Only the notice of type 0 with an http address opens. Another type, an empty address and a
    // non-web scheme do nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        more->setNoticeArray({c.notice});
        more->reloadScrollView();
        world.takeCodes();
        auto page = firstPage<NoticeView>();
        ASSERT_TRUE(page);
        // Two taps on the page's background button, before any settle, push only one web screen.
        page->labelImgView()->bgButtonClicked(*page->labelImgView()->bgButton());
        page->labelImgView()->bgButtonClicked(*page->labelImgView()->bgButton());
        world.w.driver.settle(1);
        if (!c.opens) {
            // A notice that does not open leaves MoreView on top and logs no code.
            EXPECT_EQ(world.stack().back(), "MoreView");
            EXPECT_EQ(world.takeCodes(), std::vector<std::string>{});
            continue;
        }
        // The stack holds the root, MoreView and the web screen, so the second tap pushed nothing.
        // The first code is MAU joined by a hyphen to the notice id.
        EXPECT_EQ(world.stack().size(), 3u);
        EXPECT_EQ(world.stack().back(), "WebViewController");
        EXPECT_EQ(world.takeCodes().front(), "MAU-4");
    }
}

TEST_F(MoreScreenTest, TheOfferAsksAndOpensOnlyAWebAddress) {
    struct Case {
        const char* name;
        std::string url;
        std::vector<std::string> opened;
    } cases[] = {
        {"a web address", "http://get.test/kovra.deb", {"http://get.test/kovra.deb"}},
        {"anything else", "file:///etc/passwd", {"http://get.test/kovra.deb"}},
    };
    // The bootstrap's own upgrade question stays away.
    world.w.context->setSetting("promptNewVersionAlert", "NO");
    world.w.context->setSetting("latestPromptNewVersionAlertVersion", "99");
    // The cases share one opener record. The second case expects only the first case's address,
    // which shows its own address was not opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the bootstrap answer, key 1 holds a map: key 3 is the offer's address and key 4 the
        // message shown in the alert.
        ASSERT_TRUE(world.bootstrap(XValue::map(
            {{1, XValue::map({{2, XValue::text("9.9")}, {3, XValue::text(c.url)}, {4, XValue::text("更快更稳")}})}})));
        more->setHasNewVersion(true);
        more->reloadScrollView();
        world.takeCodes();
        auto page = firstPage<LabelImgView>();
        ASSERT_TRUE(page);
        // A tap on the offer page logs MAA and asks the user with one alert carrying the offer's
        // message.
        page->bgButtonClicked(*page->bgButton());
        world.w.driver.settle(1);
        EXPECT_EQ(world.takeCodes(), std::vector<std::string>{"MAA"});
        ASSERT_EQ(world.w.driver.alerts().size(), 1u);
        EXPECT_EQ(world.w.driver.alerts()[0]->message(), "更快更稳");
        // Only tapping the alert's upgrade button opens the address.
        ASSERT_TRUE(world.w.driver.tapAlertButton(world.text("upgrade")));
        world.w.driver.settle(1);
        EXPECT_EQ(world.opened(), c.opened);
    }
    // Without an offer the page does nothing.
    more->setHasNewVersion(false);
    // A direct call while there is no offer shows no alert.
    more->upgradeButtonClicked(nullptr);
    EXPECT_TRUE(world.w.driver.alerts().empty());
}

}  // namespace
