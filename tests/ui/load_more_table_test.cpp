// Load-more lists, self-sizing tables with red row borders, and the two table data sources.
#include <gtest/gtest.h>

#include "context/kovra_map_init.h"
#include "context/skin_config_manage.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "tests/app/light_context.h"
#include "tests/support/ui_driver.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/default_table_data_source.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/lists/layer_border_delegate.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/lists/table_cell_view_factory.h"

namespace {

using testing_support::LightContext;
using testing_support::UiDriver;

// The owner of a load-more list: forwards the scroll events and counts page requests.
class PagedOwner : public kit::TableViewDelegate, public UITableViewScrollDelegate {
public:
    void scrollViewDidScroll(kit::ScrollView&) override {
        if (auto t = table.lock()) {
            t->egoRefreshScrollViewDidScroll();
            if (t->refreshFooterView()) states.push_back(t->refreshFooterView()->state());
        }
    }
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override {
        if (auto t = table.lock()) t->egoRefreshScrollViewDidEndDragging();
    }
    void hasScrolledToBottom(UITableViewPull&) override { ++pagesAsked; }
    bool sawPulling() const {
        return std::find(states.begin(), states.end(), EGORefreshTableFooterView::Pulling) != states.end();
    }
    std::weak_ptr<UITableViewPull> table;
    std::vector<int> states;
    int pagesAsked = 0;
};

std::vector<std::string> rows(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("第" + std::to_string(i) + "行");
    return out;
}

class LoadMoreTableTest : public ::testing::Test {
protected:
    LoadMoreTableTest() { context = &env.make(); }

    // A load-more list of n rows of 44 points in a 400-point table at the window's top.
    std::shared_ptr<UITableViewPull> list(int n) {
        source = std::make_shared<DefaultTableDataSource>(rows(n));
        owner = std::make_shared<PagedOwner>();
        auto table = std::make_shared<UITableViewPull>(kit::Rect{0, 0, 320, 400});
        table->dataSource = source;
        table->setDelegate(owner);
        table->scrollBottomDelegate = owner;
        owner->table = table;
        table->setNeedFooterView(true);
        ui.window().addSubview(table);
        table->reloadData();
        table->layoutIfNeeded();
        table->addFooterViewIfNeededOrSetFooterViewFrameY();
        return table;
    }
    void dragUp(float distance) {
        ui.drag({160, 300}, {160, 300 - distance}, 10, 0.3);
        ui.settle();
    }
    std::string text(const char* key) {
        return context->languageConfig()->getConfigStringValueFromKey(key).value_or("?");
    }

