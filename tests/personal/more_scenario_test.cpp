// From the map to the More screen and its neighbours and back, over the real map on the virtual
// clock (320×568), with loopback servers for the bootstrap, the notices and the sample city.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <fstream>

#include "app/app_delegate.h"
#include "kit/device/url_opener.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gl/gl_display.h"
#include "kit/runloop/operation_queue.h"
#include "kit/services/image_picker.h"
#include "kit/services/outside_kits.h"
#include "kit/ui/containers/scroll_view.h"
#include "ui/web/default_web_view.h"
#include "ui/web/web_view_controller.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/switch_control.h"
#include "mapscreen/mapview/map_screen_picture.h"
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/screens/navigation_bar_view.h"
#include "personal/screens/app_recommend_item.h"
#include "personal/screens/app_recommend_view.h"
#include "personal/screens/help_view.h"
#include "personal/screens/more_view.h"
#include "personal/screens/notice_view.h"
#include "personal/screens/snatch_screen_controller.h"
#include "personal/screens/sys_setting_view.h"
#include "protocol/log_in_server.h"
#include "ui/base/phone_caller.h"
#include "tests/support/gl_required.h"
#include "tests/support/protocol_server.h"
#include "tests/support/real_map_screen.h"
#include "tests/support/source_paths.h"
#include "ui/buttons/banner_view.h"
#include "ui/masks/auto_dismiss_alert.h"

