#include <gtest/gtest.h>

#include "kit/ui/containers/table_view.h"
#include "tests/support/ui_driver.h"

using namespace kit;
using testing_support::UiDriver;

namespace {

struct Rows : TableViewDataSource, TableViewDelegate {
    std::vector<std::vector<float>> heights{{30, 45, 0, 60}, {50}};
    std::vector<std::string> log;
    int made = 0;
    int numberOfSections(TableView&) override { return int(heights.size()); }
    int numberOfRows(TableView&, int s) override { return int(heights[size_t(s)].size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath p) override {
        auto cell = t.dequeueReusableCell("row");
        if (!cell) {
            cell = TableViewCell::create(TableViewCellStyle::Default, "row");
            ++made;
        }
        cell->textLabel()->text = "行 " + std::to_string(p.section) + "." + std::to_string(p.row);
        return cell;
    }
    std::optional<std::string> titleForHeader(TableView&, int s) override {
        if (s == 1) return "第二组";
        return std::nullopt;
    }
    std::optional<float> heightForRow(TableView&, IndexPath p) override {
        return heights[size_t(p.section)][size_t(p.row)];
    }
    void didSelectRow(TableView&, IndexPath p) override {
        log.push_back("select " + std::to_string(p.section) + "." + std::to_string(p.row));
    }
};

TEST(TableView, RowFramesAreSummedFromTheHeights) {
    UiDriver ui;
    auto rows = std::make_shared<Rows>();
    auto t = make<TableView>(Rect(0, 0, 320, 400));
    t->dataSource = rows;
    t->setDelegate(rows);
    t->setTableHeaderView(make<View>(Rect(0, 0, 320, 10)));
    t->setTableFooterView(make<View>(Rect(0, 0, 320, 40)));
    t->reloadData();
    struct Case {
        IndexPath path;
        Rect frame;
    } cases[] = {
        {{0, 0}, Rect(0, 10, 320, 30)},  {{0, 1}, Rect(0, 40, 320, 45)}, {{0, 2}, Rect(0, 85, 320, 0)},
        {{0, 3}, Rect(0, 85, 320, 60)},  {{1, 0}, Rect(0, 167, 320, 50)},  // after a 22-point titled header
        {{1, 1}, Rect()},                {{2, 0}, Rect()},
    };
    for (auto& c : cases) EXPECT_EQ(t->rectForRow(c.path), c.frame) << c.path.section << "." << c.path.row;
    EXPECT_EQ(t->rectForHeader(1), Rect(0, 145, 320, 22));
    EXPECT_EQ(t->tableFooterView()->frame(), Rect(0, 217, 320, 40));
    EXPECT_EQ(t->contentSize(), (Size{320, 257}));
    EXPECT_EQ(t->indexPathForRowAtPoint({5, 100}), (IndexPath{0, 3}));
    // The zero-height row is never in view; the others are.
    EXPECT_EQ(t->indexPathsForVisibleRows(), (std::vector<IndexPath>{{0, 0}, {0, 1}, {0, 3}, {1, 0}}));
}

TEST(TableView, CellsAreReusedAsRowsLeaveTheView) {
    UiDriver ui;
    auto rows = std::make_shared<Rows>();
    rows->heights = {std::vector<float>(40, 50)};
    auto t = make<TableView>(Rect(0, 0, 320, 200));
    t->dataSource = rows;
    t->setDelegate(rows);
    ui.window().addSubview(t);
    ui.window().layoutIfNeeded();
    EXPECT_EQ(t->visibleCells().size(), 4u);
    t->setContentOffset({0, 1000});
    EXPECT_EQ(t->indexPathsForVisibleRows().front(), (IndexPath{0, 20}));
    EXPECT_EQ(rows->made, 4) << "cells of rows that left the view were handed out again";
    EXPECT_EQ(t->cellForRow({0, 20})->textLabel()->text, "行 0.20");
    EXPECT_EQ(t->cellForRow({0, 0}), nullptr);

    // Reload of one row asks for that row alone; its height change moves the rows below.
    auto before = t->cellForRow({0, 21});
    rows->heights[0][20] = 80;
    t->reloadRows({{0, 20}});
    EXPECT_EQ(t->cellForRow({0, 21}), before);
    EXPECT_EQ(t->rectForRow({0, 21}), Rect(0, 1080, 320, 50));
}

TEST(TableView, ATapSelectsTheRowButADragDoesNot) {
    UiDriver ui;
    auto rows = std::make_shared<Rows>();
    rows->heights = {std::vector<float>(10, 50)};
    auto t = make<TableView>(Rect(0, 100, 320, 300));
    t->dataSource = rows;
    t->setDelegate(rows);
    ui.window().addSubview(t);
    ui.window().layoutIfNeeded();
    EXPECT_TRUE(ui.tapText("行 0.2"));
    EXPECT_EQ(t->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(t->cellForRow({0, 2})->selected());
    ui.drag({100, 300}, {100, 200}, 5, 0.5);
    ui.settle();
    EXPECT_EQ(rows->log, (std::vector<std::string>{"select 0.2"}));
    t->deselectRow({0, 2}, false);
    EXPECT_FALSE(t->indexPathForSelectedRow().has_value());
}

}  // namespace

namespace {

TEST(TableView, SwipeLeftOffersDeleteWithTheDelegatesTitle) {
    UiDriver ui;
    struct Editable : Rows {
        bool canEditRow(TableView&, IndexPath p) override { return p.row != 0; }
        std::optional<std::string> titleForDeleteConfirmation(TableView&, IndexPath) override { return "删除"; }
        void commitDelete(TableView& t, IndexPath p) override {
            log.push_back("delete " + std::to_string(p.row));
            heights[0].erase(heights[0].begin() + p.row);
            t.reloadData();
        }
    };
    auto rows = std::make_shared<Editable>();
    rows->heights = {std::vector<float>(3, 50)};
    auto t = make<TableView>(Rect(0, 0, 320, 300));
    t->dataSource = rows;
    t->setDelegate(rows);
    ui.window().addSubview(t);
    ui.window().layoutIfNeeded();
    ui.swipe(*t->cellForRow({0, 0}), SwipeDirection::Left);
    EXPECT_FALSE(t->rowShowingDelete().has_value());  // not editable
    ui.swipe(*t->cellForRow({0, 1}), SwipeDirection::Left);
    ASSERT_EQ(t->rowShowingDelete(), (IndexPath{0, 1}));
    EXPECT_EQ(t->contentOffset(), (Point{0, 0}));  // the swipe did not scroll
    EXPECT_TRUE(ui.tapText("删除"));
    EXPECT_EQ(rows->log, std::vector<std::string>{"delete 1"});
    EXPECT_EQ(t->numberOfRows(0), 2);
    EXPECT_FALSE(t->rowShowingDelete().has_value());
}

}  // namespace
