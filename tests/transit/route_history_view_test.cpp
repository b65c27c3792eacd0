// The route history view: its rows go to the delegate; once cleared it shows the no-record text.
#include <gtest/gtest.h>

#include "kit/ui/controls/label.h"
#include "tests/support/map_screen_world.h"
#include "transit/screens/buslines/history_line_view.h"

namespace {

// One object serves as both the table's data source and the view's delegate. chosen logs the row
// of each selection in order.
struct Rows : kit::TableViewDataSource, HistoryLineViewDelegate {
    std::vector<std::string> names{"天河城→珠江新城", "广州塔→北京路"};
    std::vector<int> chosen;
    // The name count is returned for every section. Rows are indexed straight into names.
    int numberOfRows(kit::TableView&, int) override { return static_cast<int>(names.size()); }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override {
        auto cell = kit::TableViewCell::create();
        cell->textLabel()->text = names[static_cast<size_t>(path.row)];
        return cell;
    }
    void didSelectHistoryTableCellWithIndex(kit::IndexPath path) override { chosen.push_back(path.row); }
};

TEST(RouteHistoryViewTest, RowsReachTheDelegateAndClearingShowsTheNoRecordText) {
    testing_support::MapScreenWorld world;
    auto rows = std::make_shared<Rows>();
    auto root = std::make_shared<kit::ViewController>();
    // rows is passed twice, once for each role it fills.
    auto view = HistoryLineView::initWithFrame({0, 0, 320, 480}, rows, rows);
    root->view()->addSubview(view);
    world.driver.setRoot(root);
    ASSERT_TRUE(view->historyLineTable());
    // The table is 45 points shorter than the 480-high frame it was given.
    EXPECT_FLOAT_EQ(view->historyLineTable()->frame().size.height, 480 - 45);
    ASSERT_TRUE(world.driver.tapText("广州塔→北京路"));
    EXPECT_EQ(rows->chosen, std::vector<int>{1});

    // Clearing removes the table altogether, so historyLineTable() becomes null, and a label takes
    // its place. The row texts are then gone from the screen.
    view->clearAllHistoryLineObject();
    EXPECT_FALSE(view->historyLineTable());
    ASSERT_TRUE(view->noRecordLabel());
    EXPECT_EQ(view->noRecordLabel()->text, "暂无收藏记录");
    EXPECT_FALSE(world.driver.findText("天河城→珠江新城"));
}

}  // namespace
