/*
 * Drives the channel list view through a group-purchase data source. Answers are decoded, handed
 * to the data source and laid out, and then the view's filter buttons, picker callbacks and table
 * callbacks are invoked directly. Actions records what the view reports back, so tests check the
 * filter strings sent, the taps passed on and the button titles left. A filter string joins the
 * scope, type and sort values as 11:scope;12:type;13:sort. The open and tap helpers advance the
 * test clock by one after each action.
 */
#include <gtest/gtest.h>

#include "channels/records/channel_list_results.h"
#include "channels/screens/lists/channel_table_data_sources.h"
#include "channels/screens/lists/find_result_list_data_source.h"
#include "channels/screens/lists/find_result_list_view.h"
#include "context/auxiliary_func_alerts.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/controls/image_view.h"
#include "protocol/records/place_object.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/request_probe.h"
#include "tests/support/place_answer_builder.h"

namespace {

using namespace request_testing;
using namespace testing_support;

// Records each callback the view makes, in order, so tests can count and compare them.
struct Actions : ResultListActionProtocol {
    std::vector<std::string> filters;
    std::vector<std::shared_ptr<DataListItem>> taps;
    int more = 0, refreshes = 0;
    void filterOkButtonClicked(const std::string& flt) override { filters.push_back(flt); }
    void tableCellClicked(const std::shared_ptr<DataListItem>& object) override { taps.push_back(object); }
    void refreshButtonClicked() override { ++refreshes; }
    void requestMore() override { ++more; }
};

// Value indexes below 12 are never copied into the grouped list; 3 to 11 are not offered.
XValue areas() {
    FilterItems items{{"全部区域", -1}, {"附近500米", 0}, {"附近1000米", 0}};
    for (int n = 3; n < 12; ++n) items.push_back({"区" + std::to_string(n), -1});
    // In this list, 12 and 15 are first level with children 13, 14 and 17 under 12 and 16 under
    // 15; 18 is first level with no children.
    items.insert(items.end(), {{"天河区", -1}, {"体育西", 12}, {"石牌", 12}, {"越秀区", -1}, {"北京路", 15},
                               {"附近2000米", 12}, {"番禺区", -1}});
    return filterMetadata("c7", items);
}
XValue kinds() {
    // Type values 0 to 3 are first level and 4 and 5 sit under 3; both sort values are first
    // level.
    return filterMetadata("n3", std::nullopt,
                          FilterItems{{"全部", -1}, {"今天", -1}, {"明天上映", -1}, {"美食", -1}, {"粤菜", 3}, {"火锅", 3}},
                          FilterItems{{"默认", -1}, {"距离", -1}});
}

class ChannelListViewTest : public RequestTest {
protected:
    void SetUp() override {
        RequestTest::SetUp();
        makeContext(true);
        dataSource = std::make_shared<GroupPurchaseListDataSource>([] {});
        // A 320 by 435 view for city 1 that reads its kind metadata from the group-purchase filter
        // store.
        view = FindResultListView::initWithFrame(kit::Rect(0, 0, 320, 435), dataSource, actions, 1,
                                                 context->groupPurchaseFilters());
    }
    // A group-purchase page of `count` deals with the pickers and their metadata.
    std::shared_ptr<DataListResult> answer(int count) {
        ChannelPage page;
        for (int n = 0; n < count; ++n) page.items.push_back(numberedDeal(n));
        page.total = count;
        page.cityMeta = areas();
        page.countryMeta = kinds();
        // Selects scope 0 among values 0, 1, 2 and 12 to 18, which gives main rows 0, 12, 15 and
        // 18 in that order.
        page.scopePicker = std::vector<int64_t>{0, 0, 1, 2, 12, 13, 14, 17, 15, 16, 18};
        page.typePicker = std::vector<int64_t>{0, 0, 1, 2, 3, 4, 5};
        page.sortPicker = std::vector<int64_t>{0, 0, 1};
        auto result = std::make_shared<GroupPurchaseResult>(1);
        DecodedAnswer decoded(channelPage(page));
        result->parseDataListResultWithXmap(decoded.map.get(), decoded.bytes);
        dataSource->setDataListResult(result);
        // The view rebuilds its pickers and buttons from the data source's current result, then
        // lays out so the row geometry is ready.
        view->setViewWithDataSource();
        view->layoutIfNeeded();
        view->baseTableView()->layoutIfNeeded();
        return result;
    }
    void open(int tag) {
        view->filterButtonClicked(*view->filterButton(tag));
        clock.advance(1);
    }
    void tapSub(const std::string& text, int sub, int main) {
        // Reports the tapped cell's text first, then the sub row under the main row.
        view->customPickerViewDidSelectedTableCell(*view->pickerView(), text);
        view->customPickerViewSelectSubIndexWithMainIndex(*view->pickerView(), sub, main);
        clock.advance(1);
    }

