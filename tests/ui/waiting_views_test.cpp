// Waiting and alert views: the indicator's layouts by type, the cross, the failure notice, the
// spinner view, the load mask and the short confirmation.
#include <gtest/gtest.h>

#include "kit/ui/controls/activity_indicator.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "tests/ui/component_fixture.h"
#include "ui/masks/auto_dismiss_alert.h"
#include "ui/masks/load_mask_view.h"
#include "ui/waiting/loading_animation_view.h"
#include "ui/waiting/loading_view.h"

namespace {

using testing_support::ComponentTest;

// A delegate stub: answers is what it reports for responding to the close call, and closed counts
// the calls that reach it.
struct Waiter : LoadingAnimationViewDelegate {
    explicit Waiter(bool answers = true) : answers(answers) {}
    void modalBlackBackGroundViewClosed() override { ++closed; }
    bool respondsToModalBlackBackGroundViewClosed() const override { return answers; }
    bool answers;
    int closed = 0;
};

// Builds on ComponentTest, which supplies the stack, ui, context and codes used below; indicator
// is a fresh LoadingAnimationView for each test.
class WaitingViewsTest : public ComponentTest {
protected:
    // A button on the screen under the indicator; counts the taps that reach it.
    int screenTaps() {
        // The button is made once and added to the top screen's view; later calls only tap it, so
        // taps is a running total.
        if (!screenButton) {
            screenButton = kit::Button::create(kit::ButtonType::Custom, {0, 100, 60, 60});
            screenButton->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { ++taps; });
            stack->topViewController()->view()->addSubview(screenButton);
        }
        // The button's centre in window coordinates; a dimming layer over it keeps the tap from
        // reaching the button.
        ui.tap(screenButton->convertPointTo({30, 30}, nullptr));
        return taps;
    }
    std::shared_ptr<kit::Button> screenButton;
    int taps = 0;
    std::shared_ptr<LoadingAnimationView> indicator = std::make_shared<LoadingAnimationView>();
};

TEST_F(WaitingViewsTest, CommonPanelIsASquareAroundImageAndLabel) {
    // One, six and sixteen characters, so the label is tried both narrower and wider than the
    // 70-wide image.
    for (const std::string text : {"载", "正在加载...", "正在为您加载更多的数据请稍候片刻"}) {
        SCOPED_TRACE(text);
        indicator->showLoadingViewWithText(text);
        kit::Rect label = indicator->animateLoadingLabel()->frame();
        kit::Rect panel = indicator->bgImageView()->frame();
        // The indicator's top sits at (460 - 70) / 2 - 45 = 150.
        EXPECT_FLOAT_EQ(indicator->aiv()->frame().origin.y, (460 - 70) / 2.0f - 45);
        // The 70 × 70 image is centred on 160 in a 320 width: 125 + 35.
        EXPECT_EQ(indicator->imageView()->frame(), (kit::Rect{125, 2, 70, 70}));
        // The label is at most 119 wide, centred across 320 and centred down the band from 65 to
        // 112.
        EXPECT_LE(label.size.width, 119);
        EXPECT_FLOAT_EQ(label.origin.x, (320 - label.size.width) / 2);
        EXPECT_FLOAT_EQ(label.origin.y, 65 + (112 - 65 - label.size.height) / 2);
        // The panel starts 13 left of the label and is a square of side max(label width, 70) + 26:
        // a 100-wide label gives 126, from 13 left of it, centred on 160 as the check below
        // requires for labels wider than 70.
        EXPECT_FLOAT_EQ(panel.origin.x, label.origin.x - 13);
        EXPECT_FLOAT_EQ(panel.size.width, std::max(label.size.width, 70.0f) + 26);
        EXPECT_FLOAT_EQ(panel.size.height, panel.size.width);
        if (label.size.width > 70) {
            EXPECT_FLOAT_EQ(panel.origin.x + panel.size.width / 2, 160);
        }
        // Inline the panel has no image, and the indicator is attached to no view: the caller adds
        // it.
        EXPECT_EQ(indicator->bgImageView()->image, nullptr) << "no panel inline";
        EXPECT_TRUE(indicator->isLoading());
        EXPECT_TRUE(indicator->imageView()->isAnimating());
        // While loading the image animates three frames.
        EXPECT_EQ(indicator->imageView()->animationImages.size(), 3u);
        EXPECT_EQ(indicator->aiv()->superview(), nullptr) << "the caller adds it";
    }
}

