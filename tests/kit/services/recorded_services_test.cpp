/*
 * Exercises the recording fakes of the service kits. Each fake keeps what the code under test sent
 * in public vectors: requests, orders, analytics starts, presented composers, dictation sessions
 * and saved images. The test then plays the other side by hand. Several fakes also expose public
 * switches that change their answers, such as installed, canSend, nextResult, cameraAvailable and
 * saveSucceeds. Their completion paths (finish, end, pickFixture, cancel) report once per
 * presentation or session, returning false afterwards.
 */
#include <gtest/gtest.h>

#include "kit/gfx/image.h"
#include "kit/services/analytics.h"
#include "kit/services/dictation.h"
#include "kit/services/image_picker.h"
#include "kit/services/message_composer.h"
#include "kit/services/payment_kit.h"
#include "kit/services/wechat_kit.h"

namespace {

// Flattens each callback into a string so that one vector comparison checks both order and
// content. A ShowMessage request records its extension info, or an empty string when it has none;
// any other request kind records just "get".
struct WeChatListener : kit::WeChatDelegate {
    std::vector<std::string> heard;
    void onRequest(const kit::WeChatIncomingRequest& r) override {
        heard.push_back(r.kind == kit::WeChatIncomingRequest::Kind::ShowMessage ? "show " + r.extensionInfo.value_or("")
                                                                                 : "get");
    }
    void onResponse(const kit::WeChatIncomingResponse& r) override {
        heard.push_back("response " + std::to_string(r.errorCode));
    }
};

// Sends are recorded while the app counts as installed. Queued incoming calls reach the delegate
// only through a URL whose scheme is the registered app id.
TEST(WeChatKitTest, RecordsSendsAndDeliversQueuedCallsOnItsOwnAddresses) {
    kit::RecordingWeChatKit wechat;
    EXPECT_TRUE(wechat.registerApp("wx0123456789abcdef"));
    kit::WeChatSendRequest request;
    request.message.title = "KovraMap";
    request.message.media = kit::WeChatWebPage{"http://share.example/qx_spread?uid=1"};
    request.scene = kit::WeChatScene::Timeline;
    EXPECT_TRUE(wechat.sendRequest(request));
    ASSERT_EQ(wechat.sentRequests.size(), 1u);
    EXPECT_EQ(std::get<kit::WeChatWebPage>(wechat.sentRequests[0].message.media).url,
              "http://share.example/qx_spread?uid=1");

    // With installed cleared, both support checks and sendRequest fail, and the recorded count
    // stays at 1, so a refused send leaves no trace.
    wechat.installed = false;
    EXPECT_FALSE(wechat.isApiSupported());
    EXPECT_FALSE(wechat.isTimelineSupported());
    EXPECT_FALSE(wechat.sendRequest(request));
    EXPECT_EQ(wechat.sentRequests.size(), 1u);

    WeChatListener listener;
    // Queued calls wait in the fake until a matching URL is handled. The URL with another scheme
    // returns false and delivers nothing. The matching one then delivers both calls in queue
    // order.
    wechat.queueIncoming(kit::WeChatIncomingRequest{kit::WeChatIncomingRequest::Kind::ShowMessage, "uid=7&c=131"});
    wechat.queueIncoming(kit::WeChatIncomingResponse{0});
    EXPECT_FALSE(wechat.handleOpenUrl("kovramap://safepay/x", listener));
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(wechat.handleOpenUrl("wx0123456789abcdef://app", listener));
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"show uid=7&c=131", "response 0"}));
}

// Only the safepay address yields nextResult (6001 here). Another host under the same scheme, or a
// string that is not a URL at all, yields an empty result.
TEST(PaymentAndAnalyticsTest, RecordOrdersStartsAndReturningAddresses) {
    kit::RecordingPaymentKit pay;
    pay.payOrder("ordertoken=\"abc\"", "kovramap");
    ASSERT_EQ(pay.orders.size(), 1u);
    EXPECT_EQ(pay.orders[0].appScheme, "kovramap");
    pay.nextResult = {6001};
    EXPECT_EQ(pay.resultFromUrl("kovramap://safepay/?{}")->statusCode, 6001);
    EXPECT_FALSE(pay.resultFromUrl("kovramap://other"));
    EXPECT_FALSE(pay.resultFromUrl("garbage"));

    kit::RecordingAnalytics analytics;
    analytics.startWithAppKey("0123456789ABCDEF0123456789ABCDEF", "wap");
    ASSERT_EQ(analytics.starts.size(), 1u);
    EXPECT_EQ(analytics.starts[0].channel, "wap");
}

