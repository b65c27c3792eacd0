// Modal masks: showing and hiding by type, taps on the dimmed area and the content, re-showing
// after the context removed every overlay, and the table mask's panel and choices.
#include "tests/support/loopback_hosts.h"
#include "ui/masks/mask_view.h"

#include <gtest/gtest.h>

#include "context/auxiliary_func_alerts.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "tests/ui/component_fixture.h"
#include "ui/masks/mask_view_with_table.h"

namespace {

using testing_support::ComponentTest;

// Each callback appends one string to events. The row and cancel entries gain " shown" when mask
// is set and still showing at the moment of the call, so a test can tell whether the mask was
// hidden before or after the report.
struct Listener : MaskViewDelegate, MaskViewWithTableDelegate {
    void maskViewHide() override { events.push_back("hide"); }
    void maskTableCellClicked(int row) override {
        events.push_back("row " + std::to_string(row) + (mask && mask->isShowing() ? " shown" : ""));
    }
    void leftButtonClicked() override {
        events.push_back(std::string("cancel") + (mask && mask->isShowing() ? " shown" : ""));
    }
    std::vector<std::string> events;
    // Non-owning and left null unless a test assigns it; while null, no " shown" suffix is ever
    // added.
    MaskView* mask = nullptr;
};

// A panel that closes its own mask.
struct ClosingPanel : kit::View, CloseSender {
    ClosingPanel() : kit::View({0, 0, 320, 100}) {}
    // The mask hands itself in here when shown; the test at 116 checks that lock() gives back the
    // mask and closes it through this pointer.
    void setCloseListener(std::weak_ptr<CloseListener> l) override { listener = std::move(l); }
    std::weak_ptr<CloseListener> listener;
};

class MaskViewTest : public ComponentTest {
protected:
    // Content starts at y 50 with a default height of 100, so for show type 1 the shown position
    // works out to 480 - 100 = 380.
    std::shared_ptr<kit::View> panel(float height = 100) {
        auto view = std::make_shared<kit::View>(kit::Rect{0, 50, 320, height});
        view->backgroundColor = kit::Color::whiteColor();
        return view;
    }
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(MaskViewTest, ContentPositionsFollowShowAndHideTypes) {
    // Mask height 480: the 460-pt application frame plus the status bar.
    struct Case {
        int showType, hideType;
        float created, shown, hidden;  // content y
    };
    // Traced values: show type 0 keeps the content at y 50 throughout. Show type 1 creates it at
    // 480, the mask's bottom edge, and shows it at 380. After hiding, hide type 1 leaves it at 380
    // and hide type 0 moves it back to 480. Show type 2 creates it already at 380.
    for (const Case& c : {Case{0, 0, 50, 50, 50}, Case{1, 1, 480, 380, 380}, Case{1, 0, 480, 380, 480},
                          Case{2, 2, 380, 380, 380}}) {
        // The trace label packs both types, so the case with show 1 and hide 0 is reported as 10.
        SCOPED_TRACE(c.showType * 10 + c.hideType);
        auto content = panel();
        auto mask = MaskView::initWithContentView(content, c.showType, c.hideType);
        EXPECT_EQ(mask->frame(), (kit::Rect{0, 0, 320, 480}));
        EXPECT_FLOAT_EQ(content->frame().origin.y, c.created);
        mask->show();
        ui.settle();
        EXPECT_TRUE(mask->isShowing());
        EXPECT_EQ(mask->superview(), stack->view().get());
        EXPECT_FLOAT_EQ(content->frame().origin.y, c.shown);
        mask->hide();
        ui.settle();
        EXPECT_FALSE(mask->isShowing());
        EXPECT_EQ(mask->superview(), nullptr);
        EXPECT_FLOAT_EQ(content->frame().origin.y, c.hidden);
        EXPECT_FLOAT_EQ(content->alpha, 1);
        EXPECT_TRUE(context->fullScreenViewArray().empty());
    }
}

TEST_F(MaskViewTest, RepeatedShowOrHideChangesNothing) {
    auto mask = MaskView::initWithContentView(panel(), 0, 0);
    // Hiding a mask that was never shown must leave it without a superview.
    mask->hide();
    EXPECT_EQ(mask->superview(), nullptr);
    mask->show();
    ui.settle();
    mask->show();
    // If the second show restarted the fade, alpha would read below 1 here because no settle
    // follows the call.
    EXPECT_FLOAT_EQ(mask->contentView()->alpha, 1) << "no second fade-in";
    EXPECT_EQ(context->fullScreenViewArray().size(), 1u);
}

TEST_F(MaskViewTest, TapOnDimmedAreaClosesAndTellsTheDelegateTapOnContentDoesNot) {
    auto content = panel();
    auto button = kit::Button::create(kit::ButtonType::Custom, {10, 10, 100, 40});
    content->addSubview(button);
    auto mask = MaskView::initWithContentView(content, 1, 1);
    mask->setDelegate(listener);
    // The colour goes to the hide button, which does the dimming at alpha 0.5, while the mask view
    // itself stays clear.
    mask->setBackgroundColor(kit::Color::whiteColor());
    EXPECT_EQ(mask->hideButton()->backgroundColor, kit::Color::whiteColor());
    EXPECT_EQ(mask->backgroundColor, kit::Color::clear());
    EXPECT_FLOAT_EQ(mask->hideButton()->alpha, 0.5f);
    mask->show();
    ui.settle();
    EXPECT_TRUE(ui.tap(*button));
    EXPECT_TRUE(mask->isShowing());
    // After show type 1 the content covers y 380 to 480, so y 100 is on the dimmed area. The
    // earlier tap on the button inside the content does not close the mask.
    EXPECT_TRUE(ui.tap(kit::Point{160, 100}));
    EXPECT_FALSE(mask->isShowing());
    EXPECT_EQ(listener->events, std::vector<std::string>{"hide"});
    // Closing by a tap on the dimmed area records no action code, unlike closing through the
    // content at 124.
    EXPECT_TRUE(codes().empty());

    // Without content the mask is only the dimming layer.
    auto bare = MaskView::initWithContentView(nullptr, 0, 0);
    bare->setDelegate(listener);
    bare->show();
    EXPECT_TRUE(ui.tap(kit::Point{160, 300}));
    EXPECT_EQ(bare->superview(), nullptr);
    // The listener is shared with the first half of this test, so its one earlier "hide" makes the
    // count 2.
    EXPECT_EQ(listener->events.size(), 2u);
}

TEST_F(MaskViewTest, ContentThatClosesItsMaskIsRecorded) {
    auto content = std::make_shared<ClosingPanel>();
    auto mask = MaskView::initWithContentView(content, 1, 1);
    mask->setDelegate(listener);
    mask->show();
    ASSERT_EQ(content->listener.lock(), mask);
    // Closing from the content also hides the mask and tells the delegate, and it additionally
    // records "HIB".
    content->listener.lock()->shouldClose();
    EXPECT_FALSE(mask->isShowing());
    EXPECT_EQ(codes(), std::vector<std::string>{"HIB"});
    EXPECT_EQ(listener->events, std::vector<std::string>{"hide"});
}

TEST_F(MaskViewTest, MaskRemovedWithEveryOverlayShowsAgain) {
    auto mask = MaskView::initWithContentView(panel(), 1, 1);
    mask->show();
    ui.settle();
    // Removing every overlay through the context takes the mask out of the view tree. The next
    // show must still attach it and list it only once in fullScreenViewArray.
    AuxiliaryFunc::dismissAllFullScreenView();
    EXPECT_EQ(mask->superview(), nullptr);
    mask->show();
    ui.settle();
    EXPECT_EQ(mask->superview(), stack->view().get());
    EXPECT_EQ(context->fullScreenViewArray().size(), 1u) << "listed once";
    mask->hide();
    EXPECT_TRUE(context->fullScreenViewArray().empty());
}

TEST_F(MaskViewTest, BelowSystemSevenOverlaysGoToTheKeyWindow) {
    kit::DeviceProfile old;
    old.systemVersion = "6.1";
    // The device has to be set before the context is rebuilt, so that the new context sees system
    // version 6.1.
    kit::Application::shared().setDevice(old);
    context.reset();
    KovraMapInit::Options o;
    o.withMap = false;
    o.withScreens = false;
    o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
    context = std::make_unique<KovraMapInit>(o);
    auto mask = MaskView::initWithContentView(panel(), 2, 2);
    mask->show();
    EXPECT_EQ(mask->superview(), &ui.window());
}

// The table mask.

std::vector<kit::Value> items(int n) {
    std::vector<kit::Value> list;
    for (int i = 0; i < n; ++i) list.emplace_back("item " + std::to_string(i));
    return list;
}

// Traced heights: each row adds 44, and the panel is 57 plus the table height, so 7 rows give 57 +
// 308 = 365. From 8 rows on, the table is capped at 350 and the panel at 415. Because 8 × 44 = 352
// exceeds 350, the list scrolls. The table's container is 7 taller than the table, and the shown
// panel sits at 480 - 415 = 65.
TEST_F(MaskViewTest, TablePanelHeightsAtA460PointFrame) {
    struct Case {
        int items;
        float panel, table;
        bool scrolls;
    };
    for (const Case& c : {Case{0, 57, 0, false}, Case{1, 101, 44, false}, Case{7, 365, 308, false},
                          Case{8, 415, 350, true}, Case{30, 415, 350, true}}) {
        SCOPED_TRACE(c.items);
        auto mask = MaskViewWithTable::initWithDelegate(listener, items(c.items), 0);
        EXPECT_FLOAT_EQ(mask->contentView()->frame().size.height, c.panel);
        EXPECT_EQ(mask->currentTableView()->frame(), (kit::Rect{3, 4, 304, c.table}));
        EXPECT_EQ(mask->currentTableView()->superview()->frame(), (kit::Rect{5, 45, 310, c.table + 7}));
        EXPECT_EQ(mask->currentTableView()->contentSize().height > c.table, c.scrolls);
        EXPECT_EQ(mask->currentTableView()->numberOfRows(0), c.items);
        mask->show();
        ui.settle();
        EXPECT_FLOAT_EQ(mask->contentView()->frame().origin.y, 480 - c.panel);
        mask->hide();
    }
}

TEST_F(MaskViewTest, ChoosingARowMovesTheCheckMarkHidesThenReports) {
    // The last argument is the starting selection, so the check mark begins on row 1.
    auto mask = MaskViewWithTable::initWithDelegate(listener, items(3), 1);
    listener->mask = mask.get();
    EXPECT_EQ(mask->selectedImageView()->superview(), mask->cellAtRow(1).get());
    mask->show();
    ui.settle();
    EXPECT_EQ(mask->titleLabel()->text, "请在此处输入标题");
    EXPECT_FLOAT_EQ(mask->titleLabel()->frame().origin.y, 8);
    EXPECT_TRUE(ui.tap(*mask->cellAtRow(2)));
    EXPECT_EQ(mask->currentSelectedIndex(), 2);
    EXPECT_EQ(mask->selectedImageView()->superview(), mask->cellAtRow(2).get());
    // A tapped cell is not left highlighted.
    EXPECT_FALSE(mask->cellAtRow(2)->selected());
    EXPECT_FALSE(mask->isShowing());
    // The entry has no " shown" suffix, which proves the mask was hidden before the delegate heard
    // about the row.
    EXPECT_EQ(listener->events, std::vector<std::string>{"row 2"}) << "hidden before the report";

    mask->show();
    ui.settle();
    EXPECT_TRUE(ui.tapText("取消"));
    EXPECT_EQ(listener->events.back(), "cancel");
}

TEST_F(MaskViewTest, ListWithoutChoiceNeverShowsACheckMark) {
    struct Quiet : MaskViewWithTableDelegate {};  // answers nothing
    auto quiet = std::make_shared<Quiet>();
    // A starting index of -1 means no choice. Tapping a row still closes the mask but neither
    // places a check mark nor changes the index.
    auto mask = MaskViewWithTable::initWithDelegate(quiet, items(3), -1);
    mask->show();
    ui.settle();
    EXPECT_EQ(mask->selectedImageView()->superview(), nullptr);
    EXPECT_TRUE(ui.tap(*mask->cellAtRow(0)));
    EXPECT_EQ(mask->selectedImageView()->superview(), nullptr);
    EXPECT_EQ(mask->currentSelectedIndex(), -1);
    EXPECT_FALSE(mask->isShowing());
}

// A subclass's hooks run on a finished object.
class CityMask : public MaskViewWithTable {
public:
    std::string getTitleString() override { return title; }
    void setContentForCell(kit::TableViewCell& cell, kit::IndexPath path) override {
        // Each data source value is assumed to hold a string, since string() is dereferenced
        // without a check.
        cell.textLabel()->text = *currentTableDataSource()[path.row].string() + suffix;
    }
    std::string title = "选择城市";
    std::string suffix = "市";
};

TEST_F(MaskViewTest, SubclassHooksFillTitleAndCells) {
    // The template form builds a CityMask, so the overridden hooks supply the title and the cell
    // text, giving "深圳" + "市".
    auto mask = MaskViewWithTable::initWithDelegate<CityMask>(listener, {kit::Value(std::string("广州")), kit::Value(std::string("深圳"))}, 0);
    EXPECT_EQ(mask->titleLabel()->text, "选择城市");
    EXPECT_EQ(mask->cellAtRow(1)->textLabel()->text, "深圳市");
}

}  // namespace
