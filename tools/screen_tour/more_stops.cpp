// Screen tour stops of the More screen (banner with the upgrade offer and a notice, the strip of
// recommended applications), the system settings, about, help (its page drawn by the web engine
// from the tour's loopback server), the recommended-applications list and the screen capture
// with its share menu.
#include <array>

#include "context/kovra_map_init.h"
#include "kit/gfx/graphics_context.h"
#include "kit/net/http_client.h"
#include "kit/runloop/operation_queue.h"
#include "kit/ui/containers/table_view.h"
#include "mapscreen/mapview/map_view.h"
#include "personal/screens/about_us_view.h"
#include "personal/screens/app_recommend_view.h"
#include "personal/screens/help_view.h"
#include "personal/screens/more_view.h"
#include "personal/screens/snatch_screen_controller.h"
#include "personal/screens/sys_setting_view.h"
#include "protocol/images/img_cache.h"
#include "protocol/log_in_server.h"
#include "protocol/notice_result.h"
#include "tools/screen_tour/tour.h"
#include "ui/web/default_web_view.h"
#include "ui/buttons/banner_view.h"

namespace {

using testing_support::ProtocolServer;
using testing_support::XValue;

// Draws a square of the given size at scale 2, filled with the back colour, with an ellipse of the
// front colour inset by a fifth on each side, and returns it as PNG bytes. For example, a 50×50
// tile gets an ellipse at (10,10) sized 30×30.
std::vector<uint8_t> tile(kit::Size size, uint32_t back, uint32_t front) {
    kit::ImageContext bitmap(size, 2, true);
    bitmap.context().setFillColor(kit::Color::rgb(back));
    bitmap.context().fillRect({{0, 0}, size});
    bitmap.context().setFillColor(kit::Color::rgb(front));
    bitmap.context().fillEllipse({size.width * 0.2f, size.height * 0.2f, size.width * 0.6f, size.height * 0.6f});
    return bitmap.image()->pngData();
}

// The bootstrap of the tour's server offers an upgrade and six applications with icons.
bool bootstrap(Tour& tour) {
    // The names and colours are paired by index, because the loop reads colours[i] for each name,
    // so both must keep the same length.
    const std::array<const char*, 6> names = {"公交通", "美食家", "天气早知道", "记账本", "读书会", "健身圈"};
    const uint32_t colours[] = {0x3A8EE6, 0xF08A24, 0x36B37E, 0xE5484D, 0x8E6CEF, 0x14A3B8};
    std::vector<XValue> apps;
    for (size_t i = 0; i < names.size(); ++i) {
        // Each application gets its own icon path. It is scripted on the server before the
        // bootstrap answer names it, so the icon download finds an answer.
        const std::string icon = "/icons/tour" + std::to_string(i) + ".png";
        tour.server.script(icon, ProtocolServer::Answer::raw(tile({50, 50}, colours[i], 0xFFFFFF)));
        apps.push_back(XValue::map({{1, XValue::text(names[i])},
                                    {2, XValue::text(std::string(names[i]) + "：随时随地，方便好用。")},
                                    {3, XValue::text("http://apps.kovramap.cn/" + std::to_string(i))},
                                    {5, XValue::text("http://" + tour.server.host() + icon)}}));
    }
    // The apps vector is moved into the answer, so it is left empty afterwards.
    tour.server.script(LogInServer::kBootstrapPath,
                       ProtocolServer::Answer::map(XValue::map(
                           {{1, XValue::map({{2, XValue::text("6.0")}, {3, XValue::text("http://get.kovramap.cn")}})},
                            {3, XValue::map({{1, XValue::array(0x21, std::move(apps))}})}})));
    // Every bootstrap host setting points at the tour's server, so the log-in reaches the scripted
    // answer whichever host it tries.
    for (int i = 0; i < LogInServer::kHostCount; ++i)
        tour.context.setSetting(LogInServer::kBootstrapHosts[i].key, tour.server.host());
    // The bootstrap's own upgrade question stays away from the pictures.
    tour.context.setSetting("promptNewVersionAlert", "NO");
    tour.context.setSetting("latestPromptNewVersionAlertVersion", "99");
    tour.context.logInServer()->resetConnectTime();
    tour.context.logInServer()->logIn();
    // Waits up to waitFor's 10 seconds until the server has received at least one bootstrap
    // request and no transfer is still open, so the icon downloads it started are done too. A
    // timeout gives false, which callers only fold into their result.
    return tour.waitFor([&] {
        return tour.server.receivedCount(LogInServer::kBootstrapPath) > 0 &&
               kit::HttpClient::shared().openTransfers() == 0;
    });
}

// Pushes the context's own More screen rather than a new one, then settles for a second. It
// returns the screen so callers can feed its banner and lists.
std::shared_ptr<MoreView> openMore(Tour& tour) {
    auto more = tour.context.moreView();
    tour.navigation->pushViewController(more, false);
    tour.ui.settle(1);
    return more;
}

bool moreScreen(Tour& tour) {
    // A failed bootstrap does not stop the pictures; it only fails the stop at the end.
    bool ok = bootstrap(tour);
    tour.ui.settle(1);
    // One notice with its picture already in the cache, one with text only. A notice page shows
    // its picture at the left of its title and description, between its 17- and 15-point margins.
    const std::string picture = "http://" + tour.server.host() + "/pics/tour_banner.png";
    // The notice picture goes straight into the image cache under its address, so the notice shows
    // it without the server serving that path.
    tour.context.imgCache()->writeToFileWithName(picture, tile({38, 38}, 0xFFF3E0, 0xF57C00));
    auto withPicture = std::make_shared<Notice>();
    withPicture->noticeId = 1;
    withPicture->title = "周末美食节";
    withPicture->description = "全城餐厅八折起";
    withPicture->imageUrl = picture;
    auto textOnly = std::make_shared<Notice>();
    textOnly->noticeId = 2;
    textOnly->title = "离线地图更新";
    textOnly->description = "广州、深圳新增地铁线路";
    auto more = openMore(tour);
    // The version flag and notices are set by hand after opening, and reloadScrollView rebuilds
    // the scroll view from them.
    more->setHasNewVersion(true);
    more->setNoticeArray({withPicture, textOnly});
    more->reloadScrollView();
    tour.ui.settle(1);
    // Waits for the recommended strip's queued work, then settles again so its results are drawn
    // before the picture.
    more->appRecommendList()->operationQueue().waitUntilAllFinished();
    tour.ui.settle(1);
    // The picture is taken first and `&& ok` keeps any earlier failure, so a failed step never
    // skips a picture.
    ok = tour.shoot("1210_more_screen.png") && ok;
    more->bannerView()->setCurrentPageStatusWithPageNum(1);
    ok = tour.shoot("1211_more_notice_page.png") && ok;
    return ok;
}

// Served at /help/13 by the tour's server. The viewport meta lays the page out at the device
// width.
constexpr const char* kHelpPage = R"(<html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width"></head>
<body style="margin:0;font-family:sans-serif;font-size:15px;color:#333;background:#fff">
<div style="background:#3a8ee6;color:#fff;padding:12px 10px;font-size:18px">使用帮助</div>
<div style="padding:4px 10px;line-height:24px">
<p><b>怎样下载离线地图？</b><br>在“更多”里打开“离线地图”，选择城市后点“下载”，没有网络时也能看地图。</p>
<p><b>怎样查公交换乘？</b><br>在地图上点“路线”，输入起点和终点，选择“公交”即可看到换乘方案。</p>
<p><b>到站提醒怎么用？</b><br>查看公交线路时点车站旁的闹钟，快到站时手机会响铃提醒。</p>
</div></body></html>)";

