// The window's frames: composed only when what they show changed, at most once a refresh.
#include <gtest/gtest.h>

#include <memory>

#include "kit/gfx/image.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/view_renderer.h"
#include "kit/ui/base/window.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/controls/text_field.h"
#include "kit/window/frame_pacer.h"
#include "tests/support/ui_driver.h"

using namespace kit;
using testing_support::UiDriver;

namespace {

constexpr double kRefresh = 1.0 / 60.0;

// A screen with a label, a picture and a text field, its frames composed by a pacer as the
// desktop window composes them: drawn for real, so marks for redrawing are cleared.
struct Screen {
    UiDriver ui;
    std::shared_ptr<Label> label = make<Label>(Rect(10, 40, 300, 30));
    std::shared_ptr<ImageView> picture = make<ImageView>(Rect(10, 80, 40, 40));
    std::shared_ptr<View> hiddenBox = make<View>(Rect(10, 130, 40, 40));
    std::shared_ptr<TextField> field = make<TextField>(Rect(10, 200, 300, 31));
    std::shared_ptr<FramePacer> pacer;
    int composed = 0;

    Screen() {
        label->text = "站点";
        hiddenBox->hidden = true;
        for (auto& v : std::vector<ViewPtr>{label, picture, hiddenBox, field}) ui.window().addSubview(v);
        pacer = FramePacer::create(
            RunLoop::main(),
            [this] {
                auto f = ViewRenderer::fingerprint(ui.window());
                return FramePacer::Scene{f.sum, f.animating};
            },
            [this](bool) {
                ++composed;
                ViewRenderer::render(ui.window(), 1, true);
            });
        pacer->frameIfChanged(true);
        composed = 0;
    }
    // The loop's turns over the time, each followed by the look the window takes before waiting.
    int turnsOver(double seconds) {
        const int before = composed;
        for (int turn = 0, turns = int(seconds / kRefresh + 0.5); turn < turns; ++turn) {
            ui.advance(kRefresh);
            pacer->frameIfChanged();
        }
        return composed - before;
    }
};

TEST(FramePacer, AnIdleWindowComposesNothingHoweverManyTimersTick) {
    Screen s;
    // Timers that find nothing to do, as the map's blink does off its compass state, and one
    // that marks a view no frame shows.
    int ticks = 0;
    auto quiet = Timer::schedule(0.5, true, [&](Timer&) { ++ticks; });
    auto unseen = Timer::schedule(0.25, true, [&](Timer&) { s.hiddenBox->setNeedsDisplay(); });
    EXPECT_EQ(s.turnsOver(10), 0);
    EXPECT_GE(ticks, 19) << "the timers ran";
    quiet->invalidate();
    unseen->invalidate();
}

TEST(FramePacer, EachChangeComposesOneFrameAtMostOnceARefresh) {
    Screen s;
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"a text set straight into its label", [&] { s.label->text = "公交站"; }},
        {"a label's colour", [&] { s.label->textColor = Color::rgb(0xff0000); }},
        {"a picture put in", [&] { s.picture->image = Image::blank({4, 4}, 1, true); }},
        {"a view shown", [&] { s.hiddenBox->hidden = false; }},
        {"a view moved", [&] { s.hiddenBox->setFrame(Rect(20, 130, 40, 40)); }},
        {"a view marked for redrawing", [&] { s.label->setNeedsDisplay(); }},
        {"a view taken away", [&] { s.hiddenBox->removeFromSuperview(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunLoop::main().post(c.change);
        EXPECT_EQ(s.turnsOver(1), 1);
    }
    // Two changes inside one refresh: the second waits for the next refresh, then one frame.
    RunLoop::main().post([&] { s.label->text = "一"; });
    s.ui.advance(0.001);
    s.pacer->frameIfChanged();
    EXPECT_EQ(s.composed, int(cases.size()) + 1);
    RunLoop::main().post([&] { s.label->text = "二"; });
    s.ui.advance(0.001);
    s.pacer->frameIfChanged();
    EXPECT_EQ(s.composed, int(cases.size()) + 1) << "sooner than a refresh after the last frame";
    EXPECT_EQ(s.turnsOver(1), 1);
}

TEST(FramePacer, TheCaretBlinksAFrameEachHalfSecondWhileEditing) {
    Screen s;
    ASSERT_TRUE(s.ui.tap(*s.field));
    s.pacer->frameIfChanged();
    EXPECT_EQ(s.turnsOver(1.75), 3);
    s.field->resignFirstResponder();
    s.pacer->frameIfChanged();
    EXPECT_EQ(s.turnsOver(5), 0) << "editing over, the window rests";
}

TEST(FramePacer, AnImageAnimationComposesItsFramesWithNoOtherWork) {
    Screen s;
    s.picture->animationImages = {Image::blank({4, 4}, 1, true), Image::blank({4, 4}, 1, false)};
    s.picture->animationDuration = 0.5;  // a frame each quarter second
    s.picture->animationRepeatCount = 2;
    s.picture->startAnimating();
    RunLoop::main().post([] {});
    // Its first picture, three more over the second the two rounds last, the plain view after.
    EXPECT_EQ(s.turnsOver(1.5), 5);
    EXPECT_EQ(s.turnsOver(2), 0);
}

}  // namespace