    std::shared_ptr<Actions> actions = std::make_shared<Actions>();
    std::shared_ptr<GroupPurchaseListDataSource> dataSource;
    std::shared_ptr<FindResultListView> view;
};

TEST_F(ChannelListViewTest, AFreshListSendsTheAllAreaScopeAndEachKindsValue) {
    // Before any answer the list has nothing to show.
    EXPECT_TRUE(view->listIsNull());
    answer(5);
    EXPECT_FALSE(view->listIsNull());
    EXPECT_EQ(view->getFltStr(), "11:0;12:0;13:0");
    EXPECT_EQ(view->filterButton(1)->currentTitle(), "全部区域");
    // A kind without metadata sends -1.
    context->groupPurchaseFilters()->clear();
    // With the kinds metadata gone, type and sort send -1, while the scope, whose metadata is not
    // in this store, still sends 0.
    EXPECT_EQ(view->getFltStr(), "11:0;12:-1;13:-1");
}

TEST_F(ChannelListViewTest, ASecondLevelTypeChoiceAppliesOnceAndNeverTitlesTheScope) {
    answer(5);
    open(FindResultListView::kTypeTag);
    EXPECT_FALSE(view->filterViewIsHide());
    // A first-level row with entries waits for the second level.
    view->customPickerViewSelectMainIndex(*view->pickerView(), 3);
    EXPECT_TRUE(actions->filters.empty());
    // Sub row 1 of main row 3 is value 4, after the synthetic all entry at row 0, so the type
    // piece becomes 12:4.
    tapSub("粤菜", 1, 3);
    ASSERT_EQ(actions->filters.size(), 1u);
    EXPECT_EQ(actions->filters[0], "11:0;12:4;13:0");
    EXPECT_EQ(view->filterButton(2)->currentTitle(), "粤菜");
    EXPECT_EQ(view->typeMainFilterStr, "美食");
    EXPECT_EQ(view->filterButton(1)->currentTitle(), "全部区域");
    EXPECT_EQ(view->scopeButtonLalelText, "全部区域");
    EXPECT_TRUE(view->filterViewIsHide());
    EXPECT_EQ(dataSource->numResultObtained(), 0);  // emptied for the filtered list

    // A first-level scope row without entries applies at once: the type cell tapped before
    // does not become the scope's title.
    answer(5);
    open(FindResultListView::kScopeTag);
    // Main row 3 is value 18, which has no children, so the filter goes out on this tap alone.
    view->customPickerViewSelectMainIndex(*view->pickerView(), 3);
    ASSERT_EQ(actions->filters.size(), 2u);
    EXPECT_EQ(actions->filters[1], "11:18;12:0;13:0");
    EXPECT_EQ(view->scopeButtonLalelText, "番禺区");
    EXPECT_EQ(view->filterButton(1)->currentTitle(), "番禺区");
}

TEST_F(ChannelListViewTest, ReapplyingAChoiceAsksAgainOnlyForAnEmptyList) {
    answer(5);
    auto choose = [&](int row) {
        open(FindResultListView::kSortTag);
        view->customPickerViewSelectMainIndex(*view->pickerView(), row);
        clock.advance(1);
    };
    choose(0);  // the choice the list already shows
    EXPECT_TRUE(actions->filters.empty());
    EXPECT_TRUE(view->filterViewIsHide());
    choose(1);
    choose(1);  // while loading: the buttons wait
    EXPECT_EQ(actions->filters.size(), 1u);
    view->setViewWithDataSource();  // the filtered list failed: nothing shown
    choose(1);  // the same choice again, the list still empty
    // The repeated choice is sent a second time only because the list it would reload shows
    // nothing.
    EXPECT_EQ(actions->filters, (std::vector<std::string>{"11:0;12:0;13:1", "11:0;12:0;13:1"}));
}

TEST_F(ChannelListViewTest, TheGroupedAllAreaListMapsNamesBackAndMergesOnce) {
    auto result = answer(5);
    auto names = [&] {
        std::vector<std::string> out;
        // Names in the second level under main row 0, the grouped all-area row.
        for (const auto& entry : result->scopePicker->subPickerArray.front()) out.push_back(entry->name.value_or(""));
        return out;
    };
    const std::string all = AuxiliaryFunc::languageText("all");
    // Main row 0's own children come after the synthetic all entry; then 体育西, 石牌 and 北京路 from rows
    // 12 and 15 follow.
    const std::vector<std::string> merged{all, "附近500米", "附近1000米", "体育西", "石牌", "北京路"};
    EXPECT_EQ(names(), merged);
    // The same model shown again (a page without pickers) gains nothing.
    view->setViewWithDataSource();
    EXPECT_EQ(names(), merged);

    open(FindResultListView::kScopeTag);
    EXPECT_EQ(view->mainIndexOfNeedGroupedSubTable(), 0);
    EXPECT_EQ(view->addUngroupedItemOnGroupedSubTableTop(), AuxiliaryFunc::languageText("allArea"));
    // Sub row 5 of main row 0 is 北京路, value 16, so the scope piece becomes 11:16 and the scope
    // button takes its name.
    tapSub("北京路", 5, 0);
    ASSERT_EQ(actions->filters.size(), 1u);
    EXPECT_EQ(actions->filters[0], "11:16;12:0;13:0");
    EXPECT_EQ(view->scopeButtonLalelText, "北京路");

    answer(5);
    open(FindResultListView::kScopeTag);
    // Row 0 of the grouped table is the all-area entry on top.
    tapSub(AuxiliaryFunc::languageText("allArea"), 0, 0);
    EXPECT_EQ(actions->filters.size(), 1u);  // (0, 0) is what the list shows
}

TEST_F(ChannelListViewTest, VisibleWindowsForTheMap) {
    struct Case {
        int count, firstRow;
        int start, length, firstVisible;
    } cases[] = {{100, 28, 20, 20, 8}, {35, 31, 20, 15, 11}, {1, 0, 0, 1, 0}};
    // The window is the 20-row block holding the first visible row. Row 28 of 100 gives start 20,
    // length 20 and index 8 inside the block; row 31 of 35 gives start 20, length 15 and index 11.
    for (const Case& c : cases) {
        answer(c.count);
        // Each row is 93 high after an offset of 45, so this offset puts firstRow at the top of
        // the table.
        view->baseTableView()->setContentOffset({0, 45 + 93.0f * static_cast<float>(c.firstRow)}, false);
        view->baseTableView()->layoutIfNeeded();
        int start = -1;
        auto window = view->getVisibleCellObject(&start);
        EXPECT_EQ(start, c.start) << c.count;
        EXPECT_EQ(static_cast<int>(window.size()), c.length) << c.count;
        EXPECT_EQ(view->firstVisibleIndex, c.firstVisible) << c.count;
    }
    // With no result the window is empty and the start index is left as it was.
    dataSource->setDataListResult(nullptr);
    int untouched = -7;
    EXPECT_TRUE(view->getVisibleCellObject(&untouched).empty());
    EXPECT_EQ(untouched, -7);
}

TEST_F(ChannelListViewTest, TheShowingDayComesFromTheTypeChoice) {
    struct Case {
        std::optional<std::string> type;
        int day;
    } cases[] = {{std::nullopt, 0}, {"今天", 0}, {"明天", 1}, {"后天", 2}, {"明后天", 1}};
    // No type and 今天 give day 0, 明天 and 明后天 give day 1, and 后天 gives day 2.
    for (const Case& c : cases) {
        view->typeMainFilterStr = c.type;
        EXPECT_EQ(view->getTimeIndex(), c.day) << c.type.value_or("(none)");
    }
}

TEST_F(ChannelListViewTest, ABasePlaceRowIsShortAndIgnoresTaps) {
    answer(3);
    // The chosen place takes row 0, ahead of the three deals.
    view->setViewWithBasePlace(std::make_shared<PlaceObject>("这里", kit::Point{113.3f, 23.1f}, PlaceObject::kChosenPlace));
    view->reloadTableView();
    auto& table = *view->baseTableView();
    // The place row is 30 high and the deal rows are 93 high.
    EXPECT_EQ(view->heightForRow(table, {0, 0}), 30);
    EXPECT_EQ(view->heightForRow(table, {0, 1}), 93);
    view->didSelectRow(table, {0, 0});
    EXPECT_TRUE(actions->taps.empty());
    // Row 2 holds deal 1, one row later than its index, because the place row sits on top.
    view->didSelectRow(table, {0, 2});
    view->didSelectRow(table, {0, 3});  // one tap per appearance
    ASSERT_EQ(actions->taps.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<GroupPurchase>(actions->taps[0])->uuid, "gp1");
    // Clearing the view's state flag lets the next tap through.
    view->resetViewStateFlag();
    view->didSelectRow(table, {0, 3});
    EXPECT_EQ(actions->taps.size(), 2u);
}

}  // namespace