bool settingsAboutHelp(Tour& tour) {
    // The result is not checked: without a display the web engine stays off and the help picture
    // is still taken.
    tour.showPages();
    // Points the help host at the tour's server, so the help screen's request reaches the page
    // scripted below.
    tour.context.setSetting("helpServerHost", tour.server.host());
    tour.server.answer("/help/13", 200, kHelpPage, "text/html; charset=utf-8");
    auto more = openMore(tour);
    more->rightButtonItemClicked(nullptr);
    bool ok = tour.shoot("1212_more_settings.png");
    tour.navigation->pushViewController(std::make_shared<AboutUsView>(), false);
    ok = tour.shoot("1213_more_about.png") && ok;
    // Pops About so that Help is pushed over the screen beneath it.
    tour.navigation->popViewController(false);
    auto help = std::make_shared<HelpView>();
    tour.navigation->pushViewController(help, false);
    // The lambda reads the help screen's web view anew on each poll, as it may not exist right
    // after the push. Its result is ignored, so an unpainted page still gets a picture after the
    // wait's limit.
    tour.waitForPage([&] { return help->webView() ? help->webView()->webView().get() : nullptr; });
    ok = tour.shoot("1214_more_help.png") && ok;
    return ok;
}

bool recommendedApps(Tour& tour) {
    bool ok = bootstrap(tour);
    auto screen = std::make_shared<AppRecommendView>();
    tour.navigation->pushViewController(screen, false);
    tour.ui.settle(1);
    screen->baseTableView->layoutIfNeeded();  // the rows, and their icon downloads, come with layout
    screen->operationQueue().waitUntilAllFinished();
    return tour.shoot("1215_more_applications.png") && ok;
}

bool capture(Tour& tour) {
    // Returns to the map root and waits for its tiles before snatchScreen takes the picture.
    tour.navigation->popToRootViewController(false);
    tour.ui.settle(1);
    tour.settleMap();
    tour.context.mapView()->snatchScreen();
    tour.ui.settle(1);
    bool ok = tour.shoot("1216_more_capture.png");
    // The capture is expected to push a SnatchScreenController. If the top screen is something
    // else, the stop fails without the share picture.
    auto* snatch = dynamic_cast<SnatchScreenController*>(tour.navigation->topViewController().get());
    if (!snatch) return false;
    snatch->presentOperateShareSheet();
    return tour.shoot("1217_more_capture_share.png") && ok;
}

}  // namespace

TourStopRegistration moreScreenStop(1210, "more screen", moreScreen);
TourStopRegistration moreSettingsStop(1212, "settings, about and help", settingsAboutHelp);
TourStopRegistration moreApplicationsStop(1215, "recommended applications", recommendedApps);
TourStopRegistration moreCaptureStop(1216, "screen capture", capture);
