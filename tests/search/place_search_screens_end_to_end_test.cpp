// A place search driven end to end on a 320×568 phone, the virtual clock and loopback servers:
// the input opens on the history, typing shows history then lexicon words (the lexicon arriving
// in three chunks meanwhile), a search opens the list, a pull loads the next page, a district
// filters it, the map shows its places, and a tap opens the place. Pictures go to
// screenshots/place_search_NN.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "context/auxiliary_func_alerts.h"
#include "engine/map_engine.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/button.h"
#include "search/screens/onmap/poi_result_on_map_controller.h"
#include "search/stores/history_word_array.h"
#include "search/screens/loading_controller.h"
#include "search/requests/poi_list_request.h"
#include "search/screens/results/poi_search_result_view.h"
#include "search/stores/suggest_word.h"
#include "tests/search/search_screen_fixture.h"
#include "tests/support/lexicon_answer.h"
#include "tests/support/place_answer_builder.h"
#include "ui/base/shadow_view.h"
#include "context/context.h"
#include "tests/support/source_paths.h"

namespace {

using namespace search_testing;
using namespace testing_support;

std::string shot(int n) {
    std::filesystem::create_directories(testing_support::screenshotDir());
    char name[64];
    std::snprintf(name, sizeof name, "/place_search_%02d.png", n);
    return std::string(testing_support::screenshotDir()) + name;
}

bool isWhite(kit::Color c) { return c.r > 0.97f && c.g > 0.97f && c.b > 0.97f; }

XValue reviewedPlace() {
    PlaceSpec spec;
    spec.uuid = "a-result";
    spec.name = "美食街总店";
    spec.longitude = 113.31;
    spec.latitude = 23.13;
    spec.address = "天河路1号";
    spec.distanceInfo = "80米";
    spec.property = 2;  // an anonymous review from this device: the grey stamp
    return placeMap(spec);
}

XValue firstPage() {
    ListPage page;
    ResultGroup a;
    a.places = {reviewedPlace()};
    page.a = a;
    ResultGroup b;
    for (int n = 0; n < 20; ++n) b.places.push_back(fullPlace(n));
    b.total = 45;
    b.keyInfo = "美食";
    page.b = b;
    page.cityMeta = filterMetadata("c2", FilterItems{{"全部区域", -1}, {"天河区", -1}, {"越秀区", -1},
                                                     {"体育西", 1}, {"北京路", 2}});
    page.countryMeta = filterMetadata("n2", std::nullopt, FilterItems{{"全部", -1}, {"美食", -1}},
                                      FilterItems{{"默认", -1}, {"距离", -1}});
    page.scopePicker = std::vector<int64_t>{0, 0, 1, 3, 2, 4};
    page.typePicker = std::vector<int64_t>{0, 0, 1};
    page.sortPicker = std::vector<int64_t>{0, 0, 1};
    return listPage(page);
}

XValue morePlaces(int first, int count, int64_t total) {
    ListPage page;
    ResultGroup b;
    for (int n = 0; n < count; ++n) b.places.push_back(fullPlace(first + n));
    b.total = total;
    b.keyInfo = "美食";
    page.b = b;
    return listPage(page);
}

class PlaceSearchScreensEndToEnd : public SearchScreenTest {};

TEST_F(PlaceSearchScreensEndToEnd, FromTheHistoryToAPlace) {
    // Pictures with the installed fonts' metrics, as the program draws them.
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    auto& context = *world->context;
    const int city = context.mapEngine()->getCurrentCityId();
    context.historyWord()->addHistoryWordWithType(0, "公园");
    context.historyWord()->addHistoryWordWithType(0, "美食节");
    const auto lexicon = lexiconCake(200, lexiconPackage(3, {{"美食广场", 9}, {"美食街", 8}, {"美容院", 4}}));
    server.script(kLexiconPath, Answer::chunks(cutAt(lexicon, {7, 64})));
    server.script(kSearchPath, std::vector<Answer>{Answer::map(firstPage()), Answer::map(morePlaces(20, 20, 45)),
                                                   Answer::map(morePlaces(100, 12, 12)),
                                                   Answer::map(XValue::map({{0, XValue::integer(200)}, {1, XValue::text("ok")}}))});

    // The input opens on the history.
    auto input = openInput();
    EXPECT_EQ(*input->shownList(),
              (std::vector<std::string>{"美食节", "公园", AuxiliaryFunc::languageText("clearData")}));
    ASSERT_TRUE(ui().screenshot(shot(1)));

    // "美": the history word at once; the lexicon downloads meanwhile and its words follow.
    ui().type("美");
    EXPECT_EQ(*input->shownList(), std::vector<std::string>{"美食节"});
    ASSERT_TRUE(until([&] { return !context.suggestWord()->needToRequest(city); }));
    ui().backspace();
    ui().type("美");
    EXPECT_EQ(*input->shownList(), (std::vector<std::string>{"美食节", "美食广场", "美食街", "美容院"}));
    EXPECT_EQ(context.suggestWord()->historyWordCount(), 1);
    ASSERT_TRUE(ui().screenshot(shot(2)));

    // "美食" searched: the list of an exact match and 20 places.
    ui().type("食");
    ui().pressReturn();
    ASSERT_TRUE(until([&] { return topAs<PoiSearchResultView>() != nullptr; }));
    auto* list = topAs<PoiSearchResultView>();
    EXPECT_EQ(list->tableView()->numberOfRows(0), 21);
    EXPECT_EQ(list->searchTitleView()->subTitleLabel->text, "（45个）");
    EXPECT_EQ(navigation().viewControllers().size(), 2u);
    ASSERT_TRUE(ui().screenshot(shot(3)));
    // Probes: the filter bar's shadow strip along its bottom, and the grey stamp in the first
    // row's top-right corner.
    const kit::Rect bar = list->filterView()->convertRectTo(list->filterView()->bounds(), nullptr);
    EXPECT_FALSE(isWhite(ui().pixel({160, bar.origin.y + bar.size.height + 4})));
    auto firstRow = list->tableView()->cellForRow({0, 0});
    ASSERT_TRUE(firstRow);
    const kit::Rect row = firstRow->convertRectTo(firstRow->bounds(), nullptr);
    auto stamp = Context::current().image("grayRightStampImage");
    ASSERT_TRUE(stamp);
    EXPECT_FALSE(isWhite(ui().pixel({row.origin.x + row.size.width - stamp->size().width / 2,
                                     row.origin.y + stamp->size().height / 2})));

    // The pull loads the next page from 20 (the exact match is not counted).
    list->hasScrolledToBottom(*list->tableView());
    ASSERT_TRUE(until([&] { return searches() == 2 && !list->poiListRequest()->isLoading(); }));
    EXPECT_EQ(server.received(kSearchPath).back().parameter("i"), "20");
    EXPECT_EQ(list->tableView()->numberOfRows(0), 41);

    // The scope picker, then a district: the first page again with its flt.
    ASSERT_TRUE(ui().tap(*list->filterButton(PoiSearchResultView::kScopeTag)));
    ui().settle(1);
    ASSERT_TRUE(list->pickerIsOpen());
    ASSERT_TRUE(ui().screenshot(shot(4)));
    const kit::Rect picker = list->customPickerView()->convertRectTo(list->customPickerView()->bounds(), nullptr);
    EXPECT_TRUE(isWhite(ui().pixel({picker.origin.x + 20, picker.origin.y + picker.size.height - 8})));
    EXPECT_FALSE(isWhite(ui().pixel({160, picker.origin.y + picker.size.height + 40})));
    auto& pickerView = *list->customPickerView();
    ASSERT_TRUE(ui().tapText("天河区"));
    ui().settle(1);
    // The district's own "all" row, first in its second level.
    pickerView.didSelectRow(0, *pickerView.subTableView());
    ASSERT_TRUE(until([&] { return searches() == 3 && !list->isLoading(); }));
    auto filtered = server.received(kSearchPath).back();
    EXPECT_EQ(filtered.parameter("i"), "0");
    EXPECT_EQ(filtered.parameter("flt"), "11:1;12:0;13:0");
    EXPECT_EQ(list->filterButton(PoiSearchResultView::kScopeTag)->currentTitle(), "天河区");
    EXPECT_EQ(list->tableView()->numberOfRows(0), 13);
    ASSERT_TRUE(ui().screenshot(shot(5)));

    // The map button: the places on the map; back to the list.
    list->rightButtonItemClicked(nullptr);
    ui().settle(1);
    auto* map = topAs<PoiResultOnMapController>();
    ASSERT_TRUE(map);
    ASSERT_TRUE(ui().screenshot(shot(6)));
    map->leftButtonItemClicked(nullptr);
    ui().settle(1);
    ASSERT_EQ(top(), list);

    // An incomplete place opens the loading screen, and the statistics say where it came from.
    list->poiListRequest()->poiSearchResult()->poiAt(2)->isNewwest = false;
    const size_t before = searches();
    list->didSelectRow(*list->tableView(), {0, 2});
    ui().settle(1);
    auto* loading = topAs<LoadingController>();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->poi->name, "餐厅102");
    EXPECT_FALSE(loading->shouldReplace);
    auto statisticsSent = [&] {
        auto sent = server.received(kSearchPath);
        for (size_t i = before; i < sent.size(); ++i)
            if (sent[i].parameter("dsrc") == "SC") return true;
        return false;
    };
    EXPECT_TRUE(until(statisticsSent));

    std::vector<std::string> codes;
    for (const auto& code : records())
        if (code.rfind("SB", 0) == 0 || code.rfind("SC", 0) == 0) codes.push_back(code);
    const std::vector<std::string> expected{
        "SB", "SBA-美食", "SBF", "SCI", "SC", "SCG", "SCI", "SCC", "SCF-天河区, , 默认", "SCN", "SCI",
        "SCB", "SCO", "SC", "SCA-2-餐厅102", "SCO"};
    EXPECT_EQ(codes, expected);
}

}  // namespace