// finish reaches the presenter's callback only while a composer is showing. Before present it
// returns false; the first finish after present returns true and delivers Failed; a second finish
// returns false and delivers nothing.
TEST(MessageComposerTest, FinishReportsOnceToThePresenter) {
    kit::RecordingMessageComposer sms;
    std::vector<kit::MessageComposeResult> results;
    EXPECT_FALSE(sms.finish(kit::MessageComposeResult::Sent));
    sms.present({"15400010086"}, "body", [&](kit::MessageComposeResult r) { results.push_back(r); });
    EXPECT_TRUE(sms.isShowing());
    EXPECT_EQ(sms.presented[0].recipients, (std::vector<std::string>{"15400010086"}));
    EXPECT_TRUE(sms.finish(kit::MessageComposeResult::Failed));
    EXPECT_FALSE(sms.finish(kit::MessageComposeResult::Sent));
    EXPECT_EQ(results, (std::vector<kit::MessageComposeResult>{kit::MessageComposeResult::Failed}));
    // canSend governs only canSendText: isAvailable stays true with it off.
    sms.canSend = false;
    EXPECT_FALSE(sms.canSendText());
    EXPECT_TRUE(sms.isAvailable());
}

// Appends every partial result, so the test sees the whole phrase. ended stays -1 until
// dictationEnded arrives.
struct Dictated : kit::DictationDelegate {
    std::string text;
    int ended = -1;
    void dictationResult(const std::string& t, bool) override { text += t; }
    void dictationEnded(int code) override { ended = code; }
};

TEST(DictationTest, SessionsRecordSetUpAndSpeakToTheirDelegate) {
    kit::RecordingDictationKit kit;
    auto session = kit.createSession({160, 200}, "appid=abc");
    auto heard = std::make_shared<Dictated>();
    session->setDelegate(heard);
    session->setParameter("domain", "iat");
    // The kit keeps each session it creates, so recorded is the same session the test drives
    // through session. Its speak and end play the recogniser's part.
    auto& recorded = *kit.sessions.at(0);
    EXPECT_EQ(recorded.initParams, "appid=abc");
    EXPECT_FALSE(recorded.speak("早"));  // not started
    // speak reaches the delegate only between start and end; end(0) passes its code once, and a
    // second end returns false.
    session->start();
    EXPECT_TRUE(recorded.speak("北京", false));
    EXPECT_TRUE(recorded.speak("天安门"));
    EXPECT_TRUE(recorded.end(0));
    EXPECT_EQ(heard->text, "北京天安门");
    EXPECT_EQ(heard->ended, 0);
    EXPECT_FALSE(recorded.end(0));
}

// The camera source is unavailable until cameraAvailable is set. Each presentation is answered
// once, with the fixture or, on cancel, an empty optional. A camera answer carries no reference
// URL, while a library answer does.
TEST(ImagePickerTest, AnswersWithTheFixtureOrACancelOnce) {
    kit::RecordingImagePicker picker;
    EXPECT_FALSE(picker.isSourceAvailable(kit::ImagePickerSource::Camera));
    picker.cameraAvailable = true;
    std::vector<std::optional<kit::PickedImage>> answers;
    auto keep = [&](std::optional<kit::PickedImage> p) { answers.push_back(std::move(p)); };

    // The default fixture is 1000 by 750. The second pickFixture returns false because this
    // presentation was already answered.
    picker.present(kit::ImagePickerSource::Camera, keep);
    EXPECT_TRUE(picker.pickFixture());
    EXPECT_FALSE(picker.pickFixture());
    ASSERT_TRUE(answers[0] && answers[0]->original);
    EXPECT_EQ(answers[0]->original->size(), (kit::Size{1000, 750}));
    EXPECT_FALSE(answers[0]->referenceUrl);  // a photo just taken

    picker.fixture = kit::Image::blank({40, 30});
    picker.present(kit::ImagePickerSource::PhotoLibrary, keep);
    EXPECT_TRUE(picker.pickFixture());
    EXPECT_EQ(answers[1]->original, picker.fixture);
    EXPECT_TRUE(answers[1]->referenceUrl);

    picker.present(kit::ImagePickerSource::PhotoLibrary, keep);
    EXPECT_TRUE(picker.cancel());
    EXPECT_FALSE(answers[2]);

    std::vector<bool> saved;
    // Each callback receives saveSucceeds as it stands at that call. Only the successful save is
    // kept, so two calls leave one saved image.
    picker.saveToPhotoAlbum(picker.fixture, [&](bool ok) { saved.push_back(ok); });
    picker.saveSucceeds = false;
    picker.saveToPhotoAlbum(picker.fixture, [&](bool ok) { saved.push_back(ok); });
    EXPECT_EQ(saved, (std::vector<bool>{true, false}));
    EXPECT_EQ(picker.savedImages.size(), 1u);
}

}  // namespace