namespace {

using testing_support::ProtocolServer;
using testing_support::XValue;

// Makes a PNG of one solid colour. It serves as a scripted picture or icon whose colour a
// screenshot pixel is later compared with.
std::vector<uint8_t> solid(kit::Size size, uint32_t rgb) {
    kit::ImageContext bitmap(size, 1, true);
    bitmap.context().setFillColor(kit::Color::rgb(rgb));
    bitmap.context().fillRect({{0, 0}, size});
    return bitmap.image()->pngData();
}

// Compares red, green and blue within the tolerance. Alpha is not compared.
bool near(kit::Color a, kit::Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// The codes of the list in order, wherever they stand among others.
bool inOrder(const std::vector<std::string>& all, const std::vector<std::string>& wanted) {
    // Matches greedily as a subsequence. For example, with all = {A, X, B}, wanted {A, B} advances
    // at to 2 and passes, while wanted {B, A} stops at 1 and fails.
    size_t at = 0;
    for (const auto& code : all)
        if (at < wanted.size() && code == wanted[at]) ++at;
    return at == wanted.size();
}

class MoreScenario : public ::testing::Test {
protected:
    // Skips or fails when the GL display lacks framebuffer objects, and starts from an empty
    // output folder. The settings turn off the first-run and prompt screens and keep the zoom
    // buttons shown. They point the help host, the notice host and every bootstrap host at the
    // loopback server.
    void SetUp() override {
        auto* display = kit::GLDisplay::shared();
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        outDir = std::filesystem::path(testing_support::screenshotDir()) / "more_scenario";
        std::filesystem::remove_all(outDir);
        std::filesystem::create_directories(outDir);
        std::map<std::string, std::string> settings = {
            {"firstSetup", "NO"},           {"updateSetup", "NO"},           {"showMainPagePrompt", "NO"},
            {"promptNewVersionAlert", "NO"}, {"latestPromptNewVersionAlertVersion", "99"}, {"showSatifactionIcon", "NO"},   {"zoomButtonShow", "YES"},
            {"helpServerHost", server.host()}, {ServerUrlList::kNoticeHost.key, server.host()}};
        for (int i = 0; i < LogInServer::kHostCount; ++i) settings[LogInServer::kBootstrapHosts[i].key] = server.host();
        screen = std::make_unique<testing_support::RealMapScreen>(kit::Size{320, 568}, settings);
        world = screen->world.get();
        ASSERT_TRUE(screen->geo);
        // Share requests go to the recording WeChat kit, so the capture's share can be checked
        // afterwards.
        world->context->callbacks().weChatKit = [k = weChat] { return std::static_pointer_cast<kit::WeChatKit>(k); };
        world->context->serverUrlList()->resetUrlList();
    }
    void TearDown() override {
        // If the test ended before releasing the late picture, the gate is opened here. The server
        // thread waiting in that handler can then return before the screen and server are
        // destroyed. The readiness check avoids setting the promise a second time, which would
        // throw.
        if (lateGate.wait_for(std::chrono::seconds(0)) != std::future_status::ready) lateRelease.set_value();
        screen.reset();
    }
    // Runs the main run loop until the condition holds or the limit of 10 runs out, and reports
    // which happened.
    bool waitFor(const std::function<bool()>& done) { return kit::RunLoop::main().runUntil(done, 10); }
    std::string url(const std::string& path) const { return "http://" + server.host() + path; }
    // With the map, renders the window and map at scale 2 into shot. Without it, the driver's
    // screenshot is written and shot is cleared. In both cases the view dump goes next to the
    // image.
    void shoot(const std::string& name, bool withMap = false) {
        shot = withMap ? renderWindowWithMap(world->driver.window(), world->map.get(), 2) : nullptr;
        if (withMap) {
            ASSERT_TRUE(shot);
            shot->writePng((outDir / (name + ".png")).string());
        } else {
            ASSERT_TRUE(world->driver.screenshot((outDir / (name + ".png")).string()));
        }
        std::ofstream(outDir / (name + ".txt")) << world->driver.dump();
    }
    // Reads from the last map render, doubling the point for its scale, so (160, 300) reads pixel
    // (320, 600). Without a map render it falls back to the driver's pixel.
    kit::Color pixel(kit::Point p) const { return shot ? shot->colorAt(int(p.x * 2), int(p.y * 2)) : world->driver.pixel(p); }
    // Lists the banner's pages in subview order: "n" plus the id for a notice page, and "up" for
    // the upgrade page.
    std::vector<std::string> bannerPages(const MoreView& more) const {
        std::vector<std::string> out;
        if (!more.bannerView()) return out;
        for (const auto& v : more.bannerView()->scrollView()->subviews()) {
            if (auto* page = dynamic_cast<NoticeView*>(v.get()))
                out.push_back("n" + std::to_string(page->notice->noticeId));
            else if (dynamic_cast<LabelImgView*>(v.get()))
                out.push_back("up");
        }
        return out;
    }
    // Returns the addresses the recording URL opener was asked to open, or an empty list if
    // another opener is in place.
    std::vector<std::string> opened() const {
        auto* opener = dynamic_cast<kit::RecordingUrlOpener*>(world->context->phoneCaller()->urlOpener.get());
        return opener ? opener->opened : std::vector<std::string>{};
    }

    // The third notice's picture is answered once the test lets it go.
    std::promise<void> lateRelease;
    // Shared so the handler running on the server thread can wait on the same gate that TearDown
    // or the test releases.
    std::shared_future<void> lateGate = lateRelease.get_future().share();
    // Atomic because the server thread sets it and the main thread reads it while waiting.
    std::atomic<bool> lateAsked{false};
    // Declared after the gate (the server's thread may wait on it), and before the application
    // that sends to it, which it outlives.
    ProtocolServer server;
    std::shared_ptr<kit::RecordingImagePicker> picker = std::make_shared<kit::RecordingImagePicker>();
    // The application gets the recording image picker in place of the platform one.
    AppDelegate::StandIns standIns{[this] {
        kit::OutsideKits kits;
        kits.imagePicker = picker;
        return kits;
    }()};
    std::shared_ptr<kit::RecordingWeChatKit> weChat = std::make_shared<kit::RecordingWeChatKit>();
    std::unique_ptr<testing_support::RealMapScreen> screen;
    testing_support::MapScreenWorld* world = nullptr;
    std::filesystem::path outDir;
    std::shared_ptr<kit::Image> shot;
};

TEST_F(MoreScenario, FromTheMapThroughTheMoreScreenToACapturedMapShared) {
    auto& w = *world;
    auto& records = w.services->records;
    const uint32_t bannerColour = 0x30A050, iconColour = 0x2080E0;

    // The bootstrap offers an upgrade and eight applications, each with its icon.
    std::vector<XValue> apps;
    for (int i = 1; i <= 8; ++i) {
        const std::string icon = "/icons/app" + std::to_string(i) + ".png";
        server.script(icon, ProtocolServer::Answer::raw(solid({50, 50}, iconColour)));
        apps.push_back(XValue::map({{1, XValue::text("应用" + std::to_string(i))},
                                    {2, XValue::text("第" + std::to_string(i) + "个应用")},
                                    {3, XValue::text("http://apps.test/app " + std::to_string(i))},
                                    {5, XValue::text(url(icon))}}));
    }
    server.script(LogInServer::kBootstrapPath,
                  ProtocolServer::Answer::map(XValue::map(
                      {{1, XValue::map({{2, XValue::text("9.9")}, {3, XValue::text("http://get.test/kovra")}})},
                       {3, XValue::map({{1, XValue::array(0x21, std::move(apps))}})}})));
    // Three notices: the first picture comes at once, the second notice has none, the third's
    // picture is held back.
    const std::string html = "<html><body>活动</body></html>";
    server.script("/pages/2", ProtocolServer::Answer::raw({html.begin(), html.end()}));
    server.script("/help/13", ProtocolServer::Answer::raw({html.begin(), html.end()}));
    server.script("/pics/n1_640_140.png", ProtocolServer::Answer::raw(solid({640, 140}, bannerColour)));
    const auto latePicture = solid({640, 140}, 0xC03030);
    // Marks the request as asked before blocking, so the test can tell the picture was requested
    // while it is still held back.
    server.respond("/pics/n3_640_140.png", [this, latePicture](const ProtocolServer::Received&) {
        lateAsked = true;
        lateGate.wait();
        return ProtocolServer::Answer::raw(latePicture);
    });
    // Field 5, the picture, is added only when a path is given, so notice 2 has no picture and
    // only a web address. Pictures are asked for with "_640_140" added before the extension, which
    // is the form of the scripted paths.
    auto noticeOf = [&](int id, const std::string& picture, const std::string& web) {
        std::vector<std::pair<uint8_t, XValue>> fields = {{1, XValue::integer(id)},
                                                          {2, XValue::integer(0)},
                                                          {3, XValue::text("公告" + std::to_string(id))},
                                                          {4, XValue::text("限时活动")},
                                                          {6, XValue::text(web)},
                                                          {7, XValue::text("活动" + std::to_string(id))}};
        if (!picture.empty()) fields.emplace_back(5, XValue::text(url(picture)));
        return XValue::map(std::move(fields));
    };
    server.script("/notice/13", ProtocolServer::Answer::map(XValue::map(
                                    {{0, XValue::integer(200)},
                                     {2, XValue::map({{1, XValue::integer(3)},
                                                      {2, XValue::array(0x21, {noticeOf(1, "/pics/n1.png", ""),
                                                                               noticeOf(2, "", url("/pages/2")),
                                                                               noticeOf(3, "/pics/n3.png", "")})}})}})));

    w.showRoot();
    screen->settleMap();
    // The wait ends once the bootstrap came exactly once and no transfer is still open, so the
    // icons have also arrived.
    w.context->logInServer()->logIn();
    ASSERT_TRUE(waitFor([&] {
        return server.receivedCount(LogInServer::kBootstrapPath) == 1 && kit::HttpClient::shared().openTransfers() == 0;
    }));
    w.driver.settle(1);
    auto more = w.context->moreView();
    ASSERT_TRUE(more->hasNewVersion()) << "the bootstrap's offer reached the More screen";

    // The More button asks for the notices and opens the More screen.
    records.clear();
    ASSERT_TRUE(w.driver.tap(*w.context->navigationBarView()->moreButton()));
    w.driver.settle(1);
    ASSERT_EQ(w.driver.navigationStack().back(), "MoreView");
    // Waits for all three notices, the first one's picture and the request for the third one's
    // picture. The second has nothing to fetch.
    ASSERT_TRUE(waitFor([&] {
        return more->noticeArray().size() == 3 && more->noticeArray()[0]->dataReceived() && lateAsked;
    }));
    w.driver.settle(1);
    // The banner wraps around: the pages up, n1 and n2 are framed by a copy of the last page at
    // the start and a copy of the first at the end. The third notice is missing while its picture
    // is held.
    EXPECT_EQ(bannerPages(*more), (std::vector<std::string>{"n2", "up", "n1", "n2", "up"}));
    more->appRecommendList()->operationQueue().waitUntilAllFinished();
    w.driver.settle(1);
    const auto& items = more->appRecommendList()->appRecommendItems();
    // The strip shows five of the eight applications; the full list appears later. Each icon has
    // replaced the loading image.
    ASSERT_EQ(items.size(), 5u);
    for (const auto& item : items) {
        EXPECT_FALSE(item->hidden);
        EXPECT_NE(item->imageView()->image, w.context->image("appRecommendLoadImage"));
    }
    // The banner turns a page every 4 s.
    const float start = more->bannerView()->scrollView()->contentOffset().x;
    // Advancing half a second past one turn must have moved the banner off its starting offset.
    w.driver.advance(BannerView::kTurnSeconds + 0.5);
    EXPECT_NE(more->bannerView()->scrollView()->contentOffset().x, start);
    // The first notice, for the picture (shot at once, before the banner turns again).
    more->bannerView()->setCurrentPageStatusWithPageNum(1);
    shoot("more_screen");
    // The banner's bounds are turned into window points so its centre can be read from the shot.
    const kit::Rect banner = more->bannerView()->convertRectTo(more->bannerView()->bounds(), nullptr);
    EXPECT_TRUE(near(pixel(banner.center()), kit::Color::rgb(bannerColour), 0.05f)) << "the first notice's picture";
    // Scrolling to the bottom brings the application strip into view for the second shot.
    more->bgScrollView()->setContentOffset({0, more->bgScrollView()->maximumOffset().y});
    w.driver.settle(0.5);
    shoot("more_screen_strip");
    const kit::Rect icon = items[0]->imageView()->convertRectTo(items[0]->imageView()->bounds(), nullptr);
    EXPECT_TRUE(near(pixel(icon.center()), kit::Color::rgb(iconColour), 0.05f)) << "an icon of the strip";
    more->bgScrollView()->setContentOffset({0, 0});

    // The late picture arrives: the banner is rebuilt with the third notice.
    lateRelease.set_value();
    ASSERT_TRUE(waitFor([&] { return more->noticeArray()[2]->dataReceived(); }));
    w.driver.settle(1);
    // With the third picture in, the pages become up, n1, n2 and n3, framed the same way, and no
    // notice counts as watched yet.
    EXPECT_EQ(bannerPages(*more), (std::vector<std::string>{"n3", "up", "n1", "n2", "n3", "up"}));
    EXPECT_EQ(more->watchedNotices(), 0u);

    // The web notice, tapped twice, opens one page.
    NoticeView* web = nullptr;
    for (const auto& v : more->bannerView()->scrollView()->subviews())
        if (auto* page = dynamic_cast<NoticeView*>(v.get()); page && page->notice->noticeId == 2 && !web) web = page;
    ASSERT_TRUE(web);
    // Two quick taps on the web notice push one page only, so the stack is the map, More and the
    // web page.
    web->labelImgView()->bgButtonClicked(*web->labelImgView()->bgButton());
    web->labelImgView()->bgButtonClicked(*web->labelImgView()->bgButton());
    w.driver.settle(1);
    EXPECT_EQ(w.driver.navigationStack().size(), 3u);
    auto* page = dynamic_cast<WebViewController*>(w.driver.topScreen());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), url("/pages/2"));
    EXPECT_EQ(page->firstLoadingText(), "正在跳转...");
    w.navigation()->popViewController(false);
    w.driver.settle(1);