// With the cross, the text keeps at least 8 from the panel's left edge and from the separator,
// centred in the panel's first 119 points.
TEST_F(WaitingViewsTest, TextBesideTheCrossKeepsClearOfThePanelEdgeAndTheSeparator) {
    for (const std::string text : {"载", "正在提交，请稍候...", "酒店订单更新中,请稍候..."}) {
        SCOPED_TRACE(text);
        indicator->showModalBlackBgWithCancelBtnLoadingViewWithText(text);
        const kit::Rect label = indicator->animateLoadingLabel()->frame();
        const kit::Rect panel = indicator->bgImageView()->frame();
        const float line = indicator->verticalLine()->frame().origin.x;
        EXPECT_GE(label.origin.x - panel.origin.x, 8);
        EXPECT_GE(line - (label.origin.x + label.size.width), 8);
        EXPECT_FLOAT_EQ(label.origin.x + label.size.width / 2, panel.origin.x + 119 / 2.0f);
        // Hidden between cases so each text starts from a fresh show.
        indicator->hideLoadingView();
    }
}

// Three cases: a delegate that answers, one that does not, and none; only the first gets the close
// call, and only then is EHA recorded.
TEST_F(WaitingViewsTest, CrossClosesTheModalIndicatorAndTellsADelegateThatAnswers) {
    struct Case {
        bool hasDelegate, answers;
        std::vector<std::string> codes;
        int closed;
    };
    for (const Case& c : {Case{true, true, {"EHA"}, 1}, Case{true, false, {}, 0}, Case{false, false, {}, 0}}) {
        // The trace number is 3, 2 or 0 for the three cases.
        SCOPED_TRACE(c.hasDelegate * 2 + c.answers);
        // Cleared so each case sees only its own records.
        codes().clear();
        auto waiter = std::make_shared<Waiter>(c.answers);
        if (c.hasDelegate) indicator->setDelegate(waiter);
        indicator->showModalBlackBgWithCancelBtnLoadingView();
        // The modal type puts a dimming view on the navigation view and the indicator inside it.
        EXPECT_EQ(indicator->dimView()->superview(), stack->view().get());
        EXPECT_EQ(indicator->aiv()->superview(), indicator->dimView().get());
        // The panel, 174 wide and centred on 160 (73 + 87), holds the image at 97.5 and the
        // separator at 192, 119 into the panel.
        EXPECT_EQ(indicator->bgImageView()->frame(), (kit::Rect{73, 0, 174, 112}));
        EXPECT_FLOAT_EQ(indicator->imageView()->frame().origin.x, 97.5f);
        ASSERT_TRUE(indicator->crossBtn());
        EXPECT_FALSE(indicator->verticalLine()->hidden);
        EXPECT_EQ(indicator->verticalLine()->frame(), (kit::Rect{192, 0, 1, 112}));
        // The dimming covers the screen button, so the tap never reaches it.
        EXPECT_EQ(screenTaps(), 0) << "the dimming swallows the touch";
        EXPECT_TRUE(ui.tap(*indicator->crossBtn()));
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(waiter->closed, c.closed);
        // Closing stops loading, removes the dimming and drops the delegate, which reads as
        // expired though waiter is still alive here.
        EXPECT_FALSE(indicator->isLoading());
        EXPECT_EQ(indicator->dimView()->superview(), nullptr);
        EXPECT_TRUE(indicator->delegate().expired());
    }
}

