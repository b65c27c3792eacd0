// The position choice of the hotel search: list taps and their grouped rows, typed names the
// server resolves to an area or to places, and the search bar's history and suggestion rows.
#include <gtest/gtest.h>

#include "hotel/requests/hotel_candidate_position_request.h"
#include "hotel/screens/select_position_controller.h"
#include "ui/pickers/custom_picker_view.h"

#include <algorithm>
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/label.h"
#include "search/stores/history_word_array.h"
#include "tests/search/search_screen_fixture.h"

namespace {

using namespace search_testing;
using testing_support::XValue;

class Recorder : public SelectPositionDelegate {
public:
    void filterFinishedWithMainIndex(int m, int s) override { said = "row " + std::to_string(m) + "," + std::to_string(s); }
    void filterFinishedWithFilterIndex(int index, const std::string& name) override {
        said = "area " + std::to_string(index) + " " + name;
    }
    void filterFinishedWithPosition(const std::shared_ptr<Poi>& poi) override {
        said = "place " + poi->name;
        place = poi;
    }
    std::string said;
    std::shared_ptr<Poi> place;
};

std::shared_ptr<FilterKeyValuePair> entry(const std::string& name, int index) {
    auto pair = std::make_shared<FilterKeyValuePair>();
    pair->name = name;
    pair->index = index;
    return pair;
}

// All areas (with every area copied under it), a district heading with two areas, one radius
// heading with a single row.
std::shared_ptr<PickerObject> scopePicker(const std::string& allArea) {
    auto picker = std::make_shared<PickerObject>(1, PickerObject::kScope);
    picker->mainPickerArray = {entry(allArea, 0), entry("天河区", 11), entry("附近", 6)};
    picker->subPickerArray = {{entry("体育中心", -100), entry("珠江新城", -100)},
                              {entry("全部", -100), entry("体育中心", 12), entry("珠江新城", 13)},
                              {entry("附近500米", 7)}};
    picker->numberOfComponents = 2;
    picker->mainSelectedrow = picker->subSelectedRow = 0;
    return picker;
}

class PositionScreenTest : public SearchScreenTest {
protected:
    std::shared_ptr<SelectPositionController> open() {
        recorder = std::make_shared<Recorder>();
        auto screen = std::make_shared<SelectPositionController>(1, scopePicker(world->context->text("allArea")),
                                                                 recorder, 0);
        navigation().pushViewController(screen, false);
        ui().settle(1);
        return screen;
    }
    kit::AlertView* lastAlert() {
        kit::AlertView* found = nullptr;
        for (const auto& weak : *world->context->alertViews())
            if (auto view = weak.lock()) found = dynamic_cast<kit::AlertView*>(view.get());
        return found;
    }
    std::shared_ptr<Recorder> recorder;
};

TEST_F(PositionScreenTest, GroupedTapsMapBackToTheirHeadings) {
    auto screen = open();
    auto& view = *screen->selectPositionView();
    view.mainIndexOfNeedGroupedSubTable();
    struct Case {
        std::string text;
        int main, sub;
        int wantMain, wantSub;
    };
    const Case cases[] = {{world->context->text("allArea"), 0, 0, 0, -1},
                          {"珠江新城", 0, 3, 1, 2},
                          {"不在表里", 0, 1, 0, 0},
                          {"附近500米", 2, 0, 2, 0}};
    for (const Case& c : cases) {
        view.customPickerViewDidSelectedTableCell(*view.customPickerView(), c.text);
        const MainSubIndex got = view.resolveSubTap(c.main, c.sub);
        EXPECT_EQ(got.mainIndex, c.wantMain) << c.text;
        EXPECT_EQ(got.subIndex, c.wantSub) << c.text;
    }
    // A heading with one row chooses at once and closes with the letter-index taps.
    view.customPickerViewSelectMainIndex(*view.customPickerView(), 2);
    ui().settle(1);
    EXPECT_EQ(recorder->said, "row 2,0");
    EXPECT_EQ(records().back(), "HCB-0");
    EXPECT_NE(top(), screen.get());
}

TEST_F(PositionScreenTest, ThePageDotsStandAboveTheListsFirstRows) {
    auto screen = open();
    auto& bar = *screen->selectPositionView()->scrollSearchBarView();
    const float dotsBottom = std::max(bar.indicate1Image()->frame().maxY(), bar.indicate2Image()->frame().maxY());
    auto* picker = dynamic_cast<CustomPickerView*>(bar.leftView().get());
    ASSERT_TRUE(picker);
    // The second page's list is measured where it stands on its own page.
    for (kit::TableView* list : {picker->mainTableView().get(), picker->subTableView().get(), bar.searchTableView().get()}) {
        if (list->numberOfRows(0) == 0) continue;
        const kit::Rect first = list->convertRectTo(list->rectForRow({0, 0}), &bar);
        const float pageX = list == bar.searchTableView().get() ? bar.frame().size.width : 0;
        EXPECT_GE(first.minY(), dotsBottom) << "first row at " << first.minY() << ", page x " << pageX;
    }
    // Back at the top after typing, the candidate list starts under the dots too.
    bar.scrollToTop();
    EXPECT_EQ(bar.searchTableView()->contentOffset().y, bar.searchTableView()->minimumOffset().y);
}

TEST_F(PositionScreenTest, AHeadingWithRowsOnlyOpensThem) {
    auto screen = open();
    auto& view = *screen->selectPositionView();
    view.customPickerViewSelectMainIndex(*view.customPickerView(), 1);
    EXPECT_TRUE(recorder->said.empty());
    EXPECT_EQ(records().back(), "HCA");
}

TEST_F(PositionScreenTest, TypedNamesResolveToAnAreaPlacesOrNothing) {
    const XValue places = XValue::map(
        {{2, XValue::array(0x21, {XValue::map({{0, XValue::integer(0)}, {1, XValue::text("p1")}, {5, XValue::text("天河城")}}),
                                  XValue::map({{0, XValue::integer(0)}, {1, XValue::text("p2")}, {5, XValue::text("天河北")}})})}});
    struct Case {
        const char* what;
        XValue answer;
        std::string said;
        const char* alert;
    };
    const Case cases[] = {
        {"an area", XValue::map({{0, XValue::integer(200)}, {3, XValue::integer(14)}}), "area 14 体育中心", nullptr},
        {"nothing", XValue::map({{0, XValue::integer(200)}}), "", "抱歉找不到目标位置"},
        {"places", XValue::map({{0, XValue::integer(200)}, {2, places}}), "place 天河城", nullptr},
    };
    for (const Case& c : cases) {
        server.script(kSearchPath, Answer::map(c.answer));
        auto screen = open();
        screen->searchButtonClicked("体育中心");
        ASSERT_TRUE(until([&] { return !screen->candidateRequest()->isLoading(); })) << c.what;
        const auto sent = server.received(kSearchPath).back();
        EXPECT_EQ(sent.parameter("dty"), "5");
        EXPECT_EQ(sent.parameter("k"), "体育中心");
        if (c.alert) {
            ASSERT_TRUE(lastAlert()) << c.what;
            EXPECT_EQ(lastAlert()->message(), c.alert);
            EXPECT_EQ(top(), screen.get());
        }
        if (std::string(c.what) == "places") {
            auto& bar = *screen->selectPositionView()->scrollSearchBarView();
            ASSERT_EQ(bar.listKind(), ScrollSearchBarView::ListKind::Candidate);
            EXPECT_EQ(bar.listCount(), 2u);
            EXPECT_EQ(bar.p_getCellHeightAtRow(0), ScrollSearchBarView::kCandidateRowHeight);
            bar.didSelectRow(*bar.searchTableView(), kit::IndexPath{0, 0});
            ui().settle(1);
            ASSERT_TRUE(recorder->place);
            // The chosen place keeps its record from the answer.
            EXPECT_TRUE(recorder->place->base64Data());
        }
        EXPECT_EQ(recorder->said, c.said) << c.what;
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
}

TEST_F(PositionScreenTest, SearchBarShowsHistoryRowsWithAndWithoutAddress) {
    auto& history = *world->context->historyWord();
    history.clearAllHistoryWordWithType(1);
    auto screen = open();
    auto& bar = *screen->selectPositionView()->scrollSearchBarView();
    EXPECT_EQ(bar.listCount(), 0u);
    // A blank search writes nothing and asks for a word.
    bar.searchPoiBar()->setText("   ");
    bar.searchBarSearchButtonClicked(*bar.searchPoiBar());
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->message(), world->context->text("searchKeyNull"));
    EXPECT_EQ(server.receivedCount(kSearchPath), 0u);

    history.addHistoryWordWithType(1, "体育西路");
    history.addHistoryWordWithType(1, "天河城", std::string("天河路208号"), kit::Point{113.32f, 23.13f});
    history.addHistoryWordWithType(1, "坏点", std::string("某地址"), kit::Point{0, 0});
    bar.searchBarTextDidChange(*bar.searchPoiBar(), "");
    ASSERT_EQ(bar.listCount(), 4u);  // three words and the clear row
    struct Case {
        int row;
        std::string word;
        float height;
    };
    const Case cases[] = {{0, "坏点", 45}, {1, "天河城", 60}, {2, "体育西路", 45}};
    for (const Case& c : cases) {
        EXPECT_EQ(bar.wordAt(c.row), c.word);
        EXPECT_EQ(bar.p_getCellHeightAtRow(c.row), c.height) << c.word;
        EXPECT_TRUE(bar.isHistoryWordWithRow(c.row));
    }
    // The clear row asks first; confirming empties this history.
    bar.didSelectRow(*bar.searchTableView(), kit::IndexPath{0, 3});
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->message(), world->context->text("deleteAllHistory"));
    bar.alertViewClickedButtonAtIndex(*lastAlert(), lastAlert()->firstOtherButtonIndex());
    EXPECT_EQ(bar.listCount(), 0u);
}

