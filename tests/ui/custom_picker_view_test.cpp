// The list picker: shown and committed rows, layout, letter groups with the index bar, snapping.
#include <gtest/gtest.h>

#include "kit/ui/controls/label.h"
#include "tests/ui/driven_context_fixture.h"
#include "ui/pickers/custom_picker_view.h"
#include "ui/pickers/filter_data_source.h"

namespace {

// Stands in for the picker's owner: each selection callback is appended to heard as a short
// string, in call order, and the width and grouping questions are answered from the fields below,
// which a test sets before it builds a picker.
struct PickerLog : CustomPickerViewDelegate {
    // Returns widths[c] only while c is inside the vector, so widths {200} fixes component 0 at
    // 200 and leaves component 1 to the picker's own width.
    std::optional<float> customPickerViewWidthForComponent(CustomPickerView&, int c) override {
        return c < int(widths.size()) ? widths[size_t(c)] : std::nullopt;
    }
    void customPickerViewSelectMainIndex(CustomPickerView&, int main) override { heard.push_back("main " + std::to_string(main)); }
    void customPickerViewSelectSubIndexWithMainIndex(CustomPickerView&, int sub, int main) override {
        heard.push_back("sub " + std::to_string(sub) + " of " + std::to_string(main));
    }
    void customPickerViewDidSelectedTableCell(CustomPickerView&, const std::string& item) override {
        heard.push_back("cell " + item);
    }
    // The main row whose sub list is drawn grouped by letter; the grouping test sets it to 0 or 1
    // before building a picker.
    int mainIndexOfNeedGroupedSubTable() override { return groupedMain; }
    // When set, this item sits in its own section above the letter sections, which moves every
    // letter section down by one.
    std::optional<std::string> addUngroupedItemOnGroupedSubTableTop() override { return topItem; }

    std::vector<std::optional<float>> widths;
    std::vector<std::string> heard;
    int groupedMain = -1;
    std::optional<std::string> topItem;
};

class CustomPickerViewTest : public DrivenContextTest {
protected:
    // The constructor takes the sub row first and the main row second, so the arguments are
    // swapped here. The main rows hold 7, 2 and 1 sub rows. The first reload lets selectRow know
    // the components, because a selectRow made before any reload is ignored. The second reload
    // fills the sub table for the committed main row.
    std::shared_ptr<CustomPickerView> makePicker(int components, int mainRow, int subRow) {
        source = std::make_shared<FilterDataSource>(
            subRow, mainRow,
            std::vector<std::vector<std::string>>{{"东城区", "西城区", "朝阳区", "海淀区", "丰台区", "石景山区", "798艺术区"},
                                                  {"黄浦区", "徐汇区"},
                                                  {"越秀区"}},
            std::vector<std::string>{"北京", "上海", "广州"}, components);
        // Frames of the two tables are relative to the picker, so their expected y is 0 even
        // though the picker sits at 45.
        auto picker = kit::make<CustomPickerView>(kit::Rect(0, 45, 320, 225));
        picker->dataSource = source;
        picker->delegate = log;
        ui.window().addSubview(picker);
        picker->reloadAllComponents();
        picker->selectRow(source->getDefaultSelectedForComponent(0), 0, false);
        picker->selectRow(source->getDefaultSelectedForComponent(1), 1, false);
        picker->reloadAllComponents();
        return picker;
    }
    // A row the table has not built gives clear, so an expectation about its colour fails instead
    // of dereferencing null.
    kit::Color subColour(CustomPickerView& picker, int row) {
        auto cell = picker.subTableView()->cellForRow({0, row});
        return cell ? cell->textLabel()->textColor : kit::Color::clear();
    }
    // Taps the centre of the row in window coordinates through the driver, so the picker's own
    // touch handling runs; the result says whether the tap reached a view.
    bool tapRow(kit::TableView& table, kit::IndexPath path) {
        kit::Rect r = table.rectForRow(path);
        return ui.tap(table.convertRectTo(r, nullptr).center());
    }

