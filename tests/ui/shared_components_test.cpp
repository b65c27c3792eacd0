// The shared screen pieces other folders build on: base screen, button bar, message alert,
// colour helper.
#include <gtest/gtest.h>

#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "kit/runloop/clock.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/base/window.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/temp_dir.h"
#include "ui/masks/auto_dismiss_alert.h"
#include "ui/base/base_view_controller.h"
#include "ui/buttons/buttons_view.h"
#include "ui/buttons/custom_segmented_control.h"
#include "ui/base/view_helper.h"
#include "tests/support/source_paths.h"

namespace {

// The action codes the context records, in order, in place of its log.
struct RecordingServices {
    // Filled by the context's record callback; held through a shared pointer so the callback set
    // up in SetUp can append to it.
    std::vector<std::string> records;
};

// Each test gets a context with no map or screens, pointed at loopback hosts, with its record
// callback feeding services, plus a visible key window the size of the screen.
class SharedComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Application state is reset first so nothing from an earlier test carries over, and the
        // paths are set before the context is built.
        kit::Application::reset();
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        // The lambda keeps its own copy of the shared pointer, so the records stay reachable for
        // as long as the context holds the callback.
        o.callbacks.addRecord = [s = services](const std::string& code) { s->records.push_back(code); };
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        context = std::make_unique<KovraMapInit>(o);
        window = std::make_shared<kit::Window>(kit::Application::shared().screenBounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Tear-down runs in reverse order: window, then context, then paths and application, so
        // nothing built on the context outlives it.
        window.reset();
        context.reset();
        kit::Paths::reset();
        kit::Application::reset();
    }
    testing_support::TempDir docs;
    // Time moves only through this clock: runUntilIdle and advance drive the pending work.
    kit::VirtualClock clock;
    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
    std::unique_ptr<KovraMapInit> context;
    std::shared_ptr<kit::Window> window;
};

TEST_F(SharedComponentsTest, ColourFromRgbText) {
    struct Case {
        uint32_t rgb;
        float r, g, b;
    };
    // The top byte of 0xFF123456 is ignored; only the low 24 bits give red, green and blue, each
    // byte divided by 255, and alpha is always 1.
    for (const Case& c : {Case{0x000000, 0, 0, 0}, Case{0xFF8000, 1, 128 / 255.0f, 0},
                          Case{0x31343B, 0x31 / 255.0f, 0x34 / 255.0f, 0x3B / 255.0f},
                          Case{0xFF123456, 0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f}}) {
        kit::Color color = ViewHelper::getUIColorOfRGBColor(c.rgb);
        EXPECT_FLOAT_EQ(color.r, c.r);
        EXPECT_FLOAT_EQ(color.g, c.g);
        EXPECT_FLOAT_EQ(color.b, c.b);
        EXPECT_FLOAT_EQ(color.a, 1);
    }
}

TEST_F(SharedComponentsTest, BackRecordsTheActionAndPopsUnlessAPushIsRunning) {
    auto root = std::make_shared<BaseViewController>();
    auto second = std::make_shared<BaseViewController>();
    auto navigation = std::make_shared<kit::NavigationController>(root);
    window->setRootViewController(navigation);
    // Pushed without animation, then the clock runs until idle, so the second screen is fully on
    // the stack before the back taps.
    navigation->pushViewController(second, false);
    clock.runUntilIdle();

    second->setTitle("标题");
    auto label = second->titleLabel();
    // A second setTitle reuses the same label and only changes its text, set in an 18-point bold
    // font.
    second->setTitle("Other");
    EXPECT_EQ(second->titleLabel(), label) << "the title label is installed once";
    EXPECT_EQ(second->navigationItem().titleView(), label);
    EXPECT_EQ(label->text, "Other");
    EXPECT_TRUE(label->font.bold);
    EXPECT_EQ(label->font.size, 18);

    // While the context's push flag is set, leftButtonItemClicked leaves the stack at two; once it
    // is cleared, the same call pops back to the root.
    context->isNavigationControllerIsPushing = true;
    second->leftButtonItemClicked();
    // One second of clock time lets any pop animation finish before the stack is counted.
    clock.advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    context->isNavigationControllerIsPushing = false;
    second->leftButtonItemClicked();
    clock.advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // A back tap while a push runs records nothing.
    EXPECT_EQ(services->records, (std::vector<std::string>{"EAE"}));
}

