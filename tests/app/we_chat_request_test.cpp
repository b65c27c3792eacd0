// Addresses and requests from WeChat and the payment application.
#include <gtest/gtest.h>

#include "app/resp_for_we_chat_controller.h"
#include "context/soft_setting_config.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/base/window.h"
#include "search/screens/loading_controller.h"
#include "search/screens/poi_detail_base_controller.h"
#include "search/requests/poi_statistics_request.h"
#include "tests/app/app_delegate_support.h"

namespace {

using namespace app_test;

using Calls = std::vector<std::string>;

TEST_F(AppDelegateTest, PlaceQueryTable) {
    struct Case {
        const char* text;
        std::optional<std::string> city, place;
    };
    for (const Case& c : {
             Case{"wx://x?C=12&uid=abc&x", "12", "abc"},
             Case{"?c=1&uid=a&c=2", "2", "a"},           // later pieces win
             Case{"?uid=abc", std::nullopt, "abc"},
             Case{"?c=1=2&UID=p", std::nullopt, "p"},     // three parts: skipped
             Case{"?c=&uid=", "", ""},
             Case{"no query c=1&uid=2", std::nullopt, std::nullopt},
             Case{"?", std::nullopt, std::nullopt},
             Case{"a?b?c=5&uid=q", std::nullopt, "q"},    // after the first "?" only
         }) {
        SCOPED_TRACE(c.text);
        auto q = RespForWeChatController::parsePlaceQuery(c.text);
        EXPECT_EQ(q.cityId, c.city);
        EXPECT_EQ(q.placeId, c.place);
    }
}

TEST_F(AppDelegateTest, WeChatPlaceAddressOpensThePlaceOverTheRoot) {
    auto d = start();
    auto navigation = RespForWeChatController::getNavigationController();
    ASSERT_TRUE(navigation);
    navigation->pushViewController(std::make_shared<kit::ViewController>(), false);
    clock.runUntilIdle();
    services->calls.clear();

    EXPECT_TRUE(d->applicationOpenURL("wx3f8a1c9e5b7d2a4f://x?C=12&uid=abc&x", SoftSettingConfig::kWeChatBundleIdDefault));
    clock.advance(1);
    EXPECT_EQ(d->context()->openMethods, 3u);
    EXPECT_EQ(services->calls,
              (Calls{"record SEAC", "dismiss alerts", "dismiss sheets", "dismiss full screen"}));
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto loading = std::dynamic_pointer_cast<LoadingController>(navigation->topViewController());
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->poi->uuid, "abc");
    EXPECT_EQ(loading->poi->cityId, 12);
    EXPECT_EQ(loading->poi->index, 0);
    EXPECT_FALSE(loading->shouldReplace);
    EXPECT_TRUE(loading->hidesBottomBarWhenPushed);
    auto stats = d->context()->poiStatisticsRequest();
    EXPECT_EQ(stats->sent, 1);
    EXPECT_EQ(stats->poiId, "abc");
    EXPECT_EQ(stats->subType, -1);
    EXPECT_EQ(stats->dsrc, "weixin");
    EXPECT_EQ(stats->rank, 0);
    EXPECT_EQ(weChat->handledUrls.size(), 1u);
}

TEST_F(AppDelegateTest, IncompletePlaceRequestsDoLittleOrNothing) {
    auto d = start();
    auto navigation = RespForWeChatController::getNavigationController();
    services->calls.clear();

    RespForWeChatController::showPoiDetailView("x?uid=abc");
    EXPECT_TRUE(services->calls.empty());
    EXPECT_EQ(d->context()->openMethods, 1u);

    // Both present, one empty: only the dismissals.
    RespForWeChatController::showPoiDetailView("x?c=&uid=abc");
    EXPECT_EQ(d->context()->openMethods, 3u);
    EXPECT_EQ(services->count("record SEAC"), 1);
    clock.advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(d->context()->poiStatisticsRequest()->sent, 0);
}

TEST_F(AppDelegateTest, WeChatRequestsSetTheOpenMethod) {
    auto d = start();
    auto navigation = RespForWeChatController::getNavigationController();
    auto detail = std::make_shared<PoiDetailBaseController>();
    navigation->pushViewController(detail, false);
    clock.runUntilIdle();

    kit::WeChatIncomingRequest get;
    get.kind = kit::WeChatIncomingRequest::Kind::GetMessage;
    weChat->queueIncoming(get);
    EXPECT_TRUE(d->applicationHandleOpenURL("wx3f8a1c9e5b7d2a4f://platformId=wechat"));
    EXPECT_EQ(d->context()->openMethods, 2u);
    EXPECT_EQ(services->count("record SEAB"), 1);
    EXPECT_TRUE(detail->wxShareButtonShown());

    // Entering the background puts the open method back, and the button goes with it.
    d->applicationDidEnterBackground();
    d->applicationWillEnterForeground();
    EXPECT_EQ(d->context()->openMethods, 1u);
    EXPECT_FALSE(detail->wxShareButtonShown());

    kit::WeChatIncomingRequest show;
    show.kind = kit::WeChatIncomingRequest::Kind::ShowMessage;
    show.extensionInfo = "kovramap://poi?c=3&uid=z";
    weChat->queueIncoming(show);
    d->applicationHandleOpenURL("wx3f8a1c9e5b7d2a4f://platformId=wechat");
    EXPECT_EQ(d->context()->openMethods, 3u);
    clock.advance(1);
    auto loading = std::dynamic_pointer_cast<LoadingController>(navigation->topViewController());
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->poi->uuid, "z");
}

TEST_F(AppDelegateTest, OtherSourcesGoToThePaymentKit) {
    auto d = start();
    services->calls.clear();
    EXPECT_TRUE(d->applicationOpenURL("kovramap://safepay/?result=1", "org.example.wallet"));
    EXPECT_TRUE(services->calls.empty());
    EXPECT_EQ(d->context()->openMethods, 1u);
    EXPECT_EQ(payment->handledUrls.size(), 1u);
}

}  // namespace