    std::shared_ptr<FilterDataSource> source;
    std::shared_ptr<PickerLog> log = std::make_shared<PickerLog>();
};

// The picker is 320 wide. With two components and no widths the main table takes 149 and the sub
// table the remaining 171. A main width of 100 leaves 220 for the sub table. A sub width of 50
// leaves the main table at 149 and does not stretch it.
TEST_F(CustomPickerViewTest, ComponentsTablesAndWidths) {
    struct Case {
        int components;
        std::vector<std::optional<float>> widths;
        kit::Rect main, sub;
        bool subShown;
    };
    for (const Case& c : {
             Case{0, {}, {}, {}, false},
             Case{1, {}, {0, 0, 320, 225}, {}, false},
             Case{1, {200.0f}, {0, 0, 200, 225}, {}, false},
             Case{2, {}, {0, 0, 149, 225}, {149, 0, 171, 225}, true},
             Case{2, {100.0f}, {0, 0, 100, 225}, {100, 0, 220, 225}, true},
             Case{2, {std::nullopt, 50.0f}, {0, 0, 149, 225}, {149, 0, 50, 225}, true},
         }) {
        log->widths = c.widths;
        auto picker = makePicker(c.components, 0, 0);
        SCOPED_TRACE(c.components);
        EXPECT_EQ(picker->numberOfComponents(), c.components);
        EXPECT_EQ(picker->mainTableView()->superview() != nullptr, c.components > 0);
        EXPECT_EQ(picker->subTableView()->superview() != nullptr, c.subShown);
        if (c.components > 0) {
            EXPECT_EQ(picker->mainTableView()->frame(), c.main);
        }
        if (c.subShown) {
            EXPECT_EQ(picker->subTableView()->frame(), c.sub);
        }
        // Each picker is removed after its case, so the window holds only the picker being
        // checked.
        picker->removeFromSuperview();
    }
}

// selectRow made before any reload leaves the main index at -1 and the sub table empty. On a
// one-component picker, selecting in component 1 changes neither index.
TEST_F(CustomPickerViewTest, NothingIsShownBeforeAChoiceAndMissingComponentsAreIgnored) {
    auto picker = kit::make<CustomPickerView>(kit::Rect(0, 45, 320, 225));
    source = std::make_shared<FilterDataSource>(0, 0, std::vector<std::vector<std::string>>{{"a", "b"}},
                                                std::vector<std::string>{"x"}, 2);
    picker->dataSource = source;
    picker->selectRow(0, 0, false);
    picker->reloadAllComponents();
    EXPECT_EQ(picker->internalMainIndex(), -1) << "no component was known when the row was set";
    EXPECT_EQ(picker->subTableView()->numberOfRows(0), 0);

    auto single = makePicker(1, 1, 0);
    single->selectRow(3, 1, false);
    EXPECT_EQ(single->internalSubIndex(), -1);
    EXPECT_EQ(single->defaultSubSelectIndex(), 0);
}

// In mode 0, tapping main row 1 shows its two sub rows but leaves the committed main row at 0. The
// committed sub row 2 is drawn orange only under main row 0. Tapping sub row 4 (丰台区) reports the
// cell, then the sub index, and commits nothing. In mode 1 every tap commits and moves the orange
// row.
TEST_F(CustomPickerViewTest, ModeZeroShowsWithoutCommittingAndModeOneCommitsEachTap) {
    auto picker = makePicker(2, 0, 2);
    EXPECT_EQ(subColour(*picker, 2), kit::Color::orange());
    ASSERT_TRUE(tapRow(*picker->mainTableView(), {0, 1}));
    EXPECT_EQ(picker->internalMainIndex(), 1);
    EXPECT_EQ(picker->defaultMainSelectIndex(), 0);
    EXPECT_EQ(picker->subTableView()->numberOfRows(0), 2);
    EXPECT_EQ(subColour(*picker, 0), kit::Color::black()) << "another main row shows no orange row";
    ASSERT_TRUE(tapRow(*picker->mainTableView(), {0, 0}));
    EXPECT_EQ(subColour(*picker, 2), kit::Color::orange());
    ASSERT_TRUE(tapRow(*picker->subTableView(), {0, 4}));
    EXPECT_EQ(picker->defaultSubSelectIndex(), 2) << "mode 0 leaves committing to the owner";
    EXPECT_EQ(log->heard, (std::vector<std::string>{"main 1", "main 0", "cell 丰台区", "sub 4 of 0"}));

    log->heard.clear();
    picker->setCustomPickerViewMode(1);
    ASSERT_TRUE(tapRow(*picker->mainTableView(), {0, 1}));
    EXPECT_EQ(picker->defaultMainSelectIndex(), 1);
    EXPECT_EQ(subColour(*picker, 0), kit::Color::orange());
    ASSERT_TRUE(tapRow(*picker->subTableView(), {0, 1}));
    EXPECT_EQ(subColour(*picker, 1), kit::Color::orange());
    EXPECT_EQ(subColour(*picker, 0), kit::Color::black());
    EXPECT_EQ(log->heard, (std::vector<std::string>{"main 1", "cell 徐汇区", "sub 1 of 1"}));
}

// Main row 0 is grouped: one "#" section plus 26 letter sections makes 27, and a top item adds a
// 28th section with no header. Letter headers are 17 high, while empty letters such as Z get a
// zero header. The bar lists only "#" and the letters that have rows.
TEST_F(CustomPickerViewTest, GroupedSubListHasLetterSectionsAndAnIndexBar) {
    struct Case {
        std::optional<std::string> topItem;
        int sections;
        int hashSection;
    };
    for (const Case& c : {Case{std::nullopt, 27, 0}, Case{std::string("全部区域"), 28, 1}}) {
        log->groupedMain = 0;
        log->topItem = c.topItem;
        auto picker = makePicker(2, 0, 0);
        kit::TableView& sub = *picker->subTableView();
        SCOPED_TRACE(c.sections);
        ASSERT_TRUE(picker->isGrouped());
        EXPECT_EQ(sub.numberOfSections(), c.sections);
        EXPECT_EQ(sub.rectForHeader(0).size.height, c.topItem ? 0 : 17);
        EXPECT_EQ(sub.rectForHeader(c.hashSection).size.height, 17);
        EXPECT_EQ(sub.rectForHeader(c.hashSection + 26).size.height, 0) << "empty Z has no header";
        ASSERT_TRUE(picker->indexView());
        EXPECT_FALSE(picker->indexView()->hidden);
        EXPECT_EQ(picker->indexView()->titles(), (std::vector<std::string>{"#", "C", "D", "F", "H", "S", "X"}));

        // "H" on the bar brings 海淀区 to the top.
        auto letters = picker->indexView()->letterRects();
        // letters[4] is "H". With "#" before A, H is section hashSection + 8, and its first row is
        // scrolled to the top. The offset is capped at the table's maximum offset.
        ASSERT_TRUE(ui.tap(picker->indexView()->convertRectTo(letters[4], nullptr).center()));
        EXPECT_EQ(picker->indexViewClickNum, 1);
        EXPECT_EQ(sub.contentOffset().y, std::min(sub.rectForRow({c.hashSection + 8, 0}).minY(), sub.maximumOffset().y));
        picker->removeFromSuperview();
    }
    // Another main row is not grouped and hides the bar.
    log->groupedMain = 1;
    // groupedMain 1 does not match the shown main row 0, so the sub table is a single plain
    // section and no index bar exists.
    auto picker = makePicker(2, 0, 0);
    EXPECT_FALSE(picker->isGrouped());
    EXPECT_EQ(picker->subTableView()->numberOfSections(), 1);
    EXPECT_FALSE(picker->indexView());
}

// Rows are 45 high. An offset of 3.6 rows snaps to row 4 (180) and reports "sub 4 of 0". An offset
// of 7.4 rows rounds to row 7, past the last of main 0's seven rows, so nothing is reported.
TEST_F(CustomPickerViewTest, SnappingChoosesTheWholeRowNearestTheOffset) {
    auto picker = makePicker(2, 0, 0);
    picker->setAutoScrollToDisplayWholeCell(true);
    kit::TableView& sub = *picker->subTableView();
    // The scroll-end callbacks are called directly on the picker's table delegate instead of
    // simulating a drag.
    auto tableDelegate = sub.tableDelegate.lock();
    sub.setContentOffset({0, 3.6f * 45});
    tableDelegate->scrollViewDidEndDragging(sub, false);
    EXPECT_EQ(sub.contentOffset().y, 4 * 45);
    EXPECT_EQ(log->heard, std::vector<std::string>{"sub 4 of 0"});
    sub.setContentOffset({0, 7.4f * 45});
    tableDelegate->scrollViewDidEndDecelerating(sub);
    EXPECT_EQ(log->heard.size(), 1u) << "a row beyond the last reports nothing";
}

}  // namespace

