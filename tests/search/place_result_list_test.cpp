// The place result list on a phone: rows, footer and add-merchant row, the base-place row,
// taps, the map window, answers that fail, and the filter bar with its pickers.
#include <gtest/gtest.h>

#include "context/auxiliary_func_alerts.h"
#include "channels/records/picker_object.h"
#include "engine/map_engine.h"
#include "hotel/screens/hotel_detail_view_controller.h"
#include "kit/ui/controls/button.h"
#include "search/screens/onmap/poi_result_on_map_controller.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/loading_controller.h"
#include "search/requests/poi_list_request.h"
#include "search/screens/results/poi_search_result_view.h"
#include "tests/search/search_screen_fixture.h"
#include "tests/support/place_answer_builder.h"
#include "ui/lists/poi_no_result_view.h"
#include "ui/base/screen_openers.h"
#include "ui/base/shadow_view.h"
#include "context/context.h"

namespace {

using namespace search_testing;
using namespace testing_support;

// Builds a list page whose group b holds count numbered places starting at first, along with the
// server total, the keyword 餐厅 and a centre. With exactFirst set, place 1000 sits alone in group
// a. For example, placesPage(5, 25, false, 20) gives places 20 to 24 out of 25.
ListPage placesPage(int count, int64_t total, bool exactFirst = false, int first = 0) {
    ListPage page;
    if (exactFirst) {
        ResultGroup a;
        a.places = {fullPlace(1000)};
        page.a = a;
    }
    ResultGroup b;
    for (int n = 0; n < count; ++n) b.places.push_back(fullPlace(first + n));
    b.total = total;
    b.keyInfo = "餐厅";
    b.center = std::make_pair(113.3, 23.12);
    page.b = b;
    return page;
}

// Districts with their areas; values above 11 are gathered under "all areas".
ListPage districtsPage() {
    ListPage page = placesPage(5, 5);
    // Index 0 is "all areas", 1 to 3 are districts and 4 to 11 are spare entries. The areas that
    // follow take indexes 12 to 20, each naming its district as parent; 滨江 is 19 under district 3.
    FilterItems scope{{"全部区域", -1}, {"天河区", -1}, {"越秀区", -1}, {"海珠区", -1}};
    for (int n = 4; n < 12; ++n) scope.push_back({"备用" + std::to_string(n), -1});
    for (auto [name, parent] : std::vector<std::pair<const char*, int>>{{"体育西", 1}, {"石牌", 1}, {"北京路", 2},
                                                                         {"东山口", 2}, {"江南西", 3}, {"客村", 3},
                                                                         {"赤岗", 3}, {"滨江", 3}, {"附近500米", 1}})
        scope.push_back({name, parent});
    page.cityMeta = filterMetadata("c1", scope);
    page.countryMeta = filterMetadata("n1", std::nullopt, std::nullopt, FilterItems{{"默认", -1}, {"距离", -1}});
    // The first value is the current choice; the chosen page in the filter test changes it to 19.
    // The sort picker has two entries after its current value, matching the two sort names.
    page.scopePicker = std::vector<int64_t>{0, 0, 1, 12, 13, 20, 2, 14, 15, 3, 16, 17, 18, 19};
    page.sortPicker = std::vector<int64_t>{0, 0, 1};
    return page;
}

class PlaceResultListTest : public SearchScreenTest {
protected:
    // The request is sent in the map engine's current city, so the list and the engine agree on
    // the city.
    int city() { return world->context->mapEngine()->getCurrentCityId(); }
    // A list made, as its creators do, with a request that already holds its first page.
    std::shared_ptr<PoiSearchResultView> openList(std::vector<Answer> answers,
                                                  std::shared_ptr<PlaceObject> place = nullptr) {
        // Answers are served in order. The first answer is used up before the list exists, and the
        // rest answer the list's later sends.
        server.script(kSearchPath, std::move(answers));
        auto request = std::make_shared<PoiListRequest>();
        request->c = city();
        request->k = "餐厅";
        request->sendNewRequest();
        // The list is built only after the request is idle and holds a result, which is how its
        // creators hand the request over.
        EXPECT_TRUE(until([&] { return !request->isLoading() && request->poiSearchResult(); }));
        auto list = PoiSearchResultView::initWithPoiSearchRequest(request, std::move(place));
        navigation().pushViewController(list, false);
        ui().settle(1);
        return list;
    }
    void waitForPage(PoiSearchResultView& list, size_t requests) {
        // The request count includes the opening search, so the first page the list itself asks
        // for is request 2.
        until([&] { return searches() >= requests && !list.isLoading() && !list.poiListRequest()->isLoading(); });
    }
    int rows(PoiSearchResultView& list) { return list.tableView()->numberOfRows(0); }
    bool footer(PoiSearchResultView& list) { return list.tableView()->refreshFooterView() != nullptr; }
    // Calls the table delegate directly, without going through touch handling.
    void tapRow(PoiSearchResultView& list, int row) { list.didSelectRow(*list.tableView(), {0, row}); }
    std::vector<std::string> codesStartingWith(const std::string& prefix) {
        return world->services->startingWith({prefix});
    }
};

// The list shows 20 of 25 places, so the footer is on and the subtitle shows the server total.
// Scrolling to the bottom asks from i=20. The five places that arrive make 26 rows, 25 places plus
// the add-merchant row, and the footer goes away once all 25 are held.
TEST_F(PlaceResultListTest, TheFooterAndTheAddMerchantRowFollowTheServerTotal) {
    auto list = openList({Answer::map(listPage(placesPage(20, 25))), Answer::map(listPage(placesPage(5, 25, false, 20)))});
    EXPECT_EQ(rows(*list), 20);
    EXPECT_TRUE(footer(*list));
    EXPECT_EQ(list->searchTitleView()->titleLabel->text, "餐厅");
    EXPECT_EQ(list->searchTitleView()->subTitleLabel->text, "（25个）");
    list->hasScrolledToBottom(*list->tableView());
    waitForPage(*list, 2);
    EXPECT_EQ(server.received(kSearchPath).back().parameter("i"), "20");
    EXPECT_EQ(rows(*list), 26);
    EXPECT_FALSE(footer(*list));

    // An exact-match first place is not counted against the total.
    auto exact = openList({Answer::map(listPage(placesPage(20, 20, true)))});
    // The 22 rows are 21 places plus the add-merchant row. Only the 20 group-b places count
    // against the total of 20, so no footer is shown.
    EXPECT_EQ(rows(*exact), 22);
    EXPECT_FALSE(footer(*exact));
    // The rows count the exact match, the footer does not.
    auto more = openList({Answer::map(listPage(placesPage(20, 21, true)))});
    EXPECT_EQ(rows(*more), 22);
    // 20 counted places are fewer than the total of 21, so the footer stays even though 21 places
    // are shown.
    EXPECT_TRUE(footer(*more));
}

TEST_F(PlaceResultListTest, TheBasePlaceRowDependsOnTheKindOfPlace) {
    struct Case {
        int kind;
        std::pair<double, double> centre;
        bool row;
    };
    // A map-centre place gets a base row only when the answer's centre is not (0, 0). A chosen
    // place gets one even with a (0, 0) centre, and the user's position never gets one.
    const Case cases[] = {{PlaceObject::kMapCenter, {113.3, 23.12}, true},
                          {PlaceObject::kMapCenter, {0, 0}, false},
                          {PlaceObject::kChosenPlace, {0, 0}, true},
                          {PlaceObject::kMyPosition, {113.3, 23.12}, false}};
    for (const Case& c : cases) {
        ListPage page = placesPage(3, 3);
        page.b->center = c.centre;
        auto list = openList({Answer::map(listPage(page))}, std::make_shared<PlaceObject>("这里", 113.2, 23.1, c.kind));
        EXPECT_EQ(list->basePlace() != nullptr, c.row) << c.kind;
        // The rows are the places, the add-merchant row and, when present, the base-place row, so
        // 3 + 1 + 1 = 5 with a base row and 4 without.
        EXPECT_EQ(rows(*list), 3 + 1 + (c.row ? 1 : 0)) << c.kind;
        if (c.row) {
            EXPECT_EQ(list->basePlace()->name, "这里");
        }
    }
}

TEST_F(PlaceResultListTest, TapsOpenOnePlaceAndAPlaceWithoutIdOpensNothing) {
    ListPage page = placesPage(2, 3);
    PlaceSpec unnamed;
    // An empty uuid marks the third row as a place without an id; tapping it must leave the screen
    // stack unchanged.
    unnamed.uuid = "";
    unnamed.name = "无编号";
    page.b->places.push_back(placeMap(unnamed));
    auto list = openList({Answer::map(listPage(page))});
    const size_t screens = navigation().viewControllers().size();
    tapRow(*list, 2);
    EXPECT_EQ(navigation().viewControllers().size(), screens);
    // The list still answers taps; two quick taps open one screen, the detail of a complete place.
    tapRow(*list, 1);
    // Two taps arrive before the UI settles. Only the first one, on row 1, opens a screen, which
    // is why the detail shows 餐厅1.
    tapRow(*list, 0);
    ui().settle(1);
    ASSERT_EQ(navigation().viewControllers().size(), screens + 1);
    auto* detail = topAs<CommonPoiDetailController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->poi->name, "餐厅1");
    EXPECT_TRUE(detail->poi->base64Data());
    // The detail's city is expected to match the engine's city lookup for that point.
    EXPECT_EQ(detail->poi->cityId, world->context->mapEngine()->getCityIdFromLonLat({113.201f, 23.101f}));

