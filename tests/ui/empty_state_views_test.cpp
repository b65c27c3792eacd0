// Empty-state and guidance views: the no-result view's texts and tap area, one-time guidance
// overlays, the marquee and the self-removing tip picture.
#include <gtest/gtest.h>

#include "context/config_manage.h"
#include "context/soft_setting_config.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "tests/ui/component_fixture.h"
#include "ui/masks/auto_disappear_image_view.h"
#include "ui/waiting/lamp_view.h"
#include "ui/lists/poi_no_result_view.h"
#include "ui/masks/prompt_view.h"

namespace {

using testing_support::ComponentTest;

// The view of the root controller that the fixture put on the navigation stack.
class EmptyStateViewsTest : public ComponentTest {
protected:
    kit::View& screen() { return *stack->topViewController()->view(); }
};

// addTarget binds reload on a shared owner, so each tap that lands adds one to taps.
TEST_F(EmptyStateViewsTest, NoResultViewTextsAndWholeViewTapArea) {
    struct Reloader {
        void reload() { ++taps; }
        int taps = 0;
    };
    auto reloader = std::make_shared<Reloader>();
    auto view = std::make_shared<POINoResultView>(kit::Rect{0, 100, 320, 300});
    screen().addSubview(view);
    view->addTarget(reloader, &Reloader::reload);
    EXPECT_EQ(view->refreshTransparentBtn()->frame(), view->bounds());

    // showView(false) shows the network-problem text and showView(true) shows the configured
    // no-data text; the image keeps the same frame in both.
    view->showView(false);
    kit::Rect image = view->imgView()->frame();
    EXPECT_EQ(view->noResultLabel()->text, POINoResultView::kNetProblemText);
    view->showView(true);
    EXPECT_EQ(view->imgView()->frame(), image);
    EXPECT_EQ(view->noResultLabel()->text, context->languageConfig()->getConfigStringValueFromKey("noPoiDataReceived"));
    kit::Rect label = view->noResultLabel()->frame();
    // The label is centred in the 320-wide view, 8 below the image. The image's y is (460 - 70) /
    // 2 - 45 = 150.
    EXPECT_FLOAT_EQ(label.origin.x, (320 - label.size.width) / 2);
    EXPECT_FLOAT_EQ(label.origin.y, image.origin.y + image.size.height + 8);
    EXPECT_FLOAT_EQ(image.origin.y, (460 - 70) / 2.0f - 45);

    // Every part of the view takes the tap, also the part beyond its frame's offset.
    kit::Rect onScreen = view->convertRectTo(view->bounds(), nullptr);
    // Points near two corners and at the centre, offset into window coordinates; each one must
    // reach the transparent button.
    for (kit::Point p : {kit::Point{5, 5}, kit::Point{160, 150}, kit::Point{315, 295}})
        EXPECT_TRUE(ui.tap(kit::Point{onScreen.origin.x + p.x, onScreen.origin.y + p.y}));
    EXPECT_EQ(reloader->taps, 3);
    // A new frame resizes the button to the new bounds.
    view->setFrame({0, 50, 320, 200});
    EXPECT_EQ(view->refreshTransparentBtn()->frame(), (kit::Rect{0, 0, 320, 200}));
}

// The key is set to YES before each run. show() puts the prompt on the stack's view and in the
// context's full-screen list. The first tap writes NO to the settings file, read back here from
// disk, and takes the prompt out of the list at once. The prompt stays in the view while it fades
// and is gone after 0.6 s. Only then is the delegate told, and only if one was set.
TEST_F(EmptyStateViewsTest, GuidanceWritesNoAtTheFirstTapThenFadesAndTells) {
    struct Screen : PromptViewDelegate {
        void handlePromptViewEvent(PromptView&) override { ++told; }
        int told = 0;
    };
    for (bool withDelegate : {true, false}) {
        SCOPED_TRACE(withDelegate);
        const std::string key = withDelegate ? "showMainPagePrompt" : "showResultMapPrompt";
        context->softSettingConfig()->setValue(std::string("YES"), key);
        auto screenDelegate = std::make_shared<Screen>();
        auto prompt = PromptView::initWithKey(key);
        if (withDelegate) prompt->setDelegate(screenDelegate);
        prompt->addImageWithName("loadingFailImage", {100, 100});
        prompt->show();
        EXPECT_EQ(prompt->superview(), stack->view().get());
        EXPECT_EQ(context->fullScreenViewArray().size(), 1u);
        EXPECT_FLOAT_EQ(prompt->button()->alpha, 0.5f);

        // The tap at (110, 110) lies inside the image added at (100, 100), yet it still reaches
        // the prompt.
        EXPECT_TRUE(ui.tap(kit::Point{110, 110})) << "the image lets the tap through";
        ConfigManage onDisk(docs / SoftSettingConfig::kFileName);
        EXPECT_EQ(onDisk.getConfigStringValueFromKey(key), "NO");
        EXPECT_TRUE(context->fullScreenViewArray().empty());
        EXPECT_EQ(prompt->superview(), stack->view().get()) << "still fading";
        ui.advance(0.6);
        EXPECT_EQ(prompt->superview(), nullptr);
        EXPECT_EQ(screenDelegate->told, withDelegate ? 1 : 0);
    }
    // Passing false gives a clear button background instead of the dimmed one.
    auto clear = PromptView::initWithKey("showCarBiasPrompt", false);
    EXPECT_EQ(clear->button()->backgroundColor, kit::Color::clear());
}

// textOfWidth appends "x" until the measured text is wider than the bound. Text that fits the
// 200-wide lamp stays still at x 0. Just over 200, the expected 10 s is a floor, since width * 10
// / 320 would give only about 6.3. Past 640 the time is width * 10 / 320, for example 21.875 s at
// 700. Empty text is ignored.
TEST_F(EmptyStateViewsTest, MarqueeScrollsOnlyTextsWiderThanTheView) {
    auto lamp = std::make_shared<LampView>(kit::Rect{0, 0, 200, 20});
    lamp->setFont(kit::Font::system(14), kit::Color::black());
    auto& measurer = kit::Application::shared().textMeasurer();
    auto textOfWidth = [&](float atLeast) {
        std::string t;
        while (measurer.width(t, lamp->leftLabel()->font) <= atLeast) t += "x";
        return t;
    };
    std::string narrow = "短";
    lamp->setLabelText(narrow);
    EXPECT_EQ(lamp->passSeconds(), 0);
    EXPECT_FLOAT_EQ(lamp->leftLabel()->frame().origin.x, 0);

    std::string wide = textOfWidth(200);
    lamp->setLabelText(wide);
    EXPECT_EQ(lamp->passSeconds(), 10);
    EXPECT_LT(lamp->leftLabel()->frame().origin.x, 0) << "moving left";

    std::string veryWide = textOfWidth(640);
    lamp->setLabelText(veryWide);
    float width = lamp->leftLabel()->frame().size.width;
    EXPECT_DOUBLE_EQ(lamp->passSeconds(), width * 10.0 / 320.0);
    EXPECT_FLOAT_EQ(lamp->leftLabel()->frame().origin.x, -width);

    lamp->setLabelText("");
    EXPECT_EQ(lamp->leftLabel()->text, veryWide);
    EXPECT_GT(lamp->passSeconds(), 20);
}

// The tip is centred and its bottom edge sits 55 above 460. A second add at 2 s restarts the 3 s
// timer: the tip is still there at 4.9 s and gone at 5.1 s.
TEST_F(EmptyStateViewsTest, TipPictureGoesThreeSecondsAfterTheLastAdd) {
    auto tip = std::make_shared<AutoDisappearImageView>("loadingFailImage");
    ASSERT_TRUE(tip->image);
    kit::Size size = tip->image->size();
    EXPECT_EQ(tip->frame(), (kit::Rect{(320 - size.width) / 2, 460 - 55 - size.height, size.width, size.height}));
    auto host = stack->topViewController()->view();
    tip->addSelfToView(host);
    ui.advance(2);
    tip->addSelfToView(host);
    ui.advance(2.9);
    EXPECT_EQ(tip->superview(), host.get());
    ui.advance(0.2);
    EXPECT_EQ(tip->superview(), nullptr);
}

}  // namespace