const kit::AttributedLabel* labelShowing(const kit::View& view, const std::string& text) {
    if (auto* label = dynamic_cast<const kit::AttributedLabel*>(&view); label && label->text == text) return label;
    for (const auto& sub : view.subviews())
        if (auto* found = labelShowing(*sub, text)) return found;
    return nullptr;
}

TEST_F(PositionScreenTest, WordRowsMarkTheTypedText) {
    auto& history = *world->context->historyWord();
    history.clearAllHistoryWordWithType(1);
    history.addHistoryWordWithType(1, "天河城");
    auto screen = open();
    auto& bar = *screen->selectPositionView()->scrollSearchBarView();
    bar.searchPoiBar()->setText("天河");
    bar.searchBarTextDidChange(*bar.searchPoiBar(), "天河");
    ASSERT_GE(bar.listCount(), 1u);
    ASSERT_EQ(bar.wordAt(0), "天河城");
    auto cell = bar.cellForRow(*bar.searchTableView(), kit::IndexPath{0, 0});
    const auto* word = labelShowing(*cell, "天河城");
    ASSERT_TRUE(word);
    const auto& skin = *world->context->skin();
    EXPECT_EQ(word->attributedText().attributesAt(0).color, skin.contentFontColor());
    EXPECT_EQ(word->attributedText().attributesAt(1).color, skin.contentFontColor());
    EXPECT_EQ(word->attributedText().attributesAt(2).color, skin.titleFontColor());
}

}  // namespace
