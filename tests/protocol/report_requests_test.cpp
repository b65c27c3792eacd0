#include <gtest/gtest.h>

#include <fstream>

#include "context/auxiliary_func_alerts.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/base/view_controller.h"
#include "protocol/feedback_request.h"
#include "protocol/notice_request.h"
#include "protocol/user_behavior_request.h"
#include "tests/protocol/request_fixture.h"
#include "tests/support/ui_driver.h"
#include "ui/masks/auto_dismiss_alert.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

using namespace request_testing;

constexpr const char* kFeedbackPath = "/ruvarovir/local";
constexpr const char* kNoticePath = "/notice/13";

class ReportRequestTest : public RequestTest {
protected:
    // The parameter text after the common part ("&lt=2" ends it when no position is known).
    std::string ownPieces(const ProtocolServer::Received& r) {
        std::string text = r.parameterText.value_or("");
        size_t at = text.find("&lt=2");
        return at == std::string::npos ? text : text.substr(at + 5);
    }
};

TEST_F(ReportRequestTest, FeedbackSendsOnlyTheFieldsThatAreSetInTheirOrder) {
    server.script(kFeedbackPath, Answer::map(responseMap(200)));
    struct Case {
        const char* name;
        std::function<void(FeedbackRequest&)> fill;
        std::string pieces;
    } cases[] = {
        {"nothing set", [](FeedbackRequest&) {}, ""},
        {"empty feedback text", [](FeedbackRequest& r) { r.setFe(std::string()); }, ""},
        {"every field",
         [](FeedbackRequest& r) {
             r.setLip(std::string("l"));
             r.setSat(std::string("s"));
             r.setNc(std::string("n"));
             r.setMi(std::string("m"));
             r.setMd(std::string("d"));
             r.setFe(std::string("f%20x"));
         },
         "&fe=f%20x&md=d&mi=m&nc=n&sat=s&lip=l"},
        {"an unencoded ampersand", [](FeedbackRequest& r) { r.setMd(std::string("a&c=1")); },
         "&md=a%26c=1"},
    };
    for (const Case& c : cases) {
        listener->results.clear();
        auto request = std::make_shared<FeedbackRequest>(listener, requestAction(listener, &Listener::finished));
        c.fill(*request);
        request->sendFeedbackRequest();
        ASSERT_TRUE(waitFor([&] { return !listener->results.empty(); })) << c.name;
        auto got = server.received(kFeedbackPath).back();
        EXPECT_EQ(ownPieces(got), c.pieces) << c.name;
        EXPECT_EQ(got.parameter("at"), "f");
        EXPECT_EQ(got.parameter("v"), "13");
        auto result = std::dynamic_pointer_cast<FeedbackResult>(listener->results.at(0));
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->responseCode, 200);
        EXPECT_EQ(result->responseDes, "ok");
    }
}

TEST_F(ReportRequestTest, FeedbackGoesToTheDefaultSearchServerWhateverTheListSays) {
    server.script(kFeedbackPath, Answer::map(responseMap(200)));
    context->serverUrlList()->urlNewPoiTraffic =
        ServerUrlList::composeServerUrl(ProtocolServer::refusedHost(), kFeedbackPath);
    auto request = std::make_shared<FeedbackRequest>(listener, requestAction(listener, &Listener::finished));
    request->sendFeedbackRequest();
    ASSERT_TRUE(waitFor([&] { return !listener->results.empty(); }));
    EXPECT_TRUE(listener->results.at(0));
    EXPECT_EQ(server.receivedCount(kFeedbackPath), 1u);
}

TEST_F(ReportRequestTest, AFailedReportReachesTheDelegateOnceWithNothing) {
    server.script(kFeedbackPath, Answer::status(500));
    auto request = std::make_shared<FeedbackRequest>(listener, requestAction(listener, &Listener::finished));
    request->setFe(std::string("x"));
    request->sendFeedbackRequest();
    ASSERT_TRUE(waitFor([&] { return !listener->results.empty(); }));
    clock.advance(5);
    EXPECT_EQ(listener->results.size(), 1u);
    EXPECT_EQ(listener->results.at(0), nullptr);
    EXPECT_EQ(server.receivedCount(kFeedbackPath), 1u);  // never repeated
}