TEST_F(SharedComponentsTest, ButtonBarReportsTapsByIndexAndIgnoresBadIndexes) {
    struct Observer : ButtonsViewDelegate {
        void buttonsViewButtonLabelImageView(ButtonsView&, kit::Button&, LabelImgView& view) override {
            taps.push_back(view.tag);
        }
        std::vector<int> taps;
    };
    auto observer = std::make_shared<Observer>();
    auto first = ButtonProperty::buttonPropertyWithTitle("A", "", "", "");
    first->setDiabledTitleColor(kit::Color::gray());
    auto second = ButtonProperty::buttonPropertyWithTitle("B", "", "", "");
    // Two items across 300 points get 150 each, so the second starts at 150.
    auto bar = ButtonsView::create({0, 0, 300, 44}, observer, {first, second}, kit::Color::whiteColor());
    ASSERT_EQ(bar->labelImgViews().size(), 2u);
    EXPECT_FLOAT_EQ(bar->labelImgViews()[1]->frame().origin.x, 150);
    EXPECT_FLOAT_EQ(bar->labelImgViews()[1]->frame().size.width, 150);

    // A tap on an item's background button reports that item's tag, here 1.
    bar->labelImgViews()[1]->bgButton()->sendActions(kit::ControlEventTouchUpInside);
    EXPECT_EQ(observer->taps, std::vector<int>{1});

    // Indexes 2 and -1 lie outside the two items and are ignored; only index 0 is disabled, and
    // passing true enables it again.
    bar->setEnabled(false, 2);
    bar->setEnabled(false, -1);
    bar->setEnabled(false, 0);
    EXPECT_FALSE(bar->labelImgViews()[0]->bgButton()->enabled());
    EXPECT_TRUE(bar->labelImgViews()[1]->bgButton()->enabled());
    bar->setEnabled(true, 0);
    EXPECT_TRUE(bar->labelImgViews()[0]->bgButton()->enabled());
}

TEST_F(SharedComponentsTest, MessageAlertGoesAwayByItself) {
    AutoDismissAlert alert;
    alert.showAlertViewWithMsg("已提交");
    ASSERT_TRUE(alert.currentAlert());
    EXPECT_EQ(kit::Application::shared().visibleAlerts().size(), 1u);
    // The alert is still up 0.1 seconds before kShowSeconds and gone 0.1 seconds after, when it
    // also leaves the application's visible alerts.
    clock.advance(AutoDismissAlert::kShowSeconds - 0.1);
    EXPECT_TRUE(alert.currentAlert());
    clock.advance(0.2);
    EXPECT_FALSE(alert.currentAlert());
    EXPECT_TRUE(kit::Application::shared().visibleAlerts().empty());
}

}  // namespace

namespace {

TEST_F(SharedComponentsTest, TitleSegmentsSelectWithinRangeAndCallTheTarget) {
    struct Target {
        void changed(CustomSegmentedControl& c) { picked.push_back(c.getSelectedSegmentIndex()); }
        std::vector<int> picked;
    };
    auto target = std::make_shared<Target>();
    auto control = CustomTitleSegmentedControl::initSegmentedControlWithTitles({"全部", "已下载"});
    // The control is 180 by 32 and placed 6.5 down whatever the two titles say.
    EXPECT_EQ(control->frame(), (kit::Rect{0, 6.5f, 180, 32}));
    control->addTarget(target, &Target::changed);
    control->setSelectedSegmentIndex(0);
    // 2 and -1 are out of range for two segments, so the index stays at 0.
    control->setSelectedSegmentIndex(2);
    control->setSelectedSegmentIndex(-1);
    EXPECT_EQ(control->getSelectedSegmentIndex(), 0);
    // A tap on segment 1 calls the target with the new index and moves the selected look from
    // segment 0 to 1.
    control->segments()[1]->sendActions(kit::ControlEventTouchUpInside);
    EXPECT_EQ(target->picked, std::vector<int>{1});
    EXPECT_TRUE(control->segments()[1]->selected());
    EXPECT_FALSE(control->segments()[0]->selected());
    // Disabling the control disables its segments.
    control->setSegmentedcontrolEnabled(false);
    EXPECT_FALSE(control->segments()[0]->enabled());
}

}  // namespace