    // An incomplete place goes to the loading screen first.
    navigation().popViewController(false);
    ui().settle(1);
    // Clearing isNewwest on place 0 makes it an incomplete place, so the tap goes through the
    // loading screen instead of the detail.
    list->poiListRequest()->poiSearchResult()->poiAt(0)->isNewwest = false;
    tapRow(*list, 0);
    ui().settle(1);
    auto* loading = topAs<LoadingController>();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->poi->name, "餐厅0");
    EXPECT_FALSE(loading->shouldReplace);
    // Each tap records a code with its row and name, in tap order, including the tap that opened
    // nothing.
    EXPECT_EQ(codesStartingWith("SCA-"), (std::vector<std::string>{"SCA-2-无编号", "SCA-1-餐厅1", "SCA-0-餐厅0"}));
}

TEST_F(PlaceResultListTest, AHotelRowOpensTheHotelDetailForOneNightOrNothingWithoutItsOpener) {
    for (const bool wired : {true, false}) {
        SCOPED_TRACE(wired ? "wired" : "no opener");
        // The opener is removed only on the second pass, so the wired pass must run first.
        if (!wired) world->context->screenOpeners()->makeHotelDetail = nullptr;
        ListPage page = placesPage(1, 2);
        PlaceSpec hotel;
        hotel.subtype = 1;
        hotel.uuid = "hotel-1";
        hotel.name = "宾馆";
        page.b->places.push_back(placeMap(hotel));
        auto list = openList({Answer::map(listPage(page))});
        // Marking the hotel as complete sends the tap straight to the hotel screen instead of the
        // loading screen.
        list->poiListRequest()->poiSearchResult()->poiAt(1)->isNewwest = true;
        const size_t screens = navigation().viewControllers().size();
        // Records are cleared so that only this tap's codes are checked.
        records().clear();
        tapRow(*list, 1);
        ui().settle(1);
        EXPECT_EQ(codesStartingWith("SCA-"), std::vector<std::string>{"SCA-1-宾馆"});
        EXPECT_EQ(codesStartingWith("SCP"), std::vector<std::string>{"SCP"});
        if (wired) {
            ASSERT_EQ(navigation().viewControllers().size(), screens + 1);
            auto* detail = topAs<HotelDetailViewController>();
            ASSERT_TRUE(detail);
            EXPECT_EQ(detail->hotelPoi->name, "宾馆");
            EXPECT_FALSE(detail->shouldReplace());
            // 86400 seconds between check-in and check-out is exactly one night.
            EXPECT_DOUBLE_EQ(detail->checkOutDateInitValue.timeIntervalSince(detail->checkInDateInitValue), 86400);
        } else {
            EXPECT_EQ(navigation().viewControllers().size(), screens);
            // Nothing opened, so the list still answers taps.
            tapRow(*list, 0);
            ui().settle(1);
            ASSERT_EQ(navigation().viewControllers().size(), screens + 1);
            EXPECT_TRUE(topAs<CommonPoiDetailController>());
        }
        // Both passes start from the same screen stack.
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
}

TEST_F(PlaceResultListTest, TheMapWindowHoldsUpToTwentyPlacesAroundTheFirstVisibleOne) {
    struct Case {
        int count, first, start, length;
    };
    // Each case is (places, first visible row, window start, window length). For example, 35
    // places with row 27 first visible give rows 20 to 34, a start of 20 and a length of 15. 40
    // places from row 20 give 20 rows, 15 places give all 15, and an empty list gives (0, 0).
    const Case cases[] = {{35, 27, 20, 15}, {35, 31, 20, 15}, {35, 5, 0, 20},  {35, 12, 10, 20},
                          {15, 7, 0, 15},   {35, 35, 20, 15}, {40, 20, 20, 20}, {0, 0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PoiSearchResultView::mapWindow(c.count, c.first), std::make_pair(c.start, c.length))
            << c.count << " " << c.first;

    auto list = openList({Answer::map(listPage(placesPage(35, 35)))});
    // With row 27 scrolled to the top, the right button opens the map screen, marked as coming
    // from the common list and recorded as SCB.
    list->tableView()->scrollToRow({0, 27}, kit::TableViewScrollPosition::Top, false);
    ui().settle(1);
    list->rightButtonItemClicked(nullptr);
    ui().settle(1);
    auto* map = topAs<PoiResultOnMapController>();
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->fromCommonPoiList);
    EXPECT_NE(std::find(records().begin(), records().end(), "SCB"), records().end());
}

TEST_F(PlaceResultListTest, AnswersThatFailShowTheirTextOrTheNetworkView) {
    ListPage refused;
    refused.code = 500;
    // The answers, in order: the opening districts page, a page refused with code 500, an empty
    // page, and a bare HTTP 404.
    auto list = openList({Answer::map(listPage(districtsPage())), Answer::map(listPage(refused)),
                          Answer::map(listPage(ListPage{})), Answer::status(404)});
    list->sendFilterRequest();
    waitForPage(*list, 2);
    ASSERT_EQ(ui().alerts().size(), 1u);
    // value_or makes a missing description fail the comparison instead of dereferencing an empty
    // optional.
    EXPECT_EQ(ui().alerts().front()->message(), AuxiliaryFunc::getResponseDesWithResponseCode(500).value_or("?"));
    // Dismissing the alert leaves no alert behind for the next two steps.
    ui().tapAlertButton(0);

    list->sendFilterRequest();
    waitForPage(*list, 3);
    EXPECT_TRUE(ui().alerts().empty());
    EXPECT_EQ(list->searchTitleView()->subTitleLabel->text, "（0个）");
    // An empty page raises no alert: the subtitle counts 0 and one row remains.
    EXPECT_EQ(rows(*list), 1);

    list->sendFilterRequest();
    // A 404 adds no request count to wait on, so the test waits only for the list to stop loading.
    ASSERT_TRUE(until([&] { return !list->isLoading(); }));
    EXPECT_TRUE(ui().alerts().empty());
    EXPECT_FALSE(list->noResultView()->hidden);
    EXPECT_TRUE(list->tableView()->hidden);
    EXPECT_NE(std::find(records().begin(), records().end(), "SCH"), records().end());
}

TEST_F(PlaceResultListTest, FilterChoicesBuildFltAndSameChoicesSendNothing) {
    // The server answers a filtered page with the chosen entry as its current choice.
    ListPage chosen = districtsPage();
    chosen.scopePicker->front() = 19;
    auto list = openList({Answer::map(listPage(districtsPage())), Answer::map(listPage(chosen)),
                          Answer::map(listPage(districtsPage()))});
    ASSERT_FALSE(list->filterView()->hidden);
    // A visible filter bar places the table at -1.
    EXPECT_EQ(list->tableView()->frame().origin.y, -1);
    auto& picker = *list->customPickerView();
    ASSERT_TRUE(ui().tap(*list->filterButton(PoiSearchResultView::kScopeTag)));
    ui().settle(1);
    EXPECT_TRUE(list->pickerIsOpen());
    EXPECT_EQ(list->mainIndexOfNeedGroupedSubTable(), 0);

    // The area under the third district at position 4, tapped in the grouped list.
    list->customPickerViewDidSelectedTableCell(picker, "滨江");
    list->customPickerViewSelectSubIndexWithMainIndex(picker, 6, 0);
    waitForPage(*list, 2);
    EXPECT_EQ(list->scopePicker()->lastMainSelectedrow, 3);
    EXPECT_EQ(list->scopePicker()->lastSubSelectedRow, 4);
    // 19 in 11:19 is 滨江's index in the scope items; the other two pairs carry the unchanged
    // values.
    EXPECT_EQ(server.received(kSearchPath).back().parameter("flt"), "11:19;12:-1;13:0");
    EXPECT_EQ(list->filterButton(PoiSearchResultView::kScopeTag)->currentTitle(), "滨江");
    ui().settle(1);
    EXPECT_FALSE(list->pickerIsOpen());

    // The same choice again sends nothing; "all areas" is 11:0 whatever the stored values.
    ASSERT_TRUE(ui().tap(*list->filterButton(PoiSearchResultView::kScopeTag)));
    ui().settle(1);
    list->customPickerViewDidSelectedTableCell(picker, "滨江");
    // The server already reported 19 as the current choice, so choosing 滨江 again sends nothing and
    // the count stays at 2.
    list->customPickerViewSelectSubIndexWithMainIndex(picker, 6, 0);
    ui().settle(1);
    EXPECT_EQ(searches(), 2u);
    ASSERT_TRUE(ui().tap(*list->filterButton(PoiSearchResultView::kScopeTag)));
    ui().settle(1);
    list->customPickerViewDidSelectedTableCell(picker, Context::current().text("allArea"));
    list->customPickerViewSelectSubIndexWithMainIndex(picker, 0, 0);
    waitForPage(*list, 3);
    // Choosing "all areas" sends 11:0.
    EXPECT_EQ(server.received(kSearchPath).back().parameter("flt"), "11:0;12:-1;13:0");
    // Only the two choices that sent a request are counted, not the repeated one.
    EXPECT_EQ(codesStartingWith("SCF-").size(), 2u);
    EXPECT_EQ(codesStartingWith("SCN").size(), 2u);
}

TEST_F(PlaceResultListTest, ThePickerOpensClosesAndSwitchesWithoutClosing) {
    auto list = openList({Answer::map(listPage(districtsPage()))});
    auto& scope = *list->filterButton(PoiSearchResultView::kScopeTag);
    auto& sort = *list->filterButton(PoiSearchResultView::kSortTag);
    ASSERT_TRUE(ui().tap(scope));
    ui().settle(1);
    EXPECT_TRUE(list->pickerIsOpen());
    // The open picker sits at 44, just below the filter bar.
    EXPECT_EQ(list->customPickerView()->frame().origin.y, 44);
    // Tapping the other filter button while the picker is open switches it to the sort entries
    // without closing it; the main table then has the 2 sort rows.
    ASSERT_TRUE(ui().tap(sort));
    ui().settle(1);
    EXPECT_TRUE(list->pickerIsOpen());
    EXPECT_EQ(list->customPickerView()->mainTableView()->numberOfRows(0), 2);
    ASSERT_TRUE(ui().tap(sort));
    ui().settle(1);
    EXPECT_FALSE(list->pickerIsOpen());
    std::vector<std::string> opened;
    for (const auto& code : records())
        if (code == "SCC" || code == "SCE") opened.push_back(code);
    // SCC and SCE are expected once each, in the order the scope and sort pickers were opened.
    EXPECT_EQ(opened, (std::vector<std::string>{"SCC", "SCE"}));

    // A second answer with the same scope picker object gathers its areas only once.
    const size_t gathered = list->scopePicker()->subPickerArray.front().size();
    // Applying the same result again must not append its areas a second time; 8 entries stay under
    // the first district.
    list->setScopePickerWithPoiSearchResult(*list->poiListRequest()->poiSearchResult());
    EXPECT_EQ(list->scopePicker()->subPickerArray.front().size(), gathered);
    EXPECT_EQ(gathered, 8u);
}

TEST_F(PlaceResultListTest, ScrollingHidesTheBarOnlyForRealMovesAwayFromTheEnds) {
    // The filtered send brings 35 places, which makes the table tall enough to scroll through the
    // steps below.
    auto list = openList({Answer::map(listPage(districtsPage())), Answer::map(listPage(placesPage(35, 35)))});
    list->sendFilterRequest();
    waitForPage(*list, 2);
    auto& table = *list->tableView();
    // The bar's y is read only after the UI settles. -45 means hidden and -1 means shown.
    auto barY = [&] {
        ui().settle(1);
        return list->filterView()->frame().origin.y;
    };
    struct Step {
        float offset, barY;
    };
    // 110 is within 15 of 100: nothing moves; 80 is not: the bar comes back.
    const Step steps[] = {{100, -45}, {110, -45}, {80, -1}, {300, -45}, {20, -1}};
    for (const Step& s : steps) {
        table.setContentOffset({0, s.offset}, false);
        EXPECT_EQ(barY(), s.barY) << s.offset;
    }
    // An offset 10 short of the end counts as being at the end, so the bar shows again.
    const float bottom = table.contentSize().height - table.frame().size.height - 10;
    table.setContentOffset({0, bottom}, false);
    EXPECT_EQ(barY(), -1);
}

}  // namespace