TEST_F(ReportRequestTest, TheEndOfAReportScreen) {
    testing_support::UiDriver ui;
    auto nav = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
    ui.setRoot(nav);
    nav->pushViewController(std::make_shared<kit::ViewController>(), false);
    context->shouldReallocUserBehaviorRequest();
    auto& log = *context->userBehaviorRequest();

    auto& loading = *context->loadingAnimationView();
    loading.showLoadingView();
    auto accepted = std::make_shared<FeedbackResult>();
    accepted->responseCode = 200;
    FeedbackRequest::commonHandleWithResult(accepted, nav.get());
    // The waiting views hear of the end through the app's wiring.
    EXPECT_FALSE(loading.isLoading());
    auto confirmation = context->autoDismissAlert()->currentAlert();
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->message(), AuxiliaryFunc::languageText("successToSubmitFeedback"));
    ui.settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_NE(log.recordStr().find("-SJB"), std::string::npos);

    loading.showLoadingView();
    auto refused = std::make_shared<FeedbackResult>();
    refused->responseCode = 500;
    FeedbackRequest::commonHandleWithResult(refused, nav.get());
    EXPECT_FALSE(loading.isLoading());
    EXPECT_FALSE(context->autoDismissAlert()->currentAlert()) << "no confirmation for a refusal";
    FeedbackRequest::commonHandleWithResult(nullptr, nav.get());
    auto alerts = ui.alerts();
    ASSERT_GE(alerts.size(), 2u);
    EXPECT_EQ(alerts[alerts.size() - 2]->message(), AuxiliaryFunc::languageText("failToSubmitFeedback"));
    EXPECT_EQ(alerts.back()->message(), AuxiliaryFunc::languageText("netError"));
    EXPECT_EQ(context->alertViewArray().size(), 2u);
    EXPECT_NE(log.recordStr().find("-SJC"), std::string::npos);
}

TEST_F(ReportRequestTest, TheActionLogUploadsWhatTheFileHeld) {
    server.script(kFeedbackPath, Answer::map(responseMap(200)));
    // What an earlier run left, with a search word that holds an ampersand.
    {
        std::ofstream(UserBehaviorRequest::filePath(), std::ios::binary | std::ios::trunc)
            << "_20141211093000-start_5-SBA-a&b_9-EFB";
    }
    context->shouldReallocUserBehaviorRequest();
    auto& log = *context->userBehaviorRequest();
    log.setDisplayMd5(std::string("0123ABCD"));
    EXPECT_TRUE(log.sendUserBehaviorRequest());
    ASSERT_TRUE(waitFor([&] { return !log.isLoading(); }));
    auto got = server.received(kFeedbackPath).back();
    std::string pieces = ownPieces(got);
    EXPECT_EQ(pieces.rfind("&fe=update&tr=_20141211093000-start_5-SBA-a%26b_9-EFB&display=0123ABCD_640_960_", 0), 0u)
        << pieces;
    EXPECT_EQ(got.parameter("at"), "f");
    EXPECT_EQ(got.parameter("b"), std::nullopt);
}

TEST_F(ReportRequestTest, OnlyLogsOfUsefulSizeAreUploaded) {
    struct Case {
        size_t length;
        bool sent;
    } cases[] = {{0, false}, {1, true}, {20479, true}, {20480, false}};
    for (const Case& c : cases) {
        std::ofstream(UserBehaviorRequest::filePath(), std::ios::binary | std::ios::trunc)
            << std::string(c.length, 'A');
        context->shouldReallocUserBehaviorRequest();
        auto& log = *context->userBehaviorRequest();
        EXPECT_EQ(log.sendUserBehaviorRequest(), c.sent) << c.length;
        EXPECT_EQ(log.isLoading(), c.sent);
        log.cancelRequest();
        // Taken from the file either way.
        std::ifstream in(UserBehaviorRequest::filePath(), std::ios::binary);
        std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rest.find('A'), std::string::npos) << c.length;
    }
}

TEST_F(ReportRequestTest, NoticesCarryNoPositionAndComeBackFiltered) {
    setDeviceLocation(MapPoint{116.5f, 39.75f});
    server.script(kNoticePath,
                  Answer::map(responseMap(
                      200, {{2, XValue::map({{1, XValue::integer(2)},
                                             {2, XValue::array(Xobject::kTagMap,
                                                               {XValue::map({{1, XValue::integer(7)},
                                                                             {2, XValue::integer(0)},
                                                                             {3, XValue::text("新")}}),
                                                                XValue::map({{1, XValue::integer(8)},
                                                                             {2, XValue::integer(1)},
                                                                             {3, XValue::text("旧")}})})}})}})));
    auto request = std::make_shared<NoticeRequest>(listener, requestAction(listener, &Listener::finished));
    request->sendRequest();
    ASSERT_TRUE(waitFor([&] { return !listener->results.empty(); }));
    auto got = server.received(kNoticePath).back();
    EXPECT_EQ(got.parameter("at"), std::nullopt);
    EXPECT_EQ(got.parameter("v"), "13");
    EXPECT_EQ(got.parameter("lc"), std::nullopt);
    EXPECT_EQ(got.parameter("lx"), std::nullopt);
    EXPECT_EQ(ownPieces(got), "");
    auto result = std::dynamic_pointer_cast<NoticeResult>(listener->results.at(0));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->totalNum, 2);
    ASSERT_EQ(result->noticeArray.size(), 1u);
    EXPECT_EQ(result->noticeArray[0]->noticeId, 7);
}

}  // namespace
