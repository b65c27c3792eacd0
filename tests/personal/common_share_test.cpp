// Sharing: which choice reaches the screen, what stops a WeChat message, and the messages of a
// place and of a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "context/auxiliary_func_alerts.h"
#include "engine/map_engine.h"
#include "kit/gfx/graphics_context.h"
#include "personal/screens/common_share.h"
#include "search/records/poi.h"
#include "tests/personal/more_world.h"

namespace {

using more_testing::MoreWorld;

struct Recorder : CommonShareDelegate {
    void sendAppContent(int scene) override { calls.push_back("app" + std::to_string(scene)); }
    void sendMessage() override { calls.push_back("message"); }
    std::vector<std::string> calls;
};

class CommonShareTest : public ::testing::Test {
protected:
    size_t listedSheets() {
        size_t n = 0;
        for (auto& v : world.w.context->actionSheetArray()) n += v.lock() != nullptr;
        return n;
    }
    MoreWorld world;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(CommonShareTest, EachButtonReachesTheDelegateAndTheAnsweredSheetLeavesTheList) {
    struct Case {
        bool hideMessage;
        std::string button;
        std::vector<std::string> calls;
    } cases[] = {
        {false, AuxiliaryFunc::languageText("sendMessage"), {"message"}},
        {false, AuxiliaryFunc::languageText("sendWXSceneSession"), {"app0"}},
        {false, AuxiliaryFunc::languageText("sendWXSceneTimeline"), {"app1"}},
        {true, AuxiliaryFunc::languageText("sendWXSceneSession"), {"app0"}},
        {true, AuxiliaryFunc::languageText("sendWXSceneTimeline"), {"app1"}},
        {false, AuxiliaryFunc::languageText("cancel"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        recorder->calls.clear();
        auto share = CommonShare::initWithDelegate(recorder, c.hideMessage);
        share->showShareSheet();
        world.w.driver.settle(1);
        EXPECT_EQ(listedSheets(), 1u);
        ASSERT_TRUE(world.w.driver.tapSheetButton(c.button));
        world.w.driver.settle(1);
        EXPECT_EQ(recorder->calls, c.calls);
        EXPECT_EQ(listedSheets(), 0u);
    }
}

TEST_F(CommonShareTest, MenuIndexesWithAndWithoutTheMessageEntry) {
    struct Case {
        bool hideMessage;
        int index;
        std::vector<std::string> calls;
    } cases[] = {
        {false, 0, {"message"}}, {false, 1, {"app0"}}, {false, 2, {"app1"}}, {false, 3, {}}, {false, -1, {}},
        {true, 0, {"app0"}},     {true, 1, {"app1"}},  {true, 2, {}},       {true, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hideMessage) + " " + std::to_string(c.index));
        recorder->calls.clear();
        auto share = CommonShare::initWithDelegate(recorder, c.hideMessage);
        ASSERT_TRUE(share->shareActionSheet());
        EXPECT_EQ(share->shareActionSheet()->cancelButtonIndex, c.hideMessage ? 2 : 3);
        share->showShareSheet();
        share->actionSheetClickedButtonAtIndex(*share->shareActionSheet(), c.index);
        world.w.driver.settle(1);
        EXPECT_EQ(recorder->calls, c.calls);
        EXPECT_EQ(listedSheets(), 0u);
        share->hideShareSheet();
        world.w.driver.settle(1);
    }
    // The same sheet serves every showing.
    auto share = CommonShare::initWithDelegate(recorder, true);
    auto* sheet = share->shareActionSheet().get();
    share->showShareSheet();
    share->hideShareSheet();
    share->showShareSheet();
    EXPECT_EQ(share->shareActionSheet().get(), sheet);
    EXPECT_EQ(listedSheets(), 1u);
    share->hideShareSheet();
    EXPECT_EQ(listedSheets(), 0u);
    EXPECT_TRUE(world.w.driver.sheets().empty());
}

std::shared_ptr<Poi> place(int cityId) {
    auto poi = std::make_shared<Poi>();
    poi->name = "天安门广场";
    poi->address = "东长安街";
    poi->uuid = "p-42";
    poi->cityId = cityId;
    poi->location = {116.3975f, 39.9032f};
    return poi;
}

TEST_F(CommonShareTest, PromptsStopWhatWeChatCannotShow) {
    const std::string notInstalled = WeiXinShare::kNotInstalledPrompt, noTimeline = WeiXinShare::kNoTimelinePrompt;
    struct Case {
        const char* name;
        bool installed, supported;
        const char* version;
        int scene;
        std::string prompt;  // empty: sent
    } cases[] = {
        {"not installed", false, true, "1.5", 0, notInstalled},
        {"API not supported", true, false, "1.5", 1, notInstalled},
        {"API 1.0 to a chat", true, true, "1.0", 0, ""},
        {"API 1.0 to the timeline", true, true, "1.0", 1, noTimeline},
        {"API 1.1 to the timeline", true, true, "1.1", 1, ""},
        {"1.10 is later than 1.9", true, true, "1.10", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.weChat->installed = c.installed;
        world.weChat->apiSupported = c.supported;
        world.weChat->version = c.version;
        world.weChat->sentRequests.clear();
        WeiXinShare::sendPoi(place(1), c.scene);
        world.w.driver.settle(1);
        const auto alerts = world.w.driver.alerts();
        if (c.prompt.empty()) {
            EXPECT_TRUE(alerts.empty());
            ASSERT_EQ(world.weChat->sentRequests.size(), 1u);
            EXPECT_EQ(static_cast<int>(world.weChat->sentRequests[0].scene), c.scene);
            EXPECT_FALSE(world.weChat->sentRequests[0].textOnly);
            continue;
        }
        EXPECT_TRUE(world.weChat->sentRequests.empty());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), "提示");
        EXPECT_EQ(alerts[0]->message(), c.prompt);
        ASSERT_TRUE(world.w.driver.tapAlertButton("否"));
        world.w.driver.settle(1);
    }
    // "是" leads to WeChat's download page; the answer leaves the alert list either way.
    world.weChat->installed = false;
    world.weChat->sentRequests.clear();
    WeiXinShare::sendPoi(place(1), 0);
    world.w.driver.settle(1);
    ASSERT_TRUE(world.w.driver.tapAlertButton("是"));
    world.w.driver.settle(1);
    EXPECT_EQ(world.opened(), std::vector<std::string>{"https://weixin.qq.com/"});
    EXPECT_TRUE(world.weChat->sentRequests.empty());
    const auto& listed = world.w.context->alertViewArray();
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const auto& v) { return v.lock() != nullptr; }), 0);
    // Answering WeChat's own request checks nothing of ours (even the timeline's version).
    world.weChat->installed = true;
    world.weChat->version = "1.0";
    WeiXinShare::respPoi(place(1));
    ASSERT_EQ(world.weChat->sentResponses.size(), 1u);
    WeiXinShare::sendPoi(nullptr, 0);
    WeiXinShare::respPoi(nullptr);
    EXPECT_EQ(world.weChat->sentResponses.size(), 1u);
}