// Showing the dark type after the cross type hides cross and separator and brings the square panel
// back.
TEST_F(WaitingViewsTest, LaterTypesHideTheCrossAndInlineLeavesNoDimming) {
    indicator->showModalBlackBgWithCancelBtnLoadingView();
    indicator->showModalBlackBgLoadingView();
    EXPECT_TRUE(indicator->crossBtn()->hidden);
    EXPECT_TRUE(indicator->verticalLine()->hidden);
    EXPECT_FLOAT_EQ(indicator->bgImageView()->frame().size.width,
                    indicator->bgImageView()->frame().size.height);
    // Showing the same dark type again reuses the dimming layer, so the host's subview count is
    // unchanged.
    size_t hostViews = stack->view()->subviews().size();
    indicator->showModalBlackBgLoadingView();
    EXPECT_EQ(stack->view()->subviews().size(), hostViews) << "one dimming layer";
    EXPECT_EQ(indicator->animateLoadingLabel()->textColor, kit::Color::whiteColor());

    // The inline type takes the dimming away.
    indicator->showLoadingView();
    EXPECT_EQ(indicator->dimView()->superview(), nullptr);
    EXPECT_EQ(indicator->type(), LoadingAnimationView::Plain);
}

// A failure stops loading and animation, hides the cross and writes the message, but keeps the
// dimming, so taps stay blocked until hideLoadingView.
TEST_F(WaitingViewsTest, FailureNoticeKeepsTheScreenBlockedUntilHidden) {
    indicator->showModalBlackBgWithCancelBtnLoadingView();
    indicator->showFailPrompt("加载失败");
    EXPECT_FALSE(indicator->isLoading());
    EXPECT_FALSE(indicator->imageView()->isAnimating());
    EXPECT_TRUE(indicator->crossBtn()->hidden);
    EXPECT_EQ(indicator->bgImageView()->image, nullptr);
    EXPECT_EQ(indicator->animateLoadingLabel()->text, "加载失败");
    EXPECT_EQ(indicator->dimView()->superview(), stack->view().get());
    EXPECT_EQ(screenTaps(), 0);
    indicator->hideLoadingView();
    EXPECT_EQ(indicator->dimView()->superview(), nullptr);
    // Once hidden, the same tap reaches the button, the first to do so.
    EXPECT_EQ(screenTaps(), 1);
}

TEST_F(WaitingViewsTest, NegativeOriginStopsAfterTheDimming) {
    // With a negative origin the type is set and the dimming added, but nothing starts and no text
    // is set; hideLoadingView clears the dimming.
    indicator->showLoadingViewWithFrameOriginY(-1, "x", kit::Color::black(), 1);
    EXPECT_EQ(indicator->type(), 1);
    EXPECT_EQ(indicator->dimView()->superview(), stack->view().get());
    EXPECT_FALSE(indicator->isLoading());
    EXPECT_TRUE(indicator->animateLoadingLabel()->text.empty());
    indicator->hideLoadingView();
}