    UiDriver ui;
    LightContext env;
    KovraMapInit* context = nullptr;
    std::shared_ptr<DefaultTableDataSource> source;
    std::shared_ptr<PagedOwner> owner;
};

TEST_F(LoadMoreTableTest, FooterFollowsTheContentOrTheTableHeight) {
    struct Case {
        int rows;
        float footerY;
    } cases[] = {{3, 400}, {20, 880}};
    for (const Case& c : cases) {
        auto table = list(c.rows);
        ASSERT_TRUE(table->refreshFooterView());
        EXPECT_EQ(table->refreshFooterView()->frame(), (kit::Rect{0, c.footerY, 320, 100})) << c.rows;
        EXPECT_EQ(table->refreshFooterView()->state(), EGORefreshTableFooterView::Normal);
        table->setFrame({0, 0, 320, 200});
        EXPECT_EQ(table->refreshFooterView()->frame().origin.y, std::max(200.f, c.rows * 44.f));
        table->removeFromSuperview();
    }
}

TEST_F(LoadMoreTableTest, OnlyADragEndingPastTheThresholdLoadsThePage) {
    struct Case {
        float distance;
        bool pulled, loads;
    } cases[] = {{40, false, false}, {100, true, true}};
    for (const Case& c : cases) {
        auto table = list(20);  // content 880, threshold 945, resting bottom edge 880 at the end
        table->setContentOffset({0, 480});
        dragUp(c.distance);
        auto footer = table->refreshFooterView();
        EXPECT_EQ(owner->sawPulling(), c.pulled) << c.distance;
        EXPECT_EQ(owner->pagesAsked, c.loads ? 1 : 0) << c.distance;
        EXPECT_EQ(table->reloading, c.loads);
        EXPECT_EQ(footer->state(), c.loads ? EGORefreshTableFooterView::Loading : EGORefreshTableFooterView::Normal);
        EXPECT_EQ(footer->statusLabel()->text, c.loads ? text("isLoading") : EGORefreshTableFooterView::kPullText);
        EXPECT_EQ(footer->kovraImageView()->isAnimating(), c.loads);
        EXPECT_EQ(table->contentInset().bottom, c.loads ? 65 : 0);
        table->removeFromSuperview();
    }
}

TEST_F(LoadMoreTableTest, NoSecondRequestWhileLoadingAndAnErrorAllowsARetry) {
    auto table = list(20);
    table->setContentOffset({0, 480});
    dragUp(100);
    ASSERT_EQ(owner->pagesAsked, 1);
    table->loadMoreTableViewDataSource();
    dragUp(100);
    EXPECT_EQ(owner->pagesAsked, 1);

    // The page request failed.
    table->finishLoad();
    table->setNetErrorStatusWithText("网络不给力");
    auto footer = table->refreshFooterView();
    EXPECT_EQ(footer->statusLabel()->text, "网络不给力");
    EXPECT_FALSE(footer->kovraImageView()->isAnimating());
    EXPECT_EQ(footer->kovraImageView()->image, context->skin()->getImage("loadingFailImage"));
    EXPECT_EQ(footer->state(), EGORefreshTableFooterView::Loading);

    table->setContentOffset({0, 480});
    dragUp(100);
    EXPECT_EQ(owner->pagesAsked, 2);
    EXPECT_EQ(footer->statusLabel()->text, text("isLoading"));

    // The page arrived.
    table->finishLoad();
    table->egoRefreshScrollViewDataSourceDidFinishedLoading();
    EXPECT_EQ(footer->state(), EGORefreshTableFooterView::Normal);
    EXPECT_EQ(table->contentInset().bottom, 0);
    table->removeFooterView();
    EXPECT_FALSE(table->refreshFooterView());
    table->egoRefreshScrollViewDidEndDragging();  // nothing to forward to
}

TEST_F(LoadMoreTableTest, ShortListLoadsOnEveryDrag) {
    auto table = list(3);
    dragUp(20);
    EXPECT_EQ(owner->pagesAsked, 1);
    table->finishLoad();
    table->egoRefreshScrollViewDataSourceDidFinishedLoading();
    dragUp(20);
    EXPECT_EQ(owner->pagesAsked, 2);
}

// Rows of chosen heights, answered through the table's height operation.
class HeightOwner : public kit::TableViewDelegate {
public:
    std::optional<float> heightForRow(kit::TableView& t, kit::IndexPath p) override {
        return static_cast<CellTableView&>(t).heightOfCellAtIndexPath(p);
    }
};

std::shared_ptr<TableCellViewDataSource> cellsOfHeights(const std::vector<float>& heights) {
    auto cells = std::make_shared<TableCellViewDataSource>();
    for (float h : heights)
        cells->addCellView(
            TableCellViewFactory::createCellViewWithContentView(std::make_shared<kit::View>(kit::Rect{0, 0, 300, h})));
    return cells;
}

TEST_F(LoadMoreTableTest, CellTableSizesToItsRowsPlusTwo) {
    struct Case {
        std::vector<float> heights;
        float height;
    } cases[] = {{{}, 2}, {{45}, 47}, {{45, 60, 30}, 137}};
    for (const Case& c : cases) {
        auto table = std::make_shared<CellTableView>(kit::Rect{0, 0, 300, 10});
        auto cells = cellsOfHeights(c.heights);
        auto heights = std::make_shared<HeightOwner>();
        table->dataSource = cells;
        table->setDelegate(heights);
        table->sizeToFit();
        EXPECT_EQ(table->frame().size, (kit::Size{300, c.height}));
    }
}

TEST_F(LoadMoreTableTest, FitSizeCellsTakeTheirContentHeight) {
    auto content = std::make_shared<kit::View>(kit::Rect{0, 0, 300, 50});
    auto fitting = TableCellViewFactory::createCellViewWithContentView(content);
    auto cells = std::make_shared<TableCellViewDataSource>();
    cells->addCellView(fitting);
    auto table = std::make_shared<CellTableView>(kit::Rect{0, 0, 300, 10});
    auto heights = std::make_shared<HeightOwner>();
    table->dataSource = cells;
    table->setDelegate(heights);
    content->setFrame({0, 0, 300, 80});
    table->sizeToFit();
    EXPECT_EQ(fitting->frame().size.height, 80);
    EXPECT_EQ(table->frame().size.height, 82);
}

TEST_F(LoadMoreTableTest, RowsLaidOutBeforeTheirContentGrewFollowItWhenTheTableFits) {
    auto grown = std::make_shared<kit::View>(kit::Rect{0, 0, 300, 50});
    auto button = std::make_shared<kit::View>(kit::Rect{0, 60, 300, 20});
    grown->addSubview(button);
    auto cells = std::make_shared<TableCellViewDataSource>();
    cells->addCellView(TableCellViewFactory::createCellViewWithContentView(grown));
    cells->addCellView(
        TableCellViewFactory::createCellViewWithContentView(std::make_shared<kit::View>(kit::Rect{0, 0, 300, 30})));
    auto table = std::make_shared<CellTableView>(kit::Rect{0, 0, 300, 10});
    auto heights = std::make_shared<HeightOwner>();
    table->dataSource = cells;
    table->setDelegate(heights);
    table->sizeToFit();
    grown->setFrame({0, 0, 300, 80});
    table->reloadData();
    table->sizeToFit();
    EXPECT_EQ(table->frame().size.height, 112);
    EXPECT_EQ(table->rectForRow({0, 0}).size.height, 80);
    EXPECT_EQ(table->rectForRow({0, 1}).origin.y, 80);
    // What the grown content holds below its old height is inside its row, so a finger reaches it.
    table->setNeedsLayout();
    table->layoutIfNeeded();
    EXPECT_EQ(table->hitTest({150, 70}), button.get());
}

TEST_F(LoadMoreTableTest, AdjacentRedRowsShareOneLine) {
    auto table = std::make_shared<CellTableView>(kit::Rect{0, 0, 300, 200});
    auto cells = cellsOfHeights({40, 40, 40});
    table->dataSource = cells;
    auto painterOf = [&](int row) -> std::shared_ptr<LayerBorderDelegate> {
        auto layer = CellTableView::getLayerWithBorderDelegate(*cells->cellAtIndex(static_cast<size_t>(row)));
        return layer ? std::static_pointer_cast<LayerBorderDelegate>(layer->painter) : nullptr;
    };

    table->refreshBorders();  // no flags yet: nothing
    EXPECT_FALSE(painterOf(0));
    table->addShowBorderRow(0);
    table->addShowBorderRow(1);
    table->addShowBorderRow(-1);
    table->addShowBorderRow(3);
    table->refreshBorders();
    ASSERT_TRUE(painterOf(0) && painterOf(1));
    EXPECT_EQ(painterOf(0)->sidesShown(), 4);
    EXPECT_EQ(painterOf(1)->sidesShown(), 3);
    EXPECT_FALSE(painterOf(1)->showTopBorder);
    EXPECT_FALSE(painterOf(2));
    EXPECT_TRUE(cells->cellAtIndex(2)->layer.sublayers.empty()) << "no empty layer for a plain row";

    table->removeShowBorderRow(0);
    table->refreshBorders();
    EXPECT_FALSE(painterOf(0));
    EXPECT_EQ(painterOf(1)->sidesShown(), 4);

    // A row added after the flags were made is ignored until the flags are reset.
    cells->addCellView(TableCellViewFactory::createCellViewWithContentView(
        std::make_shared<kit::View>(kit::Rect{0, 0, 300, 40})));
    table->addShowBorderRow(3);
    EXPECT_EQ(table->showBorderFlagArray()->size(), 3u);
    table->resetBorders();
    table->addShowBorderRow(3);
    EXPECT_EQ(table->showBorderFlagArray(), (std::vector<bool>{false, false, false, true}));
    table->clearRedBorderRows();
    EXPECT_EQ(table->showBorderFlagArray(), (std::vector<bool>(4, false)));
    table->setAllAddedLayerDelegateToNil();
    EXPECT_FALSE(painterOf(1));
}

TEST_F(LoadMoreTableTest, ReusedDefaultCellsDropAnAccessoryTheirRowLacks) {
    auto table = list(50);
    auto tick = std::make_shared<kit::ImageView>(kit::Rect{0, 0, 20, 20});
    source->setAccessoryView(tick, 0);
    source->setAccessoryView(std::make_shared<kit::View>(), 5);  // past the end: ignored
    EXPECT_EQ(source->accessoryViews.size(), 1u);
    table->reloadData();
    table->layoutIfNeeded();
    ASSERT_TRUE(table->cellForRow({0, 0}));
    EXPECT_EQ(table->cellForRow({0, 0})->accessoryView(), tick);

    table->setContentOffset({0, 1000});
    table->layoutIfNeeded();
    auto visible = table->visibleCells();
    ASSERT_FALSE(visible.empty());
    for (const auto& cell : visible) {
        EXPECT_FALSE(cell->accessoryView()) << cell->textLabel()->text;
        EXPECT_EQ(cell->reuseIdentifier(), DefaultTableDataSource::kReuseIdentifier);
        EXPECT_EQ(cell->textLabel()->font.size, 16);
    }
}

TEST_F(LoadMoreTableTest, CellListIgnoresIndexesPastTheEnd) {
    TableCellViewDataSource cells;
    auto a = kit::TableViewCell::create(), b = kit::TableViewCell::create(), c = kit::TableViewCell::create();
    cells.addCellView(a);
    cells.insertCellView(b, 0);
    cells.insertCellView(c, 5);
    cells.removeCellViewAtIndex(9);
    cells.replaceCellViewAtIndex(9, c);
    EXPECT_EQ(cells.cellViews, (std::vector<std::shared_ptr<kit::TableViewCell>>{b, a}));
    EXPECT_FALSE(cells.cellAtIndex(2));
    kit::TableView table;
    EXPECT_EQ(cells.cellForRow(table, {3, 1}), a);
    cells.replaceCellViewAtIndex(1, c);
    cells.removeCellViewAtIndex(0);
    EXPECT_EQ(cells.cellCount(), 1u);
    EXPECT_EQ(cells.cellAtIndex(0), c);
}

}  // namespace