TEST_F(CommonShareTest, APlaceGoesOutAsItsSharePage) {
    world.w.context->setSetting("shareServerHost", "share.test");
    const int beijing = world.w.context->mapEngine()->getCityIdFromLonLat(MapPoint{116.3975f, 39.9032f});
    ASSERT_GT(beijing, 0);
    struct Case {
        int cityId;
        int linked;
    } cases[] = {{7, 7}, {0, beijing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cityId);
        world.weChat->sentRequests.clear();
        WeiXinShare::sendPoi(place(c.cityId), 1);
        ASSERT_EQ(world.weChat->sentRequests.size(), 1u);
        const auto& message = world.weChat->sentRequests[0].message;
        EXPECT_EQ(message.title, "天安门广场");
        EXPECT_EQ(message.description, "东长安街");
        EXPECT_TRUE(message.thumbnail);
        const auto* page = std::get_if<kit::WeChatWebPage>(&message.media);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->url, "http://share.test/qx_spread?uid=p-42&c=" + std::to_string(c.linked) + "&v=1.5&from=wxmessage");
    }
}

// A picture of noise, so that its JPEG stays large.
std::shared_ptr<kit::Image> noise(int width, int height) {
    kit::ImageContext bitmap({static_cast<float>(width), static_cast<float>(height)}, 1, true);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bitmap.context().setFillColor(kit::Color::rgb(random() & 0xFFFFFF));
            bitmap.context().fillRect({static_cast<float>(x), static_cast<float>(y), 1, 1});
        }
    return bitmap.image();
}

TEST_F(CommonShareTest, APictureIsReencodedOnceAndCarriesA64PointThumbnail) {
    auto picture = noise(480, 360);
    const auto first = picture->jpegData(1.0f);
    ASSERT_GT(first.size(), 250u * 1024) << "the fixture must be far above 100 KB";
    const float quality = 102400.0f / static_cast<float>(first.size());
    EXPECT_NEAR(quality, 0.33f, 0.12f);

    WeiXinShare::sendImage(picture, 0);
    ASSERT_EQ(world.weChat->sentRequests.size(), 1u);
    const auto& message = world.weChat->sentRequests[0].message;
    EXPECT_EQ(message.title, "KovraMap");
    const auto* image = std::get_if<kit::WeChatImage>(&message.media);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->data, picture->jpegData(quality));
    ASSERT_TRUE(message.thumbnail);
    EXPECT_EQ(message.thumbnail->size(), (kit::Size{64, 48})) << "64 × 360 / 480";
    EXPECT_EQ(message.thumbnail->scale(), 1.0f);

    // A small picture is sent at quality 1; no picture sends nothing.
    auto small = noise(40, 20);
    EXPECT_EQ(WeiXinShare::compressedDataWithImage(*small, 100), small->jpegData(1.0f));
    WeiXinShare::sendImage(nullptr, 0);
    WeiXinShare::sendImageData({}, nullptr, 0);
    EXPECT_EQ(world.weChat->sentRequests.size(), 1u);
}

}  // namespace
