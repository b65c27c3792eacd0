/*
 * Drives alert views and action sheets through the test UI driver and checks the order of their
 * delegate callbacks, their button numbering and what keeps them alive. AlertLog records every
 * callback as a string and can resize an alert while it is about to appear. The driver taps
 * buttons by title or index and advances the clock. A shown panel outlives the test's pointer: it
 * leaves the driver's list when dismissed, but is freed only after a clock advance, or once its
 * window and the application's list are gone.
 */
#include <gtest/gtest.h>

#include <optional>

#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/containers/alert_view.h"
#include "tests/support/ui_driver.h"

using namespace kit;
using testing_support::UiDriver;

namespace {

// Implements both delegate protocols so that one log shows alert and sheet callbacks together.
// resizeTo stays empty unless a test sets it, and only then does willPresent replace the alert's
// frame.
struct AlertLog : AlertViewDelegate, ActionSheetDelegate {
    std::vector<std::string> log;
    Rect resizeTo;
    void alertViewClickedButtonAtIndex(AlertView&, int i) override { log.push_back("clicked " + std::to_string(i)); }
    void willPresentAlertView(AlertView& a) override {
        log.push_back("willPresent");
        if (!resizeTo.isEmpty()) a.setFrame(resizeTo);
    }
    void alertViewWillDismiss(AlertView&, int i) override { log.push_back("willDismiss " + std::to_string(i)); }
    void alertViewDidDismiss(AlertView&, int i) override { log.push_back("didDismiss " + std::to_string(i)); }
    void actionSheetClickedButtonAtIndex(ActionSheet&, int i) override { log.push_back("sheet " + std::to_string(i)); }
    void actionSheetDidDismiss(ActionSheet&, int i) override { log.push_back("sheetGone " + std::to_string(i)); }
};

// Only a tap through the driver produces the clicked callback. Dismissing by code skips it but
// still sends willDismiss and didDismiss with the given index, and a second dismissal by code
// sends nothing more.
TEST(Alerts, OnlyATapReportsAButton) {
    struct Case {
        const char* name;
        std::function<void(UiDriver&, AlertView&)> act;
        std::vector<std::string> expected;
    } cases[] = {
        {"tap cancel", [](UiDriver& ui, AlertView&) { EXPECT_TRUE(ui.tapAlertButton("取消")); },
         {"willPresent", "clicked 0", "willDismiss 0", "didDismiss 0"}},
        {"tap other", [](UiDriver& ui, AlertView&) { EXPECT_TRUE(ui.tapAlertButton(2)); },
         {"willPresent", "clicked 2", "willDismiss 2", "didDismiss 2"}},
        {"by code", [](UiDriver&, AlertView& a) { a.dismissWithClickedButtonIndex(0, true); },
         {"willPresent", "willDismiss 0", "didDismiss 0"}},
        {"twice by code", [](UiDriver&, AlertView& a) {
             a.dismissWithClickedButtonIndex(1, false);
             a.dismissWithClickedButtonIndex(1, false);
         },
         {"willPresent", "willDismiss 1", "didDismiss 1"}},
    };
    // Each case builds a fresh driver and an alert with a cancel title and two others. Cancel
    // takes index 0 and the others 1 and 2, so tapping index 2 picks "again".
    for (auto& c : cases) {
        UiDriver ui;
        auto d = std::make_shared<AlertLog>();
        std::string cancel = "取消";
        auto alert = AlertView::create("标题", "message", d, &cancel, {"ok", "again"});
        EXPECT_EQ(alert->cancelButtonIndex, 0);
        EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
        alert->show();
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(ui.alerts().size(), 1u);
        // From here on the alert is watched only weakly. After the case dismisses it, the driver's
        // list is empty at once, but the panel is freed only at ui.advance(0).
        std::weak_ptr<AlertView> weak = alert;
        alert.reset();  // the application keeps a shown alert
        ASSERT_FALSE(weak.expired());
        c.act(ui, *weak.lock());
        EXPECT_EQ(d->log, c.expected) << c.name;
        EXPECT_TRUE(ui.alerts().empty());
        ui.advance(0);
        EXPECT_TRUE(weak.expired()) << c.name;
    }
}

// With no cancel title and no other buttons, the alert has zero buttons and both indices are -1.
// The frame set in willPresent survives showing, and dismissing by code with index 0 still sends
// both dismiss callbacks.
TEST(Alerts, ButtonlessAlertKeepsTheFrameItsHookGave) {
    UiDriver ui;
    auto d = std::make_shared<AlertLog>();
    d->resizeTo = Rect(10, 200, 150, 60);
    auto alert = AlertView::create("", "saved", d);
    EXPECT_EQ(alert->numberOfButtons(), 0);
    EXPECT_EQ(alert->cancelButtonIndex, -1);
    EXPECT_EQ(alert->firstOtherButtonIndex(), -1);
    alert->show();
    EXPECT_EQ(alert->frame(), Rect(10, 200, 150, 60));
    EXPECT_FALSE(ui.tapAlertButton(0));
    // Taps around an alert reach nothing behind it.
    bool reached = false;
    auto behind = Button::create(ButtonType::Custom, Rect(0, 0, 320, 100));
    behind->addAction(ControlEventTouchUpInside, [&](Control&) { reached = true; });
    ui.window().insertSubview(behind, 0);
    // The point (50, 50) lies inside the button inserted beneath the alert, yet its action does
    // not run.
    ui.tap(Point{50, 50});
    EXPECT_FALSE(reached);
    alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(d->log, (std::vector<std::string>{"willPresent", "willDismiss 0", "didDismiss 0"}));
}

// An action sheet numbers the destructive button first, then the others, and puts cancel last:
// destructive 0, the two others 1 and 2, cancel 3.
TEST(Alerts, ActionSheetPutsCancelLast) {
    UiDriver ui;
    auto d = std::make_shared<AlertLog>();
    std::string cancel = "取消", destroy = "删除";
    auto sheet = ActionSheet::create("分享", d, &cancel, &destroy, {"微信", "短信"});
    EXPECT_EQ(sheet->destructiveButtonIndex, 0);
    EXPECT_EQ(sheet->cancelButtonIndex, 3);
    sheet->showInView(&ui.window());
    // The sheet is placed so that its bottom edge is at y 480.
    EXPECT_EQ(sheet->frame().maxY(), 480);
    // Tapping the second other button reports index 2 and dismisses the sheet. The later dismissal
    // by code with the cancel index therefore adds nothing to the log.
    EXPECT_TRUE(ui.tapSheetButton("短信"));
    sheet->dismissWithClickedButtonIndex(3, true);  // already gone: nothing more
    EXPECT_EQ(d->log, (std::vector<std::string>{"sheet 2", "sheetGone 2"}));
}

// Nothing holds a shown panel but its window (through the backdrop) and the application's list:
// once both and its owner are gone, the panel, its backdrop and its owner are freed.
TEST(Alerts, ShownPanelsAreFreedWithTheirWindowAndOwner) {
    // Runs once with a driver window and once after Application::reset with none. Without a window
    // the panels get no backdrop, so both backdrop weak pointers stay default and count as
    // expired.
    for (bool inWindow : {true, false}) {
        SCOPED_TRACE(inWindow ? "in a window" : "without a window");
        std::weak_ptr<View> alertGone, sheetGone, alertBackdrop, sheetBackdrop;
        std::weak_ptr<AlertLog> ownerGone;
        {
            // Held in an optional so that the driver leaving the block can stand for the window
            // going away.
            std::optional<UiDriver> ui;
            if (inWindow) ui.emplace();
            else Application::reset();
            auto owner = std::make_shared<AlertLog>();  // a screen keeping what it shows
            std::string cancel = "取消";
            auto alert = AlertView::create("标题", "message", owner, &cancel);
            auto sheet = ActionSheet::create("分享", owner, &cancel, nullptr, {"短信"});
            alert->show();
            sheet->showInView(inWindow ? &ui->window() : nullptr);
            ASSERT_TRUE(alert->isVisible() && sheet->isVisible());
            ASSERT_EQ(inWindow, alert->backdrop() != nullptr);
            if (inWindow) {
                // The backdrops are observed through shared_from_this so the test can confirm they
                // are freed along with their panels.
                alertBackdrop = alert->backdrop()->shared_from_this();
                sheetBackdrop = sheet->backdrop()->shared_from_this();
            }
            alertGone = alert;
            sheetGone = sheet;
            ownerGone = owner;
            owner.reset();
            alert.reset();
            sheet.reset();
            EXPECT_TRUE(ownerGone.expired()) << "a panel does not keep its delegate";
            EXPECT_FALSE(alertGone.expired()) << "a shown alert stays";
            EXPECT_FALSE(sheetGone.expired()) << "a shown sheet stays";
            // Without a window, only a second reset drops the application's list of shown panels.
            // In the window case, the driver leaving scope at the closing brace releases them.
            if (!inWindow) Application::reset();
        }
        EXPECT_TRUE(alertGone.expired());
        EXPECT_TRUE(sheetGone.expired());
        EXPECT_TRUE(alertBackdrop.expired());
        EXPECT_TRUE(sheetBackdrop.expired());
    }
}

}  // namespace