TEST_F(WaitingViewsTest, SpinnerViewCentresSpinnerAndText) {
    // A LoadingView starts 320 × 45 at the origin.
    LoadingView loading;
    EXPECT_EQ(loading.frame(), (kit::Rect{0, 0, 320, 45}));
    loading.showLoadingView();
    kit::Rect spinner = loading.activityIndicatorView()->frame();
    kit::Rect label = loading.loadLabel()->frame();
    EXPECT_EQ(loading.loadLabel()->text, "正在加载...");
    // Shown, it moves down to 460 / 2 - 55 = 175.
    EXPECT_FLOAT_EQ(loading.frame().origin.y, 460 / 2.0f - 55);
    // The 20-wide spinner, a 10 gap and the label are centred as one group in 320, so the label
    // starts 30 after the spinner.
    EXPECT_FLOAT_EQ(spinner.origin.x, (320 - (20 + 10 + label.size.width)) / 2);
    EXPECT_FLOAT_EQ(label.origin.x, spinner.origin.x + 30);
    // The background starts 8 before the spinner and is label width plus 46: 8 + 20 + 10 + label +
    // 8.
    EXPECT_EQ(loading.bgImageView()->frame(),
              (kit::Rect{spinner.origin.x - 8, 0, label.size.width + 46, 45}));
    EXPECT_TRUE(loading.activityIndicatorView()->isAnimating());
    EXPECT_TRUE(loading.isLoading());

    auto host = std::make_shared<kit::View>(kit::Rect{0, 0, 320, 400});
    // The dark variant goes into the given host with a background image, a white spinner and white
    // text.
    loading.showBlackBgLoadingViewWithFrameOriginY(100, "请稍候", host);
    EXPECT_EQ(loading.aiv()->superview(), host.get());
    EXPECT_TRUE(loading.bgImageView()->image);
    EXPECT_EQ(loading.activityIndicatorView()->style(), kit::ActivityIndicatorStyle::White);
    EXPECT_EQ(loading.loadLabel()->textColor, kit::Color::whiteColor());
    loading.hideLoadingView();
    // Hiding detaches it and stops the spinner.
    EXPECT_EQ(loading.aiv()->superview(), nullptr);
    EXPECT_FALSE(loading.activityIndicatorView()->isAnimating());
}

TEST_F(WaitingViewsTest, LoadMaskListsItselfAndGoesASecondAfterAFailure) {
    // Showing the context's load mask adds it to the navigation view at full 320 × 480 and lists
    // it among the context's full-screen views.
    auto mask = context->loadMaskView();
    mask->show();
    EXPECT_EQ(mask->superview(), stack->view().get());
    EXPECT_EQ(mask->frame(), (kit::Rect{0, 0, 320, 480}));
    EXPECT_EQ(context->fullScreenViewArray().size(), 1u);
    EXPECT_EQ(mask->loadAnimationView()->aiv()->superview(), mask.get());
    // Its indicator sits inside the mask at y 195.
    EXPECT_FLOAT_EQ(mask->loadAnimationView()->aiv()->frame().origin.y, 195);
    // After a failure it stays about a second: still up at 0.9 s, gone and unlisted by 1.1 s.
    mask->showFailPrompt("网络不给力");
    ui.advance(0.9);
    EXPECT_TRUE(mask->isShowing());
    ui.advance(0.2);
    EXPECT_FALSE(mask->isShowing());
    EXPECT_TRUE(context->fullScreenViewArray().empty());

    // Shown again within the second, it stays.
    mask->show();
    mask->showFailPrompt("网络不给力");
    // Showing it again after the failure cancels the pending removal: two seconds on it is still
    // up, so it is hidden by hand.
    mask->show();
    ui.advance(2);
    EXPECT_TRUE(mask->isShowing());
    mask->hide();
}

TEST_F(WaitingViewsTest, ConfirmationIsGoneAfterPoint45Seconds) {
    // The empty message must give the same one-line alert as a real one.
    for (const std::string message : {"已收藏", ""}) {
        // The alert has no title and no buttons, is 60 high, and is listed once among the
        // context's alerts.
        context->autoDismissAlert()->showAlertViewWithMsg(message);
        auto alert = context->autoDismissAlert()->currentAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "");
        EXPECT_EQ(alert->message(), message);
        EXPECT_EQ(alert->numberOfButtons(), 0);
        EXPECT_FLOAT_EQ(alert->frame().size.height, 60) << "one line";
        EXPECT_EQ(context->alertViewArray().size(), 1u);
        // Still up at 0.44 s, gone by 0.46 s, and taken out of the context's list as it goes.
        ui.advance(0.44);
        EXPECT_EQ(ui.alerts().size(), 1u);
        ui.advance(0.02);
        EXPECT_TRUE(ui.alerts().empty());
        EXPECT_FALSE(context->autoDismissAlert()->currentAlert());
        EXPECT_TRUE(context->alertViewArray().empty()) << "unlisted when it goes";
    }
}

}  // namespace