    // Settings: zoom buttons off, the upgrade prompt off (its page goes), the caches emptied.
    more->rightButtonItemClicked(nullptr);
    w.driver.settle(1);
    auto* settings = dynamic_cast<SysSettingView*>(w.driver.topScreen());
    ASSERT_TRUE(settings);
    settings->baseTableView->layoutIfNeeded();
    // Both switches start on and are tapped off, first row 2 and then row 1. The checks after show
    // the zoom buttons hidden and the upgrade offer and its banner page gone.
    for (int row : {2, 1}) {
        auto cell = settings->baseTableView->cellForRow({0, row});
        ASSERT_TRUE(cell);
        auto* button = dynamic_cast<kit::Switch*>(cell->accessoryView().get());
        ASSERT_TRUE(button && button->isOn());
        w.driver.tap(*button);
        w.driver.settle(1);
    }
    EXPECT_TRUE(w.map->zoomInButton()->hidden && w.map->zoomOutButton()->hidden);
    EXPECT_FALSE(more->hasNewVersion());
    // Without the upgrade page, the wrap copies become n3 at the start and n1 at the end.
    EXPECT_EQ(bannerPages(*more), (std::vector<std::string>{"n3", "n1", "n2", "n3", "n1"}));
    shoot("more_settings");
    ASSERT_TRUE(w.driver.tapText(SysSettingView::kClearRow));
    w.driver.settle(1);
    // Confirming the clear shows the short-lived success alert, whose title and message together
    // read "清除成功".
    ASSERT_TRUE(w.driver.tapAlertButton(w.context->text("ok")));
    w.driver.advance(0.1);
    auto cleared = w.context->autoDismissAlert()->currentAlert();
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->title() + cleared->message(), "清除成功");
    w.driver.settle(1);

    // About, then help with the help page.
    ASSERT_TRUE(w.driver.tapText(w.context->text("aboutUs")));
    w.driver.settle(1);
    EXPECT_EQ(w.driver.navigationStack().back(), "AboutUsView");
    w.navigation()->popViewController(false);
    w.driver.settle(1);
    ASSERT_TRUE(w.driver.tapText(w.context->text("help")));
    w.driver.settle(1);
    auto* help = dynamic_cast<HelpView*>(w.driver.topScreen());
    ASSERT_TRUE(help);
    EXPECT_EQ(help->webView()->url(), url("/help/13"));
    w.navigation()->popToViewController(more.get(), false);
    w.driver.settle(1);

    // 更多应用: one application opened.
    more->didSelectRow(*more->table(3), {0, 1});
    w.driver.settle(1);
    auto* list = dynamic_cast<AppRecommendView*>(w.driver.topScreen());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->list().size(), 8u);
    list->didSelectRow(*list->baseTableView, {0, 2});
    EXPECT_EQ(opened(), std::vector<std::string>{"http://apps.test/app3"});

    // Back to the map; the capture, shared to WeChat and saved.
    w.navigation()->popToRootViewController(false);
    w.driver.settle(1);
    screen->settleMap();
    // The capture is taken with the map settled at the root, and its screen must hold a background
    // image.
    w.map->snatchScreen();
    w.driver.settle(1);
    auto snatch = std::dynamic_pointer_cast<SnatchScreenController>(w.navigation()->topViewController());
    ASSERT_TRUE(snatch && snatch->bgImage);
    shoot("more_capture");
    // The middle of the capture must be opaque and not black, so the map really drew into it.
    const kit::Color mapPixel = pixel({160, 300});
    EXPECT_GT(mapPixel.a, 0.9f);
    EXPECT_FALSE(near(mapPixel, kit::Color::black(), 0.02f)) << "the captured map shows";
    ASSERT_TRUE(w.driver.tapText("分享"));
    w.driver.settle(1);
    ASSERT_TRUE(w.driver.tapSheetButton(w.context->text("sendWXSceneSession")));
    w.driver.settle(1);
    ASSERT_EQ(weChat->sentRequests.size(), 1u);
    const auto* jpeg = std::get_if<kit::WeChatImage>(&weChat->sentRequests[0].message.media);
    ASSERT_TRUE(jpeg);
    // The image shared to WeChat must stay under 100 KiB.
    EXPECT_LT(jpeg->data.size(), 100u * 1024);
    ASSERT_TRUE(w.driver.tapText("保存"));
    w.driver.settle(1);
    ASSERT_EQ(w.driver.alerts().size(), 1u);
    EXPECT_EQ(w.driver.alerts()[0]->message(), "图片保存成功");

    // The codes must come in this order from the More button to the save, whatever other codes
    // fall between them.
    EXPECT_TRUE(inOrder(records, {"DAE", "MA", "MAU-2", "MAI", "MG", "MGB", "MGH", "MGI", "MGG", "MJ", "MGF",
                                  "MI", "MAN", "MK", "MKA-应用3", "EI", "EIA", "EIB"}))
        << ::testing::PrintToString(records);
}

}  // namespace
