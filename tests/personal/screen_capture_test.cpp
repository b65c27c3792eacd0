// The screen capture: the picture under the bar, its hint on the virtual clock, sharing without
// SMS and saving to the photo album.
#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "kit/services/image_picker.h"
#include "kit/services/outside_kits.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/controls/image_view.h"
#include "personal/screens/snatch_screen_controller.h"
#include "personal/screens/snatch_screen_view.h"
#include "tests/personal/more_world.h"

namespace {

using more_testing::MoreWorld;

class ScreenCaptureTest : public ::testing::Test {
protected:
    // standIns is built from kits(), which copies picker into the kit set. This works only because
    // picker is declared above standIns, and members initialise in declaration order, so picker
    // already exists when the constructor runs.
    ScreenCaptureTest() : standIns(kits()) {}
    kit::OutsideKits kits() {
        kit::OutsideKits k;
        k.imagePicker = picker;
        return k;
    }
    // Pushes a capture screen over a blank 320×568 image with the bottom bar hidden. It then
    // advances the virtual clock 0.1 s so the push and its layout have finished before a test
    // looks at the view.
    std::shared_ptr<SnatchScreenController> open() {
        auto screen = std::make_shared<SnatchScreenController>(kit::Image::blank({320, 568}, 1, true));
        screen->hidesBottomBarWhenPushed = true;
        world.w.navigation()->pushViewController(screen, false);
        world.w.driver.advance(0.1);
        return screen;
    }
    // The capture screen's own codes, in order.
    std::vector<std::string> captureCodes() {
        std::vector<std::string> out;
        // takeCodes empties the world's record, so codes with other prefixes are dropped for good.
        // rfind from position 0 matches only a leading "EI".
        for (const auto& code : world.takeCodes())
            if (code.rfind("EI", 0) == 0) out.push_back(code);
        return out;
    }
    // Records each save instead of touching the photo album, and its saveSucceeds flag lets a test
    // choose how a save ends.
    std::shared_ptr<kit::RecordingImagePicker> picker = std::make_shared<kit::RecordingImagePicker>();
    AppDelegate::StandIns standIns;
    MoreWorld world;
};

TEST_F(ScreenCaptureTest, TheHintGoesAfterThreeSecondsAndLeavingStopsItsTimer) {
    auto screen = open();
    auto view = screen->snatchScreenView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->frame().origin.y, -65) << "the picture starts under the bar";
    EXPECT_EQ(view->frame().size.width, 320);
    ASSERT_TRUE(view->captureScreenTipImageView());
    const kit::Rect tip = view->captureScreenTipImageView()->frame();
    // The hint rests 10 points above the screen's bottom and is centred across the picture: its
    // midX of 160 is half of the 320-wide view.
    EXPECT_EQ(tip.maxY(), world.w.context->screenHeight() - 10);
    EXPECT_FLOAT_EQ(tip.midX(), 160);
    // With the 0.1 s spent inside open(), the clock stands at 2.9 s here, still short of the
    // hint's 3 s. The next 0.3 s brings it to 3.2 s, past the deadline.
    world.w.driver.advance(2.8);
    EXPECT_TRUE(view->captureScreenTipImageView());
    world.w.driver.advance(0.3);
    EXPECT_FALSE(view->captureScreenTipImageView());
    EXPECT_FALSE(view->captureScreenTipImageViewTimer());

    // Leaving before the 3 s stops the timer with the screen.
    screen = open();
    view = screen->snatchScreenView();
    world.w.driver.advance(1);
    // The timer is held before the pop so its validity can still be checked once the screen has
    // gone.
    auto timer = view->captureScreenTipImageViewTimer();
    ASSERT_TRUE(timer && timer->isValid());
    world.w.navigation()->popViewController(false);
    world.w.driver.advance(0.1);
    EXPECT_FALSE(timer->isValid());
    // The second screen covers the first, then uncovers it.
    EXPECT_EQ(captureCodes(), (std::vector<std::string>{"EI", "EIC", "EI", "EIC", "EI"}));
}

TEST_F(ScreenCaptureTest, ThePictureReachesTheScreensBottomEdge) {
    auto screen = open();
    auto view = screen->snatchScreenView();
    ASSERT_TRUE(view);
    // Passing nullptr converts into window coordinates, so the comparison with the window bounds
    // holds however deeply the view is nested.
    const kit::Rect shown = view->superview()->convertRectTo(view->frame(), nullptr);
    const kit::Rect window = world.w.driver.window().bounds();
    EXPECT_GE(shown.maxY(), window.maxY()) << "no blank band under the picture";
    EXPECT_LE(shown.minY(), window.minY());
}

// Both cases run in order on one screen, the first save succeeding and the second failing. The
// final count of one image shows that the failed save leaves nothing in savedImages.
TEST_F(ScreenCaptureTest, SavingSaysHowItWent) {
    struct Case {
        bool succeeds;
        const char* message;
    } cases[] = {{true, "图片保存成功"}, {false, "图片保存失败"}};
    auto screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        picker->saveSucceeds = c.succeeds;
        ASSERT_TRUE(world.w.driver.tapText("保存"));
        world.w.driver.settle(1);
        const auto alerts = world.w.driver.alerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), "");
        EXPECT_EQ(alerts[0]->message(), c.message);
        ASSERT_TRUE(world.w.driver.tapAlertButton("确定"));
        world.w.driver.settle(1);
    }
    EXPECT_EQ(picker->savedImages.size(), 1u);
    // The image handed to the picker is the screen's own background image, not a fresh render.
    EXPECT_EQ(picker->savedImages[0], screen->bgImage);
    EXPECT_EQ(world.stack().back(), "SnatchScreenController") << "the screen stays";
}

TEST_F(ScreenCaptureTest, SharingOffersNoSmsAndReusesItsMenu) {
    auto screen = open();
    // Drops the codes logged by opening, so only the two share taps are counted at the end.
    world.takeCodes();
    ASSERT_TRUE(world.w.driver.tapText("分享"));
    world.w.driver.settle(1);
    auto menu = screen->commonShare();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(world.w.driver.findText(world.text("sendMessage")));
    ASSERT_TRUE(world.w.driver.tapSheetButton(world.text("sendWXSceneTimeline")));
    world.w.driver.settle(1);
    ASSERT_TRUE(world.w.driver.tapText("分享"));
    world.w.driver.settle(1);
    // The second tap reuses the share menu built by the first instead of making a new one.
    EXPECT_EQ(screen->commonShare(), menu);
    ASSERT_TRUE(world.w.driver.tapSheetButton(world.text("sendWXSceneSession")));
    world.w.driver.settle(1);
    ASSERT_EQ(world.weChat->sentRequests.size(), 2u);
    EXPECT_EQ(world.weChat->sentRequests[0].scene, kit::WeChatScene::Timeline);
    EXPECT_EQ(world.weChat->sentRequests[1].scene, kit::WeChatScene::Session);
    // Only the first request's media is checked; it must hold an image.
    EXPECT_TRUE(std::get_if<kit::WeChatImage>(&world.weChat->sentRequests[0].message.media));
    EXPECT_EQ(captureCodes(), (std::vector<std::string>{"EIA", "EIA"}));
}

}  // namespace