namespace {

// Sub row 1 and main row 0 are the defaults. Only main row 0 has a sub array. A sub row out of
// range gives no title but still the row count 2. Main rows 1 and -1 give 0 rows.
// getTitleForRow(1, 1) reads the sub array of the committed main row 0. A component past the end
// gives a default row of 0.
TEST(FilterDataSource, RowsOutsideTheArraysGiveNoTitlesAndNoRows) {
    FilterDataSource source(1, 0, {{"东城区", "西城区"}}, {"北京", "上海"}, 2);
    struct Case {
        int main, sub;
        std::optional<std::string> title;
        int rows;
    };
    for (const Case& c : {Case{0, 1, "西城区", 2}, Case{0, 2, std::nullopt, 2}, Case{1, 0, std::nullopt, 0},
                          Case{-1, 0, std::nullopt, 0}, Case{0, -1, std::nullopt, 2}}) {
        EXPECT_EQ(source.getSubTitleWithMainIndex(c.main, c.sub), c.title) << c.main << "/" << c.sub;
        EXPECT_EQ(source.getNumberOfRowsSubComponentWithMainIndex(c.main), c.rows) << c.main;
    }
    EXPECT_TRUE(source.getSubArrayWithMainIndex(5).empty());
    EXPECT_EQ(source.getMainTitleForRow(-1, 0), std::nullopt);
    EXPECT_EQ(source.getTitleForRow(1, 1), "西城区") << "under the committed main row";
    EXPECT_EQ(source.getTitleForRow(0, 2), std::nullopt);
    EXPECT_EQ(source.getDefaultSelectedForComponent(1), 1);
    EXPECT_EQ(source.getDefaultSelectedForComponent(3), 0);
}

}  // namespace

namespace {

// Negative counts from the source are shown as zero rows in both tables.
TEST_F(CustomPickerViewTest, NegativeRowCountsShowNoRows) {
    struct Broken : FilterDataSource {
        Broken() : FilterDataSource(0, 0, {{"a"}}, {"x"}, 2) {}
        int getNumberOfRowsMainComponent() override { return -4; }
        int getNumberOfRowsSubComponentWithMainIndex(int) override { return -1; }
    };
    auto picker = kit::make<CustomPickerView>(kit::Rect(0, 45, 320, 225));
    auto broken = std::make_shared<Broken>();
    picker->dataSource = broken;
    picker->reloadAllComponents();
    picker->selectRow(0, 0, false);
    picker->reloadAllComponents();
    EXPECT_EQ(picker->mainTableView()->numberOfRows(0), 0);
    EXPECT_EQ(picker->subTableView()->numberOfRows(0), 0);
}

}  // namespace
